// IPv4 sockets with the shape of WinSock 2: an opaque socket handle, calls that return
// SOCKET_ERROR and leave a WinSock error code (WSAE... numbers) for SocketLastError, and the
// WinSock meaning of a non-blocking connect (WSAEWOULDBLOCK while it is in progress).
//
// Built on POSIX sockets; no OS type appears here. Addresses are IPv4 in network byte order
// (as WinSock's in_addr holds them), ports in host order. Sends never raise SIGPIPE.
// Every function is thread-safe; SocketLastError is per thread, like WSAGetLastError.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VZTypes.h"

namespace VZR::Platform {

typedef intptr_t SOCKET;
inline constexpr SOCKET INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;

// WinSock error codes (their numeric values appear in logs).
enum : int {
    WSAEINTR = 10004,
    WSAEACCES = 10013,
    WSAEFAULT = 10014,
    WSAEINVAL = 10022,
    WSAEMFILE = 10024,
    WSAEWOULDBLOCK = 10035,
    WSAEINPROGRESS = 10036,
    WSAEALREADY = 10037,
    WSAENOTSOCK = 10038,
    WSAEMSGSIZE = 10040,
    WSAEOPNOTSUPP = 10045,
    WSAEADDRINUSE = 10048,
    WSAEADDRNOTAVAIL = 10049,
    WSAENETDOWN = 10050,
    WSAENETUNREACH = 10051,
    WSAENETRESET = 10052,
    WSAECONNABORTED = 10053,
    WSAECONNRESET = 10054,
    WSAENOBUFS = 10055,
    WSAEISCONN = 10056,
    WSAENOTCONN = 10057,
    WSAESHUTDOWN = 10058,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAEHOSTUNREACH = 10065,
    WSANOTINITIALISED = 10093,
};

inline constexpr int SOMAXCONN_BACKLOG = 0x7fffffff;  // "as many as the system allows"
inline constexpr DWORD INADDR_NONE_ADDRESS = 0xffffffffu;
inline constexpr DWORD INADDR_ANY_ADDRESS = 0;
inline constexpr DWORD INADDR_BROADCAST_ADDRESS = 0xffffffffu;

enum class SocketKind { Stream, Datagram };

// WinSock start-up: nothing to start here; returns 0 for version 2.2 (and any version up to
// it), like a successful WSAStartup.
int SocketStartup(WORD version);

SOCKET SocketOpen(SocketKind kind);
int SocketClose(SOCKET s);
int SocketShutdownSend(SOCKET s);

int SocketSetReuseAddress(SOCKET s, bool on);
int SocketSetBroadcast(SOCKET s, bool on);
// TCP_NODELAY: small frames go out at once instead of waiting to be coalesced.
int SocketSetNoDelay(SOCKET s, bool on);
int SocketSetNonBlocking(SOCKET s, bool on);
// SO_SNDBUF / SO_RCVBUF; a size of 0 leaves that buffer as the system has it.
int SocketSetBufferSizes(SOCKET s, int sendSize, int receiveSize);

int SocketBind(SOCKET s, DWORD address, WORD port);
int SocketListen(SOCKET s, int backlog);
// On a non-blocking socket a connect in progress fails with WSAEWOULDBLOCK.
int SocketConnect(SOCKET s, DWORD address, WORD port);
// INVALID_SOCKET with WSAEWOULDBLOCK when nothing is pending on a non-blocking listener.
SOCKET SocketAccept(SOCKET s);

// Byte counts, 0 for the end of the stream (receives), or SOCKET_ERROR.
int SocketSend(SOCKET s, const void* bytes, int count);
int SocketSendTo(SOCKET s, const void* bytes, int count, DWORD address, WORD port);
int SocketReceive(SOCKET s, void* buffer, int count);
int SocketReceiveFrom(SOCKET s, void* buffer, int count, DWORD* address, WORD* port);

// Writability with a zero time-out (WinSock's select() use): the number of ready sockets (0 or 1), or
// SOCKET_ERROR.
int SocketPollWritable(SOCKET s);
// Readiness of many sockets, waiting up to timeoutMs (0: none, -1: no limit). Each entry
// asks for reading and, with wantWrite, writing; the call fills the ready flags (a socket in
// error or hung up reads as readable, so its next receive reports it). The number of ready
// entries, or SOCKET_ERROR.
struct SocketPollEntry {
    SOCKET socket = INVALID_SOCKET;
    bool wantWrite = false;
    bool readable = false;
    bool writable = false;
};
int SocketPollMany(SocketPollEntry* entries, size_t count, int timeoutMs);
// The pending error of the socket (SO_ERROR) as a WinSock code, 0 when none.
int SocketPendingError(SOCKET s);
// The stream or datagram kind of an open socket (SO_TYPE).
SocketKind SocketGetKind(SOCKET s);
bool SocketPeerName(SOCKET s, DWORD* address, WORD* port);
// The port the socket is bound to (the system's choice after a bind to port 0); 0 on failure.
WORD SocketLocalPort(SOCKET s);

// The WinSock code of the calling thread's last failed call.
int SocketLastError();
// "WSAECONNRESET" and so on; "WSA error %d" style text is the caller's for unknown codes.
const char* SocketErrorName(int code);

// Dotted text ("127.0.0.1") to an address; INADDR_NONE_ADDRESS when it is not one.
DWORD SocketParseDotted(const char* text);
// The first IPv4 address of a host name; INADDR_NONE_ADDRESS when it has none.
DWORD SocketResolveHostName(const char* name);
// Dotted text of an address into buffer (16 bytes are enough).
void SocketAddressText(DWORD address, char* buffer, size_t capacity);

}  // namespace VZR::Platform
