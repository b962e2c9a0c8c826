/*
 * Checks the gizmo's box sizes, which arrow a ray picks and how far a drag moves the target. The
 * tests use a bare entity as target and a gizmo on it, both without a registry. A drag acts on the
 * last pick, so the drag test first asserts the hit and its kind.
 */
#include "features/VZ_Arrows3D.h"

#include <gtest/gtest.h>

#include "foundation/VZ_EntityRegistry.h"

namespace VZR {
namespace {
// A target of the given size at the position.
struct Target : VZ_Entity {
    Target(const VZ_Vector3& v, float fSize) : VZ_Entity(nullptr, v, fSize, fSize, fSize) {}
};

TEST(Arrows3D, BoxesFollowTheTargetRadius)
{
    Target xTarget({0, 0, 0}, 2.0f);  // radius sqrt(3)
    VZ_Arrows3D xGizmo(&xTarget, nullptr);
    const float r = xGizmo.GetTargetRadius();
    EXPECT_NEAR(r, 1.7320508f, 1e-5f);
    EXPECT_NEAR(xGizmo.GetBox(VZ_Arrows3D::BOX_UP).m_vMin.y, r + 0.1f, 1e-5f);
    // The far end: gap 0.1 plus length 2, negated on the minus side.
    EXPECT_NEAR(xGizmo.GetBox(VZ_Arrows3D::BOX_MINUS_Z).m_vMin.z, -(r + 2.1f), 1e-5f);
}

TEST(Arrows3D, TheNearerArrowWinsAndATieGoesVertical)
{
    struct Case {
        const char* what;
        VZ_Vector3 origin, direction;
        bool hit, vertical;
    };
    // A target of radius 0.4: the up and +x arrows touch along x = y = 0.5, where a diagonal ray
    // enters both at one parameter (every number here is exact in binary).
    const Case axCases[] = {
        {"tie: up and +x entered at the same parameter", {10.5f, 10.5f, 0}, {-1, -1, 0}, true, true},
        {"up arrow first, from above", {0.0f, 10.0f, 0.0f}, {0.03f, -1, 0}, true, true},
        {"x arrow first, from the side", {10.0f, 0.3f, 0.0f}, {-1, 0.02f, 0}, true, false},
        {"outside every arrow", {5.0f, 5.0f, -10}, {0, 0, 1}, false, false},
        {"z arrow alone", {0.0f, 0.0f, -10}, {0, 0, 1}, true, false},
    };
    // The box has a size along x alone, so its diagonal is 0.8, the radius 0.4 and the arrows
    // start at 0.5. The tie case needs that start to be exact.
    struct Flat : VZ_Entity {
        Flat() : VZ_Entity(nullptr, {0, 0, 0}, 0.8f, 0.0f, 0.0f) {}
    } xTarget;
    VZ_Arrows3D xGizmo(&xTarget, nullptr);
    ASSERT_EQ(xGizmo.GetBox(VZ_Arrows3D::BOX_UP).m_vMin.y, 0.5f);
    for (const Case& c : axCases) {
        float t = 0.0f;
        // In the side case the ray enters the +x arrow at t = 7.5 and reaches the up arrow only
        // near t = 10, so the horizontal hit wins.
        VZ_Entity* pxHit = xGizmo.RayIntersect(c.origin, c.direction, &t, 0);
        EXPECT_EQ(pxHit != nullptr, c.hit) << c.what;
        if (!c.hit) continue;
        EXPECT_EQ(xGizmo.IsVerticalPicked(), c.vertical) << c.what;
        EXPECT_NE(xGizmo.IsVerticalPicked(), xGizmo.IsHorizontalPicked()) << c.what;
    }
}

TEST(Arrows3D, VerticalDragsStopAtTheLimitsAndHorizontalOnesFollowThePlane)
{
    Target xTarget({0, 63.5f, 0}, 1.0f);
    VZ_Arrows3D xGizmo(&xTarget, nullptr);
    ASSERT_TRUE(xGizmo.RayIntersect({0, 100, 0}, {0, -1, 0}, nullptr, 0));
    ASSERT_TRUE(xGizmo.IsVerticalPicked());
    xGizmo.DragArrowsTarget(-0.1f, {}, {});  // dy = 2
    // 63.5 + 2 would be 65.5, so the target moves only 0.5.
    EXPECT_FLOAT_EQ(xTarget.GetPosition().y, 64.0f);
    // The pick still holds after the first drag; 64 - 80 is below 0, so the target stops there.
    xGizmo.DragArrowsTarget(4.0f, {}, {});  // dy = -80
    EXPECT_FLOAT_EQ(xTarget.GetPosition().y, 0.0f);

    // At height 0.2 the ray is within the +x arrow's half width of 0.5 and below the up arrow,
    // which starts near 0.97.
    ASSERT_TRUE(xGizmo.RayIntersect({10, 0.2f, 0}, {-1, 0, 0}, nullptr, 0));
    ASSERT_TRUE(xGizmo.IsHorizontalPicked());
    xGizmo.DragArrowsTarget(0.0f, {0, 10, 0}, {0, 0, 1});  // parallel to the plane: no move
    EXPECT_EQ(xTarget.GetPosition(), VZ_Vector3(0, 0, 0));
    xGizmo.DragArrowsTarget(0.0f, {3, 10, 7}, {0, -1, 0});
    EXPECT_FLOAT_EQ(xTarget.GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(xTarget.GetPosition().z, 7.0f);
    EXPECT_FLOAT_EQ(xTarget.GetPosition().y, 0.0f);
}
}  // namespace
}  // namespace VZR
