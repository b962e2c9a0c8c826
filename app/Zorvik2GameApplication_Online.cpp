// The application's side of the online service: the update check at start-up, the presence
// thread from the end of start-up to shutdown, and the tournament result upload. With no
// service host in the settings none of them touches the network.
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_Log.h"
#include "net/online/VZ_TournamentUpload.h"

namespace VZR {

void Zorvik2GameApplication::StartUpdateCheck()
{
    const VZ_OnlineSettings settings = VZ_OnlineSettings::Load();
    if (!settings.HasService()) {
        LogMessage(u"   No online service set: no update check\n");
        return;
    }
    m_pxUpdateCheck = std::make_unique<VZ_CheckForUpdates>(settings, std::u16string(m_szWorkingFolder));
    if (!m_pxUpdateCheck->Start()) LogMessage(u"   The update check could not start\n");
}

void Zorvik2GameApplication::StartPresenceThread()
{
    const VZ_OnlineSettings settings = VZ_OnlineSettings::Load();
    if (!settings.HasService()) return;
    m_pxPresenceThread = std::make_unique<VZ_GlobalNetworkThread>(settings, m_xGlobalNetwork);
    if (!m_pxPresenceThread->Start()) LogMessage(u"   The presence thread could not start\n");
}

void Zorvik2GameApplication::StopOnlineThreads()
{
    if (m_pxPresenceThread) {
        m_pxPresenceThread->Stop();
        m_pxPresenceThread.reset();
    }
    if (m_pxUpdateCheck) m_pxUpdateCheck->Stop();  // its flag stays readable
}

bool Zorvik2GameApplication::VIsUpdateAvailable()
{
    return m_pxUpdateCheck && m_pxUpdateCheck->IsUpdateAvailable();
}

bool Zorvik2GameApplication::VSendTournamentRecord(const BYTE* pRecord, size_t uSize)
{
    return SendTournamentResult(VZ_OnlineSettings::Load(), pRecord, uSize);
}

}  // namespace VZR
