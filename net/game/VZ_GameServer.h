// The game server of network play, running inside the host's program: it listens on the game
// port and the data port, accepts or refuses players, serves each connection's messages,
// relays them, tracks every player's stage and picture, and announces departures. It knows
// nothing of golf; VZ_Zorvik2Server adds the game's set-up and reactions.
//
// Owner: the network play state, which creates, fills, starts and deletes it (one at a time).
// Threads: the service thread (accepting and serving the game port every 1 ms), the data
// thread (identifying data channels), one data thread per identified connection, and the
// host's main thread (Broadcast, AllPlayersAtStage, GetConnectionCount, SetAccepting).
// Locks: the list lock (re-entrant) guards the list; each connection's lock its socket; the
// list lock is taken first. Threads stop cooperatively: every wait is bounded and watches
// the stop flag, and Stop joins them; no thread is ever killed.
//
// A subclass whose slots the threads call stops the server in its own destructor: the base
// destructor stops it too, but by then the subclass is gone.
//
// Only joined connections (those that sent their player record) receive relays and
// broadcasts, count for AllPlayersAtStage and appear in the player lists; a connection that
// does not join within the join time-out is closed.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_CriticalSection.h"
#include "net/game/VZ_GameProtocol.h"
#include "net/game/VZ_ServerConnection.h"
#include "net/transport/VZ_SocketWrapper.h"

namespace VZR {

struct VZ_NetServerInfo;

class VZ_GameServer {
public:
    static constexpr float kDefaultJoinTimeout = 30.0f;  // seconds to send the player record
    static constexpr float kDataIdentifyTimeout = 10.0f;  // seconds to identify a data channel

    VZ_GameServer();
    virtual ~VZ_GameServer();
    VZ_GameServer(const VZ_GameServer&) = delete;
    VZ_GameServer& operator=(const VZ_GameServer&) = delete;

    // A connection was accepted.
    virtual void VOnNewConnection(VZ_ServerConnection* connection) {}
    // The connection's player record has arrived.
    virtual void SendStateToNewPlayer(VZ_ServerConnection* connection) {}
    // A connection is being refused; the socket is closed afterwards.
    virtual void VOnConnectionRefused(VZ_SocketWrapper* socket) {}
    // A connection was removed.
    virtual void VOnPlayerDisconnected(VZ_ServerConnection* connection) {}
    // Fills the set-up sent as message 1.
    virtual void GetServerInfo(VZ_NetServerInfo* info) {}

    // Set before Start. Port 0 lets the system choose (tests); GetGamePort and GetDataPort
    // then give the bound ports.
    void SetPorts(WORD gamePort, WORD dataPort);
    void SetMaxPlayers(DWORD maxPlayers) { m_uMaxPlayers = maxPlayers; }
    DWORD GetMaxPlayers() const { return m_uMaxPlayers; }
    void SetJoinTimeout(float seconds) { m_fJoinTimeout = seconds; }
    WORD GetGamePort() const { return m_GameListener.GetPort(); }
    WORD GetDataPort() const { return m_DataListener.GetPort(); }

    // Opens both listeners and starts both threads, once. False when a listener did not open
    // (that channel then accepts nothing) or a thread could not start.
    bool Start();
    // Stops both threads (once started; the server is not restarted).
    void Stop();
    bool IsStopping() const { return m_bStop.load(); }

    // New connections are refused once this is cleared (the host started the game).
    void SetAccepting(bool accepting) { m_bAccepting = accepting; }
    bool IsAccepting() const { return m_bAccepting.load(); }

    // Queues the message on every joined connection.
    void Broadcast(const VZ_NetMessage& message);
    // True when every joined connection stands at the stage (true without any).
    bool AllPlayersAtStage(VZ_PlayerStage stage);
    int GetConnectionCount();
    // The connection of that player id with one more download reference, or none; the caller
    // gives the reference back with ReleaseConnection.
    VZ_ServerConnection* FindConnection(DWORD playerID);
    void ReleaseConnection(VZ_ServerConnection* connection);

    // One step of accepting (service thread).
    void AcceptConnection();

    // The list lock (re-entrant): taken before any connection's lock.
    VZ_CriticalSection& GetListLock() { return m_ListLock; }

protected:
    // The list, to be walked with the list lock held.
    const std::vector<std::unique_ptr<VZ_ServerConnection>>& GetConnections() const { return m_Connections; }

private:
    void ServiceThread();
    void CommThread();
    void ReapLostConnections();
    void IdentifyDataSocket(std::unique_ptr<VZ_SocketWrapper> socket, const VZ_NetMessage& message);
    void StopThread(std::thread& thread, std::atomic<bool>& running, const char16_t* name);

    VZ_SocketWrapper m_GameListener;
    std::atomic<DWORD> m_uMaxPlayers{0};
    WORD m_uGamePort = kGamePort;
    bool m_bStarted = false;
    std::thread m_ServiceThread;
    std::atomic<bool> m_bServiceRunning{false};
    std::atomic<bool> m_bStop{false};  // shared by every thread of the server
    std::atomic<bool> m_bAccepting{true};
    std::atomic<float> m_fJoinTimeout{kDefaultJoinTimeout};
    VZ_CriticalSection m_ListLock;
    std::vector<std::unique_ptr<VZ_ServerConnection>> m_Connections;
    WORD m_uDataPort = kDataPort;
    VZ_SocketWrapper m_DataListener;
    std::thread m_DataThread;
    std::atomic<bool> m_bDataRunning{false};
};

}  // namespace VZR
