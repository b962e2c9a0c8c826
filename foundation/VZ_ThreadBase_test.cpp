#include "foundation/VZ_ThreadBase.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace VZR;

namespace {

using Clock = std::chrono::steady_clock;

// Waits up to five seconds for the condition.
template <class Condition> bool WaitFor(Condition condition)
{
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class CountingThread : public VZ_ThreadBase {
public:
    ~CountingThread() override { Stop(); }

    std::atomic<int> steps{0};
    std::atomic<int> stepsFinished{0};
    std::atomic<int> stops{0};
    std::atomic<int> starts{0};
    std::atomic<bool> startFinished{false};
    std::thread::id stopThread;
    int stepLimit = -1;  // steps before VStep returns 0; -1 runs until stopped
    int stepSleepMs = 1;
    int startSleepMs = 0;

protected:
    void VOnStart() override
    {
        ++starts;
        std::this_thread::sleep_for(std::chrono::milliseconds(startSleepMs));
        startFinished = true;
    }
    int VStep() override
    {
        const int n = ++steps;
        std::this_thread::sleep_for(std::chrono::milliseconds(stepSleepMs));
        ++stepsFinished;
        return stepLimit >= 0 && n >= stepLimit ? 0 : 1;
    }
    // The thread is noted before the count that a waiting test reads: the count's increment
    // publishes it.
    void VOnStop() override
    {
        stopThread = std::this_thread::get_id();
        ++stops;
    }
};

TEST(ThreadBase, StartStepStopAndStartAgain)
{
    CountingThread thread;
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(thread.Start());  // a second start while running does nothing
    ASSERT_TRUE(WaitFor([&] { return thread.steps >= 3; }));
    EXPECT_EQ(thread.starts, 1);
    thread.Stop();
    EXPECT_EQ(thread.stops, 1);
    EXPECT_EQ(thread.stopThread, std::this_thread::get_id());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.IsFinished());
    EXPECT_FALSE(thread.HasThread());
    const int steps = thread.steps;
    EXPECT_EQ(thread.stepsFinished, steps);  // the step under way was finished
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(thread.steps, steps);

    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(WaitFor([&] { return thread.steps > steps; }));
    thread.Stop();
    EXPECT_EQ(thread.starts, 2);
    EXPECT_EQ(thread.stops, 2);
}

TEST(ThreadBase, StopWithoutStartCallsTheHookOnce)
{
    CountingThread thread;
    const auto before = Clock::now();
    thread.Stop();
    thread.Stop();
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(500));
    EXPECT_EQ(thread.stops, 1);
    EXPECT_EQ(thread.starts, 0);
}

TEST(ThreadBase, StepReturningZeroEndsTheThreadAfterAPause)
{
    CountingThread thread;
    thread.stepLimit = 2;
    const auto started = Clock::now();
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(WaitFor([&] { return thread.stops == 1; }));
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(1000));
    EXPECT_NE(thread.stopThread, std::this_thread::get_id());  // ran on the worker
    EXPECT_EQ(thread.steps, 2);
    EXPECT_TRUE(thread.IsStopRequested());
    ASSERT_TRUE(WaitFor([&] { return !thread.HasThread(); }));
    thread.Stop();
    EXPECT_EQ(thread.stops, 1);  // not called again

    // The thread can be started again after ending by itself.
    thread.stepLimit = -1;
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(WaitFor([&] { return thread.steps > 2; }));
    thread.Stop();
    EXPECT_EQ(thread.stops, 2);
}

TEST(ThreadBase, StopWaitsForTheCurrentStep)
{
    CountingThread thread;
    thread.stepSleepMs = 200;
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(WaitFor([&] { return thread.steps >= 1; }));
    thread.Stop();
    EXPECT_EQ(thread.stepsFinished, thread.steps);
    EXPECT_EQ(thread.stops, 1);
}

TEST(ThreadBase, ThreadOutlastingTheBoundedWaitIsNeverLeftRunning)
{
    // The thread is still starting when the bounded wait of about a second runs out: Stop
    // must neither kill it nor return while it may still touch the object.
    auto thread = std::make_unique<CountingThread>();
    thread->startSleepMs = 1300;
    ASSERT_TRUE(thread->Start());
    ASSERT_TRUE(WaitFor([&] { return thread->starts == 1; }));
    const auto before = Clock::now();
    thread->Stop();
    EXPECT_GE(Clock::now() - before, std::chrono::milliseconds(900));
    EXPECT_TRUE(thread->startFinished);
    EXPECT_EQ(thread->steps, 0);  // the stop flag was seen before any step
    EXPECT_EQ(thread->stops, 1);
    thread.reset();  // safe: nothing runs on it any more
}

TEST(ThreadBase, DestructorStopsARunningThread)
{
    std::atomic<int>* steps = nullptr;
    {
        CountingThread thread;
        steps = &thread.steps;
        ASSERT_TRUE(thread.Start());
        ASSERT_TRUE(WaitFor([&] { return *steps >= 1; }));
    }
    SUCCEED();
}

}  // namespace
