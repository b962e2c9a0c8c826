// One accepted player of the game server: its game socket, its player record and stage, and
// its data channel ("UpDn") with the thread that serves uploads and downloads of pictures.
//
// Owner: VZ_GameServer, which creates it on accepting and destroys it when the connection is
// lost (and no picture download reads it) or the server goes.
// Threads: Dispatch and CloseIfDue on the server's service thread; QueueMessage from any
// thread; the data-channel thread of its own; the list-lock methods below only with the
// server's list lock held. Lock order: the server's list lock before the connection's lock.
//
// Safety: a message is taken only with its exact payload size; until the player record
// (MSGID_CLIENT_INFO) has arrived only MSGID_SERVER_INFO and MSGID_CLIENT_INFO are taken, and
// MSGID_CLIENT_INFO only once; messages that name a player are
// relayed only when that player is the sender; a connection whose send ring overflows is
// closed rather than left to miss a message. What a connection may make the server relay is
// budgeted (the server's relay budget, refilled per second): relays past it are dropped, and a
// connection whose debt passes the closing limit is closed. The set-up (MSGID_SERVER_INFO) is
// answered once per connection for free; answers after the first are charged to that budget. A frame left half-sent
// longer than the partial-frame time-out closes the connection.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_CriticalSection.h"
#include "foundation/VZ_UniqueID.h"
#include "net/game/VZ_GameProtocol.h"
#include "net/game/VZ_NetPlayerInfo.h"
#include "net/transport/VZ_SocketWrapper.h"

namespace VZR {

class VZ_GameServer;

class VZ_ServerConnection {
public:
    VZ_ServerConnection(VZ_GameServer* server, std::unique_ptr<VZ_SocketWrapper> socket);
    ~VZ_ServerConnection();
    VZ_ServerConnection(const VZ_ServerConnection&) = delete;
    VZ_ServerConnection& operator=(const VZ_ServerConnection&) = delete;

    // Handles the received messages, at most maxFrames of them; true when that share was
    // used up and more may be waiting (service thread).
    bool Dispatch(int maxFrames = 1);
    // Sends what the send ring holds as far as the system takes it (service thread).
    void Flush();
    // Readiness wanted by the service thread: reading, and writing while sends wait.
    void FillPollEntry(Platform::SocketPollEntry& entry) const;
    // Whole frames already received and not yet handled.
    bool HasFramesWaiting() const;
    // Queues on the game socket under the connection's lock. False when the frame does not fit
    // the send ring: the connection is then marked for closing and refuses every later
    // message, so its player never sees a gap in the stream.
    bool QueueMessage(const VZ_NetMessage& message);
    // As QueueMessage, but a full ring leaves the decision whom to close to the caller.
    bool TryQueue(const VZ_NetMessage& message);
    // Marks the connection for closing (any thread); it refuses every later message.
    void RequestClose(const char16_t* reason);
    // Closes the game socket at once, so the connection counts as lost (service thread).
    void CloseNow();
    // The connection went past its relay budget within the last second (it floods).
    bool IsRelayingHeavily() const;
    // The peer still takes what is sent to it (no backlog, or a backlog that moves).
    bool IsReading() const;
    // Closes the game socket when the connection was marked for closing, when it has not
    // sent its player record within joinTimeout seconds of connecting, or when a frame has
    // stood incomplete for partialTimeout seconds (service thread).
    void CloseIfDue(float joinTimeout, float partialTimeout);
    // The game socket is idle: the connection is gone.
    bool IsLost() const;

    bool HasPlayer() const { return m_bHasPlayer.load(); }
    DWORD GetPlayerID() const { return m_uPlayerID; }
    VZ_PlayerStage GetStage() const { return m_eStage.load(); }
    // A copy of the player record (the record's defaults before 21 arrived).
    VZ_NetPlayerInfo GetPlayerRecord() const;
    const VZ_UniqueID& GetDataChannelID() const { return m_DataChannelID; }
    // Dotted peer address into buffer ("<Unknown>" without a socket) and the peer's port.
    void GetPeerAddressText(char* buffer, size_t capacity) const;
    WORD GetPeerPort() const;
    DWORD GetPeerAddress() const;

    // Data channel. With the server's list lock held: whether a data socket is attached, and
    // attaching one (which acknowledges it with MSGID_UPDN_UID and starts the data thread).
    bool HasDataSocket() const { return m_DataSocket != nullptr; }
    void StartUpDnThread(std::unique_ptr<VZ_SocketWrapper> socket);
    // Stops the data thread cooperatively and waits for it (owner's thread).
    void StopUpDnThread();

    // The stored picture, copied under the connection's lock (any thread).
    std::vector<BYTE> CopyPicture() const;

    // Picture downloads in progress that read this connection; with the list lock held.
    int GetDownloadRefs() const { return m_iDownloadRefs; }
    void AddDownloadRef() { ++m_iDownloadRefs; }
    void ReleaseDownloadRef() { --m_iDownloadRefs; }

private:
    bool ReceiveOne(VZ_NetMessage& message);
    // Charges a relay of message to the budget: false when it is to be dropped.
    bool ChargeRelay(const VZ_NetMessage& message);
    void Handle(VZ_NetMessage& message);
    void SendServerInfo();
    void StoreClientInfo(const VZ_NetMessage& message);
    void RelayChat(const VZ_NetMessage& message);
    void RelayWithSender(VZ_NetMessage& message);
    void RelayIfNamedPlayerIsSender(const VZ_NetMessage& message);
    void SetStageFor(WORD id);

    // Data channel, on the data thread.
    void UpDnLoop();
    bool ShouldStopTransfer() const;
    bool QueueDataWithRetry(const VZ_NetMessage& message);
    bool WaitForAnyDataFrame(float seconds);
    void ReceiveUpload(const VZ_NetMessage& first);
    void SendDownload(const VZ_NetMessage& request);

    mutable VZ_CriticalSection m_Lock;  // guards the game socket, the record and the picture
    std::unique_ptr<VZ_SocketWrapper> m_GameSocket;
    VZ_GameServer* m_pServer;
    std::atomic<bool> m_bHasPlayer{false};
    VZ_NetPlayerInfo m_PlayerRecord;
    const DWORD m_uPlayerID;
    std::atomic<VZ_PlayerStage> m_eStage{VZ_STAGE_NONE};
    std::atomic<bool> m_bCloseRequested{false};  // the send ring overflowed, or abuse
    bool m_bServerInfoSent = false;              // the set-up was answered once (service thread)
    INT64 m_LastFrameStamp = 0;                  // counter at the last whole frame (service thread)
    double m_fRelayTokens = 0.0;                 // relay budget left; below 0 is debt
    INT64 m_RelayStamp = 0;                      // counter at the last refill
    std::atomic<INT64> m_OverBudgetStamp{0};     // counter when it last went past its budget
    VZ_UniqueID m_DataChannelID;

    std::unique_ptr<VZ_SocketWrapper> m_DataSocket;
    std::thread m_DataThread;
    std::atomic<bool> m_bDataRunning{false};
    std::atomic<bool> m_bDataStop{false};
    std::vector<BYTE> m_Picture;
    int m_iDownloadRefs = 0;
};

}  // namespace VZR
