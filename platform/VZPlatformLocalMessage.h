// One-shot messages between programs of the same user on this machine, over a Unix stream
// socket in the private runtime folder (GetRuntimeFolder: mode 0700, owned by the user). Each
// message is one connection: the sender writes its bytes and closes.
//
// Both ends check the other: the sender talks only to a listener of its own user, and the
// listener drops connections from any other user (SO_PEERCRED). Nothing waits on a missing
// listener: the sender's connect and write never block, and fail instead; only a listener
// whose queue is full is tried again, for at most a fifth of a second.
//
// The listener takes every connection as it comes and reads them side by side, each for at
// most a fifth of a second: connections that send junk, or nothing, cannot hold up or crowd
// out a message that comes whole.
//
// Thread: one owner per listener; SendLocalMessage from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "VZTypes.h"

namespace VZR::Platform {

// The largest message a listener takes; longer ones are dropped.
constexpr size_t kMaxLocalMessage = 64 * 1024;

// The socket's path for a name of [A-Za-z0-9._-] characters; empty without a safe runtime
// folder or for any other name.
std::string LocalMessagePath(const char* name);

// True when a listener of this user took the whole message.
bool SendLocalMessage(const char* name, const void* data, size_t size);

class LocalMessageListener {
public:
    LocalMessageListener() = default;
    ~LocalMessageListener() { Close(); }
    LocalMessageListener(const LocalMessageListener&) = delete;
    LocalMessageListener& operator=(const LocalMessageListener&) = delete;

    // Binds the name (a socket left by an ended listener is replaced; another file is not).
    bool Listen(const char* name);
    // Waits at most timeoutMs for one message of this user; false when none came whole. With
    // 0, takes one message that has already come, if any.
    bool Receive(std::vector<BYTE>& message, int timeoutMs);
    // Unbinds and removes the socket.
    void Close();
    bool IsListening() const { return m_iFd >= 0; }

    // Connections read at once; the oldest is dropped for a newer one past this.
    static constexpr size_t kMaxOpenConnections = 64;

private:
    struct Connection {
        int iFd = -1;
        std::vector<BYTE> bytes;
        std::chrono::steady_clock::time_point until;
    };
    size_t AcceptWaiting();  // how many were taken
    void DropConnection(size_t index);

    int m_iFd = -1;
    std::string m_sPath;
    std::vector<Connection> m_Connections;
};

}  // namespace VZR::Platform
