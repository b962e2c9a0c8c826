/*
 * Checks the identifier's text form, generation, GUID batches, parsing failures and stored bytes.
 * Fixed parts set through SetParts give exact expected text and bytes, while generated identifiers
 * are checked by their properties: serials in sequence, distinct GUIDs and a millisecond range.
 * Two tests set the program-wide serial counter and expect exact values from it, so nothing else
 * may generate identifiers while they run.
 */
#include "foundation/VZ_UniqueID.h"

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using VZR::VZ_UniqueID;

namespace {

// All sixteen bytes differ, so a swapped or misplaced byte shows up in both the text and the
// stored form.
const GUID kGuid = {0x0A0B0C0D, 0x1E1F, 0x4A4B, {0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xFF}};

TEST(UniqueID, NullTextRoundTrips)
{
    VZ_UniqueID id;
    EXPECT_STREQ(id.ToString(), "0-0-0-{00000000-0000-0000-0000-000000000000}");
    VZ_UniqueID back;
    // Starts from a non-null value, so the null check below passes only if parsing overwrote every
    // part.
    back.SetParts(1, 2, 3, kGuid);
    ASSERT_TRUE(back.FromString(id.ToString()));
    EXPECT_TRUE(back.IsNull());
    EXPECT_EQ(back.Differs(VZ_UniqueID::GetNull()), 0);
}

TEST(UniqueID, TextFormOfEveryPart)
{
    VZ_UniqueID id;
    // The negative serial puts two hyphens in a row in the text: the first separates, the second
    // is the sign.
    id.SetParts(1262304000, 999, -7, kGuid);
    const std::string text = id.ToString();
    EXPECT_EQ(text, "1262304000-999--7-{0A0B0C0D-1E1F-4A4B-8001-0203040506FF}");
    VZ_UniqueID back;
    ASSERT_TRUE(back.FromString(text.c_str()));
    EXPECT_EQ(back.Differs(id), 0);
    EXPECT_EQ(back.ToString(), text);
}

TEST(UniqueID, GeneratedInTheSameMillisecondStillDiffer)
{
    VZ_UniqueID::SetSerialCounter(1);
    VZ_UniqueID a;
    VZ_UniqueID b;
    a.Generate();
    b.Generate();
    // The milliseconds start at -1, outside the valid range, so the range check fails if GetParts
    // does not write them.
    INT serialA = 0, serialB = 0, millisecondsA = -1;
    GUID guidA{}, guidB{};
    a.GetParts(nullptr, &millisecondsA, &serialA, &guidA);
    b.GetParts(nullptr, nullptr, &serialB, &guidB);
    EXPECT_EQ(serialA, 1);
    EXPECT_EQ(serialB, 2);
    EXPECT_EQ(VZ_UniqueID::GetSerialCounter(), 3);
    EXPECT_NE(std::memcmp(&guidA, &guidB, sizeof guidA), 0);
    EXPECT_GE(millisecondsA, 0);
    EXPECT_LE(millisecondsA, 999);
    EXPECT_EQ(a.Differs(b), 1);

    VZ_UniqueID copy;
    ASSERT_TRUE(copy.FromString(a.ToString()));
    EXPECT_EQ(copy.Differs(a), 0);
}

// Made together (a line's control points) and one at a time, across the random source's reads
// (sixteen a call, or a batch's 256): the serials run on, every GUID is a version-4 GUID of its
// own; without a batch, within one, and within one nested in another.
TEST(UniqueID, MadeTogetherEachHasItsSerialAndGuid)
{
    for (int iBatches = 0; iBatches <= 2; ++iBatches) {
        SCOPED_TRACE(iBatches);
        // Optionals let the loop choose how many batches live and end the inner one early. The
        // outer is declared first, so the inner would also be destroyed first at the end of the
        // scope.
        std::optional<VZR::VZ_UniqueIDBatch> xOuter, xInner;
        if (iBatches > 0) xOuter.emplace();
        if (iBatches > 1) xInner.emplace();
        VZ_UniqueID::SetSerialCounter(10);
        // 37 together, 250 alone, 37 together: the batch's first read runs out in the second run.
        std::vector<VZ_UniqueID> axIDs(324);
        VZ_UniqueID::GenerateMany(axIDs.data(), 37);
        // With a batch, its first 256 GUIDs serve indices 0 to 255 and a second read serves 256 to
        // 323, so the change of read falls among these single calls.
        for (int i = 37; i < 287; ++i) axIDs[i].Generate();
        VZ_UniqueID::GenerateMany(axIDs.data() + 287, 37);
        std::set<std::string> xGuids;
        for (int i = 0; i < static_cast<int>(axIDs.size()); ++i) {
            INT serial = 0;
            GUID guid{};
            axIDs[i].GetParts(nullptr, nullptr, &serial, &guid);
            EXPECT_EQ(serial, 10 + i);
            // The top four bits of Data3 hold the GUID version, and the top two bits of Data4[0]
            // hold the variant, binary 10.
            EXPECT_EQ(guid.Data3 >> 12, 4) << i;
            EXPECT_EQ(guid.Data4[0] & 0xC0, 0x80) << i;
            // The length is passed explicitly because a GUID may contain zero bytes, which would
            // otherwise cut the key short and make different GUIDs look equal.
            xGuids.insert(std::string(reinterpret_cast<const char*>(&guid), sizeof guid));
        }
        EXPECT_EQ(xGuids.size(), axIDs.size());
        EXPECT_EQ(VZ_UniqueID::GetSerialCounter(), 10 + static_cast<INT>(axIDs.size()));
        EXPECT_EQ(VZR::VZ_UniqueIDBatch::Current(), iBatches == 0 ? nullptr : iBatches == 1 ? &*xOuter : &*xInner);
        // Ending the inner batch must make the outer one current again, not leave the thread
        // without a batch.
        xInner.reset();
        EXPECT_EQ(VZR::VZ_UniqueIDBatch::Current(), iBatches == 0 ? nullptr : &*xOuter);
    }
    EXPECT_EQ(VZR::VZ_UniqueIDBatch::Current(), nullptr);
}

// The leading space is skipped by the integer parser, and the text after the GUID is ignored
// because reading stops at the space.
TEST(UniqueID, GuidTextEndsAtWhiteSpace)
{
    VZ_UniqueID id;
    ASSERT_TRUE(id.FromString(" 5-6-7-{0A0B0C0D-1E1F-4A4B-8001-0203040506FF} trailing"));
    INT seconds = 0;
    id.GetParts(&seconds, nullptr, nullptr, nullptr);
    EXPECT_EQ(seconds, 5);
}

TEST(UniqueID, MalformedTextLeavesTheIdentifierUnchanged)
{
    // The cases fail at different stages. "5-6-7" lacks the third hyphen, "5-6-7-" hands an empty
    // GUID text to the platform parser, and 99999999999 is refused at its tenth digit, when the
    // magnitude passes 2147483648.
    const char* bad[] = {
        "",
        "5-6-7",
        "5-6-7-",
        "5-6-x-{0A0B0C0D-1E1F-4A4B-8001-0203040506FF}",
        "5-6-7-{0A0B0C0D-1E1F-4A4B-8001-0203040506FF}}",                       // one past 38
        "5-6-7-{0A0B0C0D-1E1F-4A4B-8001-0203040506FF}0123456789012345678901",  // far longer
        "5-6-7-{0A0B0C0D-1E1F-4A4B-8001-0203040506F}",
        "99999999999-6-7-{0A0B0C0D-1E1F-4A4B-8001-0203040506FF}",
    };
    for (const char* text : bad) {
        VZ_UniqueID id;
        id.SetParts(1, 2, 3, kGuid);
        const std::string before = id.ToString();
        EXPECT_FALSE(id.FromString(text)) << text;
        EXPECT_EQ(id.ToString(), before) << text;
    }
    VZ_UniqueID id;
    EXPECT_FALSE(id.FromString(nullptr));
}

TEST(UniqueID, StoredLayoutIs28LittleEndianBytes)
{
    VZ_UniqueID id;
    id.SetParts(0x01020304, 0x00000102, -1, kGuid);
    BYTE bytes[VZ_UniqueID::kStoredSize];
    id.ToBytes(bytes);
    // The integers and the first three GUID fields are stored low byte first, so 0x01020304
    // becomes 04 03 02 01 and the serial -1 becomes four FF bytes. Data4 is a byte array and keeps
    // its order.
    const BYTE expected[28] = {0x04, 0x03, 0x02, 0x01, 0x02, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x0D, 0x0C,
                               0x0B, 0x0A, 0x1F, 0x1E, 0x4B, 0x4A, 0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xFF};
    EXPECT_EQ(std::memcmp(bytes, expected, 28), 0);
    VZ_UniqueID back;
    back.FromBytes(bytes);
    EXPECT_EQ(back.Differs(id), 0);
    // The memory image matches the stored form on this little-endian machine.
    EXPECT_EQ(std::memcmp(&id, expected, 28), 0);
}

}  // namespace
