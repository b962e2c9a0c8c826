/*
 * Runs the system queries, the message box and the event class against the real machine. Figures
 * that differ between machines are checked by bounds and by how they relate, not by exact values.
 * The message box tests steer the code through environment variables, which belong to the whole
 * process, and the event test uses a second thread with generous time limits.
 */
#include "platform/VZPlatformMessageBox.h"
#include "platform/VZPlatformSystem.h"
#include "platform/VZPlatformThread.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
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
    // The folder must not exist, so that the file system query itself fails.
    EXPECT_FALSE(GetDiskSpace(u"/no/such/folder/anywhere", total, freeBytes));

    ProcessorInfo processor;
    GetProcessorInfo(processor);
    EXPECT_GE(processor.count, 1u);
    DWORD mhz = 0;
    if (GetProcessorMHz(mhz)) {  // a container may state no speed at all
        EXPECT_GE(mhz, 1u);
    }
    OsVersion os;
    ASSERT_TRUE(GetOsVersion(os));
    EXPECT_FALSE(os.name.empty());

    EXPECT_TRUE(IsProcessRunning(GetCurrentProcessId()));
    EXPECT_FALSE(IsProcessRunning(0));
}

TEST(PlatformSystem, MessageBoxWithoutDisplayGoesToStandardError)
{
    setenv("VZ_HEADLESS", "1", 1);
    // The capture redirects the descriptor, so text sent with a direct write call is caught as
    // well as stdio output.
    testing::internal::CaptureStderr();
    ShowMessageBox(u"Glenvarra2011.exe", u"Error: Application already running", MessageBoxIcon::Error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Glenvarra2011.exe: Error: Application already running\n");
}

// Only a box a person can answer may wait: a scripted run (a frame limit) or a headless one
// never blocks on it, whatever display is named.
TEST(PlatformSystem, MessageBoxWaitsOnlyWhereAPersonCanAnswer)
{
    // The order here must match the order of the values array in the loop below, because both are
    // indexed by the same i.
    const char* names[] = {"VZ_HEADLESS", "VZ_MAX_FRAMES", "DISPLAY", "WAYLAND_DISPLAY"};
    // The flag tells a variable that was unset from one set to an empty text, so each can be put
    // back as it was.
    std::vector<std::pair<std::string, bool>> saved;
    for (const char* name : names) {
        const char* value = getenv(name);
        saved.emplace_back(value ? value : "", value != nullptr);
    }
    // A null leaves the variable unset. The rows show that "0" for headless and an empty frame
    // limit do not prevent waiting, that "abc" as a limit does, and that empty display names count
    // as none.
    const struct {
        const char *headless, *maxFrames, *display, *wayland;
        bool waits;
    } cases[] = {
        {nullptr, nullptr, ":0", nullptr, true},       {"0", "", nullptr, "wayland-0", true},
        {"1", nullptr, ":0", nullptr, false},          {nullptr, "100", ":0", nullptr, false},
        {nullptr, "abc", nullptr, "wayland-0", false}, {nullptr, nullptr, "", "", false},
        {nullptr, nullptr, nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        const char* values[] = {c.headless, c.maxFrames, c.display, c.wayland};
        for (int i = 0; i < 4; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(MessageBoxCanWait(), c.waits)
            << (c.headless ? c.headless : "-") << " " << (c.maxFrames ? c.maxFrames : "-") << " "
            << (c.display ? c.display : "-");
    }
    for (int i = 0; i < 4; ++i) saved[i].second ? setenv(names[i], saved[i].first.c_str(), 1) : unsetenv(names[i]);
}

TEST(PlatformThread, AutoResetEventWakesOneWait)
{
    Event event;
    // Nothing has set the event yet, so this wait has to run out.
    EXPECT_FALSE(event.Wait(10));
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        event.Set();
    });
    // The setter fires after about 20 ms; 5000 ms is only a ceiling for a slow machine.
    EXPECT_TRUE(event.Wait(5000));
    setter.join();
    EXPECT_FALSE(event.Wait(0));  // the signal was consumed

    Event manual(true, true);
    // Two successful waits in a row show that this event stays signalled until Reset.
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(0));
}
