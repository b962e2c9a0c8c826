#include "net/game/VZ_GameServer.h"

#include <chrono>
#include <system_error>
#include <utility>

#include "foundation/VZ_Log.h"

namespace VZR {

namespace {

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

VZ_GameServer::VZ_GameServer() { m_ListLock.Initialise(); }

VZ_GameServer::~VZ_GameServer()
{
    Stop();
    // Connections' data threads may read each other's pictures: stop them all before any
    // connection goes, and destroy outside the list lock (their threads take it).
    std::vector<std::unique_ptr<VZ_ServerConnection>> connections;
    {
        VZ_CriticalSection::Scoped lock(m_ListLock);
        connections.swap(m_Connections);
    }
    for (auto& connection : connections)
        connection->StopUpDnThread();
    connections.clear();
    m_DataListener.Close();
    m_GameListener.Close();
    m_ListLock.Delete();
}

void VZ_GameServer::SetPorts(WORD gamePort, WORD dataPort)
{
    m_uGamePort = gamePort;
    m_uDataPort = dataPort;
}

bool VZ_GameServer::Start()
{
    if (m_bStarted)
        return true;
    if (m_bStop.load())
        return false;  // a stopped server is never restarted
    bool ok = true;
    LogMessage(u"[SRVR] Starting game server on port %d\n", int(m_uGamePort));
    m_GameListener.SetPort(m_uGamePort);
    ok = m_GameListener.StartListening(Platform::SOMAXCONN_BACKLOG) && ok;
    LogMessage(u"[SRVR]    Opening comm port on %d\n", int(m_uDataPort));
    m_DataListener.SetPort(m_uDataPort);
    ok = m_DataListener.StartListening(Platform::SOMAXCONN_BACKLOG) && ok;
    try {
        m_bServiceRunning = true;
        m_ServiceThread = std::thread(&VZ_GameServer::ServiceThread, this);
        m_bDataRunning = true;
        m_DataThread = std::thread(&VZ_GameServer::CommThread, this);
    } catch (const std::system_error&) {
        LogMessage(u"[SRVR] Could not start the server's threads\n");
        m_bServiceRunning = m_ServiceThread.joinable();
        m_bDataRunning = m_DataThread.joinable();
        ok = false;
    }
    m_bStarted = true;
    return ok;
}

void VZ_GameServer::StopThread(std::thread& thread, std::atomic<bool>& running, const char16_t* name)
{
    for (int i = 0; i < 10 && running.load(); ++i)
        SleepMs(10);
    if (running.load())
        LogMessage(u"[SRVR] %s thread slow to stop - waiting for it\n", name);
    // Every wait of the thread watches the stop flag, so the join ends soon; a thread is
    // never killed with a lock held.
    if (thread.joinable())
        thread.join();
}

void VZ_GameServer::Stop()
{
    if (!m_bStarted)
        return;
    LogMessage(u"[SRVR] Stopping Server\n");
    m_bStop = true;
    StopThread(m_ServiceThread, m_bServiceRunning, u"Service");
    StopThread(m_DataThread, m_bDataRunning, u"Comm");
    LogMessage(u"[SRVR] Server stopped\n");
    m_bStarted = false;
}

void VZ_GameServer::ServiceThread()
{
    while (!m_bStop.load()) {
        SleepMs(1);
        AcceptConnection();
        // Only this thread changes the list while the server runs, so it walks it unlocked.
        for (auto& connection : m_Connections)
            connection->Dispatch();
        const float joinTimeout = m_fJoinTimeout.load();
        for (auto& connection : m_Connections)
            connection->CloseIfDue(joinTimeout);
        ReapLostConnections();
    }
    m_bServiceRunning = false;
}

void VZ_GameServer::ReapLostConnections()
{
    std::vector<std::unique_ptr<VZ_ServerConnection>> lost;
    {
        VZ_CriticalSection::Scoped lock(m_ListLock);
        for (auto it = m_Connections.begin(); it != m_Connections.end();) {
            VZ_ServerConnection* connection = it->get();
            if (!connection->IsLost() || connection->GetDownloadRefs() != 0) {
                ++it;
                continue;
            }
            LogMessage(u"[SRVR] Connection lost or zero ref count (%p)\n", static_cast<void*>(connection));
            lost.push_back(std::move(*it));
            it = m_Connections.erase(it);
            VOnPlayerDisconnected(connection);
        }
    }
    // Destroyed outside the list lock: a connection's data thread may be waiting for it.
    lost.clear();
}

void VZ_GameServer::AcceptConnection()
{
    if (m_bStop.load())
        return;
    std::unique_ptr<VZ_SocketWrapper> socket = m_GameListener.Accept();
    if (!socket)
        return;
    LogMessage(u"[SRVR] New connection attempt\n");
    const int count = GetConnectionCount();
    if (DWORD(count) >= m_uMaxPlayers.load() || !m_bAccepting.load()) {
        LogMessage(u"[SRVR] Connection refused (game started or too many players)\n");
        VOnConnectionRefused(socket.get());
        socket->Close();
        return;
    }
    auto connection = std::make_unique<VZ_ServerConnection>(this, std::move(socket));
    VOnNewConnection(connection.get());
    char address[32];
    connection->GetPeerAddressText(address, sizeof(address));
    LogMessage(u"[SRVR] Connection accepted from %S:%d\n", address, int(connection->GetPeerPort()));
    {
        VZ_CriticalSection::Scoped lock(m_ListLock);
        LogMessage(u"[SRVR] Locked players list\n");
        m_Connections.push_back(std::move(connection));
        LogMessage(u"[SRVR] Added player\n");
    }
    LogMessage(u"[SRVR] Unlocked players list\n");
}

void VZ_GameServer::Broadcast(const VZ_NetMessage& message)
{
    VZ_CriticalSection::Scoped lock(m_ListLock);
    for (auto& connection : m_Connections) {
        if (connection->HasPlayer())
            connection->QueueMessage(message);  // an overflow closes that connection
    }
}

bool VZ_GameServer::AllPlayersAtStage(VZ_PlayerStage stage)
{
    VZ_CriticalSection::Scoped lock(m_ListLock);
    for (auto& connection : m_Connections) {
        if (connection->HasPlayer() && connection->GetStage() != stage)
            return false;
    }
    return true;
}

int VZ_GameServer::GetConnectionCount()
{
    VZ_CriticalSection::Scoped lock(m_ListLock);
    return int(m_Connections.size());
}

VZ_ServerConnection* VZ_GameServer::FindConnection(DWORD playerID)
{
    VZ_CriticalSection::Scoped lock(m_ListLock);
    for (auto& connection : m_Connections) {
        if (connection->GetPlayerID() == playerID) {
            connection->AddDownloadRef();
            return connection.get();
        }
    }
    return nullptr;
}

void VZ_GameServer::ReleaseConnection(VZ_ServerConnection* connection)
{
    if (!connection)
        return;
    VZ_CriticalSection::Scoped lock(m_ListLock);
    connection->ReleaseDownloadRef();
}

}  // namespace VZR
