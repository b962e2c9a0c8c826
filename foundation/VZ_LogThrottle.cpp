/*
 * Meters log lines in one-second windows with atomics, and whichever thread opens a new window
 * reports the lines dropped before it.
 */
#include "foundation/VZ_LogThrottle.h"

#include <chrono>

#include "foundation/VZ_Log.h"

namespace VZR {

bool VZ_LogThrottle::Allow()
{
    const INT64 now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    INT64 start = m_WindowStart.load();
    // When several threads see the window expire, the exchange lets one reset it.
    if (now - start >= 1000 && m_WindowStart.compare_exchange_strong(start, now)) {
        m_iLinesInWindow = 0;
        const int suppressed = m_iSuppressed.exchange(0);
        if (suppressed > 0) LogMessage(u"(%d similar lines suppressed)\n", suppressed);
    }
    if (m_iLinesInWindow.fetch_add(1) < m_iLinesPerSecond) return true;
    ++m_iSuppressed;
    return false;
}

}  // namespace VZR
