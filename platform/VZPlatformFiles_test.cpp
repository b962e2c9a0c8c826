/*
 * Runs the file-system layer against real files under the system's temporary folder and checks
 * each outcome from outside with std::filesystem and stdio. Most tests use a fixture with a
 * scratch folder of their own: one helper builds the game path handed to the call under test, the
 * others create and read files natively. Names are often given in a different case from the one on
 * disk, so case-insensitive lookup is tested along with the operation itself. The tests that pair
 * folders or change environment variables alter state of the whole process and undo it at their
 * end, since later tests may run in the same process.
 */
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformUserFolders.h"
#include "platform/VZPlatformText.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include <sys/stat.h>

using namespace VZR::Platform;
namespace fs = std::filesystem;

TEST(PlatformFiles, WindowsPathFindsFileWhateverTheCase)
{
    // The process id keeps test runs that go on at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("vzfiles_" + std::to_string(::getpid()));
    fs::create_directories(root / "sys" / "Players");
    {
        std::FILE* f = std::fopen((root / "sys" / "Players" / "a.plr").c_str(), "wb");
        ASSERT_TRUE(f);
        std::fclose(f);
    }

    // The root keeps its forward slashes and only the tail has backslashes, so one path carries
    // both separators.
    const std::string game = root.string() + "\\SYS\\PLAYERS\\A.PLR";
    EXPECT_EQ(ToNativePath(game), (root / "sys" / "Players" / "a.plr").string());
    // Each byte becomes one UTF-16 unit, which is correct only while the path is plain ASCII.
    const std::u16string wide(game.begin(), game.end());
    std::FILE* f = OpenFile(wide.c_str(), "rb");
    // A failed EXPECT lets the test go on, so the folder is still removed below; an ASSERT would
    // return at once.
    EXPECT_NE(f, nullptr);
    if (f) std::fclose(f);

    // A file still to be created keeps its given name under the resolved folder.
    EXPECT_EQ(ToNativePath(root.string() + "\\SYS\\Players\\New.PLR"), (root / "sys" / "Players" / "New.PLR").string());
    fs::remove_all(root);
}

namespace {

// A scratch folder removed with everything in it at the end of each test.
class PlatformFilesDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("vzpf_" + std::to_string(::getpid()) + "_" + info->name());
        // A run that was killed may have left a folder under the same process id and test name;
        // the tests that count entries need an empty one.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    // GoogleTest calls this even when an ASSERT ended the test body early.
    void TearDown() override { fs::remove_all(root); }

    // Joins with a backslash and widens byte by byte, so both the root and the relative part must
    // be ASCII.
    std::u16string Game(const std::string& relative) const
    {
        const std::string s = root.string() + "\\" + relative;
        return std::u16string(s.begin(), s.end());
    }
    // Takes a native relative path with forward slashes, and the parent folder must exist. A
    // failed ASSERT in here returns from the helper only; the calling test is marked failed but
    // goes on.
    void Touch(const std::string& relative, const std::string& bytes = "x") const
    {
        std::FILE* f = std::fopen((root / relative).c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Returns a marker text for a file that cannot be opened, so a missing file differs from an
    // empty one and shows as such in the failure message.
    std::string Slurp(const std::string& relative) const
    {
        std::string out;
        std::FILE* f = std::fopen((root / relative).c_str(), "rb");
        if (!f) return "<missing>";
        char buf[256];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
        return out;
    }

    fs::path root;
};

// Keeps the order of the listing, so comparing the result checks the sorting too. Each UTF-16 unit
// is cut to one char, which suits the ASCII names used here.
std::vector<std::string> Names(const std::vector<FolderEntry>& entries)
{
    std::vector<std::string> names;
    for (const auto& e : entries) names.emplace_back(e.name.begin(), e.name.end());
    return names;
}

}  // namespace

TEST(PlatformFiles, WildcardsMatchAsWindowsDoes)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool match;
    };
    // The pattern must cover the whole name: "*.PLR" refuses "a.plr.bak", and "*a*b" refuses
    // "xxaxxbc" for its last letter. "*.*" takes "README" by the rule for a trailing ".*", '?'
    // needs exactly one character, and '*' is content with none.
    const Case cases[] = {
        {u"*.PLR", u"a.plr", true},
        {u"*.PLR", u"a.plr.bak", false},
        {u"*.*", u"README", true},
        {u"*.*", u"a.b.c", true},
        {u"GOLF_*.xml", u"golf_00003.XML", true},
        {u"GOLF_*.xml", u"golfer.xml", false},
        {u"a?c", u"abc", true},
        {u"a?c", u"ac", false},
        {u"*", u"", true},
        {u"*a*b", u"xxaxxb", true},
        {u"*a*b", u"xxaxxbc", false},
    };
    for (const Case& c : cases) {
        // All cases share this one line, so the pattern and name are printed to tell which one
        // failed.
        EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << ToUtf8(c.pattern) << " vs " << ToUtf8(c.name);
    }
}

TEST_F(PlatformFilesDir, ListsMatchingEntriesSortedIgnoringCase)
{
    Touch("b.xml");
    Touch("A.XML");
    Touch("c.txt");
    Touch("noext");
    // A folder with a matching extension shows that the pattern picks folders as well as files.
    fs::create_directories(root / "Sub.xml");
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(Game("*.xml").c_str(), entries));
    // Plain byte order would put "Sub.xml" before "b.xml", as capital letters have the lower
    // codes; this order comes out only when case is ignored.
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"A.XML", "b.xml", "Sub.xml"}));
    EXPECT_FALSE(entries[0].isFolder);
    EXPECT_TRUE(entries[2].isFolder);
    EXPECT_EQ(entries[0].size, 1u);

    // The vector still holds the three entries of the first listing. A count of 5 (four files and
    // one folder) shows that they are replaced, not added to.
    ASSERT_TRUE(ListFolder(Game("*.*").c_str(), entries));
    EXPECT_EQ(entries.size(), 5u);  // "." and ".." are never listed
    EXPECT_FALSE(ListFolder(Game("Missing\\*.*").c_str(), entries));
}

TEST_F(PlatformFilesDir, CreateFolderMakesParentsAndSingleDoesNot)
{
    // The parent "x" does not exist yet, and the single form must not make it.
    EXPECT_FALSE(CreateSingleFolder(Game("x\\y").c_str()));
    EXPECT_TRUE(CreateFolder(Game("x\\y\\z").c_str()));
    EXPECT_TRUE(IsFolder(Game("X\\Y\\Z").c_str()));
    EXPECT_TRUE(CreateSingleFolder(Game("x\\y\\z").c_str()));  // already there
    EXPECT_TRUE(CreateSingleFolder(Game("x\\w").c_str()));
    Touch("x/file");
    // Something of that name exists but is a file, so the promise that a folder exists afterwards
    // cannot be kept and the call reports failure.
    EXPECT_FALSE(CreateSingleFolder(Game("x\\file").c_str()));
    EXPECT_TRUE(IsFile(Game("X\\FILE").c_str()));
    EXPECT_TRUE(RemoveFolderTree(Game("x").c_str()));
    EXPECT_FALSE(IsFolder(Game("x").c_str()));
}

TEST_F(PlatformFilesDir, CopyReplacesAndKeepsWriteTime)
{
    Touch("src.bin", "new bytes");
    Touch("dst.bin", "old");
    // 13,000,000,000 whole seconds after 1601. With no fraction of a second, the time also
    // survives file systems that store coarse times, and the exact comparison below holds.
    const uint64_t stamp = 130000000000000000ULL;  // a fixed time in 2012
    ASSERT_TRUE(SetFileWriteTime(Game("src.bin").c_str(), stamp));
    // The upper-case target has to be recognised as the existing "dst.bin"; otherwise the copy
    // would see a free name and succeed.
    EXPECT_FALSE(CopyFile(Game("src.bin").c_str(), Game("DST.BIN").c_str(), true));
    EXPECT_EQ(Slurp("dst.bin"), "old");
    ASSERT_TRUE(CopyFile(Game("src.bin").c_str(), Game("DST.BIN").c_str(), false));
    EXPECT_EQ(Slurp("dst.bin"), "new bytes");
    uint64_t t = 0;
    ASSERT_TRUE(GetFileWriteTime(Game("dst.bin").c_str(), t));
    EXPECT_EQ(t, stamp);
    uint64_t size = 0;
    ASSERT_TRUE(GetFileSize(Game("dst.bin").c_str(), size));
    EXPECT_EQ(size, 9u);
    // A missing source must not leave an empty target behind, which the next line checks.
    EXPECT_FALSE(CopyFile(Game("missing").c_str(), Game("other").c_str(), false));
    EXPECT_FALSE(IsFile(Game("other").c_str()));
}

TEST_F(PlatformFilesDir, TempFilesArePrivateAndUnique)
{
    std::u16string a, b;
    const std::u16string folder = ToUtf16(root.string());
    ASSERT_TRUE(CreateTempFile(folder.c_str(), u"VZTemp_", a));
    ASSERT_TRUE(CreateTempFile(folder.c_str(), u"VZTemp_", b));
    EXPECT_NE(a, b);
    // Cuts off the folder and the separator after it, leaving the bare file name.
    const std::string name = ToUtf8(a).substr(root.string().size() + 1);
    // rfind at position 0 tests for a prefix. Only the first three characters of "VZTemp_" are
    // certain to be in the name.
    EXPECT_EQ(name.rfind("VZT", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    struct stat st;
    ASSERT_EQ(::stat(ToUtf8(a).c_str(), &st), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
}

TEST_F(PlatformFilesDir, ReplaceLeavesTargetIntactUntilCommitted)
{
    Touch("save.dat", "old");
    PendingFile pending;
    ASSERT_TRUE(BeginReplaceFile(Game("SAVE.DAT").c_str(), pending));
    std::fputs("half", pending.file);
    AbandonReplaceFile(pending);
    EXPECT_EQ(Slurp("save.dat"), "old");
    // A single entry proves two things: the temporary file is gone, and the upper-case name did
    // not create a second file beside "save.dat".
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);

    ASSERT_TRUE(WriteFileAtomic(Game("SAVE.DAT").c_str(), "whole", 5));
    EXPECT_EQ(Slurp("save.dat"), "whole");
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
    // Replacing a file does not create its folder; the temporary file has nowhere to go, so the
    // write fails.
    EXPECT_FALSE(WriteFileAtomic(Game("nofolder\\save.dat").c_str(), "x", 1));

    ASSERT_TRUE(RenameFile(Game("save.dat").c_str(), Game("moved.dat").c_str()));
    EXPECT_EQ(Slurp("moved.dat"), "whole");
    EXPECT_TRUE(DeleteFile(Game("MOVED.DAT").c_str()));
    // The first call removed the file, and deleting what is not there counts as failure.
    EXPECT_FALSE(DeleteFile(Game("MOVED.DAT").c_str()));
}

TEST_F(PlatformFilesDir, TemporariesOfKilledSavesGoAtTheNextSaveOfTheSameFile)
{
    Touch("save.dat", "old");
    // Left by killed writers (unlocked, old enough), and one of another file.
    Touch(".save.dat.vzpart-AAAAAA", "stale");
    Touch(".save.dat.vzpart-BBBBBB", "stale");
    Touch(".other.dat.vzpart-CCCCCC", "not ours to judge");
    // The temporaries are given an age because the files just made would otherwise look like those
    // of a writer at work.
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const char* name : {".save.dat.vzpart-AAAAAA", ".save.dat.vzpart-BBBBBB", ".other.dat.vzpart-CCCCCC"})
        fs::last_write_time(root / name, old);
    // A writer still at work holds its temporary: it stays.
    PendingFile live;
    ASSERT_TRUE(BeginReplaceFile(Game("save.dat").c_str(), live));
    const std::string livePath = live.tempPath;
    EXPECT_NE(livePath.find(".save.dat.vzpart-"), std::string::npos);
    // The live temporary is made as old as the stale ones, so its age cannot be what spares it
    // below, only the lock its writer holds.
    fs::last_write_time(livePath, old);

    // A second replace of the same target while the first is still open: it clears the stale
    // temporaries and commits without disturbing the other writer.
    ASSERT_TRUE(WriteFileAtomic(Game("save.dat").c_str(), "new", 3));
    EXPECT_EQ(Slurp("save.dat"), "new");
    EXPECT_FALSE(fs::exists(root / ".save.dat.vzpart-AAAAAA"));
    EXPECT_FALSE(fs::exists(root / ".save.dat.vzpart-BBBBBB"));
    EXPECT_TRUE(fs::exists(root / ".other.dat.vzpart-CCCCCC"));
    EXPECT_TRUE(fs::exists(livePath));
    AbandonReplaceFile(live);
}

TEST_F(PlatformFilesDir, SeekAndTellOpenFiles)
{
    const std::string path = (root / "seek.bin").string();
    std::FILE* f = std::fopen(path.c_str(), "wb+");
    ASSERT_TRUE(f);
    std::fwrite("0123456789", 1, 10, f);
    // Starts at a value no later check expects, so a call that reports success without storing a
    // position is noticed.
    uint64_t at = 99;
    ASSERT_TRUE(SeekFile(f, 3));
    ASSERT_TRUE(TellFile(f, at));
    EXPECT_EQ(at, 3u);
    // Shows that the stream itself moved, not just the reported offset. Reading straight after the
    // fwrite is allowed because a seek lies between them.
    EXPECT_EQ(std::fgetc(f), '3');
    ASSERT_TRUE(SeekFileToEnd(f));
    ASSERT_TRUE(TellFile(f, at));
    EXPECT_EQ(at, 10u);
    EXPECT_TRUE(SeekFile(f, 20));  // past the end is allowed, as for fseek
    // The largest unsigned value does not fit a signed 64-bit file offset, so it has to be refused
    // rather than wrap to a negative one.
    EXPECT_FALSE(SeekFile(f, ~uint64_t(0)));
    EXPECT_FALSE(SeekFile(nullptr, 0));
    EXPECT_FALSE(SeekFileToEnd(nullptr));
    EXPECT_FALSE(TellFile(nullptr, at));
    std::fclose(f);
}

// A game folder paired with a user folder: the game names its own paths (here upper-cased, as
// the game's working folder is), reads find the user's file first, every write lands in the
// user's folder and the game's folder is never touched.
TEST_F(PlatformFilesDir, PairedFolderReadsUserFirstAndWritesOnlyThere)
{
    fs::create_directories(root / "game" / "Sys" / "Players");
    Touch("game/Sys/Players/Shipped.PLR", "shipped");
    Touch("game/Sys/Players/Both.PLR", "shipped");
    fs::create_directories(root / "user" / "Players");
    Touch("user/Players/Both.PLR", "mine");
    // The scratch root is upper-cased along with the rest, so the path can be resolved only by
    // looking up its components without regard to case.
    std::string upper = root.string() + "/GAME";
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::u16string players = ToUtf16(upper + "\\Sys\\Players");
    PairUserFolder(players.c_str(), (root / "user" / "Players").string());
    const auto at = [&](const char* name) { return players + u"\\" + ToUtf16(name); };

    // The file exists on both sides and the user's wins. The result has the spelling found on
    // disk, not the one asked for.
    EXPECT_EQ(ToNativePath(at("both.plr").c_str()), (root / "user" / "Players" / "Both.PLR").string());
    EXPECT_EQ(ToNativePath(at("SHIPPED.PLR").c_str()), (root / "game" / "Sys" / "Players" / "Shipped.PLR").string());
    EXPECT_TRUE(IsFile(at("Shipped.PLR").c_str()));
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(at("*.PLR").c_str(), entries));
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"Both.PLR", "Shipped.PLR"}));
    // "mine" has 4 bytes and "shipped" has 7, so the size tells which copy was listed. The name
    // itself appears once although both folders hold it.
    EXPECT_EQ(entries[0].size, 4u);  // the user's

    // Writes of every kind, and a save into a folder the user side lacks yet.
    ASSERT_TRUE(WriteFileAtomic(at("Shipped.PLR").c_str(), "edited", 6));
    std::FILE* f = OpenFile(at("New.PLR").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ASSERT_TRUE(CreateFolder((players + u"\\Portraits\\Big").c_str()));
    // The ".." steps back out of "Big", so the file belongs in "Portraits", still within the pair.
    ASSERT_TRUE(WriteFileAtomic((players + u"\\Portraits\\Big\\..\\p.png").c_str(), "p", 1));
    EXPECT_TRUE(DeleteFile(at("Both.PLR").c_str()));
    EXPECT_FALSE(DeleteFile(at("Both.PLR").c_str()));  // the game's copy is not the user's to remove

    EXPECT_EQ(Slurp("user/Players/Shipped.PLR"), "edited");
    EXPECT_TRUE(fs::is_regular_file(root / "user" / "Players" / "New.PLR"));
    EXPECT_TRUE(fs::is_regular_file(root / "user" / "Players" / "Portraits" / "p.png"));
    EXPECT_EQ(Slurp("game/Sys/Players/Shipped.PLR"), "shipped");
    EXPECT_EQ(Slurp("game/Sys/Players/Both.PLR"), "shipped");
    // Still the two shipped files: neither the new file nor a temporary or folder has appeared on
    // the game's side.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "game" / "Sys" / "Players"), fs::directory_iterator()), 2);
    // The same name resolved to the game's copy earlier; now that an edited one exists, lookup
    // moves to the user's side.
    EXPECT_EQ(ToNativePath(at("Shipped.PLR").c_str()), (root / "user" / "Players" / "Shipped.PLR").string());

    // A folder that only begins with the paired one's name is not inside it.
    EXPECT_EQ(ToNativePath(upper + "/Sys/Players2/x"), root.string() + "/game/Sys/Players2/x");
    // Pairs outlive the calls that made them, so they are dropped for later tests. The same path
    // then leads to the shipped file again, although the user's copy is still on disk.
    ClearUserFolders();
    EXPECT_EQ(ToNativePath(at("Shipped.PLR").c_str()), (root / "game" / "Sys" / "Players" / "Shipped.PLR").string());
}

TEST(PlatformFiles, UserDataFolderFollowsTheOverrideThenXdgThenHome)
{
    struct Case {
        const char* data;
        const char* xdg;
        std::string expected;
    };
    // The override is used exactly as given, while a folder from XDG_DATA_HOME gets the program's
    // own subfolder. A relative XDG_DATA_HOME is ignored, as the XDG specification asks, and
    // counts as unset. A null here stands for an unset variable.
    const Case cases[] = {
        {"/tmp/vz-data", "/x/share", "/tmp/vz-data"},
        {nullptr, "/x/share", "/x/share/zorvik2010"},
        {nullptr, "relative/share", "/home/someone/.local/share/zorvik2010"},
        {nullptr, nullptr, "/home/someone/.local/share/zorvik2010"},
    };
    // Copies the value, because the pointer from getenv may go stale once the variable is changed.
    // An empty optional keeps "unset" apart from "set but empty".
    const auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> data = saved("VZ_DATA_DIR"), xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    // setenv needs a real string, so null is turned into removing the variable.
    const auto put = [](const char* name, const char* value) {
        if (value != nullptr) ::setenv(name, value, 1);
        else ::unsetenv(name);
    };
    ::setenv("HOME", "/home/someone", 1);
    for (const Case& c : cases) {
        put("VZ_DATA_DIR", c.data);
        put("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(GetUserDataFolder(), c.expected);
    }
    // The checks above are EXPECTs, so a failed case still reaches this point and the environment
    // is restored.
    put("VZ_DATA_DIR", data ? data->c_str() : nullptr);
    put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}
