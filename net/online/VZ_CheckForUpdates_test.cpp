/*
 * Tests the update check from end to end: each test starts a peer as the service, writes a local
 * version file and the version the peer is to report, then compares the check's two flags with
 * what is expected. One test calls RunCheck directly for a table of version files; the other runs
 * the check on its own thread to see its waits and its stop.
 */
#include "net/online/VZ_CheckForUpdates.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "net/online/VZ_ServicePeer_test.h"

namespace VZR {
namespace {

using namespace std::chrono_literals;

class UpdateCheckTest : public Testing::ServicePeerTest {
protected:
    void WriteVersionFile(std::vector<BYTE> bytes)
    {
        std::filesystem::create_directories(m_Root + "/data");
        std::ofstream(m_Root + "/data/VZVers.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::u16string DataRoot() const
    {
        const std::string root = m_Root + "/data";
        return std::u16string(root.begin(), root.end());
    }
    // Runs the check to its end (a thread that ends by itself marks itself stopped).
    void Run(VZ_CheckForUpdates& check)
    {
        // A failed ASSERT leaves only this helper, which must return void for it, so the calling
        // test goes on.
        ASSERT_TRUE(check.Start());
        for (int i = 0; i < 10000 && !check.IsStopRequested(); ++i) std::this_thread::sleep_for(1ms);
        check.Stop();
    }
};

TEST_F(UpdateCheckTest, TheEntryShowsOnlyForANewerVersion)
{
    StartPeer();
    struct Case {
        std::vector<BYTE> file;
        const char* service;
        // asked tells a check that gave up at the file from one that asked and found nothing
        // newer.
        bool asked, update;
    };
    const Case cases[] = {
        {{8, 0, 0, 0, 7, 0, 0, 0, 99, 99, 99, 99}, "7", true, false},  // equal; bytes past L ignored
        {{8, 0, 0, 0, 7, 0, 0, 0}, "8", true, true},
        {{8, 0, 0, 0, 7, 0}, "8", false, false},  // shorter than L
        {{0, 0, 0, 0, 7, 0, 0, 0}, "8", false, false},
        {{8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, "0", true, true},  // signed: -1 < 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        WriteVersionFile(c.file);
        WritePeerFile("version", c.service);
        VZ_CheckForUpdates check(m_xSettings, DataRoot());
        check.SetWaitMs(20);
        check.RunCheck();
        EXPECT_EQ(check.WasRequestSent(), c.asked);
        EXPECT_EQ(check.IsUpdateAvailable(), c.update);
    }
}

TEST_F(UpdateCheckTest, ASilentServiceIsLeftAfterTheWaitsAndAStopEndsThemAtOnce)
{
    StartPeer("never-reply", 60000);
    WriteVersionFile({8, 0, 0, 0, 7, 0, 0, 0});
    WritePeerFile("version", "9");
    VZ_CheckForUpdates check(m_xSettings, DataRoot());
    check.SetWaitMs(20);  // 21 waits of 20 ms stand for the 21 seconds
    Run(check);
    EXPECT_TRUE(check.WasRequestSent());
    EXPECT_FALSE(check.IsUpdateAvailable());

    VZ_CheckForUpdates stopped(m_xSettings, DataRoot());
    ASSERT_TRUE(stopped.Start());
    // Stopping only once the request went out makes the stop fall into the waits, not before them.
    for (int i = 0; i < 5000 && !stopped.WasRequestSent(); ++i) std::this_thread::sleep_for(1ms);
    const auto start = std::chrono::steady_clock::now();
    stopped.Stop();
    // This check keeps the default wait of 1000 ms, so sitting out all 21 would take 21 s and
    // break the 5 s limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the 21 s of waits are not sat out";
    EXPECT_FALSE(stopped.IsUpdateAvailable());
}

}  // namespace
}  // namespace VZR
