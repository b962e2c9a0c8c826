/*
 * Offers WinSock-style calls over the system's IPv4 sockets. Most wrappers make a system call and
 * pass its outcome through SocketSucceed or SocketFail, which keep a last error per thread, as a
 * WinSock code, for SocketLastError. Addresses travel as a DWORD already in network byte order,
 * while ports are in host order and are swapped next to the system call. A non-blocking connect
 * starts in SocketConnect, is watched with SocketPollWritable or SocketPollMany, and is settled by
 * SocketPendingError.
 */
#include "platform/VZPlatformSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace VZR::Platform {

namespace {

// Per thread, so a failure on one thread cannot replace the code another is about to read.
thread_local int t_lastError = 0;

// Several system errors share one WinSock code, and an error without a case becomes WSAEINVAL, so
// the system's own number cannot be recovered from the result.
int WinSockCode(int error)
{
    switch (error) {
    case 0:
        return 0;
    case EINTR:
        return WSAEINTR;
    case EACCES:
    case EPERM:
        return WSAEACCES;
    case EFAULT:
        return WSAEFAULT;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    case EAGAIN:
        return WSAEWOULDBLOCK;
#if EWOULDBLOCK != EAGAIN
    // Compiled only where the two values differ; where they are equal, a second label of the same
    // value would not compile.
    case EWOULDBLOCK:
        return WSAEWOULDBLOCK;
#endif
    case EINPROGRESS:
        return WSAEINPROGRESS;
    case EALREADY:
        return WSAEALREADY;
    case EBADF:
    case ENOTSOCK:
        return WSAENOTSOCK;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case EOPNOTSUPP:
        return WSAEOPNOTSUPP;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ENETRESET:
        return WSAENETRESET;
    case ECONNABORTED:
        return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE:
        return WSAECONNRESET;  // a send after the peer reset the stream
    case ENOBUFS:
    case ENOMEM:
        return WSAENOBUFS;
    case EISCONN:
        return WSAEISCONN;
    case ENOTCONN:
        return WSAENOTCONN;
    case ESHUTDOWN:
        return WSAESHUTDOWN;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case EHOSTUNREACH:
    case EHOSTDOWN:
        return WSAEHOSTUNREACH;
    default:
        return WSAEINVAL;
    }
}

// Reads errno, so it has to run before any other call that might change it. It returns
// SOCKET_ERROR so that a wrapper can hand its result straight back.
int SocketFail()
{
    t_lastError = WinSockCode(errno);
    return SOCKET_ERROR;
}

// Clears the code, so an older failure is not mistaken for one of this call, and passes the
// result, such as a byte count, through.
int SocketSucceed(int result)
{
    t_lastError = 0;
    return result;
}

// The address is stored as it comes, but the port is swapped: port 80 (0x0050) lies in memory as
// the bytes 00 50.
sockaddr_in MakeAddress(DWORD address, WORD port)
{
    sockaddr_in a;
    std::memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(port);
    return a;
}

int SetIntOption(SOCKET s, int level, int name, int value)
{
    if (setsockopt(static_cast<int>(s), level, name, &value, sizeof(value)) != 0) return SocketFail();
    return SocketSucceed(0);
}

// Descriptor 0 is valid. A value above INT32_MAX would be cut by the cast to int and could name
// some other descriptor.
bool IsOpen(SOCKET s)
{
    return s >= 0 && s <= INT32_MAX;
}

}  // namespace

// The major version is in the low byte and the minor in the next: 0x0202 is 2.2 and gives 0,
// 0x0302 is 2.3 and gives WSAEINVAL. The code is returned directly; SocketLastError does not
// change.
int SocketStartup(WORD version)
{
    // The system's sockets need no start-up; versions above 2.2 are not offered.
    const int major = version & 0xff;
    const int minor = (version >> 8) & 0xff;
    return (major > 2 || (major == 2 && minor > 2)) ? WSAEINVAL : 0;
}

SOCKET SocketOpen(SocketKind kind)
{
    const int type = kind == SocketKind::Datagram ? SOCK_DGRAM : SOCK_STREAM;
    const int protocol = kind == SocketKind::Datagram ? IPPROTO_UDP : IPPROTO_TCP;
    // SOCK_CLOEXEC keeps the descriptor from passing to a program this process executes.
    const int s = socket(AF_INET, type | SOCK_CLOEXEC, protocol);
    if (s < 0) {
        SocketFail();
        return INVALID_SOCKET;
    }
    t_lastError = 0;
    return s;
}

int SocketClose(SOCKET s)
{
    if (!IsOpen(s)) {
        t_lastError = WSAENOTSOCK;
        return SOCKET_ERROR;
    }
    // A failed close is not tried again: on Linux the descriptor is released even after EINTR, and
    // a second close could hit one just given to another thread.
    return close(static_cast<int>(s)) == 0 ? SocketSucceed(0) : SocketFail();
}

// Ends the sending side only: the peer reads what is left and then the end of the stream, while
// this side can still receive.
int SocketShutdownSend(SOCKET s)
{
    return shutdown(static_cast<int>(s), SHUT_WR) == 0 ? SocketSucceed(0) : SocketFail();
}

int SocketSetReuseAddress(SOCKET s, bool on)
{
    return SetIntOption(s, SOL_SOCKET, SO_REUSEADDR, on ? 1 : 0);
}

int SocketSetBroadcast(SOCKET s, bool on)
{
    return SetIntOption(s, SOL_SOCKET, SO_BROADCAST, on ? 1 : 0);
}

int SocketSetNoDelay(SOCKET s, bool on)
{
    return SetIntOption(s, IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0);
}

int SocketSetNonBlocking(SOCKET s, bool on)
{
    const int fd = static_cast<int>(s);
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return SocketFail();
    // F_SETFL replaces the whole set of status flags, so the present ones are read first and only
    // O_NONBLOCK is changed.
    const int wanted = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return fcntl(fd, F_SETFL, wanted) == 0 ? SocketSucceed(0) : SocketFail();
}

// A size of 0 or less leaves that buffer as it is. When the receive size fails, a send size
// already set stays in force.
int SocketSetBufferSizes(SOCKET s, int sendSize, int receiveSize)
{
    if (sendSize > 0 && SetIntOption(s, SOL_SOCKET, SO_SNDBUF, sendSize) != 0) return SOCKET_ERROR;
    if (receiveSize > 0 && SetIntOption(s, SOL_SOCKET, SO_RCVBUF, receiveSize) != 0) return SOCKET_ERROR;
    return SocketSucceed(0);
}

int SocketBind(SOCKET s, DWORD address, WORD port)
{
    const sockaddr_in a = MakeAddress(address, port);
    return bind(static_cast<int>(s), reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0 ? SocketSucceed(0)
                                                                                            : SocketFail();
}

int SocketListen(SOCKET s, int backlog)
{
    return listen(static_cast<int>(s), backlog) == 0 ? SocketSucceed(0) : SocketFail();
}

int SocketConnect(SOCKET s, DWORD address, WORD port)
{
    const sockaddr_in a = MakeAddress(address, port);
    if (connect(static_cast<int>(s), reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0) return SocketSucceed(0);
    // SocketFail leaves errno as connect set it, and the test below depends on that.
    SocketFail();
    // WinSock reports a non-blocking connect in progress as "would block".
    if (errno == EINPROGRESS) t_lastError = WSAEWOULDBLOCK;
    return SOCKET_ERROR;
}

SOCKET SocketAccept(SOCKET s)
{
    // On Linux the new socket does not inherit the listener's non-blocking mode; a caller that
    // needs it sets it on the result.
    const int fd = accept4(static_cast<int>(s), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        SocketFail();
        return INVALID_SOCKET;
    }
    t_lastError = 0;
    return fd;
}

int SocketSend(SOCKET s, const void* bytes, int count)
{
    // Without MSG_NOSIGNAL, sending on a broken stream would raise SIGPIPE, which ends the program
    // by default; this way it comes back as WSAECONNRESET. A non-blocking stream may take fewer
    // bytes than count, so the caller has to look at the result.
    const ssize_t n = send(static_cast<int>(s), bytes, static_cast<size_t>(count), MSG_NOSIGNAL);
    return n < 0 ? SocketFail() : SocketSucceed(static_cast<int>(n));
}

int SocketSendTo(SOCKET s, const void* bytes, int count, DWORD address, WORD port)
{
    const sockaddr_in a = MakeAddress(address, port);
    const ssize_t n = sendto(static_cast<int>(s), bytes, static_cast<size_t>(count), MSG_NOSIGNAL,
                             reinterpret_cast<const sockaddr*>(&a), sizeof(a));
    return n < 0 ? SocketFail() : SocketSucceed(static_cast<int>(n));
}

// On a stream, 0 for a count above 0 means the peer has finished sending; on a datagram socket it
// can also be an empty datagram.
int SocketReceive(SOCKET s, void* buffer, int count)
{
    const ssize_t n = recv(static_cast<int>(s), buffer, static_cast<size_t>(count), 0);
    return n < 0 ? SocketFail() : SocketSucceed(static_cast<int>(n));
}

// Either out pointer may be null when the caller does not need the sender. On failure both targets
// are left untouched.
int SocketReceiveFrom(SOCKET s, void* buffer, int count, DWORD* address, WORD* port)
{
    sockaddr_in from;
    socklen_t length = sizeof(from);
    std::memset(&from, 0, sizeof(from));
    const ssize_t n = recvfrom(static_cast<int>(s), buffer, static_cast<size_t>(count), 0,
                               reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0) return SocketFail();
    if (address) *address = from.sin_addr.s_addr;
    if (port) *port = ntohs(from.sin_port);
    return SocketSucceed(static_cast<int>(n));
}

int SocketPollWritable(SOCKET s)
{
    // poll() rather than select(): no FD_SETSIZE limit on the descriptor's number.
    pollfd p = {static_cast<int>(s), POLLOUT, 0};
    const int n = poll(&p, 1, 0);
    if (n < 0) return SocketFail();
    // An error or hang-up counts as writable too, so a caller waiting for a connect stops waiting
    // when it fails and can ask SocketPendingError for the reason.
    return SocketSucceed((p.revents & (POLLOUT | POLLERR | POLLHUP)) ? 1 : 0);
}

int SocketPollMany(SocketPollEntry* entries, size_t count, int timeoutMs)
{
    std::vector<pollfd> fds(count);
    for (size_t i = 0; i < count; ++i) {
        // poll passes over a negative descriptor and reports no events for it, so an entry without
        // a socket keeps its place and the indexes of both arrays still match.
        fds[i].fd = entries[i].socket == INVALID_SOCKET ? -1 : static_cast<int>(entries[i].socket);
        fds[i].events = short(POLLIN | (entries[i].wantWrite ? POLLOUT : 0));
    }
    int n;
    // With a timeout of 0 a repeat costs no waiting. With any other, a repeat would start the full
    // wait again, so an interruption ends the call with 0 instead.
    do {
        n = poll(fds.data(), nfds_t(count), timeoutMs);
    } while (n < 0 && errno == EINTR && timeoutMs == 0);
    if (n < 0) return errno == EINTR ? SocketSucceed(0) : SocketFail();
    for (size_t i = 0; i < count; ++i) {
        // An error or hang-up sets both flags, even writable without wantWrite, so the caller's
        // next read or write meets the error.
        entries[i].readable = (fds[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0;
        entries[i].writable = (fds[i].revents & (POLLOUT | POLLERR | POLLHUP)) != 0;
    }
    // Counts entries, not flags: a socket both readable and writable adds 1.
    return SocketSucceed(n);
}

// Returns the code and leaves SocketLastError alone. Reading SO_ERROR also clears it in the
// socket, so the caller should keep the result: a second call can return 0.
int SocketPendingError(SOCKET s)
{
    int error = 0;
    socklen_t length = sizeof(error);
    if (getsockopt(static_cast<int>(s), SOL_SOCKET, SO_ERROR, &error, &length) != 0) return WinSockCode(errno);
    return WinSockCode(error);
}

SocketKind SocketGetKind(SOCKET s)
{
    // Stays at this value when getsockopt fails, so the answer is then Stream.
    int type = SOCK_STREAM;
    socklen_t length = sizeof(type);
    getsockopt(static_cast<int>(s), SOL_SOCKET, SO_TYPE, &type, &length);
    return type == SOCK_DGRAM ? SocketKind::Datagram : SocketKind::Stream;
}

// Both pointers must be valid, unlike those of SocketReceiveFrom. They are written only on
// success, and success does not clear the last error.
bool SocketPeerName(SOCKET s, DWORD* address, WORD* port)
{
    sockaddr_in peer;
    socklen_t length = sizeof(peer);
    std::memset(&peer, 0, sizeof(peer));
    if (getpeername(static_cast<int>(s), reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
        SocketFail();
        return false;
    }
    *address = peer.sin_addr.s_addr;
    *port = ntohs(peer.sin_port);
    return true;
}

// After a bind to port 0 this gives the port the system chose. A result of 0 means a failure or a
// socket not yet bound, and only the failure sets the last error.
WORD SocketLocalPort(SOCKET s)
{
    sockaddr_in local;
    socklen_t length = sizeof(local);
    std::memset(&local, 0, sizeof(local));
    if (getsockname(static_cast<int>(s), reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        SocketFail();
        return 0;
    }
    return ntohs(local.sin_port);
}

int SocketLastError()
{
    return t_lastError;
}

// Returns string literals, so the caller never frees the result; a code without a case gets the
// general text, not null.
const char* SocketErrorName(int code)
{
    switch (code) {
    case WSAEINTR:
        return "WSAEINTR";
    case WSAEACCES:
        return "WSAEACCES";
    case WSAEFAULT:
        return "WSAEFAULT";
    case WSAEINVAL:
        return "WSAEINVAL";
    case WSAEMFILE:
        return "WSAEMFILE";
    case WSAEWOULDBLOCK:
        return "WSAEWOULDBLOCK";
    case WSAEINPROGRESS:
        return "WSAEINPROGRESS";
    case WSAEALREADY:
        return "WSAEALREADY";
    case WSAENOTSOCK:
        return "WSAENOTSOCK";
    case WSAEMSGSIZE:
        return "WSAEMSGSIZE";
    case WSAEOPNOTSUPP:
        return "WSAEOPNOTSUPP";
    case WSAEADDRINUSE:
        return "WSAEADDRINUSE";
    case WSAEADDRNOTAVAIL:
        return "WSAEADDRNOTAVAIL";
    case WSAENETDOWN:
        return "WSAENETDOWN";
    case WSAENETUNREACH:
        return "WSAENETUNREACH";
    case WSAENETRESET:
        return "WSAENETRESET";
    case WSAECONNABORTED:
        return "WSAECONNABORTED";
    case WSAECONNRESET:
        return "WSAECONNRESET";
    case WSAENOBUFS:
        return "WSAENOBUFS";
    case WSAEISCONN:
        return "WSAEISCONN";
    case WSAENOTCONN:
        return "WSAENOTCONN";
    case WSAESHUTDOWN:
        return "WSAESHUTDOWN";
    case WSAETIMEDOUT:
        return "WSAETIMEDOUT";
    case WSAECONNREFUSED:
        return "WSAECONNREFUSED";
    case WSAEHOSTUNREACH:
        return "WSAEHOSTUNREACH";
    case WSANOTINITIALISED:
        return "WSANOTINITIALISED";
    default:
        return "WSA error";
    }
}

DWORD SocketParseDotted(const char* text)
{
    in_addr a;
    if (!text || inet_pton(AF_INET, text, &a) != 1) return INADDR_NONE_ADDRESS;
    return a.s_addr;
}

// Can block while the system looks the name up. The first IPv4 address found is taken; failures
// give INADDR_NONE_ADDRESS and do not set the last error.
DWORD SocketResolveHostName(const char* name)
{
    if (!name || !*name) return INADDR_NONE_ADDRESS;
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return INADDR_NONE_ADDRESS;
    DWORD address = INADDR_NONE_ADDRESS;
    for (const addrinfo* p = found; p; p = p->ai_next) {
        if (p->ai_family == AF_INET && p->ai_addr) {
            address = reinterpret_cast<const sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
            break;
        }
    }
    freeaddrinfo(found);
    return address;
}

void SocketAddressText(DWORD address, char* buffer, size_t capacity)
{
    if (!buffer || capacity == 0) return;
    const BYTE* b = reinterpret_cast<const BYTE*>(&address);
    std::snprintf(buffer, capacity, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

}  // namespace VZR::Platform
