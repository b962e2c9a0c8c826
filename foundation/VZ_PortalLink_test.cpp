#include "foundation/VZ_PortalLink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/VZ_Log.h"
#include "platform/VZPlatformSystem.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"

using namespace VZR;

namespace {

// A name no other test run uses.
std::u16string UniqueName(const char* stem)
{
    return Platform::ToUtf16(std::string(stem) + "-" + std::to_string(::getpid()));
}

void PutInt(Platform::SharedMemory& block, size_t offset, INT value)
{
    std::memcpy(static_cast<BYTE*>(block.GetData()) + offset, &value, sizeof value);
}

INT GetInt(const Platform::SharedMemory& block, size_t offset)
{
    INT value = 0;
    std::memcpy(&value, static_cast<const BYTE*>(block.GetData()) + offset, sizeof value);
    return value;
}

void PutText(Platform::SharedMemory& block, size_t offset, const std::u16string& text, size_t chars)
{
    std::memcpy(static_cast<BYTE*>(block.GetData()) + offset, text.data(), chars * sizeof(WCHAR));
}

// The id of a process that has ended.
DWORD EndedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<DWORD>(child);
}

class PortalLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scratch = std::make_unique<VZR::TestSupport::ScopedTempFolder>("vz-portal");
        ASSERT_TRUE(m_scratch->IsMade());
        m_folder = m_scratch->Path();
        ASSERT_TRUE(OpenLogFile(u"test\n", Platform::ToUtf16(m_folder).c_str()));
        m_mutexName = UniqueName("Glenvarra 2011 test");
        m_blockName = UniqueName("Glenvarra2011.exe");
    }
    void TearDown() override
    {
        CloseLogFile();
        m_scratch.reset();
    }

    std::string ReadLog() const
    {
        std::ifstream in(m_folder + "/LOGFILES/LOGFILE.TXT", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A launcher's block with the given launcher process.
    void CreateBlock(Platform::SharedMemory& block, DWORD launcher, size_t size = 512)
    {
        ASSERT_TRUE(block.Create(m_blockName.c_str(), size));
        PutInt(block, VZ_PortalLink::kLauncherProcessOffset, static_cast<INT>(launcher));
    }

    std::unique_ptr<VZR::TestSupport::ScopedTempFolder> m_scratch;
    std::string m_folder;
    std::u16string m_mutexName;
    std::u16string m_blockName;
};

TEST_F(PortalLinkTest, WithoutALauncherTheGameRunsUnlinked)
{
    VZ_PortalLink link;
    ASSERT_TRUE(link.CreateInstanceMutex(m_mutexName.c_str()));
    EXPECT_EQ(link.GetStatus(), VZ_PortalLink::kStatusUnlinked);
    EXPECT_FALSE(link.Attach(m_blockName.c_str()));
    EXPECT_EQ(link.GetStatus(), VZ_PortalLink::kStatusNoMapping);
    EXPECT_FALSE(link.IsConnected());
    WCHAR name[256] = u"untouched";
    EXPECT_FALSE(link.GetAccountName(name, 256));
    EXPECT_EQ(std::u16string(name), u"untouched");
    const std::string log = ReadLog();
    EXPECT_NE(log.find("Attempting connection to portal...\r\n   Failed to open mapping\r\n"), std::string::npos) << log;
    // A second attach is refused outside status 3.
    EXPECT_FALSE(link.Attach(m_blockName.c_str()));
    link.Detach();
}

TEST_F(PortalLinkTest, OneCopyHoldsTheMutex)
{
    VZ_PortalLink first, second;
    ASSERT_TRUE(first.CreateInstanceMutex(m_mutexName.c_str()));
    EXPECT_FALSE(second.CreateInstanceMutex(m_mutexName.c_str()));
    EXPECT_EQ(second.GetStatus(), VZ_PortalLink::kStatusAlreadyRunning);
    EXPECT_FALSE(second.Attach(m_blockName.c_str()));
    first.Detach();
    VZ_PortalLink third;
    EXPECT_TRUE(third.CreateInstanceMutex(m_mutexName.c_str()));
    third.Detach();
}

TEST_F(PortalLinkTest, BlockOfAnEndedLauncherIsLeftAlone)
{
    Platform::SharedMemory block;
    CreateBlock(block, EndedProcessId());
    VZ_PortalLink link;
    ASSERT_TRUE(link.CreateInstanceMutex(m_mutexName.c_str()));
    EXPECT_FALSE(link.Attach(m_blockName.c_str()));
    EXPECT_EQ(link.GetStatus(), VZ_PortalLink::kStatusNoLauncher);
    WCHAR name[256];
    EXPECT_FALSE(link.GetPlayerName(name, 256));  // unmapped again
    EXPECT_EQ(GetInt(block, VZ_PortalLink::kGameStateOffset), 0);
    EXPECT_NE(ReadLog().find("   Failed to open process\r\n"), std::string::npos);
    link.Detach();
}

TEST_F(PortalLinkTest, TooSmallABlockIsRefused)
{
    Platform::SharedMemory block;
    CreateBlock(block, Platform::GetCurrentProcessId(), 100);
    VZ_PortalLink link;
    ASSERT_TRUE(link.CreateInstanceMutex(m_mutexName.c_str()));
    EXPECT_FALSE(link.Attach(m_blockName.c_str()));
    EXPECT_EQ(link.GetStatus(), VZ_PortalLink::kStatusMapFailed);
    link.Detach();
}

TEST_F(PortalLinkTest, LinkedGameReadsTheAccountAndSignsOff)
{
    Platform::SharedMemory block;
    CreateBlock(block, Platform::GetCurrentProcessId(), 260);
    // The launcher's block is private to the user.
    struct stat st{};
    // "zorvik2010.<runtime folder's tag>.<name>"
    std::string shm;
    const std::string suffix = "." + Platform::ToUtf8(m_blockName);
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm")) {
        const std::string file = entry.path().filename().string();
        if (file.starts_with("zorvik2010.") && file.ends_with(suffix)) shm = entry.path().string();
    }
    ASSERT_FALSE(shm.empty());
    ASSERT_EQ(::stat(shm.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A name that fills its field without a terminator; a password; a player name that runs
    // to the end of the block.
    PutText(block, VZ_PortalLink::kAccountNameOffset, std::u16string(64, u'n'), 64);
    PutText(block, VZ_PortalLink::kAccountPasswordOffset, u"secret", 7);
    PutText(block, VZ_PortalLink::kPlayerNameOffset, std::u16string(22, u'p'), 22);

    VZ_PortalLink link;
    ASSERT_TRUE(link.CreateInstanceMutex(m_mutexName.c_str()));
    ASSERT_TRUE(link.Attach(m_blockName.c_str()));
    EXPECT_TRUE(link.IsConnected());
    EXPECT_EQ(GetInt(block, VZ_PortalLink::kGameStateOffset), 2);

    WCHAR text[256];
    ASSERT_TRUE(link.GetAccountName(text, 256));
    EXPECT_EQ(std::u16string(text), std::u16string(64, u'n'));
    ASSERT_TRUE(link.GetAccountPassword(text, 256));
    EXPECT_EQ(std::u16string(text), u"secret");
    ASSERT_TRUE(link.GetPlayerName(text, 256));
    EXPECT_EQ(std::u16string(text), std::u16string(22, u'p'));
    ASSERT_TRUE(link.GetAccountName(text, 5));
    EXPECT_EQ(std::u16string(text), u"nnnn");

    link.Detach();
    EXPECT_EQ(GetInt(block, VZ_PortalLink::kGameStateOffset), 3);
    EXPECT_EQ(GetInt(block, VZ_PortalLink::kEndedFlagOffset), 1);
    EXPECT_FALSE(link.GetAccountName(text, 256));
    const std::string log = ReadLog();
    EXPECT_NE(log.find("   Connection established\r\n"), std::string::npos);
    EXPECT_EQ(log.find("secret"), std::string::npos);
}

TEST_F(PortalLinkTest, EndedFlagSetByTheLauncherIsKept)
{
    Platform::SharedMemory block;
    CreateBlock(block, Platform::GetCurrentProcessId());
    PutInt(block, VZ_PortalLink::kEndedFlagOffset, 5);
    VZ_PortalLink link;
    ASSERT_TRUE(link.CreateInstanceMutex(m_mutexName.c_str()));
    ASSERT_TRUE(link.Attach(m_blockName.c_str()));
    link.Detach();
    EXPECT_EQ(GetInt(block, VZ_PortalLink::kGameStateOffset), 3);
    EXPECT_EQ(GetInt(block, VZ_PortalLink::kEndedFlagOffset), 5);
}

TEST_F(PortalLinkTest, LauncherPathFromItsKey)
{
    setenv("VZ_CONFIG_DIR", m_folder.c_str(), 1);
    const WCHAR* kKey = u"Software\\Tarvenn Games\\Velkhub";
    struct Case {
        const char16_t* portalPath;
        const char16_t* path;
        const char16_t* expected;  // null: no path
    };
    const Case cases[] = {
        {u"C:\\Velkhub\\Portal.exe", u"D:\\Other", u"C:\\Velkhub\\Portal.exe"},
        {nullptr, u"C:\\Program Files\\Velkhub", u"C:\\Program Files\\Velkhub\\Velkhub.exe"},
        {nullptr, u"C:\\Program Files\\Velkhub\\", u"C:\\Program Files\\Velkhub\\Velkhub.exe"},
        {nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Platform::RegistryKey writer;
        ASSERT_TRUE(writer.Create(Platform::RegistryRoot::LocalMachine, kKey));
        writer.DeleteValue(u"PortalPath");
        writer.DeleteValue(u"Path");
        if (c.portalPath) writer.SetString(u"PortalPath", c.portalPath);
        if (c.path) writer.SetString(u"Path", c.path);

        Platform::RegistryKey key;
        ASSERT_TRUE(key.Open(Platform::RegistryRoot::LocalMachine, kKey));
        WCHAR output[MAX_PATH] = u"";
        EXPECT_EQ(GetLauncherPath(output, key), c.expected != nullptr);
        EXPECT_FALSE(key.IsOpen());
        if (c.expected) {
            EXPECT_EQ(std::u16string(output), c.expected);
        }
    }
    unsetenv("VZ_CONFIG_DIR");
}

}  // namespace

namespace {
// A private runtime folder of the test's own (XDG_RUNTIME_DIR), restored afterwards.
class PortalNoticeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scratch = std::make_unique<VZR::TestSupport::ScopedTempFolder>("vz-notice");
        ASSERT_TRUE(m_scratch->IsMade());
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_hadOld = old != nullptr;
        if (old) m_old = old;
        ::setenv("XDG_RUNTIME_DIR", m_scratch->Path().c_str(), 1);
        m_folder = m_scratch->Path() + "/zorvik2010";
    }
    void TearDown() override
    {
        if (m_hadOld) ::setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        m_scratch.reset();
    }
    std::unique_ptr<VZR::TestSupport::ScopedTempFolder> m_scratch;
    std::string m_folder;
    std::string m_old;
    bool m_hadOld = false;
};

std::vector<BYTE> Utf16(const std::u16string& text, bool terminator = true)
{
    std::vector<BYTE> bytes;
    for (char16_t c : text) bytes.insert(bytes.end(), {BYTE(c & 0xFF), BYTE(c >> 8)});
    if (terminator) bytes.insert(bytes.end(), {0, 0});
    return bytes;
}
}  // namespace

TEST_F(PortalNoticeTest, TheListenerHearsTheSentPathOnlyWhileItListens)
{
    NotifyPortalPlayMailSent(u"/tmp/nobody listens.tmp");  // returns at once, nothing queued

    VZ_PortalNoticeListener listener;
    ASSERT_TRUE(listener.Start());
    std::u16string text;
    EXPECT_FALSE(listener.WaitForPlayMailSent(text, 0)) << "a notice sent with no listener is gone";

    struct stat folder{}, socket{};
    ASSERT_EQ(::stat(m_folder.c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((m_folder + "/" + kPortalNoticeName).c_str(), &socket), 0);
    EXPECT_EQ(socket.st_mode & 0777, 0600u);

    NotifyPortalPlayMailSent(u"/tmp/VZT\u00e9 1.tmp");
    ASSERT_TRUE(listener.WaitForPlayMailSent(text, 2000));
    EXPECT_EQ(text, u"/tmp/VZT\u00e9 1.tmp");

    // A folder others can look into is not private: nothing goes out, nothing listens.
    ASSERT_EQ(::chmod(m_folder.c_str(), 0750), 0);
    NotifyPortalPlayMailSent(u"/tmp/leaked.tmp");
    VZ_PortalNoticeListener second;
    EXPECT_FALSE(second.Start());
    ASSERT_EQ(::chmod(m_folder.c_str(), 0700), 0);
    EXPECT_FALSE(listener.WaitForPlayMailSent(text, 0));

    listener.Stop();
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/" + kPortalNoticeName));
    std::ofstream(m_folder + "/" + kPortalNoticeName) << "not a socket";
    EXPECT_FALSE(listener.Start()) << "a file that is not a socket is left alone";
}

TEST_F(PortalNoticeTest, OnlyWellFormedNoticesAreRead)
{
    const struct {
        const char* name;
        std::vector<BYTE> message;
        bool ok;
        std::u16string text;
    } cases[] = {
        {"notice", Utf16(u"::sent::/tmp/a"), true, u"/tmp/a"},
        {"empty path", Utf16(u"::sent::"), true, u""},
        {"other verb", Utf16(u"::open::/tmp/a"), false, u""},
        {"no terminator", Utf16(u"::sent::/tmp/a", false), false, u""},
        {"zero inside", Utf16(std::u16string(u"::sent::/tmp\0/a", 15)), false, u""},
        {"odd length", {':', 0, ':'}, false, u""},
        {"empty", {}, false, u""},
    };
    for (const auto& c : cases) {
        std::u16string text;
        EXPECT_EQ(VZ_PortalNoticeListener::ParseNotice(c.message, text), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(text, c.text) << c.name;
        }
    }
}
