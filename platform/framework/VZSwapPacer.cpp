/*
 * Turns a swap interval into a period and spaces swaps by it, leaving the sleep to the caller.
 */
#include "platform/framework/VZSwapPacer.h"

namespace VZR::Platform {

void VZSwapPacer::Set(int interval, unsigned refreshRate)
{
    constexpr unsigned kDefaultRefreshRate = 60;
    const unsigned rate = refreshRate != 0 ? refreshRate : kDefaultRefreshRate;
    // Converted to clock ticks before dividing, as one whole second / 60 would truncate to 0.
    m_period = interval > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(interval)) / rate
                            : Clock::duration::zero();
}

VZSwapPacer::Clock::duration VZSwapPacer::WaitAfterSwap(Clock::time_point now)
{
    Clock::duration wait = Clock::duration::zero();
    if (m_swapped && m_period > Clock::duration::zero() && now < m_last + m_period) wait = m_last + m_period - now;
    // The next period counts from the wait's end, so the caller must sleep it.
    m_last = now + wait;
    m_swapped = true;
    return wait;
}

}  // namespace VZR::Platform
