/*
 * Exercises the placed-tree record and the tree resource through real scratch files: a record is
 * written, its bytes are inspected or patched, and a second object reads them back. The name rules
 * are tested directly, without a file. Offsets are spelled out as numbers so that a change of
 * layout fails here even if writer and reader still agree with each other.
 */
#include "scenery/trees/JXMPlacedSPT.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileTestSupport.h"
#include "foundation/VZ_UniqueID.h"
#include "platform/VZPlatformText.h"
#include "scenery/trees/VZ_ResSpeedTreeHeader.h"

namespace VZR {
namespace {

class TreeRecordTest : public FileTest::ScratchFileTest {
protected:
    TreeRecordTest() : ScratchFileTest("vzpspt") {}
};

TEST_F(TreeRecordTest, PlacedTreeRoundTripAtItsOffsets)
{
    JXMPlacedSPT a;
    EXPECT_FLOAT_EQ(a.m_xData.afScale[1], 1.0f);
    EXPECT_EQ(a.m_xData.iReserved, 1);
    EXPECT_EQ(a.m_xData.iModelSeed, 1);
    a.SetName(u"Trees\\OAK.SPT");
    a.m_xData.afPosition[0] = 12.5f;
    a.m_xData.afRotation[1] = 1.25f;
    a.m_xData.fHeightOffset = -0.3f;
    a.m_xData.iModelSeed = 77;
    VZ_UniqueID id;
    id.Generate();
    id.ToBytes(a.m_xData.abUniqueID);
    {
        // The stream is closed before the file's bytes are fetched, and Close is asserted so that
        // a failure there shows up as well.
        VZ_FileStream s;
        ASSERT_TRUE(s.OpenWrite(Path().c_str()));
        ASSERT_TRUE(a.Write(&s));
        ASSERT_TRUE(s.Close());
    }
    const std::vector<BYTE> bytes = Get();
    ASSERT_EQ(bytes.size(), 612u);
    EXPECT_EQ(std::memcmp(bytes.data() + 4, "PSPT", 4), 0);
    float f;
    std::memcpy(&f, bytes.data() + 548, 4);
    EXPECT_FLOAT_EQ(f, 12.5f);
    // Yaw is the second rotation float: 560 + 4 = 564.
    std::memcpy(&f, bytes.data() + 564, 4);
    EXPECT_FLOAT_EQ(f, 1.25f);
    INT seed;
    std::memcpy(&seed, bytes.data() + 608, 4);
    EXPECT_EQ(seed, 77);
    // The header's last word repeats the first payload word, here the first two characters of the
    // name.
    EXPECT_EQ(std::memcmp(bytes.data() + 12, bytes.data() + 16, 4), 0);

    JXMPlacedSPT b;
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenRead(Path().c_str()));
    ASSERT_TRUE(b.Read(&s));
    // A byte comparison works because the payload has no padding: its fields add up to the
    // asserted 596 bytes, and SetName zeroes the unused part of the name.
    EXPECT_EQ(std::memcmp(&a.m_xData, &b.m_xData, sizeof a.m_xData), 0);
}

TEST_F(TreeRecordTest, RefusesNonFiniteValuesAndCutsTheName)
{
    JXMPlacedSPT a;
    // Fills the whole field and leaves no terminator, which SetName would not allow; reading must
    // then put a zero in the last unit.
    for (int i = 0; i < 260; ++i) a.m_xData.szName[i] = u'A';
    {
        VZ_FileStream s;
        ASSERT_TRUE(s.OpenWrite(Path().c_str()));
        ASSERT_TRUE(a.Write(&s));
        ASSERT_TRUE(s.Close());
    }
    JXMPlacedSPT b;
    {
        VZ_FileStream s;
        ASSERT_TRUE(s.OpenRead(Path().c_str()));
        ASSERT_TRUE(b.Read(&s));
    }
    EXPECT_EQ(b.m_xData.szName[259], 0);
    std::vector<BYTE> bytes = Get();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Position starts at 548, so 552 is its y. The patch leaves the header and the word it copies
    // alone, so the refusal comes from the finite check.
    std::memcpy(bytes.data() + 552, &nan, 4);
    Put(bytes);
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenRead(Path().c_str()));
    EXPECT_FALSE(b.Read(&s));
}

TEST(TreeNames, OnlyRelativeNamesUnderTheObjectsFolder)
{
    const struct {
        const char16_t* name;
        bool ok;
    } cases[] = {
        {u"OAK.SPT", true},       {u"Trees\\Oak.vzm", true}, {u"", false},         {u"..\\..\\etc\\x", false},
        {u"Trees\\..\\x", false}, {u"\\abs.spt", false},     {u"/abs.spt", false}, {u"C:\\x.spt", false},
        {u"a\\\\b", false},       {u"a\\", false},           {u".\\a", false},
    };
    // The accepted rows show that subfolders are allowed and that the extension plays no part.
    for (const auto& c : cases) EXPECT_EQ(JXMPlacedSPT::IsSafeTreeName(c.name), c.ok);
    EXPECT_FALSE(JXMPlacedSPT::IsSafeTreeName(nullptr));
}

TEST_F(TreeRecordTest, TreeResourceReadsItsDataWithinItsSection)
{
    VZ_ResSpeedTreeHeader a;
    // Thirteen characters and the terminator, two bytes each.
    std::memcpy(a.m_xData.acName, u"Trees\\OAK.VZM", 14 * 2);
    a.m_xData.dwFlags = 3;
    a.m_vData = {1, 2, 3, 4, 5};
    {
        VZ_FileStream s;
        ASSERT_TRUE(s.OpenWrite(Path().c_str()));
        ASSERT_TRUE(a.WriteWithData(&s));
        ASSERT_TRUE(s.Close());
    }
    // The data starts at 552 and is five bytes long.
    ASSERT_EQ(Get().size(), 557u);
    // Table: bytes the section holds, what to patch, expected result.
    const struct {
        // The section size is passed in separately from the file, so a section can be declared
        // shorter than the bytes that are really there. In the absurd-size row, a 32-bit sum of
        // 552 and 0xfffffff0 would wrap to 536 and seem to fit.
        DWORD available;
        size_t at;
        DWORD value;
        bool ok;
    } cases[] = {
        {557, 0, 0, true},
        {556, 0, 0, false},                      // data runs past the section
        {557, 544, 16, false},                   // data offset not 552
        {0xffffffffu, 548, 0xfffffff0u, false},  // absurd size
        {557, 16, 0, false},                     // empty name
        {100, 0, 0, false},                      // section shorter than the record
    };
    const std::vector<BYTE> good = Get();
    for (const auto& c : cases) {
        std::vector<BYTE> bytes = good;
        // Offset 0 means that nothing is patched; those rows vary only the section size.
        if (c.at) std::memcpy(bytes.data() + c.at, &c.value, 4);
        Put(bytes);
        VZ_ResSpeedTreeHeader b;
        VZ_FileStream s;
        ASSERT_TRUE(s.OpenRead(Path().c_str()));
        EXPECT_EQ(b.ReadWithData(&s, c.available), c.ok) << c.at << " " << c.available;
        if (c.ok) {
            EXPECT_EQ(b.m_vData, a.m_vData);
            EXPECT_EQ(b.m_xData.dwFlags, 3u);
        } else {
            // A refused read must leave no data behind in the object.
            EXPECT_TRUE(b.m_vData.empty());
        }
    }
}

// Publishing names a tree by its place under the data root; it is registered under the name the
// placed trees ask for, below the objects folder. Other names under the data root stay refused.
TEST_F(TreeRecordTest, TreeResourceFromTheObjectsFolderTakesThePlacedTreesName)
{
    // The prefix is matched without regard to case, while the rest of the name keeps its own. A
    // path that climbs out of the folder, or names nothing below it, is refused.
    const struct {
        const char16_t* stored;
        const char16_t* read;  // null: refused
    } cases[] = {
        {u":SYSTEM:\\Objects\\Trees\\OAK.VZM", u"Trees\\OAK.VZM"},
        {u":system:\\objects\\PINE.VZM", u"PINE.VZM"},
        {u":SYSTEM:\\Sky\\OAK.VZM", nullptr},
        {u":SYSTEM:\\Objects\\..\\x.VZM", nullptr},
        {u":SYSTEM:\\Objects\\", nullptr},
    };
    for (const auto& c : cases) {
        VZ_ResSpeedTreeHeader a;
        std::u16string name(c.stored);
        // The copy brings no terminator, so the rest of acName has to be zero already.
        std::copy(name.begin(), name.end(), a.m_xData.acName);
        a.m_vData = {1, 2, 3};
        {
            VZ_FileStream s;
            ASSERT_TRUE(s.OpenWrite(Path().c_str()));
            ASSERT_TRUE(a.WriteWithData(&s));
            ASSERT_TRUE(s.Close());
        }
        VZ_ResSpeedTreeHeader b;
        VZ_FileStream s;
        ASSERT_TRUE(s.OpenRead(Path().c_str()));
        const std::string shown = Platform::ToUtf8(c.stored);
        // 555 is the 552 bytes before the data plus the three data bytes.
        ASSERT_EQ(b.ReadWithData(&s, 555), c.read != nullptr) << shown;
        if (c.read) {
            EXPECT_EQ(std::u16string(b.m_xData.acName), c.read) << shown;
        }
    }
}

}  // namespace
}  // namespace VZR
