/*
 * Checks the saved-record format through real files: a round trip, a table of good and bad
 * headers, a shorter layout, a truncated payload and an unchecked tag. TestRecord stands for a
 * concrete record class with a 24-byte payload, 40 bytes in all. Forged builds record images by
 * hand, so reading is tested apart from the writing code. Put and Get exchange whole byte vectors
 * with the file at Path(), which the streams then open.
 */
#include "foundation/VZ_SaveData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileTestSupport.h"
#include "platform/VZPlatformText.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

// A record of the shape every record class has: 16-byte header, then a plain payload.
class TestRecord : public VZ_SaveData {
public:
    // The fields take 4 + 4 + 8 x 2 = 24 bytes without padding, so whole payloads can be compared
    // with memcmp.
    struct Payload {
        INT iFirst;
        FLOAT fSecond;
        WCHAR szName[8];
    };
    static_assert(sizeof(Payload) == 24);
    static constexpr INT kSize = 16 + sizeof(Payload);

    explicit TestRecord(INT version = 1) : VZ_SaveData(kSize, "TREC", version)
    {
        // These defaults differ from zero and from the bytes Forged writes, so a test can tell a
        // kept field from an overwritten one.
        m_xData.iFirst = -1;
        m_xData.fSecond = 2.5f;
        Platform::WideCopy(m_xData.szName, 8, u"default");
    }
    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

class SaveDataTest : public FileTest::ScratchFileTest {
protected:
    SaveDataTest() : ScratchFileTest("vzsd") {}
};

// The caller must leave room for four bytes at the given offset.
void PutWord(std::vector<BYTE>& bytes, size_t at, INT value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// The bytes of a written record with its header fields replaced.
std::vector<BYTE> Forged(INT size, const char* tag, INT version, size_t payloadBytes)
{
    // The buffer's length follows payloadBytes and not size, so a header can claim a length that
    // the data does not have.
    std::vector<BYTE> bytes(16 + payloadBytes);
    PutWord(bytes, 0, size);
    // Copies four bytes whatever they hold, so tag must point to at least four readable
    // characters.
    std::memcpy(bytes.data() + 4, tag, 4);
    PutWord(bytes, 8, version);
    // The payload counts up from 0x40, which makes each byte's place recognisable after reading.
    for (size_t i = 0; i < payloadBytes; ++i) bytes[16 + i] = static_cast<BYTE>(0x40 + i);
    if (payloadBytes >= 4) std::memcpy(bytes.data() + 12, bytes.data() + 16, 4);
    return bytes;
}

// Works on its own copy; a length above the current size would append zero bytes.
std::vector<BYTE> Cut(std::vector<BYTE> bytes, size_t length)
{
    bytes.resize(length);
    return bytes;
}

}  // namespace

TEST_F(SaveDataTest, WrittenRecordReadsBackIdentically)
{
    TestRecord out;
    out.m_xData.iFirst = 0x01020304;
    out.m_xData.fSecond = -7.25f;
    Platform::WideCopy(out.m_xData.szName, 8, u"Tee 1");
    {
        VZ_FileStream s;
        ASSERT_TRUE(s.OpenWrite(Path().c_str()));
        EXPECT_TRUE(out.Write(&s));
        EXPECT_EQ(s.Tell(), static_cast<DWORD>(TestRecord::kSize));
        // The file must be closed before Get fetches its bytes and before it is opened for
        // reading.
        ASSERT_TRUE(s.Close());
    }
    const std::vector<BYTE> bytes = Get();
    ASSERT_EQ(bytes.size(), static_cast<size_t>(TestRecord::kSize));
    EXPECT_EQ(std::memcmp(bytes.data() + 4, "TREC", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 12, bytes.data() + 16, 4), 0);  // the header's copy of the first word

    TestRecord in;
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenRead(Path().c_str()));
    ASSERT_TRUE(in.Read(&s));
    EXPECT_EQ(in.GetVersion(), 1);
    // Covers all 24 bytes, including the characters of szName behind the terminator.
    EXPECT_EQ(std::memcmp(&in.m_xData, &out.m_xData, sizeof out.m_xData), 0);
}

TEST_F(SaveDataTest, HeaderTableOfAcceptedAndRefused)
{
    constexpr INT full = TestRecord::kSize;
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        INT result;      // ReadHeader's answer
        // 16 after an accepted header, 12 when a field is refused, and the end of the data when
        // the header is cut short.
        DWORD position;  // stream position after it
        // An accepted header hands its version to the record; a refused one leaves the
        // constructor's 1.
        INT versionAfter;
    };
    // With a full size of 40, the stored 24 leaves 24 - 16 = 8 payload bytes, and 44 is refused as
    // too large. The header cut at 14 passes the size, tag and version checks and fails only on
    // the last word, of which two bytes remain.
    const Case cases[] = {
        {"same layout", Forged(full, "TREC", 1, 24), 24, 16, 1},
        {"older version", Forged(full, "TREC", 0, 24), 24, 16, 0},
        {"shorter older layout", Forged(24, "TREC", 0, 8), 8, 16, 0},
        {"empty payload", Forged(16, "TREC", 1, 0), 0, 16, 1},
        {"newer version", Forged(full, "TREC", 2, 24), -1, 12, 1},
        {"negative version", Forged(full, "TREC", -1, 24), -1, 12, 1},
        {"larger size", Forged(full + 4, "TREC", 1, 28), -1, 12, 1},
        {"size zero", Forged(0, "TREC", 1, 24), -1, 12, 1},
        {"negative size", Forged(-16, "TREC", 1, 24), -1, 12, 1},
        {"size below the header", Forged(15, "TREC", 1, 24), -1, 12, 1},
        {"size one", Forged(1, "TREC", 1, 24), -1, 12, 1},
        {"other tag", Forged(full, "TREE", 1, 24), -1, 12, 1},
        {"header cut at 8", Cut(Forged(full, "TREC", 1, 0), 8), -1, 8, 1},
        {"header cut at 14", Cut(Forged(full, "TREC", 1, 0), 14), -1, 14, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.bytes);
        VZ_FileStream s;
        ASSERT_TRUE(s.OpenRead(Path().c_str()));
        // A fresh record for each case, because ReadHeader changes the version that later headers
        // are measured against.
        TestRecord record;
        EXPECT_EQ(record.ReadHeader(&s, true), c.result);
        EXPECT_EQ(s.Tell(), c.position);
        EXPECT_EQ(record.GetVersion(), c.versionAfter);
        // The stored size is never taken over, even when a shorter layout is accepted.
        EXPECT_EQ(record.GetSize(), full);
    }
}

TEST_F(SaveDataTest, ShorterLayoutKeepsDefaultsBehindIt)
{
    // The 8 payload bytes cover iFirst and fSecond; szName starts at offset 8 and is not reached.
    Put(Forged(24, "TREC", 0, 8));
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenRead(Path().c_str()));
    TestRecord record;
    ASSERT_TRUE(record.Read(&s));
    // The bytes 40 41 42 43 read as one little-endian word.
    EXPECT_EQ(record.m_xData.iFirst, 0x43424140);
    EXPECT_EQ(std::u16string(record.m_xData.szName), u"default");
    s.Close();

    // Written back: version 0, the class's full size.
    ASSERT_TRUE(s.OpenWrite(Path().c_str()));
    EXPECT_TRUE(record.Write(&s));
    ASSERT_TRUE(s.Close());
    const std::vector<BYTE> bytes = Get();
    ASSERT_EQ(bytes.size(), static_cast<size_t>(TestRecord::kSize));
    INT size, version;
    std::memcpy(&size, bytes.data(), 4);
    std::memcpy(&version, bytes.data() + 8, 4);
    EXPECT_EQ(size, TestRecord::kSize);
    EXPECT_EQ(version, 0);
}

TEST_F(SaveDataTest, PayloadCutShortIsRefusedAndChangesNothing)
{
    std::vector<BYTE> bytes = Forged(TestRecord::kSize, "TREC", 1, 24);
    // Leaves 35 bytes: the header is whole and is accepted, but only 19 of the 24 payload bytes
    // follow, so the read into the scratch copy fails.
    bytes.resize(bytes.size() - 5);
    Put(bytes);
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenRead(Path().c_str()));
    TestRecord record;
    EXPECT_FALSE(record.Read(&s));
    EXPECT_EQ(record.m_xData.iFirst, -1);
    EXPECT_EQ(std::u16string(record.m_xData.szName), u"default");
}

TEST_F(SaveDataTest, UncheckedTagIsTakenOver)
{
    Put(Forged(TestRecord::kSize, "XYZ\0", 1, 24));
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenRead(Path().c_str()));
    TestRecord record;
    EXPECT_EQ(record.ReadHeader(&s, false), 24);
    EXPECT_EQ(std::memcmp(record.GetTag(), "XYZ\0", 4), 0);

    VZ_SaveData bare(16, "ABC", 0);  // a three-letter tag ends in a zero byte
    EXPECT_EQ(std::memcmp(bare.GetTag(), "ABC\0", 4), 0);
    EXPECT_TRUE(bare.Read(&s));  // no payload: reads nothing
    // 16 is where ReadHeader left the stream above.
    EXPECT_EQ(s.Tell(), 16u);
}
