/*
 * Runs the box operations on small boxes whose results can be worked out by hand, then compares
 * min and max or the returned answer. The unit box is a shared constant, so a case that has to
 * change it works on a copy. Several cases apply operations in sequence to one box, and each
 * expected value there depends on the steps before it. Plane and rotation results are compared
 * with a tolerance.
 */
#include "foundation/VZ_AABB.h"

#include <gtest/gtest.h>

namespace VZR {
namespace {
const VZ_AABB kUnit(VZ_Vector3(0, 0, 0), VZ_Vector3(1, 1, 1));

TEST(VZ_AABB, EmptyBoxBecomesItsFirstPoint)
{
    VZ_AABB b;
    EXPECT_TRUE(b.IsEmptyX());
    EXPECT_EQ(b.m_vMin, VZ_Vector3(1e30f, 1e30f, 1e30f));
    EXPECT_EQ(b.m_vMax, VZ_Vector3(-1e30f, -1e30f, -1e30f));
    EXPECT_FALSE(b.ContainsPoint(VZ_Vector3(0, 0, 0)));
    EXPECT_FALSE(b.ContainsPoint2D(0, 0));
    EXPECT_FALSE(b.Overlaps(kUnit));

    // The empty box has min above max, so one point must replace both: 2 is below 1e30 and also
    // above -1e30. This is why AddPoint tests min and max independently.
    b.AddPoint(VZ_Vector3(2, -3, 4));
    EXPECT_EQ(b.m_vMin, VZ_Vector3(2, -3, 4));
    EXPECT_EQ(b.m_vMax, VZ_Vector3(2, -3, 4));
    EXPECT_EQ(b.GetRadius(), 0.0f);

    // This point gives (0, -3, 4) to (2, 1, 4); the unit box then only pulls min z down to 0.
    b.AddPoint(VZ_Vector3(0, 1, 4));
    b.AddBox(kUnit);
    EXPECT_EQ(b.m_vMin, VZ_Vector3(0, -3, 0));
    EXPECT_EQ(b.m_vMax, VZ_Vector3(2, 1, 4));
    b.SetEmpty();
    EXPECT_TRUE(b.IsEmptyX());
}

TEST(VZ_AABB, SizeAndScaling)
{
    VZ_AABB b(VZ_Vector3(1, -2, -2), VZ_Vector3(3, 2, 2));
    EXPECT_EQ(b.GetCentre(), VZ_Vector3(2, 0, 0));
    EXPECT_EQ(b.GetRadius(), 3.0f);  // half of |(2, 4, 4)|
    // Half extents (1, 2, 2) shrink to (0.5, 1, 1) around the centre (2, 0, 0).
    b.ScaleAboutCentre(0.5f);
    EXPECT_EQ(b.m_vMin, VZ_Vector3(1.5f, -1, -1));
    EXPECT_EQ(b.m_vMax, VZ_Vector3(2.5f, 1, 1));
    // Min x is 2 + 2 * (1.5 - 2) = 1 and min y is 0 + 3 * (-1) = -3; factor 1 leaves z alone.
    b.ScaleAboutPoint(VZ_Vector3(2, 0, 0), VZ_Vector3(2, 3, 1));
    EXPECT_EQ(b.m_vMin, VZ_Vector3(1, -3, -1));
    EXPECT_EQ(b.m_vMax, VZ_Vector3(3, 3, 1));
    b.Translate(VZ_Vector3(-1, 1, 1));
    // The negative z factor does not swap min and max, so min z ends at 0 above max z at -2.
    // IsEmptyX would not notice, as it looks at x only.
    b.MultiplyComponents(VZ_Vector3(1, 2, -1));
    EXPECT_EQ(b.m_vMin, VZ_Vector3(0, -4, 0));
    EXPECT_EQ(b.m_vMax, VZ_Vector3(2, 8, -2));
    b.Scale(2);
    EXPECT_EQ(b.m_vMax, VZ_Vector3(4, 16, -4));
}

TEST(VZ_AABB, ContainmentAndOverlapIncludeEdges)
{
    EXPECT_TRUE(kUnit.ContainsPoint(VZ_Vector3(1, 0, 0.5f)));
    EXPECT_FALSE(kUnit.ContainsPoint(VZ_Vector3(1.0001f, 0, 0.5f)));
    // The height of 99 is ignored, since only x and z are tested.
    EXPECT_TRUE(kUnit.ContainsXZ(VZ_Vector3(0.5f, 99, 1)));
    EXPECT_TRUE(kUnit.ContainsPoint2D(VZ_Vector2(0, 1)));
    EXPECT_FALSE(kUnit.ContainsPoint2D(0, 1.5f));

    // Shares just the corner (1, 1, 1) with the unit box; equal coordinates do not separate boxes.
    const VZ_AABB touching(VZ_Vector3(1, 1, 1), VZ_Vector3(2, 2, 2));
    const VZ_AABB apart(VZ_Vector3(1.01f, 0, 0), VZ_Vector3(2, 1, 1));
    const VZ_AABB aboveOnly(VZ_Vector3(0, 5, 0), VZ_Vector3(1, 6, 1));
    EXPECT_TRUE(kUnit.Overlaps(touching));
    EXPECT_FALSE(kUnit.Overlaps(apart));
    EXPECT_FALSE(kUnit.Overlaps(aboveOnly));
    EXPECT_TRUE(BoxesOverlap2D(kUnit, aboveOnly));
    EXPECT_TRUE(AABBsOverlap(kUnit.m_vMin, kUnit.m_vMax, touching.m_vMin, touching.m_vMax));

    VZ_AABB b = kUnit;
    // Leaves min x at 1.01 and max x at 1, which is how a failed intersection shows up.
    b.Intersect(apart);
    EXPECT_TRUE(b.IsEmptyX());
}

TEST(VZ_AABB, CornersFollowTheBitNumbering)
{
    VZ_Vector3 c[8];
    VZ_AABB(VZ_Vector3(1, 2, 3), VZ_Vector3(4, 5, 6)).GetCorners(c);
    // Indices 1, 2 and 4 each set a single bit, so exactly one coordinate switches from min to
    // max.
    EXPECT_EQ(c[0], VZ_Vector3(1, 2, 3));
    EXPECT_EQ(c[1], VZ_Vector3(4, 2, 3));
    EXPECT_EQ(c[2], VZ_Vector3(1, 5, 3));
    EXPECT_EQ(c[4], VZ_Vector3(1, 2, 6));
    EXPECT_EQ(c[7], VZ_Vector3(4, 5, 6));
}

TEST(VZ_AABB, PlanesFaceInwardsInFaceOrder)
{
    VZ_Plane p[6];
    kUnit.GetPlanes(p);
    // The y pair runs max before min, unlike z and x, so its normals come as -y then +y.
    const VZ_Vector3 aNormals[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(p[i].a, aNormals[i].x, 1e-6f) << i;
        EXPECT_NEAR(p[i].b, aNormals[i].y, 1e-6f) << i;
        EXPECT_NEAR(p[i].c, aNormals[i].z, 1e-6f) << i;
        // With unit normals the value is a distance: 0.5 from the centre to the face plus the 0.01
        // margin.
        EXPECT_NEAR(p[i].Value(kUnit.GetCentre()), 0.51f, 1e-6f) << i;  // grown by 0.01
    }
    // Lies outside the box itself but within the margin; the next point is beyond both.
    EXPECT_GE(p[0].Value(VZ_Vector3(0.5f, 0.5f, -0.005f)), 0.0f);
    EXPECT_LT(p[0].Value(VZ_Vector3(0.5f, 0.5f, -0.02f)), 0.0f);
}

TEST(VZ_AABB, RayTable)
{
    // In the last two rows the ray reaches x = 1 at t = 1. A z slope of 0.2 puts it at z = 0.7,
    // inside the face, while 0.6 puts it at 1.1, past max z.
    struct Case {
        VZ_Vector3 vOrigin, vDir;
        bool bHit;
        float fT;
    } const aCases[] = {
        {{-1, 0.5f, 0.5f}, {1, 0, 0}, true, 1.0f},
        {{-1, 0.5f, 0.5f}, {2, 0, 0}, true, 0.5f},  // parameter in direction lengths
        {{-1, 0.5f, 0.5f}, {-1, 0, 0}, false, 0},   // pointing away
        {{-1, 2, 0.5f}, {1, 0, 0}, false, 0},       // passes above
        {{0.5f, 0.5f, 0.5f}, {1, 0, 0}, false, 0},  // origin inside
        {{-1, -1, 0.5f}, {1, 1, 0}, true, 1.0f},    // through the edge: tie keeps x
        {{0.5f, 3, 0.5f}, {0, -1, 0}, true, 2.0f},
        {{2, 0.5f, 0.5f}, {-1, 0, 0.2f}, true, 1.0f},
        {{2, 0.5f, 0.5f}, {-1, 0, 0.6f}, false, 0},  // leaves through max z first
    };
    for (const Case& c : aCases) {
        // No row expects a negative parameter, so a hit that failed to write t would show.
        float t = -99;
        EXPECT_EQ(kUnit.IntersectRay(c.vOrigin, c.vDir, &t), c.bHit) << c.vOrigin.x << "," << c.vOrigin.y;
        if (c.bHit) {
            EXPECT_FLOAT_EQ(t, c.fT);
        }
    }
    EXPECT_FALSE(VZ_AABB().IntersectRay(VZ_Vector3(-1, 0, 0), VZ_Vector3(1, 0, 0)));

    float t = 0;
    EXPECT_TRUE(kUnit.IntersectRayXZ(VZ_Vector2(-2, 0.5f), VZ_Vector2(1, 0), &t));
    EXPECT_EQ(t, 2.0f);
    EXPECT_FALSE(kUnit.IntersectRayXZ(VZ_Vector2(0.5f, 0.5f), VZ_Vector2(1, 0), &t));
}

TEST(VZ_AABB, Segments)
{
    const VZ_Vector3 a(-1, 0.5f, 0.5f);
    EXPECT_TRUE(kUnit.IntersectSegment(a, VZ_Vector3(2, 0.5f, 0.5f)));
    EXPECT_TRUE(kUnit.IntersectSegment(a, VZ_Vector3(0.5f, 0.5f, 0.5f)));
    // IntersectRay reports no hit from an inside origin, so only the test of the ends can make
    // this true.
    EXPECT_TRUE(kUnit.IntersectSegment(VZ_Vector3(0.2f, 0.2f, 0.2f), VZ_Vector3(0.3f, 0.3f, 0.3f)));
    // The direction is 0.5 long and the face is 1 away, so the ray hits at t = 2, past the
    // segment's end.
    EXPECT_FALSE(kUnit.IntersectSegment(a, VZ_Vector3(-0.5f, 0.5f, 0.5f)));
}

TEST(VZ_AABB, RotatedBoxes)
{
    VZ_AABB b(VZ_Vector3(-1, -2, -3), VZ_Vector3(1, 2, 3));
    // The quarter turn swaps the x and z half extents, (1, 2, 3) to (3, 2, 1), around the moved
    // centre x = 10.
    b.RotateBy(VZ_Vector3(10, 0, 0), VZ_Vector3(0, VZ_HALF_PI, 0));  // yaw a quarter turn
    EXPECT_NEAR(b.m_vMin.x, 7, 1e-5f);
    EXPECT_NEAR(b.m_vMax.x, 13, 1e-5f);
    EXPECT_NEAR(b.m_vMin.y, -2, 1e-5f);
    EXPECT_NEAR(b.m_vMax.z, 1, 1e-5f);

    VZ_AABB c(VZ_Vector3(0, 0, 0), VZ_Vector3(2, 2, 2));
    VZ_Matrix m;
    // The centre is off the origin, so the turn direction matters here: (0, 2) goes to (-r, r) and
    // (2, 2) to (0, 2r) in x and y.
    c.TransformBy(VZ_Vector3(0, 0, 0), VZ_Matrix::RotationZ(m, VZ_PI / 4));  // 45 degrees
    const float r = SquareRoot(2.0f);
    EXPECT_NEAR(c.m_vMin.x, -r, 1e-5f);
    EXPECT_NEAR(c.m_vMax.y, 2 * r, 1e-5f);
    EXPECT_NEAR(c.m_vMin.z, 0, 1e-6f);
    EXPECT_NEAR(c.m_vMax.z, 2, 1e-6f);
}
}  // namespace
}  // namespace VZR
