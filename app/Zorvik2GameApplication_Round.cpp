// The application as the round's host: the one round controller, its presentation over the
// golf camera, the HUD and the golfer figures (VZ_PlayRoundView), the play states with their
// loading screen and exits, and the developer's and tests' custom round (VZ_CUSTOM_PLAY).
#include <algorithm>

#include "app/VZ_AppFolders.h"
#include "app/VZ_CustomPlaySetting.h"
#include "app/Zorvik2GameApplication.h"
#include "course/VZ_CourseInfo.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "gameplay/VZ_CourseRoundWorld.h"
#include "gameplay/VZ_PlayRoundView.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "foundation/VZ_GameClock.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "menus/VZ_SavedGameLoader.h"
#include "menus/players/Zorvik2GameStateViewPlayers.h"
#include "platform/VZPlatformText.h"
#include "platform/input/VZPlatformInput.h"
#include "menus/VZ_UI_LoadingScreen.h"
#include "menus/setup/VZ_UI_SelectHole.h"
#include "play/camera/VZ_GolfCam.h"
#include "play/hud/VZ_HUD2010.h"
#include "scenery/grass/VZ_Grass.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR {

Zorvik2GameModeController& Zorvik2GameApplication::VGetController()
{
    if (!m_pxController) m_pxController = std::make_unique<Zorvik2GameModeController>();
    return *m_pxController;
}

bool Zorvik2GameApplication::IsLineUpView()
{
    return m_bLineUpView && m_pxController && m_pxController->GetPhase() == RoundPhase::LineUpShot;
}

namespace {

// The course's round with the program's scenery. The grass is set up at the round's grass step
// (the grid the course file brought, else one built from the course's areas) whatever the grass
// option, so that turning it on in the round's options shows grass at once. The sky takes the
// set-up's start time, the weather begins with the set-up's type, the music fades out and the
// post-processing is set up at their steps. Grass, weather and post-processing are released
// with the round.
class SceneryRoundWorld final : public VZ_CourseRoundWorld {
public:
    SceneryRoundWorld(Zorvik2GameApplication& xApp, VZ_Course2& xCourse, VZ_BaseGameModeData& xData,
                      const WCHAR* pszDataRoot)
        : VZ_CourseRoundWorld(xCourse, xData), m_xApp(xApp), m_xCourse(xCourse), m_pszDataRoot(pszDataRoot)
    {
    }

    void VBeginRoundStep(VZ_RoundStartStep eStep, const VZ_BaseGameModeData& xData) override
    {
        VZ_CourseRoundWorld::VBeginRoundStep(eStep, xData);
        switch (eStep) {
        case VZ_RoundStartStep::SkyTime:
            m_xApp.BeginRoundSky(xData.Time);
            return;
        case VZ_RoundStartStep::Weather:
            m_xApp.BeginRoundWeather(xData.Weather, [this] { m_xCourse.KeepShowingProgress(); });
            return;
        case VZ_RoundStartStep::Music:
            m_xApp.StopRoundMusic();
            return;
        case VZ_RoundStartStep::PostProcessing:
            m_xApp.BeginRoundPostProcessing(m_xCourse.GetBloomScale(), xData.Weather);
            return;
        default:
            break;
        }
        if (eStep != VZ_RoundStartStep::Grass) return;
        VZ_Grass* pxGrass = TGlobal<VZ_Grass>::Get();
        WCHAR szArchive[MAX_PATH] = {};
        if (pxGrass == nullptr || !JoinFolder(szArchive, m_pszDataRoot, u"Weeds.QXV")) return;
        pxGrass->Initialise(szArchive, VZ_PlayLayer::GetSurfaceTree(), m_xCourse.GetTerrain(),
                            [this] { m_xCourse.KeepShowingProgress(); });
    }

    void VEndRound() override
    {
        VZ_CourseRoundWorld::VEndRound();
        m_xApp.EndRoundPostProcessing();
        m_xApp.EndRoundWeather();
        if (VZ_Grass* pxGrass = TGlobal<VZ_Grass>::Get()) pxGrass->Release();
    }

private:
    Zorvik2GameApplication& m_xApp;
    VZ_Course2& m_xCourse;
    const WCHAR* m_pszDataRoot;
};

}  // namespace

std::unique_ptr<IVZ_RoundWorld> Zorvik2GameApplication::VMakeWorld(VZ_BaseGameModeData& xData)
{
    return std::make_unique<SceneryRoundWorld>(*this, *m_pxCourse, xData, m_xFolders.m_szDataRoot);
}

IVZ_RoundView* Zorvik2GameApplication::VGetView()
{
    if (!m_pxPlayView) {
        VZ_PlayRoundView::Screen screen;
        screen.makeHud = [this](VZ_HUDRound& round) -> std::unique_ptr<VZ_HUD> { return CreateHUD(round); };
        screen.forgetHud = [this] { SetHUD(nullptr); };
        screen.skipNextRender = [this] { SkipNextRender(); };
        screen.clearLineUpView = [this] { ClearLineUpView(); };
        screen.toggleLineUpView = [this] { ToggleLineUpView(); };
        screen.isLineUpView = [this] { return IsLineUpView(); };
        screen.registry = &m_xEntityRegistry;
        screen.camera = m_pxCamera.get();
        screen.course = [this] { return m_pxCourse.get(); };
        screen.formatDistance = [this](float fMetres, int iFlags) {
            return std::u16string(FormatDistance(fMetres, iFlags));
        };
        screen.startMovie = [this](const WCHAR* pszPath, int iSize, int iRate, int iQuality) {
            StartMovieRecording(iSize, iRate, iQuality, pszPath);
            return true;  // the recorder reports its own failures
        };
        screen.stopMovie = [] { StopMovieRecording(); };
        screen.skyTime = [this] { return m_xSky.GetTimeOfDay(); };
        screen.runOptions = [this] { return RunOptionsDialog(); };
        screen.applyOptions = [this] { ApplyOptionsInPlay(); };
        screen.editClubLofts = [this](VZ_Golfer& xGolfer) { EditClubLofts(xGolfer); };
        screen.selectHole = [this] {
            Zorvik2GameModeController& xController = VGetController();
            VZ_UI_SelectHole::Round xRound;
            xRound.course = m_pxCourse.get();
            xRound.world = &xController.World();
            xRound.machine = &m_xStateMachine;
            xRound.skipNextRender = [this] { SkipNextRender(); };
            return ShowSelectHoleDialog(xRound, xController);
        };
        m_pxPlayView = std::make_unique<VZ_PlayRoundView>(VGetController(), std::move(screen));
    }
    SetRound(m_pxPlayView.get());
    return m_pxPlayView.get();
}

void Zorvik2GameApplication::VShowMessage(int iTextId, int iTitleId)
{
    const WCHAR* title = GetUIString(static_cast<DWORD>(iTitleId));
    const WCHAR* text = GetUIString(static_cast<DWORD>(iTextId));
    LogMessage(u"%s: %s\n", title ? title : u"", text ? text : u"");
    // With its OK button: a box without one is a modal loop no player can leave.
    if (m_bInterfaceReady) VMessageBox(title ? title : u"", text ? text : u"", VZ_UI_Dialog::kOkButton);
}

void Zorvik2GameApplication::VShowRoundResults()
{
    if (m_bInterfaceReady && m_pxPlayView) m_pxPlayView->VShowRoundEndPanels();
}

void Zorvik2GameApplication::VReleaseMouse()
{
    ShowMouseCursor();
    LeaveCapturedMouse();
}

VZ_UI_BaseLoadingDlg* Zorvik2GameApplication::VShowLoading()
{
    if (!m_bInterfaceReady) return nullptr;
    VHideLoading();
    m_pxLoadingScreen = std::make_unique<VZ_UI_LoadingScreen>(m_szInterfaceFolder);
    GetUIManager().Push(m_pxLoadingScreen.get());
    m_pxLoadingScreen->ShowNow();
    if (m_pxCourse) m_pxCourse->SetLoadProgress(m_pxLoadingScreen.get());
    return m_pxLoadingScreen.get();
}

void Zorvik2GameApplication::VHideLoading()
{
    if (!m_pxLoadingScreen) return;
    if (m_pxRound != nullptr && m_pxRound->VIsRoundUnderWay()) DrawRoundBehindLoadingScreen();
    if (m_pxCourse) m_pxCourse->SetLoadProgress(nullptr);
    GetUIManager().Remove(m_pxLoadingScreen.get());
    m_pxLoadingScreen.reset();
}

// The state the round's mode leaves for: the main menu (the challenges' at its play page), or
// the course editor for the editor's own rounds.
VZ_Texture* Zorvik2GameApplication::VGetChallengeMarkerTexture()
{
    WCHAR archive[MAX_PATH];
    if (!JoinFolder(archive, m_xFolders.m_szDataRoot, u"UI.QXV")) return nullptr;
    return m_xTextureManager.GetFromArchive(archive, u"ChallengeMarker.png", 0);
}

namespace {
// The player list left after a tournament found no default player: the tournament again.
void EnterTournamentPlay(Zorvik2GameStateViewPlayers&)
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    if (pxApp == nullptr) return;
    Zorvik2GameStateMachine& xMachine = pxApp->GetStateMachine();
    if (BaseGameState* pxTour = xMachine.GetState(VZ_FrontEndState::TournamentPlay)) xMachine.SetPendingState(pxTour);
}
}  // namespace

void Zorvik2GameApplication::VLeaveFor(RoundExit eExit)
{
    LogMessage(u"Round left (exit %d)\n", static_cast<int>(eExit));
    BaseGameState* target = nullptr;
    if (eExit == RoundExit::CourseEditor) {
        target = &m_xCreateState;
    } else if (eExit == RoundExit::ViewPlayers) {
        g_xViewPlayersState.m_pfnQuitCallback = &EnterTournamentPlay;
        target = &g_xViewPlayersState;
    } else {
        VZ_NewMainMenuDlg::s_eMainMenuStartPage =
            eExit == RoundExit::ChallengePage ? VZ_MainMenuPage::Play : VZ_MainMenuPage::None;
        target = m_xStateMachine.GetState(VZ_FrontEndState::MainMenu);
    }
    if (target) m_xStateMachine.SetPendingState(target);
    else m_xStateMachine.PopState();
    SetRound(nullptr);
}

Zorvik2GameStateTarvenn& Zorvik2GameApplication::GetCustomPlayState()
{
    if (!m_pxCustomPlay) m_pxCustomPlay = std::make_unique<Zorvik2GameStateTarvenn>(*this);
    return *m_pxCustomPlay;
}

Zorvik2GameStateQuickPlay& Zorvik2GameApplication::GetQuickPlayState()
{
    if (!m_pxQuickPlay) m_pxQuickPlay = std::make_unique<Zorvik2GameStateQuickPlay>(*this);
    return *m_pxQuickPlay;
}

std::u16string Zorvik2GameApplication::VGetDataFolder()
{
    return GetDataRootFolder();
}

std::u16string Zorvik2GameApplication::VGetDefaultPlayer()
{
    return GetGameOptions().m_szDefaultPlayer;
}

void Zorvik2GameApplication::SetCustomPlay(const VZ_CustomPlaySetting& setting)
{
    m_pxCustomSetting = std::make_unique<VZ_CustomPlaySetting>(setting);
}

namespace {
// The scripted run's frames that ran the game (Zorvik2GameApplication::CountScriptedFrame).
UINT g_uScriptFrames = 0;

// The scripted run's clocks, counted in those frames.
DWORD ScriptInputTime()
{
    const uint64_t frames = g_uScriptFrames;
    return static_cast<DWORD>(frames * 1000u / Zorvik2GameApplication::kScriptFramesPerSecond);
}

INT64 ScriptCounter()
{
    const double frames = static_cast<double>(g_uScriptFrames);
    return static_cast<INT64>(frames * VZ_GameClock::GetCounterFrequency() /
                              Zorvik2GameApplication::kScriptFramesPerSecond);
}
}  // namespace

void Zorvik2GameApplication::SetScriptedRun(uint32_t seed)
{
    m_bScripted = true;
    m_uScriptSeed = seed;
}

void Zorvik2GameApplication::StartScriptedClock()
{
    if (!m_bScripted) return;
    g_uScriptFrames = 0;
    VZ_GameClock::SetFixedStep(static_cast<float>(m_uScriptFrameSteps) / static_cast<float>(kScriptFramesPerSecond));
    Platform::SetInputTimeSource(&ScriptInputTime);
    m_xStateMachine.SetCounterSource(&ScriptCounter);
    // The course's ambient sounds end on the game clock, not when the output has played them.
    m_xAmbiencePlayer.SetEndsOnGameClock(true);
    LogMessage(u"   Scripted run: fixed steps of 1/%d s, random seed %u\n", kScriptFramesPerSecond, m_uScriptSeed);
}

void Zorvik2GameApplication::CountScriptedFrame()
{
    // A progress screen's frames hold the game still, and a load draws as many as the machine's
    // speed gives: counted, they would shift the input's whole milliseconds (a 60th of a second
    // is no whole number of them) against the frames after the load, and a swing's click would
    // land a millisecond earlier or later, now and then on the meter's next step.
    if (m_bScripted && !GetUIManager().IsInProgressFrame()) g_uScriptFrames += m_uScriptFrameSteps;
}

void Zorvik2GameApplication::SetScriptedFrameSteps(UINT steps)
{
    m_uScriptFrameSteps = std::max(1u, steps);
    if (m_bScripted && VZ_GameClock::IsFixedStep())
        VZ_GameClock::SetFixedStep(static_cast<float>(m_uScriptFrameSteps) /
                                   static_cast<float>(kScriptFramesPerSecond));
}

bool Zorvik2GameApplication::StartPendingResume()
{
    if (m_sResumeGame.empty()) return false;
    WCHAR folder[MAX_PATH];
    GetSavedGamesFolder(m_xFolders.m_szDataRoot, folder);
    const std::u16string path = std::u16string(folder) + u"\\" + m_sResumeGame;
    LogMessage(u"Resuming saved game: %s\n", path.c_str());
    if (ResumeSavedGame(path.c_str(), m_xStateMachine) == VZ_SavedGameResult::Resumed) return true;
    // As the main menu's Load says it; the menu follows.
    if (m_bInterfaceReady)
        VMessageBox(GetUIString(kSavedGameErrorTitle), GetUIString(kSavedGameErrorText), VZ_UI_Dialog::kOkButton);
    return false;
}

bool Zorvik2GameApplication::StartPendingCustomPlay()
{
    if (!m_pxCustomSetting) return false;
    VZ_TarvennData& data = GetCustomPlayState().GetData();
    FillCustomPlay(*m_pxCustomSetting, VGetDefaultPlayer(), data);
    // Holes the course lacks would start a round on no hole that never ends. A course that does
    // not read here is refused by the round's own load.
    WCHAR bare[MAX_PATH];
    VZ_FileStream stream;
    VZ_CourseInfo info;
    if (VZ_Course2::MakeCourseFileName(data.CoursePath, bare, MAX_PATH) &&
        stream.OpenRead((std::u16string(m_szCoursesFolder) + u"\\" + bare).c_str()) &&
        ReadCourseInfo(&stream, kCourseKindAny, false, &info)) {
        std::string error;
        if (!FitCustomPlayHoles(*m_pxCustomSetting, info.xHoles, &data.SelectedHoles, &error)) {
            LogMessage(u"%s\n", Platform::ToUtf16(error).c_str());
            return false;
        }
    }
    LogMessage(u"Custom play pending: %s, %d player(s), %d computer golfer(s)\n", data.CoursePath,
               static_cast<int>(data.ProfilePaths.size()), static_cast<int>(data.ComputerPlayers.size()));
    m_xStateMachine.SetPendingState(m_pxCustomPlay.get());
    return true;
}

}  // namespace VZR
