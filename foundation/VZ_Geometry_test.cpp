/*
 * Checks the geometry helpers against values worked out by hand: normalising, spherical
 * coordinates, ray hits, segment meetings, containment, closest points, plane cuts and box
 * classification. Larger groups run through a local table whose rows pair inputs with expected
 * results, while the rest call the helper directly. Results the helpers hand back through output
 * arguments are often seeded with an impossible value first, so that a missing write shows. The
 * tests share no state, and each can run alone.
 */
#include "foundation/VZ_Geometry.h"

#include <gtest/gtest.h>

#include "foundation/VZ_MathsTestSupport.h"

namespace VZR {
namespace {
using MathsTest::ExpectVectorNear;

TEST(VZ_Geometry, VectorHelpers)
{
    // A 3-4-5 triangle in x and z: the length is sqrt(9 + 16) = 5. Normalise returns that old
    // length and scales v in place to (3/5, 0, 4/5).
    VZ_Vector3 v(3, 0, 4);
    EXPECT_EQ(v.Normalise(), 5.0f);
    ExpectVectorNear(v, VZ_Vector3(0.6f, 0, 0.8f), 1e-7f);
    // A zero vector has no direction. The contract is a returned length of 0 and an unchanged
    // vector, where a plain division by the length would leave NaN in it.
    VZ_Vector3 z(0, 0, 0);
    EXPECT_EQ(z.Normalise(), 0.0f);
    EXPECT_EQ(z, VZ_Vector3(0, 0, 0));

    VZ_Vector2 w(0, 0);
    EXPECT_EQ(NormaliseVector2(w), 0.0f);
    VZ_Vector2 u(1, 0);
    // A positive angle turns x towards the second axis, so a quarter turn takes (1, 0) to (0, 1).
    // The cosine of a float half pi is not exactly 0, hence the tolerance.
    RotateVector2(u, VZ_HALF_PI);
    EXPECT_NEAR(u.x, 0, 1e-7f);
    EXPECT_NEAR(u.y, 1, 1e-7f);
    // The sign follows the turn from the first vector to the second. The first has length 2, so
    // the inputs need not be unit vectors.
    EXPECT_NEAR(SignedAngle2D(VZ_Vector2(2, 0), VZ_Vector2(0, 1)), VZ_HALF_PI, 1e-6f);
    EXPECT_NEAR(SignedAngle2D(VZ_Vector2(2, 0), VZ_Vector2(0, -1)), -VZ_HALF_PI, 1e-6f);

    VZ_Vector3 n;
    // The corner order decides which way the normal points: (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
    // Swapping the last two corners would turn it to (0, -1, 0).
    TriangleNormal(n, VZ_Vector3(0, 0, 0), VZ_Vector3(0, 0, 1), VZ_Vector3(1, 0, 0));
    EXPECT_EQ(n, VZ_Vector3(0, 1, 0));
    VZ_Vector3 d;
    EXPECT_EQ(VZ_Vector3::DivideBy(d, VZ_Vector3(2, 4, 8), 4), VZ_Vector3(0.5f, 1, 2));
    // Only z differs, by 0.0001, so the comparison must not have a slack that wide.
    EXPECT_TRUE(VZ_Vector3::NotEquals(d, VZ_Vector3(0.5f, 1, 2.0001f)));
}

TEST(VZ_Geometry, SphericalRoundTrip)
{
    // The points cover both signs of x and the two cases where an angle is undefined: on the y
    // axis, where x and z are both 0, and the origin, where the radius is 0 too. Only the point
    // that comes back is compared, so the helpers are free to pick the angles there.
    const VZ_Vector3 aPoints[] = {{1, 1, 1}, {-1, 0.5f, 1}, {-2, -1, -3}, {0, 4, 0}, {0, 0, 0}};
    for (const VZ_Vector3& p : aPoints) {
        VZ_Vector3 s, q;
        CartesianToSpherical(s, p);
        SphericalToVector(q, s.x, s.y, s.z);
        ExpectVectorNear(q, p);
    }
    VZ_Vector3 s;
    // The point lies at 135 degrees around the y axis, while a plain arctangent of z / x would
    // give -45 and lose the half turn. With y = 0 the angle from the y axis is a quarter turn.
    CartesianToSpherical(s, VZ_Vector3(-1, 0, 1));
    EXPECT_NEAR(s.z, 0.75f * VZ_PI, 1e-6f);  // pi - azimuth when x < 0
    EXPECT_NEAR(s.y, VZ_HALF_PI, 1e-6f);
}

TEST(VZ_Geometry, RaysAgainstPlanes)
{
    VZ_Vector3 p(7, 7, 7);
    float t = 0;
    // The ray starts at height 10 and drops 2 per unit of t, so t = 10 / 2 = 5 and x = 5 * 1 = 5.
    // t counts lengths of the direction vector, which is not normalised here.
    EXPECT_TRUE(IntersectRayGround(VZ_Vector3(0, 10, 0), VZ_Vector3(1, -2, 0), p, &t));
    EXPECT_EQ(t, 5.0f);
    EXPECT_EQ(p, VZ_Vector3(5, 0, 0));
    // A level ray never gets to the ground, and a rising one would meet it only at t = -10. Both
    // are misses, unlike in IntersectRayPlane below, which reports the negative t. The t argument
    // may be left out.
    EXPECT_FALSE(IntersectRayGround(VZ_Vector3(0, 10, 0), VZ_Vector3(1, 0, 0), p));
    EXPECT_FALSE(IntersectRayGround(VZ_Vector3(0, 10, 0), VZ_Vector3(0, 1, 0), p));
    // The plane is at y = 4, so t = (10 - 4) / 1 = 6.
    EXPECT_TRUE(IntersectRayHorizontalPlane(VZ_Vector3(0, 10, 0), VZ_Vector3(0, -1, 0), p, 4, &t));
    EXPECT_EQ(t, 6.0f);

    // Behind the origin the point is still written; parallel leaves it alone.
    p = VZ_Vector3(7, 7, 7);
    // The origin is 1 above the plane and the ray points away from it, giving t = -1. A caller
    // that wants forward hits only has to test the sign itself.
    EXPECT_EQ(IntersectRayPlane(VZ_Vector3(0, 1, 0), VZ_Vector3(0, 1, 0), VZ_Vector3(0, 0, 0), VZ_Vector3(0, 1, 0), p),
              -1.0f);
    EXPECT_EQ(p, VZ_Vector3(0, 0, 0));
    // The call before wrote zeros to p, so the sevens are put back; finding them intact afterwards
    // proves that the parallel case writes nothing.
    p = VZ_Vector3(7, 7, 7);
    EXPECT_EQ(IntersectRayPlane(VZ_Vector3(0, 1, 0), VZ_Vector3(1, 0, 0), VZ_Vector3(0, 0, 0), VZ_Vector3(0, 1, 0), p),
              VZ_NO_HIT);
    EXPECT_EQ(p, VZ_Vector3(7, 7, 7));
}

TEST(VZ_Geometry, RayTriangleTolerances)
{
    // The edges ab and ac are unit vectors along x and z, so for a vertical ray u is simply the
    // origin's x and v its z. That lets the rows below state their distance from an edge directly.
    const VZ_Vector3 a(0, 0, 0), b(1, 0, 0), c(0, 0, 1);
    const VZ_Vector3 down(0, -1, 0);
    // The accepted and rejected rows place the edge tolerance between 0.0005 and 0.002, for u as
    // well as for u + v. t scales with the direction: from height 3 with direction (0, 2, 0) it is
    // -3 / 2 = -1.5. Hits behind the origin still count as hits.
    struct Case {
        VZ_Vector3 vOrigin, vDir;
        bool bHit;
        float fT;
    } const aCases[] = {
        {{0.2f, 1, 0.2f}, down, true, 1},
        {{-0.0005f, 1, 0.5f}, down, true, 1},  // u = -0.0005 within the tolerance
        {{-0.002f, 1, 0.5f}, down, false, 0},  // beyond it
        {{0.6f, 1, 0.4005f}, down, true, 1},   // u + v = 1.0005
        {{0.6f, 1, 0.402f}, down, false, 0},
        {{0.2f, -1, 0.2f}, down, true, -1},         // behind the origin
        {{0.2f, 3, 0.2f}, {0, 2, 0}, true, -1.5f},  // from below, two-sided
        {{0.2f, 1, 0.2f}, {1, 0, 0}, false, 0},     // parallel: det 0
    };
    for (const Case& k : aCases) {
        // No row expects -99, so a hit that fails to write t is caught.
        float t = -99;
        EXPECT_EQ(IntersectRayTriangle(k.vOrigin, k.vDir, a, b, c, t), k.bHit) << k.vOrigin.x << "," << k.vOrigin.z;
        // On a miss t is not checked; the 0 in those rows is only a filler.
        if (k.bHit) {
            EXPECT_FLOAT_EQ(t, k.fT);
        }
    }
}

TEST(VZ_Geometry, RaySphere)
{
    const VZ_Vector3 x(1, 0, 0), o(0, 0, 0);
    // The ray enters the unit sphere at x = -1, so t = 5 - 1 = 4, the nearer of the two roots.
    EXPECT_EQ(IntersectRaySphere(VZ_Vector3(-5, 0, 0), x, o, 1), 4.0f);
    EXPECT_EQ(IntersectRaySphere(o, x, o, 2), -2.0f);                    // from inside: the negative root
    EXPECT_EQ(IntersectRaySphere(VZ_Vector3(-5, 1, 0), x, o, 1), 5.0f);  // tangent
    // The ray passes 1.5 from the centre, more than the radius of 1.
    EXPECT_EQ(IntersectRaySphere(VZ_Vector3(-5, 1.5f, 0), x, o, 1), VZ_NO_HIT);
    // The same path as the first case with a direction twice as long, so t halves from 4 to 2.
    EXPECT_EQ(IntersectRaySphere(VZ_Vector3(-5, 0, 0), VZ_Vector3(2, 0, 0), o, 1), 2.0f);
}

TEST(VZ_Geometry, RayCylinder)
{
    // The cylinder is centred on o with height 2 and radius 1, which puts its top cap at y = 1.
    const VZ_Vector3 o(0, 0, 0), up(0, 2, 0);  // axis need not be unit length
    // The slanted rows depend on where the ray crosses y = 1. From (0, 2, 0) that is at t = 1 /
    // 0.8 = 1.25 with x = 0.75, inside the radius. From (0, 3, 0) it is at t = 2.5 with x = 1.5,
    // past the rim. From (-3, 2, 0) the ray reaches the side x = -1 at t = 2 / 0.6, where y is
    // about -0.67, between the caps.
    struct Case {
        VZ_Vector3 vOrigin, vDir;
        bool bHit;
        float fT;
    } const aCases[] = {
        {{-5, 0, 0}, {1, 0, 0}, true, 4},                    // across the axis: the side
        {{-5, 1.5f, 0}, {1, 0, 0}, false, 0},                // across, above the top cap
        {{0.5f, 5, 0}, {0, -1, 0}, true, 4},                 // along the axis: the top cap
        {{2, 5, 0}, {0, -1, 0}, false, 0},                   // along, outside the radius
        {{0, 2, 0}, {0.6f, -0.8f, 0}, true, 1.25f},          // slanted through the top cap
        {{0, 3, 0}, {0.6f, -0.8f, 0}, false, 0},             // slanted past the rim
        {{-3, 2, 0}, {0.6f, -0.8f, 0}, true, 10.0f / 3.0f},  // slanted into the side
    };
    for (const Case& k : aCases) {
        float t = -99;
        EXPECT_EQ(IntersectRayCylinder(k.vOrigin, k.vDir, &t, o, up, 2, 1), k.bHit)
            << k.vOrigin.x << "," << k.vOrigin.y;
        if (k.bHit) {
            EXPECT_NEAR(t, k.fT, 1e-5f);
        }
        // The t pointer is optional, and leaving it null must not change the answer.
        EXPECT_EQ(IntersectRayCylinder(k.vOrigin, k.vDir, nullptr, o, up, 2, 1), k.bHit);
    }
    // A tilted axis: the same cylinder turned to lie along x.
    float t = 0;
    // The ray now runs across the axis and meets the side at y = 1, so t = 5 - 1 = 4.
    EXPECT_TRUE(IntersectRayCylinder(VZ_Vector3(0, 5, 0), VZ_Vector3(0, -1, 0), &t, o, VZ_Vector3(1, 0, 0), 2, 1));
    EXPECT_NEAR(t, 4, 1e-5f);
}

TEST(VZ_Geometry, RaySegment2D)
{
    float t = 0;
    VZ_Vector2 p;
    // The direction is 2 long, so x = 4 is reached at t = 4 / 2 = 2.
    EXPECT_TRUE(IntersectRaySegment2D(VZ_Vector2(0, 0), VZ_Vector2(2, 0), VZ_Vector2(4, -1), VZ_Vector2(4, 1), t, p));
    EXPECT_EQ(t, 2.0f);
    EXPECT_EQ(p, VZ_Vector2(4, 0));
    // The ray passes exactly through the segment's first end, which counts as a hit.
    EXPECT_TRUE(IntersectRaySegment2D(VZ_Vector2(0, 0), VZ_Vector2(1, 0), VZ_Vector2(4, 0), VZ_Vector2(4, 1), t, p));
    // The segment lies behind the origin, at t = -4; here that is a miss.
    EXPECT_FALSE(
        IntersectRaySegment2D(VZ_Vector2(0, 0), VZ_Vector2(1, 0), VZ_Vector2(-4, -1), VZ_Vector2(-4, 1), t, p));
    EXPECT_FALSE(
        IntersectRaySegment2D(VZ_Vector2(0, 0), VZ_Vector2(1, 0), VZ_Vector2(4, 0.5f), VZ_Vector2(4, 1), t, p));
    // Level ray and level segment, 1 apart, so they never meet. The case after it acts as parallel
    // because floats near 1e6 are 0.0625 apart: adding 0.001 to x is lost, and only z moves, along
    // the segment.
    EXPECT_FALSE(IntersectRaySegment2D(VZ_Vector2(0, 0), VZ_Vector2(1, 0), VZ_Vector2(1, 1), VZ_Vector2(3, 1), t, p));
    // A direction too small to move the origin is parallel to everything.
    EXPECT_FALSE(IntersectRaySegment2D(VZ_Vector2(1e6f, 0), VZ_Vector2(0.001f, 0.001f), VZ_Vector2(1e6f + 8, -64),
                                       VZ_Vector2(1e6f + 8, 64), t, p));
}

TEST(VZ_Geometry, SegmentsMeeting)
{
    struct Case {
        VZ_Vector2 a0, a1, b0, b1;
        bool bMeet;
        // As the rows show, kind 1 is a crossing inside both segments, 2 the same segment
        // reversed, 3 a collinear overlap and 4 a meeting at an end. For kind 4, codes 1 to 4 name
        // the pair of shared ends, and 5 to 8 the one end that touches the other segment.
        int iKind, iEndCode;
        // An overlap has no single meeting point: the kind 3 row expects (0, 0), although the
        // overlap runs from x = 1 to x = 2. Its extent is read from the end flags instead.
        VZ_Vector2 vPoint;
    } const aCases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, 1, 0, {1, 1}},
        {{0, 0}, {2, 2}, {2, 2}, {0, 0}, true, 2, 0, {0, 0}},
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, true, 3, 0, {0, 0}},                   // collinear overlap
        {{0, 0}, {1, 0}, {1, 0}, {2, 0}, true, 4, 3, {1, 0}},                   // collinear, shared end
        {{0, 0}, {1, 0}, {0, 0}, {0, 1}, true, 4, 1, {0, 0}},                   // a0 = b0
        {{0, 0}, {1, 0}, {1, 1}, {0, 0}, true, 4, 2, {0, 0}},                   // a0 = b1
        {{0, 0}, {1, 0}, {1, 1}, {1, 0}, true, 4, 4, {1, 0}},                   // a1 = b1
        {{1, 0}, {1, 1}, {0, 0}, {2, 0}, true, 4, 5, {1, 0}},                   // a0 inside b
        {{1, 1}, {1, 0}, {0, 0}, {2, 0}, true, 4, 6, {1, 0}},                   // a1 inside b
        {{0, 0}, {2, 0}, {1, 0}, {1, 1}, true, 4, 7, {1, 0}},                   // b0 inside a
        {{0, 0}, {2, 0}, {1, -1}, {1, 0.000001f}, true, 4, 8, {1, 0.000001f}},  // snapped to b's end
        {{0, 0}, {1, 1}, {3, 0}, {4, 1}, false, 0, 0, {0, 0}},                  // boxes apart
        {{0, 0}, {1, 1}, {1, 0}, {0.6f, 0.4f}, false, 0, 0, {0, 0}},            // lines cross beyond b
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, 0, 0, {0, 0}},                  // parallel, apart
        {{0, 0}, {2, 2}, {1, 0}, {3, 2}, false, 0, 0, {0, 0}},                  // parallel, boxes overlap: no flag
    };
    for (const Case& c : aCases) {
        // A fresh result for each row, so that nothing carries over from the row before.
        VZ_SegmentIntersection r;
        const bool bMeet = IntersectSegments2D(c.a0, c.a1, c.b0, c.b1, r);
        EXPECT_EQ(bMeet, c.bMeet) << c.a0.x << "," << c.a0.y << " " << c.b0.x << "," << c.b0.y;
        // Only the return value is checked when the segments do not meet.
        if (!bMeet) continue;
        EXPECT_EQ(r.m_iKind, c.iKind) << c.a0.x << "," << c.a0.y << " " << c.b0.x << "," << c.b0.y;
        if (c.iKind == 4) {
            EXPECT_EQ(r.m_iEndCode, c.iEndCode) << c.a0.x << "," << c.a0.y << " " << c.b0.x << "," << c.b0.y;
        }
        // Coincident segments share all their points, so the point is not checked for kind 2.
        if (c.iKind != 2) {
            EXPECT_NEAR(r.m_vPoint.x, c.vPoint.x, 1e-6f);
            EXPECT_NEAR(r.m_vPoint.y, c.vPoint.y, 1e-6f);
        }
    }
    VZ_SegmentIntersection r;
    // The overlap from x = 1 to x = 2 is bounded by b0 and a1, so exactly those two flags are set
    // and the count is 2. The ends a0 and b1 lie outside the other segment.
    ASSERT_TRUE(IntersectSegments2D(VZ_Vector2(0, 0), VZ_Vector2(2, 0), VZ_Vector2(1, 0), VZ_Vector2(3, 0), r));
    EXPECT_TRUE(r.m_bA1OnB && r.m_bB0OnA && !r.m_bA0OnB && !r.m_bB1OnA);
    EXPECT_EQ(r.m_iCount, 2);
}

TEST(VZ_Geometry, PointOnSegmentAndInTriangle)
{
    // A vertical segment has no extent in x, so x alone cannot tell the point at 1 from the one at
    // 3 beyond the end.
    EXPECT_TRUE(PointOnSegment2D(VZ_Vector2(0, 1), VZ_Vector2(0, 0), VZ_Vector2(0, 2)));  // vertical: by z
    EXPECT_FALSE(PointOnSegment2D(VZ_Vector2(0, 3), VZ_Vector2(0, 0), VZ_Vector2(0, 2)));
    EXPECT_FALSE(PointOnSegment2D(VZ_Vector2(0.5f, 0.001f), VZ_Vector2(0, 0), VZ_Vector2(1, 0)));
    // A segment of zero length still holds its own point.
    EXPECT_TRUE(PointOnSegment2D(VZ_Vector2(3, 3), VZ_Vector2(3, 3), VZ_Vector2(3, 3)));

    // The corners run counter-clockwise, with the cross product of ab and ac equal to 1. This
    // order is a precondition, as the swapped calls below show. Points on an edge count as inside.
    const VZ_Vector2 a(0, 0), b(1, 0), c(0, 1);
    EXPECT_TRUE(PointInTriangle2D(VZ_Vector2(0.2f, 0.2f), a, b, c));
    EXPECT_TRUE(PointInTriangle2D(VZ_Vector2(0.5f, 0), a, b, c));  // on an edge
    EXPECT_TRUE(PointInTriangle2D(VZ_Vector2(0.5f, 0.5f), a, b, c));
    EXPECT_FALSE(PointInTriangle2D(VZ_Vector2(0.6f, 0.6f), a, b, c));
    EXPECT_FALSE(PointInTriangle2D(VZ_Vector2(0.2f, 0.2f), a, c, b));  // clockwise holds nothing
    EXPECT_FALSE(PointInTriangle2D(VZ_Vector2(0.5f, 0), a, c, b));

    // The corners are ordered so that their normal is up. The prism has no end along it: a point 5
    // above the triangle is inside. The last argument widens the sides, so a point 0.05 outside
    // passes with a margin of 0.1.
    const VZ_Vector3 t0(0, 0, 0), t1(0, 0, 1), t2(1, 0, 0), up(0, 1, 0);
    EXPECT_TRUE(PointInTrianglePrism(VZ_Vector3(0.2f, 5, 0.2f), t0, t1, t2, up, 0));
    EXPECT_FALSE(PointInTrianglePrism(VZ_Vector3(2, 0, 0), t0, t1, t2, up, 0));
    EXPECT_TRUE(PointInTrianglePrism(VZ_Vector3(-0.05f, 0, 0.2f), t0, t1, t2, up, 0.1f));
}

TEST(VZ_Geometry, ClosestPoints)
{
    VZ_Vector3 q;
    // The return value is the position along the line in lengths of its span: (3 * 2) / (2 * 2) =
    // 1.5. The segment version clamps it to 1 and so gives the far end.
    EXPECT_EQ(ClosestPointOnLine(VZ_Vector3(0, 0, 0), VZ_Vector3(2, 0, 0), VZ_Vector3(3, 1, 0), q), 1.5f);
    EXPECT_EQ(q, VZ_Vector3(3, 0, 0));
    EXPECT_EQ(ClosestPointOnSegment(VZ_Vector3(0, 0, 0), VZ_Vector3(2, 0, 0), VZ_Vector3(3, 1, 0), q), 1.0f);
    EXPECT_EQ(q, VZ_Vector3(2, 0, 0));
    VZ_Vector2 q2;
    // Positions before the first point are negative: (-2 * 4) / (4 * 4) = -0.5.
    EXPECT_EQ(ClosestPointOnLine2D(VZ_Vector2(0, 0), VZ_Vector2(0, 4), VZ_Vector2(1, -2), q2), -0.5f);
    EXPECT_EQ(q2, VZ_Vector2(0, -2));

    const VZ_Vector3 a(0, 0, 0), b(2, 0, 0), c(0, 0, 2);
    struct Case {
        VZ_Vector3 p, vPoint;
        // 0, 1 and 2 stand for the corners a, b and c; 3, 4 and 5 for the insides of the edges ab,
        // bc and ca.
        int iFeature;
    } const aCases[] = {
        {{1, 1, -1}, {1, 0, 0}, 3},     // inside edge ab
        {{-1, 0, -1}, {0, 0, 0}, 0},    // corner a
        {{3, 0, -0.5f}, {2, 0, 0}, 1},  // corner b
        {{2, 0, 2}, {1, 0, 1}, 4},      // inside edge bc
        {{0, 0, 3}, {0, 0, 2}, 2},      // corner c
        {{-1, 0, 1}, {0, 0, 1}, 5},     // inside edge ca
    };
    for (const Case& k : aCases) {
        // -1 is not a feature code, so a missing write fails the check.
        int iFeature = -1;
        ClosestPointOnTriangleEdges(k.p, a, b, c, q, iFeature);
        ExpectVectorNear(q, k.vPoint, 1e-6f);
        EXPECT_EQ(iFeature, k.iFeature) << k.p.x << "," << k.p.z;
    }
}

TEST(VZ_Geometry, PlaneTriangleCuts)
{
    const VZ_Vector3 o(0, 0, 0), up(0, 1, 0);
    VZ_Vector3 p[3];
    // The plane is y = 0. Both edges from the low corner climb from -1 to 1 and cross it halfway,
    // at x = 0.5 and x = -0.5. The assertion stops the test before points that were not written
    // are read.
    ASSERT_EQ(IntersectPlaneTriangle(o, up, VZ_Vector3(0, -1, 0), VZ_Vector3(1, 1, 0), VZ_Vector3(-1, 1, 0), p), 2);
    ExpectVectorNear(p[0], VZ_Vector3(0.5f, 0, 0));
    ExpectVectorNear(p[1], VZ_Vector3(-0.5f, 0, 0));
    // A corner on the plane (within 0.0001) and a crossing edge.
    ASSERT_EQ(IntersectPlaneTriangle(o, up, VZ_Vector3(0, 0.00005f, 0), VZ_Vector3(1, 1, 0), VZ_Vector3(1, -1, 0), p),
              2);
    // With a tolerance of 0 this demands the corner exactly as given, not moved onto the plane.
    ExpectVectorNear(p[0], VZ_Vector3(0, 0.00005f, 0), 0);
    ExpectVectorNear(p[1], VZ_Vector3(1, 0, 0));
    // Touching at one corner only.
    EXPECT_EQ(IntersectPlaneTriangle(o, up, VZ_Vector3(0, 0, 0), VZ_Vector3(1, 1, 0), VZ_Vector3(-1, 1, 0), p), 1);
    EXPECT_EQ(IntersectPlaneTriangle(o, up, VZ_Vector3(0, 1, 0), VZ_Vector3(1, 1, 0), VZ_Vector3(-1, 2, 0), p), 0);
    EXPECT_EQ(IntersectPlaneTriangle(o, up, VZ_Vector3(0, -1, 0), VZ_Vector3(1, -1, 0), VZ_Vector3(-1, -2, 0), p), 0);
    // A triangle lying in the plane gives all its corners, so callers need room for three points
    // and must expect 3 as well as a cut's 2.
    EXPECT_EQ(IntersectPlaneTriangle(o, up, VZ_Vector3(0, 0, 0), VZ_Vector3(1, 0, 0), VZ_Vector3(0, 0, 1), p), 3);
}

// Inward planes of the box [0, 10]^3.
void TenCube(VZ_Plane p[6])
{
    // A plane {a, b, c, d} has the value ax + by + cz + d, which is 0 or more inside. {0, 0, -1,
    // 10} is 10 - z: 10 at z = 0, and 0 on the face z = 10.
    p[0] = {0, 0, 1, 0};
    p[1] = {0, 0, -1, 10};
    p[2] = {1, 0, 0, 0};
    p[3] = {-1, 0, 0, 10};
    p[4] = {0, -1, 0, 10};
    p[5] = {0, 1, 0, 0};
}

TEST(VZ_Geometry, BoxClassification)
{
    VZ_Plane p[6];
    TenCube(p);
    // For these axis-aligned planes the box's reach r is 1, and s is the centre's distance from
    // the plane. It is outside when s + r < 0, and crossing when only s - r < 0: at x = 0.5 those
    // are 1.5 and -0.5.
    const VZ_Vector3 h(1, 1, 1);
    EXPECT_EQ(ClassifyBoxFrustum(p, VZ_Vector3(5, 5, 5), h), VZ_BOX_INSIDE);
    EXPECT_EQ(ClassifyBoxFrustum(p, VZ_Vector3(1, 5, 5), h), VZ_BOX_INSIDE);  // touching: s - r = 0
    EXPECT_EQ(ClassifyBoxFrustum(p, VZ_Vector3(0.5f, 5, 5), h), VZ_BOX_CROSSING);
    EXPECT_EQ(ClassifyBoxFrustum(p, VZ_Vector3(-1, 5, 5), h), VZ_BOX_CROSSING);  // s + r = 0
    EXPECT_EQ(ClassifyBoxFrustum(p, VZ_Vector3(5, 5, -1.5f), h), VZ_BOX_OUTSIDE);

    VZ_PlaneList xList;
    // With no planes nothing can exclude the box, however far away it is.
    EXPECT_EQ(ClassifyBoxPlanes(xList, VZ_Vector3(1e6f, 0, 0), h), VZ_BOX_INSIDE);
    xList.Append(p[2]);
    EXPECT_EQ(ClassifyBoxPlanes(xList, VZ_Vector3(-5, 0, 0), h), VZ_BOX_OUTSIDE);
    // The list holds only the plane x >= 0, so a box at x = 20 is inside although the ten cube
    // ends at 10.
    EXPECT_EQ(ClassifyBoxPlanes(xList, VZ_Vector3(20, 0, 0), h), VZ_BOX_INSIDE);
}

TEST(VZ_Geometry, LightSweptPlanes)
{
    const VZ_AABB xBox(VZ_Vector3(0, 0, 0), VZ_Vector3(1, 1, 1));
    VZ_Plane axFaces[6];
    xBox.GetPlanes(axFaces);
    VZ_Vector3 avCorners[8];
    xBox.GetCorners(avCorners);
    VZ_PlaneList xList;
    BuildLightSweptPlanes(axFaces, xBox.GetCentre(), avCorners, VZ_Vector3(0, -1, 0), xList);
    // The bottom face faces against a downward light; its four edges are the silhouette.
    ASSERT_EQ(xList.Count(), 5);
    EXPECT_NEAR(xList[0].b, 1.0f, 1e-6f);
    // The volume reaches up towards the light, not down past the box.
    const VZ_Vector3 h(0.1f, 0.1f, 0.1f);
    // The volume is the column over the unit box, from y = 0 upwards. The probes below it and
    // beside it in x and z each fall outside one of the planes.
    EXPECT_EQ(ClassifyBoxPlanes(xList, VZ_Vector3(0.5f, 50, 0.5f), h), VZ_BOX_INSIDE);
    EXPECT_EQ(ClassifyBoxPlanes(xList, VZ_Vector3(0.5f, -5, 0.5f), h), VZ_BOX_OUTSIDE);
    EXPECT_EQ(ClassifyBoxPlanes(xList, VZ_Vector3(3, 50, 0.5f), h), VZ_BOX_OUTSIDE);
    EXPECT_EQ(ClassifyBoxPlanes(xList, VZ_Vector3(0.5f, 50, -3), h), VZ_BOX_OUTSIDE);

    // A slanted light gives more faces and silhouette edges; every plane keeps the inside point.
    xList.Clear();
    // The list was cleared first, so the count below covers this build alone.
    BuildLightSweptPlanes(axFaces, xBox.GetCentre(), avCorners, VZ_Vector3(0.3f, -1, 0.2f), xList);
    // The light has a part along each axis, so three faces have inward normals against it: the
    // bottom, x = 1 and z = 1. The outline between them and the other three faces is a hexagon of
    // 6 edges.
    EXPECT_EQ(xList.Count(), 3 + 6);
    for (const VZ_Plane& p : xList) EXPECT_GE(p.Value(xBox.GetCentre()), 0.0f);
}
}  // namespace
}  // namespace VZR
