// The launcher stand-in (vzlauncher) under a stand-in game: while the game runs, the block the
// game attaches to exists, private to the user, with the launcher's process id, the account and
// password of the private settings and the player name; afterwards it is gone; the launcher's
// path is recorded where the game's menu looks for it. It hears the game's play-by-mail notice
// while the game runs and prints only the sent file's name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include "foundation/VZ_PortalLink.h"
#include "net/online/VZ_OnlineSettings.h"
#include "platform/VZConfigFolderTest.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformSharedMemory.h"
#include "platform/VZPlatformText.h"

extern char** environ;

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

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(LauncherTest, TheGameRunsUnderAPrivateBlockThatGoesWithIt)
{
#ifdef VZ_LAUNCHER_PROGRAM
    ASSERT_TRUE(VZ_OnlineSettings::SaveAccount(u"player a", u"pw a"));
    // The stand-in game waits until the test has looked at the block.
    const std::string go = m_Root + "/go";
    std::string script = "while [ ! -e '" + go + "' ]; do sleep 0.02; done; exit 7";
    char* argv[] = {const_cast<char*>(VZ_LAUNCHER_PROGRAM), const_cast<char*>("--game"), const_cast<char*>("/bin/sh"),
                    const_cast<char*>("--"), const_cast<char*>("-c"), script.data(), nullptr};
    // What the launcher prints goes to a file the test reads.
    const std::string printed = m_Root + "/printed.txt";
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    posix_spawn_file_actions_addopen(&output, 1, printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t launcher = 0;
    const int spawned = posix_spawn(&launcher, VZ_LAUNCHER_PROGRAM, &output, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&output);
    ASSERT_EQ(spawned, 0);

    Platform::SharedMemory block;
    for (int i = 0; i < 500 && !block.Open(u"Glenvarra2011.exe"); ++i) ::usleep(10000);
    ASSERT_TRUE(block.IsMapped());
    const BYTE* bytes = static_cast<const BYTE*>(block.GetData());
    int32_t pid = 0;
    std::memcpy(&pid, bytes + 4, 4);
    EXPECT_EQ(pid, launcher);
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
    for (int i = 0; i < 500 && ReadAll(printed).find(heard) == std::string::npos; ++i) ::usleep(10000);
    EXPECT_EQ(ReadAll(printed), heard);
    const std::string socket = m_Runtime + "/zorvik2010/" + kPortalNoticeName;
    EXPECT_TRUE(std::filesystem::exists(socket));

    std::ofstream(go) << "go";
    int status = 0;
    ASSERT_EQ(::waitpid(launcher, &status, 0), launcher);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7) << "the game's exit code";
    EXPECT_FALSE(block.Open(u"Glenvarra2011.exe")) << "the block goes with the game";
    EXPECT_FALSE(std::filesystem::exists(socket)) << "the listener goes with the game";
    const std::string log = ReadAll(printed);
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
