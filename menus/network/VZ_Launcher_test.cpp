// The launcher stand-in (vzlauncher) under a stand-in game: while the game runs, the block the
// game attaches to exists, private to the user, with the launcher's process id, the account and
// password of the private settings and the player name; afterwards it is gone; the launcher's
// path is recorded where the game's menu looks for it. It hears the game's play-by-mail notice
// while the game runs and prints only the sent file's name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "foundation/VZ_PortalLink.h"
#include "net/online/VZ_OnlineSettings.h"
#include "menus/network/VZ_LauncherTestSupport.h"
#include "platform/VZConfigFolderTest.h"
#include "platform/VZPlatformLocalMessage.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformSharedMemory.h"
#include "platform/VZPlatformText.h"

namespace VZR {
namespace {

class LauncherTest : public Testing::ConfigFolderTest {
protected:
    void SetUp() override
    {
        ConfigFolderTest::SetUp();
#ifndef VZ_LAUNCHER_PROGRAM
        GTEST_SKIP() << "vzlauncher is not built in this configuration";
#endif
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_OldRuntime = old != nullptr ? old : "";
        m_Runtime = m_Root + "/run";
        ::mkdir(m_Runtime.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", m_Runtime.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_OldRuntime.empty()) ::unsetenv("XDG_RUNTIME_DIR");
        else ::setenv("XDG_RUNTIME_DIR", m_OldRuntime.c_str(), 1);
        ConfigFolderTest::TearDown();
    }
    std::string m_Runtime, m_OldRuntime;
};

std::u16string FieldAt(const BYTE* block, size_t offset, size_t chars)
{
    std::u16string text;
    for (size_t i = 0; i < chars; ++i) {
        const char16_t c = char16_t(block[offset + 2 * i] | block[offset + 2 * i + 1] << 8);
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

// The launcher's block, as the game reads it; the launcher's process id it names (0 when it
// could not be read).
constexpr size_t kBlockBytes = 344;
int32_t ReadBlock(const Platform::SharedMemory& block, BYTE (&bytes)[kBlockBytes])
{
    int32_t pid = 0;
    if (block.Read(0, bytes, kBlockBytes)) std::memcpy(&pid, bytes + 4, 4);
    return pid;
}

TEST_F(LauncherTest, TheGameRunsUnderAPrivateBlockThatGoesWithIt)
{
#ifdef VZ_LAUNCHER_PROGRAM
    ASSERT_TRUE(VZ_OnlineSettings::SaveAccount(u"player a", u"pw a"));
    // The stand-in game waits until the test has looked at the block.
    Testing::LauncherUnderTest launcher;
    ASSERT_TRUE(launcher.Start(VZ_LAUNCHER_PROGRAM, m_Root, 7));

    Platform::SharedMemory block;
    ASSERT_TRUE(launcher.WaitForBlock(block));
    BYTE bytes[kBlockBytes] = {};
    ASSERT_EQ(ReadBlock(block, bytes), launcher.Pid());
    EXPECT_EQ(FieldAt(bytes, 10, 64), u"player a");
    EXPECT_EQ(FieldAt(bytes, 138, 35), u"pw a");
    EXPECT_EQ(FieldAt(bytes, 216, 64), u"player a");
    block.Close();
    // Another runtime folder sees no block.
    ::setenv("XDG_RUNTIME_DIR", (m_Root + "/elsewhere").c_str(), 1);
    ::mkdir((m_Root + "/elsewhere").c_str(), 0700);
    Platform::SharedMemory other;
    EXPECT_FALSE(other.Open(u"Glenvarra2011.exe"));
    ::setenv("XDG_RUNTIME_DIR", m_Runtime.c_str(), 1);

    // The game's notice is heard while the game runs; the folder of the sent file never reaches
    // the output, and a control character in its name is shown escaped.
    NotifyPortalPlayMailSent(u"/home/player a/tmp/VZT\u00e9\x1b[2J.tmp");
    const std::string heard = "vzlauncher: play-by-mail game sent: VZT\xc3\xa9\\u001B[2J.tmp\n";
    EXPECT_TRUE(launcher.WaitForPrinted(heard));
    EXPECT_EQ(launcher.Printed(), heard);
    const std::string socket = m_Runtime + "/zorvik2010/" + kPortalNoticeName;
    EXPECT_TRUE(std::filesystem::exists(socket));

    EXPECT_EQ(launcher.Release(), 7) << "the game's exit code";
    EXPECT_FALSE(block.Open(u"Glenvarra2011.exe")) << "the block goes with the game";
    EXPECT_FALSE(std::filesystem::exists(socket)) << "the listener goes with the game";
    const std::string log = launcher.Printed();
    for (const char* secret : {"player a", "pw a", "/home"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " was printed";

    Platform::RegistryKey key;
    ASSERT_TRUE(key.Open(Platform::RegistryRoot::LocalMachine, u"Software\\Tarvenn Games\\Velkhub"));
    WCHAR path[4096] = {};
    ASSERT_EQ(key.GetString(u"PortalPath", path, 4096), Platform::RegistryResult::Ok);
    EXPECT_EQ(Platform::ToUtf8(path), std::string(VZ_LAUNCHER_PROGRAM));
#endif
}

// A launcher killed outright leaves its block (with the password) behind: the next launcher takes
// it over instead of failing, and its block goes with it.
TEST_F(LauncherTest, ABlockLeftByAKilledLauncherIsTakenOver)
{
#ifdef VZ_LAUNCHER_PROGRAM
    ASSERT_TRUE(VZ_OnlineSettings::SaveAccount(u"player a", u"pw a"));
    const std::string firstFolder = m_Root + "/first", secondFolder = m_Root + "/second";
    std::filesystem::create_directories(firstFolder);
    std::filesystem::create_directories(secondFolder);
    Platform::SharedMemory block;
    {
        Testing::LauncherUnderTest first;
        ASSERT_TRUE(first.Start(VZ_LAUNCHER_PROGRAM, firstFolder, 0));
        ASSERT_TRUE(first.WaitForBlock(block));
        block.Close();
        first.Kill();
    }
    const std::string path = Platform::SharedMemory::PathFor(u"Glenvarra2011.exe");
    ASSERT_TRUE(std::filesystem::exists(path)) << "a killed launcher cannot remove its block";

    ASSERT_TRUE(VZ_OnlineSettings::SaveAccount(u"player b", u"pw b"));
    Testing::LauncherUnderTest second;
    ASSERT_TRUE(second.Start(VZ_LAUNCHER_PROGRAM, secondFolder, 5));
    ASSERT_TRUE(second.WaitForBlock(block));
    BYTE bytes[kBlockBytes] = {};
    EXPECT_EQ(ReadBlock(block, bytes), second.Pid());
    EXPECT_EQ(FieldAt(bytes, 138, 35), u"pw b");
    block.Close();
    EXPECT_EQ(second.Release(), 5) << "the game's exit code";
    EXPECT_FALSE(std::filesystem::exists(path));
#endif
}

// Junk from another program of the user (connections that send nothing, messages of no known
// form) neither delays nor crowds out the game's notice, and a direction override in a name is
// shown escaped rather than turning the line round.
TEST_F(LauncherTest, JunkDoesNotCrowdOutTheGamesNotice)
{
#ifdef VZ_LAUNCHER_PROGRAM
    Testing::LauncherUnderTest launcher;
    ASSERT_TRUE(launcher.Start(VZ_LAUNCHER_PROGRAM, m_Root, 0));
    Platform::SharedMemory block;
    ASSERT_TRUE(launcher.WaitForBlock(block));
    block.Close();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = Platform::LocalMessagePath(kPortalNoticeName);
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
    std::vector<int> idle;
    for (int i = 0; i < 100; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        idle.push_back(fd);
        if (i % 10 == 0) Platform::SendLocalMessage(kPortalNoticeName, "junk!!", 6);
    }
    NotifyPortalPlayMailSent(u"/tmp/VZT\u202Epmt.exe");
    const std::string heard = "vzlauncher: play-by-mail game sent: VZT\\u202Epmt.exe\n";
    EXPECT_TRUE(launcher.WaitForPrinted(heard)) << launcher.Printed();
    for (int fd : idle) ::close(fd);
    EXPECT_EQ(launcher.Release(), 0);
    EXPECT_EQ(launcher.Printed(), heard);
#endif
}

}  // namespace
}  // namespace VZR
