// A budget of log lines for one source of messages that outside parties can trigger (a peer's
// bad frames, a socket's repeated errors): at most a few lines per second reach the log, the
// rest are counted and reported as one line when the budget refills. The log never blocks on
// what a peer does, and a flood of bad input cannot fill the disk.
//
// Owner: whoever logs the messages, usually as a static of the function that logs them.
// Thread: Allow from any thread (one atomic-guarded window per throttle).
#pragma once

#include <atomic>

#include "VZTypes.h"

namespace VZR {

class VZ_LogThrottle {
public:
    // linesPerSecond lines are allowed in each one-second window.
    explicit VZ_LogThrottle(int linesPerSecond = 5) : m_iLinesPerSecond(linesPerSecond) {}

    // True when this line may be logged. The first line of a new window reports, through
    // LogMessage, how many lines the previous windows suppressed.
    bool Allow();
    // Lines suppressed since the last report.
    int GetSuppressed() const { return m_iSuppressed.load(); }

private:
    const int m_iLinesPerSecond;
    std::atomic<INT64> m_WindowStart{0};  // milliseconds of the steady clock
    std::atomic<int> m_iLinesInWindow{0};
    std::atomic<int> m_iSuppressed{0};
};

}  // namespace VZR
