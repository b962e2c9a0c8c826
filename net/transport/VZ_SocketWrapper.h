// A non-blocking IPv4 TCP or UDP socket with a send ring and a receive ring, turning the byte
// stream into whole VZ_NetMessage frames.
//
// Owner: the game server's connections, the game client, the online-service client, LAN
// discovery. No lock of its own: each owner serialises its use (the server under the
// connection's lock, the clients from one thread at a time). The state may be read from
// another thread: 0 (idle) means the connection is gone.
//
// Frame safety: a TCP frame whose length field exceeds 4092 is a protocol error and closes
// the connection; a datagram that is not exactly one valid frame is dropped. No call blocks:
// connects are non-blocking and completed by PollConnected, and Close never waits.
#pragma once

#include <atomic>
#include <memory>

#include "VZTypes.h"
#include "foundation/VZ_RingBuffer.h"
#include "net/transport/VZ_NetMessage.h"
#include "platform/VZPlatformSockets.h"

namespace VZR {

enum VZ_SocketState : int {
    VZ_SOCKET_IDLE = 0,
    VZ_SOCKET_LISTENING = 1,
    VZ_SOCKET_CONNECTING = 2,
    VZ_SOCKET_CONNECTED = 3,
};

class VZ_SocketWrapper {
public:
    static constexpr DWORD kRingSize = 0x20000;

    // WinSock start-up with version 2.2; the system's result (0 on success).
    static int Startup();
    // The process-wide SO_SNDBUF / SO_RCVBUF sizes applied to every socket that binds, listens
    // or connects; a value <= 0 is stored as 0 (the system's default).
    static void SetBufferSizes(int sendSize, int receiveSize);

    // No socket, idle, TCP stream.
    VZ_SocketWrapper();
    // Adopts an accepted socket; type and protocol come from the socket. ringSize bytes for
    // each of the send and receive rings (at least one whole frame).
    explicit VZ_SocketWrapper(Platform::SOCKET socket, DWORD ringSize = kRingSize);
    ~VZ_SocketWrapper();
    VZ_SocketWrapper(const VZ_SocketWrapper&) = delete;
    VZ_SocketWrapper& operator=(const VZ_SocketWrapper&) = delete;

    // The datagram type selects UDP, any other type TCP.
    void SetType(Platform::SocketKind type) { m_eType = type; }
    Platform::SocketKind GetType() const { return m_eType; }
    // The port to listen on; after StartListening the bound port (the system's choice for 0).
    void SetPort(WORD port) { m_uPort = port; }
    WORD GetPort() const { return m_uPort; }

    // Bound to any address on the wrapper's port; listening.
    bool StartListening(int backlog);
    // A UDP socket bound to address:port (address in network order, 0 = any); connected.
    bool BindUDP(WORD port, DWORD address);
    // Starts a connection (address in network order). True when connected or in progress.
    bool ConnectTo(DWORD address, WORD port);
    // Completes a pending connection: true once connected. A failed connect closes the
    // socket (state idle).
    bool PollConnected();
    // A new wrapper for a pending connection, or none; its rings hold ringSize bytes each.
    std::unique_ptr<VZ_SocketWrapper> Accept(DWORD ringSize = kRingSize);
    // Both rings re-made with ringSize bytes, keeping what they hold; false (nothing changed)
    // when that does not fit or ringSize is smaller than a frame.
    bool SetRingSize(DWORD ringSize);
    // Shuts the stream down, reads off what already arrived, closes, without waiting; state
    // idle; both rings emptied.
    void Close();

    // The frame appended to the send ring; false (nothing written) when it does not fit.
    bool QueueMessage(const VZ_NetMessage& message);
    // The frame as one datagram, when nothing else waits to be sent.
    bool SendTo(const VZ_NetMessage& message, DWORD address, WORD port);
    // The next whole frame.
    bool ReceiveMessage(VZ_NetMessage& message);
    // The next datagram's frame and its sender.
    bool ReceiveFrom(VZ_NetMessage& message, DWORD* address, WORD* port);
    // Sends what the ring holds until the system takes no more. True when nothing is left.
    bool FlushSend();
    void ResetReceive() { m_ReceiveRing.Reset(); }
    // TCP_NODELAY on the stream: now when connected, and on every later connection.
    void SetNoDelay(bool on);

    // The system calls with the error handling of the wrapper: the byte count, 0, or
    // Platform::SOCKET_ERROR.
    int SendRaw(const void* bytes, int count);
    int SendToRaw(const void* bytes, int count, DWORD address, WORD port);
    int ReceiveRaw(void* buffer, int count);
    int ReceiveFromRaw(void* buffer, int count, DWORD* address, WORD* port);

    // The frame reader of the stream: takes the next whole frame out of a receive ring.
    enum class FrameResult { Incomplete, Frame, ProtocolError };
    static FrameResult ExtractFrame(VZ_RingBuffer& ring, VZ_NetMessage& message);
    // One datagram as one frame: false unless it is exactly one frame of at most 4092 bytes.
    static bool ParseDatagram(const BYTE* bytes, size_t count, VZ_NetMessage& message);

    VZ_SocketState GetState() const { return m_eState.load(std::memory_order_acquire); }
    float GetConnectedSeconds() const;
    // The peer address as dotted text into buffer (16 bytes are enough).
    void GetPeerAddressText(char* buffer, size_t capacity) const;
    DWORD GetPeerAddress() const { return m_uPeerAddress; }
    WORD GetPeerPort() const { return m_uPeerPort; }
    DWORD GetSendQueued() const { return m_SendRing.Used(); }
    DWORD GetSendCapacity() const { return m_SendRing.GetCapacity(); }
    // Once the system stopped taking what the send ring holds (a backlog began): whether it
    // has taken any of it since, i.e. whether the peer still reads. What the system takes in
    // the first moments only fills the buffers on the way and does not count.
    bool IsBacklogMoving() const { return !m_bBacklogged || m_bBacklogMoving; }
    static constexpr float kBacklogGrace = 0.02f;  // seconds
    // Bytes received but not yet a whole frame (or frames not yet taken).
    DWORD GetReceivePending() const { return m_ReceiveRing.Used(); }
    // The system handle, for readiness waits only (INVALID_SOCKET when closed).
    Platform::SOCKET GetHandle() const { return m_hSocket; }

private:
    void OnConnected();
    void ApplyBufferSizes();
    void SetState(VZ_SocketState state) { m_eState.store(state, std::memory_order_release); }
    bool OpenSocket();
    bool ReceiveDatagram(VZ_NetMessage& message, DWORD* address, WORD* port);
    bool IsClosingError(int error) const;

    Platform::SOCKET m_hSocket = Platform::INVALID_SOCKET;
    WORD m_uPort = 0;  // bound port; the peer's port once connected
    std::atomic<VZ_SocketState> m_eState{VZ_SOCKET_IDLE};
    DWORD m_uPeerAddress = 0;  // network order
    WORD m_uPeerPort = 0;
    VZ_RingBuffer m_ReceiveRing{kRingSize};
    VZ_RingBuffer m_SendRing{kRingSize};
    Platform::SocketKind m_eType = Platform::SocketKind::Stream;
    LONGLONG m_ConnectStamp = 0;  // high-resolution counter at connection or bind
    bool m_bNoDelay = true;       // TCP_NODELAY on streams
    bool m_bBacklogged = false;   // the send ring kept bytes the system would not take
    bool m_bBacklogMoving = false;
    LONGLONG m_BacklogStamp = 0;  // counter when the backlog began
};

// The address of a dotted text, else the first address of the host name, else
// INADDR_NONE_ADDRESS; network order.
DWORD ResolveHostAddress(const char* name);

}  // namespace VZR
