/*
 * Writes small containers to a scratch file and reads them back through both finders, the one over
 * a file and the one over memory, which must agree. One helper builds the container with the
 * writing calls, and the tests then inspect its raw words, damage single words or cut it short.
 * Results are turned into text, with a marker for null, so that a table can state what is
 * expected.
 */
#include "foundation/VZ_FileContainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileTestSupport.h"
#include "foundation/VZ_SaveData.h"
#include "platform/VZPlatformText.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

const DWORD kIdA = HashWideString(u"ALPHA");
const DWORD kIdB = 0xD7D09169;
// Not used by any section, so a search for it has to walk the whole container.
const DWORD kIdMissing = 0x12345678;

class ContainerTest : public FileTest::ScratchFileTest {
protected:
    ContainerTest() : ScratchFileTest("vzfc") {}

    // Writes the sections (id, data) as a container, after `lead` bytes when given.
    void WriteContainer(const std::vector<std::pair<DWORD, std::string>>& sections, size_t lead = 0)
    {
        VZ_FileStream s;
        ASSERT_TRUE(s.OpenWrite(Path().c_str()));
        // Filler in front of the container, which puts its header at offset lead instead of 0.
        const std::string leadBytes(lead, 'L');
        s.Write(leadBytes.data(), static_cast<DWORD>(lead));
        const DWORD start = WriteContainerStart(&s);
        for (const auto& [id, data] : sections) {
            // The offset is kept for WriteSectionEnd, which goes back to it once the data has been
            // written.
            const DWORD at = WriteSectionStart(&s, id);
            s.Write(data.data(), static_cast<DWORD>(data.size()));
            WriteSectionEnd(&s, at, id);
        }
        WriteContainerEnd(&s, start, static_cast<DWORD>(sections.size()));
        ASSERT_TRUE(s.Close());
    }
};

// Copies the word because sections can start at odd offsets. There is no range check, so at + 4
// must lie within the bytes.
DWORD Word(const std::vector<BYTE>& bytes, size_t at)
{
    DWORD v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

void SetWord(std::vector<BYTE>& bytes, size_t at, DWORD v)
{
    std::memcpy(bytes.data() + at, &v, 4);
}

std::string AsText(const BYTE* data, DWORD length)
{
    return std::string(reinterpret_cast<const char*>(data), length);
}

// A found section as text, or "<null>".
std::string FromFile(const std::u16string& path, DWORD id)
{
    // A preset value the finder must leave alone on failure; a changed one shows up as a different
    // text and fails the comparison.
    DWORD length = 0xDEAD;
    // The array comes from new[], so the array form of unique_ptr is needed to free it with
    // delete[].
    std::unique_ptr<BYTE[]> data(LoadContainerSection(path.c_str(), id, &length));
    if (!data) return length == 0xDEAD ? "<null>" : "<null, length touched>";
    return AsText(data.get(), length);
}

std::string FromMemory(const std::vector<BYTE>& bytes, DWORD id)
{
    DWORD length = 0xDEAD;
    std::unique_ptr<BYTE[]> data(FindContainerSection(bytes.data(), static_cast<DWORD>(bytes.size()), id, &length));
    if (!data) return length == 0xDEAD ? "<null>" : "<null, length touched>";
    return AsText(data.get(), length);
}

// Covers a repeated identifier and an empty section. The sections start at 16, 35 and 47 and are
// 19, 12 and 20 bytes long, 67 bytes in all. It must stay below kIdA, whose value is computed at
// start-up in order of definition.
const std::vector<std::pair<DWORD, std::string>> kThree = {{kIdA, "first A"}, {kIdB, ""}, {kIdA, "second A"}};

}  // namespace

TEST_F(ContainerTest, WrittenContainerHasTrueLengthsAndCount)
{
    WriteContainer(kThree);
    const std::vector<BYTE> bytes = Get();
    EXPECT_EQ(Word(bytes, 0), kFileContainerMagic);
    EXPECT_EQ(Word(bytes, 4), 3u);
    EXPECT_EQ(Word(bytes, 8), 0u);
    EXPECT_EQ(Word(bytes, 12), 16u);
    size_t at = 16;
    for (const auto& [id, data] : kThree) {
        EXPECT_EQ(Word(bytes, at), kFileSectionMagic);
        EXPECT_EQ(Word(bytes, at + 4), id);
        EXPECT_EQ(Word(bytes, at + 8), 12 + data.size());
        at += 12 + data.size();
    }
    // The walk by lengths ends exactly at the file's end, so there are no gaps and no trailing
    // bytes.
    EXPECT_EQ(at, bytes.size());

    // Found by identifier, the first of two; an empty section is found with length 0.
    EXPECT_EQ(FromFile(Path(), kIdA), "first A");
    EXPECT_EQ(FromFile(Path(), kIdB), "");
    EXPECT_EQ(FromFile(Path(), kIdMissing), "<null>");
    EXPECT_EQ(FromMemory(bytes, kIdA), "first A");
    EXPECT_EQ(FromMemory(bytes, kIdB), "");
    EXPECT_EQ(FromMemory(bytes, kIdMissing), "<null>");
    EXPECT_EQ(LoadContainerSection(u"/no/such/file", kIdA), nullptr);
}

TEST_F(ContainerTest, ContainerBehindARecordCountsOffsetsFromTheStreamStart)
{
    WriteContainer({{kIdA, "payload"}}, 48);
    const std::vector<BYTE> bytes = Get();
    // The container starts at 48, so the stored offset is 48 + 16 = 64.
    EXPECT_EQ(Word(bytes, 48 + 12), 64u);

    VZ_FileStream s;
    ASSERT_TRUE(s.OpenRead(Path().c_str()));
    // The header is read at the current position, so the caller has to seek past the leading bytes
    // first.
    s.Seek(48);
    FileContainerHeader header;
    ASSERT_TRUE(header.Read(&s));
    EXPECT_EQ(header.dwSectionCount, 1u);
    s.Seek(header.dwFirstSection);
    FileSectionHeader section;
    ASSERT_TRUE(section.Read(&s));
    EXPECT_EQ(section.dwID, kIdA);
    EXPECT_EQ(section.GetDataLength(), 7u);
}

TEST_F(ContainerTest, DamagedContainersAreRefused)
{
    WriteContainer(kThree);
    const std::vector<BYTE> good = Get();
    // Offset 35: the container header, then the first section's header and its 7 data bytes.
    const size_t second = 16 + 12 + 7;  // the empty B section
    // One damaged word per row: where it is written, its new value, and what both finders must
    // then return.
    struct Case {
        const char* what;
        size_t at;
        DWORD value;
        std::string a, b;  // what the two finders give for ids A and B
    };
    // A damaged header matters only if the walk reaches it. With the magic at 35 broken, A is
    // still found because the search ends at the first section, while B is lost. The absurd count
    // does no harm here because both identifiers turn up within the first two sections.
    const Case cases[] = {
        {"container magic", 0, 0x40a41480, "<null>", "<null>"},
        {"count 0", 4, 0, "<null>", "<null>"},
        {"absurd count", 4, 0xFFFFFFFF, "first A", ""},
        {"first section past the end", 12, 0x7FFFFFF0, "<null>", "<null>"},
        {"section magic behind the match", second, 0, "first A", "<null>"},
        {"section magic before the match", 16, 0, "<null>", "<null>"},
        {"length below the header", 16 + 8, 11, "<null>", "<null>"},
        {"length zero", 16 + 8, 0, "<null>", "<null>"},
        {"length past the end", 16 + 8, 1000, "<null>", "<null>"},
        {"length wraps around", 16 + 8, 0xFFFFFFF8, "<null>", "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the intact bytes each time, so the damage of one row does not carry over
        // into the next.
        std::vector<BYTE> bytes = good;
        SetWord(bytes, c.at, c.value);
        Put(bytes);
        EXPECT_EQ(FromFile(Path(), kIdA), c.a);
        EXPECT_EQ(FromFile(Path(), kIdB), c.b);
        EXPECT_EQ(FromMemory(bytes, kIdA), c.a);
        EXPECT_EQ(FromMemory(bytes, kIdB), c.b);
    }
}

TEST_F(ContainerTest, TruncatedContainersNeverYieldPartialData)
{
    WriteContainer(kThree);
    const std::vector<BYTE> good = Get();
    // From 35 bytes on the first section is complete, so A must be found even when the sections
    // behind it are cut.
    const size_t endOfFirst = 16 + 12 + 7;
    // Tries every cut from 0 to 66 bytes, through the container header, the section headers and
    // the data.
    for (size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<long>(length));
        const std::string expectA = length >= endOfFirst ? "first A" : "<null>";
        EXPECT_EQ(FromMemory(cut, kIdA), expectA);
        Put(cut);
        EXPECT_EQ(FromFile(Path(), kIdA), expectA);
    }
    // A null block is refused before any byte is read, even with a size that would otherwise be
    // enough.
    EXPECT_EQ(FindContainerSection(nullptr, 100, kIdA), nullptr);
}
