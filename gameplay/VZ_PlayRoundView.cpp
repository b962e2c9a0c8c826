#include "gameplay/VZ_PlayRoundView.h"

#include <algorithm>
#include <cmath>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_Hole.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_KeyBindings.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Mouse.h"
#include "foundation/VZ_SoundEffectTable.h"
#include "gameplay/VZ_UI_DropOrRehitDlg.h"
#include "gameplay/Zorvik2GameModeBase.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "gameplay/ai/VZ_AIHudRound.h"
#include "gameplay/ai/VZ_ComputerGolfer.h"
#include "gameplay/modes/Zorvik2GameModeChallenge.h"
#include "gameplay/modes/Zorvik2GameModeNetworkPlay.h"
#include "features/VZ_PlacedEntity.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_LaunchRule.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "platform/VZPlatformText.h"
#include "play/camera/VZCameraStateFlyBy.h"
#include "play/camera/VZCameraStatesBall.h"
#include "play/camera/VZCameraStatesEditor.h"
#include "play/camera/VZCameraStatesFixed.h"
#include "play/camera/VZCameraStatesFollow.h"
#include "play/camera/VZCameraStatesGolfer.h"
#include "play/camera/VZCameraStatesTV.h"
#include "play/camera/VZCameraStatesViews.h"
#include "play/camera/VZ_GolfCam.h"
#include "physics/VZ_PhysicsWorld.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "play/golfer/VZ_Character.h"
#include "play/golfer/VZ_FirstPerson.h"
#include "play/hud/VZ_CharacterSwingFigure.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_HUDMenus.h"
#include "play/hud/VZ_HUDShow.h"
#include "play/hud/VZ_RecorderSwingInput.h"
#include "render/VZ_PictureTexture.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR {

namespace {
// The player panel's and the leaderboard's picture size, as the player screens make it.
constexpr UINT kPictureWidth = 160, kPictureHeight = 200;
constexpr DWORD kDropAnswerText = 1001268;    // "Drop"
constexpr DWORD kDropForwardsText = 1001192;  // "Move camera forwards"
constexpr DWORD kDropBackText = 1001193;      // "Move camera back"

VZCameraStateBase* CameraState(VZ_RoundCamera e)
{
    switch (e) {
    case VZ_RoundCamera::FlyBy:
        return &VZCameraStateFlyBy::Instance();
    case VZ_RoundCamera::CourseOverhead:
        return &VZCameraStateCourseOverhead::Instance();
    case VZ_RoundCamera::LineUpShot:
        return &VZCameraStateLineUpShot::Instance();
    case VZ_RoundCamera::Fixed:
        return &VZCameraStateFixed::Instance();
    case VZ_RoundCamera::EstablishBallPos:
        return &VZCameraStateEstablishBallPos::Instance();
    case VZ_RoundCamera::Reaction:
        return &VZCameraStateReaction::Instance();
    case VZ_RoundCamera::DropBall:
        return &VZCameraStateDropBall::Instance();
    case VZ_RoundCamera::GolfFirstPerson:
        return &VZCameraStateGolfFirstPerson::Instance();
    case VZ_RoundCamera::BallCam:
        return &VZCameraStateBallCam::Instance();
    case VZ_RoundCamera::ReverseBall:
        return &VZCameraStateReverseBall::Instance();
    case VZ_RoundCamera::ChaseBallCam:
        return &VZCameraStateChaseBallCam::Instance();
    case VZ_RoundCamera::TVStylePin:
        return &VZCameraStateTVStylePin::Instance();
    case VZ_RoundCamera::TVStyleDest:
        return &VZCameraStateTVStyleDest::Instance();
    case VZ_RoundCamera::SnapToLie:
        return &VZCameraStateSnapToLie::Instance();
    case VZ_RoundCamera::FollowShot:
        return &VZCameraStateFollowShot::Instance();
    case VZ_RoundCamera::FixedToLie:
        return &VZCameraStateFixedToLie::Instance();
    case VZ_RoundCamera::FixedToLieTracking:
        return &VZCameraStateFixedToLieTracking::Instance();
    case VZ_RoundCamera::BallCamCloseUp:
        return &VZCameraStateBallCamCloseUp::Instance();
    case VZ_RoundCamera::ReverseBallCloseUp:
        return &VZCameraStateReverseBallCloseUp::Instance();
    case VZ_RoundCamera::HoleCam:
        return &VZCameraStateHoleCam::Instance();
    case VZ_RoundCamera::EditorSurface:
        return &VZCameraStateCreateSurface::Instance();
    case VZ_RoundCamera::TeeSlideShow:
        return &VZCameraStateTeeSlideShow::Instance();
    }
    return nullptr;
}

// The HUD's phases by the round's.
int HudPhase(RoundPhase e)
{
    switch (e) {
    case RoundPhase::AddressBall:
        return VZ_HUDRound::kPhaseAddressBall;
    case RoundPhase::LineUpShot:
        return VZ_HUDRound::kPhaseLineUpShot;
    case RoundPhase::MoveGolfBall:
        return VZ_HUDRound::kPhaseMoveGolfBall;
    case RoundPhase::FirstPerson:
        return VZ_HUDRound::kPhaseFirstPerson;
    case RoundPhase::AnimatePlayerTakingShot:
        return VZ_HUDRound::kPhaseAnimateTakingShot;
    case RoundPhase::TakeShot:
        return VZ_HUDRound::kPhaseTakeShot;
    case RoundPhase::CourseFlyBy:
        return VZ_HUDRound::kPhaseCourseFlyBy;
    case RoundPhase::HoleFlyBy:
        return VZ_HUDRound::kPhaseHoleFlyBy;
    default:
        return VZ_HUDRound::kPhaseOther;
    }
}

bool InterfaceHoldsMouse()
{
    return GetMouse().DoesInterfaceHoldMouse();
}

// The putter's idle at address may line the putt up from beyond this many metres, in the golf
// genres (the set-up's flag 0x1, which Mini and Crazy Golf clear).
constexpr float kPuttLineUpDistance = 2.0f;
constexpr uint32_t kFlagGolfGenre = 0x1;

// Seconds a computer golfer stands over the ball before it swings.

}  // namespace

VZ_PlayRoundView::VZ_PlayRoundView(Zorvik2GameModeController& xController, Screen xScreen)
    : m_xController(xController), m_xScreen(std::move(xScreen))
{
}

VZ_PlayRoundView::~VZ_PlayRoundView()
{
    VDestroyHUD();
    VDeleteWalker();
    ReleaseFigures();
    ReleasePictures();
}

// --- The frame ---

void VZ_PlayRoundView::BeginFrame()
{
    if (!m_xController.IsBegun()) return;
    MakeFigures();
    FillCameraInput();
}

void VZ_PlayRoundView::EndFrame()
{
    if (!m_xController.IsBegun()) return;
    // The HUD and its meter are interface items: the keyboard's poll runs the interface's keys
    // and update once a frame, as on the menus' screens. A second run here would see the same
    // release again and undo every toggle (grids, HUD, aiming stick, flagstick).
    if (m_pxHud) m_pxHud->PreUpdate();
    // The walker follows its body, stays inside the boundary and steps audibly.
    if (m_pxWalker) m_pxWalker->Update();
    // The figures are nobody else's entities to update.
    if (VZ_BaseGameModeData* pxData = m_xController.GetModeData())
        for (const auto& pxGolfer : pxData->Players)
            if (VZ_Character* c = FigureOf(*pxGolfer)) c->Update();
}

void VZ_PlayRoundView::BeginDrawingEverything()
{
    if (!m_xController.IsBegun()) return;
    MakeFigures();
    m_xController.SetDrawingEverything(true);
    if (VZ_BaseGameModeData* pxData = m_xController.GetModeData())
        for (const auto& pxGolfer : pxData->Players)
            if (VZ_Character* c = FigureOf(*pxGolfer); c && c->IsHidden()) {
                c->ClearFlags(VZ_ENTITY_HIDDEN);
                m_xShownForDrawing.push_back(c);
            }
}

void VZ_PlayRoundView::EndDrawingEverything()
{
    for (VZ_Character* c : m_xShownForDrawing) c->AddFlags(VZ_ENTITY_HIDDEN);
    m_xShownForDrawing.clear();
    m_xController.SetDrawingEverything(false);
}

void VZ_PlayRoundView::MakeFigures()
{
    VZ_BaseGameModeData* pxData = m_xController.GetModeData();
    if (!pxData) return;
    // The view outlives a round's golfers: a figure whose golfer left the round goes, and one
    // whose character is not the golfer's own is made again (a later round's golfer can take a
    // freed golfer's address, and a golfer can be given a new character).
    std::erase_if(m_xFigures, [pxData](const auto& xEntry) {
        return std::none_of(pxData->Players.begin(), pxData->Players.end(),
                            [&xEntry](const auto& pxGolfer) { return pxGolfer.get() == xEntry.first; });
    });
    for (const auto& pxGolfer : pxData->Players) {
        VZ_Golfer& g = *pxGolfer;
        VZ_Character* pxCharacter = VZ_Character::Of(g);
        if (!pxCharacter) {
            pxCharacter = VZ_Character::CreateFor(g, m_xScreen.registry);
            if (!pxCharacter) continue;
        }
        pxCharacter->SetRound(this);
        auto& pxFigure = m_xFigures[&g];
        if (!pxFigure || !pxFigure->Shows(*pxCharacter))
            pxFigure = std::make_unique<VZ_CharacterSwingFigure>(*pxCharacter, g, *this);
    }
}

void VZ_PlayRoundView::ReleaseFigures()
{
    m_xFigures.clear();
    if (VZ_BaseGameModeData* pxData = m_xController.GetModeData())
        for (const auto& pxGolfer : pxData->Players)
            if (VZ_Character* pxCharacter = VZ_Character::Of(*pxGolfer)) pxCharacter->SetRound(nullptr);
}

void VZ_PlayRoundView::FillCameraInput()
{
    if (!m_xScreen.camera) return;
    VZ_CameraPlayInput& in = m_xScreen.camera->GetPlayInput();
    in = VZ_CameraPlayInput{};
    VZ_Golfer* pxGolfer = GetCurrentGolfer();
    if (pxGolfer) {
        in.pxBall = pxGolfer->GetBall();
        VZ_Character* pxCharacter = VZ_Character::Of(*pxGolfer);
        in.pxCharacter = pxCharacter;
        in.bLeftHanded = pxCharacter && pxCharacter->IsMirrored();
        in.bRightHandedProfile = pxGolfer->Profile.Personal.Hand == 0;
    }
    in.pxCourse = m_xScreen.course ? m_xScreen.course() : nullptr;
    in.pxWorld = VZ_PlayLayer::GetWorld();
    if (m_pxHud) {
        in.bHasHUD = true;
        in.fAimAngle = m_pxHud->GetAimAngle();
        in.vLineUpPosition = m_pxHud->GetAimCameraPosition();
        in.bSwingUnderWay = m_pxHud->GetMeter().IsSwinging();
    }
    in.bLineUpPhase = m_xController.GetPhase() == RoundPhase::LineUpShot;
    // The drop: the mode's stand point looks at the point where the ball will be dropped.
    if (m_xController.GetPhase() == RoundPhase::DropBall)
        if (const auto* pxMode = dynamic_cast<const Zorvik2GameModeBase*>(m_xController.GetCurrentMode())) {
            in.bHasDropView = true;
            in.vDropCamera = pxMode->standPoint;
            in.vDropLook = pxMode->dropPoint;
        }
    if (m_pxWalker) {
        in.bHasWalker = true;
        m_pxWalker->GetEyePosition(in.vWalkerEye);
        in.vWalkerAngles = m_pxWalker->m_vViewAngles;
    }
}

// --- Camera ---

// The fly-by flies the course's first path when set as the view (the course fly-by), the
// current hole's when pushed over it (the hole fly-by); the default fly-by without one.
void VZ_PlayRoundView::ChooseFlyByPath(bool bHole)
{
    const VZ_FlyByPath* pxPath = nullptr;
    if (VZ_Course2* pxCourse = m_xScreen.course ? m_xScreen.course() : nullptr) {
        const VZ_Hole* pxHole = pxCourse->GetCurrentHole();
        const VZ_FlyByList* pxList = bHole ? (pxHole ? &pxHole->m_xFlyBys : nullptr) : &pxCourse->m_xFlyBys;
        if (pxList && !pxList->empty()) pxPath = pxList->front().get();
    }
    VZCameraStateFlyBy::Instance().SetSourcePath(pxPath);
}

void VZ_PlayRoundView::VSetCamera(VZ_RoundCamera eState)
{
    if (!m_xScreen.camera) return;
    if (eState == VZ_RoundCamera::FlyBy) ChooseFlyByPath(false);
    m_xScreen.camera->SetState(CameraState(eState));
}

void VZ_PlayRoundView::VPushCamera(VZ_RoundCamera eState)
{
    if (!m_xScreen.camera) return;
    if (eState == VZ_RoundCamera::FlyBy) ChooseFlyByPath(true);
    m_xScreen.camera->GetStateMachine().PushState(CameraState(eState));
}

void VZ_PlayRoundView::VPopCamera()
{
    if (m_xScreen.camera) m_xScreen.camera->GetStateMachine().PopState();
}

bool VZ_PlayRoundView::VIsCameraOn(VZ_RoundCamera eState) const
{
    return m_xScreen.camera && IsCameraTopState(m_xScreen.camera, CameraState(eState));
}

float VZ_PlayRoundView::VGetRestCameraTime() const
{
    if (!m_xScreen.camera) return 0.0f;
    const IGameState* pxTop = m_xScreen.camera->GetStateMachine().GetTopState();
    const auto* pxState = dynamic_cast<const BaseGameState*>(pxTop);
    return pxState ? pxState->GetTimeInState() : 0.0f;
}

int VZ_PlayRoundView::VGetFlyByLoops() const
{
    return VIsCameraOn(VZ_RoundCamera::FlyBy) ? VZCameraStateFlyBy::Instance().GetLoopCount() : 0;
}

// --- HUD ---

void VZ_PlayRoundView::VCreateHUD()
{
    VDestroyHUD();
    // The round's render reads the entities from here on (the start gathers them next).
    SetRenderContext();
    NameCourseIfUnnamed();
    if (!m_xScreen.makeHud) return;
    m_pxHud = m_xScreen.makeHud(*this);
    if (!m_pxHud) return;
    m_pxHud->SetFlags(m_dwHudBits | VZ_HUD::kFlagDisplay);
    m_pxHud->SetAimAngle(m_fAim);
    // The line-up camera frames the HUD's view, the one the last round left.
    VZCameraStateLineUpShot::SetViewMode(m_pxHud->GetAimView());
    GetUIManager().AddItem(m_pxHud.get());
}

// A round set up from a course path alone (the developers' custom round) names its course for
// the panels after the loaded course: its own name, else its file name without the extension.
void VZ_PlayRoundView::NameCourseIfUnnamed()
{
    VZ_BaseGameModeData* pxData = GetModeData();
    VZ_Course2* pxCourse = m_xScreen.course ? m_xScreen.course() : nullptr;
    if (!pxData || !pxCourse || pxData->CourseName[0] != 0) return;
    constexpr size_t kCapacity = sizeof(pxData->CourseName) / sizeof(pxData->CourseName[0]);
    const WCHAR* pszOwn = pxCourse->m_xSettings.m_xData.acName;
    if (pszOwn[0] != 0) {
        Platform::WideCopy(pxData->CourseName, kCapacity, pszOwn);
        return;
    }
    std::u16string sName = VZ_Course2::LastComponent(pxCourse->GetFileName());
    const size_t uDot = sName.rfind(u'.');
    if (uDot != std::u16string::npos) sName.resize(uDot);
    Platform::WideCopy(pxData->CourseName, kCapacity, sName.c_str());
}

void VZ_PlayRoundView::VDestroyHUD()
{
    if (!m_pxHud) return;
    m_bMiniMapOption = (m_pxHud->GetFlags() & VZ_HUD::kFlagMiniMap) != 0;
    ReleasePictures();
    GetUIManager().Remove(m_pxHud.get());
    if (m_xScreen.forgetHud) m_xScreen.forgetHud();
    m_pxHud.reset();
    m_iPracticeType = -1;
    // A round left in mid-swing leaves neither the swing's recording nor a hidden cursor behind.
    if (m_pxSwingInput) m_pxSwingInput->VStop();
    m_pxSwingInput.reset();
    ShowMouseCursor();
}

void VZ_PlayRoundView::VPlaySound(int iEffect)
{
    VZ_SoundEffectTable::Play(iEffect, 0, 1.0f);
}

int VZ_PlayRoundView::VGetScoreNameIndex() const
{
    int iDifference = 0;
    return m_pxHud ? m_pxHud->GetScoreNameIndex(&iDifference) : -1;
}

int VZ_PlayRoundView::GetReplayCamera() const
{
    return GetGameOptions().m_iBallCamera;
}

void VZ_PlayRoundView::SetReplayCamera(int iId)
{
    GetGameOptions().m_iBallCamera = iId;
}

namespace {
Zorvik2GameModeNetworkPlay* NetworkMode(const Zorvik2GameModeController& xController)
{
    auto* pxMode = dynamic_cast<Zorvik2GameModeNetworkPlay*>(xController.GetCurrentMode());
    return pxMode && pxMode->HasLink() ? pxMode : nullptr;
}
}  // namespace

bool VZ_PlayRoundView::IsNetworkPlay() const
{
    return NetworkMode(m_xController) != nullptr;
}

bool VZ_PlayRoundView::IsLocalPlayer(const VZ_Golfer* pxGolfer) const
{
    const Zorvik2GameModeNetworkPlay* pxMode = NetworkMode(m_xController);
    return !pxMode || (pxGolfer && pxMode->IsOwnPlayer(*pxGolfer));
}

void VZ_PlayRoundView::SendAim(int iNetworkId, float fAimAngle, bool bFinal)
{
    if (Zorvik2GameModeNetworkPlay* pxMode = NetworkMode(m_xController))
        pxMode->SendAim(DWORD(iNetworkId), fAimAngle, bFinal);
}

void VZ_PlayRoundView::SendClub(int iClub)
{
    if (Zorvik2GameModeNetworkPlay* pxMode = NetworkMode(m_xController)) pxMode->SendClub(iClub);
}

int VZ_PlayRoundView::GetPlayKind() const
{
    const Zorvik2GameMode* pxMode = m_xController.GetCurrentMode();
    if (dynamic_cast<const Zorvik2GameModeNearestPin*>(pxMode)) return kPlayNearestPin;
    if (dynamic_cast<const Zorvik2GameModeLongestDrive*>(pxMode)) return kPlayLongestDrive;
    return IsPracticePlay() ? kPlayPractice : kPlayRound;
}

bool VZ_PlayRoundView::GetChallengeRecord(const VZ_Golfer* pxGolfer, float* pfDistance) const
{
    const auto* pxMode = dynamic_cast<const Zorvik2GameModeChallenge*>(m_xController.GetCurrentMode());
    VZ_ChallengeResultList* pxResults = pxMode ? pxMode->GetResults() : nullptr;
    if (!pxResults || !pxGolfer || !HasCurrentHole()) return false;
    const VZ_ChallengeResult* pxResult = FindChallengeResult(*pxResults, GetCurrentHoleNumber(), pxGolfer);
    if (!pxResult) return false;
    if (pfDistance) *pfDistance = pxResult->Distance;
    return true;
}

bool VZ_PlayRoundView::GetReplayMessages(const WCHAR** ppszLine1, const WCHAR** ppszLine2) const
{
    if (!m_xController.IsReplaying()) return false;
    const VZ_ShotHistoryRecord& xShot = m_xController.GetReplayShot();
    *ppszLine1 = xShot.HudMsg1;
    *ppszLine2 = xShot.HudMsg2;
    return true;
}

VZ_Texture* VZ_PlayRoundView::GetGolferPicture(const VZ_Golfer* pxGolfer) const
{
    if (!pxGolfer) return nullptr;
    const auto it = m_xPictures.find(pxGolfer);
    if (it != m_xPictures.end()) return it->second;
    // Decoded once: a golfer without a picture (or with one refused) is not tried again.
    const std::vector<BYTE>& xBytes = pxGolfer->Profile.PictureBytes;
    IDirect3DTexture9* pxTexture = PictureTexture::Create(xBytes.data(), xBytes.size(), kPictureWidth, kPictureHeight);
    VZ_TextureManager* pxManager = TGlobal<VZ_TextureManager>::Get();
    VZ_Texture* pxEntry = nullptr;
    if (pxTexture && pxManager) pxEntry = pxManager->AddExisting(pxTexture);
    else if (pxTexture) pxTexture->Release();
    m_xPictures[pxGolfer] = pxEntry;
    return pxEntry;
}

void VZ_PlayRoundView::ReleasePictures()
{
    for (auto& xEntry : m_xPictures)
        if (xEntry.second) ReleaseTextureRef(xEntry.second);
    m_xPictures.clear();
}

void VZ_PlayRoundView::VRebuildMiniMap()
{
    if (m_pxHud) m_pxHud->RenderMiniMap();
}

void VZ_PlayRoundView::VResetLineUpCamera()
{
    if (m_pxHud) m_pxHud->VResetLineUpCamera();
}

void VZ_PlayRoundView::VResetLineUpOffset()
{
    if (m_pxHud) m_pxHud->SetCameraOffset(0.0f);
}

void VZ_PlayRoundView::VSetHudBits(DWORD dwSet, DWORD dwClear)
{
    // The round's bits are the HUD's own flag bits.
    m_dwHudBits = (m_dwHudBits | dwSet) & ~dwClear;
    if (!m_pxHud) return;
    m_pxHud->SetFlags(dwSet);
    m_pxHud->ClearFlags(dwClear);
    // The round shows the hole's caption by this bit; the HUD writes its lines.
    if ((dwSet & VZ_HUD::kFlagMessages) != 0) m_pxHud->SetHoleCaption();
    // Showing the HUD for a turn brings its menu up to date: after a stroke, a replay or a
    // mulligan the commands on offer change though the golfer stays the same.
    if ((dwSet & VZ_HUD::kFlagShown) != 0) m_pxHud->UpdateMenuBar();
}

DWORD VZ_PlayRoundView::VGetHudBits() const
{
    return m_pxHud ? m_pxHud->GetFlags() : m_dwHudBits;
}

void VZ_PlayRoundView::VSetHumanTurn(int iTurn)
{
    if (!m_pxHud) return;
    m_pxHud->SetMeterActive(iTurn != 0);
    if (iTurn == 0) return;
    m_pxHud->GetMeter().Reset();
    m_pxHud->ChooseShotType();
    // The meter's arc, the club's hint and the figure at address, for this golfer's club.
    m_pxHud->OnClubChanged();
}

void VZ_PlayRoundView::VSetAim(float fAngle)
{
    m_fAim = fAngle;
    if (m_pxHud) m_pxHud->SetAimAngle(fAngle);
}

float VZ_PlayRoundView::VGetAim() const
{
    return m_pxHud ? m_pxHud->GetAimAngle() : m_fAim;
}

float VZ_PlayRoundView::VGetPredictedClubDistance() const
{
    return m_pxHud ? m_pxHud->GetPredictedDistance() : 0.0f;
}

bool VZ_PlayRoundView::VGetMeterPower(const VZ_Golfer& xGolfer, float* pfPower)
{
    if (!m_pxHud || !xGolfer.GetBall()) return false;
    *pfPower = m_pxHud->GetMeter().GetPower();
    return true;
}

bool VZ_PlayRoundView::VGetMeterShot(const VZ_Golfer& xGolfer, VZ_ShotLaunch* pxOut)
{
    if (!m_pxHud || !xGolfer.GetBall()) return false;
    const VZ_ShotOutcome xShot = m_pxHud->StrikeShot();
    pxOut->vVelocity = xShot.Velocity;
    pxOut->vSpin = xShot.Spin;
    pxOut->fPower = m_pxHud->GetMeter().GetPower();
    // A player's own swing: the swing information slides in.
    if (!IsReplayPlaying()) m_pxHud->GetShow().swingInfo.Show();
    return true;
}

void VZ_PlayRoundView::VShowCursor(bool bShown)
{
    if (bShown) ShowMouseCursor();
    else HideMouseCursor();
}

// --- Golfer figures ---

VZ_Character* VZ_PlayRoundView::FigureOf(const VZ_Golfer& xGolfer) const
{
    return VZ_Character::Of(xGolfer);
}

void VZ_PlayRoundView::VShowGolfer(const VZ_Golfer& xGolfer, bool bShown)
{
    MakeFigures();
    if (VZ_Character* c = FigureOf(xGolfer)) {
        if (bShown) c->ClearFlags(VZ_ENTITY_HIDDEN);
        else c->AddFlags(VZ_ENTITY_HIDDEN);
    }
}

void VZ_PlayRoundView::VAddressBall(const VZ_Golfer& xGolfer, const VZ_Vector3&, float fAim)
{
    MakeFigures();
    if (m_pxHud && &xGolfer == GetCurrentGolfer()) {
        m_pxHud->SetAimAngle(fAim);
        m_pxHud->PlaceCharacterAtBall(true, true);
        // The computer's turn reads the shot type the HUD chose, as a human's meter does.
        if (xGolfer.GetType() == VZ_Golfer::kTypeComputer) m_pxHud->ChooseShotType();
    }
    if (VZ_Character* c = FigureOf(xGolfer)) {
        c->ClearFlags(VZ_ENTITY_HIDDEN);
        const bool bInBunker = m_xController.World().VGetClubLie(xGolfer).Feature == SurfaceFeatureBunker;
        c->PlayAnimation(GetAddressLoopAnimation(xGolfer.GetSelectedClubType(), bInBunker), true);
    }
}

void VZ_PlayRoundView::VClearGolferAnimationQueue(const VZ_Golfer& xGolfer)
{
    if (VZ_Character* c = FigureOf(xGolfer)) c->ClearAnimationQueue();
}

void VZ_PlayRoundView::VPlaySwing(const VZ_Golfer& xGolfer, float fPower)
{
    VZ_Character* c = FigureOf(xGolfer);
    if (!c) return;
    const int iShotType = m_pxHud ? m_pxHud->GetShotType() : 0;
    // An iron out of a bunker swings as it stood to the ball there.
    const bool bInBunker = m_xController.World().VGetClubLie(xGolfer).Feature == SurfaceFeatureBunker;
    const int iPart1 = GetSwingPart1Animation(xGolfer.GetSelectedClubType(), std::fabs(fPower), bInBunker, iShotType);
    c->PlayAnimation(iPart1, false);
    c->QueueAnimation(GetSwingPart2Animation(iPart1), false);
}

void VZ_PlayRoundView::VPlaySwingFollowThrough(const VZ_Golfer& xGolfer)
{
    VZ_Character* c = FigureOf(xGolfer);
    if (!c) return;
    // The mouse held the swing's first part at the strike (its clip paused under the meter's
    // hand); left so, the golfer stood frozen at impact through the flight.
    const int iPart1 = c->GetCurrentAnimation();
    const int iPart2 = GetSwingPart2Animation(iPart1);
    if (iPart2 == GOLFER_ANIM_DRIVER_SWING_PART2 && iPart1 != GOLFER_ANIM_DRIVER_SWING_PART1) return;
    c->ClearAnimationQueue();
    c->PlayAnimation(iPart2, false);
}

bool VZ_PlayRoundView::VIsStrikeFrame(const VZ_Golfer& xGolfer) const
{
    const VZ_Character* c = FigureOf(xGolfer);
    // Without a figure (or a clip without its events) there is nothing to wait for.
    return !c || (c->GetEvents() & GOLFER_EVENT_IMPACT) != 0 || c->IsFrozenAtImpact() ||
           const_cast<VZ_Character*>(c)->IsAnimationFinished();
}

void VZ_PlayRoundView::VSetGolferAnimationSpeed(const VZ_Golfer& xGolfer, float fSpeed)
{
    if (VZ_Character* c = FigureOf(xGolfer)) c->GetController().fSpeed = fSpeed;
}

void VZ_PlayRoundView::VPlayReaction(const VZ_Golfer& xGolfer, bool bHoled, bool bGood, bool bNearMiss)
{
    // The ball has come to rest: the HUD's result lines.
    if (m_pxHud) m_pxHud->BuildResultMessage();
    VZ_Character* c = FigureOf(xGolfer);
    if (!c) return;
    VZ_GolferReactionInputs in;
    in.bHoled = bHoled;
    in.bGood = bGood;
    in.bNearMiss = bNearMiss;
    in.iScoreNameIndex = VGetScoreNameIndex();
    in.bPractice = IsPracticePlay();
    const int iReaction = GetReactionAnimation(c->GetCurrentAnimation(), in);
    // The reaction replaces the swing's held end: left queued, that loop would follow the
    // reaction and the phase would wait on it for ever.
    c->ClearAnimationQueue();
    if (iReaction >= 0) c->PlayAnimation(iReaction, false);
}

float VZ_PlayRoundView::VGetReactionProgress(const VZ_Golfer& xGolfer) const
{
    VZ_Character* c = FigureOf(xGolfer);
    // A looping clip (no reaction clip to play) never finishes: nothing to wait for.
    return !c || c->IsAnimationFinished() || c->GetController().Current().bLoop ? 1.0f : 0.5f;
}

// --- Computer golfer ---

// Until the shot planner lands, the computer golfer plays the HUD's suggested shot along the
// aim the round gave it, after standing over the ball for a moment.
bool VZ_PlayRoundView::VRunComputerTurn(VZ_Golfer& xGolfer, VZ_ShotLaunch* pxOut)
{
    if (!m_pxHud || !xGolfer.GetBall()) return false;
    VZ_AIHudRound xRound(*m_pxHud);
    if (!VZ_ComputerGolfer::UpdateAITurn(xGolfer, xRound)) return false;  // true on the hand-over frame
    VZ_ComputerGolfer::GetLaunch(xGolfer, xRound, &pxOut->vVelocity, &pxOut->vSpin);
    pxOut->fPower = xGolfer.AIPower;
    return true;
}

// --- Dialogs and input ---

int VZ_PlayRoundView::VAskDropOrRehit(const VZ_Golfer& xGolfer, bool bWater, bool bMulliganOffered)
{
    VZ_UI_DropOrRehitDlg xDialog(xGolfer.GetName(), bWater, bMulliganOffered);
    VZ_HUDMenus::RunDialog(xDialog);
    return xDialog.result;
}

bool VZ_PlayRoundView::VLeftClicked() const
{
    return !InterfaceHoldsMouse() && GetMouse().WasLeftButtonReleased();
}

bool VZ_PlayRoundView::VButtonPressed() const
{
    return !InterfaceHoldsMouse() && (GetMouse().WasLeftButtonPressed() || GetMouse().WasRightButtonPressed());
}

bool VZ_PlayRoundView::VButtonHeld() const
{
    return !InterfaceHoldsMouse() && (GetMouse().IsLeftButtonDown() || GetMouse().IsRightButtonDown());
}

bool VZ_PlayRoundView::VGetMouseRay(VZ_Vector3* pvOrigin, VZ_Vector3* pvDirection) const
{
    if (!m_xScreen.camera) return false;
    const VZ_Mouse& xMouse = GetMouse();
    m_xScreen.camera->ScreenToWorldRay(static_cast<float>(xMouse.GetX()), static_cast<float>(xMouse.GetY()), pvOrigin,
                                       pvDirection);
    return true;
}

bool VZ_PlayRoundView::VIsActionHeld(VZ_RoundAction eAction) const
{
    const VZ_KeyBindings& keys = GetGameOptions().m_xKeyBindings;
    switch (eAction) {
    case VZ_RoundAction::MoveCameraForwards:
        return keys.IsActionDown(kActionCameraForwards);
    case VZ_RoundAction::MoveCameraBack:
        return keys.IsActionDown(kActionCameraBack);
    case VZ_RoundAction::CycleShotCamera:
        return keys.IsActionDown(kActionCycleShotCamera);
    case VZ_RoundAction::SeeThrough:
        return keys.IsActionDown(kActionToggleSeeThrough);
    case VZ_RoundAction::AccelerateTime:
        return keys.IsActionDown(kActionAccelerateTime);
    }
    return false;
}

void VZ_PlayRoundView::VSetTimeScale(float fScale)
{
    VZ_GameClock::SetTimeScale(fScale);
}

void VZ_PlayRoundView::VSkipNextRender()
{
    if (m_xScreen.skipNextRender) m_xScreen.skipNextRender();
}

void VZ_PlayRoundView::VStopMovie()
{
    if (m_xScreen.stopMovie) m_xScreen.stopMovie();
}

void VZ_PlayRoundView::VClearLineUpView()
{
    if (m_xScreen.clearLineUpView) m_xScreen.clearLineUpView();
}

void VZ_PlayRoundView::VToggleLineUpView()
{
    if (m_xScreen.toggleLineUpView) m_xScreen.toggleLineUpView();
}

void VZ_PlayRoundView::VCycleLineUpView()
{
    if (!m_pxHud) return;
    m_pxHud->CycleAimView();
    VZCameraStateLineUpShot::SetViewMode(m_pxHud->GetAimView());
}

int VZ_PlayRoundView::VGetShotType() const
{
    return m_pxHud ? m_pxHud->GetShotType() : 0;
}

void VZ_PlayRoundView::VSetShotType(int iType)
{
    if (m_pxHud) m_pxHud->SetShotType(iType);
}

void VZ_PlayRoundView::VChooseShotType()
{
    if (m_pxHud) m_pxHud->ChooseShotType();
}

void VZ_PlayRoundView::VGetStance(float* pfX, float* pfY) const
{
    *pfX = m_pxHud ? m_pxHud->GetStanceX() : 0.0f;
    *pfY = m_pxHud ? m_pxHud->GetStanceY() : 0.0f;
}

void VZ_PlayRoundView::VSetStance(float x, float y)
{
    if (m_pxHud) m_pxHud->SetStance(x, y);
}

void VZ_PlayRoundView::VPlaceGolferAtBall()
{
    if (m_pxHud) m_pxHud->PlaceCharacterAtBall(false, false);
}

void VZ_PlayRoundView::VSetTeeToggle(bool bOn)
{
    if (m_pxHud) m_pxHud->SetToggleTee(bOn);
}

void VZ_PlayRoundView::VShowStatusText(int iTextId)
{
    if (!m_pxHud) return;
    // The status line is the HUD's message line, drawn while its waiting bit is set.
    if (iTextId != 0) {
        m_pxHud->SetMessageLines(GetUIString(iTextId), u"");
        m_pxHud->SetFlags(VZ_HUD::kFlagWaiting);
    } else {
        m_pxHud->ClearFlags(VZ_HUD::kFlagWaiting);
        m_pxHud->SetMessageLines(u"", u"");
    }
}

void VZ_PlayRoundView::VShowDropHelp(bool bShown)
{
    if (!m_pxHud) return;
    if (!bShown) {
        m_pxHud->ClearFlags(VZ_HUD::kFlagMessages);
        m_pxHud->SetMessageLines(u"", u"");
        return;
    }
    // The keys as the player has bound them, named as the controls page names them, with the
    // actions' own texts; the click that takes the drop is named by the dialog's answer.
    const VZ_KeyBindings& keys = GetGameOptions().m_xKeyBindings;
    WCHAR forwards[64] = {}, back[64] = {}, click[64] = {};
    GetKeyName(keys.m_aiKeys[kActionCameraForwards], forwards, 64);
    GetKeyName(keys.m_aiKeys[kActionCameraBack], back, 64);
    GetKeyName(VZ_KeyBindings::kLeftMouseButton, click, 64);
    const std::u16string help = std::u16string(forwards) + u": " + GetUIString(kDropForwardsText) + u"     " + back +
                                u": " + GetUIString(kDropBackText) + u"     " + click + u": " +
                                GetUIString(kDropAnswerText);
    m_pxHud->SetMessageLines(GetUIString(kDropAnswerText), help.c_str());
    m_pxHud->SetFlags(VZ_HUD::kFlagMessages);
}

bool VZ_PlayRoundView::VIsKeyDown(int iKey) const
{
    return GetKeyboard().IsKeyDown(static_cast<UINT>(iKey));
}

// --- The walker ---

void VZ_PlayRoundView::VCreateWalker()
{
    if (m_pxWalker) return;
    VZ_PhysicsWorld* pxWorld = VZ_PhysicsWorld::GetGlobal();
    if (!pxWorld) return;
    m_pxWalker = std::make_unique<VZ_FirstPerson>(nullptr, pxWorld);
    m_pxWalker->SetSpeedSetting(GetGameOptions().m_iFirstPersonSpeed);
    VZ_Vector3 vStart{0.0f, 0.0f, 0.0f};
    VZ_Course2* pxCourse = m_xScreen.course ? m_xScreen.course() : nullptr;
    if (VZ_PlacedEntity* pxStart = pxCourse ? pxCourse->FindTestStart() : nullptr)
        vStart = pxStart->GetPosition() + VZ_Vector3(0.0f, 1.0f, 0.0f);
    m_pxWalker->PlaceAt(vStart, {0.0f, 0.0f, 0.0f});
}

void VZ_PlayRoundView::VDeleteWalker()
{
    m_pxWalker.reset();
}

void VZ_PlayRoundView::VSetWalking(bool bWalking)
{
    if (!m_pxWalker) return;
    if (bWalking) m_pxWalker->ClearBodyFlags(VZ_BODY_DISABLED);
    else m_pxWalker->SetBodyFlags(VZ_BODY_DISABLED);
}

void VZ_PlayRoundView::VSteerWalker()
{
    if (!m_pxWalker) return;
    const VZ_Keyboard& xKeys = GetKeyboard();
    const VZ_FirstPerson::Keys xWalk =
        VZ_FirstPerson::ReadKeys(GetGameOptions(), [&xKeys](int iCode) { return xKeys.IsKeyDown(iCode); });
    const VZ_UI_CursorState& xCursor = GetUICursor();
    m_pxWalker->Steer(xWalk, xCursor.scaledDeltaX, xCursor.scaledDeltaY, false);
}

// --- VZ_HUDRound ---

int VZ_PlayRoundView::GetPhase() const
{
    return HudPhase(m_xController.GetPhase());
}

void VZ_PlayRoundView::SetPendingPhase(int iPhase)
{
    switch (iPhase) {
    case kPhaseTakeShot:
        m_xController.SetPending(RoundPhase::TakeShot);
        break;
    case kPhaseAnimateTakingShot:
        m_xController.SetPending(RoundPhase::AnimatePlayerTakingShot);
        break;
    case kPhaseLineUpShot:
        m_xController.SetPending(RoundPhase::LineUpShot);
        break;
    case kPhaseFirstPerson:
        m_xController.SetPending(RoundPhase::FirstPerson);
        break;
    default:
        break;
    }
}

VZ_Golfer* VZ_PlayRoundView::GetCurrentGolfer() const
{
    return m_xController.GetModeData() ? m_xController.GetCurrentGolfer() : nullptr;
}

VZ_SwingFigure* VZ_PlayRoundView::GetFigure(const VZ_Golfer* pxGolfer) const
{
    auto it = m_xFigures.find(pxGolfer);
    return it == m_xFigures.end() ? nullptr : it->second.get();
}

bool VZ_PlayRoundView::IsReplayPlaying() const
{
    return m_xController.IsReplaying();
}

void VZ_PlayRoundView::EndShotReplay()
{
    m_xController.EndShotReplay();
}

bool VZ_PlayRoundView::IsRecordingMovie() const
{
    return m_xController.IsRecordingMovie();
}

DWORD VZ_PlayRoundView::GetModeFlags() const
{
    return m_xController.GetModeData() ? m_xController.GetModeData()->Flags : 0;
}

VZ_Texture* VZ_PlayRoundView::GetCourseLogo() const
{
    return m_xController.GetCourseLogo();
}

bool VZ_PlayRoundView::Project(const VZ_Vector3& vWorld, float* x, float* y) const
{
    if (!m_xScreen.camera) return false;
    VZ_Vector3 vScreen{};
    if (!m_xScreen.camera->WorldToScreen(vWorld, &vScreen)) return false;
    *x = vScreen.x;
    *y = vScreen.y;
    return true;
}

// The swing is taken where the button went down or up, not where the pointer went after it in
// the same frame.
bool VZ_PlayRoundView::MouseRay(VZ_Vector3* pvOrigin, VZ_Vector3* pvDirection) const
{
    if (!m_xScreen.camera) return false;
    const VZ_Mouse& xMouse = GetMouse();
    m_xScreen.camera->ScreenToWorldRay(static_cast<float>(xMouse.GetButtonChangeX()),
                                       static_cast<float>(xMouse.GetButtonChangeY()), pvOrigin, pvDirection);
    return true;
}

VZ_SwingInput* VZ_PlayRoundView::GetSwingInput()
{
    if (!m_pxSwingInput) m_pxSwingInput = std::make_unique<VZ_RecorderSwingInput>(GetRecordDInputThread());
    return m_pxSwingInput.get();
}

// --- IVZ_CharacterRound ---

bool VZ_PlayRoundView::VHasRoundBegun() const
{
    return m_xController.IsBegun();
}

int VZ_PlayRoundView::VGetClubInHand() const
{
    const VZ_Golfer* g = GetCurrentGolfer();
    if (!g || g->CurrClubIndex < 0 || g->CurrClubIndex >= VZ_Golfer::kBagSlots) return VZ_Golfer::kNoClub;
    return g->Bag[g->CurrClubIndex];
}

VZ_GolferIdleInputs VZ_PlayRoundView::VGetIdleInputs() const
{
    VZ_GolferIdleInputs in;
    const VZ_BaseGameModeData* pxData = m_xController.GetModeData();
    if (!pxData) return in;
    const IVZ_RoundWorld& xWorld = m_xController.World();
    in.bUnnumberedHole = xWorld.VGetCurrentHoleNumber() < 0;
    if (const VZ_Golfer* g = GetCurrentGolfer()) {
        const VZ_ClubLie xLie = xWorld.VGetClubLie(*g);
        in.bInBunker = xLie.Feature == SurfaceFeatureBunker;
        in.bPuttLineUp = xWorld.VHasCurrentHole() && xLie.OnGreen && xLie.DistanceToPin > kPuttLineUpDistance &&
                         (pxData->Flags & kFlagGolfGenre) != 0;
    }
    return in;
}

bool VZ_PlayRoundView::VIsShotMeterBusy() const
{
    return m_pxHud && m_pxHud->GetMeter().IsSwinging();
}

bool VZ_PlayRoundView::VFreezesAtImpact() const
{
    const VZ_Golfer* g = GetCurrentGolfer();
    if (!g) return false;
    return FreezesAtImpact(g->GetType() == VZ_Golfer::kTypeComputer, g->Profile.Personal.SwingType,
                           m_xController.IsReplaying());
}

// --- IVZ_RoundRenderer ---

bool VZ_PlayRoundView::VIsRoundUnderWay() const
{
    return m_xController.IsBegun();
}

// The round draws its world: the view only tells it where the entities live.
void VZ_PlayRoundView::SetRenderContext()
{
    VZ_RoundRenderContext xContext;
    xContext.pxApplication = m_xScreen.registry;
    VZ_Course2* pxCourse = m_xScreen.course ? m_xScreen.course() : nullptr;
    xContext.pxCourse = pxCourse ? pxCourse->GetRegistry() : nullptr;
    m_xController.SetRenderContext(xContext);
}

void VZ_PlayRoundView::VUpdateVisibleSets()
{
    m_xController.UpdateVisibleSets();
}

void VZ_PlayRoundView::VRenderWaterReflections()
{
    m_xController.RenderWaterReflections();
}
void VZ_PlayRoundView::VRenderRoundObjects()
{
    m_xController.RenderRoundObjects();
}
void VZ_PlayRoundView::VRenderMarkers()
{
    m_xController.RenderMarkers();
}
void VZ_PlayRoundView::VRenderBallShadows()
{
    m_xController.RenderBallShadows();
}
void VZ_PlayRoundView::VRenderGolfBalls()
{
    m_xController.RenderGolfBalls();
}
void VZ_PlayRoundView::VRenderSpeedTrees()
{
    m_xController.RenderSpeedTrees();
}

}  // namespace VZR
