// One accepted player of the game server: its game socket, its player record and stage, and
// its data channel ("UpDn") with the thread that serves uploads and downloads of pictures.
//
// Owner: VZ_GameServer, which creates it on accepting and destroys it when the connection is
// lost (and no picture download reads it) or the server goes.
// Threads: Dispatch and CloseIfDue on the server's service thread; QueueMessage from any
// thread; the data-channel thread of its own; the list-lock methods below only with the
// server's list lock held. Lock order: the server's list lock before the connection's lock.
//
// Safety: a message is taken only with its exact payload size; until the player record (21)
// has arrived only 1 and 21 are taken, and 21 only once; messages that name a player are
// relayed only when that player is the sender; a connection whose send ring overflows is
// closed rather than left to miss a message.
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

    // Handles at most one received message (service thread).
    void Dispatch();
    // Queues on the game socket under the connection's lock. False when the frame does not fit
    // the send ring: the connection is then marked for closing and refuses every later
    // message, so its player never sees a gap in the stream.
    bool QueueMessage(const VZ_NetMessage& message);
    // Closes the game socket when the connection was marked for closing, or when it has not
    // sent its player record within joinTimeout seconds of connecting (service thread).
    void CloseIfDue(float joinTimeout);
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

    // Data channel. With the server's list lock held: whether a data socket is attached, and
    // attaching one (which acknowledges it with 2 and starts the data thread).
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
    std::atomic<bool> m_bCloseRequested{false};  // the send ring overflowed
    VZ_UniqueID m_DataChannelID;

    std::unique_ptr<VZ_SocketWrapper> m_DataSocket;
    std::thread m_DataThread;
    std::atomic<bool> m_bDataRunning{false};
    std::atomic<bool> m_bDataStop{false};
    std::vector<BYTE> m_Picture;
    int m_iDownloadRefs = 0;
};

}  // namespace VZR
