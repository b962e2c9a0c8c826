/*
 * Drives the clock with made-up counter readings, so long frames and fixed steps are tested
 * without waiting. The fixture initialises the clock, ticks once at a known stamp and then moves
 * its own counter value forward for each simulated frame. Since that first tick already adds to
 * the totals, tests compare differences from values taken at their start. The stopwatch test
 * stands apart and reads the real counter.
 */
#include "foundation/VZ_GameClock.h"

#include <gtest/gtest.h>

using VZR::VZ_GameClock;

namespace {

// Counter ticks of the given seconds.
INT64 Ticks(double seconds)
{
    // Needs an initialised clock: before that the frequency is 0 and any time would give 0 ticks.
    return static_cast<INT64>(seconds * VZ_GameClock::GetCounterFrequency());
}

class GameClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VZ_GameClock::Initialise());
        m_now = VZ_GameClock::GetCounter();
        VZ_GameClock::TickAt(m_now);  // a known last stamp
    }
    // The clock's values are static, so a time scale or fixed step left on would carry over into
    // the next test.
    void TearDown() override { VZ_GameClock::Initialise(); }

    void TickAfter(double seconds)
    {
        // Time builds up in m_now, so successive calls follow one another like real frames.
        m_now += Ticks(seconds);
        VZ_GameClock::TickAt(m_now);
    }

    INT64 m_now = 0;
};

// The running clock in milliseconds; each field is checked to have carried into the next.
double RunningMilliseconds()
{
    const auto& c = VZ_GameClock::GetRunningClock();
    EXPECT_LT(c.milliseconds, 1000u);
    EXPECT_LT(c.seconds, 60u);
    EXPECT_LT(c.minutes, 60u);
    EXPECT_LT(c.hours, 24u);
    return ((((c.days * 24.0 + c.hours) * 60.0 + c.minutes) * 60.0 + c.seconds) * 1000.0) + c.milliseconds;
}

TEST_F(GameClockTest, LongFrameIsClampedButTheRunningClockKeepsIt)
{
    const float totalRawBefore = VZ_GameClock::GetTotalRawTime();
    const UINT framesBefore = VZ_GameClock::GetFrameCount();
    // The set-up's tick ran the clock by the real time since Initialise: a busy machine makes
    // that milliseconds.
    const double runningBefore = RunningMilliseconds();
    VZ_GameClock::SetTimeScale(0.5f);
    TickAfter(3.2);
    EXPECT_FLOAT_EQ(VZ_GameClock::GetRawFrameTime(), 1.0f);
    EXPECT_FLOAT_EQ(VZ_GameClock::GetFrameTime(), 0.5f);
    EXPECT_NEAR(VZ_GameClock::GetTotalRawTime() - totalRawBefore, 3.2f, 1e-5f);
    EXPECT_EQ(VZ_GameClock::GetFrameCount(), framesBefore + 1);
    EXPECT_NEAR(RunningMilliseconds() - runningBefore, 3200.0, 1.0);
    // The rate comes from the unclamped time: 1 / 3.2 is about 0.31, not the 1.0 that the clamped
    // frame would suggest.
    EXPECT_NEAR(VZ_GameClock::GetFramesPerSecond(), 1.0f / 3.2f, 1e-4f);
}

TEST_F(GameClockTest, SameCounterValueCountsAsOneTick)
{
    // Repeats the reading that SetUp ticked with, so the difference is zero.
    VZ_GameClock::TickAt(m_now);
    const float oneTick = 1.0f / VZ_GameClock::GetCounterFrequency();
    EXPECT_FLOAT_EQ(VZ_GameClock::GetRawFrameTime(), oneTick);
    EXPECT_GT(VZ_GameClock::GetFrameTime(), 0.0f);
    EXPECT_FLOAT_EQ(VZ_GameClock::GetFramesPerSecond(), VZ_GameClock::GetCounterFrequency());
}

TEST_F(GameClockTest, FixedStepIgnoresRealTimeAndScale)
{
    VZ_GameClock::SetFixedStep(1.0f / 30.0f);
    VZ_GameClock::SetTimeScale(8.0f);
    const float totalBefore = VZ_GameClock::GetTotalTime();
    // Includes a frame with no real time and one above the 1 s limit; neither may affect the step.
    for (double real : {0.0, 0.001, 0.5, 2.0}) {
        TickAfter(real);
        EXPECT_EQ(VZ_GameClock::GetFrameTime(), 1.0f / 30.0f);
        EXPECT_EQ(VZ_GameClock::GetRawFrameTime(), 1.0f / 30.0f);
        EXPECT_FLOAT_EQ(VZ_GameClock::GetFramesPerSecond(), 30.0f);
    }
    // Four frames of 1/30 s; a scale wrongly applied would make the sum eight times larger.
    EXPECT_NEAR(VZ_GameClock::GetTotalTime() - totalBefore, 4.0f / 30.0f, 1e-6f);

    VZ_GameClock::SetFixedStep(0.0f);
    EXPECT_FALSE(VZ_GameClock::IsFixedStep());
    VZ_GameClock::SetTimeScale(1.0f);
    // Measures a quarter second because the fixed frames kept the stamp current; otherwise their
    // 2.501 s would be counted here too.
    TickAfter(0.25);
    EXPECT_NEAR(VZ_GameClock::GetFrameTime(), 0.25f, 1e-5f);
}

TEST_F(GameClockTest, AdvanceClampsTheFrameAndCarriesTheRunningClock)
{
    const double runningBefore = RunningMilliseconds();  // the set-up's tick, as above
    VZ_GameClock::SetTimeScale(2.0f);
    VZ_GameClock::Advance(0.25f);
    EXPECT_FLOAT_EQ(VZ_GameClock::GetFrameTime(), 0.5f);
    // 25 hours and 61.5 seconds in one step makes the carry run through every field up to days.
    VZ_GameClock::Advance(25.0f * 3600.0f + 61.5f);
    EXPECT_FLOAT_EQ(VZ_GameClock::GetRawFrameTime(), 1.0f);
    EXPECT_FLOAT_EQ(VZ_GameClock::GetFrameTime(), 2.0f);
    // The expected 61.75 includes the 0.25 s from the first Advance. The time scale of 2 has no
    // effect on the running clock.
    EXPECT_NEAR(RunningMilliseconds() - runningBefore, (25.0 * 3600.0 + 61.75) * 1000.0, 1.0);
    EXPECT_EQ(VZ_GameClock::GetRunningClock().days, 1u);
}

// Needs no fixture, because SecondsSince takes the frequency from the platform, not from
// Initialise.
TEST(GameClockStopwatch, SecondsSinceAStamp)
{
    INT64 stamp = 0;
    VZ_GameClock::GetCounter(&stamp);
    EXPECT_GT(stamp, 0);
    const float elapsed = VZ_GameClock::SecondsSince(stamp);
    EXPECT_GE(elapsed, 0.0f);
    // A loose bound, so that a slow or busy machine still passes.
    EXPECT_LT(elapsed, 5.0f);
}

}  // namespace
