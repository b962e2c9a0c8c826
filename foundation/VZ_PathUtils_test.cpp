/*
 * Checks the path helpers first on plain strings, then against real files. The string tests
 * compare each result with a literal and cover mixed separators, dots inside folder names, and
 * null or empty arguments. The fixture tests make a scratch folder the working folder, in upper
 * case, so that a path built from it opens a file only if the lookup ignores case. The working
 * folder is program-wide state, which is why the fixture sets it before a test and empties it
 * afterwards.
 */
#include "foundation/VZ_PathUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileTestSupport.h"
#include "foundation/VZ_FileUtils.h"
#include "platform/VZPlatformText.h"
#include "platform/VZPlatformUserFolders.h"

using namespace VZR;
namespace fs = std::filesystem;

// Each result lands in the caller's buffer, so out is reused from one check to the next and holds
// only the latest answer.
TEST(PathUtils, SplittingAndJoining)
{
    WCHAR out[MAX_PATH];
    GetFolderOfPath(out, u"A.PLR");
    EXPECT_EQ(std::u16string(out), u"");
    GetFileNameFromPath(out, u"A.PLR");
    EXPECT_EQ(std::u16string(out), u"A.PLR");
    GetFolderOfPath(out, u"Sys\\Players\\A.PLR");
    EXPECT_EQ(std::u16string(out), u"Sys\\Players");
    GetFileNameFromPath(out, u"Sys\\Players\\A.PLR");
    EXPECT_EQ(std::u16string(out), u"A.PLR");
    // Either kind of slash ends the folder part, even when both occur in one path.
    GetFileNameFromPath(out, u"\\tmp/VZTab12.tmp");
    EXPECT_EQ(std::u16string(out), u"VZTab12.tmp");

    // Runs of any length shrink to one backslash, the leading pair included, so a network-style
    // start is not kept.
    CollapseBackslashes(out, u"\\\\data\\\\\\Sys\\x");
    EXPECT_EQ(std::u16string(out), u"\\data\\Sys\\x");
    // The text is cut in place, hence a writable array instead of a literal. The return value is
    // the new length: 3 for Sys, 1 for the backslash and 7 for Players make 11.
    WCHAR trail[] = u"Sys\\Players\\\\";
    EXPECT_EQ(StripTrailingBackslashes(trail), 11);
    EXPECT_EQ(std::u16string(trail), u"Sys\\Players");

    struct Case {
        const WCHAR* path;
        const WCHAR* ext;
        const WCHAR* result;
    };
    // Only a dot after the last backslash starts an extension, so the one in My.Courses stays. The
    // new extension may come with or without its own dot, and an empty one removes just the last
    // part: a.b.c becomes a.b.
    const Case cases[] = {
        {u"Courses\\Links.VJ2", u"VJP", u"Courses\\Links.VJP"},
        {u"Courses\\Links", u"VJP", u"Courses\\Links.VJP"},
        {u"My.Courses\\Links", u".bak", u"My.Courses\\Links.bak"},
        {u"a.b.c", u"", u"a.b"},
    };
    for (const Case& c : cases) {
        WCHAR path[MAX_PATH];
        Platform::WideCopy(path, MAX_PATH, c.path);
        ChangeFileExtension(path, c.ext);
        EXPECT_EQ(std::u16string(path), c.result);
    }
    EXPECT_TRUE(HasFileExtension(u"Sys\\Saved Games\\round.vzs", u"VZS"));
    // The text after the dot equals the extension asked for, but that dot belongs to a folder
    // name, so the answer must be no.
    EXPECT_FALSE(HasFileExtension(u"Sys\\Saved.Games\\round", u"Games\\round"));
    EXPECT_FALSE(HasFileExtension(u"round.vzs", u""));
    EXPECT_FALSE(HasFileExtension(nullptr, u"VZS"));
}

namespace {

// Runs each test with a scratch folder as the working folder, stored in upper case while the
// folder on disk keeps its own case.
class DataFolderTest : public FileTest::ScratchFolderTest {
protected:
    DataFolderTest() : ScratchFolderTest("vzpu") {}
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        // The working folder as the application stores it: upper case.
        std::u16string upper = Platform::ToUtf16(root.string());
        Platform::WideUpperInPlace(upper.data());
        SetWorkingFolderPath(upper.c_str());
    }
    void TearDown() override
    {
        // The setting outlives the test object, so it is emptied before the folder it points to is
        // removed.
        SetWorkingFolderPath(u"");
        ScratchFolderTest::TearDown();
    }
};

}  // namespace

TEST_F(DataFolderTest, UpperCaseGamePathOpensTheFileOnDisk)
{
    Put("sys/Players/a.plr", "profile");
    const WCHAR* path = MakeDataPath(u"SYS\\PLAYERS\\A.PLR");
    EXPECT_TRUE(FileExists(path));
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenRead(path));
    char buf[16] = {};
    EXPECT_EQ(s.Read(buf, 16), 7u);
    EXPECT_STREQ(buf, "profile");
    // A leading backslash, a doubled one and different case still lead to the same file, whose 7
    // bytes are the word profile.
    EXPECT_EQ(GetFileSizeByName(MakeDataPath(u"\\Sys\\\\Players\\a.PLR")), 7u);
}

TEST_F(DataFolderTest, NumberedFileNamesCountOnFromTheHighest)
{
    Put("Players/keep");
    WCHAR folder[MAX_PATH];
    Platform::WideCopy(folder, MAX_PATH, MakeDataPath(u"Players"));
    WCHAR out[MAX_PATH];
    // No numbered file exists yet, so counting starts at 00000. The prefix comes back in upper
    // case.
    ASSERT_TRUE(MakeNumberedFileName(out, folder, u"John", u"PLR"));
    EXPECT_EQ(std::u16string(out), std::u16string(folder) + u"\\JOHN_00000.PLR");

    Put("Players/JOHN_00003.PLR");
    Put("Players/john_00007.plr");
    Put("Players/JOHN_00009.XML");    // other extension
    Put("Players/JOHNNY_00020.PLR");  // other prefix
    Put("Players/JOHN_%d.PLR");       // no digits
    // Only 00003 and 00007 count, the latter despite its lower case, so the next number is 00008.
    // The free numbers below 7 are not filled.
    ASSERT_TRUE(MakeNumberedFileName(out, folder, u"john", u"PLR"));
    EXPECT_EQ(std::u16string(out), std::u16string(folder) + u"\\JOHN_00008.PLR");
}

TEST(PathUtils, TempFileNameIsANewPrivateFile)
{
    // Both files exist at the same time, so the second call has to find another name.
    WCHAR a[MAX_PATH], b[MAX_PATH];
    ASSERT_TRUE(CreateTempFileName(a));
    ASSERT_TRUE(CreateTempFileName(b));
    EXPECT_NE(std::u16string(a), std::u16string(b));
    EXPECT_TRUE(FileExists(a));
    EXPECT_EQ(GetFileSizeByName(a), 0u);
    WCHAR name[MAX_PATH];
    GetFileNameFromPath(name, a);
    EXPECT_EQ(std::u16string(name).substr(0, 3), u"VZT");
    EXPECT_EQ(Platform::WideFindChar(a, u'/'), nullptr);  // a game path: backslashes
    // The call creates the file as well as naming it, so the test has to delete both.
    fs::remove(Platform::ToNativePath(a));
    fs::remove(Platform::ToNativePath(b));
}

TEST(PathUtils, PathUnderFolderStaysInside)
{
    // Case and slash direction do not matter, and doubled separators are accepted. The folder
    // itself is not inside itself, and Courses2 shows that a shared prefix must end at a
    // separator. Any . or .. part is refused, even Courses\.\Links.VJP, which would resolve to a
    // place inside.
    const struct {
        const char16_t* path;
        bool inside;
    } cases[] = {
        {u"C:\\Game\\Courses\\Golf\\Links.VJP", true},
        {u"c:/game/courses/Links.VJP", true},
        {u"C:\\Game\\Courses\\Golf\\\\Links.VJP", true},
        {u"C:\\Game\\Courses", false},
        {u"C:\\Game\\Courses\\", false},
        {u"C:\\Game\\Courses2\\Links.VJP", false},
        {u"C:\\Game\\Courses\\..\\Links.VJP", false},
        {u"C:\\Game\\Courses\\Golf\\..\\..\\Links.VJP", false},
        {u"C:\\Game\\Courses\\.\\Links.VJP", false},
        {u"D:\\Other\\Links.VJP", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPathUnderFolder(c.path, u"C:\\Game\\Courses\\"), c.inside) << Platform::ToUtf8(c.path);
    // An empty folder contains nothing, and a null path is answered with false.
    EXPECT_FALSE(IsPathUnderFolder(u"x", u""));
    EXPECT_FALSE(IsPathUnderFolder(nullptr, u"C:\\"));
}

TEST_F(DataFolderTest, ShownPathsAreBelowTheGameFolderOrHome)
{
    Put("Courses/Golf/keep");
    const std::string home = Platform::GetHomeFolder();
    // The paths are held as strings, so each case keeps its own copy of the text until the loop
    // runs. The working folder itself has no shorter form and appears in full, in its case on disk
    // although it was stored in upper case; a path below home starts with a tilde, and any other
    // path is left as it is.
    struct Case {
        std::u16string path;
        std::u16string shown;
    } cases[] = {
        {MakeDataPath(u"COURSES\\GOLF"), u"Courses/Golf"},  // the folder's own case on disk
        {GetWorkingFolderPath(), Platform::ToUtf16(root.string())},
        {Platform::ToUtf16(home + "/.local/share/zorvik2010/Saved Games"), u"~/.local/share/zorvik2010/Saved Games"},
        {u"/opt/other", u"/opt/other"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownPathText(c.path.c_str()), c.shown) << Platform::ToUtf8(c.path);
    EXPECT_EQ(ShownPathText(nullptr), u"");
}
