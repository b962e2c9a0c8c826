// The grass grid's builder keeps its bytes: the grid built from the sample course's areas, and
// from areas drawn to catch every edge case of the point-in-area test (vertices and edges on
// the probes' lines, overlapping areas, an overlay, an open line, areas crossing cell and leaf
// borders), hash to the figures the probe-by-probe builder produced, and leave the program-wide
// generator where it left it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "course/VZ_Course2.h"
#include "foundation/VZ_Random.h"
#include "platform/VZPlatformText.h"
#include "scenery/grass/VZ_Grass.h"
#include "scenery/grass/VZ_GrassTestSupport.h"

namespace VZR {
namespace {

using GrassTest::GrassSettings;
using GrassTest::LineTree;

// FNV-1a over the grid: every cell's presence, height range and samples, in grid order.
uint64_t GridHash(VZ_Grass& xGrass)
{
    uint64_t h = 1469598103934665603ull;
    auto add = [&](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    for (int r = 0; r < xGrass.GetCellsAcross(); ++r)
        for (int c = 0; c < xGrass.GetCellsAcross(); ++c) {
            const VZ_GrassCell& xCell = *xGrass.GetCell(c, r);
            const unsigned char bHas = xCell.m_pxSamples ? 1 : 0;
            add(&bHas, 1);
            if (!bHas) continue;
            add(&xCell.m_fMinHeight, 4);
            add(&xCell.m_fMaxHeight, 4);
            add(xCell.m_pxSamples, VZ_GrassSample::kCellBytes);
        }
    return h;
}

int CellsWithGrass(VZ_Grass& xGrass)
{
    int n = 0;
    for (int r = 0; r < xGrass.GetCellsAcross(); ++r)
        for (int c = 0; c < xGrass.GetCellsAcross(); ++c) n += xGrass.GetCell(c, r)->m_pxSamples ? 1 : 0;
    return n;
}

VZ_Line* Ring(std::vector<std::unique_ptr<VZ_Line>>& xOwned, const std::vector<VZ_Vector2>& xPoints, DWORD dwColour,
              INT iClosed = 1)
{
    GrassSettings xSettings;
    xSettings.adwColours[0] = dwColour;
    VZ_Line* pxLine = GrassTest::MakeArea(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, xSettings);
    xOwned.emplace_back(pxLine);
    pxLine->ClearPoints();
    for (const VZ_Vector2& p : xPoints) pxLine->AddPoint(VZ_Vector3(p.x, 0.0f, p.y));
    pxLine->m_iClosed = iClosed;
    pxLine->Rebuild(0);
    return pxLine;
}

TEST(GrassGridBuild, SampleCourseKeepsItsBytes)
{
    VZ_Course2 xCourse;
    const std::string sPath = std::string(VZ_GAME_DIR) + "/Courses/Sample Links.VJP";
    ASSERT_EQ(xCourse.LoadFile(Platform::ToUtf16(sPath).c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok)
        << "built by the vz_content target";
    LineTree xTree(xCourse.GetTerrain(), xCourse.GetLines());
    VZ_Grass xGrass;
    SeedRandom(1);
    xGrass.BuildGrid(xTree.Get(), xCourse.GetTerrain());
    EXPECT_GT(CellsWithGrass(xGrass), 100);
    EXPECT_EQ(GridHash(xGrass), 0xd02cdf3f4ed38ceaull);
    EXPECT_EQ(GetRandomSeed(), 2168201883u);  // the draws after go on as before
}

TEST(GrassGridBuild, AreasOnTheProbeLinesKeepTheirBytes)
{
    VZ_Course2 xCourse;
    xCourse.CreateEmpty();
    std::vector<std::unique_ptr<VZ_Line>> xAreas;
    // A rough over a corner of the course, drawn first so that later areas lie on top of it.
    Ring(xAreas, {{-200.0f, -200.0f}, {100.0f, -200.0f}, {100.0f, 100.0f}, {-200.0f, 100.0f}}, 0x406040);
    // A star of 61 points whose vertices fall on the probes' half and quarter metres.
    std::vector<VZ_Vector2> xStar;
    for (int i = 0; i < 61; ++i) {
        const float r = (i % 2 == 0 ? 40.0f : 17.25f) + 0.25f * static_cast<float>(i % 7);
        const float a = 6.2831853f * static_cast<float>(i) / 61.0f;
        xStar.push_back({std::round(4.0f * r * std::cos(a)) / 4.0f - 30.5f, std::round(4.0f * r * std::sin(a)) / 4.0f});
    }
    Ring(xAreas, xStar, 0x80a030);
    // A comb whose teeth's sides lie on sample columns and whose rows lie on probe rows.
    std::vector<VZ_Vector2> xComb{{0.0f, -64.0f}, {64.0f, -64.0f}, {64.0f, 0.25f}};
    for (int i = 7; i >= 0; --i) {
        const float x0 = 8.0f * static_cast<float>(i), x1 = x0 + 4.5f;
        xComb.insert(xComb.end(), {{x1, 0.25f}, {x1, 32.0f}, {x0, 32.0f}, {x0, 0.25f}});
    }
    Ring(xAreas, xComb, 0x60c070);
    // A thin sliver across a leaf corner, an overlay on top and a path (open) across it all.
    Ring(xAreas, {{-64.0f, 31.75f}, {96.0f, 32.0f}, {96.0f, 32.5f}, {-64.0f, 32.25f}}, 0x205020);
    Ring(xAreas, {{-10.0f, -10.0f}, {10.0f, -10.0f}, {10.0f, 10.0f}, {-10.0f, 10.0f}}, 0xffffff)
        ->SetType(VZ_ENTITY_TYPE_OVERLAY);
    Ring(xAreas, {{-150.0f, -150.0f}, {150.0f, 150.0f}, {-150.0f, 140.0f}}, 0x102010, 0);
    std::vector<VZ_Line*> xLines;
    for (const auto& p : xAreas) xLines.push_back(p.get());
    LineTree xTree(xCourse.GetTerrain(), xLines);
    VZ_Grass xGrass;
    SeedRandom(5);
    xGrass.BuildGrid(xTree.Get(), xCourse.GetTerrain());
    EXPECT_GT(CellsWithGrass(xGrass), 50);
    EXPECT_EQ(GridHash(xGrass), 0xb0fbdbebe8316dc4ull);
    EXPECT_EQ(GetRandomSeed(), 490185555u);  // the draws after go on as before
}

}  // namespace
}  // namespace VZR
