// The round's owner: its start and end, the per-frame step, the phase machine, replays and
// markers.
#include "gameplay/Zorvik2GameModeController.h"

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Log.h"
#include "gameplay/VZ_SavedGame.h"
#include "golfphysics/VZ_GolfBall.h"
#include "physics/VZ_Environment.h"
#include "render/VZ_TextureManager.h"
#include "platform/VZPlatformSystem.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include <tinyxml.h>
#include "ui/requesters/VZ_UI_BaseLoadingDlg.h"

namespace VZR {
namespace {
constexpr int kLoadingSteps = 21;
}  // namespace

// The mode is looked up at each call and not stored in the state, so a mode exchanged between two
// calls takes effect at once. With no mode set, entering a phase does nothing.
void Zorvik2GameStateBase::VEnter()
{
    if (Zorvik2GameMode* pxMode = m_pxController->GetCurrentMode()) pxMode->Begin(m_ePhase);
}

// The time argument goes unused because the modes ask the controller for GetFrameTime instead.
void Zorvik2GameStateBase::VUpdate(float)
{
    if (Zorvik2GameMode* pxMode = m_pxController->GetCurrentMode()) pxMode->Update(m_ePhase);
}

void Zorvik2GameStateBase::VExit()
{
    if (Zorvik2GameMode* pxMode = m_pxController->GetCurrentMode()) pxMode->End(m_ePhase);
}

// The states are made in the order of the enum, so a phase's number is also its place in
// m_xPhases. SetPending and PushPhase index by it without a check. The vector owns the states, and
// the phase machine is handed plain pointers to them.
Zorvik2GameModeController::Zorvik2GameModeController()
{
    for (int p = 0; p < kRoundPhaseCount; ++p)
        m_xPhases.push_back(std::make_unique<Zorvik2GameStateBase>(this, static_cast<RoundPhase>(p)));
}

// The destroy callback was registered with this object's address, so it has to be taken back
// before the object goes; an entity destroyed later would otherwise call into freed memory.
Zorvik2GameModeController::~Zorvik2GameModeController()
{
    ReleaseRoundEntities();
}

// The old mode is detached before the new one is attached, so passing the same mode again leaves
// it attached. Null leaves the controller without a mode, and the phases then do nothing.
void Zorvik2GameModeController::SetCurrentMode(Zorvik2GameMode* pxMode)
{
    if (m_pxMode) m_pxMode->Attach(nullptr);
    m_pxMode = pxMode;
    if (m_pxMode) m_pxMode->Attach(this);
}

VZ_Golfer* Zorvik2GameModeController::GetCurrentGolfer() const
{
    return m_pxData ? m_pxData->CurrentGolfer : nullptr;
}

// A null golfer is allowed: the previous one is hidden, the trail ball is set to null and no one
// is shown. Without a set-up the call does nothing.
void Zorvik2GameModeController::MakeCurrent(VZ_Golfer* pxGolfer)
{
    if (!m_pxData) return;
    VZ_Golfer* pxPrevious = m_pxData->CurrentGolfer;
    // The previous golfer must be read before SetCurrentGolfer overwrites it. Choosing the same
    // golfer again skips the hiding.
    if (pxPrevious && pxPrevious != pxGolfer && m_pxView) m_pxView->VShowGolfer(*pxPrevious, false);
    m_pxData->SetCurrentGolfer(pxGolfer);
    if (m_pxWorld) {
        m_pxWorld->VSetTrailBall(pxGolfer);
        if (pxGolfer) m_pxWorld->VShowBall(*pxGolfer, true);
    }
    if (pxGolfer && m_pxView) m_pxView->VShowGolfer(*pxGolfer, true);
}

// --- Phases ---

void Zorvik2GameModeController::SetPending(RoundPhase ePhase)
{
    m_xFsm.SetPendingState(m_xPhases[static_cast<int>(ePhase)].get());
}

// This runs the phase machine with no time passing and leaves the round's entities and the stored
// frame time alone. Phases call it from their own begin and update code, so a new phase may
// already have begun when it returns.
void Zorvik2GameModeController::UpdateNow()
{
    m_xFsm.Update(0.0f);
}

void Zorvik2GameModeController::PushPhase(RoundPhase ePhase)
{
    m_xFsm.PushState(m_xPhases[static_cast<int>(ePhase)].get());
}

void Zorvik2GameModeController::PopPhase()
{
    m_xFsm.PopState();
}

// Count stands for "no phase": it is returned when the stack is empty or its top is not one of the
// round's states.
RoundPhase Zorvik2GameModeController::GetPhase() const
{
    auto* pxTop = dynamic_cast<Zorvik2GameStateBase*>(m_xFsm.GetTopState());
    return pxTop ? pxTop->GetPhase() : RoundPhase::Count;
}

// --- Start ---

void Zorvik2GameModeController::StepLoading(const char* pszText)
{
    // The message is shown with its own step: one step per text.
    if (m_pxLoading) m_pxLoading->SetMessage(pszText);
}

// The set-up is dereferenced without a check, so this may run only after OnBegin has made sure
// that there is one.
void Zorvik2GameModeController::LogSetUp()
{
    const VZ_BaseGameModeData& d = *m_pxData;
    LogMessage(u"Course file full path: %s\n", d.CoursePath);
    LogMessage(u"Num Holes Selected: %d\n", static_cast<int>(d.SelectedHoles.size()));
    for (int iHole : d.SelectedHoles) LogMessage(u"%d, ", iHole);
    LogMessage(u"\n");
    LogMessage(u"Num Players: %d\n", static_cast<int>(d.ProfilePaths.size()));
    LogMessage(u"Selected Tee: %d\n", d.Tee);
    LogMessage(u"Selected Pin: %d\n", d.Pin);
    LogMessage(u"Random Pin Value: %d\n", d.PinRand);
    LogMessage(u"Scoring: %d\n", d.Scoring);
    LogMessage(u"Course Conditions: %d\n", d.CourseSetup);
    LogMessage(u"Max Strokes: %d\n", d.MaxStrokes);
    LogMessage(u"Mulligans: %d\n", d.Mulligans);
    LogMessage(u"Gimmies: %d\n", d.Gimmies);
    LogMessage(u"Start Time (as float): %f\n", static_cast<double>(d.Time));
    LogMessage(u"Weather: %d\n", d.Weather);
    LogMessage(u"Wind: %d\n", d.Wind);
}

// The golfers of a new game are already in the set-up and just need a ball and an empty shot
// history. StartSavedGame has to build them from the file instead.
void Zorvik2GameModeController::StartNewGame()
{
    for (const auto& pxGolfer : m_pxData->Players) {
        m_pxWorld->VCreateBall(*pxGolfer);
        pxGolfer->ShotHistory.Reset();
    }
    SetPending(RoundPhase::InitCourse);
}

// A player element that does not load is skipped, and the game goes on with the others; the result
// is true even then.
bool Zorvik2GameModeController::StartSavedGame(const TiXmlElement* pxSavedGame)
{
    for (const TiXmlElement* pxPlayer = pxSavedGame->FirstChildElement("Player"); pxPlayer;
         pxPlayer = pxPlayer->NextSiblingElement("Player")) {
        if (auto pxGolfer = VZ_Golfer::LoadXML(pxPlayer)) {
            // The ball has to be created before its saved state can be read into it.
            m_pxWorld->VCreateBall(*pxGolfer);
            // The ball where it lay when the game was saved.
            if (VZ_GolfBall* pxBall = pxGolfer->GetBall()) pxBall->ReadXML(pxPlayer);
            // Ownership passes to the set-up here and pxGolfer is empty afterwards, so whatever
            // needs the golfer must come before this line.
            m_pxData->AddGolfer(std::move(pxGolfer));
        }
    }
    // The order of play is read after the loop, when the loaded golfers are all in the set-up.
    ReadOrderOfPlay(pxSavedGame, *m_pxData);
    m_pxData->ApplyGenreClubs();
    SetPending(RoundPhase::LoadGame);
    return true;
}

bool Zorvik2GameModeController::OnBegin(const TiXmlElement* pxSavedGame)
{
    // Mode, set-up, world and view are all required, and a missing one fails before anything has
    // been changed. The loading dialog is optional and is tested at each use.
    if (!m_pxMode || !m_pxData || !m_pxWorld || !m_pxView) return false;
    m_bExitRequested = false;
    const VZ_BaseGameModeData& d = *m_pxData;
    if (m_pxLoading) m_pxLoading->BeginStage(kLoadingSteps);
    LogSetUp();
    StepLoading("Selecting pin positions");
    m_pxWorld->VBeginRoundStep(VZ_RoundStartStep::SelectPins, d);
    StepLoading("Course Conditions");
    m_pxWorld->VBeginRoundStep(VZ_RoundStartStep::CourseConditions, d);
    StepLoading("Creating grass objects");
    m_pxWorld->VBeginRoundStep(VZ_RoundStartStep::LineDecorations, d);
    StepLoading("Initialising Play Layer");
    m_pxWorld->VBeginRoundStep(VZ_RoundStartStep::PlayLayer, d);
    StepLoading("Creating HUD");
    m_pxView->VCreateHUD();
    StepLoading("Setting up wind");
    // A network round plays the host's wind, given to the set-up by the network mode.
    // A saved game plays on in the wind it was saved in.
    if (pxSavedGame || m_bNetworkRound) {
        // Stored wind values are copied from the set-up into the environment. A new local round
        // draws a random wind instead.
        VZ_Environment::Get().SetWindSpeed(m_pxData->WindSpeed);
        VZ_Environment::Get().SetWindAngle(m_pxData->WindAngle);
    } else if (!m_bNetworkRound) {
        m_pxData->MakeRandomWind();
    }
    StepLoading("Creating first person");
    m_pxView->VCreateWalker();
    if (pxSavedGame) {
        StepLoading("Loading game");
        StartSavedGame(pxSavedGame);
    } else {
        StepLoading("New game");
        StartNewGame();
    }
    StepLoading("Setting entity positions with height");
    m_pxWorld->VBeginRoundStep(VZ_RoundStartStep::EntityHeights, d);
    StepLoading("Creating collision meshes");
    m_pxWorld->VBeginRoundStep(
        m_bEditorTest ? VZ_RoundStartStep::CollisionMeshesAll : VZ_RoundStartStep::CollisionMeshes, d);
    StepLoading("Creating flags");
    // The clock is read on both sides of the flags step alone, so the time reported covers that
    // step and nothing else.
    const INT64 iFlagsStart = VZ_GameClock::GetCounter();
    m_pxWorld->VBeginRoundStep(VZ_RoundStartStep::Flags, d);
    Platform::DebugOutput(
        Platform::FormatWide(u"Time taken to render flags = %.3f secs\n\n", VZ_GameClock::SecondsSince(iFlagsStart))
            .c_str());
    StepLoading("Initialising water");
    m_pxWorld->VBeginRoundStep(VZ_RoundStartStep::Water, d);
    StepLoading("Initialising grass");
    m_pxWorld->VBeginRoundStep(VZ_RoundStartStep::Grass, d);
    StepLoading("Starting moving entities");
    LogMessage(u"Starting moving entities\n");
    StepLoading("Creating particle systems");
    LogMessage(u"Creating particle systems\n");
    m_pxWorld->VBeginRoundStep(VZ_RoundStartStep::MovingEntities, d);
    StepLoading("Setting time of day");
    LogMessage(u"Setting sky time\n");
    LogMessage(u"Updating sky\n");
    m_pxWorld->VBeginRoundStep(VZ_RoundStartStep::SkyTime, d);
    StepLoading("Gathering entities");
    // The list is a snapshot: an entity created by a later step is not added to it, so steps that
    // make entities to be updated belong above this line.
    GatherRoundEntities();
    // AddMarker never lets the list grow beyond kMaxMarkers, so with this reserve adding a marker
    // does not move the list in memory.
    m_xMarkers.reserve(kMaxMarkers);
    // The visibility lists hold at most every placed object and every entity of the
    // application: sized now, nothing grows in the frames.
    {
        size_t uEntities = 0;
        for (VZ_EntityRegistry* pxRegistry : {m_xRender.pxApplication, m_xRender.pxCourse})
            if (pxRegistry) uEntities += static_cast<size_t>(pxRegistry->GetCount());
        m_xVisibility.Reserve(uEntities);
    }
    StepLoading("Getting course logo");
    TakeCourseLogo();
    StepLoading("Initialising weather");
    LogMessage(u"Init weather system\n");
    m_pxWorld->VBeginRoundStep(VZ_RoundStartStep::Weather, d);
    LogMessage(u"Stopping MP3s\n");
    m_pxWorld->VBeginRoundStep(VZ_RoundStartStep::Music, d);
    StepLoading("Initialising post-processing effects");
    m_pxWorld->VBeginRoundStep(VZ_RoundStartStep::PostProcessing, d);
    if (m_pxLoading) m_pxLoading->EndStage();
    LogMessage(u"Finished Zorvik2GameModeController::OnBegin\n");
    // This is set last on purpose of order: until then Update leaves the entities alone, and
    // Shutdown does not call VEndRound for a start that did not finish.
    m_bBegun = true;
    return true;
}

// --- The frame ---

void Zorvik2GameModeController::Update(float fDt)
{
    // The frame time is stored before the machine runs, because phases such as the flight read it
    // through GetFrameTime during this same update.
    m_fFrameTime = fDt;
    m_xFsm.Update(fDt);
    if (!m_bBegun) return;
    // By index: an update that deletes an entity moves the last one into its place.
    for (INT i = 0; i < m_xRoundEntities.GetCount(); ++i) m_xRoundEntities.GetAt(i)->Update();
}

// --- The round's entities ---

void Zorvik2GameModeController::GatherRoundEntities()
{
    // Releasing first makes a second gather start from an empty list, with no entity entered twice
    // and no second callback left behind.
    ReleaseRoundEntities();
    for (VZ_EntityRegistry* pxRegistry : {m_xRender.pxCourse, m_xRender.pxApplication})
        if (pxRegistry) pxRegistry->CollectFlagged(&m_xRoundEntities);
    // The flag keeps the result of the registration, so ReleaseRoundEntities takes back the
    // callback only if it was really added.
    m_bGathered = AddEntityDestroyCallback(&ForgetRoundEntity, this);
}

void Zorvik2GameModeController::ReleaseRoundEntities()
{
    if (m_bGathered) RemoveEntityDestroyCallback(&ForgetRoundEntity, this);
    m_bGathered = false;
    while (m_xRoundEntities.GetCount() > 0)
        m_xRoundEntities.Remove(m_xRoundEntities.GetAt(m_xRoundEntities.GetCount() - 1));
}

// The context is the controller passed at registration. Dropping the destroyed entity here keeps
// Update from calling through a dead pointer.
void Zorvik2GameModeController::ForgetRoundEntity(VZ_Entity* pxEntity, void* pContext)
{
    static_cast<Zorvik2GameModeController*>(pContext)->m_xRoundEntities.Remove(pxEntity);
}

void Zorvik2GameModeController::TakeCourseLogo()
{
    // The reference held from an earlier round is given back first, or taking the new logo would
    // overwrite and lose it. If there is no name or no texture manager, the logo then stays null.
    ReleaseCourseLogo();
    const WCHAR* pszName = m_pxWorld->VGetCourseLogoName();
    VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
    if (!pszName || pszName[0] == 0 || !pxTextures) return;
    // A picture drawn whole on the screen: one level, no average colour wanted.
    m_pxCourseLogo = pxTextures->GetInFolder(pszName, nullptr,
                                             VZ_TextureManager::kOneLevel | VZ_TextureManager::kDeviceLimit |
                                                 VZ_TextureManager::kNoAverageColour);
}

void Zorvik2GameModeController::ReleaseCourseLogo()
{
    if (m_pxCourseLogo) ReleaseTextureRef(m_pxCourseLogo);
    // Clearing the pointer lets the method be called repeatedly, as TakeCourseLogo and Shutdown
    // do, without giving the same reference back twice.
    m_pxCourseLogo = nullptr;
}

// --- End ---

void Zorvik2GameModeController::Shutdown()
{
    // Only a round that was set up has a shutdown phase: a play state that failed on entry
    // after an earlier round still holds that round's mode, but no set-up.
    if (m_pxMode && m_pxData) {
        SetPending(RoundPhase::Shutdown);
        // The shutdown phase has to run now, while the golfers, the balls and the HUD still exist;
        // left pending, it would come after they are gone.
        UpdateNow();
        m_xFsm.ExitTopState();
    }
    while (m_xFsm.GetTopState()) m_xFsm.ExitTopState();
    // A round left while its replay is recorded leaves no movie recording on.
    if (m_pxView) StopReplayMovie();
    ReleaseCourseLogo();
    ReleaseRoundEntities();
    m_xMarkers.clear();
    m_xVisibility.Release();
    m_xPins.clear();
    m_xQueryNear.Clear();
    m_xQueryFar.Clear();
    // The balls are deleted by walking the players, so this must come before ClearPlayers empties
    // that list.
    if (m_pxData && m_pxWorld)
        for (const auto& pxGolfer : m_pxData->Players) m_pxWorld->VDeleteBall(*pxGolfer);
    if (m_pxView) m_pxView->VDestroyHUD();
    if (m_pxView) m_pxView->VDeleteWalker();
    // The round is ended in the world only if OnBegin ran to its end; m_bBegun must therefore be
    // cleared after this line, not before.
    if (m_pxWorld && m_bBegun) m_pxWorld->VEndRound();
    m_bBegun = false;
    m_iReplaying = 0;
    if (m_pxData) m_pxData->ClearPlayers();
    // The set-up is emptied and let go but not deleted here. From now on GetCurrentGolfer returns
    // null, and a second Shutdown skips the steps that need a set-up.
    m_pxData = nullptr;
    if (m_pxView) m_pxView->VSetCamera(VZ_RoundCamera::EditorSurface);
}

void Zorvik2GameModeController::RestartHole()
{
    // The phase is only queued, so the balls are back on their tees and the counters cleared
    // before AddressBall looks at them.
    SetPending(RoundPhase::AddressBall);
    for (const auto& pxGolfer : m_pxData->Players) {
        VZ_Golfer& g = *pxGolfer;
        VZ_Vector3 vTee{};
        m_pxWorld->VGetTeeCentre(g, &vTee);
        m_pxWorld->VPlaceBall(g, VZ_BallPlacement::OnTee, vTee);
        // The counters are cleared for every player, not just the current one. VisitsLineUp at 0
        // also makes the next line-up reset its camera.
        g.VisitsLineUp = g.ShotsTaken = g.Putts = g.EndedOnGimmie = g.AIState = 0;
        g.GreenInReg = g.GreenShots = g.HoleFinished = 0;
    }
    m_pxView->VResetLineUpCamera();
    // The wind is drawn anew, so a restarted hole is not simply played in the wind of the first
    // attempt.
    m_pxData->MakeRandomWind();
    m_pxView->VRebuildMiniMap();
    m_pxMode->VResetModeFlag();
}

// --- Replay ---

void Zorvik2GameModeController::ClearReplay()
{
    m_xReplayShot.Reset();
    m_iReplaying = 0;
}

void Zorvik2GameModeController::StartShotReplay(VZ_Golfer* pxGolfer)
{
    if (!pxGolfer || !m_pxData) return;
    // The golfer on turn is noted before MakeCurrent changes it; EndShotReplay needs this pointer
    // to give the turn back.
    m_pxReplayGolfer = m_pxData->CurrentGolfer;
    MakeCurrent(pxGolfer);
    // The present ball, hole and pin are noted before the replay moves them, to have the state
    // from before it at hand.
    m_xPresentShot.Reset();
    m_xPresentShot.StartPos = m_pxWorld->VGetBallPosition(*pxGolfer);
    m_xPresentShot.BallOnTee = m_pxWorld->VIsBallTeed(*pxGolfer);
    m_xPresentShot.HasHole = m_pxWorld->VHasCurrentHole();
    m_xPresentShot.HoleNum = m_xPresentShot.HasHole ? m_pxWorld->VGetCurrentHoleNumber() : 0;
    m_xPresentShot.PinInCup = m_pxWorld->VIsPinOut() ? 0 : 1;
    m_xReplayShot = pxGolfer->ShotHistory;
    // This must be tested before the replay flag is set, since from then on the phases take club,
    // aim and launch from the record.
    if (!m_xReplayShot.Valid) return;
    m_iRecordingMovie = 0;
    // The flag is set before VReplaceBall, so that what this call sets going already counts as a
    // replay.
    m_iReplaying = 1;
    m_pxMode->VReplaceBall();
}

// Without a recording this does nothing, so callers need not ask first. With one, the view is used
// unchecked, which is why Shutdown tests it beforehand.
void Zorvik2GameModeController::StopReplayMovie()
{
    if (!m_iRecordingMovie) return;
    LogMessage(u"   Stopping recording replay\n");
    m_pxView->VStopMovie();
    m_iRecordingMovie = 0;
    m_pxView->VShowCursor(true);
}

void Zorvik2GameModeController::RestartShotReplay(int iRecordMovie)
{
    StopReplayMovie();
    // The new value must be stored after StopReplayMovie, which sets it to 0. The cursor is
    // likewise hidden further down, because stopping a movie shows it again.
    m_iRecordingMovie = iRecordMovie;
    m_pxView->VSetTimeScale(1.0f);
    if (iRecordMovie == 1) m_pxView->VShowCursor(false);
    m_pxMode->VReplaceBall();
}

void Zorvik2GameModeController::EndShotReplay()
{
    StopReplayMovie();
    m_pxView->VSetTimeScale(1.0f);
    // The ball is restored while the replay flag is still set and the replayed golfer is still
    // current; the turn goes back to the earlier golfer after that.
    m_pxMode->VRestoreBallAfterReplay();
    m_iReplaying = 0;
    // Who was shown before the replay is shown again.
    MakeCurrent(m_pxReplayGolfer);
}

// --- Markers ---

void Zorvik2GameModeController::AddMarker(const VZ_Matrix& xRotation, const VZ_Vector3& vPosition,
                                          const VZ_Golfer* pxSource)
{
    // Markers are added at the end, so the first is the oldest and makes room when the list is
    // full. The size goes to one below the limit and returns to it with the push.
    if (m_xMarkers.size() >= static_cast<size_t>(kMaxMarkers)) m_xMarkers.erase(m_xMarkers.begin());
    // A caller without the ball's turn passes an empty matrix: the marker stands upright (an
    // empty matrix would draw the ball's model squashed to a point).
    VZ_Matrix xTurn = xRotation;
    // The matrix counts as empty only if each of its elements is exactly 0; a single other value
    // keeps the caller's rotation.
    bool bEmpty = true;
    for (const auto& xRow : xRotation.m)
        for (float f : xRow) bEmpty = bEmpty && f == 0.0f;
    if (bEmpty) VZ_Matrix::Identity(xTurn);
    m_xMarkers.push_back(RoundMarker{xTurn, vPosition, pxSource});
}

}  // namespace VZR
