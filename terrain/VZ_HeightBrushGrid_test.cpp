/*
 * Tests the grid alone, with heights set by hand so that the blend can be worked out, and then
 * through the height layer's noise terrain, which builds a grid, refines the tree by it and writes
 * its heights. The second test runs the generator twice, over the course box and then over a
 * narrower first line.
 */
#include "terrain/VZ_HeightBrushGrid.h"

#include <gtest/gtest.h>

#include "foundation/VZ_Random.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_QTTestFixture.h"

namespace VZR {
namespace {
class BrushGridTest : public QTTest::TreeTest {};
}  // namespace

TEST_F(BrushGridTest, SamplesBilinearlyAndTakesTheLastCellAsItIs)
{
    VZ_HeightBrushGrid xGrid;
    xGrid.Build(VZ_AABB(VZ_Vector3(0, 0, 0), VZ_Vector3(4, 0, 4)), 2.0f, nullptr, false, 0.0f, 0.0f);
    ASSERT_EQ(xGrid.GetColumns(), 3u);
    ASSERT_EQ(xGrid.GetRows(), 3u);
    xGrid.At(0, 0).fHeight = 0.0f;
    xGrid.At(1, 0).fHeight = 4.0f;
    xGrid.At(0, 1).fHeight = 2.0f;
    xGrid.At(1, 1).fHeight = 6.0f;
    xGrid.At(2, 2).fHeight = 9.0f;
    // Halfway both ways: column 0 gives 1 and column 1 gives 5, so the blend is 3.
    EXPECT_FLOAT_EQ(xGrid.Sample(1.0f, 1.0f), 3.0f);
    EXPECT_FLOAT_EQ(xGrid.Sample(4.0f, 4.0f), 9.0f);
    EXPECT_FLOAT_EQ(xGrid.Sample(4.5f, 1.0f), 0.0f);
    // Cells inside the test only.
    const VZ_HeightBrushGrid::InsideTest fnLeft = [](float x, float) { return x < 1.0f; };
    // The columns stand at x = 0, 2 and 4, so only the first passes the test.
    xGrid.Build(VZ_AABB(VZ_Vector3(0, 0, 0), VZ_Vector3(4, 0, 4)), 2.0f, &fnLeft, false, 0.0f, 0.0f);
    EXPECT_TRUE(xGrid.At(0, 2).wFlags & VZ_HeightBrushGrid::CELL_INSIDE);
    EXPECT_FALSE(xGrid.At(1, 2).wFlags & VZ_HeightBrushGrid::CELL_INSIDE);
    // A line without points: one cell.
    VZ_AABB xEmpty;
    xGrid.Build(xEmpty, 2.0f, nullptr, false, 0.0f, 0.0f);
    EXPECT_EQ(xGrid.GetColumns(), 1u);
    EXPECT_EQ(xGrid.GetRows(), 1u);
}

TEST_F(BrushGridTest, NoiseTerrainRefinesWhereTheNoiseHasDetail)
{
    // The noise tables must be filled before the generator samples them.
    InitialiseNoiseTables();
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(64.0f);
    {
        VZ_HeightLayer xLayer;
        xLayer.SetTerrain(pxRoot, VZ_AABB(VZ_Vector3(-40, -100, -40), VZ_Vector3(40, 100, 40)));
        xLayer.GenerateNoiseTerrain(6.0f, 1.0f);
        float fMin = 1e9f, fMax = -1e9f;
        for (const VZ_QTVertex* p : QTTest::DistinctVertices(pxRoot)) {
            if (std::fabs(p->m_vPosition.x) <= 40.0f && std::fabs(p->m_vPosition.z) <= 40.0f) {
                fMin = std::min(fMin, p->m_vPosition.y);
                fMax = std::max(fMax, p->m_vPosition.y);
            }
        }
        EXPECT_GT(fMax - fMin, 0.5f);
        EXPECT_LE(pxRoot->FindLeaf(0.0f, 0.0f)->GetWidth(), 20.0f);  // under 10 cells of 2 metres
        EXPECT_EQ(QTTest::CheckTree(pxRoot), "");

        // The grid covers the course's first line as it is now: the ground beyond it stays flat.
        xLayer.SetFirstLineBounds([](VZ_AABB& xBox) { xBox = VZ_AABB(VZ_Vector3(0, 0, -40), VZ_Vector3(40, 0, 40)); });
        // The second run levels the terrain before adding noise, so nothing of the first remains
        // in the west.
        xLayer.GenerateNoiseTerrain(6.0f, 1.0f);
        size_t uWest = 0, uEastMoved = 0, uEast = 0;
        for (const VZ_QTVertex* p : QTTest::DistinctVertices(pxRoot)) {
            if (std::fabs(p->m_vPosition.z) > 40.0f || std::fabs(p->m_vPosition.x) > 40.0f) continue;
            // Vertices within half a metre of x = 0 are counted on neither side, as the grid's
            // first column stands there.
            if (p->m_vPosition.x < -0.5f) {
                ++uWest;
                EXPECT_EQ(p->m_vPosition.y, 0.0f);
            } else if (p->m_vPosition.x > 0.5f) {
                ++uEast;
                uEastMoved += p->m_vPosition.y != 0.0f;
            }
        }
        EXPECT_GT(uWest, 0u);
        EXPECT_GT(uEastMoved, uEast / 2);
    }
    Free(pxRoot);
}
}  // namespace VZR
