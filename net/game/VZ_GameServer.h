// The game server of network play, running inside the host's program: it listens on the game
// port and the data port, accepts or refuses players, serves each connection's messages,
// relays them, tracks every player's stage and picture, and announces departures. It knows
// nothing of golf; VZ_Zorvik2Server adds the game's set-up and reactions.
//
// Owner: the network play state, which creates, fills, starts and deletes it (one at a time).
// Threads: the service thread (waits for readiness of the game port and every game socket,
// then accepts what is pending and drains what arrived), the data thread (identifying data
// channels, likewise on readiness), one data thread per identified connection, and the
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
//
// Hostile peers: joined players count against the maximum number of players, connections
// that have not joined are capped on their own (in total and per address; when that waiting
// pool is full the longest waiting one gives way to a newcomer), so idle sockets never keep a
// player out. What one sender may make the server relay is budgeted (see
// VZ_ServerConnection); when a relay does not fit a receiver's send ring, a sender that has
// been relaying heavily is closed rather than its receiver. Data-channel connections that
// have not identified themselves are capped in total and per address (the longest waiting
// one gives way to a newcomer) and hold small buffers until they identify. Nothing a peer
// does writes to the standard output; the log lines it can trigger are rate-limited.
#pragma once

#include <atomic>
#include <chrono>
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
    // Seconds the host waits for a joined player to reach a stage the others have reached; a
    // player silent that long is dropped, as one who left, and the round goes on.
    static constexpr float kDefaultStageTimeout = 60.0f;
    static constexpr float kDataIdentifyTimeout = 10.0f;  // seconds to identify a data channel
    static constexpr float kPartialFrameTimeout = 10.0f;  // seconds a started frame may wait
    static constexpr DWORD kMaxUnjoined = 16;             // connections that have not joined
    static constexpr DWORD kMaxUnjoinedPerAddress = 8;
    static constexpr DWORD kMaxUnidentified = 64;  // data connections not yet identified
    static constexpr DWORD kMaxUnidentifiedPerAddress = 16;
    static constexpr DWORD kUnidentifiedRingSize = 4096;  // bytes per ring until identified
    // The relay budget of one connection: frame bytes (plus kRelayMessageCost per message)
    // per second, the burst it may spend at once, and the debt past which it is closed.
    static constexpr int kServiceWaitMs = 2;   // longest sleep of the service thread
    static constexpr int kFramesPerPass = 64;  // one connection's share of a pass
    static constexpr int kAcceptsPerPass = 16;
    static constexpr DWORD kRelayMessageCost = 128;
    static constexpr DWORD kRelayBytesPerSecond = 96 * 1024;
    static constexpr DWORD kRelayBurst = 192 * 1024;
    static constexpr DWORD kRelayCloseDebt = 1024 * 1024;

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
    // Fills the set-up sent as MSGID_SERVER_INFO.
    virtual void GetServerInfo(VZ_NetServerInfo* info) {}
    // Whether the player may have a turn action without a player id (relief, replay) relayed;
    // called by the service thread.
    virtual bool VMayRelayTurnAction(DWORD playerID) { return true; }

    // Set before Start. Port 0 lets the system choose (tests); GetGamePort and GetDataPort
    // then give the bound ports.
    void SetPorts(WORD gamePort, WORD dataPort);
    void SetMaxPlayers(DWORD maxPlayers) { m_uMaxPlayers = maxPlayers; }
    DWORD GetMaxPlayers() const { return m_uMaxPlayers; }
    void SetJoinTimeout(float seconds) { m_fJoinTimeout = seconds; }
    void SetStageTimeout(float seconds) { m_fStageTimeout = seconds; }
    void SetPartialFrameTimeout(float seconds) { m_fPartialFrameTimeout = seconds; }
    // The relay budget of every connection (before Start; benchmarks raise it to measure the
    // server itself).
    void SetRelayBudget(DWORD bytesPerSecond, DWORD burst, DWORD closeDebt);
    struct RelayBudget {
        DWORD bytesPerSecond = kRelayBytesPerSecond;
        DWORD burst = kRelayBurst;
        DWORD closeDebt = kRelayCloseDebt;
    };
    const RelayBudget& GetRelayBudget() const { return m_RelayBudget; }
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

    // Queues the message on every joined connection. With a sender, a receiver whose send
    // ring cannot take it costs the sender its connection when the sender has been relaying
    // heavily (it caused the backlog), else the receiver's (it does not read).
    void Broadcast(const VZ_NetMessage& message, VZ_ServerConnection* sender = nullptr);
    // True when every joined connection stands at the stage (true without any). Asked again
    // and again for one stage (the host waiting on it), once the stage time-out has passed
    // since the first asking the players not at it are closed: their departure is announced
    // and the rest go on without them.
    bool AllPlayersAtStage(VZ_PlayerStage stage);
    int GetConnectionCount();
    // Connections that have sent their player record.
    int GetJoinedCount();
    // The connection of that player id with one more download reference, or none; the caller
    // gives the reference back with ReleaseConnection.
    VZ_ServerConnection* FindConnection(DWORD playerID);
    void ReleaseConnection(VZ_ServerConnection* connection);

    // One step of accepting (service thread).
    void AcceptConnection();
    // Accepts or refuses one pending connection; false when none was pending.
    bool AcceptOne();

    // The list lock (re-entrant): taken before any connection's lock.
    VZ_CriticalSection& GetListLock() { return m_ListLock; }

protected:
    // The list, to be walked with the list lock held.
    const std::vector<std::unique_ptr<VZ_ServerConnection>>& GetConnections() const { return m_Connections; }

private:
    void ServiceThread();
    void ServicePass(int waitMs, bool* moreReady);
    bool MayAccept(const VZ_SocketWrapper& socket, const char** reason);
    void CommThread();
    void AdmitDataSocket(std::vector<std::unique_ptr<VZ_SocketWrapper>>& waiting,
                         std::unique_ptr<VZ_SocketWrapper> socket);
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
    std::atomic<float> m_fStageTimeout{kDefaultStageTimeout};
    // The stage the host waits on (unless the last asking found everyone there) and since when.
    bool m_bWaiting = false;
    VZ_PlayerStage m_eWaitedStage = VZ_STAGE_NONE;
    std::chrono::steady_clock::time_point m_tWaitSince;
    std::atomic<float> m_fPartialFrameTimeout{kPartialFrameTimeout};
    VZ_CriticalSection m_ListLock;
    std::vector<std::unique_ptr<VZ_ServerConnection>> m_Connections;
    WORD m_uDataPort = kDataPort;
    VZ_SocketWrapper m_DataListener;
    std::thread m_DataThread;
    std::atomic<bool> m_bDataRunning{false};
    RelayBudget m_RelayBudget;
};

}  // namespace VZR
