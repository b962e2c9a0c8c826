/*
 * Tests the archive class against archives built byte by byte, so that reader and writer are not
 * merely checked against each other. Damaged cases start from a good archive with single header or
 * entry words overwritten, and several are tried both as a file and as a memory block. The writing
 * tests compare the output with the hand-made bytes and check that a failed write names its source
 * and keeps the older file. Each test works in a scratch folder that is removed afterwards.
 */
#include "foundation/VZ_PellweaveFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/VZ_FileTestSupport.h"
#include "platform/VZPlatformText.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

// Stores the value lowest byte first, as the archive does. Besides building archives, the tests
// use it to overwrite single words in finished ones.
void PutWord(std::vector<BYTE>& out, size_t at, DWORD value)
{
    if (at + 4 > out.size()) return;  // (also keeps the compiler's overflow analysis quiet)
    for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// An archive laid out by hand: header, one 268-byte entry per member, then the data.
std::vector<BYTE> HandMadeArchive(const std::vector<std::pair<std::string, std::string>>& members)
{
    // Three members give 20 + 3 x 268 = 824.
    const DWORD dataOffset = 20 + 268 * static_cast<DWORD>(members.size());
    std::vector<BYTE> bytes(dataOffset);
    // The fourth byte copied is the literal's own terminator, which supplies the zero of the
    // magic.
    std::memcpy(bytes.data(), "QXV", 4);
    PutWord(bytes, 4, 20);
    PutWord(bytes, 8, 268 * static_cast<DWORD>(members.size()));
    PutWord(bytes, 12, dataOffset);
    DWORD offset = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        const size_t entry = 20 + 268 * i;
        // The extra byte is the terminator. The rest of the field is zero already, since the
        // vector starts out zero-filled, and this matches the padding the writer produces.
        std::memcpy(&bytes[entry], members[i].first.c_str(), members[i].first.size() + 1);
        PutWord(bytes, entry + 260, offset);
        PutWord(bytes, entry + 264, static_cast<DWORD>(members[i].second.size()));
        offset += static_cast<DWORD>(members[i].second.size());
    }
    for (const auto& member : members) bytes.insert(bytes.end(), member.second.begin(), member.second.end());
    return bytes;
}

// A 4-byte aligned copy, as the program's blocks from new[] are.
struct Block {
    // Allocates whole words and at least one byte more than needed: 839 bytes take 210 words, or
    // 840 bytes. The size member keeps the exact byte count, because the archive's bounds checks
    // depend on it.
    explicit Block(const std::vector<BYTE>& bytes) : data(new DWORD[bytes.size() / 4 + 1]), size(bytes.size())
    {
        std::memcpy(data.get(), bytes.data(), bytes.size());
    }
    BYTE* get() { return reinterpret_cast<BYTE*>(data.get()); }
    std::unique_ptr<DWORD[]> data;
    size_t size;
};

// Gives each test a scratch folder with helpers to write, read back and look up members by name.
class PellweaveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = FileTest::ScratchPath("vzpw");
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::u16string Path(const std::string& name) const { return Platform::ToUtf16((folder / name).string()); }
    void Put(const std::string& name, const std::vector<BYTE>& bytes) const
    {
        FileTest::WriteBytes(folder / name, bytes);
    }
    void Put(const std::string& name, const std::string& text) const
    {
        Put(name, std::vector<BYTE>(text.begin(), text.end()));
    }
    std::vector<BYTE> Get(const std::string& name) const { return FileTest::ReadBytes(folder / name); }
    std::string ReadMember(VZ_PellweaveFile& archive, const char* name)
    {
        BYTE* data = nullptr;
        DWORD size = 0;
        archive.ReadEntryByName(name, &data, &size);
        std::unique_ptr<BYTE[]> owned(data);
        return data ? std::string(reinterpret_cast<char*>(data), size) : std::string("<none>");
    }

    fs::path folder;
};

// Packs three files, one of them empty, compares the archive byte for byte and then reads it
// through the class.
TEST_F(PellweaveFileTest, WritesTheLayoutAndReadsItBack)
{
    Put("a.bin", "0123456789");
    Put("b.bin", "");
    Put("c.bin", "abcde");
    VZ_PellweaveFile writer;
    ASSERT_TRUE(writer.AddFile(Path("a.bin").c_str(), u"Textures\\Grass.tga"));
    ASSERT_TRUE(writer.AddFile(Path("b.bin").c_str(), u"empty.bin"));
    ASSERT_TRUE(writer.AddFile(Path("c.bin").c_str(), u"UI\\Kit.PNG"));
    writer.SetOutputPath(Path("out.qxv").c_str());
    ASSERT_TRUE(writer.Write());

    const std::vector<BYTE> bytes = Get("out.qxv");
    // The sum of 20 header bytes, 3 x 268 directory bytes and 15 bytes of data.
    ASSERT_EQ(bytes.size(), 839u);
    const std::vector<BYTE> expected =
        HandMadeArchive({{"Textures\\Grass.tga", "0123456789"}, {"empty.bin", ""}, {"UI\\Kit.PNG", "abcde"}});
    // The expected names are in mixed case: the writer stores them as given, and only loading
    // turns them to upper case.
    EXPECT_EQ(bytes, expected);

    VZ_PellweaveFile reader(Path("out.qxv").c_str());
    ASSERT_EQ(reader.GetStatus(), VZ_PellweaveFile::kStatusOpen);
    ASSERT_TRUE(reader.LoadDirectory());
    ASSERT_EQ(reader.GetEntryCount(), 3u);
    EXPECT_EQ(reader.GetDataOffset(), 824u);
    // The empty member takes no room, so it shares offset 10 with the one after it.
    EXPECT_EQ(reader.GetEntry(1)->dwOffset, 10u);
    EXPECT_EQ(reader.GetEntry(2)->dwOffset, 10u);
    EXPECT_STREQ(reader.GetEntry(0)->szName, "TEXTURES\\GRASS.TGA");

    // Starts at a value that is no valid index, so the 0 below proves that FindEntry wrote it.
    DWORD index = 99;
    EXPECT_NE(reader.FindEntry("textures\\grass.TGA", &index), nullptr);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(ReadMember(reader, "TEXTURES\\GRASS.TGA"), "0123456789");
    EXPECT_EQ(ReadMember(reader, "ui\\kit.png"), "abcde");
    EXPECT_EQ(ReadMember(reader, "EMPTY.BIN"), "<none>");  // a member of size 0 has no data
    EXPECT_EQ(ReadMember(reader, "missing"), "<none>");
    EXPECT_EQ(reader.FindEntry("missing"), nullptr);
}

// Covers what sets a memory archive apart: names changed in the block itself, member addresses
// without a copy, and a block that outlives the archive object.
TEST_F(PellweaveFileTest, MemoryArchiveIsUsedInPlace)
{
    Block block(HandMadeArchive({{"Menu\\Back.dds", "pixels"}, {"Two.txt", "2"}}));
    {
        VZ_PellweaveFile archive(block.get(), static_cast<DWORD>(block.size));
        ASSERT_EQ(archive.GetStatus(), VZ_PellweaveFile::kStatusOpen);
        // Opening upper-cases the names inside the caller's block.
        EXPECT_STREQ(reinterpret_cast<const char*>(block.get() + 20), "MENU\\BACK.DDS");
        const BYTE* at = nullptr;
        DWORD size = 0;
        ASSERT_TRUE(archive.GetEntryLocation(1, &at, &size));
        // The data begins at 20 + 2 x 268 = 556, and the 6 bytes of the first member come before
        // this one.
        EXPECT_EQ(at, block.get() + 20 + 2 * 268 + 6);
        EXPECT_EQ(size, 1u);
        // Index 2 equals the entry count and is the first one out of range.
        EXPECT_FALSE(archive.GetEntryLocation(2, &at, &size));
        EXPECT_EQ(ReadMember(archive, "menu\\back.dds"), "pixels");
        archive.Close();  // forgets the block, frees nothing
        EXPECT_EQ(archive.GetEntryCount(), 0u);
    }
    // The archive object is gone by now, yet the block can still be read, because it was only
    // borrowed.
    EXPECT_EQ(block.get()[0], 'Q');

    // A file archive hands out no locations.
    Put("f.qxv", HandMadeArchive({{"A", "x"}}));
    VZ_PellweaveFile file(Path("f.qxv").c_str());
    ASSERT_TRUE(file.LoadDirectory());
    const BYTE* at = nullptr;
    DWORD size = 0;
    EXPECT_FALSE(file.GetEntryLocation(0, &at, &size));
}

// Each damaged archive is tried as a file and as a block, and both must end with the bad header
// status.
TEST_F(PellweaveFileTest, DamagedArchivesAreRefused)
{
    const std::vector<BYTE> good = HandMadeArchive({{"A.TXT", "hello"}, {"B.TXT", "world"}});
    std::vector<BYTE> smallDirectory = good;
    PutWord(smallDirectory, 8, 267);  // fewer than one entry
    std::vector<BYTE> wrongMagic = good;
    wrongMagic[3] = 'X';  // compared as text: the fourth byte must be zero
    // The header promises two entries, which need 556 bytes with the header, but only 298 are
    // there.
    const std::vector<BYTE> shortDirectory(good.begin(), good.begin() + 20 + 268 + 10);
    // One byte short of a full header.
    const std::vector<BYTE> shortHeader(good.begin(), good.begin() + 19);
    std::vector<BYTE> hugeDirectory = good;
    // This yields 16025997 entries, so the header passes and the comparison with the archive's
    // size has to refuse it.
    PutWord(hugeDirectory, 8, 0xFFFFFFF0u);

    struct Case {
        const char* name;
        const std::vector<BYTE>* bytes;
    } cases[] = {{"small_directory", &smallDirectory},
                 {"wrong_magic", &wrongMagic},
                 {"short_directory", &shortDirectory},
                 {"short_header", &shortHeader},
                 {"huge_directory", &hugeDirectory}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.name, *c.bytes);
        VZ_PellweaveFile file(Path(c.name).c_str());
        // A bad header already shows after opening, whereas a directory that does not fit is
        // noticed only by LoadDirectory. The condition covers both, and the status must be the
        // same either way.
        EXPECT_FALSE(file.GetStatus() == VZ_PellweaveFile::kStatusOpen && file.LoadDirectory());
        EXPECT_EQ(file.GetStatus(), VZ_PellweaveFile::kStatusBadHeader);
        Block block(*c.bytes);
        VZ_PellweaveFile memory(block.get(), static_cast<DWORD>(block.size));
        EXPECT_EQ(memory.GetStatus(), VZ_PellweaveFile::kStatusBadHeader);
        // A refused block is forgotten entirely, so no count from its header remains.
        EXPECT_EQ(memory.GetEntryCount(), 0u);
    }

    VZ_PellweaveFile missing(Path("nothing.qxv").c_str());
    EXPECT_EQ(missing.GetStatus(), VZ_PellweaveFile::kStatusMissing);
    // Nothing was opened, so the count is 0 and loading fails without changing the status.
    EXPECT_FALSE(missing.LoadDirectory());
}

// Bounds are checked for each member by itself: two bad entries do not stop the directory from
// loading or the good member from being read.
TEST_F(PellweaveFileTest, MembersOutsideTheArchiveAreNotRead)
{
    std::vector<BYTE> bytes = HandMadeArchive({{"IN.TXT", "inside"}, {"OUT.TXT", "x"}, {"WRAP.TXT", "y"}});
    // The member starts at 824 + 6 = 830 in an archive of 832 bytes, so only 2 bytes remain for
    // the 1000 it claims.
    PutWord(bytes, 20 + 268 + 264, 1000);             // OUT.TXT runs past the end
    // Added to the data offset 824 in 32 bits, this would give 823, which lies inside the archive;
    // only a wider sum shows that it is outside.
    PutWord(bytes, 20 + 2 * 268 + 260, 0xFFFFFFFFu);  // WRAP.TXT's offset wraps 32 bits
    Put("outside.qxv", bytes);
    VZ_PellweaveFile file(Path("outside.qxv").c_str());
    ASSERT_TRUE(file.LoadDirectory());
    EXPECT_EQ(ReadMember(file, "IN.TXT"), "inside");
    EXPECT_EQ(ReadMember(file, "OUT.TXT"), "<none>");
    EXPECT_EQ(ReadMember(file, "WRAP.TXT"), "<none>");

    Block block(bytes);
    VZ_PellweaveFile memory(block.get(), static_cast<DWORD>(block.size));
    EXPECT_EQ(ReadMember(memory, "OUT.TXT"), "<none>");
    const BYTE* at = nullptr;
    DWORD size = 0;
    EXPECT_FALSE(memory.GetEntryLocation(1, &at, &size));
    EXPECT_FALSE(memory.GetEntryLocation(2, &at, &size));
}

TEST_F(PellweaveFileTest, NameFillingItsWholeFieldIsReadWithinIt)
{
    std::vector<BYTE> bytes = HandMadeArchive({{"X", "data"}});
    // The offset word follows the field directly, so an unbounded name read would run on into it.
    std::memset(&bytes[20], 'n', 260);  // no terminator inside the field
    Block block(bytes);
    VZ_PellweaveFile memory(block.get(), static_cast<DWORD>(block.size));
    ASSERT_EQ(memory.GetStatus(), VZ_PellweaveFile::kStatusOpen);
    // The stored name has length 260 and so differs from 259 characters, while a 260-character
    // argument is refused before any comparison.
    EXPECT_EQ(memory.FindEntry(std::string(259, 'N').c_str()), nullptr);
    EXPECT_EQ(memory.FindEntry(std::string(260, 'N').c_str()), nullptr);
}

// Covers a missing source, a stored name too long for the list and one too long only once it is
// converted.
TEST_F(PellweaveFileTest, UnpackableFileFailsTheWriteAndNamesIt)
{
    Put("good.bin", "good");
    // An older archive at the output path, which must survive the failed write.
    Put("out.qxv", "previous archive");
    VZ_PellweaveFile writer;
    writer.AddFile(Path("good.bin").c_str(), u"GOOD.BIN");
    // This file is never created, so the write stops while the sources are being measured.
    writer.AddFile(Path("gone.bin").c_str(), u"GONE.BIN");
    writer.SetOutputPath(Path("out.qxv").c_str());
    EXPECT_FALSE(writer.Write());
    EXPECT_EQ(std::u16string(writer.GetFailedFile()), Path("gone.bin"));
    const std::vector<BYTE> kept = Get("out.qxv");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous archive");

    VZ_PellweaveFile longName;
    // With its terminator the name does not fit the wide buffer, so AddFile itself refuses it.
    EXPECT_FALSE(longName.AddFile(Path("good.bin").c_str(), std::u16string(260, u'a').c_str()));
    // 200 characters but 400 bytes of UTF-8: more than the stored name's field holds.
    VZ_PellweaveFile tooLong;
    ASSERT_TRUE(tooLong.AddFile(Path("good.bin").c_str(), std::u16string(200, u'\u00e9').c_str()));
    tooLong.SetOutputPath(Path("toolong.qxv").c_str());
    EXPECT_FALSE(tooLong.Write());
    // The report gives the path of the source, not the stored name that caused the failure.
    EXPECT_EQ(std::u16string(tooLong.GetFailedFile()), Path("good.bin"));
    EXPECT_FALSE(fs::exists(folder / "toolong.qxv"));
}

// Publishing shrinks the texture members (here a stand-in that marks the file) and stores them
// as DDS; other members pass unchanged and the caller may add its own files.
void MarkShrunk(const WCHAR* path, UINT largest)
{
    VZ_FileStream out;
    // A fatal assertion only leaves this function, not the test that called it, and it needs a
    // function returning void, which the shrinker type is as well.
    ASSERT_TRUE(out.OpenWrite(path));
    const std::string text = "shrunk to " + std::to_string(largest);
    out.Write(text.data(), static_cast<DWORD>(text.size()));
    ASSERT_TRUE(out.Close());
}

// Follows a texture, another member and an added file through Publish, from one archive to the
// next.
TEST_F(PellweaveFileTest, PublishShrinksTexturesAndLetsTheCallerAddFiles)
{
    Put("a.bin", "tga bytes");
    Put("b.bin", "tree");
    Put("extra.bin", "added");
    VZ_PellweaveFile writer;
    ASSERT_TRUE(writer.AddFile(Path("a.bin").c_str(), u"Bark.tga"));
    ASSERT_TRUE(writer.AddFile(Path("b.bin").c_str(), u"Tree.spt"));
    writer.SetOutputPath(Path("in.qxv").c_str());
    ASSERT_TRUE(writer.Write());

    ASSERT_TRUE(VZ_PellweaveFile::Publish(
        Path("in.qxv").c_str(), Path("out.qxv").c_str(), 64,
        [&](VZ_PellweaveFile& w) { w.AddFile(Path("extra.bin").c_str(), u"Extra.bin"); }, &MarkShrunk));
    VZ_PellweaveFile published(Path("out.qxv").c_str());
    ASSERT_TRUE(published.LoadDirectory());
    // Two members come from the source archive and one from the callback.
    EXPECT_EQ(published.GetEntryCount(), 3u);
    // The member was packed as Bark.tga, so finding it under this name proves the renaming, and
    // its text proves that the limit of 64 reached the shrinker.
    EXPECT_EQ(ReadMember(published, "Bark.dds"), "shrunk to 64");
    EXPECT_EQ(ReadMember(published, "Tree.spt"), "tree");
    EXPECT_EQ(ReadMember(published, "Extra.bin"), "added");

    // The source does not open, so Publish returns before it would use the callback or the
    // shrinker, and both may be null here.
    EXPECT_FALSE(VZ_PellweaveFile::Publish(Path("missing.qxv").c_str(), Path("x.qxv").c_str(), 64, nullptr, nullptr));
}

}  // namespace
