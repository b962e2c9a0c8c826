// The wait for the display's refresh of a window whose window system cannot wait for it.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/framework/VZSwapPacer.h"

namespace VZR::Platform {
namespace {

using std::chrono::microseconds;
using Clock = VZSwapPacer::Clock;

TEST(SwapPacer, ASwapWaitsOutTheRefreshSinceThePreviousOne)
{
    struct Case {
        const char* what;
        int interval;
        unsigned rate;
        std::vector<long> swapsAfter;  // microseconds since the previous swap ended (its wait included)
        std::vector<long> waits;       // microseconds waited after each swap
    } const cases[] = {
        {"the first swap has nothing to wait for", 1, 60, {0}, {0}},
        {"a quick frame waits out the refresh", 1, 60, {0, 5000, 1000}, {0, 11666, 15666}},
        {"a display that does not say runs at 60 Hz", 1, 0, {0, 4000}, {0, 12666}},
        {"at 75 Hz", 1, 75, {0, 3333}, {0, 10000}},
        {"a frame longer than a refresh waits for nothing", 1, 60, {0, 20000, 16666}, {0, 0, 0}},
        {"a long frame is not made up by the next ones", 1, 60, {0, 100000, 1000, 1000}, {0, 0, 15666, 15666}},
        {"immediate presentation never waits", 0, 60, {0, 1000, 1000}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VZSwapPacer pacer;
        pacer.Set(c.interval, c.rate);
        Clock::time_point now{};
        for (size_t i = 0; i < c.swapsAfter.size(); ++i) {
            now += microseconds(c.swapsAfter[i]);
            const Clock::duration wait = pacer.WaitAfterSwap(now);
            EXPECT_NEAR(std::chrono::duration_cast<microseconds>(wait).count(), c.waits[i], 1) << "swap " << i;
            now += wait;
        }
    }
}

TEST(SwapPacer, ANewIntervalTakesEffectAtTheNextSwap)
{
    // A device reset to immediate presentation stops the waits, and back to one starts them.
    VZSwapPacer pacer;
    pacer.Set(1, 60);
    Clock::time_point now{};
    EXPECT_EQ(pacer.WaitAfterSwap(now), Clock::duration::zero());
    pacer.Set(0, 60);
    now += microseconds(1000);
    EXPECT_EQ(pacer.WaitAfterSwap(now), Clock::duration::zero());
    pacer.Set(1, 100);
    now += microseconds(1000);
    EXPECT_EQ(std::chrono::duration_cast<microseconds>(pacer.WaitAfterSwap(now)).count(), 9000);
}

}  // namespace
}  // namespace VZR::Platform
