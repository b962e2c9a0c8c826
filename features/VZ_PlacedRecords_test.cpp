// Stored records of placed objects, blend lines, borders, water markers, water bodies and
// moving entities: byte layout, defaults, round trips and refused input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "features/JXMObj3D.h"
#include "features/VZ_BlendLine_SaveData.h"
#include "features/VZ_Border_SaveData2.h"
#include "features/VZ_Line_SaveData.h"
#include "features/VZ_MovingEntity_SaveData.h"
#include "features/VZ_StoredName.h"
#include "features/VZ_WaterBodyEntry.h"
#include "features/VZ_WaterMarker_SaveData.h"
#include "features/VZ_RecordTestFiles.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileTestSupport.h"
#include "platform/VZTestFolders.h"

namespace VZR {
namespace {
// Fixture for records written to bytes and read back. The tests check absolute offsets in those
// bytes as well as the round trip, because a field moved in both writer and reader would pass the
// round trip alone.
class PlacedRecords : public ::testing::Test, public RecordTest::RecordFiles {
protected:
    PlacedRecords() : RecordFiles("vz-placed") {}

    // Opens a new stream on every call, so reading starts at the first byte, and returns the
    // record's own verdict so that refused input can be checked the same way.
    template <class Record> bool ReadBack(Record& r, const std::vector<BYTE>& xBytes)
    {
        VZ_FileStream xIn;
        Open(xIn, xBytes);
        return r.Read(&xIn);
    }
    // Copies the value out because a byte offset need not be aligned for T. Nothing checks the
    // range, so the tests assert the size of b first.
    template <class T> static T At(const std::vector<BYTE>& b, size_t offset)
    {
        T value;
        std::memcpy(&value, b.data() + offset, sizeof value);
        return value;
    }
};

TEST_F(PlacedRecords, PobjRoundTripAndLayout)
{
    JXMObj3D xOut;
    StoredName::Copy(xOut.m_xData.awcName, u"Buildings\\Barn.VQ2");
    xOut.m_xData.afScale[1] = 2.0f;
    xOut.m_xData.afPosition[0] = 12.5f;
    xOut.m_xData.iKind = 10;
    xOut.m_xData.afRotation[1] = 1.25f;
    xOut.m_xData.fHeightOffset = 0.5f;
    xOut.m_xData.xID.Generate();
    const std::vector<BYTE> b = Bytes([&](VZ_FileStream* s) { return xOut.Write(s); });
    ASSERT_EQ(b.size(), 612u);
    EXPECT_EQ(std::memcmp(b.data() + 4, "POBJ", 4), 0);
    // Index 1 was set, so the scale array itself starts 4 bytes earlier, at 536, and its three
    // floats end at 548, where the position begins.
    EXPECT_EQ(At<float>(b, 540), 2.0f);
    EXPECT_EQ(At<float>(b, 548), 12.5f);
    EXPECT_EQ(At<INT>(b, 560), 10);
    // Again index 1: the rotation starts at 564, right after the kind at 560, and ends at 576,
    // where the height offset follows.
    EXPECT_EQ(At<float>(b, 568), 1.25f);
    EXPECT_EQ(At<float>(b, 576), 0.5f);

    JXMObj3D xIn;
    ASSERT_TRUE(ReadBack(xIn, b));
    EXPECT_EQ(std::u16string(xIn.m_xData.awcName), u"Buildings\\Barn.VQ2");
    EXPECT_TRUE(StoredName::IsBareRelative(xIn.m_xData.awcName));
    EXPECT_EQ(xIn.m_xData.xID, xOut.m_xData.xID);
    EXPECT_EQ(xIn.m_xData.iKind, 10);

    // A newer version and another tag are refused.
    std::vector<BYTE> newer = b, tag = b;
    // Byte 8 is the low byte of the version word, which follows the size at 0 and the tag at 4.
    newer[8] = 2;
    tag[4] = 'X';
    JXMObj3D xRefused;
    EXPECT_FALSE(ReadBack(xRefused, newer));
    EXPECT_FALSE(ReadBack(xRefused, tag));
}

TEST_F(PlacedRecords, StoredNamesStayUnderTheirFolder)
{
    // A name may go down into a subfolder but must not be empty, absolute, carry a drive, end in a
    // separator or contain a dot step. Both slash directions count, and "a/../b" is refused even
    // though it would resolve to a place inside the folder.
    struct Case {
        const char16_t* name;
        bool ok;
    } cases[] = {
        {u"Rock.VQ2", true},  {u"Buildings\\Barn.VQ2", true},
        {u"", false},         {u"..\\..\\etc\\passwd", false},
        {u"a/../b", false},   {u"\\abs.VQ2", false},
        {u"/abs.VQ2", false}, {u"C:\\x.VQ2", false},
        {u"dir\\", false},    {u".\\x", false},
        {u"..", false},
    };
    for (const Case& c : cases) {
        WCHAR name[StoredName::kLength];
        StoredName::Copy(name, c.name);
        // The failure message narrows each char16_t to char, which loses nothing because the names
        // in the table are plain ASCII.
        EXPECT_EQ(StoredName::IsBareRelative(name), c.ok)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    }
    WCHAR full[StoredName::kLength];
    // Fills the array directly, right up to its last element, so that a check which looked for a
    // terminator past kLength would leave the array.
    std::fill(full, full + StoredName::kLength, u'a');
    EXPECT_FALSE(StoredName::IsBareRelative(full));  // no terminating zero
}

TEST_F(PlacedRecords, BlendAndBorderRecords)
{
    VZ_BlendLine_SaveData xBlend;
    EXPECT_EQ(xBlend.m_xData.iRole, 9);
    EXPECT_EQ(std::u16string(xBlend.m_xData.awcTexture), u"Default Blend.tga");
    xBlend.m_xData.fWidth = 3.0f;
    xBlend.m_xData.xID.Generate();
    xBlend.m_xData.xSourceID.Generate();
    const std::vector<BYTE> b = Bytes([&](VZ_FileStream* s) { return xBlend.Write(s); });
    ASSERT_EQ(b.size(), 600u);
    VZ_BlendLine_SaveData xIn;
    ASSERT_TRUE(ReadBack(xIn, b));
    // A new record starts with role 9, as checked above, so it is Read that sets this 0.
    EXPECT_EQ(xIn.m_xData.iRole, 0);  // the absent role reads as 0
    EXPECT_EQ(xIn.m_xData.fWidth, 3.0f);
    EXPECT_EQ(xIn.m_xData.xSourceID, xBlend.m_xData.xSourceID);

    VZ_Border_SaveData2 xBorder;
    xBorder.m_xData.iRole = 0;
    xBorder.m_xData.fWidth = 2.5f;
    xBorder.m_xData.iGrassEnabled = 1;
    StoredName::Copy(xBorder.m_xData.awcGrassObjectModel, u"Grass\\Clump.VQ2");
    const std::vector<BYTE> c = Bytes([&](VZ_FileStream* s) { return xBorder.Write(s); });
    ASSERT_EQ(c.size(), 692u);
    // The test never sets this colour, so the value is the default. Its offset of 120 is why the
    // short record below is cut there: the colour is the first field to go missing.
    EXPECT_EQ(At<DWORD>(c, 120), 0xff506f4du);
    EXPECT_EQ(At<float>(c, 672), 0.75f);
    // A shorter, older record keeps the defaults of its missing tail.
    std::vector<BYTE> shortRecord(c.begin(), c.begin() + 120);
    const INT iShort = 120;
    // The size word has to shrink with the data; left at 692 it would promise more bytes than the
    // file holds.
    std::memcpy(shortRecord.data(), &iShort, 4);
    VZ_Border_SaveData2 xShort;
    ASSERT_TRUE(ReadBack(xShort, shortRecord));
    EXPECT_EQ(xShort.m_xData.fWidth, 2.5f);
    EXPECT_EQ(xShort.m_xData.iGrassEnabled, 1);
    EXPECT_EQ(xShort.m_xData.dwGrassColour, 0xff506f4du);
    EXPECT_EQ(xShort.m_xData.fGrassObjectMaxSpacing, 2.0f);
    // The full record stored a model name, so an empty one here shows that the field lies in the
    // missing tail.
    EXPECT_EQ(xShort.m_xData.awcGrassObjectModel[0], 0);
}

TEST_F(PlacedRecords, WaterMarkerAndBodyRoundTrip)
{
    VZ_WaterMarker_SaveData xMarker;
    xMarker.m_xData.afPosition[0] = 40.0f;
    xMarker.m_xData.fLevel = -1.5f;
    xMarker.m_xData.xID.Generate();
    const std::vector<BYTE> m = Bytes([&](VZ_FileStream* s) { return xMarker.Write(s); });
    ASSERT_EQ(m.size(), 92u);
    // The tag has three characters, and the comparison covers the zero that fills it to four
    // bytes.
    EXPECT_EQ(std::memcmp(m.data() + 4, "H20\0", 4), 0);
    EXPECT_EQ(At<INT>(m, 8), 0);
    VZ_WaterMarker_SaveData xMarkerIn;
    ASSERT_TRUE(ReadBack(xMarkerIn, m));
    EXPECT_EQ(xMarkerIn.m_xData.fLevel, -1.5f);
    // Never set in this test: the default colour passes through the file.
    EXPECT_EQ(xMarkerIn.m_xData.dwColour, 0xff000309u);
    EXPECT_EQ(xMarkerIn.m_xData.xID, xMarker.m_xData.xID);

    VZ_WaterBodyEntry xBody;
    xBody.m_xMarkerID = xMarker.m_xData.xID;
    xBody.m_axOutlines.resize(2);
    xBody.m_axOutlines[0].axPoints = {{0, 2, 0}, {0, 2, 10}, {10, 2, 10}, {10, 2, 0}};
    xBody.m_axOutlines[1].iRole = 3;
    xBody.m_axOutlines[1].axPoints = {{4, 2, 4}, {6, 2, 4}, {5, 2, 6}};
    const std::vector<BYTE> b = Bytes([&](VZ_FileStream* s) { return xBody.Write(s); });
    // Identifier 28, outline count 4, then for each outline a LINE record of 28 and its points at
    // 12 bytes each: 4 * 12 = 48 and 3 * 12 = 36, in total 172.
    ASSERT_EQ(b.size(), 28u + 4u + 28u + 48u + 28u + 36u);
    VZ_WaterBodyEntry xIn;
    {
        VZ_FileStream xStream;
        Open(xStream, b);
        // An end of 0 sets no section limit; the whole entry is read.
        ASSERT_TRUE(xIn.Read(&xStream, 0));
    }
    EXPECT_EQ(xIn.m_xMarkerID, xBody.m_xMarkerID);
    ASSERT_EQ(xIn.m_axOutlines.size(), 2u);
    EXPECT_EQ(xIn.m_axOutlines[1].iRole, 3);
    ASSERT_EQ(xIn.m_axOutlines[0].axPoints.size(), 4u);
    EXPECT_EQ(xIn.m_axOutlines[0].axPoints[2].x, 10.0f);
    EXPECT_EQ(xIn.m_axOutlines[0].axPoints[2].y, 2.0f);

    // Damaged entries: counts beyond the section, a cut point list, a refused LINE header.
    struct Bad {
        const char* what;
        std::vector<BYTE> bytes;
        DWORD end;
    };
    std::vector<Bad> bad;
    {
        std::vector<BYTE> x = b;
        const UINT huge = 0x40000000;
        // The outline count follows the 28-byte identifier. This value is far beyond what the 172
        // bytes can hold.
        std::memcpy(x.data() + 28, &huge, 4);
        bad.push_back({"outline count", x, 0});
    }
    {
        std::vector<BYTE> x = b;
        const UINT huge = 0x7fffffff;
        // The first LINE record starts at 32 and its point count follows the 16-byte header. At 12
        // bytes a point, this count's byte total no longer fits in 32 bits.
        std::memcpy(x.data() + 32 + 16, &huge, 4);
        bad.push_back({"point count", x, 0});
    }
    // Five bytes less leaves the last point of the second outline incomplete, while the first
    // outline is still whole.
    bad.push_back({"cut", std::vector<BYTE>(b.begin(), b.end() - 5), 0});
    // All bytes are present, but the section ends one point (12 bytes) early, at 160.
    bad.push_back({"section end", b, static_cast<DWORD>(b.size() - 12)});
    {
        std::vector<BYTE> x = b;
        // Damages the tag of the first LINE record, 4 bytes into its header.
        x[32 + 4] = 'X';
        bad.push_back({"tag", x, 0});
    }
    // Only 20 of the identifier's 28 bytes are there.
    bad.push_back({"no identifier", std::vector<BYTE>(b.begin(), b.begin() + 20), 0});
    for (const Bad& c : bad) {
        VZ_FileStream xStream;
        Open(xStream, c.bytes);
        VZ_WaterBodyEntry xBad;
        EXPECT_FALSE(xBad.Read(&xStream, c.end)) << c.what;
        // A failed read must leave no outlines behind, even in the "cut" case, where the first one
        // could be read in full.
        EXPECT_TRUE(xBad.m_axOutlines.empty()) << c.what;
    }
}

TEST_F(PlacedRecords, OlderWaterBodyEntry)
{
    // LINE records with their points, then the identifier; a second entry follows.
    VZ_WaterBodyEntry xBody;
    xBody.m_xMarkerID.Generate();
    xBody.m_axOutlines.resize(1);
    xBody.m_axOutlines[0].axPoints = {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}};
    std::vector<BYTE> b = Bytes([&](VZ_FileStream* s) { return xBody.Write(s); });
    // Builds the older layout from the new one: skipping 32 bytes drops the identifier and the
    // outline count, and the identifier is then put back at the end. With no count stored, the
    // reader must itself recognise where the LINE records stop.
    std::vector<BYTE> old(b.begin() + 32, b.end());
    old.insert(old.end(), b.begin(), b.begin() + 28);
    std::vector<BYTE> twice = old;
    twice.insert(twice.end(), old.begin(), old.end());
    VZ_FileStream xStream;
    Open(xStream, twice);
    // Both reads use one stream, so the second succeeds only if the first stopped exactly at the
    // end of its entry, after 28 + 36 + 28 = 92 bytes.
    for (int i = 0; i < 2; ++i) {
        VZ_WaterBodyEntry xIn;
        ASSERT_TRUE(xIn.ReadOld(&xStream, 0));
        EXPECT_EQ(xIn.m_xMarkerID, xBody.m_xMarkerID);
        ASSERT_EQ(xIn.m_axOutlines.size(), 1u);
        EXPECT_EQ(xIn.m_axOutlines[0].axPoints.size(), 3u);
    }
    VZ_WaterBodyEntry xNone;
    // The stream is used up by now, and an entry without an identifier is refused.
    EXPECT_FALSE(xNone.ReadOld(&xStream, 0));
}

TEST_F(PlacedRecords, MovingEntityRecord)
{
    VZ_MovingEntity_SaveData xOut;
    EXPECT_EQ(xOut.m_xData.iAnimationIndex, -1);
    EXPECT_EQ(xOut.m_xData.iOrientationMode, 1);
    xOut.m_xData.iHasModel = 1;
    xOut.m_xData.iHasPath = 1;
    xOut.m_xData.fSpeed = 2.0f;
    xOut.m_xData.iModelKind = 7;
    xOut.m_xData.afRotation[1] = 0.5f;
    xOut.m_xData.iRidesOnWater = 1;
    xOut.m_xData.xID.Generate();
    const std::vector<BYTE> b = Bytes([&](VZ_FileStream* s) { return xOut.Write(s); });
    ASSERT_EQ(b.size(), 648u);
    EXPECT_EQ(At<float>(b, 96), 2.0f);
    // Neither this -1 nor the 1.0f at 624 was set by the test; both are defaults that must reach
    // the file.
    EXPECT_EQ(At<INT>(b, 620), -1);
    EXPECT_EQ(At<float>(b, 624), 1.0f);
    // The last field: 644 + 4 = 648, the record's full size.
    EXPECT_EQ(At<INT>(b, 644), 1);
    VZ_MovingEntity_SaveData xIn;
    ASSERT_TRUE(ReadBack(xIn, b));
    // Compares the whole payload bytewise, so a field that the checks above do not name is covered
    // too.
    EXPECT_EQ(std::memcmp(&xIn.m_xData, &xOut.m_xData, sizeof xIn.m_xData), 0);
}
}  // namespace
}  // namespace VZR
