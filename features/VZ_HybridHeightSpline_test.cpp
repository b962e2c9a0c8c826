#include "features/VZ_HybridHeightSpline.h"
#include "features/VZ_HybridHeightSplineFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_QTTestSupport.h"
#include "terrain/VZ_TerrainSection.h"

namespace VZR {
namespace {
std::vector<VZ_Vector3> Square(float h)
{
    return {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};  // anticlockwise seen from above
}
}  // namespace

TEST(HybridHeightSpline, AStrokeOfTwoPointsGrowsToThreeAndNoneMakesNothing)
{
    EXPECT_EQ(VZ_HybridHeightSpline::FromPoints(nullptr, {}), nullptr);
    auto px = VZ_HybridHeightSpline::FromPoints(nullptr, {{0, 0, 0}, {10, 0, 0}});
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(px->GetControlPointCount(), 3);
    EXPECT_FLOAT_EQ(px->GetControlPoint(1).x, 5.0f);
    EXPECT_EQ(px->GetLine().m_iClosed, 1);
}

// The splines of the editor select through the course features' own area test and distances.
TEST(HybridHeightSpline, SelectsTheGroundInsideAndWeighsTheBandBetweenTwoSplines)
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(64.0f);
    {
        VZ_HeightLayer xLayer;
        xLayer.SetTerrain(pxRoot, VZ_AABB(VZ_Vector3(-64, -100, -64), VZ_Vector3(64, 100, 64)));
        auto pxFirst = VZ_HybridHeightSpline::FromPoints(nullptr, Square(12.0f));
        auto pxSecond = VZ_HybridHeightSpline::FromPoints(nullptr, Square(36.0f));
        ASSERT_TRUE(pxFirst && pxSecond);
        VZ_HybridHeightSpline* pxInner = pxFirst.get();
        xLayer.SetSpline(0, pxFirst.release());
        xLayer.SetSpline(1, pxSecond.release());
        EXPECT_EQ(pxInner->GetLine().m_iRole, 3);

        xLayer.SelectBySplines(VZ_HeightLayer::FALLOFF_LINEAR);
        EXPECT_FALSE(xLayer.AreSplinesChanged());
        EXPECT_EQ(pxInner->GetWinding(), 1);
        ASSERT_FALSE(xLayer.GetFirstList().empty());
        ASSERT_FALSE(xLayer.GetSecondList().empty());
        for (const VZ_QTVertex* p : xLayer.GetFirstList())
            EXPECT_TRUE(pxInner->ContainsPoint(p->m_vPosition.x, p->m_vPosition.z));
        for (const VZ_QTVertex* p : xLayer.GetSecondList()) {
            EXPECT_GE(p->m_fMarkWeight, 0.0f);
            EXPECT_LE(p->m_fMarkWeight, 1.0f);
        }
        // On the axis the band runs straight north between the two curves (which bulge past
        // their control squares): the position is the share of that stretch.
        VZ_Vector2 vInner, vOuter;
        ASSERT_TRUE(xLayer.GetSpline(0)->IntersectRay(VZ_Vector2(0, 0), VZ_Vector2(0, 1), vInner));
        ASSERT_TRUE(xLayer.GetSpline(1)->IntersectRay(VZ_Vector2(0, 0), VZ_Vector2(0, 1), vOuter));
        EXPECT_NEAR(xLayer.BandPositionOf(VZ_Vector3(0, 0, 24)), (24.0f - vInner.y) / (vOuter.y - vInner.y), 1e-3f);

        // A change made to the line itself reaches the layer; raising then reselects.
        pxInner->GetLine().Rebuild(0);
        EXPECT_TRUE(xLayer.AreSplinesChanged());
        xLayer.RaiseSelection(1.0f);
        EXPECT_FALSE(xLayer.AreSplinesChanged());
        EXPECT_FLOAT_EQ(pxRoot->GetHeight(0.0f, 0.0f), 1.0f);
        // Reseated on the raised ground.
        EXPECT_FLOAT_EQ(pxInner->GetControlPoint(0).y, pxRoot->GetHeight(-12.0f, -12.0f));
        xLayer.ClearMarks(false);
    }
    VZ_TerrainSection::FreeTree(pxRoot);
}

// The layer makes its splines through the factory the course features install: a drawn stroke,
// and a border around the first spline that encloses it at about the width.
TEST(HybridHeightSpline, TheFactoryMakesStrokesAndBordersThatTheLayerPicks)
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(64.0f);
    {
        VZ_HybridHeightSplineFactory xFactory;
        VZ_HeightLayer xLayer;
        xLayer.SetTerrain(pxRoot, VZ_AABB(VZ_Vector3(-64, -100, -64), VZ_Vector3(64, 100, 64)));
        xLayer.SetSplineFactory(&xFactory);
        xLayer.AddSpline(Square(12.0f), 0);
        ASSERT_NE(xLayer.GetSpline(0), nullptr);
        xLayer.BorderFromSpline(8.0f);
        VZ_HeightSpline* pxBorder = xLayer.GetSpline(1);
        ASSERT_NE(pxBorder, nullptr);
        EXPECT_EQ(static_cast<VZ_HybridHeightSpline*>(pxBorder)->GetLine().m_iRole, 4);
        VZ_AABB xInner, xOuter;
        xLayer.GetSpline(0)->GetPointBounds(xInner);
        pxBorder->GetPointBounds(xOuter);
        EXPECT_NEAR(xOuter.m_vMax.x - xInner.m_vMax.x, 8.0f, 2.0f);
        EXPECT_NEAR(xInner.m_vMin.z - xOuter.m_vMin.z, 8.0f, 2.0f);
        for (int i = 0; i < xLayer.GetSpline(0)->GetControlPointCount(); ++i) {
            const VZ_Vector3 v = xLayer.GetSpline(0)->GetControlPoint(i);
            EXPECT_TRUE(pxBorder->ContainsPoint(v.x, v.z));
        }
        // Picked by their own ray test at a handle, else by the ground inside.
        float fDistance = 0.0f;
        EXPECT_EQ(xLayer.PickSpline(VZ_Vector3(12, 50, 12), VZ_Vector3(0, -1, 0), fDistance), xLayer.GetSpline(0));
        EXPECT_EQ(xLayer.PickSpline(VZ_Vector3(0, 50, 0), VZ_Vector3(0, -1, 0), fDistance), xLayer.GetSpline(0));
        EXPECT_NEAR(fDistance, 50.0f, 1e-3f);
        EXPECT_EQ(xLayer.PickSpline(VZ_Vector3(0, 50, 17), VZ_Vector3(0, -1, 0), fDistance), pxBorder);
        EXPECT_EQ(xLayer.PickSpline(VZ_Vector3(50, 50, 50), VZ_Vector3(0, -1, 0), fDistance), nullptr);

        // Drawn the other way round, the border still lies outside.
        std::vector<VZ_Vector3> xClockwise = Square(12.0f);
        std::reverse(xClockwise.begin(), xClockwise.end());
        xLayer.AddSpline(xClockwise, 0);
        xLayer.BorderFromSpline(8.0f);
        ASSERT_NE(xLayer.GetSpline(1), nullptr);
        xLayer.GetSpline(1)->GetPointBounds(xOuter);
        EXPECT_NEAR(xOuter.m_vMax.x - xInner.m_vMax.x, 8.0f, 2.0f);
        xLayer.ClearMarks(false);
    }
    VZ_TerrainSection::FreeTree(pxRoot);
}
}  // namespace VZR
