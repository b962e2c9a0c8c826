// The test programs' main: Google Test's own, with the crash trace installed first, so that a
// test that dies of a signal names the place in the test log.
#include <gtest/gtest.h>

#include "platform/VZPlatformCrashTrace.h"

int main(int argc, char** argv)
{
    VZR::Platform::InstallCrashTrace();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
