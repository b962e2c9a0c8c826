// Control points made from other shapes, and the queries along splines.
#include "features/VZ_InteractiveLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "features/VZ_Hybrid.h"
#include "features/VZ_LineServices.h"
#include "features/VZ_LineTestSupport.h"

namespace VZR {
namespace {
// Walks by count, as the control points form a ring. The x values alone identify the points on the
// straight test lines.
std::vector<float> ControlXs(const VZ_InteractiveLine& xLine)
{
    std::vector<float> xOut;
    const VZ_LineControlPt* p = xLine.GetFirstControlPoint();
    for (UINT i = 0; i < xLine.GetControlPointCount(); ++i, p = p->m_pxNext) xOut.push_back(p->GetPosition().x);
    return xOut;
}

// One point per metre with both ends included, so 120 metres give 121 points.
std::unique_ptr<VZ_Line> StraightLine(int iMetres)
{
    auto px = std::make_unique<VZ_Line>(nullptr, 0, 0);
    for (int i = 0; i <= iMetres; ++i) px->AddPoint(VZ_Vector3(static_cast<float>(i), 0, 0));
    return px;
}

TEST(ControlPointsFrom, AStraightLineKeepsPointsByLengthAndItsEnd)
{
    auto pxSource = StraightLine(120);
    VZ_InteractiveLine xLine(nullptr);
    xLine.ControlPointsFromLine(*pxSource, 0);
    // The first metre is not counted, so 51 m are reached at x = 52 and again at 103. The end at
    // 120 is only 17 m further, but the turn back towards the first point keeps it.
    EXPECT_EQ(ControlXs(xLine), (std::vector<float>{0, 52, 103, 120}));

    // The second conversion replaces the first one's control points. The step is now 10 m, so the
    // same counting gives 12 and then 23.
    xLine.m_iRole = LINE_ROLE_FINE_STEP;
    xLine.ControlPointsFromLine(*pxSource, 0);
    const std::vector<float> xFine = ControlXs(xLine);
    ASSERT_GT(xFine.size(), 10u);
    EXPECT_EQ(xFine[1], 12.0f);
    EXPECT_EQ(xFine[2], 23.0f);
}

TEST(ControlPointsFrom, TurnsKeepCornersAndCornerMarksCarryOver)
{
    VZ_Line xSource(nullptr, 0, 0);
    for (int i = 0; i <= 10; ++i) xSource.AddPoint(VZ_Vector3(static_cast<float>(i), 0, 0));
    // The mark at z = 5 sits on a straight stretch and must not keep its point: marks are carried
    // over for kept points but play no part in choosing them.
    for (int i = 1; i <= 10; ++i) xSource.AddPoint(VZ_Vector3(10, 0, static_cast<float>(i)))->mark = i == 5 ? 1 : 0;
    // Ten steps from the first point lead to (10, 0, 0), where the line turns by 90 degrees.
    xSource.GetFirstPoint()->next->next->next->next->next->next->next->next->next->next->mark = 1;  // the corner
    VZ_InteractiveLine xLine(nullptr);
    xLine.ControlPointsFromLine(xSource, 0);
    // Start, corner and end: both legs are 10 m long, well under the length step, so only the
    // turns count.
    ASSERT_EQ(xLine.GetControlPointCount(), 3u);
    EXPECT_EQ(xLine.ControlPointAt(1)->GetPosition(), VZ_Vector3(10, 0, 0));
    EXPECT_EQ(xLine.ControlPointAt(1)->m_iCorner, 1);

    // A 20-degree bend alone is not kept.
    VZ_Line xBend(nullptr, 0, 0);
    xBend.AddPoint(VZ_Vector3(0, 0, 0));
    xBend.AddPoint(VZ_Vector3(10, 0, 0));
    // 0.349 radians are just under 20 degrees, below the 25 needed. The next stretch runs straight
    // on and adds nothing, so the first and last points remain.
    xBend.AddPoint(VZ_Vector3(10 + 10 * std::cos(0.349f), 0, 10 * std::sin(0.349f)));
    xBend.AddPoint(VZ_Vector3(10 + 20 * std::cos(0.349f), 0, 20 * std::sin(0.349f)));
    xLine.ControlPointsFromLine(xBend, 0);
    EXPECT_EQ(xLine.GetControlPointCount(), 2u);
}

TEST(ControlPointsFrom, BandsAroundCentreLines)
{
    const VZ_Vector3 axCentre[2] = {VZ_Vector3(0, 0, 0), VZ_Vector3(10, 0, 0)};
    VZ_InteractiveLine xBand(nullptr);
    xBand.BandFromPoints(axCentre, 2, 4.0f);
    ASSERT_EQ(xBand.GetControlPointCount(), 4u);
    // Half the width of 4 puts the points at z = 2 and z = -2. The +z side comes first in the
    // line's direction, then the other side on the way back.
    EXPECT_EQ(xBand.ControlPointAt(0)->GetPosition(), VZ_Vector3(0, 0, 2));
    EXPECT_EQ(xBand.ControlPointAt(1)->GetPosition(), VZ_Vector3(10, 0, 2));
    EXPECT_EQ(xBand.ControlPointAt(2)->GetPosition(), VZ_Vector3(10, 0, -2));
    EXPECT_EQ(xBand.ControlPointAt(3)->GetPosition(), VZ_Vector3(0, 0, -2));

    VZ_Line xSource(nullptr, 0, 0);
    xSource.AddPoint(axCentre[0]);
    xSource.AddPoint(axCentre[1]);
    VZ_InteractiveLine xSquare(nullptr);
    xSquare.BandFromLine(xSource, 4.0f, 1, 0);
    // The four side points plus one at each end. The end points lie 2 m beyond the centre line and
    // take indices 0 and 3 in ring order.
    ASSERT_EQ(xSquare.GetControlPointCount(), 6u);
    EXPECT_EQ(xSquare.ControlPointAt(0)->GetPosition(), VZ_Vector3(-2, 0, 0));
    EXPECT_EQ(xSquare.ControlPointAt(3)->GetPosition(), VZ_Vector3(12, 0, 0));

    // Kept inside the course boundary.
    static VZ_Line* s_pxBoundary = nullptr;
    VZ_Line xBoundary(nullptr, 1, 1);
    LineTest::AddPoints(xBoundary, {{-1, -1}, {20, -1}, {20, 1}, {-1, 1}});
    // The service is a plain function pointer, so its lambda cannot capture the local boundary and
    // reaches it through a static instead.
    s_pxBoundary = &xBoundary;
    LineServices().m_pfnCourseBoundary = [] { return s_pxBoundary; };
    VZ_InteractiveLine xInside(nullptr);
    xInside.BandFromLine(xSource, 4.0f, 0, 1);
    // The band would reach z = 2 and -2, but the boundary ends at 1 and -1, so each point is moved
    // onto the nearer edge.
    for (UINT i = 0; i < xInside.GetControlPointCount(); ++i)
        EXPECT_EQ(std::fabs(xInside.ControlPointAt(i)->GetPosition().z), 1.0f);
    // The services are global and the boundary is a local, so the pointer must not outlive this
    // test.
    LineServices().m_pfnCourseBoundary = nullptr;
}

TEST(ControlPointsFrom, CopiesKeepsInsideAndConcavePoints)
{
    VZ_InteractiveLine xLine(nullptr);
    VZ_Line xTwo(nullptr, 0, 0);
    xTwo.AddPoint(VZ_Vector3(0, 0, 0));
    xTwo.AddPoint(VZ_Vector3(5, 0, 0));
    xLine.CopyPointsFrom(xTwo);
    // Two points are too few to copy, and the line stays as it was, here without control points.
    EXPECT_EQ(xLine.GetControlPointCount(), 0u);
    auto pxStraight = StraightLine(40);
    xLine.CopyPointsFrom(*pxStraight);
    EXPECT_EQ(ControlXs(xLine).front(), 0.0f);
    // The 41 source points are thinned by the skip limit: x = 0, 6, 12 and so on up to 36, and
    // then the end at 40.
    EXPECT_GE(xLine.GetControlPointCount(), 4u);

    VZ_Hybrid xSpline(nullptr);
    xSpline.m_iClosed = 1;
    const VZ_Vector3 axFive[5] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}};
    // The new control points all start at the origin; their positions are set one by one
    // afterwards.
    xSpline.AddControlPoints(5);
    for (UINT i = 0; i < 5; ++i) xSpline.ControlPointAt(i)->SetPosition(axFive[i]);
    VZ_Line xArea(nullptr, 1, 1);
    LineTest::AddPoints(xArea, {{-1, -1}, {11, -1}, {11, 1}, {-1, 1}});
    xSpline.KeepPointsInside(xArea);
    // The area holds only the first two points. Removing the other three goes from 5 to 2, and
    // falling below three clears the rest as well.
    EXPECT_EQ(xSpline.GetControlPointCount(), 0u);
}

// --- Queries along splines ---------------------------------------------------------------------------

std::unique_ptr<VZ_Hybrid> OpenPath(std::initializer_list<VZ_Vector3> xPoints)
{
    auto px = std::make_unique<VZ_Hybrid>(nullptr);
    px->m_uSegmentSteps = 8;
    px->AddControlPoints(static_cast<UINT>(xPoints.size()));
    UINT i = 0;
    for (const VZ_Vector3& v : xPoints) px->ControlPointAt(i++)->SetPosition(v);
    // Setting positions does not by itself produce the curve, so the path is rebuilt once all of
    // them are in place.
    px->Rebuild(0);
    return px;
}

TEST(SplineQueries, ParametersAlongTheCurveAndBeyondItsEnds)
{
    auto px = OpenPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    VZ_Vector3 vNearest, vPerpendicular;
    // The parameter runs from 0 to 1 over the whole path, so x = 100 of 200 is 0.5, however far to
    // the side the point lies.
    EXPECT_FLOAT_EQ(px->ProjectPoint(VZ_Vector3(100, 0, 5), &vNearest, &vPerpendicular), 0.5f);
    VZ_Vector3 vPoint;
    px->EvaluateAt(&vPoint, &vPerpendicular, 0.5f);
    EXPECT_EQ(vPoint, VZ_Vector3(100, 0, 0));
    EXPECT_NEAR(vPerpendicular.z, 1.0f, 1e-6f);

    // Beyond the ends, one unit of parameter stands for 1000 m: x = 700 is 500 m past the end and
    // gives 1.5. The result stops at 2, where 2200 would otherwise give 3.
    EXPECT_FLOAT_EQ(px->ProjectPoint(VZ_Vector3(700, 0, 0), &vNearest, &vPerpendicular), 1.5f);
    EXPECT_FLOAT_EQ(vNearest.x, 700.0f);
    EXPECT_FLOAT_EQ(px->ProjectPoint(VZ_Vector3(2200, 0, 0), &vNearest, nullptr), 2.0f);
    EXPECT_FLOAT_EQ(px->ProjectPoint(VZ_Vector3(-300, 0, 0), nullptr, nullptr), -0.3f);

    // The same scale read the other way: -0.25 lies 250 m before the start, and 1.1 lies 100 m
    // past the end at 200.
    px->EvaluateAt(&vPoint, nullptr, -0.25f);
    EXPECT_NEAR(vPoint.x, -250.0f, 1e-3f);
    px->EvaluateAt(&vPoint, nullptr, 1.1f);
    EXPECT_NEAR(vPoint.x, 300.0f, 1e-3f);

    float fHeading = 0.0f;
    px->ProjectPointHeading(VZ_Vector3(50, 0, 3), nullptr, &fHeading);
    // A path along +x has a heading of a quarter turn, so headings count from the z axis.
    EXPECT_NEAR(fHeading, 1.5707964f, 1e-5f);
    px->EvaluateHeadingAt(&vPoint, &fHeading, 1.2f);
    EXPECT_NEAR(fHeading, 1.5707964f, 1e-5f);

    EXPECT_EQ(px->PointAtDistance(0.0f), VZ_Vector3(0, 0, 0));
    // The path is only 200 m long, so any greater distance yields its last point.
    EXPECT_EQ(px->PointAtDistance(1000.0f), VZ_Vector3(200, 0, 0));
    EXPECT_NEAR(px->PointAtDistance(50.0f).x, 50.0f, 1e-3f);
    const VZ_Vector3 t = px->TangentAtNearestPoint(VZ_Vector3(30, 0, 1));
    EXPECT_GT(t.x, 0.0f);
}

TEST(SplineQueries, APlainLineAnswersNothingAndASplineWithoutSegmentsNoParameter)
{
    VZ_Line xLine(nullptr, 0, 0);
    // The plain line's version returns 0 and accepts null for both outputs.
    EXPECT_EQ(xLine.ProjectPoint(VZ_Vector3(1, 0, 1), nullptr, nullptr), 0.0f);
    VZ_Hybrid xEmpty(nullptr);
    // With no curve to measure against, the distance comes back as the huge starting value.
    EXPECT_EQ(xEmpty.NearestPointOnCurve(VZ_Vector3(1, 0, 1), nullptr, nullptr, nullptr, nullptr), 1e30f);
}
}  // namespace
}  // namespace VZR

namespace VZR {
namespace {
class ControlPointSprites : public LineTest::DeviceFixture {
protected:
    void TearDown() override
    {
        // The shared buffer and texture outlive each line, so they are released here, ahead of the
        // fixture's own teardown.
        DestroyInteractiveLineStatics();
        LineTest::DeviceFixture::TearDown();
    }
};

TEST_F(ControlPointSprites, TheSharedBufferIsFilledInTurnAndDiscardedWhenFull)
{
    StartDevice();
    // Where no device could be started, the test ends without checking anything.
    if (!started) return;
    // No texture is given, so the sprites are drawn with texture stage 0 empty.
    VZ_InteractiveLine::Initialise(nullptr);
    ASSERT_TRUE(VZ_InteractiveLine::HasSharedBuffer());
    VZ_InteractiveLine xLine(nullptr);
    xLine.AddControlPoints(700);
    for (UINT i = 0; i < 700; ++i) xLine.ControlPointAt(i)->SetPosition(VZ_Vector3(static_cast<float>(i), 0, 0));
    xLine.Rebuild(0);
    xLine.RenderArea(LINE_DRAW_CONTROL_POINTS, 0);
    EXPECT_EQ(VZ_InteractiveLine::SharedBufferUsed(), 700u);
    xLine.RenderArea(LINE_DRAW_CONTROL_POINTS, 0);  // 324 left: starts again at 0
    EXPECT_EQ(VZ_InteractiveLine::SharedBufferUsed(), 700u);

    xLine.AddFlags(VZ_ENTITY_LOCKED);  // frozen lines draw no handles
    xLine.RenderArea(LINE_DRAW_CONTROL_POINTS, 0);
    EXPECT_EQ(VZ_InteractiveLine::SharedBufferUsed(), 700u);

    ReleaseInteractiveLineStatics();  // device lost
    EXPECT_FALSE(VZ_InteractiveLine::HasSharedBuffer());
    xLine.ClearFlags(VZ_ENTITY_LOCKED);
    // RenderArea finds no buffer and skips the handles; without that test the lock would go
    // through a null pointer.
    xLine.RenderArea(LINE_DRAW_CONTROL_POINTS, 0);  // nothing to draw into
    VZ_InteractiveLine::RestoreStaticDeviceObjects();
    EXPECT_TRUE(VZ_InteractiveLine::HasSharedBuffer());
    // A recreated buffer holds nothing, so filling begins at its start again.
    EXPECT_EQ(VZ_InteractiveLine::SharedBufferUsed(), 0u);
}
}  // namespace
}  // namespace VZR
