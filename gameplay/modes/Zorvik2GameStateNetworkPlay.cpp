#include "gameplay/modes/Zorvik2GameStateNetworkPlay.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "foundation/VZ_Log.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "gameplay/modes/VZ_NetworkSetup.h"

namespace VZR {

Zorvik2GameStateNetworkPlay::~Zorvik2GameStateNetworkPlay()
{
    // The client before the server: its threads talk to the server's.
    m_pxClient.reset();
    m_pxServer.reset();
}

bool Zorvik2GameStateNetworkPlay::CreateServer()
{
    m_pxServer.reset();
    m_pxServer = std::make_unique<VZ_Zorvik2Server>();
    m_pxServer->SetMaxPlayers(DWORD(std::max(m_xData.MaxPlayers, 1)));
    VZ_NetServerInfo xInfo;
    FillServerInfo(&xInfo, m_xData);
    m_pxServer->GetSetup() = xInfo;
    m_pxServer->SetPorts(m_uGamePort, m_uDataPort);
    return m_pxServer->Start();
}

void Zorvik2GameStateNetworkPlay::CreateClient()
{
    m_pxClient.reset();
    InstallCourseIDReader();
    m_pxClient = std::make_unique<VZ_Zorvik2Client>();
    m_pxClient->SetCoursesFolder(m_sCoursesFolder.c_str());
    if (!m_sProfile.empty()) m_pxClient->SetLocalProfilePath(m_sProfile.c_str());
    // A server made here may have been given its ports by the system.
    const WORD uGamePort = m_pxServer ? m_pxServer->GetGamePort() : m_uGamePort;
    m_pxClient->SetDataPort(m_pxServer ? m_pxServer->GetDataPort() : m_uDataPort);
    m_pxClient->Connect(uGamePort, m_uAddress);
    // The screen that follows sees an attempt under way (or its end).
    while (m_pxClient->GetStatus() == VZ_CLIENT_IDLE && m_pxClient->GetError() == VZ_CLIENT_IN_PROGRESS)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Zorvik2GameStateNetworkPlay::VEnter()
{
    m_bLeft = false;
    m_fRoundOverWait = 0.0f;
    if (m_pxClient && !ApplyGameSetup(m_xData, m_pxClient->GetServerInfo(), m_sCoursesFolder.c_str())) {
        ErrorExit();
        m_bLeft = true;
        return;
    }
    Zorvik2GameModeController& xController = m_xHost.VGetController();
    m_pxLink = std::make_unique<VZ_ClientServerLink>(m_pxClient.get(), m_pxServer.get());
    m_xMode.SetLink(m_pxLink.get());
    xController.SetNetworkRound(true);
    if (!StartRound(m_xData, m_xMode)) m_bLeft = true;
    if (m_pxWatcher) m_pxWatcher->VOnRoundEnter(m_pxClient.get());
}

void Zorvik2GameStateNetworkPlay::VBeforeBegin()
{
    // The base made no one (the network set-up names no player files); the client's players play.
    if (m_pxClient) CreateNetworkPlayers(m_xData, *m_pxClient, m_sProfile.c_str());
}

void Zorvik2GameStateNetworkPlay::Leave(RoundExit eExit)
{
    m_bLeft = true;
    m_xHost.VLeaveFor(eExit);
}

void Zorvik2GameStateNetworkPlay::VUpdate(float fDt)
{
    if (m_bLeft) return;
    if (m_pxClient) {
        VZ_NetMessage xMessage;
        if (m_pxClient->PollMessage(xMessage)) {
            if (m_pxWatcher) m_pxWatcher->VOnMessage(xMessage);
            HandleMessage(xMessage);
        }
        // Checked before the round runs, so that an open dialog of the round cannot hide it.
        if (m_pxClient->GetStatus() != VZ_CLIENT_CONNECTED || m_pxClient->GetSocketState() == VZ_SOCKET_IDLE) {
            LogMessage(u"[NET] The server has gone\n");
            m_xHost.VReleaseMouse();
            m_xHost.VShowMessage(kServerDisconnectedText, kErrorTitle);
            Leave(m_xMode.VGetExitState());
            return;
        }
        m_xMode.UpdateRemoteAim(fDt);
        m_xMode.UpdateRemoteTarget(fDt);
    }
    // The round ends here too before the machine leaves (the last stroke scored, the round's
    // statistics kept), unless it cannot get there.
    if (m_xMode.IsRoundOverReceived() && (m_xData.IsRoundOver() || m_fRoundOverWait >= kRoundOverGraceSeconds)) {
        m_xHost.VReleaseMouse();
        m_xHost.VShowRoundResults();
        Leave(RoundExit::MainMenu);
        return;
    }
    if (m_xMode.IsRoundOverReceived()) m_fRoundOverWait += fDt;
    Zorvik2GameStateBasePlay::VUpdate(fDt);
}

void Zorvik2GameStateNetworkPlay::VExit()
{
    if (m_pxWatcher) m_pxWatcher->VOnRoundExit();
    Zorvik2GameStateBasePlay::VExit();
    m_xMode.SetLink(nullptr);
    m_pxLink.reset();
    m_pxClient.reset();
    m_pxServer.reset();
}

bool Zorvik2GameStateNetworkPlay::ShowsNetLeaderboard() const
{
    const Zorvik2GameModeController& xController = m_xHost.VGetController();
    return !m_bLeft && xController.IsBegun() && xController.GetPhase() == RoundPhase::LineUpShot &&
           xController.GetCurrentGolfer() && !m_xMode.IsLocalTurn();
}

VZ_NetLeaderboardView
Zorvik2GameStateNetworkPlay::MakeNetLeaderboardView(std::function<std::u16string(float, int)> fnFormat) const
{
    Zorvik2GameModeController& xController = m_xHost.VGetController();
    VZ_NetLeaderboardView v;
    v.round = &m_xData;
    v.current = xController.GetCurrentGolfer();
    v.formatDistance = std::move(fnFormat);
    if (!m_pxWorld || !m_pxWorld->VHasCurrentHole()) return v;
    IVZ_RoundWorld* pxWorld = m_pxWorld.get();
    v.hasHole = true;
    v.holeNumber = pxWorld->VGetCurrentHoleNumber();
    v.par = pxWorld->VGetCurrentHolePar();
    if (const VZ_Hole* pxHole = m_xHost.VGetCourse() ? m_xHost.VGetCourse()->GetCurrentHole() : nullptr) {
        v.practiceKind = pxHole->m_iPracticeKind;
        // The golfer's own tee, else the round's (a set-up naming none measures from the first).
        const int iTee = v.current && v.current->PlayerTeeNumber > 0 ? v.current->PlayerTeeNumber : m_xData.Tee;
        v.holeLength = pxHole->GetLength(iTee > 0 ? iTee : 1);
    }
    v.holedOut = [pxWorld](const VZ_Golfer& g) { return g.HoleFinished != 0 || pxWorld->VIsBallInCup(g); };
    v.onGreen = [pxWorld](const VZ_Golfer& g) { return pxWorld->VIsInsideGreen(pxWorld->VGetBallPosition(g)); };
    v.distanceToPin = [pxWorld](const VZ_Golfer& g) {
        VZ_Vector3 vPin{};
        pxWorld->VGetPinPosition(&vPin);
        const VZ_Vector3 vBall = pxWorld->VGetBallPosition(g);
        return std::hypot(vBall.x - vPin.x, vBall.z - vPin.z);
    };
    return v;
}

}  // namespace VZR
