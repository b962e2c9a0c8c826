// The round as the HUD's menus see it: what their rules read, what their commands do, the
// dialogs' contents, the quit question with the offer to save, and the round's end panels.
#include <tinyxml.h>

#include <cmath>
#include <string>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_SoundManager.h"
#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/VZ_PlayRoundView.h"
#include "gameplay/VZ_SaveGameInteractive.h"
#include "gameplay/VZ_SavedGame.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "gameplay/modes/Zorvik2GameModeNetworkPlay.h"
#include "golfphysics/VZ_GolfBall.h"
#include "platform/VZPlatformText.h"
#include "play/camera/VZ_GolfCam.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_HUDMenus.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/requesters/VZ_UI_SaveRequester.h"

namespace VZR {
namespace {

constexpr int kConfirmTitle = 56;
constexpr int kQuitQuestion = 1000512;
constexpr uint32_t kYesNoButtons = 0x8030;
constexpr uint32_t kOkButton = 0x10;
constexpr float kYardsPerMetre = 1.0936133f;

}  // namespace

VZ_HudPlayState VZ_PlayRoundView::GetPlayState() const
{
    // A network round overrides the state stored by SetPlayState; the stored value is kept and is
    // reported again once the round is not a network one.
    return m_xController.IsNetworkRound() ? VZ_HudPlayState::Network : m_ePlayState;
}

VZ_BaseGameModeData* VZ_PlayRoundView::GetModeData() const
{
    return m_xController.GetModeData();
}

bool VZ_PlayRoundView::HasCurrentHole() const
{
    // The order matters: the world is asked for its hole only after IsBegun holds.
    // GetCurrentHoleNumber and the saved-round state lean on this test, so they can be called
    // before a round begins.
    return m_xController.IsBegun() && m_xController.World().VHasCurrentHole();
}

int VZ_PlayRoundView::GetCurrentHoleNumber() const
{
    // 0 stands for no current hole; the leaderboard and the saved-round state receive it as it is.
    return HasCurrentHole() ? m_xController.World().VGetCurrentHoleNumber() : 0;
}

bool VZ_PlayRoundView::CanFlyOverHole() const
{
    VZ_Course2* pxCourse = m_xScreen.course ? m_xScreen.course() : nullptr;
    const VZ_Hole* pxHole = pxCourse ? pxCourse->GetCurrentHole() : nullptr;
    if (!pxHole) return false;
    // A hole can be flown over with a fly-by of its own, or with a tee to start from and a green
    // or pin to head for. With no fly-bys, one tee, no green and one pin the answer is true; take
    // away the tee and it is false.
    return !pxHole->m_xFlyBys.empty() || (!pxHole->m_xTees.empty() && (pxHole->m_pxGreen || !pxHole->m_xPins.empty()));
}

bool VZ_PlayRoundView::IsBallTeed() const
{
    const VZ_Golfer* pxGolfer = GetCurrentGolfer();
    // The golfer is tested first because he is dereferenced for the world's query; without a
    // golfer or a begun round the ball counts as not teed.
    return pxGolfer && m_xController.IsBegun() && m_xController.World().VIsBallTeed(*pxGolfer);
}

void VZ_PlayRoundView::TakeMulligan()
{
    m_xController.SetPending(RoundPhase::Mulligan);
}

void VZ_PlayRoundView::RestartHole()
{
    m_xController.RestartHole();
}

void VZ_PlayRoundView::PushHoleFlyBy()
{
    m_xController.PushPhase(RoundPhase::HoleFlyBy);
}

void VZ_PlayRoundView::PushCourseOverhead()
{
    m_xController.PushPhase(RoundPhase::ShowCourseOverhead);
}

void VZ_PlayRoundView::StartShotReplay()
{
    if (VZ_Golfer* pxGolfer = GetCurrentGolfer()) m_xController.StartShotReplay(pxGolfer);
}

void VZ_PlayRoundView::RestartShotReplay(bool bRecordMovie)
{
    m_xController.RestartShotReplay(bRecordMovie ? 1 : 0);
}

void VZ_PlayRoundView::SetTimeScale(float fScale)
{
    // The scale lives in the game clock, not in this view, so GetTimeScale also reports a change
    // made through the clock by other code.
    VZ_GameClock::SetTimeScale(fScale);
}

float VZ_PlayRoundView::GetTimeScale() const
{
    return VZ_GameClock::GetTimeScale();
}

void VZ_PlayRoundView::PlaceBallTeed(bool bTeed)
{
    VZ_Golfer* pxGolfer = GetCurrentGolfer();
    if (!pxGolfer || !m_xController.IsBegun()) return;
    IVZ_RoundWorld& xWorld = m_xController.World();
    // The ball goes back to the position it already has; what changes is the kind of placement, on
    // a tee or not.
    xWorld.VPlaceBall(*pxGolfer, bTeed ? VZ_BallPlacement::TeedAtHeight : VZ_BallPlacement::AtHeight,
                      xWorld.VGetBallPosition(*pxGolfer));
}

void VZ_PlayRoundView::ApplyCourseConditions(int)
{
    // The set-up number passed in plays no part: the course conditions step is run again from the
    // mode data as it stands at this moment. Before the round begins, or without mode data,
    // nothing happens.
    if (m_xController.IsBegun() && GetModeData())
        m_xController.World().VBeginRoundStep(VZ_RoundStartStep::CourseConditions, *GetModeData());
}

bool VZ_PlayRoundView::StartMovieRecording(const WCHAR* pszPath, int iResolution, int iFrameRate, int iDataRate)
{
    // Without a recorder the result is false, the same as for a recording that did not start.
    return m_xScreen.startMovie && m_xScreen.startMovie(pszPath, iResolution, iFrameRate, iDataRate);
}

bool VZ_PlayRoundView::GetBallTrailOption() const
{
    return GetGameOptions().m_iBallTrail != 0;
}

void VZ_PlayRoundView::SetBallTrailOption(bool bOn)
{
    GetGameOptions().m_iBallTrail = bOn ? 1 : 0;
}

VZ_LeaderboardView VZ_PlayRoundView::GetLeaderboardView() const
{
    VZ_LeaderboardView xView;
    xView.round = GetModeData();
    // This is the default mark, and it also stays in network play when no player in the list is
    // this machine's own.
    xView.local = GetCurrentGolfer();
    // In network play the board marks this machine's own player, whoever's turn it is.
    const auto* pxNetwork = dynamic_cast<const Zorvik2GameModeNetworkPlay*>(m_xController.GetCurrentMode());
    if (pxNetwork && xView.round)
        for (const auto& pxGolfer : xView.round->Players)
            if (pxNetwork->IsOwnPlayer(*pxGolfer)) {
                xView.local = pxGolfer.get();
                break;
            }
    xView.currentHole = GetCurrentHoleNumber();
    xView.formatDistance = m_xScreen.formatDistance;
    // The hooks capture this view by pointer, so the leaderboard view must not be used after this
    // object is gone.
    xView.picture = [this](const VZ_Golfer& xGolfer) { return GetGolferPicture(&xGolfer); };
    // The challenges show and rank each ball's distance: to the pin, or of the drive. The hooks
    // read the round's world when the board is drawn.
    const int iKind = GetPlayKind();
    // Play kinds other than the two challenges leave the view's kind at its default.
    if (iKind == kPlayNearestPin) xView.kind = VZ_LeaderboardView::kNearestPin;
    if (iKind == kPlayLongestDrive) xView.kind = VZ_LeaderboardView::kLongestDrive;
    xView.holedOut = [this](const VZ_Golfer& g) { return m_xController.World().VIsBallInCup(g); };
    // The play kind is copied when the view is built, while the positions are read at the time of
    // the call. The longest drive measures from the last hit, other kinds measure to the pin.
    xView.distance = [this, iKind](const VZ_Golfer& g) {
        const IVZ_RoundWorld& xWorld = m_xController.World();
        if (iKind == kPlayLongestDrive) return xWorld.VGetDistanceFromLastHit(g);
        VZ_Vector3 vPin{};
        xWorld.VGetPinPosition(&vPin);
        const VZ_Vector3 vBall = xWorld.VGetBallPosition(g);
        // Height is left out, so a ball 3 to the side, 4 short and 2 below the pin is 5 away, not
        // about 5.4.
        return std::hypot(vBall.x - vPin.x, vBall.z - vPin.z);
    };
    xView.onFairwayOrGreen = [this](const VZ_Golfer& g) {
        const IVZ_RoundWorld& xWorld = m_xController.World();
        return xWorld.VIsBallOnFairway(g) || xWorld.VIsInsideGreen(xWorld.VGetBallPosition(g));
    };
    return xView;
}

VZ_ScorecardView VZ_PlayRoundView::GetScorecardView() const
{
    VZ_ScorecardView xView;
    xView.round = GetModeData();
    xView.shown = GetCurrentGolfer();
    xView.distanceSetting = GetGameOptions().m_iUnits;
    xView.picture = [this](const VZ_Golfer& xGolfer) { return GetGolferPicture(&xGolfer); };
    xView.formatDistance = m_xScreen.formatDistance;
    // An empty function would throw when called, so a plain formatter takes its place when the
    // screen gave none.
    if (!xView.formatDistance) {
        const bool bMetric = xView.distanceSetting == 1;
        xView.formatDistance = [bMetric](float fMetres, int) {
            // Rounds to a whole number and adds no unit: 100 metres give "109" in yards and "100"
            // when the setting is 1. The flags are ignored.
            return Platform::ToUtf16(std::to_string(std::lround(bMetric ? fMetres : fMetres * kYardsPerMetre)));
        };
    }
    VZ_Course2* pxCourse = m_xScreen.course ? m_xScreen.course() : nullptr;
    // The course name and holes need both the loaded course and the round's data; otherwise they
    // stay as the view was constructed.
    if (pxCourse && xView.round) {
        xView.courseName = xView.round->CourseName;
        for (const auto& pxHole : pxCourse->GetHoles()) xView.courseHoles.push_back(pxHole->m_iNumber);
        xView.hole = CourseScorecardHoles(*pxCourse, *xView.round);
    }
    return xView;
}

void VZ_PlayRoundView::VShowRoundEndPanels()
{
    auto* pxHud = m_pxHud.get();
    // Without a HUD there is nothing to hang the dialogs on, so the panels are skipped and the
    // caller goes on at once.
    if (!pxHud) return;
    VZ_HUDMenus xMenus(*pxHud, this);
    xMenus.ShowLeaderboard();
    xMenus.ShowScores(VZ_UI_HudScoresDlg::kNoTimeOut);
}

void VZ_PlayRoundView::VShowLeaderboard()
{
    if (auto* pxHud = m_pxHud.get()) VZ_HUDMenus(*pxHud, this).ShowLeaderboard();
}

void VZ_PlayRoundView::ConfirmQuit()
{
    // Read before the cursor is shown, since afterwards the answer would be true in all cases and
    // a cancelled quit could not hide it again.
    const bool bCursorWasShown = IsMouseCursorShown();
    ShowMouseCursor();
    LeaveCapturedMouse();
    const int iConfirmed = RunMessageBox(GetUIString(kConfirmTitle), GetUIString(kQuitQuestion), kYesNoButtons);
    // Zero is the cancelled answer. The cursor is hidden only if it was hidden before, and no exit
    // is requested.
    if (iConfirmed == 0) {
        if (!bCursorWasShown) HideMouseCursor();
        return;
    }
    const VZ_BaseGameModeData* pxData = GetModeData();
    // Only the kinds of play a saved game can resume are offered the save (practice cannot be
    // loaded back).
    if (pxData && pxData->CanSaveGame() && (pxData->GameMode == 1 || pxData->GameMode == 2)) OfferToSaveGame();
    // Each kind of play leaves for its own place (a challenge to the play page, the editor's
    // rounds back to the editor).
    Zorvik2GameMode* pxMode = m_xController.GetCurrentMode();
    // Reached whether the game was saved, the offer was declined or none was made, because
    // OfferToSaveGame reports nothing back. With no current mode the round leaves for the main
    // menu.
    m_xController.RequestExit(pxMode ? pxMode->VGetExitState() : RoundExit::MainMenu);
}

void VZ_PlayRoundView::OfferToSaveGame()
{
    VZ_BaseGameModeData* pxData = GetModeData();
    if (!pxData) return;
    // SaveGameInteractive reaches the dialogs, clock, sound and round through these hooks, which
    // borrow this view and the mode data.
    VZ_SaveGameHooks xHooks;
    xHooks.askSave = [] {
        return RunMessageBox(GetUIString(kSaveGameTitle), GetUIString(kSaveGameQuestion), kYesNoButtons) != 0;
    };
    xHooks.chooseFile = [](const WCHAR* pszFolder) {
        VZ_UI_SaveRequester xRequester(FileList(kSavedGameFilter, pszFolder), VZ_UI_SaveRequester::kConfirmOverwrite,
                                       u"");
        xRequester.VSetTitle(GetUIString(kSaveGamePrompt));
        VZ_HUDMenus::RunDialog(xRequester);
        // The path is copied into a string because the requester is destroyed on return. A
        // cancelled requester gives an empty path.
        return xRequester.ok != 0 ? std::u16string(xRequester.GetResultPath()) : std::u16string();
    };
    // Moves the game on by one step of 1.0: clock, then physics, then camera, then the round's
    // phases, so the phases see balls and camera already moved. Physics needs a begun round and
    // the camera may be absent.
    xHooks.stepRound = [this] {
        VZ_GameClock::Advance(1.0f);
        if (m_xController.IsBegun()) m_xController.World().VStepPhysics(1.0f);
        if (m_xScreen.camera) m_xScreen.camera->Update();
        m_xController.Update(1.0f);
    };
    xHooks.getVolume = [] {
        const VZ_SoundManager* pxSound = VZ_SoundManager::Get();
        // The master factor is raised to the eighth power to get the level, so a factor of 0.9
        // reads as about 0.43. Without a sound manager the level is 1.
        return pxSound ? std::pow(pxSound->GetMasterFactor(), 8.0f) : 1.0f;
    };
    xHooks.setVolume = [](float fLevel) {
        if (VZ_SoundManager* pxSound = VZ_SoundManager::Get()) pxSound->SetMasterVolume(fLevel);
    };
    xHooks.releaseMouse = [] {
        ShowMouseCursor();
        LeaveCapturedMouse();
    };
    xHooks.roundState = [this, pxData] {
        VZ_SavedRoundState xState;
        // The present sky hour is preferred; without that hook the time in the mode data is saved.
        xState.fSkyTime = m_xScreen.skyTime ? m_xScreen.skyTime() : pxData->Time;
        xState.bHasHole = HasCurrentHole();
        xState.iHoleToPlay = GetCurrentHoleNumber();
        if (const VZ_Golfer* pxGolfer = GetCurrentGolfer()) {
            // The flag and LocalID are set together, so a round without a current golfer keeps the
            // flag's initial value.
            xState.bHasCurrentPlayer = true;
            xState.iCurrentPlayer = pxGolfer->LocalID;
        }
        return xState;
    };
    xHooks.message = [](int iText, int iTitle) {
        // The hook receives the text before the title, while RunMessageBox takes the title first,
        // hence the swapped order.
        RunMessageBox(GetUIString(static_cast<DWORD>(iTitle)), GetUIString(static_cast<DWORD>(iText)), kOkButton);
    };
    WCHAR szFolder[MAX_PATH] = {};
    // Saved games go in a folder under the data root, read at the time of the call, so a changed
    // root moves them too.
    Platform::WideCopy(szFolder, MAX_PATH, (std::u16string(GetDataRootFolder()) + u"\\Saved Games").c_str());
    SaveGameInteractive(*pxData, m_xController, szFolder, xHooks);
}

}  // namespace VZR

namespace VZR {

void VZ_PlayRoundView::EditClubLofts()
{
    if (!m_xScreen.editClubLofts) return;
    // The dialog edits the golfer whose turn it is; with no current golfer it is not opened.
    if (VZ_Golfer* pxGolfer = GetCurrentGolfer()) m_xScreen.editClubLofts(*pxGolfer);
}

}  // namespace VZR
