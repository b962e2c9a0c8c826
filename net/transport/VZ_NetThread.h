// A worker thread of the network code with a running flag and a stop flag: the body polls
// IsStopping in every wait; Stop sets the flag, waits up to 10 x 10 ms for the body to end
// and joins it. The thread is never killed, so it never dies holding a lock.
//
// Owner: the object whose work runs on it (the game client's connection and data threads).
// Start and Stop from the owner's thread; IsStopping and IsRunning from any thread.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace VZR {

class VZ_NetThread {
public:
    VZ_NetThread() = default;
    ~VZ_NetThread() { Stop(); }
    VZ_NetThread(const VZ_NetThread&) = delete;
    VZ_NetThread& operator=(const VZ_NetThread&) = delete;

    // Stops a previous body, then runs body on a new thread. False when no thread could start.
    bool Start(std::function<void()> body);
    // Asks the body to end and joins it; nothing when no thread was started.
    void Stop();

    bool IsStopping() const { return m_bStop.load(); }
    bool IsRunning() const { return m_bRunning.load(); }

private:
    std::thread m_Thread;
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStop{false};
};

}  // namespace VZR
