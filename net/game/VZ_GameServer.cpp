#include "net/game/VZ_GameServer.h"

#include <chrono>
#include <system_error>
#include <utility>

#include "foundation/VZ_Log.h"
#include "foundation/VZ_LogThrottle.h"

namespace VZR {

namespace {

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

VZ_GameServer::VZ_GameServer()
{
    m_ListLock.Initialise();
}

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
    for (auto& connection : connections) connection->StopUpDnThread();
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
    if (m_bStarted) return true;
    if (m_bStop.load()) return false;  // a stopped server is never restarted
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
    for (int i = 0; i < 10 && running.load(); ++i) SleepMs(10);
    if (running.load()) LogMessage(u"[SRVR] %s thread slow to stop - waiting for it\n", name);
    // Every wait of the thread watches the stop flag, so the join ends soon; a thread is
    // never killed with a lock held.
    if (thread.joinable()) thread.join();
}

void VZ_GameServer::Stop()
{
    if (!m_bStarted) return;
    LogMessage(u"[SRVR] Stopping Server\n");
    m_bStop = true;
    StopThread(m_ServiceThread, m_bServiceRunning, u"Service");
    StopThread(m_DataThread, m_bDataRunning, u"Comm");
    LogMessage(u"[SRVR] Server stopped\n");
    m_bStarted = false;
}

void VZ_GameServer::ServiceThread()
{
    bool moreReady = false;
    while (!m_bStop.load()) {
        // Frames left over from a connection's share of the last pass are served at once;
        // otherwise the thread sleeps until a socket is ready (the bound keeps the time-outs
        // and the stop flag watched, and sends queued by other threads moving).
        ServicePass(moreReady ? 0 : kServiceWaitMs, &moreReady);
        const float joinTimeout = m_fJoinTimeout.load();
        const float partialTimeout = m_fPartialFrameTimeout.load();
        for (auto& connection : m_Connections) connection->CloseIfDue(joinTimeout, partialTimeout);
        ReapLostConnections();
    }
    m_bServiceRunning = false;
}

void VZ_GameServer::ServicePass(int waitMs, bool* moreReady)
{
    // Only this thread changes the list while the server runs, so it walks it unlocked.
    const size_t count = m_Connections.size();
    std::vector<Platform::SocketPollEntry> entries(count + 1);
    entries[0].socket = m_GameListener.GetHandle();
    for (size_t i = 0; i < count; ++i) m_Connections[i]->FillPollEntry(entries[i + 1]);
    if (Platform::SocketPollMany(entries.data(), entries.size(), waitMs) == Platform::SOCKET_ERROR)
        SleepMs(1);  // never spin on a failing wait
    *moreReady = false;
    if (entries[0].readable) {
        for (int i = 0; i < kAcceptsPerPass && !m_bStop.load(); ++i) {
            if (!AcceptOne()) break;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        const Platform::SocketPollEntry& entry = entries[i + 1];
        VZ_ServerConnection& connection = *m_Connections[i];
        if (entry.readable || connection.HasFramesWaiting())
            *moreReady = connection.Dispatch(kFramesPerPass) || *moreReady;
        else if (entry.writable) connection.Flush();
    }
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
    AcceptOne();
}

bool VZ_GameServer::MayAccept(const VZ_SocketWrapper& socket, const char** reason)
{
    if (!m_bAccepting.load()) {
        *reason = "game started or too many players";
        return false;
    }
    VZ_CriticalSection::Scoped lock(m_ListLock);
    DWORD joined = 0, unjoined = 0, unjoinedHere = 0;
    VZ_ServerConnection* oldest = nullptr;  // the list is in arrival order
    VZ_ServerConnection* oldestHere = nullptr;
    for (auto& connection : m_Connections) {
        if (connection->HasPlayer()) {
            ++joined;
        } else if (!connection->IsLost()) {
            ++unjoined;
            if (!oldest) oldest = connection.get();
            if (connection->GetPeerAddress() == socket.GetPeerAddress()) {
                ++unjoinedHere;
                if (!oldestHere) oldestHere = connection.get();
            }
        }
    }
    if (joined >= m_uMaxPlayers.load()) {
        *reason = "game started or too many players";
        return false;
    }
    // A full waiting pool makes room: the connection that has waited longest gives way (of the
    // newcomer's address when that address holds its share), so idle sockets keep nobody out.
    VZ_ServerConnection* victim = unjoinedHere >= kMaxUnjoinedPerAddress ? oldestHere
                                  : unjoined >= kMaxUnjoined             ? oldest
                                                                         : nullptr;
    if (victim) {
        static VZ_LogThrottle throttle;
        if (throttle.Allow()) LogMessage(u"[SRVR] Too many connections waiting to join - closing the oldest\n");
        victim->CloseNow();
    }
    return true;
}

bool VZ_GameServer::AcceptOne()
{
    if (m_bStop.load()) return false;
    std::unique_ptr<VZ_SocketWrapper> socket = m_GameListener.Accept();
    if (!socket) return false;
    static VZ_LogThrottle throttle(20);
    const bool log = throttle.Allow();
    if (log) LogMessage(u"[SRVR] New connection attempt\n");
    const char* reason = "";
    if (!MayAccept(*socket, &reason)) {
        if (log) LogMessage(u"[SRVR] Connection refused (%S)\n", reason);
        VOnConnectionRefused(socket.get());
        socket->Close();
        return true;
    }
    auto connection = std::make_unique<VZ_ServerConnection>(this, std::move(socket));
    VOnNewConnection(connection.get());
    if (log) {
        char address[32];
        connection->GetPeerAddressText(address, sizeof(address));
        LogMessage(u"[SRVR] Connection accepted from %S:%d\n", address, int(connection->GetPeerPort()));
    }
    {
        VZ_CriticalSection::Scoped lock(m_ListLock);
        if (log) LogMessage(u"[SRVR] Locked players list\n");
        m_Connections.push_back(std::move(connection));
        if (log) LogMessage(u"[SRVR] Added player\n");
    }
    if (log) LogMessage(u"[SRVR] Unlocked players list\n");
    return true;
}

void VZ_GameServer::SetRelayBudget(DWORD bytesPerSecond, DWORD burst, DWORD closeDebt)
{
    m_RelayBudget.bytesPerSecond = bytesPerSecond;
    m_RelayBudget.burst = burst;
    m_RelayBudget.closeDebt = closeDebt;
}

void VZ_GameServer::Broadcast(const VZ_NetMessage& message, VZ_ServerConnection* sender)
{
    VZ_CriticalSection::Scoped lock(m_ListLock);
    for (auto& connection : m_Connections) {
        if (!connection->HasPlayer() || connection->TryQueue(message)) continue;
        // The receiver's ring is full. When the receiver still reads, a heavy sender made the
        // backlog: it goes, and the receivers keep a stream without gaps from everyone who
        // stays. A receiver that stopped reading goes itself.
        if (sender && sender != connection.get() && sender->IsRelayingHeavily() && connection->IsReading())
            sender->RequestClose(u"relayed more than its receivers could take");
        else connection->RequestClose(u"send queue full");
    }
}

int VZ_GameServer::GetJoinedCount()
{
    VZ_CriticalSection::Scoped lock(m_ListLock);
    int joined = 0;
    for (auto& connection : m_Connections) joined += connection->HasPlayer() ? 1 : 0;
    return joined;
}

bool VZ_GameServer::AllPlayersAtStage(VZ_PlayerStage stage)
{
    VZ_CriticalSection::Scoped lock(m_ListLock);
    bool all = true;
    for (auto& connection : m_Connections) all = all && !(connection->HasPlayer() && connection->GetStage() != stage);
    const auto now = std::chrono::steady_clock::now();
    if (all) {
        m_bWaiting = false;
        return true;
    }
    if (!m_bWaiting || m_eWaitedStage != stage) {
        m_bWaiting = true;
        m_eWaitedStage = stage;
        m_tWaitSince = now;
        return false;
    }
    if (now - m_tWaitSince < std::chrono::duration<float>(m_fStageTimeout.load())) return false;
    // A player silent at a stage would stall the round for good: he goes, as one who left.
    for (auto& connection : m_Connections) {
        if (connection->HasPlayer() && connection->GetStage() != stage) {
            LogMessage(u"[SRVR] Player %u silent at stage %d past the time-out: dropped\n",
                       unsigned(connection->GetPlayerID()), int(stage));
            connection->RequestClose(u"silent at a stage");
        }
    }
    m_tWaitSince = now;
    return false;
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
    if (!connection) return;
    VZ_CriticalSection::Scoped lock(m_ListLock);
    connection->ReleaseDownloadRef();
}

}  // namespace VZR
