#include "platform/VZPlatformMessageBox.h"
#include "platform/VZPlatformSystem.h"
#include "platform/VZPlatformThread.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace VZR::Platform;

TEST(PlatformSystem, ReportsMemoryDiskAndProcesses)
{
    MemoryInfo memory;
    ASSERT_TRUE(GetMemoryInfo(memory));
    EXPECT_GT(memory.totalPhysical, 16u << 20);
    EXPECT_GT(memory.availablePhysical, 0u);
    EXPECT_LE(memory.availablePhysical, memory.totalPhysical);
    EXPECT_GT(memory.processWorkingSet, 0u);

    UINT64 total = 0, freeBytes = 0;
    const std::u16string folder = GetCurrentFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(GetDiskSpace(folder.c_str(), total, freeBytes));
    EXPECT_GT(total, 0u);
    EXPECT_LE(freeBytes, total);
    EXPECT_FALSE(GetDiskSpace(u"/no/such/folder/anywhere", total, freeBytes));

    ProcessorInfo processor;
    GetProcessorInfo(processor);
    EXPECT_GE(processor.count, 1u);
    OsVersion os;
    ASSERT_TRUE(GetOsVersion(os));
    EXPECT_FALSE(os.name.empty());

    EXPECT_TRUE(IsProcessRunning(GetCurrentProcessId()));
    EXPECT_FALSE(IsProcessRunning(0));
}

TEST(PlatformSystem, MessageBoxWithoutDisplayGoesToStandardError)
{
    setenv("VZ_HEADLESS", "1", 1);
    testing::internal::CaptureStderr();
    ShowMessageBox(u"Glenvarra2011.exe", u"Error: Application already running", MessageBoxIcon::Error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Glenvarra2011.exe: Error: Application already running\n");
}

TEST(PlatformThread, AutoResetEventWakesOneWait)
{
    Event event;
    EXPECT_FALSE(event.Wait(10));
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        event.Set();
    });
    EXPECT_TRUE(event.Wait(5000));
    setter.join();
    EXPECT_FALSE(event.Wait(0));  // the signal was consumed

    Event manual(true, true);
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(0));
}
