// The grass's data: the stored sample, the blade file and mesh, the grid built from areas, the
// course file's grass section (round trip and damaged bodies) and the levels of detail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "course/VZ_CourseTestSupport.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Random.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "scenery/grass/VZ_Grass.h"
#include "scenery/grass/VZ_GrassTestSupport.h"

namespace VZR {
namespace {

using GrassTest::GrassSettings;
using GrassTest::LineTree;
using GrassTest::MakeArea;

// The first two cases hold the smallest and largest value of each field, so a field too narrow or
// one that spills into its neighbour shows up. The values are read back after all setters have
// run, which also proves that a later setter leaves the earlier fields alone.
TEST(GrassSample, FieldsEncodeAndDecode)
{
    const struct {
        int density, length;
        bool mirrorX, mirrorZ, boundary;
        int height, red, green, blue;
    } cases[] = {
        {0, 0, false, false, false, 0, 0, 0, 0},
        {63, 127, true, true, true, 255, 31, 63, 31},
        {17, 100, false, true, false, 128, 10, 27, 9},
        {1, 1, true, false, true, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        VZ_GrassSample s{};
        s.SetDensityLength(c.density, c.length);
        s.SetFlags(c.mirrorX, c.mirrorZ, c.boundary);
        s.SetHeight(c.height);
        s.SetColour(c.red, c.green, c.blue);
        EXPECT_EQ(s.Density(), c.density);
        EXPECT_EQ(s.Length(), c.length);
        EXPECT_EQ(s.MirrorX(), c.mirrorX);
        EXPECT_EQ(s.MirrorZ(), c.mirrorZ);
        EXPECT_EQ(s.Boundary(), c.boundary);
        EXPECT_EQ(s.Height(), c.height);
        EXPECT_EQ(s.Red(), c.red);
        EXPECT_EQ(s.Green(), c.green);
        EXPECT_EQ(s.Blue(), c.blue);
        // Setting the length and density leaves the flags alone, and the reverse.
        s.SetDensityLength(5, 6);
        EXPECT_EQ(s.Boundary(), c.boundary);
        EXPECT_EQ(s.MirrorX(), c.mirrorX);
    }
    // The stored layout: little-endian words, colour red in the top bits.
    VZ_GrassSample s{};
    s.SetDensityLength(0x3F, 0x01);
    s.SetFlags(false, false, true);
    s.SetColour(31, 0, 1);
    // The first word is 0x807F: density 0x3F in the low six bits, length 1 at bit 6 and the
    // boundary flag in the top bit. Then comes the height byte, still 0. The colour word is
    // 0xF801, with red 31 shifted up by 11 and blue 1 at the bottom.
    const uint8_t expected[5] = {0x7F, 0x80, 0x00, 0x01, 0xF8};
    EXPECT_EQ(std::memcmp(s.m_abBytes, expected, 5), 0);
}

// Colours come out rounded: 0.3137255 * 31 = 9.73 is stored as 10 and 0.43529412 * 63 = 27.42 as
// 27. Density and height are cut off instead: 0.5 * 63 = 31.5 gives 31, and halfway up a height
// range is 127.5, stored as 127.
TEST(GrassSample, ValuesClampAndFullChannelsStayInRange)
{
    int r, g, b;
    VZ_GrassSample::EncodeColour(1.0f, 1.0f, 1.0f, r, g, b);
    EXPECT_EQ(r, 31);
    EXPECT_EQ(g, 63);
    EXPECT_EQ(b, 31);
    VZ_GrassSample::EncodeColour(0.3137255f, 0.43529412f, 0.3019608f, r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 27);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(VZ_GrassSample::EncodeLength(1.5f), 127);
    EXPECT_EQ(VZ_GrassSample::EncodeLength(-0.2f), 0);
    // Not-a-number needs its own answer, because a comparison with it fails and converting it to
    // an integer is undefined.
    EXPECT_EQ(VZ_GrassSample::EncodeLength(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(VZ_GrassSample::EncodeDensity(0.5f), 31);
    EXPECT_EQ(VZ_GrassSample::EncodeHeight(5.0f, 0.0f, 10.0f), 127);
    EXPECT_EQ(VZ_GrassSample::EncodeHeight(20.0f, 0.0f, 10.0f), 255);
    // With equal minimum and maximum the usual scaling would divide by zero, so the result is
    // fixed at 0.
    EXPECT_EQ(VZ_GrassSample::EncodeHeight(3.0f, 4.0f, 4.0f), 0);  // an empty range
}

// The extent is divided by the 32-unit cell and rounded up: 64.5 / 32 = 2.02 gives 3 cells, while
// an extent of 0 gives none. Both 16384 and 16383 come to 512. The value 1.0e30 is far beyond an
// int, so it checks that the cap holds for extents that could not be converted directly.
TEST(Grass, CellsAcrossTheTerrain)
{
    const struct {
        float extent;
        int cells;
    } cases[] = {{64.0f, 2},
                 {64.5f, 3},
                 {32.0f, 1},
                 {1.0f, 1},
                 {0.0f, 0},
                 {2048.0f, 64},
                 // The widest terrain a course loads with, and beyond: the grid stays capped.
                 {16384.0f, VZ_Grass::kMaxCellsAcross},
                 {16383.0f, VZ_Grass::kMaxCellsAcross},
                 {98000.0f, VZ_Grass::kMaxCellsAcross},
                 {999000.0f, VZ_Grass::kMaxCellsAcross},
                 {1.0e30f, VZ_Grass::kMaxCellsAcross}};
    for (const auto& c : cases) EXPECT_EQ(VZ_Grass::CellsAcross(c.extent), c.cells) << c.extent;
}

// Builds a blade file in memory. The count in the header and the number of records really present
// are separate arguments so that a test can make them disagree. Each record carries its own index
// in m_fC, which shows afterwards which records survived, and its spine rises in steps of 0.1.
std::vector<BYTE> BladeFile(uint32_t count, uint32_t records)
{
    std::vector<BYTE> bytes(VZ_GrassBlade::kFileHeaderBytes + records * sizeof(VZ_GrassBlade), 0);
    std::memcpy(bytes.data(), &count, 4);
    for (uint32_t i = 0; i < records; ++i) {
        VZ_GrassBlade b{};
        b.m_fC = static_cast<float>(i);
        b.m_fWidth = 0.02f;
        for (int k = 0; k < 5; ++k) b.m_afSpine[k][1] = 0.1f * static_cast<float>(k);
        std::memcpy(bytes.data() + VZ_GrassBlade::kFileHeaderBytes + i * sizeof(b), &b, sizeof(b));
    }
    return bytes;
}

// Records 0, 2, 4 and so on are kept, up to the count in the header and not up to the end of the
// file: a count of 4 with 6 records keeps 0 and 2. A count larger than the file holds yields no
// blades at all, not the part that would fit.
TEST(Grass, BladeFileKeepsEveryOtherRecord)
{
    const struct {
        uint32_t count, records;
        std::vector<float> kept;  // the C of each blade kept
    } cases[] = {
        {5, 5, {0.0f, 2.0f, 4.0f}},
        {1, 1, {0.0f}},
        {4, 6, {0.0f, 2.0f}},
        {0, 3, {}},
        {7, 6, {}},            // claims more records than the file holds
        {0xFFFFFFFFu, 2, {}},  // a count that would overflow any size sum
    };
    for (const auto& c : cases) {
        VZ_Grass grass;
        const std::vector<BYTE> file = BladeFile(c.count, c.records);
        // The return value is not checked in this loop. The list of kept blades is what tells the
        // cases apart.
        grass.ParseBlades(file.data(), static_cast<DWORD>(file.size()));
        std::vector<float> kept;
        for (const VZ_GrassBlade& b : grass.GetBlades()) kept.push_back(b.m_fC);
        EXPECT_EQ(kept, c.kept) << c.count;
    }
    VZ_Grass grass;
    // Claims one blade but ends after six bytes, before a whole record could follow.
    const BYTE shortFile[6] = {1, 0, 0, 0, 0, 0};
    EXPECT_FALSE(grass.ParseBlades(shortFile, sizeof(shortFile)));
    EXPECT_FALSE(grass.ParseBlades(nullptr, 0));
}

// Five records leave three blades, each with five spine points and two sides, so ten vertices.
// Joining them into one strip repeats the last index of a blade and the first of the next. The
// triangles across the join then have two equal corners and cover no area, so no surface appears
// between blades.
TEST(Grass, BladeMeshIsOneStripWithDegenerateJoins)
{
    VZ_Grass grass;
    const std::vector<BYTE> file = BladeFile(5, 5);
    ASSERT_TRUE(grass.ParseBlades(file.data(), static_cast<DWORD>(file.size())));
    grass.BuildBladeMesh();
    GeometryBuffer& mesh = grass.GetBladeMesh();
    UINT indexBytes = 0;
    const std::unique_ptr<BYTE[]> indices = mesh.BuildIndexData(GeometryBuffer::kIndex32, &indexBytes);
    // Three blades give 30 indices and two joins add 2 each, 34 in all at 4 bytes apiece.
    ASSERT_EQ(indexBytes, (30u + 4u) * 4u);  // three blades of ten, two joins of two
    std::vector<DWORD> list(indexBytes / 4);
    std::memcpy(list.data(), indices.get(), indexBytes);
    EXPECT_EQ(list[9], 9u);
    EXPECT_EQ(list[10], 9u);   // the previous blade's last vertex repeated
    EXPECT_EQ(list[11], 10u);  // this blade's first repeated
    EXPECT_EQ(list[12], 10u);
    EXPECT_EQ(list.back(), 29u);

    UINT vertexBytes = 0;
    const std::unique_ptr<BYTE[]> vertices = mesh.BuildVertexData(&vertexBytes);
    // Position, normal, sets of 2, 4 and 3 floats.
    ASSERT_EQ(mesh.GetStride(), 15u * 4u);
    ASSERT_EQ(vertexBytes, 30u * 60u);
    float v[15];
    // Vertices come in pairs per spine point, so vertex 3 is the second of point 1. One vertex
    // takes 60 bytes. In v, position starts at 0, normal at 3, and the three sets at 6, 8 and 12.
    std::memcpy(v, vertices.get() + 3 * 60, sizeof(v));  // blade 0, level 1, right side
    EXPECT_FLOAT_EQ(v[1], 0.1f);                         // spine point 1
    EXPECT_FLOAT_EQ(v[6], 1.0f);                         // set 0: side
    EXPECT_FLOAT_EQ(v[7], 0.75f);                        // set 0: 1 - 0.25 k
    EXPECT_FLOAT_EQ(v[8], 0.01f);                        // set 1: +w / 2
    EXPECT_FLOAT_EQ(v[13], 0.5f);                        // set 2: (x + 0.25) x 2
}

// A course whose terrain the grid covers, and areas in a line tree of their own.
class GrassGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        course.CreateEmpty();
        ASSERT_NE(course.GetTerrain(), nullptr);
        // Building the grid draws random numbers, so a fixed seed gives the same grass in each
        // run.
        SeedRandom(77);
    }
    // The fixture owns the area and hands out a plain pointer. The areas therefore outlive a
    // LineTree that a test builds from Lines() as a local variable.
    VZ_Line* Area(float x0, float z0, float x1, float z1, const GrassSettings& settings = {})
    {
        areas.emplace_back(MakeArea(nullptr, x0, z0, x1, z1, settings));
        return areas.back().get();
    }
    std::vector<VZ_Line*> Lines() const
    {
        std::vector<VZ_Line*> lines;
        for (const auto& a : areas) lines.push_back(a.get());
        return lines;
    }
    // The cell holding (x, z).
    VZ_GrassCell* CellAt(float x, float z)
    {
        return grass.GetCell(static_cast<int>((x - grass.GetGridMinX()) / 32.0f),
                             static_cast<int>((z - grass.GetGridMinZ()) / 32.0f));
    }
    // Finds the cell's corner, then the sample from the half-unit spacing, in rows of 65. With a
    // grid starting at -64, x = 10 falls in the cell that starts at 0 and is sample 20. The cell
    // must have samples, otherwise a null pointer is read.
    const VZ_GrassSample& SampleAt(float x, float z)
    {
        VZ_GrassCell* cell = CellAt(x, z);
        const float cx = grass.GetGridMinX() + 32.0f * std::floor((x - grass.GetGridMinX()) / 32.0f);
        const float cz = grass.GetGridMinZ() + 32.0f * std::floor((z - grass.GetGridMinZ()) / 32.0f);
        const int i = static_cast<int>((x - cx) / 0.5f), j = static_cast<int>((z - cz) / 0.5f);
        return cell->m_pxSamples[static_cast<size_t>(j) * 65 + static_cast<size_t>(i)];
    }

    // Declared first and so destroyed last, after the grid whose cells point to this course's
    // terrain nodes.
    VZ_Course2 course;
    std::vector<std::unique_ptr<VZ_Line>> areas;
    VZ_Grass grass;
};

// Three places are compared: an area with grass, an area with grass switched off and bare terrain
// without an area. Only the first may receive samples, so a null m_pxSamples is the normal state
// of a cell without grass.
TEST_F(GrassGridTest, AreasWithGrassFillTheirCellsOnly)
{
    GrassSettings rough;
    rough.fMinLength = 0.4f;
    rough.fMaxLength = 0.6f;
    Area(-40.0f, -40.0f, 40.0f, 40.0f, rough);
    GrassSettings none;
    none.iEnabled = 0;
    Area(100.0f, 100.0f, 160.0f, 160.0f, none);
    LineTree tree(course.GetTerrain(), Lines());
    grass.BuildGrid(tree.Get(), course.GetTerrain());

    VZ_AABB box;
    course.GetTerrain()->GetBounds(box);
    EXPECT_EQ(grass.GetCellsAcross(), VZ_Grass::CellsAcross(box.m_vMax.x - box.m_vMin.x));
    ASSERT_NE(CellAt(0.0f, 0.0f), nullptr);
    ASSERT_TRUE(CellAt(0.0f, 0.0f)->m_pxSamples);
    EXPECT_FALSE(CellAt(130.0f, 130.0f)->m_pxSamples);   // grass off
    EXPECT_FALSE(CellAt(-300.0f, 200.0f)->m_pxSamples);  // no area
    // Inside the area, lengths lie in the settings' range widened by 0.05.
    for (float x = -30.0f; x < 30.0f; x += 3.7f) {
        const VZ_GrassSample& s = SampleAt(x, 0.5f * x);
        EXPECT_GE(s.Length(), VZ_GrassSample::EncodeLength(0.35f) - 1);
        EXPECT_LE(s.Length(), VZ_GrassSample::EncodeLength(0.65f));
        EXPECT_GE(s.Density(), VZ_GrassSample::EncodeDensity(0.6f) - 1);
        EXPECT_FALSE(s.Boundary());
        // Flat ground at 0 between the node's -1 and +1.
        EXPECT_EQ(s.Height(), 127);
    }
}

// Both areas use the default settings, so a test that compared settings would find no boundary.
// The flag has to come from the probes hitting different areas. Samples 10 units to either side of
// the seam stay unmarked.
TEST_F(GrassGridTest, ProbesStraddlingTwoAreasMarkTheBoundaryEvenWithEqualSettings)
{
    Area(-64.0f, -64.0f, 0.1f, 64.0f);
    Area(0.1f, -64.0f, 64.0f, 64.0f);
    LineTree tree(course.GetTerrain(), Lines());
    grass.BuildGrid(tree.Get(), course.GetTerrain());
    // The sample at x = 0 probes x = 0 and x = 0.5: both areas.
    EXPECT_TRUE(SampleAt(0.0f, 10.0f).Boundary());
    EXPECT_FALSE(SampleAt(-10.0f, 10.0f).Boundary());
    EXPECT_FALSE(SampleAt(10.0f, 10.0f).Boundary());
}

// The weights are 4 for the sample itself, 2 for each side neighbour and 1 for each diagonal one,
// divided by 16. The peak is raised by exactly 16, so the shares show up as whole steps of 4, 2
// and 1 above the level of 100.
TEST(GrassSmoothing, WeightsAndTheLastRowReadsRow63)
{
    std::vector<VZ_GrassSample> in(VZ_GrassSample::kPerCell), out(VZ_GrassSample::kPerCell);
    for (auto& s : in) {
        std::memset(&s, 0, sizeof(s));
        s.SetDensityLength(40, 100);
    }
    // Row 64 and column 64 differ, yet are never read: every neighbour index stops at 63.
    for (int i = 0; i < 65; ++i) {
        in[64 * 65 + static_cast<size_t>(i)].SetDensityLength(0, 0);
        in[static_cast<size_t>(i) * 65 + 64].SetDensityLength(0, 0);
    }
    // One peak at (10, 10) spreads 4 : 2 : 1 over 16.
    in[10 * 65 + 10].SetDensityLength(40, 116);
    in[10 * 65 + 10].SetFlags(true, false, true);
    VZ_Grass::SmoothSamples(in.data(), out.data());
    EXPECT_EQ(out[5 * 65 + 5].Length(), 100);  // a uniform field keeps its value
    EXPECT_EQ(out[5 * 65 + 5].Density(), 40);
    EXPECT_EQ(out[10 * 65 + 10].Length(), 100 + 16 * 4 / 16);
    EXPECT_EQ(out[10 * 65 + 11].Length(), 100 + 16 * 2 / 16);
    EXPECT_EQ(out[11 * 65 + 11].Length(), 100 + 16 * 1 / 16);
    EXPECT_TRUE(out[10 * 65 + 10].Boundary());  // flags are copied
    EXPECT_TRUE(out[10 * 65 + 10].MirrorX());
    // Row 64 held 0 on input, yet it comes out as 100, so its values are taken from row 63. The
    // next two lines check the same for column 64 and for the corner.
    EXPECT_EQ(out[64 * 65 + 30].Length(), 100);
    EXPECT_EQ(out[30 * 65 + 64].Length(), 100);
    EXPECT_EQ(out[64 * 65 + 64].Density(), 40);
}

// Writes the grid's section body to a file and opens it for reading.
class GrassSectionTest : public GrassGridTest {
protected:
    // Closes the stream before reading the file back, so the bytes compared are the ones that
    // reached the disk.
    std::vector<BYTE> Body()
    {
        VZ_FileStream out;
        EXPECT_TRUE(out.OpenWrite(WidePath().c_str()));
        EXPECT_TRUE(grass.WriteGrid(&out));
        EXPECT_TRUE(out.Close());
        return CourseTest::ReadBytes(folder.Join("grass.bin"));
    }
    // Overwrites the same file that Body() uses, so a body has to be held in memory before this is
    // called. The body's own size is passed as the section length, so a shortened body is also
    // announced as shorter.
    bool Read(VZ_Grass& into, const std::vector<BYTE>& body)
    {
        CourseTest::WriteBytes(folder.Join("grass.bin"), body);
        VZ_FileStream in;
        EXPECT_TRUE(in.OpenRead(WidePath().c_str()));
        return into.ReadGrid(&in, static_cast<DWORD>(body.size()), course.GetTerrain());
    }
    std::u16string WidePath() const { return Platform::ToUtf16(folder.Join("grass.bin")); }

    TestSupport::ScopedTempFolder folder{"vz-grass"};
};

// A cell without samples costs one zero byte, so the section is the four-byte count followed by
// one byte per cell.
TEST_F(GrassSectionTest, CourseWithoutGrassWritesOnlyEmptyCells)
{
    GrassSettings off;
    off.iEnabled = 0;
    Area(-50.0f, -50.0f, 50.0f, 50.0f, off);
    LineTree tree(course.GetTerrain(), Lines());
    grass.BuildGrid(tree.Get(), course.GetTerrain());
    const std::vector<BYTE> body = Body();
    const size_t cells = static_cast<size_t>(grass.GetCellsAcross()) * static_cast<size_t>(grass.GetCellsAcross());
    ASSERT_EQ(body.size(), 4 + cells);
    EXPECT_EQ(CourseTest::GetWord(body, 0), cells);
    for (size_t i = 4; i < body.size(); ++i) ASSERT_EQ(body[i], 0) << i;
}

// Compares the grid as read with the one written, then writes a grid read from the same bytes and
// expects the identical file. The second half catches anything the reader loses or alters that the
// cell comparison does not look at.
TEST_F(GrassSectionTest, SectionRoundTrip)
{
    Area(-20.0f, -70.0f, 45.0f, 10.0f);
    LineTree tree(course.GetTerrain(), Lines());
    grass.BuildGrid(tree.Get(), course.GetTerrain());
    const std::vector<BYTE> body = Body();
    VZ_Grass read;
    ASSERT_TRUE(Read(read, body));
    ASSERT_EQ(read.GetCellsAcross(), grass.GetCellsAcross());
    int withSamples = 0;
    for (int r = 0; r < grass.GetCellsAcross(); ++r)
        for (int c = 0; c < grass.GetCellsAcross(); ++c) {
            const VZ_GrassCell* a = grass.GetCell(c, r);
            const VZ_GrassCell* b = read.GetCell(c, r);
            ASSERT_EQ(static_cast<bool>(a->m_pxSamples), static_cast<bool>(b->m_pxSamples));
            // The nodes are not compared by content. Both grids were attached to the same course's
            // terrain, so the pointers themselves must match.
            EXPECT_EQ(a->m_pxTerrainNode, b->m_pxTerrainNode);
            if (!a->m_pxSamples) continue;
            ++withSamples;
            // Heights are compared exactly, without a tolerance, so they have to survive the file
            // bit for bit.
            EXPECT_EQ(a->m_fMinHeight, b->m_fMinHeight);
            EXPECT_EQ(a->m_fMaxHeight, b->m_fMaxHeight);
            EXPECT_EQ(std::memcmp(a->m_pxSamples, b->m_pxSamples, VZ_GrassSample::kCellBytes), 0);
        }
    EXPECT_GE(withSamples, 6);  // the area spans 3 x 3 or more cells
    // The same bytes again.
    VZ_Grass again;
    ASSERT_TRUE(Read(again, body));
    VZ_FileStream out;
    ASSERT_TRUE(out.OpenWrite(WidePath().c_str()));
    ASSERT_TRUE(again.WriteGrid(&out));
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(CourseTest::ReadBytes(folder.Join("grass.bin")), body);
}

// Damaged bodies: every count is held to the section; nothing is read past it, and a body that
// fails leaves no grid at all.
TEST_F(GrassSectionTest, DamagedSectionsLeaveNoGrid)
{
    Area(-10.0f, -10.0f, 10.0f, 10.0f);
    LineTree tree(course.GetTerrain(), Lines());
    grass.BuildGrid(tree.Get(), course.GetTerrain());
    const std::vector<BYTE> body = Body();
    const DWORD cells = CourseTest::GetWord(body, 0);
    size_t firstFull = 4;
    while (body[firstFull] == 0) ++firstFull;  // the first cell with samples
    const float nan = std::numeric_limits<float>::quiet_NaN();

    std::vector<std::pair<const char*, std::vector<BYTE>>> bad;
    bad.push_back({"empty", {}});
    bad.push_back({"count cut short", {body.begin(), body.begin() + 3}});
    auto withCount = [&](DWORD n) {
        std::vector<BYTE> b = body;
        CourseTest::PutWord(b, 0, n);
        return b;
    };
    bad.push_back({"one cell too few", withCount(cells - 1)});
    bad.push_back({"one cell too many", withCount(cells + 1)});
    bad.push_back({"huge count", withCount(0xFFFFFFFFu)});
    bad.push_back({"count with no cells", {body.begin(), body.begin() + 4}});
    bad.push_back({"cell flags cut short", {body.begin(), body.begin() + static_cast<long>(firstFull)}});
    // A full cell is one flag byte, two four-byte heights and 65 * 65 * 5 = 21125 sample bytes.
    // Adding 5 keeps the flag and the first height.
    bad.push_back({"heights cut short", {body.begin(), body.begin() + static_cast<long>(firstFull) + 5}});
    // Keeps the flag and both heights, 9 bytes, and stops 125 bytes before the samples end.
    bad.push_back({"samples cut short", {body.begin(), body.begin() + static_cast<long>(firstFull) + 9 + 21000}});
    bad.push_back({"last byte missing", {body.begin(), body.end() - 1}});
    std::vector<BYTE> nanHeight = body;
    // Offset 1 is just past the flag byte, so the first height is replaced while the body keeps
    // its full length. The value has to be rejected, not merely the size.
    std::memcpy(nanHeight.data() + firstFull + 1, &nan, 4);
    bad.push_back({"height not a number", nanHeight});

    for (const auto& [name, bytes] : bad) {
        VZ_Grass read;
        EXPECT_FALSE(Read(read, bytes)) << name;
        EXPECT_FALSE(read.HasGrid()) << name;
    }
    // A terrain of another size makes a good body a bad one.
    VZ_Grass read;
    CourseTest::WriteBytes(folder.Join("grass.bin"), body);
    VZ_FileStream in;
    ASSERT_TRUE(in.OpenRead(WidePath().c_str()));
    // The body is undamaged here. The terrain passed is null, so there is nothing to match the
    // cell count against and the read must be refused.
    EXPECT_FALSE(read.ReadGrid(&in, static_cast<DWORD>(body.size()), nullptr));
}

class GrassCourseTest : public CourseTest::CourseFixture, public ::testing::Test {};

// Follows the grass through a whole published course file. Publishing must leave this grid object
// empty, so whatever it holds after loading can only have come from the file's grass section.
TEST_F(GrassCourseTest, PublishedCourseCarriesItsGrassBack)
{
    VZ_Grass grass;  // the registered grass-section reader and writer
    VZ_Course2 course;
    course.CreateEmpty();
    course.AddEntity(MakeArea(course.GetRegistry(), -60.0f, -30.0f, 60.0f, 30.0f));
    ASSERT_TRUE(course.PublishFile(WidePath("g.VJP").c_str(), 512, 2));
    EXPECT_FALSE(grass.HasGrid());  // the grid built for the file is not kept

    const std::vector<BYTE> bytes = CourseTest::ReadBytes(Path("g.VJP"));
    DWORD sectionLength = 0;
    for (const auto& s : CourseTest::Sections(bytes))
        if (s.dwID == CourseSection::kGrass) sectionLength = s.dwLength;
    ASSERT_GT(sectionLength, 12u + 4u);

    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(WidePath("g.VJP").c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
    ASSERT_TRUE(grass.HasGrid());
    int full = 0;
    for (int r = 0; r < grass.GetCellsAcross(); ++r)
        for (int c = 0; c < grass.GetCellsAcross(); ++c) full += grass.GetCell(c, r)->m_pxSamples ? 1 : 0;
    // 120 x 60 metres cover 4 x 2 cells at least and 5 x 3 at most.
    EXPECT_GE(full, 8);
    EXPECT_LE(full, 15);
    // Accounts for the section byte by byte: 12 bytes of section header, 4 for the count, one flag
    // per cell, and 8 bytes of heights plus 21125 of samples for each full cell.
    EXPECT_EQ(sectionLength, 12u + 4u + static_cast<DWORD>(grass.GetCellsAcross() * grass.GetCellsAcross()) +
                                 static_cast<DWORD>(full) * (8u + 21125u));
}

// Publishing builds the file's grid aside: the grid in use keeps its samples, which live in
// the grid's own store.
TEST_F(GrassCourseTest, PublishingKeepsTheGridInUse)
{
    VZ_Grass grass;
    VZ_Course2 course;
    course.CreateEmpty();
    course.AddEntity(MakeArea(course.GetRegistry(), -60.0f, -30.0f, 60.0f, 30.0f));
    LineTree tree(course.GetTerrain(), course.GetLines());
    grass.BuildGrid(tree.Get(), course.GetTerrain());
    // Copies the sample bytes of the filled cells in row order. A copy is needed, since keeping
    // the pointers would compare the store with itself.
    auto samples = [&] {
        std::vector<BYTE> out;
        for (int r = 0; r < grass.GetCellsAcross(); ++r)
            for (int c = 0; c < grass.GetCellsAcross(); ++c)
                if (const VZ_GrassSample* p = grass.GetCell(c, r)->m_pxSamples) {
                    // All of the cell's samples, read as bytes.
                    const BYTE* pb = reinterpret_cast<const BYTE*>(p);
                    out.insert(out.end(), pb, pb + VZ_GrassSample::kCellBytes);
                }
        return out;
    };
    const std::vector<BYTE> before = samples();
    ASSERT_FALSE(before.empty());
    course.AddEntity(MakeArea(course.GetRegistry(), -20.0f, -100.0f, 20.0f, 100.0f));  // the file's grid differs
    ASSERT_TRUE(course.PublishFile(WidePath("g.VJP").c_str(), 512, 2));
    EXPECT_TRUE(samples() == before);
}

TEST_F(GrassCourseTest, GrassSectionThatDoesNotFitIsDroppedAndTheCourseStillLoads)
{
    VZ_Grass grass;
    VZ_Course2 course;
    course.CreateEmpty();
    course.AddEntity(MakeArea(course.GetRegistry(), -10.0f, -10.0f, 10.0f, 10.0f));
    ASSERT_TRUE(course.PublishFile(WidePath("g.VJP").c_str(), 512, 2));
    std::vector<BYTE> bytes = CourseTest::ReadBytes(Path("g.VJP"));
    for (const auto& s : CourseTest::Sections(bytes))
        if (s.dwID == CourseSection::kGrass) CourseTest::PutWord(bytes, s.dwOffset + 12, 7);  // the cell count
    CourseTest::WriteBytes(Path("bad.VJP"), bytes);
    VZ_Course2 loaded;
    EXPECT_EQ(loaded.LoadFile(WidePath("bad.VJP").c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
    EXPECT_FALSE(grass.HasGrid());
}

// Probes just below and exactly on each limit, because the limit itself belongs to the coarser
// level. At detail 1 the limits are 4.5, 9 and 36, and boundary elements change at 9 and end at
// 36. The expected -1 stands for not drawn.
TEST(GrassDetail, LevelThresholds)
{
    VZ_Grass grass;
    grass.SetDetail(1.0f);
    EXPECT_FLOAT_EQ(grass.GetDrawDistance(), 90.0f);
    const struct {
        float distance;
        bool boundary;
        int level;
    } cases[] = {
        {0.0f, false, 0},  {4.49f, false, 0},  {4.5f, false, 1},  {8.99f, false, 1}, {9.0f, false, 2},
        {35.9f, false, 2}, {36.0f, false, -1}, {-2.0f, false, 0}, {0.0f, true, 0},   {4.5f, true, 0},
        {8.99f, true, 0},  {9.0f, true, 1},    {35.9f, true, 1},  {36.0f, true, -1}, {500.0f, true, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grass.GetLevelOfDetail(c.distance, c.boundary), c.level) << c.distance << " " << c.boundary;
    // With a draw distance of 30 the limits shrink to 1.5, 3 and 12, which shows that they are
    // worked out again on each call to SetDetail.
    grass.SetDetail(0.0f);
    EXPECT_EQ(grass.GetLevelOfDetail(1.49f, false), 0);
    EXPECT_EQ(grass.GetLevelOfDetail(11.99f, false), 2);
    EXPECT_EQ(grass.GetLevelOfDetail(12.0f, false), -1);
    grass.SetDetail(7.0f);  // held to 1
    EXPECT_FLOAT_EQ(grass.GetDrawDistance(), 90.0f);
    grass.SetDetail(-1.0f);
    EXPECT_FLOAT_EQ(grass.GetDrawDistance(), 30.0f);
}

}  // namespace
}  // namespace VZR
