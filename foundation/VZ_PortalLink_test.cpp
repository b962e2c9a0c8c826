/*
 * Tests the launcher link and the play-by-mail notices, with the test itself playing the launcher.
 * The link tests create the shared block, fill its fields at the offsets of VZ_PortalLink, take a
 * link through mutex, Attach and Detach, and then read back the block and the log. The notice
 * tests send and listen inside a runtime folder of their own. Names carry the process id, so runs
 * side by side do not meet, but tests within one run share them and must let go of what they took.
 */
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
#include "platform/VZPlatformNamedMutex.h"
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

// ASSERT_TRUE returns from this helper only; the calling test is marked failed but carries on.
void PutInt(Platform::SharedMemory& block, size_t offset, INT value)
{
    ASSERT_TRUE(block.Write(offset, &value, sizeof value));
}

INT GetInt(const Platform::SharedMemory& block, size_t offset)
{
    INT value = 0;
    // EXPECT, because an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(block.Read(offset, &value, sizeof value));
    return value;
}

// The count decides whether the terminator goes along: u"secret" with 7 includes it, 64 letters
// with 64 leave the field unterminated.
void PutText(Platform::SharedMemory& block, size_t offset, const std::u16string& text, size_t chars)
{
    ASSERT_TRUE(block.Write(offset, text.data(), chars * sizeof(WCHAR)));
}

// The password field as the block holds it.
std::u16string PasswordInBlock(const Platform::SharedMemory& block)
{
    // 35 characters, the whole field. The result stops at the first zero, so a wiped field
    // compares equal to an empty string.
    char16_t field[35] = {};
    EXPECT_TRUE(block.Read(VZ_PortalLink::kAccountPasswordOffset, field, sizeof field));
    return std::u16string(field, std::char_traits<char16_t>::length(field));
}

// The id of a process that has ended.
DWORD EndedProcessId()
{
    const pid_t child = ::fork();
    // _exit skips the exit handlers and buffered output the child inherited from the test program.
    if (child == 0) ::_exit(0);
    // Waiting for the child reaps it; until then its id would still belong to a zombie process.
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
        // The log goes to this test's own folder, so ReadLog finds no lines of another test.
        ASSERT_TRUE(OpenLogFile(u"test\n", Platform::ToUtf16(m_folder).c_str()));
        // TearDown removes this mutex's lock file, whose name has underscores for the spaces.
        // Change the two together.
        m_mutexName = UniqueName("Glenvarra 2011 test");
        m_blockName = UniqueName("Glenvarra2011.exe");
    }
    void TearDown() override
    {
        // The log is closed before the folder that holds it is removed.
        CloseLogFile();
        m_scratch.reset();
        // The lock file outlives its lock by design: the test's own goes with the test.
        ::unlink(
            (Platform::GetRuntimeFolder() + "/Glenvarra_2011_test-" + std::to_string(::getpid()) + ".lock").c_str());
    }

    std::string ReadLog() const
    {
        // Binary mode keeps the "\r\n" line ends that the tests compare.
        std::ifstream in(m_folder + "/LOGFILES/LOGFILE.TXT", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A launcher's block with the given launcher process.
    void CreateBlock(Platform::SharedMemory& block, DWORD launcher, size_t size = 512)
    {
        // The block object belongs to the test, so its contents can still be checked after the
        // link has closed its own view.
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
    // No block was created, so Attach fails at its first step, opening the name.
    EXPECT_FALSE(link.Attach(m_blockName.c_str()));
    EXPECT_EQ(link.GetStatus(), VZ_PortalLink::kStatusNoMapping);
    EXPECT_FALSE(link.IsConnected());
    // Filled beforehand to show that a getter returning false leaves the buffer alone.
    WCHAR name[256] = u"untouched";
    EXPECT_FALSE(link.GetAccountName(name, 256));
    EXPECT_EQ(std::u16string(name), u"untouched");
    const std::string log = ReadLog();
    // The code logs plain "\n"; the file is expected to hold "\r\n".
    EXPECT_NE(log.find("Attempting connection to portal...\r\n   Failed to open mapping\r\n"), std::string::npos)
        << log;
    // A second attach is refused outside status 3.
    EXPECT_FALSE(link.Attach(m_blockName.c_str()));
    // Detaching is also valid without a block; it then just releases the mutex.
    link.Detach();
}

TEST_F(PortalLinkTest, OneCopyHoldsTheMutex)
{
    VZ_PortalLink first, second;
    ASSERT_TRUE(first.CreateInstanceMutex(m_mutexName.c_str()));
    EXPECT_FALSE(second.CreateInstanceMutex(m_mutexName.c_str()));
    EXPECT_EQ(second.GetStatus(), VZ_PortalLink::kStatusAlreadyRunning);
    // This link is in status 2, so Attach returns before it looks for a block.
    EXPECT_FALSE(second.Attach(m_blockName.c_str()));
    first.Detach();
    // A third link can take the name only if Detach really released it.
    VZ_PortalLink third;
    EXPECT_TRUE(third.CreateInstanceMutex(m_mutexName.c_str()));
    third.Detach();
}

TEST_F(PortalLinkTest, BlockOfAnEndedLauncherIsLeftAlone)
{
    Platform::SharedMemory block;
    CreateBlock(block, EndedProcessId());
    // Six letters and the terminator. The password is there so that the wipe can be seen below.
    PutText(block, VZ_PortalLink::kAccountPasswordOffset, u"secret", 7);
    VZ_PortalLink link;
    ASSERT_TRUE(link.CreateInstanceMutex(m_mutexName.c_str()));
    EXPECT_FALSE(link.Attach(m_blockName.c_str()));
    EXPECT_EQ(link.GetStatus(), VZ_PortalLink::kStatusNoLauncher);
    // Left unset on purpose: the getter must return false without reading or writing it.
    WCHAR name[256];
    EXPECT_FALSE(link.GetPlayerName(name, 256));  // unmapped again
    // Still 0, because the linked state is written only after the launcher check has passed.
    EXPECT_EQ(GetInt(block, VZ_PortalLink::kGameStateOffset), 0);
    EXPECT_EQ(PasswordInBlock(block), u"") << "a dead launcher's password serves no one";
    EXPECT_NE(ReadLog().find("   Failed to open process\r\n"), std::string::npos);
    link.Detach();
}

TEST_F(PortalLinkTest, TooSmallABlockIsRefused)
{
    Platform::SharedMemory block;
    // The launcher id at offset 4 fits in 100 bytes and names a running process, so only the size,
    // below 216, can cause the refusal.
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
    // 260 - 216 = 44 bytes, exactly the 22 characters of the player name used below, with no room
    // for a terminator.
    CreateBlock(block, Platform::GetCurrentProcessId(), 260);
    // The launcher's block is private to the user, in the user's runtime folder.
    struct stat st {};
    const std::string path = Platform::SharedMemory::PathFor(m_blockName.c_str());
    // rfind with position 0 can match only at the start, so this checks a prefix: the file lies in
    // the runtime folder.
    ASSERT_EQ(path.rfind(Platform::GetRuntimeFolder() + "/", 0), 0u) << path;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 lets only the owner read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A name that fills its field without a terminator; a password; a player name that runs
    // to the end of the block.
    PutText(block, VZ_PortalLink::kAccountNameOffset, std::u16string(64, u'n'), 64);
    // The password lies directly behind the unterminated account name, so a getter that ran past
    // its field would show it.
    PutText(block, VZ_PortalLink::kAccountPasswordOffset, u"secret", 7);
    PutText(block, VZ_PortalLink::kPlayerNameOffset, std::u16string(22, u'p'), 22);

    VZ_PortalLink link;
    ASSERT_TRUE(link.CreateInstanceMutex(m_mutexName.c_str()));
    ASSERT_TRUE(link.Attach(m_blockName.c_str()));
    EXPECT_TRUE(link.IsConnected());
    EXPECT_EQ(GetInt(block, VZ_PortalLink::kGameStateOffset), 2);

    WCHAR text[256];
    ASSERT_TRUE(link.GetAccountName(text, 256));
    // 64 letters and nothing of the password behind them: the copy ended at offset 138.
    EXPECT_EQ(std::u16string(text), std::u16string(64, u'n'));
    ASSERT_TRUE(link.GetAccountPassword(text, 256));
    EXPECT_EQ(std::u16string(text), u"secret");
    ASSERT_TRUE(link.GetPlayerName(text, 256));
    // Ends with the block, where no terminator stands; CopyText adds its own.
    EXPECT_EQ(std::u16string(text), std::u16string(22, u'p'));
    // A buffer of 5 takes 4 letters and the terminator.
    ASSERT_TRUE(link.GetAccountName(text, 5));
    EXPECT_EQ(std::u16string(text), u"nnnn");

    link.Detach();
    // Read through the test's own view, as a launcher would see it after the game has gone.
    EXPECT_EQ(GetInt(block, VZ_PortalLink::kGameStateOffset), 3);
    EXPECT_EQ(GetInt(block, VZ_PortalLink::kEndedFlagOffset), 1);
    EXPECT_EQ(PasswordInBlock(block), u"") << "the password does not outlive the game's use of it";
    EXPECT_FALSE(link.GetAccountName(text, 256));
    const std::string log = ReadLog();
    EXPECT_NE(log.find("   Connection established\r\n"), std::string::npos);
    // The whole log of the session is searched, from the connection attempt to the detach.
    EXPECT_EQ(log.find("secret"), std::string::npos);
}

// A block cut short by someone else while the game is linked: reads come back empty, detaching
// writes nothing past its end, nothing stops the game.
TEST_F(PortalLinkTest, ABlockCutShortWhileLinkedDoesNotStopTheGame)
{
    Platform::SharedMemory block;
    // The size only has to be well above the 8 bytes it is cut to, so that the text fields
    // disappear.
    CreateBlock(block, Platform::GetCurrentProcessId(), 4096);
    PutText(block, VZ_PortalLink::kPlayerNameOffset, u"walker", 7);
    VZ_PortalLink link;
    ASSERT_TRUE(link.CreateInstanceMutex(m_mutexName.c_str()));
    ASSERT_TRUE(link.Attach(m_blockName.c_str()));
    // 8 bytes keep the game state and the launcher id; the texts and the ended flag are beyond the
    // new end.
    ASSERT_EQ(::truncate(Platform::SharedMemory::PathFor(m_blockName.c_str()).c_str(), 8), 0);
    WCHAR text[256] = u"untouched";
    // The link still has its block open, so this is true with an empty text, unlike the false and
    // untouched buffer of an unlinked game.
    EXPECT_TRUE(link.GetPlayerName(text, 256));
    EXPECT_EQ(std::u16string(text), u"");
    EXPECT_TRUE(link.GetAccountPassword(text, 256));
    EXPECT_EQ(std::u16string(text), u"");
    link.Detach();
    // The wipe at 138 and the flag at 208 did not make the file longer again, while the state at
    // offset 0 still fits and was written.
    EXPECT_EQ(block.GetSize(), 8u);
    EXPECT_EQ(GetInt(block, VZ_PortalLink::kGameStateOffset), 3);
}

TEST_F(PortalLinkTest, EndedFlagSetByTheLauncherIsKept)
{
    Platform::SharedMemory block;
    CreateBlock(block, Platform::GetCurrentProcessId());
    // 5 rather than 1, so that a value kept can be told from the one Detach would write.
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
    // In order: PortalPath wins over Path; Path gets the program's name appended; a Path ending in
    // a backslash gives a double one that is collapsed; with neither value there is no path.
    const Case cases[] = {
        {u"C:\\Velkhub\\Portal.exe", u"D:\\Other", u"C:\\Velkhub\\Portal.exe"},
        {nullptr, u"C:\\Program Files\\Velkhub", u"C:\\Program Files\\Velkhub\\Velkhub.exe"},
        {nullptr, u"C:\\Program Files\\Velkhub\\", u"C:\\Program Files\\Velkhub\\Velkhub.exe"},
        {nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Platform::RegistryKey writer;
        ASSERT_TRUE(writer.Create(Platform::RegistryRoot::LocalMachine, kKey));
        // The same key serves each case in turn, so the values of the case before have to go
        // first.
        writer.DeleteValue(u"PortalPath");
        writer.DeleteValue(u"Path");
        if (c.portalPath) writer.SetString(u"PortalPath", c.portalPath);
        if (c.path) writer.SetString(u"Path", c.path);

        Platform::RegistryKey key;
        ASSERT_TRUE(key.Open(Platform::RegistryRoot::LocalMachine, kKey));
        WCHAR output[MAX_PATH] = u"";
        EXPECT_EQ(GetLauncherPath(output, key), c.expected != nullptr);
        // The key is closed in the failing case as well as in the successful ones.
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
        // Kept apart from the value, because a variable set to an empty text must come back as
        // set, not be removed.
        m_hadOld = old != nullptr;
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        if (old) m_old = old;
        ::setenv("XDG_RUNTIME_DIR", m_scratch->Path().c_str(), 1);
        // The folder expected below XDG_RUNTIME_DIR. It is not made here; the test checks its mode
        // once a listener has started.
        m_folder = m_scratch->Path() + "/zorvik2010";
    }
    void TearDown() override
    {
        // The variable is put back before the scratch folder it points to is removed.
        if (m_hadOld) ::setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        m_scratch.reset();
    }
    std::unique_ptr<VZR::TestSupport::ScopedTempFolder> m_scratch;
    std::string m_folder;
    std::string m_old;
    bool m_hadOld = false;
};

// Builds the bytes separately from NotifyPortalPlayMailSent, low byte first, so ParseNotice is
// held to the format and not just to its counterpart. Without the terminator it makes a message
// that must be refused.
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
    // A timeout of 0 does not wait, so it shows that nothing was queued from before Start.
    EXPECT_FALSE(listener.WaitForPlayMailSent(text, 0)) << "a notice sent with no listener is gone";

    struct stat folder {
    }, socket{};
    ASSERT_EQ(::stat(m_folder.c_str(), &folder), 0);
    // 0700 for the folder and 0600 for the socket: owner only, at both levels.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((m_folder + "/" + kPortalNoticeName).c_str(), &socket), 0);
    EXPECT_EQ(socket.st_mode & 0777, 0600u);

    // The accented letter checks that text outside ASCII comes through as UTF-16.
    NotifyPortalPlayMailSent(u"/tmp/VZT\u00e9 1.tmp");
    // 2000 ms is only the upper limit; the call returns as soon as the notice is there.
    ASSERT_TRUE(listener.WaitForPlayMailSent(text, 2000));
    EXPECT_EQ(text, u"/tmp/VZT\u00e9 1.tmp");

    // A folder others can look into is not private: nothing goes out, nothing listens.
    ASSERT_EQ(::chmod(m_folder.c_str(), 0750), 0);
    NotifyPortalPlayMailSent(u"/tmp/leaked.tmp");
    VZ_PortalNoticeListener second;
    EXPECT_FALSE(second.Start());
    ASSERT_EQ(::chmod(m_folder.c_str(), 0700), 0);
    // The first listener has been open all along, so a notice sent while the folder was open to
    // others would turn up here.
    EXPECT_FALSE(listener.WaitForPlayMailSent(text, 0));

    listener.Stop();
    // Stop takes the socket file away too, which frees the name for the plain file below.
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/" + kPortalNoticeName));
    std::ofstream(m_folder + "/" + kPortalNoticeName) << "not a socket";
    EXPECT_FALSE(listener.Start()) << "a file that is not a socket is left alone";
}

TEST_F(PortalNoticeTest, OnlyWellFormedNoticesAreRead)
{
    // "other verb" is as long as the real prefix, so only the comparison can refuse it. "zero
    // inside" passes its length, 8 + 4 + 1 + 2 = 15, because a string built from the bare literal
    // would end at the inner zero.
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
        // The text is compared only for accepted messages, as a refused one does not set it.
        if (c.ok) {
            EXPECT_EQ(text, c.text) << c.name;
        }
    }
}

// What a terminal would take for an instruction is shown escaped; text stays as it is.
TEST(PortalNoticeText, ControlAndDirectionCharactersAreShownEscaped)
{
    // Only the escape character of "\x1b[2J" is replaced; the plain characters after it stay. A
    // proper surrogate pair comes out as four UTF-8 bytes, while a lone half is shown as an
    // escape.
    const struct {
        std::u16string text;
        const char* shown;
    } cases[] = {
        {u"VZT\u00e9 1.tmp", "VZT\xc3\xa9 1.tmp"},
        {u"a\u202Eexe.tmp", "a\\u202Eexe.tmp"},
        {u"\u2067x\u2069\u200F", "\\u2067x\\u2069\\u200F"},
        {u"\x1b[2J\r\n\x7f\u0085", "\\u001B[2J\\u000D\\u000A\\u007F\\u0085"},
        {u"back\\slash", "back\\u005Cslash"},
        {std::u16string(u"lone \xD800 surrogate"), "lone \\uD800 surrogate"},
        {u"pair \U0001F3CC", "pair \xf0\x9f\x8f\x8c"},
        {u"line\u2028sep", "line\\u2028sep"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeNoticeText(c.text), c.shown);
}

// Junk ahead of a notice is passed over within the same wait.
TEST_F(PortalNoticeTest, JunkAheadOfANoticeIsPassedOver)
{
    VZ_PortalNoticeListener listener;
    ASSERT_TRUE(listener.Start());
    // Four bytes are an even length but less than the 18 a notice needs, so ParseNotice refuses
    // each one.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(Platform::SendLocalMessage(kPortalNoticeName, "junk", 4));
    NotifyPortalPlayMailSent(u"/tmp/after junk.tmp");
    std::u16string text;
    // With a timeout of 0 each message counts towards the limit of 256; 20 of junk and the notice
    // make 21.
    ASSERT_TRUE(listener.WaitForPlayMailSent(text, 0)) << "what has come is read, junk passed over";
    EXPECT_EQ(text, u"/tmp/after junk.tmp");
    // Nothing is left: the junk was used up on the way to the notice, not put back.
    EXPECT_FALSE(listener.WaitForPlayMailSent(text, 0));
}
