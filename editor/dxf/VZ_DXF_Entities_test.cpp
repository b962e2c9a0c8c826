/*
 * Imports small hand-written DXF texts and checks what their entities become: counts of segments
 * and points, positions in course space, and the layer meshes built from them. A test writes pairs
 * of group code and value, the fixture wraps them in sections and imports them, and the result is
 * read back through the entity's emitters or the layer's mesh. For curves VGetVertexCount is a
 * number of line segments and VGetSecondVertexCount a number of points, so a curve of n segments
 * has n + 1 points. Course space takes the drawing's (x, y, z) as (x, z, y), relative to the
 * drawing's centre and in metres. The last tests feed wrong counts and extreme angles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_DrawEntity_3DFace.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Arc.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Hatch.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Spline.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"
#include "editor/dxf/VZ_DXF_TestSupport.h"

using namespace VZR;
using namespace VZR::DXFTest;

namespace {

// Turns entity text into a document and reads an entity back in its two forms: the run of points
// along it, and the pairs of points that draw it as separate lines.
class DXFEntitiesTest : public DrawingFileTest {
protected:
    // A drawing of the entities' groups in an ENTITIES section after the header groups.
    std::unique_ptr<VZ_DXF_Document> ImportEntities(const std::string& entities, const std::string& header = "")
    {
        // Both strings are joined in as they are, so each must end in a newline; otherwise its
        // last value would run into the 0 of the ENDSEC that follows.
        std::string text;
        if (!header.empty()) text += "0\nSECTION\n2\nHEADER\n" + header + "0\nENDSEC\n";
        return Import(text + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n");
    }

    static std::vector<VZ_Vector3> Points(const VZ_DXF_BaseDrawingEntity& entity)
    {
        // The buffer is sized by the entity's own count, so the size checks in the tests also
        // compare that count with what is really emitted.
        VZ_DXF_PointBuffer buffer(entity.VGetSecondVertexCount());
        entity.VEmitSecondVertices(&buffer, VZ_DXF_Placement());
        return buffer.TakePoints();
    }
    static std::vector<VZ_Vector3> Segments(const VZ_DXF_BaseDrawingEntity& entity)
    {
        // Each segment brings its own two ends, so inner points of a curve appear twice: 10
        // segments give 20 points.
        VZ_DXF_PointBuffer buffer(2 * entity.VGetVertexCount());
        entity.VEmitLineVertices(buffer, VZ_DXF_Placement());
        return buffer.TakePoints();
    }
};

// Compares component by component; the default tolerance is a tenth of a millimetre in course
// space. A failure is reported at these lines, not at the caller's, so look at the test's name to
// find it.
void ExpectNear(const VZ_Vector3& a, const VZ_Vector3& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Angle of a course point about the origin in the drawing's plane (course x and z), degrees.
float DrawingAngle(const VZ_Vector3& p)
{
    // atan2 answers between -180 and 180, so a point drawn at 350 degrees reads as -10 and angles
    // rise without a jump through zero.
    return std::atan2(p.z, p.x) * 57.29578f;
}

}  // namespace

TEST_F(DXFEntitiesTest, ArcFrom350To10SweepsTwentyDegreesThroughZero)
{
    // Centre (0, 0, 0), radius 10, from 350 to 10 degrees. The end is smaller than the start, so
    // the sweep has to be read as -10 to 10 and not as 340 degrees backwards.
    auto document = ImportEntities("0\nARC\n10\n0\n20\n0\n30\n0\n40\n10\n50\n350\n51\n10\n");
    const VZ_DXF_BaseDrawingEntity& arc = *document->m_xEntities[0];
    ASSERT_EQ(arc.VGetVertexCount(), 10u);
    const std::vector<VZ_Vector3> points = Points(arc);
    ASSERT_EQ(points.size(), 11u);
    EXPECT_NEAR(DrawingAngle(points.front()), -10.0f, 1e-3f);
    EXPECT_NEAR(DrawingAngle(points.back()), 10.0f, 1e-3f);
    for (size_t i = 0; i < points.size(); ++i) {
        // Twenty degrees over 10 segments make steps of 2: point 0 lies at -10, point 5 at 0,
        // point 10 at 10.
        EXPECT_NEAR(DrawingAngle(points[i]), -10.0f + 2.0f * i, 1e-3f);
        EXPECT_NEAR(std::hypot(points[i].x, points[i].z), 10.0f, 1e-4f);
    }
    const std::vector<VZ_Vector3> segments = Segments(arc);
    ASSERT_EQ(segments.size(), 20u);
    for (size_t k = 0; k < 10; ++k) {
        // Segment k must join points k and k + 1, which ties the two emitters to the same curve.
        ExpectNear(segments[2 * k], points[k]);
        ExpectNear(segments[2 * k + 1], points[k + 1]);
    }
}

TEST_F(DXFEntitiesTest, ArcWithEqualEndsAndCircleClosingOnItself)
{
    // The arc starts and ends at 30 degrees, the circle has its centre at (1, 1) and radius 3.
    // Equal ends mean a sweep of nothing, not a full turn.
    auto document = ImportEntities("0\nARC\n10\n5\n40\n2\n50\n30\n51\n30\n0\nCIRCLE\n10\n1\n20\n1\n40\n3\n");
    const std::vector<VZ_Vector3> arc = Points(*document->m_xEntities[0]);
    ASSERT_EQ(arc.size(), 11u);
    // The arc keeps its usual 11 points although all of them coincide, so its segments have no
    // length.
    for (const VZ_Vector3& p : arc) ExpectNear(p, arc[0]);
    const std::vector<VZ_Vector3> segments = Segments(*document->m_xEntities[0]);
    for (size_t k = 0; k < 10; ++k) ExpectNear(segments[2 * k], segments[2 * k + 1]);

    const VZ_DXF_BaseDrawingEntity& circle = *document->m_xEntities[1];
    EXPECT_EQ(circle.VGetVertexCount(), 24u);
    const std::vector<VZ_Vector3> ring = Points(circle);
    ASSERT_EQ(ring.size(), 25u);
    // The ring starts at angle 0: x is 1 + 3 = 4, and the centre's drawing y of 1 appears as z.
    // The 25th point repeats the first to close the 24 segments.
    ExpectNear(ring.front(), {4, 0, 1});
    ExpectNear(ring.back(), ring.front());
}

TEST_F(DXFEntitiesTest, UnitsAndCentrePlaceLinesInCourseSpace)
{
    // The drawing is in millimetres (unit 4) with extents from (1000, 2000, 50) to (3000, 4000,
    // 80).
    auto document = ImportEntities("0\nLINE\n10\n2000\n20\n3000\n30\n50\n11\n3000\n21\n3000\n31\n80\n",
                                   "9\n$INSUNITS\n70\n4\n9\n$EXTMIN\n10\n1000\n20\n2000\n30\n50\n"
                                   "9\n$EXTMAX\n10\n3000\n20\n4000\n30\n80\n");
    // The centre is the middle of the extents in x and y but their minimum in z, so 50 and not 65;
    // heights therefore count up from the lowest point.
    EXPECT_EQ(document->m_vCentre, VZ_Vector3(2000, 3000, 50));
    EXPECT_FLOAT_EQ(document->m_fUnitFactor, 0.001f);
    const std::vector<VZ_Vector3> points = Points(*document->m_xEntities[0]);
    ExpectNear(points[0], {0, 0, 0});
    // The end (3000, 3000, 80) less the centre is (1000, 0, 30); times 0.001 that is 1 m along x
    // and 0.03 m of height, which goes to y.
    ExpectNear(points[1], {1, 0.03f, 0});
    // The LINE names no layer in its text, and its segment is found on this one.
    const VZ_DXF_Layer* layer = Layer(*document, "LineLayer");
    ASSERT_EQ(layer->m_xLineMesh.size(), 2u);
    ExpectNear(layer->m_xLineMesh[1], {1, 0.03f, 0});
}

TEST_F(DXFEntitiesTest, UnitFactorsAndAngleUnits)
{
    // Pairs of unit code and metres per drawing unit. Code 0 and the unlisted 99 both leave
    // lengths as they are.
    const struct {
        int units;
        float factor;
    } units[] = {{0, 1.0f},  {1, 0.0254f}, {2, 0.3048f}, {3, 1609.344f}, {4, 0.001f},
                 {5, 0.01f}, {6, 1.0f},    {7, 1000.0f}, {10, 0.9144f},  {99, 1.0f}};
    for (const auto& u : units) {
        auto document = ImportEntities("", "9\n$INSUNITS\n70\n" + std::to_string(u.units) + "\n");
        EXPECT_FLOAT_EQ(document->m_fUnitFactor, u.factor) << u.units;
    }
    // Each row converts one angle under one unit code: 180 degrees to pi, 3600 arc seconds to one
    // degree's worth of radians, 100 gradians to a quarter turn, and radians unchanged.
    const struct {
        int unit;
        float angle, radians;
    } angles[] = {{0, 180.0f, 3.1415927f}, {1, 3600.0f, 0.0174528f}, {2, 100.0f, 1.5707964f}, {3, 1.5f, 1.5f}};
    for (const auto& a : angles) {
        auto document = ImportEntities("", "9\n$DIMAUNIT\n70\n" + std::to_string(a.unit) + "\n");
        EXPECT_NEAR(document->AngleToRadians(a.angle), a.radians, 1e-6f) << a.unit;
    }
}

TEST_F(DXFEntitiesTest, FaceCornerCount)
{
    // The first three corners are fixed at (0, 0, 0), (2, 0, 0) and (2, 2, 0); only the fourth
    // varies. It counts as a corner of its own unless it coincides with a neighbour, the third or
    // the first.
    const struct {
        const char* fourth;
        int corners;
    } cases[] = {{"13\n2\n23\n2\n33\n0\n", 3},   // equal to the third
                 {"13\n0\n23\n0\n33\n0\n", 3},   // equal to the first
                 {"13\n0\n23\n2\n33\n0\n", 4},   // distinct
                 {"13\n2\n23\n2\n33\n1\n", 4}};  // differs from the third only in z
    for (const auto& c : cases) {
        auto document = ImportEntities(std::string("0\n3DFACE\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n"
                                                   "12\n2\n22\n2\n32\n0\n") +
                                       c.fourth);
        const auto& face = static_cast<const VZ_DXF_DrawEntity_3DFace&>(*document->m_xEntities[0]);
        EXPECT_EQ(face.m_iCornerCount, c.corners) << c.fourth;
        EXPECT_EQ(face.VGetSecondVertexCount(), size_t(c.corners));
        // A quad is split into two triangles, a three-cornered face is one.
        EXPECT_EQ(face.VGetFaceTriangleCount(), c.corners == 4 ? 2u : 1u);
        // Only a three-cornered face makes a height layer.
        EXPECT_EQ(Layer(*document, "DefaultLayer")->m_bHeightLayer, c.corners == 3);
    }
}

TEST_F(DXFEntitiesTest, PolylinesAndSplines)
{
    auto document =
        ImportEntities("0\nLWPOLYLINE\n90\n4\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n10\n0\n20\n1\n"
                       "0\nSPLINE\n73\n2\n10\n0\n20\n0\n30\n0\n10\n4\n20\n0\n30\n0\n"
                       "0\nSPLINE\n73\n3\n10\n0\n20\n0\n30\n0\n10\n4\n20\n0\n30\n0\n10\n4\n20\n4\n30\n0\n"
                       "0\nSPLINE\n73\n1\n10\n3\n20\n3\n30\n3\n"
                       "0\nPOLYLINE\n66\n1\n0\nVERTEX\n10\n1\n20\n2\n30\n3\n0\nVERTEX\n10\n4\n20\n5\n30\n6\n0\nSEQEND\n"
                       "0\nLINE\n11\n1\n");
    // VERTEX and SEQEND records belong to their POLYLINE and are not counted: the six are one
    // LWPOLYLINE, three SPLINEs, one POLYLINE and one LINE.
    ASSERT_EQ(document->m_xEntities.size(), 6u);
    const VZ_DXF_BaseDrawingEntity& lw = *document->m_xEntities[0];
    EXPECT_EQ(lw.VGetVertexCount(), 3u);  // closed, but no closing segment
    EXPECT_EQ(lw.VGetSecondVertexCount(), 4u);
    // A spline has 8 segments for each pair of neighbouring control points: two points give 8,
    // three give 16, and a single point gives no segment but still one point.
    EXPECT_EQ(document->m_xEntities[1]->VGetVertexCount(), 8u);
    EXPECT_EQ(document->m_xEntities[2]->VGetVertexCount(), 16u);
    EXPECT_EQ(document->m_xEntities[3]->VGetVertexCount(), 0u);
    EXPECT_EQ(document->m_xEntities[3]->VGetSecondVertexCount(), 1u);

    // The spline passes through its control points: the first piece starts at P0, ends at P1.
    const auto& spline = static_cast<const VZ_DXF_DrawEntity_Spline&>(*document->m_xEntities[2]);
    VZ_Vector3 p;
    ExpectNear(spline.EvaluateSegment(p, 0, 0.0f), {0, 0, 0});
    ExpectNear(spline.EvaluateSegment(p, 0, 1.0f), {4, 0, 0});
    // Piece 1 runs from P1 to P2, so t = 2 cut back to 1 answers P2, (4, 4, 0). EvaluateSegment
    // works in the drawing's axes, unlike the emitted curve below.
    ExpectNear(spline.EvaluateSegment(p, 1, 2.0f), {4, 4, 0});  // t is clamped
    const std::vector<VZ_Vector3> curve = Segments(spline);
    ExpectNear(curve.back(), {4, 0, 4});  // course space: the drawing's y is the course's z

    const VZ_DXF_BaseDrawingEntity& poly = *document->m_xEntities[4];
    EXPECT_EQ(poly.VGetVertexCount(), 1u);
    const std::vector<VZ_Vector3> vertices = Points(poly);
    ASSERT_EQ(vertices.size(), 2u);
    // The second VERTEX (4, 5, 6) comes out with y and z exchanged.
    ExpectNear(vertices[1], {4, 6, 5});
    // The LINE after SEQEND is read as its own entity.
    EXPECT_EQ(document->m_xEntities[5]->m_iType, VZ_DXF_BaseDrawingEntity::kLine);
}

TEST_F(DXFEntitiesTest, InsertPlacesItsBlock)
{
    // A LINE (0,0,0)-(1,0,0) in a block, inserted at (10,0,0) with scale 2 and 90 degrees.
    const std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nTREE\n10\n5\n20\n5\n0\nLINE\n8\nDefaultLayer\n"
                             "10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDBLK\n0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\nPointLayer\n2\nTREE\n10\n10\n20\n0\n30\n0\n"
                             "41\n2\n42\n2\n43\n2\n50\n90\n0\nENDSEC\n0\nEOF\n";
    auto document = Import(text);
    const VZ_DXF_Layer* layer = Layer(*document, "DefaultLayer");
    ASSERT_EQ(layer->m_xLineMesh.size(), 2u);
    // The line's start is the origin, which scaling and turning leave alone, so it lands on the
    // insertion point itself. The block's own point (5, 5) does not enter into it.
    ExpectNear(layer->m_xLineMesh[0], {10, 0, 0});
    // The end (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0), then moved to (10, 2, 0),
    // which is (10, 0, 2) in course space. Another order of steps would give another point.
    ExpectNear(layer->m_xLineMesh[1], {10, 0, 2});
    // The INSERT's own layer gets nothing: its block's entity lies elsewhere.
    EXPECT_FALSE(Layer(*document, "PointLayer")->HasLineMesh());
}

TEST_F(DXFEntitiesTest, HeightLayerThroughABlockOnAnotherLayer)
{
    // The face's fourth corner repeats its third, so it has three corners and can make GROUND a
    // height layer. The INSERT lies on TREES, yet the layer of the entity inside the block is the
    // one that counts.
    const std::string text =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\nGROUND\n0\nLAYER\n2\nTREES\n0\nENDTAB\n0\nENDSE"
        "C\n"
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nPATCH\n0\n3DFACE\n8\nGROUND\n10\n0\n20\n0\n30\n1\n11\n10\n21\n0\n31\n1\n"
        "12\n0\n22\n10\n32\n1\n13\n0\n23\n10\n33\n1\n0\nENDBLK\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\nTREES\n2\nPATCH\n10\n100\n20\n0\n30\n0\n50\n90\n0\nENDSEC\n0\nEOF\n";
    auto document = Import(text);
    const VZ_DXF_Layer* ground = Layer(*document, "GROUND");
    const VZ_DXF_Layer* trees = Layer(*document, "TREES");
    EXPECT_TRUE(ground->m_bHeightLayer);
    EXPECT_FALSE(trees->m_bHeightLayer);
    ASSERT_TRUE(ground->HasFaceMesh());
    const VZ_DXF_FaceMesh& mesh = *ground->m_pFaceMesh;
    ASSERT_EQ(mesh.GetTriangleCount(), 1u);
    // Turned 90 degrees and moved by the INSERT, the face stays level at height 1.
    EXPECT_FLOAT_EQ(mesh.GetHeight(97.0f, 2.0f), 1.0f);
    // The corners (0, 0), (10, 0) and (0, 10) turn to (0, 0), (0, 10) and (-10, 0); moved by 100
    // in x they span x from 90 to 100 and z from 0 to 10.
    EXPECT_FLOAT_EQ(mesh.GetBox().m_vMin.x, 90.0f);
    EXPECT_FLOAT_EQ(mesh.GetBox().m_vMax.z, 10.0f);
}

TEST_F(DXFEntitiesTest, HatchBoundaryEdgesGiveItsSegments)
{
    auto document =
        ImportEntities("0\nHATCH\n2\nSOLID\n70\n1\n91\n2\n"
                       "92\n2\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n5\n20\n0\n10\n5\n20\n5\n97\n0\n"  // polyline path
                       "92\n1\n93\n3\n72\n1\n10\n0\n20\n0\n11\n1\n21\n0\n"                              // line edge
                       "72\n2\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n73\n1\n"                             // arc edge
                       "72\n3\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0.5\n50\n0\n51\n6.28\n73\n1\n"           // ellipse edge
                       "97\n1\n330\n1F\n75\n1\n76\n1\n98\n1\n10\n0\n20\n0\n"
                       "0\nLINE\n11\n1\n");
    ASSERT_EQ(document->m_xEntities.size(), 2u);
    const auto& hatch = static_cast<const VZ_DXF_DrawEntity_Hatch&>(*document->m_xEntities[0]);
    // The polyline path is stored as one edge, and the second path adds its line, arc and ellipse.
    ASSERT_EQ(hatch.m_xEdges.size(), 4u);
    EXPECT_EQ(hatch.VGetVertexCount(), 2u + 1u + 10u + 0u);
    EXPECT_EQ(hatch.VGetSecondVertexCount(), 0u);
    // Style and seed count stand after the paths, so they come out right only if both paths were
    // read to their proper ends.
    EXPECT_EQ(hatch.m_iStyle, 1);
    EXPECT_EQ(hatch.m_iSeedCount, 1);
}

TEST_F(DXFEntitiesTest, AnEdgePathWithFewerEdgesThanItsCountEndsOnlyThatPath)
{
    // The first path announces two edges but holds one; the second path is read all the same.
    auto document = ImportEntities("0\nHATCH\n91\n2\n"
                                   "92\n1\n93\n2\n72\n1\n10\n0\n20\n0\n11\n1\n21\n0\n97\n0\n"
                                   "92\n1\n93\n1\n72\n1\n10\n0\n20\n5\n11\n1\n21\n5\n97\n0\n"
                                   "75\n1\n");
    ASSERT_EQ(document->m_xEntities.size(), 1u);
    const auto& hatch = static_cast<const VZ_DXF_DrawEntity_Hatch&>(*document->m_xEntities[0]);
    ASSERT_EQ(hatch.m_xEdges.size(), 2u);
    // One segment from each path's line edge; the style read afterwards shows that the hatch data
    // was followed to its end.
    EXPECT_EQ(hatch.VGetVertexCount(), 2u);
    EXPECT_EQ(hatch.m_iStyle, 1);
}

TEST_F(DXFEntitiesTest, DamagedHatchNeverSwallowsTheNextRecords)
{
    // A polyline path announcing no vertices never ends by its count; the next record does.
    auto document = ImportEntities("0\nHATCH\n91\n1\n92\n2\n93\n0\n10\n1\n20\n1\n0\nLINE\n11\n1\n0\nLINE\n11\n2\n");
    // The hatch and both LINEs: the hatch must stop at the next record even though its vertex
    // count gives no end.
    ASSERT_EQ(document->m_xEntities.size(), 3u);
    EXPECT_EQ(document->m_xEntities[2]->m_iType, VZ_DXF_BaseDrawingEntity::kLine);
}

TEST_F(DXFEntitiesTest, WildArcAnglesDoNotSpin)
{
    // A start far beyond the end would take ages of whole turns; the sweep is found at once.
    for (const char* start : {"1e30", "3.4e38", "-3.4e38", "123456789"}) {
        auto document = ImportEntities(std::string("0\nARC\n40\n1\n50\n") + start + "\n51\n0\n");
        const auto& arc = static_cast<const VZ_DXF_DrawEntity_Arc&>(*document->m_xEntities[0]);
        float a0, a1;
        arc.GetSweep(a0, a1);
        // This also fails if either angle is not a number, since such a comparison is false.
        EXPECT_LE(a0, a1) << start;
        EXPECT_EQ(Points(arc).size(), 11u);
    }
}
