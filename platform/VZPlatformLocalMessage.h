// One-shot messages between programs of the same user on this machine, over a Unix stream
// socket in the private runtime folder (GetRuntimeFolder: mode 0700, owned by the user). Each
// message is one connection: the sender writes its bytes and closes.
//
// Both ends check the other: the sender talks only to a listener of its own user, and the
// listener drops connections from any other user (SO_PEERCRED). Nothing waits on a missing
// listener: the sender's connect and write never block, and fail instead.
//
// Thread: one owner per listener; SendLocalMessage from any thread.
#pragma once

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
    // Waits at most timeoutMs for one message of this user; false when none came whole.
    bool Receive(std::vector<BYTE>& message, int timeoutMs);
    // Unbinds and removes the socket.
    void Close();
    bool IsListening() const { return m_iFd >= 0; }

private:
    int m_iFd = -1;
    std::string m_sPath;
};

}  // namespace VZR::Platform
