/*
 * Moves framed messages over a non-blocking stream or datagram socket. Outgoing frames go through
 * the send ring, which FlushSend empties as far as the system takes bytes; incoming stream bytes
 * collect in the receive ring until ExtractFrame finds a whole frame. There is no thread of its
 * own: pending sends progress when the owner queues, sends or receives, so it must keep calling. A
 * connect may still be pending when ConnectTo returns, and PollConnected has to finish it. Send,
 * receive and protocol errors can close the socket inside these calls, which empties both rings
 * and sets the state to idle.
 */
#include "net/transport/VZ_SocketWrapper.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_LogThrottle.h"

namespace VZR {

using namespace Platform;

namespace {

// Shared by the sockets of the whole process and atomic because wrappers may live on different
// threads. A change reaches sockets set up afterwards, not those already open.
std::atomic<int> s_SendBufferSize{0};
std::atomic<int> s_ReceiveBufferSize{0};

// Twice the largest frame. As a datagram buffer it leaves room to see that a datagram is longer
// than 4096 bytes, so it is refused rather than mistaken for a full frame.
constexpr int kScratchSize = 8192;
constexpr int kCloseScratchSize = 4096;
// With the 4096-byte scratch buffer, a close reads off at most 40960 bytes.
constexpr int kCloseDrainAttempts = 10;

// Socket errors go to the log, a few lines a second: a peer's behaviour must never write to
// the standard output (which may not be read) nor flood the log.
void LogErrorName(int error)
{
    static VZ_LogThrottle throttle;
    if (throttle.Allow()) LogMessage(u"Socket error %S\n", SocketErrorName(error));
}

// The errors whose names SendRaw logs.
bool IsReportedSendError(int error)
{
    switch (error) {
    case WSAEINTR:
    case WSAEACCES:
    case WSAEFAULT:
    case WSAEINVAL:
    case WSAEINPROGRESS:
    case WSAENOTSOCK:
    case WSAEMSGSIZE:
    case WSAEOPNOTSUPP:
    case WSAENETDOWN:
    case WSAENETRESET:
    case WSAECONNABORTED:
    case WSAECONNRESET:
    case WSAENOBUFS:
    case WSAENOTCONN:
    case WSAESHUTDOWN:
    case WSAETIMEDOUT:
    case WSAEHOSTUNREACH:
    case WSANOTINITIALISED:
        return true;
    // WSAEWOULDBLOCK ends up here: a full system buffer is normal for a non-blocking socket and
    // not worth a line.
    default:
        return false;
    }
}

// The raw calls need a connection, or a bound datagram socket.
bool CanTransfer(const VZ_SocketWrapper& socket)
{
    const VZ_SocketState state = socket.GetState();
    // A listening stream is left out because it can just accept; its data flows through the
    // accepted sockets.
    return state == VZ_SOCKET_CONNECTED || (state == VZ_SOCKET_LISTENING && socket.GetType() == SocketKind::Datagram);
}

// A stream that reads nothing was closed by the peer; a lost connection closes the socket.
int AfterReceive(VZ_SocketWrapper& socket, int received)
{
    // An empty datagram is legal and says nothing about the peer, so a count of 0 closes streams
    // alone.
    if (received == 0 && socket.GetType() == SocketKind::Stream) {
        socket.Close();
        return 0;
    }
    if (received == SOCKET_ERROR) {
        // The error is fetched before Close, whose own socket calls could replace it.
        // WSAEWOULDBLOCK closes nothing: the caller gets SOCKET_ERROR and tries again later.
        const int error = SocketLastError();
        if (error == WSAECONNABORTED || error == WSAECONNRESET || error == WSAETIMEDOUT) socket.Close();
    }
    return received;
}

}  // namespace

int VZ_SocketWrapper::Startup()
{
    return SocketStartup(0x0202);
}

void VZ_SocketWrapper::SetBufferSizes(int sendSize, int receiveSize)
{
    // Zero and negative sizes are both stored as 0, meaning that no size was asked for.
    s_SendBufferSize = sendSize > 0 ? sendSize : 0;
    s_ReceiveBufferSize = receiveSize > 0 ? receiveSize : 0;
}

VZ_SocketWrapper::VZ_SocketWrapper() = default;

// A ring smaller than the largest frame could never complete such a frame, so the size is raised
// to at least 4096: asking for 1000 gives 4096.
VZ_SocketWrapper::VZ_SocketWrapper(SOCKET socket, DWORD ringSize)
    : m_hSocket(socket), m_ReceiveRing(std::max<DWORD>(ringSize, VZ_NetMessage::kMaxFrame)),
      m_SendRing(std::max<DWORD>(ringSize, VZ_NetMessage::kMaxFrame))
{
    if (socket != INVALID_SOCKET) m_eType = SocketGetKind(socket);
}

VZ_SocketWrapper::~VZ_SocketWrapper()
{
    Close();
    m_ReceiveRing.Free();
    m_SendRing.Free();
}

bool VZ_SocketWrapper::OpenSocket()
{
    // Close also empties the rings and sets the state to idle, so callers must set their new state
    // after this call.
    if (m_hSocket != INVALID_SOCKET) Close();
    m_hSocket = SocketOpen(m_eType);
    return m_hSocket != INVALID_SOCKET;
}

void VZ_SocketWrapper::ApplyBufferSizes()
{
    SocketSetBufferSizes(m_hSocket, s_SendBufferSize.load(), s_ReceiveBufferSize.load());
}

bool VZ_SocketWrapper::StartListening(int backlog)
{
    if (!OpenSocket()) {
        LogMessage(u"VZ_SocketWrapper::StartListening failed with INVALID_SOCKET\n");
        return false;
    }
    // Address reuse has to be set before the bind, which is where it takes effect.
    SocketSetReuseAddress(m_hSocket, true);
    if (m_eType == SocketKind::Datagram) SocketSetBroadcast(m_hSocket, true);
    SocketSetNonBlocking(m_hSocket, true);
    if (SocketBind(m_hSocket, INADDR_ANY_ADDRESS, m_uPort) != 0) {
        LogMessage(u"VZ_SocketWrapper::StartListening failed to bind socket\n");
        return false;
    }
    m_uPort = SocketLocalPort(m_hSocket);  // the system's choice when bound to port 0
    ApplyBufferSizes();
    // A datagram socket has no listen step; once bound it can already receive, and CanTransfer
    // accepts it in the listening state.
    if (m_eType == SocketKind::Stream && SocketListen(m_hSocket, backlog) != 0) {
        LogMessage(u"VZ_SocketWrapper::StartListening listen failed\n");
        return false;
    }
    SetState(VZ_SOCKET_LISTENING);
    return true;
}

bool VZ_SocketWrapper::BindUDP(WORD port, DWORD address)
{
    m_eType = SocketKind::Datagram;
    if (!OpenSocket()) return false;
    SocketSetReuseAddress(m_hSocket, true);
    SocketSetBroadcast(m_hSocket, true);
    SocketSetNonBlocking(m_hSocket, true);
    if (SocketBind(m_hSocket, address, port) != 0) return false;
    ApplyBufferSizes();
    m_ConnectStamp = VZ_GameClock::GetCounter();
    // Port 0 lets the system choose, so the real port is asked for after the bind.
    m_uPort = port ? port : SocketLocalPort(m_hSocket);
    // There is no peer, but the connected state is what lets SendRaw and CanTransfer pass.
    SetState(VZ_SOCKET_CONNECTED);
    return true;
}

// True means connected or still connecting. The caller then polls PollConnected until the state is
// connected, or idle after a failure.
bool VZ_SocketWrapper::ConnectTo(DWORD address, WORD port)
{
    SetState(VZ_SOCKET_CONNECTING);
    if (!OpenSocket()) {
        LogMessage(u"VZ_SocketWrapper::ConnectTo failed with INVALID_SOCKET\n");
        SetState(VZ_SOCKET_IDLE);
        return false;
    }
    SetState(VZ_SOCKET_CONNECTING);  // OpenSocket's Close of an old socket set idle
    if (SocketSetReuseAddress(m_hSocket, true) != 0) {
        LogMessage(u"VZ_SocketWrapper::ConnectTo failed trying to set ReuseAddress option\n");
        LogErrorName(SocketLastError());
    }
    if (m_eType == SocketKind::Datagram && SocketSetBroadcast(m_hSocket, true) != 0)
        LogMessage(u"VZ_SocketWrapper::ConnectTo failed to set broadcast option\n");
    // Non-blocking before the connect, so no caller waits on the system's connect time-out;
    // PollConnected completes it.
    if (SocketSetNonBlocking(m_hSocket, true) != 0)
        LogMessage(u"VZ_SocketWrapper::ConnectTo failed to set non-blocking\n");
    if (SocketConnect(m_hSocket, address, port) == 0) {
        OnConnected();
        return true;
    }
    // Kept at once, because the logging and Close below could change the last error.
    const int error = SocketLastError();
    if (error == WSAEWOULDBLOCK) {
        LogMessage(u"VZ_SocketWrapper::ConnectTo connect in progress\n");
        return true;
    }
    LogMessage(u"VZ_SocketWrapper::ConnectTo failed to connect - error = %d\n", error);
    Close();
    return false;
}

bool VZ_SocketWrapper::PollConnected()
{
    const VZ_SocketState state = GetState();
    if (state == VZ_SOCKET_CONNECTED) return true;
    if (state != VZ_SOCKET_CONNECTING || m_hSocket == INVALID_SOCKET) return false;
    // Not writable yet means still pending. False is returned for this and for a failure; the
    // state tells them apart, connecting against idle.
    if (SocketPollWritable(m_hSocket) != 1) return false;
    // A refused or failed connect also makes the socket writable: its pending error tells.
    const int error = SocketPendingError(m_hSocket);
    if (error != 0) {
        LogMessage(u"VZ_SocketWrapper::ConnectTo failed to connect - error = %d\n", error);
        Close();
        return false;
    }
    OnConnected();
    return true;
}

// The common end of three paths: a connect that succeeds at once, one completed by PollConnected,
// and an accepted socket.
void VZ_SocketWrapper::OnConnected()
{
    SetState(VZ_SOCKET_CONNECTED);
    m_ConnectStamp = VZ_GameClock::GetCounter();
    DWORD address = 0;
    WORD port = 0;
    if (SocketPeerName(m_hSocket, &address, &port)) {
        m_uPeerAddress = address;
        m_uPeerPort = port;
        m_uPort = port;
    }
    ApplyBufferSizes();
    // Frames are small and answered: sent at once, not held back for the peer's delayed ACK.
    if (m_bNoDelay && m_eType == SocketKind::Stream) SocketSetNoDelay(m_hSocket, true);
}

void VZ_SocketWrapper::SetNoDelay(bool on)
{
    // Remembered for later: before the connection stands nothing is applied here, and OnConnected
    // reads the flag.
    m_bNoDelay = on;
    if (m_hSocket != INVALID_SOCKET && m_eType == SocketKind::Stream && GetState() == VZ_SOCKET_CONNECTED)
        SocketSetNoDelay(m_hSocket, on);
}

bool VZ_SocketWrapper::SetRingSize(DWORD ringSize)
{
    // Both rings are checked before either is changed, so a refusal leaves the wrapper as it was.
    // The new size may be smaller than the old one if the waiting bytes fit.
    if (ringSize < VZ_NetMessage::kMaxFrame || m_ReceiveRing.Used() > ringSize || m_SendRing.Used() > ringSize)
        return false;
    // The waiting bytes move over in order, up to 8192 at a time, so a partly received or partly
    // sent frame continues where it stopped.
    const auto remake = [ringSize](VZ_RingBuffer& ring) {
        VZ_RingBuffer larger(ringSize);
        BYTE scratch[kScratchSize];
        while (DWORD n = ring.Read(scratch, kScratchSize)) larger.Write(scratch, n);
        ring = std::move(larger);
    };
    remake(m_ReceiveRing);
    remake(m_SendRing);
    return true;
}

std::unique_ptr<VZ_SocketWrapper> VZ_SocketWrapper::Accept(DWORD ringSize)
{
    // A null result covers a wrong state or type as well as the ordinary case that no connection
    // is waiting.
    if (GetState() != VZ_SOCKET_LISTENING || m_eType != SocketKind::Stream) return nullptr;
    const SOCKET accepted = SocketAccept(m_hSocket);
    if (accepted == INVALID_SOCKET) return nullptr;
    SocketSetNonBlocking(accepted, true);
    auto wrapper = std::make_unique<VZ_SocketWrapper>(accepted, ringSize);
    wrapper->OnConnected();
    return wrapper;
}

void VZ_SocketWrapper::Close()
{
    if (m_hSocket != INVALID_SOCKET) {
        // The stream is shut for sending (the peer gets what was sent, then the end), and
        // what already arrived is read off so the close does not reset the stream. The drain
        // never waits: a server closing a hostile or lost peer must not stall its other peers.
        if (m_eType == SocketKind::Stream && GetState() == VZ_SOCKET_CONNECTED) {
            SocketShutdownSend(m_hSocket);
            BYTE scratch[kCloseScratchSize];
            for (int attempt = 0; attempt < kCloseDrainAttempts; ++attempt) {
                if (SocketReceive(m_hSocket, scratch, kCloseScratchSize) <= 0)
                    break;  // the end of the stream, or nothing more waiting
            }
        }
        SocketClose(m_hSocket);
        m_hSocket = INVALID_SOCKET;
        // Left-over bytes of the old stream would shift the framing of the next connection made
        // with this wrapper.
        m_ReceiveRing.Reset();
        m_SendRing.Reset();
        m_bBacklogged = false;
    }
    SetState(VZ_SOCKET_IDLE);
}

bool VZ_SocketWrapper::QueueMessage(const VZ_NetMessage& message)
{
    // Flushing first makes room, so a frame is refused when the ring is still too full after the
    // system took what it could.
    FlushSend();
    const DWORD frameSize = DWORD(message.GetFrameSize());
    // The free space is compared first because a frame must enter the ring whole: half a frame
    // would break the peer's framing for the rest of the stream.
    if (m_SendRing.FreeSpace() < frameSize || !m_SendRing.Write(message.GetFrame(), frameSize)) return false;
    FlushSend();
    return true;
}

bool VZ_SocketWrapper::FlushSend()
{
    BYTE scratch[kScratchSize];
    while (m_SendRing.Used() != 0) {
        // Peek leaves the bytes in the ring until the system has taken them. With 10000 waiting,
        // 8192 are offered; if 3000 are sent, 3000 are removed, the loop ends and 7000 stay for
        // the next flush.
        const DWORD count = m_SendRing.Peek(scratch, kScratchSize);
        const int sent = SendRaw(scratch, int(count));
        if (sent <= 0) break;
        m_SendRing.Read(scratch, DWORD(sent));
        // A backlog counts as moving once bytes still go out after the grace time, which separates
        // a slow peer from one that takes nothing.
        if (m_bBacklogged && !m_bBacklogMoving)
            m_bBacklogMoving = VZ_GameClock::SecondsSince(m_BacklogStamp) > kBacklogGrace;
        if (DWORD(sent) < count) break;  // the system's buffer is full
    }
    if (m_SendRing.Used() == 0) {
        m_bBacklogged = false;
    } else if (!m_bBacklogged) {
        // The stamp marks the start of the backlog and is not renewed while bytes remain; it
        // starts afresh after the ring has been empty.
        m_bBacklogged = true;
        m_bBacklogMoving = false;
        m_BacklogStamp = VZ_GameClock::GetCounter();
    }
    return m_SendRing.Used() == 0;
}

bool VZ_SocketWrapper::SendTo(const VZ_NetMessage& message, DWORD address, WORD port)
{
    FlushSend();
    // Bytes still queued go first, so the new datagram is refused rather than sent ahead of them.
    if (m_SendRing.Used() != 0) return false;
    SendToRaw(message.GetFrame(), int(message.GetFrameSize()), address, port);
    return true;
}

VZ_SocketWrapper::FrameResult VZ_SocketWrapper::ExtractFrame(VZ_RingBuffer& ring, VZ_NetMessage& message)
{
    // Two bytes are enough for the length, so an impossible one is found before the rest of the
    // frame arrives. A length of 3 needs 7 bytes; with 6 in the ring the result is Incomplete and
    // nothing has been consumed.
    if (ring.Used() < 2) return FrameResult::Incomplete;
    BYTE header[2];
    ring.Peek(header, 2);
    const DWORD length = DWORD(header[0] | (header[1] << 8));
    if (length > VZ_NetMessage::kMaxPayload) return FrameResult::ProtocolError;
    const DWORD frameSize = length + VZ_NetMessage::kHeaderSize;
    if (ring.Used() < frameSize) return FrameResult::Incomplete;
    BYTE frame[VZ_NetMessage::kMaxFrame];
    ring.Read(frame, frameSize);
    message.CopyFrom(frame, frameSize);
    return FrameResult::Frame;
}

bool VZ_SocketWrapper::ParseDatagram(const BYTE* bytes, size_t count, VZ_NetMessage& message)
{
    if (count < VZ_NetMessage::kHeaderSize) return false;
    const size_t length = size_t(bytes[0] | (bytes[1] << 8));
    // Stricter than CopyFrom, which ignores trailing bytes: with length 3 the datagram must be
    // exactly 7 bytes, and 8 are refused.
    if (length > VZ_NetMessage::kMaxPayload || count != length + VZ_NetMessage::kHeaderSize) return false;
    return message.CopyFrom(bytes, count) >= 0;
}

bool VZ_SocketWrapper::ReceiveMessage(VZ_NetMessage& message)
{
    if (m_eType == SocketKind::Datagram) return ReceiveDatagram(message, nullptr, nullptr);
    FlushSend();
    // Frames already received are handed out before the socket is read again, so frames that
    // arrived just before the peer closed are not lost with the close.
    FrameResult result = ExtractFrame(m_ReceiveRing, message);
    if (result == FrameResult::Incomplete && m_ReceiveRing.FreeSpace() > 0) {
        BYTE scratch[kScratchSize];
        // No more is read than the ring can take; the rest waits in the system's buffer. If this
        // read finds the stream closed, Close has emptied the ring and the second extraction
        // yields no frame.
        const int received = ReceiveRaw(scratch, int(std::min<DWORD>(kScratchSize, m_ReceiveRing.FreeSpace())));
        if (received > 0) m_ReceiveRing.Write(scratch, DWORD(received));
        result = ExtractFrame(m_ReceiveRing, message);
    }
    if (result == FrameResult::ProtocolError) {
        // No sender of this protocol makes such a frame: the stream cannot be trusted further.
        LogMessage(u"VZ_SocketWrapper::ReceiveMessage frame longer than 4092 bytes - closing\n");
        Close();
        return false;
    }
    return result == FrameResult::Frame;
}

bool VZ_SocketWrapper::ReceiveFrom(VZ_NetMessage& message, DWORD* address, WORD* port)
{
    // On a stream the address and port are left unwritten, as the peer is already known from the
    // connection.
    if (m_eType == SocketKind::Stream) return ReceiveMessage(message);
    return ReceiveDatagram(message, address, port);
}

bool VZ_SocketWrapper::ReceiveDatagram(VZ_NetMessage& message, DWORD* address, WORD* port)
{
    FlushSend();
    // One datagram is one frame: anything else is dropped whole, so one bad datagram can never
    // shift the framing of the next.
    BYTE datagram[kScratchSize];
    DWORD from = 0;
    WORD fromPort = 0;
    const int received = ReceiveFromRaw(datagram, kScratchSize, &from, &fromPort);
    // False covers nothing waiting, an error and a dropped datagram alike; the sender's address is
    // written for an accepted frame alone.
    if (received <= 0 || !ParseDatagram(datagram, size_t(received), message)) return false;
    if (address) *address = from;
    if (port) *port = fromPort;
    return true;
}

bool VZ_SocketWrapper::IsClosingError(int error) const
{
    // These errors mean that the connection or the way to the peer is gone. After others, such as
    // WSAEWOULDBLOCK, the socket stays open and the unsent bytes stay in the ring.
    return error == WSAECONNABORTED || error == WSAECONNRESET || error == WSAENOTCONN || error == WSAESHUTDOWN ||
           error == WSAETIMEDOUT || error == WSAEHOSTUNREACH;
}

int VZ_SocketWrapper::SendRaw(const void* bytes, int count)
{
    // A return of 0 means that no attempt was made, which FlushSend treats like an error by
    // stopping.
    if (GetState() != VZ_SOCKET_CONNECTED) return 0;
    const int sent = SocketSend(m_hSocket, bytes, count);
    if (sent != SOCKET_ERROR) return sent;
    const int error = SocketLastError();
    if (IsReportedSendError(error)) LogErrorName(error);
    if (IsClosingError(error)) Close();
    return SOCKET_ERROR;
}

int VZ_SocketWrapper::SendToRaw(const void* bytes, int count, DWORD address, WORD port)
{
    if (!CanTransfer(*this)) return 0;
    const int sent = SocketSendTo(m_hSocket, bytes, count, address, port);
    if (sent == SOCKET_ERROR && IsClosingError(SocketLastError())) Close();
    return sent;
}

int VZ_SocketWrapper::ReceiveRaw(void* buffer, int count)
{
    if (!CanTransfer(*this)) return 0;
    return AfterReceive(*this, SocketReceive(m_hSocket, buffer, count));
}

int VZ_SocketWrapper::ReceiveFromRaw(void* buffer, int count, DWORD* address, WORD* port)
{
    if (!CanTransfer(*this)) return 0;
    return AfterReceive(*this, SocketReceiveFrom(m_hSocket, buffer, count, address, port));
}

float VZ_SocketWrapper::GetConnectedSeconds() const
{
    return VZ_GameClock::SecondsSince(m_ConnectStamp);
}

void VZ_SocketWrapper::GetPeerAddressText(char* buffer, size_t capacity) const
{
    SocketAddressText(m_uPeerAddress, buffer, capacity);
}

DWORD ResolveHostAddress(const char* name)
{
    // A dotted address is converted directly, so the name lookup, which can take long, is left to
    // real host names.
    const DWORD dotted = SocketParseDotted(name);
    if (dotted != INADDR_NONE_ADDRESS) return dotted;
    return SocketResolveHostName(name);
}

}  // namespace VZR
