/*
 * Checks splines from control points to drawn curve, saved record, dragging, picking and editor
 * commands. Most cases build a small spline through one helper, which rebuilds it, and then
 * compare counts and positions worked out by hand. The record cases use a scratch folder and go
 * through real files, so that single bytes can be compared or damaged before loading. The camera
 * position and the command target are shared between tests, so the cases that change them have to
 * leave them usable for the next.
 */
#include "features/VZ_Hybrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "features/VZ_Hybrid_SaveData2.h"
#include "features/VZ_LineServices.h"
#include "features/VZ_SplineCommands.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileTestSupport.h"

namespace VZR {
namespace {
namespace fs = std::filesystem;

// Builds a spline with no registry and places its points in ring order. Closed also means filled
// here, which the area picking and ContainsPoint cases use. Rebuild comes last because the drawn
// points depend on the positions, corners and steps set before it.
std::unique_ptr<VZ_Hybrid> Spline(std::initializer_list<VZ_Vector3> xPoints, INT iClosed, UINT uSteps = 8,
                                  INT iCorner = 0)
{
    auto px = std::make_unique<VZ_Hybrid>(nullptr);
    px->m_iClosed = iClosed;
    px->m_iFilled = iClosed;
    px->m_uSegmentSteps = uSteps;
    px->AddControlPoints(static_cast<UINT>(xPoints.size()));
    VZ_LineControlPt* c = px->GetFirstControlPoint();
    for (const VZ_Vector3& v : xPoints) {
        c->SetPosition(v);
        c->m_iCorner = iCorner;
        c = c->m_pxNext;
    }
    px->Rebuild(0);
    return px;
}

// --- Curve and rebuild -----------------------------------------------------------------------------

TEST(Hybrid, DrawnPointCountsOfSmoothAndCornerSplines)
{
    // Two open segments of 8 steps make 16 points, and the end point makes 17.
    auto pxOpen = Spline({{0, 0, 0}, {20, 0, 10}, {40, 0, 0}}, 0);
    EXPECT_EQ(pxOpen->GetPointCount(), 17u);
    // Closing adds a third segment and needs no separate end point: 3 * 8 = 24.
    auto pxClosed = Spline({{0, 0, 0}, {20, 0, 10}, {40, 0, 0}}, 1);
    EXPECT_EQ(pxClosed->GetPointCount(), 24u);
    // Between corner points a segment is straight and draws just its starting point, so the quad
    // has 4 points.
    auto pxQuad = Spline({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, 1, 8, 1);
    EXPECT_EQ(pxQuad->GetPointCount(), 4u);
    EXPECT_TRUE(pxQuad->ContainsPoint(5, 5));
    // Zero steps also give straight segments: one drawn point per control point.
    auto pxPolygon = Spline({{0, 0, 0}, {20, 0, 10}, {40, 0, 0}}, 0, 0);
    EXPECT_EQ(pxPolygon->GetPointCount(), 3u);
    // Samples within 0.1 m of the previous one are dropped.
    auto pxTight = Spline({{0, 0, 0}, {0.2f, 0, 0}, {0.4f, 0, 0}}, 0, 8);
    // The control points span 0.4 m, so 16 steps would lie about 0.025 m apart; without the
    // dropping the count would be 17 as above.
    EXPECT_LT(pxTight->GetPointCount(), 17u);
}

TEST(Hybrid, OpenCurvesPassThroughTheirEnds)
{
    auto px = Spline({{0, 0, 0}, {20, 0, 10}, {40, 0, 0}}, 0);
    const VZ_LineControlPt* c0 = px->GetFirstControlPoint();
    const VZ_LineControlPt* c1 = c0->m_pxNext;
    EXPECT_EQ(px->EvaluateCurve(c0, 0.0f), c0->GetPosition());
    EXPECT_EQ(px->EvaluateCurve(c0, 1.0f), c1->GetPosition());
    EXPECT_EQ(px->EvaluateCurve(c1, 1.0f), c1->m_pxNext->GetPosition());
    EXPECT_EQ(px->GetLastPoint()->Position(), c1->m_pxNext->GetPosition());
    // Leaves the first point along the straight line to its neighbour.
    VZ_Vector3 t = px->EvaluateTangent(c0, 0.0f);
    t.Normalise();
    VZ_Vector3 d = c1->GetPosition() - c0->GetPosition();
    d.Normalise();
    EXPECT_NEAR(t.x, d.x, 1e-5f);
    EXPECT_NEAR(t.z, d.z, 1e-5f);
    // The first segment's 8 steps run from drawn index 0 to index 8, where the second segment
    // starts.
    EXPECT_EQ(c0->m_iFirstCurveIndex, 0);
    EXPECT_EQ(c0->m_iEndCurveIndex, 8);
}

TEST(Hybrid, ParamsPlaceControlPoints)
{
    VZ_HybridParams xParams;
    xParams.m_uControlPointCount = 4;
    xParams.m_vCornerA = VZ_Vector3(0, 1, 0);
    xParams.m_vCornerB = VZ_Vector3(10, 1, 20);
    xParams.m_iClosed = 1;
    xParams.m_dwFlags = HYBRID_MAKE_CORNERS;
    // The constructor taking parameters draws the curve itself, as no Rebuild is called here.
    // Control point 2 of the rectangle is corner B, opposite corner A.
    VZ_Hybrid xRectangle(nullptr, xParams);
    EXPECT_EQ(xRectangle.GetPointCount(), 4u);
    EXPECT_EQ(xRectangle.ControlPointAt(2)->GetPosition(), VZ_Vector3(10, 1, 20));
    xParams.m_dwFlags = 0;
    xParams.m_uControlPointCount = 8;
    VZ_Hybrid xEllipse(nullptr, xParams);
    // The ellipse fills the box between the corners: centre (5, 1, 10), half axes 5 and 10. Point
    // 0 of 8 sits at the largest z, 10 + 10 = 20, and point 2, a quarter of the way round, at the
    // largest x, 5 + 5 = 10.
    EXPECT_NEAR(xEllipse.ControlPointAt(0)->GetPosition().z, 20.0f, 1e-4f);
    EXPECT_NEAR(xEllipse.ControlPointAt(2)->GetPosition().x, 10.0f, 1e-4f);
    EXPECT_TRUE(xEllipse.ContainsPoint(5, 10));
}

// --- Record ----------------------------------------------------------------------------------------

class HybridRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = FileTest::ScratchPath("vzhyb");
        // Clears what an interrupted run may have left, so that each test starts with an empty
        // folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::u16string Path(const char* name) const { return Platform::ToUtf16((folder / name).string()); }

    // The stream is closed before the file is read back, so the bytes compared are the complete
    // record.
    std::vector<BYTE> SaveBytes(VZ_Hybrid& x, const char* name)
    {
        VZ_FileStream xOut;
        EXPECT_TRUE(xOut.OpenWrite(Path(name).c_str()));
        EXPECT_EQ(x.Save(&xOut), 1);
        EXPECT_TRUE(xOut.Close());
        return FileTest::ReadBytes(folder / name);
    }
    // Puts the given bytes in a file and loads a spline from it; the caller owns the result, which
    // is null for a refused record. dwEnd is the end of the section in the file, and 0 sets no
    // such limit.
    std::unique_ptr<VZ_Hybrid> LoadBytes(const std::vector<BYTE>& xBytes, const char* name, DWORD dwEnd = 0)
    {
        FileTest::WriteBytes(folder / name, xBytes);
        VZ_FileStream xIn;
        EXPECT_TRUE(xIn.OpenRead(Path(name).c_str()));
        return std::unique_ptr<VZ_Hybrid>(VZ_Hybrid::Load(&xIn, nullptr, dwEnd));
    }

    fs::path folder;
};

TEST_F(HybridRecord, ByteExactRoundTripKeepsShapeAndGrassButNotTheSeed)
{
    auto px = Spline({{1, 2, 3}, {20, 0, 10}, {40, 0, -5}, {10, 0, -20}}, 1);
    px->ControlPointAt(1)->m_iCorner = 1;
    px->m_iRole = 4;
    px->m_iCanAddRemove = 1;
    px->m_fTextureRotation = 0.5f;
    px->m_fTextureScale = 3.0f;
    px->m_iGrassEnabled = 1;
    px->m_fGrassMaxHeight = 0.9f;
    px->m_iGrassObjectsEnabled = 1;
    // The size of the literal includes its terminating zero, so the path ends properly when read
    // back as a string.
    std::memcpy(px->m_szGrassObjectPath, u"Objects\\Fern.VZO", sizeof(u"Objects\\Fern.VZO"));
    px->m_iGrassObjectSeed = 77;
    VZ_UniqueID xTemplate;
    xTemplate.Generate();
    px->SetTemplateID(xTemplate);

    const std::vector<BYTE> xFirst = SaveBytes(*px, "a.bin");
    // The 700-byte record and 16 bytes for each of the four control points: 764.
    ASSERT_EQ(xFirst.size(), 700u + 4u * 16u);
    EXPECT_EQ(std::memcmp(xFirst.data() + 4, "HYB1", 4), 0);
    EXPECT_EQ(xFirst[12], 4);  // the header's copy of the role

    auto pxLoaded = LoadBytes(xFirst, "a.bin");
    ASSERT_NE(pxLoaded, nullptr);
    EXPECT_EQ(pxLoaded->GetPointCount(), 0u);  // not rebuilt by the loader
    EXPECT_EQ(pxLoaded->GetControlPointCount(), 4u);
    EXPECT_EQ(pxLoaded->ControlPointAt(1)->m_iCorner, 1);
    EXPECT_EQ(pxLoaded->ControlPointAt(0)->GetPosition(), VZ_Vector3(1, 2, 3));
    EXPECT_EQ(pxLoaded->GetID(), px->GetID());
    EXPECT_EQ(pxLoaded->GetTemplateID(), xTemplate);
    EXPECT_EQ(pxLoaded->m_fGrassMaxHeight, 0.9f);
    EXPECT_EQ(pxLoaded->m_iGrassObjectSeed, 77) << "the grass objects scatter where they were seen";
    EXPECT_EQ(std::u16string(pxLoaded->m_szGrassObjectPath), u"Objects\\Fern.VZO");
    // Saved again without a Rebuild, so the bytes must come from the control points and settings,
    // not from drawn points.
    EXPECT_EQ(SaveBytes(*pxLoaded, "b.bin"), xFirst);
}

TEST_F(HybridRecord, CourseShapesLoadEditableAndBadRecordsAreRefused)
{
    VZ_Hybrid_SaveData2 xRecord;
    xRecord.m_xData.iRole = 1;
    // Flags of 0 would mean that points can be neither added nor moved, yet a shape with role 1
    // must load with both allowed, as checked below.
    xRecord.m_xData.dwFlags = 0;
    xRecord.m_xData.uControlPointCount = 2;
    const fs::path xFile = folder / "r.bin";
    {
        VZ_FileStream xOut;
        ASSERT_TRUE(xOut.OpenWrite(Platform::ToUtf16(xFile.string()).c_str()));
        ASSERT_TRUE(xRecord.Write(&xOut));
        const VZ_StoredControlPoint axPoints[2] = {{0, 0, 0, 0}, {5, 0, 5, 1}};
        xOut.Write(axPoints, sizeof axPoints);
        ASSERT_TRUE(xOut.Close());
    }
    const std::vector<BYTE> xGood = FileTest::ReadBytes(xFile);
    auto px = LoadBytes(xGood, "r.bin");
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->m_iCanAddRemove, 1);
    EXPECT_EQ(px->m_iCanMove, 1);

    struct Bad {
        const char* what;
        std::vector<BYTE> bytes;
        DWORD dwEnd;
    };
    std::vector<BYTE> xTag = xGood, xCount = xGood, xShort = xGood, xVersion = xGood, xHuge = xGood;
    xTag[4] = 'X';
    // Byte 20 is the low byte of the control-point count: 16 bytes of header, then 4 of role.
    xCount[20] = 3;  // three points, two stored
    // Leaves 20 bytes for points: the first in full and 4 bytes of the second.
    xShort.resize(700 + 20);
    xVersion[8] = 2;
    // Byte 23 is the top byte of the count, which becomes 0x40000002. Such a count must be
    // refused, not used to make points.
    xHuge[23] = 0x40;  // a count of a billion
    const Bad axBad[] = {{"tag", xTag, 0},
                         {"count beyond the file", xCount, 0},
                         {"points cut short", xShort, 0},
                         {"newer version", xVersion, 0},
                         {"huge count", xHuge, 0},
                         {"count beyond the section", xGood, 700 + 16}};
    // The last case uses the undamaged bytes but ends the section at 716, with room for one of its
    // two points. The name of the case is printed on failure.
    for (const Bad& b : axBad) EXPECT_EQ(LoadBytes(b.bytes, "bad.bin", b.dwEnd), nullptr) << b.what;
}

// --- Editing ------------------------------------------------------------------------------------------

TEST(Hybrid, AControlPointDragThatWouldCrossTheOutlineIsRefused)
{
    auto px = Spline({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {20, 0, 0}}, 1, 8, 1);
    VZ_LineControlPt* c = px->ControlPointAt(1);
    // The edge from (0, 0, 0) to (30, 0, 10) would cut the side x = 20 at about z = 6.7, so the
    // point must stay put.
    c->Move(VZ_Vector3(30, 0, -10));  // across the opposite side: (30, 0, 10)
    EXPECT_EQ(c->GetPosition(), VZ_Vector3(0, 0, 20));
    c->Move(VZ_Vector3(2, 0, 3));  // harmless
    EXPECT_EQ(c->GetPosition(), VZ_Vector3(2, 0, 23));

    // An outline that already crosses itself accepts the same kind of drag.
    auto pxCrossed = Spline({{0, 0, 0}, {20, 0, 20}, {20, 0, 0}, {0, 0, 20}}, 1, 8, 1);
    VZ_LineControlPt* d = pxCrossed->ControlPointAt(0);
    // The edges still cross after this drag, at about (11.7, 0, 8.3), and it is accepted all the
    // same.
    d->Move(VZ_Vector3(5, 0, -1));
    EXPECT_EQ(d->GetPosition(), VZ_Vector3(5, 0, -1));

    // Frozen lines ignore drags of the line and of its points.
    px->AddFlags(VZ_ENTITY_LOCKED);
    c->Move(VZ_Vector3(1, 0, 0));
    px->Move(VZ_Vector3(1, 0, 0));
    EXPECT_EQ(c->GetPosition(), VZ_Vector3(2, 0, 23));
    // The ray goes straight down through the point, so a null result shows that a locked line's
    // points cannot be picked either.
    EXPECT_EQ(c->RayIntersect(VZ_Vector3(2, 10, 23), VZ_Vector3(0, -1, 0), nullptr, 0), nullptr);
}

TEST(Hybrid, HandleSizesFollowTheCameraDistance)
{
    LineServices().m_vCameraPosition = VZ_Vector3(0, 0, 0);
    EXPECT_FLOAT_EQ(ControlPointHandleSize(VZ_Vector3(1, 0, 0)), 0.03f);
    EXPECT_FLOAT_EQ(ControlPointHandleSize(VZ_Vector3(1000, 0, 0.5f)), 6.0f);
    // The size grows evenly from 0.03 at 2 m to 6 at 1000 m. At 501 m that is (501 - 2) / (1000 -
    // 2) = 0.5 of the way, about 3.015.
    EXPECT_NEAR(ControlPointHandleSize(VZ_Vector3(501, 0, 0)), 0.03f + 499.0f / 998.0f * 5.97f, 1e-4f);
}

TEST(Hybrid, PickingControlPointsSegmentsAndAreas)
{
    LineServices().m_vCameraPosition = VZ_Vector3(0, 100, 0);
    auto px = Spline({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {20, 0, 0}}, 1, 8, 1);
    float t = 0.0f;
    EXPECT_EQ(px->RayIntersect(VZ_Vector3(0, 50, 20), VZ_Vector3(0, -1, 0), &t, 0), px->ControlPointAt(1));
    // The middle of the filled square is far from its outline, so the line itself is hit with no
    // segment picked; t is the 50 m down to the ground.
    EXPECT_EQ(px->RayIntersect(VZ_Vector3(10, 50, 10), VZ_Vector3(0, -1, 0), &t, 0), px.get());
    EXPECT_EQ(px->m_iPointPicked, 0);
    EXPECT_FLOAT_EQ(t, 50.0f);
    // 0.2 m outside the edge z = 20 still counts as the outline. The picked control point is the
    // one at which that segment starts.
    EXPECT_EQ(px->RayIntersect(VZ_Vector3(10.0f, 50, 20.2f), VZ_Vector3(0, -1, 0), &t, 0), px.get());
    EXPECT_EQ(px->m_iPointPicked, 1);
    EXPECT_EQ(px->m_pxPickedControlPoint, px->ControlPointAt(1));
    EXPECT_EQ(px->RayIntersect(VZ_Vector3(40, 50, 40), VZ_Vector3(0, -1, 0), &t, 0), nullptr);
    // Puts the shared camera back at the origin for the tests that follow.
    LineServices().m_vCameraPosition = VZ_Vector3(0, 0, 0);
}

TEST(Hybrid, SplineCommands)
{
    auto px = Spline({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {20, 0, 0}}, 1, 8, 1);
    SplineCommandTarget& xTarget = GetSplineCommandTarget();
    xTarget.m_pxSpline = px.get();
    xTarget.m_pxControlPoint = px->ControlPointAt(3);
    // After the last: between it and the first, at the curve's middle of the closing segment.
    const VZ_Vector3 vMiddle = px->EvaluateCurve(px->ControlPointAt(3), 0.5f);
    // The middle lies 2.5 m outside the straight edge z = 0: EvaluateCurve gives the smooth curve
    // even between corner points.
    EXPECT_EQ(vMiddle, VZ_Vector3(10, 0, -2.5f));
    OnInsertPointAfterSelected();
    ASSERT_EQ(px->GetControlPointCount(), 5u);
    EXPECT_EQ(px->ControlPointAt(4)->GetPosition(), vMiddle);
    EXPECT_EQ(px->ControlPointAt(4)->m_pxNext, px->GetFirstControlPoint());
    OnMakeAllPointsSmooth();
    EXPECT_EQ(px->ControlPointAt(2)->m_iCorner, 0);
    // Making all points smooth drops the target, while the insertion before it kept it; that is
    // why the target is set again for the subdivision.
    EXPECT_EQ(xTarget.m_pxSpline, nullptr);
    OnMakeSelectedPointCorner();  // no target: nothing
    xTarget.m_pxSpline = px.get();
    OnSubdivideAllSegments();
    // Each of the five closed segments gains one point: 5 + 5 = 10.
    EXPECT_EQ(px->GetControlPointCount(), 10u);
    EXPECT_TRUE(px->HasNoShortSegments());
    // The target holds a plain pointer to px, which is destroyed at the end of this test.
    xTarget.m_pxSpline = nullptr;
}
}  // namespace
}  // namespace VZR

namespace VZR {
namespace {
TEST(Hybrid, StepCountsAndUnusablePointsFromFilesStayBounded)
{
    auto px = Spline({{0, 0, 0}, {20, 0, 10}, {40, 0, 0}}, 0, 0x7fffffffu);
    // With near samples kept, the count follows from the steps alone and can be compared exactly.
    px->m_iDropNearSamples = 0;
    px->Rebuild(0);
    EXPECT_EQ(px->GetPointCount(), 2u * VZ_Hybrid::kMaxSegmentSteps + 1u);
    // The limit applies while drawing; the stored step count keeps its value.
    EXPECT_EQ(px->m_uSegmentSteps, 0x7fffffffu);
    // Coordinates that are not numbers compare false with everything. The calls below must still
    // return, and the area test must answer no.
    auto pxNaN = Spline({{0, 0, 0}, {NAN, 0, 10}, {40, 0, 0}, {10, 0, NAN}}, 1, 4);
    pxNaN->RemoveSelfIntersections(nullptr, nullptr);
    EXPECT_FALSE(pxNaN->ContainsPoint(5, 5));
}
}  // namespace
}  // namespace VZR
