// Platform-internal: the wait for the display's refresh that a present with an interval of one
// makes, where the window system cannot wait for the vertical blank itself (an X server with no
// display behind it refuses any swap interval). Without it such a window draws as fast as the
// processor allows, many times the frames a player's display shows.
#pragma once

#include <chrono>

namespace VZR::Platform {

class VZSwapPacer {
public:
    using Clock = std::chrono::steady_clock;

    // interval: refreshes a swap waits for (0: none); refreshRate in Hz, 0 when the display does
    // not say (60 is taken, Windows' default rate of a display that does not report its own).
    void Set(int interval, unsigned refreshRate);
    // The wait after a swap that returned at `now`: until the interval's refreshes have passed
    // since the previous swap ended. A frame that took longer waits for nothing and is not made
    // up for.
    Clock::duration WaitAfterSwap(Clock::time_point now);

private:
    Clock::duration m_period{};
    Clock::time_point m_last{};
    bool m_swapped = false;
};

}  // namespace VZR::Platform
