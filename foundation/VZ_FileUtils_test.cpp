/*
 * Runs the file helpers against real files in a scratch folder and compares results, times and
 * bytes with what was put there. The fixture's base supplies the root folder and the Put, Get and
 * Path helpers. Many lookups use a different case from the one on disk, since game paths ignore
 * case. The find-cache test depends on its order of steps, because the cache outlives each call
 * and later expectations rest on which entries earlier searches stored. The last test covers the
 * bit reader, fed through the same kind of file stream.
 */
#include "foundation/VZ_FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/VZ_BitReader.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileTestSupport.h"
#include "platform/VZPlatformText.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public FileTest::ScratchFolderTest {
protected:
    FileUtilsTest() : ScratchFolderTest("vzfu") {}
};

}  // namespace

TEST_F(FileUtilsTest, ExistenceFoldersAndTimes)
{
    Put("f.txt");
    EXPECT_TRUE(FileExists(Path("F.TXT").c_str()));
    EXPECT_FALSE(FolderExists(Path("F.TXT").c_str()));
    EXPECT_TRUE(FolderExists(Platform::ToUtf16(root.string()).c_str()));
    EXPECT_FALSE(FileExists(Platform::ToUtf16(root.string()).c_str()));
    EXPECT_FALSE(CreateFolder(Path("a\\b").c_str()));  // one level only
    EXPECT_TRUE(CreateFolder(Path("a").c_str()));
    EXPECT_TRUE(CreateFolder(Path("a\\b").c_str()));

    // The halves differ, so swapping them on the way in or out would show.
    FILETIME t = {0x12345600u, 0x01CB0000u};
    EXPECT_TRUE(SetFileWriteTime(Path("f.txt").c_str(), &t));
    FILETIME back = {};
    EXPECT_TRUE(GetFileWriteTime(Path("f.txt").c_str(), &back));
    EXPECT_EQ(back.dwLowDateTime, t.dwLowDateTime);
    EXPECT_EQ(back.dwHighDateTime, t.dwHighDateTime);
    EXPECT_FALSE(GetFileWriteTime(Path("missing").c_str(), &back));
    EXPECT_EQ(GetFileSizeByName(Path("missing").c_str()), 0u);
}

TEST_F(FileUtilsTest, CountAndNthFileInListingOrder)
{
    Put("b.xml");
    Put("A.XML");
    Put("c.txt");
    // Matches "*.XML" by name but is a folder, so it must not be counted below.
    fs::create_directories(root / "folder.xml");
    EXPECT_EQ(CountFiles(Platform::ToUtf16(root.string()).c_str(), u"XML"), 2);
    // A null extension takes in c.txt as well, and still not the folder.
    EXPECT_EQ(CountFiles(Platform::ToUtf16(root.string()).c_str(), nullptr), 3);
    EXPECT_EQ(CountFiles(Path("missing").c_str(), u"XML"), 0);
    WCHAR out[MAX_PATH];
    // Ignoring case, the order is A.XML, b.xml, so index 1 is b.xml although it was created first.
    ASSERT_TRUE(GetNthFile(Platform::ToUtf16(root.string()).c_str(), 1, out, u"xml"));
    EXPECT_EQ(std::u16string(out), Path("b.xml"));
    EXPECT_FALSE(GetNthFile(Platform::ToUtf16(root.string()).c_str(), 2, out, u"xml"));
}

TEST_F(FileUtilsTest, StreamCopies)
{
    Put("in.bin", "0123456789");
    Put("extra.bin", "ABC");
    VZ_FileStream in, out;
    ASSERT_TRUE(in.OpenRead(Path("in.bin").c_str()));
    ASSERT_TRUE(out.OpenWrite(Path("out.bin").c_str()));
    // Takes "0123" and leaves the input at position 4, where the negative count below picks up.
    EXPECT_TRUE(CopyStreamBytes(&out, &in, 4));
    EXPECT_FALSE(CopyStreamBytes(&out, &in, 0));
    EXPECT_TRUE(CopyStreamBytes(&out, &in, -1));   // the rest
    EXPECT_FALSE(CopyStreamBytes(&out, &in, -1));  // nothing left
    // Two bytes remain from here, so asking for 50 fails, yet "89" still reaches the output.
    in.Seek(8);
    EXPECT_FALSE(CopyStreamBytes(&out, &in, 50));  // copies the two there are
    EXPECT_TRUE(CopyFileToStream(Path("EXTRA.BIN").c_str(), &out));
    EXPECT_FALSE(CopyFileToStream(Path("missing").c_str(), &out));
    ASSERT_TRUE(out.Close());
    // The pieces in order are "0123", "456789", the repeated "89" and "ABC".
    EXPECT_EQ(Get("out.bin"), "012345678989ABC");
}

TEST_F(FileUtilsTest, FolderTreeCopyKeepsTimesAndCounts)
{
    Put("src/one.txt", "1");
    Put("src/sub/two.txt", "22");
    Put("src/.hidden/three.txt", "333");
    // Longer than the file that replaces it, so leftover bytes would show in the comparison.
    Put("dst/one.txt", "old");
    FILETIME t = {0x11111100u, 0x01CA0000u};
    SetFileWriteTime(Path("src\\sub\\two.txt").c_str(), &t);
    UINT64 bytes = 0;
    EXPECT_TRUE(CopyFolderTree(Path("src").c_str(), Path("dst").c_str(), &bytes));
    // One byte from one.txt and two from two.txt; the three in .hidden are not copied or counted.
    EXPECT_EQ(bytes, 3u);
    EXPECT_EQ(Get("dst/one.txt"), "1");
    EXPECT_EQ(Get("dst/sub/two.txt"), "22");
    EXPECT_FALSE(fs::exists(root / "dst" / ".hidden"));
    FILETIME back = {};
    ASSERT_TRUE(GetFileWriteTime(Path("dst\\sub\\two.txt").c_str(), &back));
    EXPECT_EQ(back.dwLowDateTime, t.dwLowDateTime);
    EXPECT_EQ(back.dwHighDateTime, t.dwHighDateTime);
    // A missing source is a success with nothing to copy, and the byte counter may be null.
    EXPECT_TRUE(CopyFolderTree(Path("nothing").c_str(), Path("dst2").c_str(), nullptr));
}

TEST_F(FileUtilsTest, FindFileSearchesTheTreeAndCachesSuccesses)
{
    Put("Data/Textures/Grass/Rough.png");
    Put("Data/.svn/Tee.png");
    WCHAR path[MAX_PATH];
    // The folder part is dropped: the search uses just the file name.
    Platform::WideCopy(path, MAX_PATH, u"Anything\\ROUGH.PNG");
    ASSERT_TRUE(FindFileCached(path, Path("data").c_str()));
    // The folders below the start keep their case on disk, while the file name comes back
    // upper-cased.
    EXPECT_EQ(std::u16string(path), Path("data\\Textures\\Grass\\ROUGH.PNG"));
    EXPECT_TRUE(FileExists(path));
    Platform::WideCopy(path, MAX_PATH, u"tee.png");
    EXPECT_FALSE(FindFileCached(path, Path("data").c_str()));  // dot folders are skipped

    // Found again from the cache without listing: even after the file is gone.
    fs::remove(root / "Data/Textures/Grass/Rough.png");
    Platform::WideCopy(path, MAX_PATH, u"rough.png");
    EXPECT_TRUE(FindFileCached(path, Path("data").c_str()));

    // 64 more successes push it out of the ring; the search then fails.
    for (int i = 0; i < 64; ++i) Put("Data/n" + std::to_string(i) + ".dat");
    // Each name is new to the cache, so each search takes a slot; the 64th comes round to the slot
    // that holds rough.png.
    for (int i = 0; i < 64; ++i) {
        Platform::WideCopy(path, MAX_PATH, Platform::ToUtf16("n" + std::to_string(i) + ".dat").c_str());
        ASSERT_TRUE(FindFileCached(path, Path("Data").c_str()));
    }
    Platform::WideCopy(path, MAX_PATH, u"rough.png");
    EXPECT_FALSE(FindFileCached(path, Path("data").c_str()));

    std::vector<VZ_SearchFolder> folders(2);
    // A folder that does not exist must let the search go on to the next one.
    Platform::WideCopy(folders[0].szPath, MAX_PATH, Path("missing").c_str());
    Platform::WideCopy(folders[1].szPath, MAX_PATH, Path("data").c_str());
    Platform::WideCopy(path, MAX_PATH, u"N5.DAT");
    EXPECT_TRUE(FindFileInFolders(path, folders));
    // The entry was stored by the loop above, which spelled the folder "Data", so that spelling
    // returns although "data" was asked for.
    EXPECT_EQ(std::u16string(path), Path("Data\\N5.DAT"));
}

TEST_F(FileUtilsTest, NextTextLineSkipsBlankLines)
{
    const std::u16string text = u"\n  \t\nvalue 1\n\n";
    // Written as raw 16-bit characters with no byte order mark, hence two bytes for each.
    Put("layout.txt", std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenReadText(Path("layout.txt").c_str()));
    WCHAR line[64];
    ASSERT_TRUE(ReadNextTextLine(line, 64, &s));
    EXPECT_EQ(std::u16string(line), u"value 1\n");
    EXPECT_FALSE(ReadNextTextLine(line, 64, &s));
    // The blank last line is still in the buffer, so the end was noticed right after reading it;
    // another pass would have emptied the buffer.
    EXPECT_EQ(std::u16string(line), u"\n");
    s.Close();
    EXPECT_FALSE(ReadNextTextLine(line, 64, &s));
}

TEST_F(FileUtilsTest, BitReaderGivesEachWordFromTheTopBit)
{
    // The explicit length is needed because the data holds zero bytes. The first four, read low
    // byte first, make 0x80000001: a one, thirty zeros and a one.
    Put("bits.bin", std::string("\x01\x00\x00\x80\xFF", 5));
    VZ_BitReader reader;
    EXPECT_EQ(reader.ReadBit(), 0);  // no stream
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenRead(Path("bits.bin").c_str()));
    reader.SetStream(&s);
    std::string bits;
    for (int i = 0; i < 40; ++i) bits += static_cast<char>('0' + reader.ReadBit());
    EXPECT_EQ(bits.substr(0, 32), "10000000000000000000000000000001");
    EXPECT_EQ(bits.substr(32), "00000000");  // the word cut short: 0xFF in bits 7..0 come later
}
