/*
 * Checks the shore tracing and the node outlines on shapes whose answer is known beforehand: a box
 * that fixes the cell counts, a bowl whose waterline is a circle, and a root with one quarter
 * split further. The bowl runs the whole path, from heights written into the vertices, through the
 * walk that files the segments, to the line stitched from them.
 */
#include "terrain/OutlineCellGrid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "terrain/VZ_QTTestFixture.h"

namespace VZR {
namespace {
class OutlineTest : public QTTest::TreeTest {};
}  // namespace

TEST_F(OutlineTest, CellsAreAtMostTenMetres)
{
    OutlineCellGrid xGrid;
    // 30 metres is an exact multiple of ten and still gives 4 rows, of 7.5 metres; 25 gives 3
    // columns.
    xGrid.Initialise(VZ_AABB(VZ_Vector3(0, 0, 0), VZ_Vector3(25, 0, 30)));
    EXPECT_EQ(xGrid.GetColumns(), 3);
    EXPECT_NEAR(xGrid.GetCellWidth(), 8.333f, 0.001f);
    EXPECT_EQ(xGrid.GetRows(), 4);
    // The same segment from either direction is filed once; a point segment not at all.
    xGrid.AddSegment({1, 0, 1}, {2, 0, 3});
    xGrid.AddSegment({2, 0, 3}, {1, 0, 1});
    xGrid.AddSegment({4, 0, 4}, {4, 0, 4});
    EXPECT_EQ(xGrid.GetSegmentCount(), 1);
    xGrid.Release();
}

TEST_F(OutlineTest, AClosedShoreIsTracedAroundABowl)
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(128.0f);
    SplitUniform(pxRoot, 5);  // 8-metre leaves
    for (const VZ_QTVertex* p : QTTest::DistinctVertices(pxRoot)) {
        // The height is 0 where x * x + z * z is 2000, so the shore is a circle of radius about
        // 44.7.
        VZ_Vector3& v = const_cast<VZ_QTVertex*>(p)->m_vPosition;
        v.y = (v.x * v.x + v.z * v.z) / 100.0f - 20.0f;
    }
    pxRoot->RecomputeHeights();
    pxRoot->ClearPoolLinks();
    OutlineCellGrid xGrid;
    xGrid.Initialise(VZ_AABB(VZ_Vector3(-128, 0, -128), VZ_Vector3(128, 0, 128)));
    WalkNodesByNeighbours(pxRoot, xGrid, VZ_Vector3(0, 0, 0), VZ_Vector3(0, 1, 0));
    pxRoot->ClearPoolLinks();
    ASSERT_GT(xGrid.GetSegmentCount(), 20);
    std::vector<VZ_Vector3> xShore;
    EXPECT_TRUE(xGrid.AddLine(xShore, 0.0f));
    // No segment is left over, so this one closed line used them all.
    EXPECT_EQ(xGrid.GetSegmentCount(), 0);
    ASSERT_GT(xShore.size(), 20u);
    EXPECT_EQ(xShore.front(), xShore.back());
    for (const VZ_Vector3& p : xShore) EXPECT_NEAR(std::hypot(p.x, p.z), std::sqrt(2000.0f), 1.0f);
    xGrid.Release();
    Free(pxRoot);
}

TEST_F(OutlineTest, OutlinesRunClockwiseWithTheFinerNeighboursVertices)
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(64.0f);
    std::vector<VZ_OutlinePoint> xRing;
    BuildOutline(*pxRoot, xRing, 0);
    const std::vector<VZ_OutlinePoint> xCorners = {{-64000, 64000}, {64000, 64000}, {64000, -64000}, {-64000, -64000}};
    EXPECT_EQ(xRing, xCorners);
    ASSERT_TRUE(pxRoot->Split());
    ASSERT_TRUE(pxRoot->m_apxChildren[1]->Split());
    xRing.clear();
    BuildOutline(*pxRoot->m_apxChildren[0], xRing, 0);
    // The north-west quarter meets its finer east neighbour at (0, 32).
    const std::vector<VZ_OutlinePoint> xExpected = {{-64000, 64000}, {0, 64000}, {0, 32000}, {0, 0}, {-64000, 0}};
    EXPECT_EQ(xRing, xExpected);
    xRing.clear();
    // Of the split quarter's four side midpoints only (32, 64) and (64, 32), in metres, lie on the
    // root's boundary.
    BuildOutline(*pxRoot, xRing, 0);
    EXPECT_EQ(xRing.front(), (VZ_OutlinePoint{-64000, 64000}));
    EXPECT_EQ(xRing.size(), 10u);  // four corners, four side midpoints, two of the finer quarter
    Free(pxRoot);
}
}  // namespace VZR
