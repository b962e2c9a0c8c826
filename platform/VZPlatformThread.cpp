/*
 * Sleeps the calling thread, and builds an event from a flag, a mutex and a condition variable.
 * Set raises the flag and wakes waiters, and Wait blocks until it sees the flag raised or time
 * runs out.
 */
#include "platform/VZPlatformThread.h"

#include <chrono>
#include <thread>

namespace VZR::Platform {

void SleepMilliseconds(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

Event::Event(bool manualReset, bool initiallySet) : m_bManualReset(manualReset), m_bSignalled(initiallySet) {}

void Event::Set()
{
    {
        std::lock_guard<std::mutex> guard(m_xMutex);
        m_bSignalled = true;
    }
    if (m_bManualReset) m_xCondition.notify_all();
    else m_xCondition.notify_one();
}

void Event::Reset()
{
    std::lock_guard<std::mutex> guard(m_xMutex);
    m_bSignalled = false;
}

bool Event::Wait(DWORD timeoutMilliseconds)
{
    std::unique_lock<std::mutex> lock(m_xMutex);
    const auto signalled = [this] { return m_bSignalled; };
    // Testing the flag ignores spurious wake-ups and catches a Set made before the wait began.
    if (timeoutMilliseconds == kWaitForever) m_xCondition.wait(lock, signalled);
    else if (!m_xCondition.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), signalled)) return false;
    // Still under the lock, so two waiters cannot both consume one signal.
    if (!m_bManualReset) m_bSignalled = false;
    return true;
}

}  // namespace VZR::Platform
