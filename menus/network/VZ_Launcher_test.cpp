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

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/VZ_PortalLink.h"
#include "net/online/VZ_OnlineSettings.h"
#include "menus/network/VZ_LauncherTestSupport.h"
#include "platform/VZConfigFolderTest.h"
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

TEST_F(LauncherTest, TheGameRunsUnderAPrivateBlockThatGoesWithIt)
{
#ifdef VZ_LAUNCHER_PROGRAM
    ASSERT_TRUE(VZ_OnlineSettings::SaveAccount(u"player a", u"pw a"));
    // The stand-in game waits until the test has looked at the block.
    Testing::LauncherUnderTest launcher;
    ASSERT_TRUE(launcher.Start(VZ_LAUNCHER_PROGRAM, m_Root, 7));

    Platform::SharedMemory block;
    ASSERT_TRUE(launcher.WaitForBlock(block));
    const BYTE* bytes = static_cast<const BYTE*>(block.GetData());
    int32_t pid = 0;
    std::memcpy(&pid, bytes + 4, 4);
    EXPECT_EQ(pid, launcher.Pid());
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

    // The game's notice is heard while the game runs; the folder of the sent file and a control
    // character in its name never reach the output.
    NotifyPortalPlayMailSent(u"/home/player a/tmp/VZT\u00e9\x1b[2J.tmp");
    const std::string heard = "vzlauncher: play-by-mail game sent: VZT\xc3\xa9?[2J.tmp\n";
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

} // namespace
} // namespace VZR
