// The application as the round's host: the one round controller, its presentation over the
// golf camera, the HUD and the golfer figures (VZ_PlayRoundView), the custom-play state, and
// the developer's and tests' custom round (VZ_CUSTOM_PLAY).
#include "app/VZ_CustomPlaySetting.h"
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "gameplay/VZ_CourseRoundWorld.h"
#include "gameplay/VZ_PlayRoundView.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "play/camera/VZ_GolfCam.h"
#include "play/hud/VZ_HUD2010.h"

namespace VZR {

Zorvik2GameModeController& Zorvik2GameApplication::VGetController()
{
    if (!m_pxController) m_pxController = std::make_unique<Zorvik2GameModeController>();
    return *m_pxController;
}

std::unique_ptr<IVZ_RoundWorld> Zorvik2GameApplication::VMakeWorld(VZ_BaseGameModeData& xData)
{
    return std::make_unique<VZ_CourseRoundWorld>(*m_pxCourse, xData);
}

IVZ_RoundView* Zorvik2GameApplication::VGetView()
{
    if (!m_pxPlayView) {
        VZ_PlayRoundView::Screen screen;
        screen.makeHud = [this](VZ_HUDRound& round) -> std::unique_ptr<VZ_HUD> { return CreateHUD(round); };
        screen.forgetHud = [this] { SetHUD(nullptr); };
        screen.skipNextRender = [this] { SkipNextRender(); };
        screen.registry = &m_xEntityRegistry;
        screen.camera = m_pxCamera.get();
        screen.course = [this] { return m_pxCourse.get(); };
        screen.formatDistance = [this](float fMetres, int iFlags) { return std::u16string(FormatDistance(fMetres, iFlags)); };
        screen.startMovie = [this](const WCHAR* pszPath, int iSize, int iRate, int iQuality) {
            StartMovieRecording(iSize, iRate, iQuality, pszPath);
            return true;  // the recorder reports its own failures
        };
        screen.skyTime = [this] { return m_xSky.GetTimeOfDay(); };
        screen.runOptions = [this] { return RunOptionsDialog(); };
        screen.applyOptions = [this] { ApplyOptionsInPlay(); };
        screen.editClubLofts = [this](VZ_Golfer& xGolfer) { EditClubLofts(xGolfer); };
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
    if (m_bInterfaceReady) VMessageBox(title ? title : u"", text ? text : u"", 0);
}

// No front-end menu exists to return to yet: the round's state leaves the stack and the
// screen stays empty until the menus arrive.
void Zorvik2GameApplication::VLeaveFor(RoundExit eExit)
{
    LogMessage(u"Round left (exit %d)\n", static_cast<int>(eExit));
    // Every exit goes back to the main menu until the other modes' pages are built.
    BaseGameState* menu = m_xStateMachine.GetState(VZ_FrontEndState::MainMenu);
    if (m_pxCustomPlay && m_xStateMachine.GetTopState() == m_pxCustomPlay.get()) {
        if (menu) m_xStateMachine.SetPendingState(menu);
        else m_xStateMachine.PopState();
    }
    SetRound(nullptr);
}

std::u16string Zorvik2GameApplication::VGetDataFolder() { return GetDataRootFolder(); }

std::u16string Zorvik2GameApplication::VGetDefaultPlayer() { return GetGameOptions().m_szDefaultPlayer; }

void Zorvik2GameApplication::SetCustomPlay(const VZ_CustomPlaySetting& setting)
{
    m_pxCustomSetting = std::make_unique<VZ_CustomPlaySetting>(setting);
}

bool Zorvik2GameApplication::StartPendingCustomPlay()
{
    if (!m_pxCustomSetting) return false;
    if (!m_pxCustomPlay) m_pxCustomPlay = std::make_unique<Zorvik2GameStateTarvenn>(*this);
    VZ_TarvennData& data = m_pxCustomPlay->GetData();
    FillCustomPlay(*m_pxCustomSetting, VGetDefaultPlayer(), data);
    LogMessage(u"Custom play pending: %s, %d player(s), %d computer golfer(s)\n", data.CoursePath,
               static_cast<int>(data.ProfilePaths.size()), static_cast<int>(data.ComputerPlayers.size()));
    m_xStateMachine.SetPendingState(m_pxCustomPlay.get());
    return true;
}

}  // namespace VZR
