/*
 * Checks the ZIP writer from two sides: archives are read back through Python's zipfile and unzip,
 * and header fields are picked straight out of the raw bytes. The fixture works in a scratch
 * folder, where File builds list entries and EntryCount shows whether a failed call left anything
 * behind. Name conversion and DOS time are tested on their own, without files.
 */
#include "foundation/VZ_ZipWriter.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/VZ_FileTestSupport.h"
#include "foundation/VZ_ZipTestSupport.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

class ZipWriterTest : public FileTest::ScratchFolderTest {
protected:
    ZipWriterTest() : ScratchFolderTest("vzzip") {}

    ResourcePackFile File(const std::string& source, const char* stored) const
    {
        ResourcePackFile f;
        const std::u16string path = Path(source);
        std::copy(path.begin(), path.end(), f.szSource);
        std::strcpy(f.szStored, stored);
        return f;
    }
    // Counts only the direct children of the scratch folder, whatever their names, so a leftover
    // temporary file would show up too.
    size_t EntryCount() const { return size_t(std::distance(fs::directory_iterator(root), fs::directory_iterator())); }
};

DWORD U32(const std::vector<BYTE>& b, size_t at)
{
    // The top byte is widened before the shift, since moving a set high bit by 24 would run into
    // the sign of an int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | DWORD(b[at + 3]) << 24;
}
WORD U16(const std::vector<BYTE>& b, size_t at)
{
    return WORD(b[at] | b[at + 1] << 8);
}

}  // namespace

TEST(ZipStoredName, RelativeForwardSlashedUpperCaseOrRefused)
{
    struct Case {
        const char* in;
        const char* out;  // null: refused
    } const cases[] = {
        {"Textures\\grass.tga", "TEXTURES/GRASS.TGA"},
        {"a//b\\\\c.x", "A/B/C.X"},
        {"Course One.vj2", "COURSE ONE.VJ2"},
        {"..\\secret", nullptr},
        {"a\\..\\b", nullptr},
        {"a/./b", nullptr},
        {"\\abs\\x", nullptr},
        {"/abs/x", nullptr},
        {"C:\\x", nullptr},
        {":SYSTEM:\\x", nullptr},
        {"", nullptr},
    };
    // The text is compared only for accepted names, because a refused one may leave part of its
    // result behind.
    for (const Case& c : cases) {
        std::string s;
        EXPECT_EQ(MakeZipStoredName(c.in, s), c.out != nullptr) << c.in;
        if (c.out) {
            EXPECT_EQ(s, c.out) << c.in;
        }
    }
}

TEST(ZipStoredName, DosTimeOfAMomentInUtc)
{
    WORD t = 0, d = 0;
    ZipDosTime(1781526305, t, d);  // 2026-06-15 12:25:05 UTC
    // Second 5 becomes 2 units of two seconds.
    EXPECT_EQ(t, 12 * 2048 + 25 * 32 + 2);
    EXPECT_EQ(d, (2026 - 1980) * 512 + 6 * 32 + 15);
}

// Pairs an empty source, where the compressor only has to finish its stream, with one that needs
// several reads.
TEST_F(ZipWriterTest, ZeroByteFileAndUpperCaseNamesReadBackWithTheirCrcAndTime)
{
    Put("empty.dat", "");
    std::string text;
    // The numbers run through all of 0 to 999 twenty times, which makes 237,800 bytes: three full
    // reads of 65,536 and a short one.
    for (int i = 0; i < 20000; ++i) text += "fairway " + std::to_string(i * 7919 % 1000) + "\n";
    Put("src/Tree.txt", text);
    // The sources' own times are long past; the entries carry the archive's moment.
    fs::last_write_time(root / "src/Tree.txt", fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    const std::time_t moment = 1781526305;  // 12:25:05 UTC
    ASSERT_TRUE(WriteZipArchive({File("empty.dat", "empty.dat"), File("src\\Tree.txt", "objects\\tree.txt")},
                                Path("out.zip").c_str(), moment));

    const std::vector<ZipTest::ReadEntry> entries = ZipTest::ReadWithPython(root / "out.zip");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "EMPTY.DAT");
    EXPECT_EQ(entries[0].bytes, "");
    EXPECT_EQ(entries[1].name, "OBJECTS/TREE.TXT");
    EXPECT_EQ(entries[1].bytes, text);
    for (const auto& e : entries) {
        // The script behind this flag also requires the deflate method, so a stored entry would
        // fail here as well.
        EXPECT_TRUE(e.crcOk) << e.name;
        EXPECT_EQ(e.dateTime, "2026-6-15 12:25:4") << e.name;  // DOS time keeps even seconds
    }
    EXPECT_TRUE(ZipTest::UnzipTests(root / "out.zip"));
}

// Follows the offsets as a reader does: end record, directory, second central header, second local
// header.
TEST_F(ZipWriterTest, SecondCentralHeaderPointsAtTheSecondLocalHeader)
{
    Put("a.txt", std::string(5000, 'a'));
    Put("b.txt", "bee");
    ASSERT_TRUE(WriteZipArchive({File("a.txt", "a.txt"), File("b.txt", "b.txt")}, Path("two.zip").c_str()));
    const std::vector<BYTE> z = FileTest::ReadBytes(root / "two.zip");
    ASSERT_GE(z.size(), 22u);
    // The end record is the last 22 bytes because the archive has no comment.
    const size_t end = z.size() - 22;
    ASSERT_EQ(U32(z, end), 0x06054b50u);
    EXPECT_EQ(U16(z, end + 8), 2);
    EXPECT_EQ(U16(z, end + 10), 2);
    const DWORD directory = U32(z, end + 16);
    EXPECT_EQ(directory + U32(z, end + 12), end);  // the directory runs up to the end record
    ASSERT_EQ(U32(z, directory), 0x02014b50u);
    // A central header is 46 fixed bytes plus the name, with no extra field or comment to skip.
    const size_t second = directory + 46 + U16(z, directory + 28);
    ASSERT_EQ(U32(z, second), 0x02014b50u);
    const DWORD local = U32(z, second + 42);
    ASSERT_EQ(U32(z, local), 0x04034b50u);
    EXPECT_EQ(std::string(z.begin() + local + 30, z.begin() + local + 35), "B.TXT");
    // The first entry's data ends where the second local header starts.
    EXPECT_EQ(local, 30u + 5u + U32(z, 18));
    EXPECT_EQ(U16(z, 6), 0);  // no flags: sizes in the local header, no descriptor
    EXPECT_EQ(U16(z, 28), 0);
}

TEST_F(ZipWriterTest, NamesEqualButForCaseAreStoredOnce)
{
    // The two contents differ so that the result shows which source was kept.
    Put("one.txt", "first");
    Put("two.txt", "second");
    ASSERT_TRUE(WriteZipArchive({File("one.txt", "Grass.tga"), File("two.txt", "GRASS.TGA")}, Path("d.zip").c_str()));
    const auto entries = ZipTest::ReadWithPython(root / "d.zip");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].bytes, "first");
}

// Only a.txt is in the folder, so a count of 1 after each call means nothing was left. The missing
// source comes second in its list, so that case fails after an entry has already been written.
TEST_F(ZipWriterTest, FailuresLeaveNoArchive)
{
    Put("a.txt", "a");
    struct Case {
        const char* what;
        std::vector<ResourcePackFile> files;
    } const cases[] = {
        {"parent name", {File("a.txt", "..\\a.txt")}},
        {"absolute name", {File("a.txt", "/etc/a.txt")}},
        {"missing source", {File("a.txt", "a.txt"), File("gone.txt", "gone.txt")}},
        {"folder as source", {File("", "folder")}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WriteZipArchive(c.files, Path("bad.zip").c_str())) << c.what;
        EXPECT_EQ(EntryCount(), 1u) << c.what;
    }
    // Past the format's entry count, refused before anything is written.
    std::vector<ResourcePackFile> many(65536, File("a.txt", ""));
    // The names must differ, or they would collapse into one entry and the count of 65,536 would
    // never be reached.
    for (size_t i = 0; i < many.size(); ++i) std::snprintf(many[i].szStored, MAX_PATH, "F%zu", i);
    EXPECT_FALSE(WriteZipArchive(many, Path("many.zip").c_str()));
    // The output folder does not exist, so this fails on opening the archive.
    EXPECT_FALSE(ZipSingleFile(Path("a.txt").c_str(), Path("no folder\\x.zip").c_str(), "a.txt"));
    EXPECT_EQ(EntryCount(), 1u);
}

// Imitates a full disk with a limit on file size. The source is written before the limit is set,
// as it is larger than the limit itself.
TEST_F(ZipWriterTest, FullDiskFailsAndLeavesNoFile)
{
    std::string noise;
    unsigned x = 1;
    // Pseudo-random bytes barely compress, so the archive is sure to pass 200,000 bytes.
    for (int i = 0; i < 400000; ++i) noise += char((x = x * 1103515245 + 12345) >> 24);
    Put("noise.bin", noise);
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process; when it is ignored, the write fails with an error
    // that the writer can report.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the old value can be restored without special rights.
    small.rlim_cur = 200000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal handler are back in
    // place.
    const bool ok = ZipSingleFile(Path("noise.bin").c_str(), Path("full.zip").c_str(), "noise.bin");
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(EntryCount(), 1u);
    // The same source succeeds without the limit, which shows that the limit caused the failure.
    ASSERT_TRUE(ZipSingleFile(Path("noise.bin").c_str(), Path("ok.zip").c_str(), "noise.bin"));
    const auto entries = ZipTest::ReadWithPython(root / "ok.zip");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].bytes, noise);
}
