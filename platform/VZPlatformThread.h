// Thread helpers at the platform boundary: sleeping, and an event that wakes a waiting thread
// (auto-reset: one wait consumes a signal; manual-reset: stays signalled until Reset).
// Threads themselves are std::thread under the game's own classes.
//
// Event: any thread may Set, Reset or Wait.
#pragma once

#include <condition_variable>
#include <mutex>

#include "VZTypes.h"

namespace VZR::Platform {

// Timeout for Event::Wait meaning "no limit".
constexpr DWORD kWaitForever = 0xFFFFFFFFu;

void SleepMilliseconds(DWORD milliseconds);

class Event {
public:
    explicit Event(bool manualReset = false, bool initiallySet = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // True when the event was signalled within the timeout (milliseconds).
    bool Wait(DWORD timeoutMilliseconds = kWaitForever);

private:
    std::mutex m_xMutex;
    std::condition_variable m_xCondition;
    bool m_bManualReset;
    bool m_bSignalled;
};

}  // namespace VZR::Platform
