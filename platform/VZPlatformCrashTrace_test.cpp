#include "platform/VZPlatformCrashTrace.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

// The faults below have external linkage and are never inlined, so that the trace can name them
// through the test program's exported symbols.
namespace VZR::CrashTraceFaults {

volatile uintptr_t g_badAddress = 16;
volatile int g_depthNeverReached = -1;

__attribute__((noinline)) void StoreThroughBadAddress()
{
    *reinterpret_cast<volatile int*>(g_badAddress) = 1;
}

__attribute__((noinline)) void StoreOnAnotherThread()
{
    std::thread([] { StoreThroughBadAddress(); }).join();
}

__attribute__((noinline)) void AbortNow()
{
    std::abort();
}

// Each frame keeps a buffer alive past the call, so the recursion is neither folded nor a loop.
__attribute__((noinline)) int RecurseWithoutEnd(int depth)
{
    volatile char buffer[1024];
    buffer[0] = static_cast<char>(depth);
    if (depth == g_depthNeverReached) return 0;
    return RecurseWithoutEnd(depth + 1) + buffer[0];
}

__attribute__((noinline)) void OverflowTheStack()
{
    RecurseWithoutEnd(0);
}

}  // namespace VZR::CrashTraceFaults

namespace {

using namespace VZR::CrashTraceFaults;
using VZR::Platform::InstallCrashTrace;

struct FatalCase {
    const char* what;
    void (*fault)();
    int signal;
    const char* trace;  // what stderr must hold before the program dies of the signal
};

TEST(CrashTrace, AFatalSignalPrintsItsPlaceAndStillKillsWithIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const FatalCase cases[] = {
        {"bad address", StoreThroughBadAddress, SIGSEGV,
         "Fatal signal 11 \\(SIGSEGV\\) at address 0x10 in thread [0-9]+, process [0-9]+; its stack:"
         ".*StoreThroughBadAddress.*end of stack"},
        {"bad address on another thread", StoreOnAnotherThread, SIGSEGV,
         "Fatal signal 11 \\(SIGSEGV\\) at address 0x10.*StoreThroughBadAddress"},
        {"abort", AbortNow, SIGABRT, "Fatal signal 6 \\(SIGABRT\\) in thread.*\\(abort\\+"},
        // The handler runs on the alternate stack, so a stack overflow is reported as well.
        {"stack overflow", OverflowTheStack, SIGSEGV, "Fatal signal 11 \\(SIGSEGV\\).*RecurseWithoutEnd"},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (!InstallCrashTrace()) {
            // A sanitized build leaves the report to the sanitizer, which must still come (the
            // sanitizers leave an abort alone).
            if (c.signal != SIGABRT) {
                EXPECT_DEATH(c.fault(), "Sanitizer");
            }
            continue;
        }
        EXPECT_EXIT((InstallCrashTrace(), c.fault()), ::testing::KilledBySignal(c.signal), c.trace);
    }
}

}  // namespace
