// The application with an online service set: start-up's update check finds a newer version
// for the main menu, the presence thread reports what the screens set, and shutdown stops
// both. The service is the loopback tool, started as a child process.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "app/VZ_AppTestSupport.h"
#include "net/online/VZ_OnlineSettings.h"
#include "net/online/VZ_ServicePeerProcess_test.h"
#include "platform/VZTestFolders.h"

namespace VZR {
namespace {

using namespace std::chrono_literals;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ApplicationOnlineTest, StartUpChecksTheVersionAndThePresenceThreadReportsUntilShutdown)
{
#ifndef VZ_SERVICE_PROGRAM
    GTEST_SKIP() << "vzservice is not built in this configuration";
#else
    TestSupport::ScopedTempFolder scratch("vz-app-online");
    ASSERT_TRUE(scratch.IsMade());
    const std::string folder = scratch.Path();
    Testing::ServicePeerProcess service;
    bool started = false;
    auto app = AppTest::StartApplication(folder, started, [&](Zorvik2GameApplication&) {
        // The settings store is the application's own (its folder's config) from here on.
        ASSERT_TRUE(service.Start(VZ_SERVICE_PROGRAM, folder + "/service"));
        std::ofstream(folder + "/service/version") << 2000;
        std::ofstream(folder + "/service/accounts.txt") << "walker\tpass word\n";
        const char version[8] = {8, 0, 0, 0, 0x01, 0x04, 0, 0};  // 1025
        std::ofstream(folder + "/VZVers.bin", std::ios::binary).write(version, sizeof version);
        VZ_OnlineSettings settings;
        settings.sHost = "127.0.0.1";
        settings.uPort = service.GetPort();
        settings.sFingerprint = service.GetFingerprint();
        ASSERT_TRUE(settings.Save());
        ASSERT_TRUE(VZ_OnlineSettings::SaveAccount(u"walker", u"pass word"));
    });
    ASSERT_TRUE(started);

    for (int i = 0; i < 5000 && !app->VIsUpdateAvailable(); ++i) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(app->VIsUpdateAvailable()) << "2000 is newer than 1025";

    app->SetPresenceState(VZ_GlobalNetwork::kPresenceNetworkPlay);
    const std::string expected = "walker\t2\tverified\n";
    for (int i = 0; i < 5000 && ReadText(folder + "/service/presences.txt") != expected; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(ReadText(folder + "/service/presences.txt"), expected);

    const auto start = std::chrono::steady_clock::now();
    AppTest::StopApplication(app);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "shutdown does not sit out the threads' waits";
#endif
}

}  // namespace
}  // namespace VZR
