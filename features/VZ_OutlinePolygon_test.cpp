/*
 * Checks outline polygons in the x-z plane, from winding, point tests and clipping to
 * triangulation and the cutting of piece lists, and then the pooled triangle list. Small builders
 * make rings from (x, z) pairs and corners with texture coordinates. The triangulation and cutting
 * tests mostly compare summed areas, so they do not depend on which triangles are chosen. Rings
 * that clip or are triangulated need winding 1; Reverse supplies the opposite case. The triangle
 * lists draw on one shared record pool, so the block counts at the end hold only if other lists
 * have released their records.
 */
#include "features/VZ_OutlinePolygon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "features/VZ_SimpleLine.h"
#include "features/VZ_TriangleList.h"

namespace VZR {
namespace {
// Each pair is (x, z); the height is 0 throughout.
VZ_OutlinePolygon Polygon(std::initializer_list<std::pair<float, float>> xPoints)
{
    VZ_OutlinePolygon xPolygon;
    for (const auto& p : xPoints) xPolygon.AddVertex(VZ_Vector3(p.first, 0.0f, p.second));
    return xPolygon;
}

VZ_OutlinePolygon UnitSquare()
{
    // Going up z first and then along x gives winding 1, the direction Triangulate needs.
    return Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
}

VZ_OutlineVertex Corner(float x, float z, float u = 0.0f, float v = 0.0f)
{
    VZ_OutlineVertex xVertex{};
    xVertex.position = VZ_Vector3(x, 0.0f, z);
    xVertex.u = u;
    xVertex.v = v;
    xVertex.flags = OUTLINE_VERTEX_HAS_UV;
    return xVertex;
}

// Takes absolute areas, so triangles of opposite winding cannot cancel, and overlapping triangles
// push the sum above the area of the ring. Doubles keep rounding below the tolerances used.
double SetArea(const VZ_OutlineTriangleSet& xSet)
{
    double dSum = 0.0;
    for (const VZ_OutlineTriangle& t : xSet.m_xTriangles) {
        const VZ_Vector3 &a = t.vertices[0].position, &b = t.vertices[1].position, &c = t.vertices[2].position;
        dSum += std::fabs((double(b.x) - a.x) * (double(c.z) - a.z) - (double(b.z) - a.z) * (double(c.x) - a.x)) / 2.0;
    }
    return dSum;
}

TEST(OutlinePolygon, WindingAndArea)
{
    VZ_OutlinePolygon xSquare = UnitSquare();
    EXPECT_EQ(xSquare.GetWinding(), 1);
    EXPECT_FLOAT_EQ(xSquare.GetArea(), 1.0f);
    xSquare.Reverse();
    EXPECT_EQ(xSquare.GetWinding(), 2);
    EXPECT_FLOAT_EQ(xSquare.GetArea(), 1.0f);
    // Collinear points enclose nothing: the sum is 0 + 2 + 4 - 6 = 0.
    VZ_OutlinePolygon xLine = Polygon({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    EXPECT_EQ(xLine.GetWinding(), 0);
    EXPECT_FLOAT_EQ(xLine.GetArea(), 0.0f);
    EXPECT_EQ(Polygon({{0, 0}, {1, 1}}).GetWinding(), 0);
    EXPECT_EQ(VZ_OutlinePolygon().GetArea(), 0.0f);
    EXPECT_EQ(TriangleWindingXZ(VZ_Vector3(0, 0, 0), VZ_Vector3(1, 0, 0), VZ_Vector3(0, 0, 1)), 2);
    EXPECT_EQ(TriangleWindingXZ(VZ_Vector3(0, 0, 0), VZ_Vector3(0, 0, 1), VZ_Vector3(1, 0, 0)), 1);
    // The middle point stands 5 high but lies on the line in x and z, so the height must not
    // count.
    EXPECT_EQ(TriangleWindingXZ(VZ_Vector3(0, 0, 0), VZ_Vector3(1, 5, 1), VZ_Vector3(2, 0, 2)), 0);
}

TEST(OutlinePolygon, ContainsPointIsHalfOpen)
{
    const VZ_OutlinePolygon xSquare = UnitSquare();
    EXPECT_TRUE(xSquare.ContainsPoint(VZ_Vector3(0.5f, 7.0f, 0.5f)));
    // On the left edge only the edge at x = 1 lies further along +x, one crossing, so the point is
    // inside. On the right edge no edge lies beyond it, so it is outside. Squares side by side
    // therefore claim a point on their common edge once.
    EXPECT_TRUE(xSquare.ContainsPoint(VZ_Vector3(0.0f, 0.0f, 0.5f)));
    EXPECT_FALSE(xSquare.ContainsPoint(VZ_Vector3(1.0f, 0.0f, 0.5f)));
    EXPECT_FALSE(xSquare.ContainsPoint(VZ_Vector3(1.5f, 0.0f, 0.5f)));
}

TEST(OutlinePolygon, SegmentsIntersectXZ)
{
    const VZ_Vector3 p0(0, 0, 0), p1(1, 0, 0);
    // The crossing lies at 1.005 of P's length, within the 1 % extension; the next one, at 1.02,
    // is beyond it.
    EXPECT_TRUE(SegmentsIntersectXZ(p0, p1, VZ_Vector3(1.005f, 0, -1), VZ_Vector3(1.005f, 0, 1)));
    EXPECT_FALSE(SegmentsIntersectXZ(p0, p1, VZ_Vector3(1.02f, 0, -1), VZ_Vector3(1.02f, 0, 1)));
    EXPECT_TRUE(SegmentsIntersectXZ(p0, p1, VZ_Vector3(0.5f, 3, -1), VZ_Vector3(0.5f, -3, 1)));
    // Collinear: overlapping projections meet, touching or apart ones do not.
    EXPECT_TRUE(SegmentsIntersectXZ(p0, p1, VZ_Vector3(0.5f, 0, 0), VZ_Vector3(2, 0, 0)));
    EXPECT_FALSE(SegmentsIntersectXZ(p0, p1, VZ_Vector3(1, 0, 0), VZ_Vector3(2, 0, 0)));
    // Parallel at a distance of 0.5: the directions have no cross product, and the offset from P's
    // line rules out a meeting.
    EXPECT_FALSE(SegmentsIntersectXZ(p0, p1, VZ_Vector3(0, 0, 0.5f), VZ_Vector3(1, 0, 0.5f)));
    EXPECT_FALSE(SegmentsIntersectXZ(p0, p0, VZ_Vector3(0, 0, 0), VZ_Vector3(1, 0, 0)));  // no direction
}

TEST(OutlinePolygon, TouchesSegment)
{
    const VZ_OutlinePolygon xSquare = UnitSquare();
    EXPECT_TRUE(xSquare.TouchesSegment(VZ_Vector3(0.5f, 0, 0.5f), VZ_Vector3(5, 0, 5)));
    // Both ends are outside, so only the edge test can find this one.
    EXPECT_TRUE(xSquare.TouchesSegment(VZ_Vector3(-1, 0, 0.5f), VZ_Vector3(2, 0, 0.5f)));
    EXPECT_FALSE(xSquare.TouchesSegment(VZ_Vector3(2, 0, 0), VZ_Vector3(3, 0, 1)));
}

TEST(OutlinePolygon, RemoveDuplicates)
{
    // Three repeats of different kinds: an exact one, one 0.00001 m apart, and the last vertex
    // 0.00005 m from the first, found only across the end of the ring. All are below the limit of
    // about 0.0001 m, so seven vertices become four.
    VZ_OutlinePolygon xPolygon = Polygon({{0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 1.00001f}, {1, 0}, {0, 0.00005f}});
    xPolygon.RemoveDuplicates();
    // The last vertex repeats the first: the first (its successor) goes.
    ASSERT_EQ(xPolygon.GetVertexCount(), 4u);
    EXPECT_EQ(xPolygon.m_xVertices[0].position.z, 1.0f);
    EXPECT_EQ(xPolygon.m_xVertices[3].position.z, 0.00005f);
    // Removal stops at a single vertex and does not empty the ring.
    VZ_OutlinePolygon xPoint = Polygon({{0, 0}, {0, 0}, {0, 0}});
    xPoint.RemoveDuplicates();
    EXPECT_EQ(xPoint.GetVertexCount(), 1u);
}

TEST(OutlinePolygon, ClipByPlaneInterpolates)
{
    // Left corners get the normal +y and right corners +x, so a cut half way must give (0.5, 0.5,
    // 0) scaled back to length 1, that is sqrt(0.5) in x and y.
    VZ_OutlinePolygon xSquare = UnitSquare();
    for (VZ_OutlineVertex& v : xSquare.m_xVertices)
        v.normal = v.position.x == 0.0f ? VZ_Vector3(0, 1, 0) : VZ_Vector3(1, 0, 0);
    // Only the corner (1, 1) has texture coordinates. The cut removes it, so its u can survive
    // only in the new vertex on the edge from (0, 1).
    xSquare.m_xVertices[2].flags = OUTLINE_VERTEX_HAS_UV;
    xSquare.m_xVertices[2].u = 1.0f;
    VZ_OutlinePolygon xHalf;
    xSquare.ClipByPlane(VZ_Vector3(0.5f, 0, 0), VZ_Vector3(1, 0, 0), xHalf);
    ASSERT_EQ(xHalf.GetVertexCount(), 4u);
    EXPECT_FLOAT_EQ(xHalf.GetArea(), 0.5f);
    int iNew = 0;
    for (const VZ_OutlineVertex& v : xHalf.m_xVertices) {
        EXPECT_LE(v.position.x, 0.5f);
        // The exact comparison works because 0 + 1 * 0.5 and 1 - 1 * 0.5 have no rounding error.
        if (v.position.x == 0.5f) {
            ++iNew;
            EXPECT_NEAR(v.normal.x, std::sqrt(0.5f), 1e-6);
            EXPECT_NEAR(v.normal.y, std::sqrt(0.5f), 1e-6);
        }
    }
    EXPECT_EQ(iNew, 2);
    // The crossing on the edge towards the textured vertex carries half its coordinates.
    bool bFoundUV = false;
    for (const VZ_OutlineVertex& v : xHalf.m_xVertices)
        if ((v.flags & OUTLINE_VERTEX_HAS_UV) && v.position.z == 1.0f) bFoundUV = std::fabs(v.u - 0.5f) < 1e-6f;
    EXPECT_TRUE(bFoundUV);
    // A plane that leaves nothing, and one that keeps everything.
    VZ_OutlinePolygon xNone, xAll;
    // The same square can be clipped again, because clipping changes only the inside bit of its
    // vertices.
    xSquare.ClipByPlane(VZ_Vector3(-1, 0, 0), VZ_Vector3(1, 0, 0), xNone);
    xSquare.ClipByPlane(VZ_Vector3(2, 0, 0), VZ_Vector3(1, 0, 0), xAll);
    EXPECT_EQ(xNone.GetVertexCount(), 0u);
    EXPECT_EQ(xAll.GetVertexCount(), 4u);
}

TEST(OutlinePolygon, ClipByTriangleAndConvexPolygon)
{
    VZ_OutlinePolygon xSquare = UnitSquare();
    VZ_OutlinePolygon xPart;
    // The corners run in winding 1, as the clipping needs; the slanted side x + z = 1 halves the
    // square.
    xSquare.ClipByTriangle(Corner(0, 0), Corner(0, 1), Corner(1, 0), xPart);
    EXPECT_FLOAT_EQ(xPart.GetArea(), 0.5f);
    VZ_OutlinePolygon xMiss;
    xSquare.ClipByTriangle(Corner(5, 5), Corner(5, 6), Corner(6, 5), xMiss);
    EXPECT_EQ(xMiss.GetVertexCount(), 0u);
    // Reaches beyond the square on three sides, so only its edge at x = 0.5 cuts.
    VZ_OutlinePolygon xConvex = Polygon({{0.5f, -1}, {0.5f, 2}, {3, 2}, {3, -1}});
    VZ_OutlinePolygon xRight;
    xSquare.ClipAgainst(xConvex, xRight);
    EXPECT_FLOAT_EQ(xRight.GetArea(), 0.5f);
}

TEST(OutlinePolygon, SetUVFromTriangleClampsToTheTriangle)
{
    VZ_OutlinePolygon xPolygon = Polygon({{0.25f, 0.25f}, {2, 2}, {-1, 0.5f}});
    // The corners' texture coordinates equal their x and z, so the expected values can be read off
    // the points. This triangle has winding 2, which does not matter here: the least-squares
    // solution does not depend on the direction.
    xPolygon.SetUVFromTriangle(Corner(0, 0, 0, 0), Corner(1, 0, 1, 0), Corner(0, 1, 0, 1));
    const auto& v = xPolygon.m_xVertices;
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);
    EXPECT_TRUE(v[0].flags & OUTLINE_VERTEX_HAS_UV);
    // (2, 2): both coefficients clamp to 1, then t is lowered so that m + t <= 1.
    EXPECT_FLOAT_EQ(v[1].u, 0.0f);
    EXPECT_FLOAT_EQ(v[1].v, 1.0f);
    // (-1, 0.5): t clamps to 0.
    EXPECT_FLOAT_EQ(v[2].u, 0.0f);
    EXPECT_FLOAT_EQ(v[2].v, 0.5f);
}

TEST(OutlinePolygon, TriangulateConvexAndBackwardRings)
{
    VZ_OutlinePolygon xHexagon;
    for (int i = 0; i < 6; ++i) {
        const float a = -static_cast<float>(i) * 1.0471976f;  // clockwise seen with z up: winding 1
        xHexagon.AddVertex(VZ_Vector3(std::cos(a), 0.0f, std::sin(a)));
    }
    ASSERT_EQ(xHexagon.GetWinding(), 1);
    const float fArea = xHexagon.GetArea();
    VZ_OutlineTriangleSet xSet;
    xHexagon.Triangulate(xSet);
    // A ring of n vertices gives n - 2 triangles. The last one is added without a cut, which is
    // why three vertices stay in the polygon.
    EXPECT_EQ(xSet.m_xTriangles.size(), 4u);
    EXPECT_NEAR(SetArea(xSet), fArea, 1e-5);
    EXPECT_EQ(xHexagon.GetVertexCount(), 3u);
    // The set's bounds grow with the triangles added; the hexagon's vertex at angle 0 lies at x =
    // 1.
    EXPECT_NEAR(xSet.m_xBounds.m_vMax.x, 1.0f, 1e-6);

    VZ_OutlinePolygon xBackwards = UnitSquare();
    xBackwards.Reverse();
    VZ_OutlineTriangleSet xNone;
    // Every corner of the reversed square has winding 2, which neither pass accepts, so nothing is
    // cut and all four vertices stay.
    xBackwards.Triangulate(xNone);
    EXPECT_EQ(xNone.m_xTriangles.size(), 0u);
    EXPECT_EQ(xBackwards.GetVertexCount(), 4u);

    // A collinear vertex is cut in the second pass; its flat triangle never enters the set.
    VZ_OutlinePolygon xWithMidpoint = Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0.5f, 0}});
    VZ_OutlineTriangleSet xSet2;
    xWithMidpoint.Triangulate(xSet2);
    EXPECT_NEAR(SetArea(xSet2), 1.0, 1e-6);
}

TEST(OutlinePolygon, TriangulateFanAndDegenerateTriangles)
{
    const VZ_OutlinePolygon xSquare = UnitSquare();
    VZ_OutlineTriangleSet xSet;
    xSquare.TriangulateFan(xSet);
    EXPECT_EQ(xSet.m_xTriangles.size(), 2u);
    // The first triangle repeats a corner and the second is collinear; the set drops both, so the
    // count stays at 2.
    xSet.AddTriangle(Corner(0, 0), Corner(0, 0), Corner(1, 1));
    xSet.AddTriangle(Corner(0, 0), Corner(1, 1), Corner(2, 2));
    EXPECT_EQ(xSet.m_xTriangles.size(), 2u);
}

TEST(OutlinePolygon, AddFromIntegersAndCopy)
{
    VZ_SimpleLine xRing;
    xRing.AddPoint(0, 0);
    xRing.AddPoint(0, 1500);
    xRing.AddPoint(2000, 0);
    VZ_OutlinePolygon xPolygon;
    xPolygon.AddFromIntegers(xRing);
    ASSERT_EQ(xPolygon.GetVertexCount(), 3u);
    // Ring coordinates are whole thousandths of a metre: 1500 becomes 1.5.
    EXPECT_FLOAT_EQ(xPolygon.m_xVertices[1].position.z, 1.5f);
    EXPECT_FLOAT_EQ(xPolygon.m_xVertices[2].position.x, 2.0f);
    xPolygon.m_uMarking = 7;
    VZ_OutlinePolygon xCopy;
    // This vertex must vanish: CopyFrom replaces the ring, while the clipping methods append to
    // theirs.
    xCopy.AddVertex(VZ_Vector3(9, 9, 9));
    xCopy.CopyFrom(xPolygon);
    EXPECT_EQ(xCopy.GetVertexCount(), 3u);
    EXPECT_EQ(xCopy.m_uMarking, 7u);
}

TEST(ClipOutlinePolygons, CoveredMissedAndHalfCoveredPieces)
{
    // The slanted side runs along x + z = 4, and the square's farthest corner (1, 1) reaches only
    // 2, so the square is wholly covered.
    VZ_OutlineTriangle xBig{{Corner(-1, -1), Corner(-1, 5), Corner(5, -1)}};
    VZ_OutlineTriangle xFar{{Corner(10, 10), Corner(10, 11), Corner(11, 10)}};
    {
        VZ_OutlinePolygonList xPieces;
        xPieces.push_back(std::make_unique<VZ_OutlinePolygon>(UnitSquare()));
        VZ_OutlineTriangleSet xSet;
        ClipOutlinePolygons(xPieces, {xBig}, &xSet, false);
        EXPECT_TRUE(xPieces.empty());
        EXPECT_NEAR(SetArea(xSet), 1.0, 1e-6);
    }
    {
        VZ_OutlinePolygonList xPieces;
        xPieces.push_back(std::make_unique<VZ_OutlinePolygon>(UnitSquare()));
        VZ_OutlineTriangleSet xSet;
        ClipOutlinePolygons(xPieces, {xFar}, &xSet, false);
        // A piece that no triangle covers comes back whole and is not split along the triangle's
        // edges.
        ASSERT_EQ(xPieces.size(), 1u);
        EXPECT_FLOAT_EQ(xPieces.front()->GetArea(), 1.0f);
        EXPECT_TRUE(xSet.m_xTriangles.empty());
    }
    {
        // A triangle over the lower left half: the other half stays as pieces, the covered
        // half goes to the set with the triangle's texture coordinates.
        VZ_OutlineTriangle xHalf{{Corner(0, 0, 0, 0), Corner(0, 1, 0, 1), Corner(1, 0, 1, 0)}};
        VZ_OutlinePolygonList xPieces;
        xPieces.push_back(std::make_unique<VZ_OutlinePolygon>(UnitSquare()));
        xPieces.push_back(std::make_unique<VZ_OutlinePolygon>(Polygon({{3, 3}, {3, 4}, {4, 4}, {4, 3}})));
        VZ_OutlineTriangleSet xSet;
        // The far triangle meets neither square, so it must change nothing in either output.
        ClipOutlinePolygons(xPieces, {xHalf, xFar}, &xSet, true);
        double dLeft = 0.0;
        for (const auto& p : xPieces) dLeft += p->GetArea();
        // Half of the first square plus the whole second one. The areas are summed because the
        // number of pieces left depends on how the edges split them.
        EXPECT_NEAR(dLeft, 1.5, 1e-5);
        EXPECT_NEAR(SetArea(xSet), 0.5, 1e-5);
        for (const VZ_OutlineTriangle& t : xSet.m_xTriangles)
            for (const VZ_OutlineVertex& v : t.vertices) {
                EXPECT_TRUE(v.flags & OUTLINE_VERTEX_HAS_UV);
                // The triangle's texture coordinates equal its corners' x and z, so interpolated
                // vertices must keep that relation.
                EXPECT_NEAR(v.u, v.position.x, 1e-5);
                EXPECT_NEAR(v.v, v.position.z, 1e-5);
            }
        FreeOutlinePolygonLists(xPieces);
        EXPECT_TRUE(xPieces.empty());
    }
}

TEST(TriangleList, AddReadAndRelease)
{
    VZ_TriangleList xList;
    const VZ_Vector3 a(0, 0, 0), b(1, 0, 0), c(0, 0, 1);
    // Each of the three calls repeats a different pair of corners; a refused triangle returns null
    // and leaves the count alone.
    EXPECT_EQ(xList.AddTriangle(a, a, c), nullptr);
    EXPECT_EQ(xList.AddTriangle(a, b, b), nullptr);
    EXPECT_EQ(xList.AddTriangle(c, b, c), nullptr);
    EXPECT_EQ(xList.GetCount(), 0u);
    xList.AddTriangle(a, b, c);  // A
    xList.AddTriangle(b, c, a);  // B
    xList.AddTriangle(c, a, b);  // C
    ASSERT_EQ(xList.GetCount(), 3u);
    // New records go to the front, so the list reads C, B, A.
    const VZ_TriangleRecord* t = xList.GetFirst();
    EXPECT_EQ(t->corners[0], c);
    EXPECT_EQ(t->next->corners[0], b);
    EXPECT_EQ(t->next->next->corners[0], a);
    EXPECT_EQ(t->next->next->next, nullptr);
    xList.Release();
    EXPECT_EQ(xList.GetCount(), 0u);
    EXPECT_EQ(xList.GetFirst(), nullptr);
}

TEST(TriangleList, PoolOpensASecondBlockAndGivesItBack)
{
    VZ_ObjectPool<VZ_TriangleRecord>& xPool = TriangleRecordPool();
    VZ_TriangleList xList;
    // One triangle more than 16384, enough to need a second block. The second corner starts at x =
    // 1, not 0, because a corner equal to the first would be refused and take no record.
    for (int i = 0; i < 16384 + 1; ++i)
        xList.AddTriangle(VZ_Vector3(0, 0, 0), VZ_Vector3(float(i + 1), 0, 0), VZ_Vector3(0, 0, 1));
    EXPECT_EQ(xPool.BlockCount(), 2);
    xList.Release();
    // Giving the records back frees the second block, while one block stays for later lists.
    EXPECT_EQ(xPool.BlockCount(), 1);
}
}  // namespace
}  // namespace VZR
