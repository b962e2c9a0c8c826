/*
 * Decides whether a placed model is drawn, by distance first, then a sphere, then the box if the
 * sphere crosses a plane. The versions without a plane argument derive the six planes from the
 * scene's view-projection on each call and pass them to the versions that take planes, so the
 * scene camera has to be current before they are called.
 */
#include "features/VZ_ViewCulling.h"

#include <cmath>

#include "features/VZ_PlacedServices.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Matrix.h"
#include "render/VZ_SceneView.h"

namespace VZR {
void VZ_ViewCulling::FrustumPlanes(const VZ_Matrix& m, VZ_Plane axOut[6])
{
    // A row vector times the matrix makes each clip component the dot product of the point with
    // one column. The limits -w <= x <= w therefore become the planes c3 + c0 and c3 - c0, and y
    // works the same way.
    auto column = [&](int j) { return VZ_Plane(m.m[0][j], m.m[1][j], m.m[2][j], m.m[3][j]); };
    auto sum = [](const VZ_Plane& a, const VZ_Plane& b, float s) {
        return VZ_Plane(a.a + s * b.a, a.b + s * b.b, a.c + s * b.c, a.d + s * b.d);
    };
    const VZ_Plane c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
    axOut[0] = sum(c3, c0, 1.0f);
    axOut[1] = sum(c3, c0, -1.0f);
    axOut[2] = sum(c3, c1, 1.0f);
    axOut[3] = sum(c3, c1, -1.0f);
    // Clip depth starts at 0 and not at -w, so the near plane is column 2 alone.
    axOut[4] = c2;
    axOut[5] = sum(c3, c2, -1.0f);
    for (int i = 0; i < 6; ++i) {
        VZ_Plane& p = axOut[i];
        const float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        // A unit normal turns plane values into distances, which the comparison with a radius
        // relies on. A zero normal is left as it is to avoid dividing by zero.
        if (len > 0.0f) p = VZ_Plane(p.a / len, p.b / len, p.c / len, p.d / len);
    }
}

VZ_CullResult VZ_ViewCulling::ClassifySphere(const VZ_Vector3& vCentre, float fRadius)
{
    VZ_Plane axPlanes[6];
    FrustumPlanes(GetSceneViewProjection(), axPlanes);
    return ClassifySphere(axPlanes, vCentre, fRadius);
}

VZ_CullResult VZ_ViewCulling::ClassifySphere(const VZ_Plane axPlanes[6], const VZ_Vector3& vCentre, float fRadius)
{
    VZ_CullResult result = VZ_CullResult::Inside;
    for (int i = 0; i < 6; ++i) {
        const float d = axPlanes[i].Value(vCentre);
        if (d < -fRadius) return VZ_CullResult::Outside;
        // With radius 2, a distance of -3 is outside, 1 is crossing, and 2 keeps the result of the
        // earlier planes.
        if (d < fRadius) result = VZ_CullResult::Crossing;
    }
    return result;
}

bool VZ_ViewCulling::IsBoxVisible(const VZ_AABB& xBox)
{
    VZ_Plane axPlanes[6];
    FrustumPlanes(GetSceneViewProjection(), axPlanes);
    return IsBoxVisible(axPlanes, xBox.m_vMin, xBox.m_vMax);
}

bool VZ_ViewCulling::IsBoxVisible(const VZ_Plane axPlanes[6], const VZ_Vector3& vMin, const VZ_Vector3& vMax)
{
    if (vMin.x > vMax.x) return false;
    const VZ_Vector3 vCentre = (vMin + vMax) * 0.5f;
    const VZ_Vector3 vHalf = (vMax - vMin) * 0.5f;
    return ClassifyBoxFrustum(axPlanes, vCentre, vHalf) != VZ_BOX_OUTSIDE;
}

bool VZ_ViewCulling::ShouldDraw(const VZ_Vector3& vPosition, const VZ_AABB& xBox, bool bIgnoreDistance)
{
    const float r = xBox.GetRadius();
    if (!bIgnoreDistance) {
        const VZ_Vector3 d = vPosition - GetSceneEyePosition();
        if (d.x * d.x + d.y * d.y + d.z * d.z - r > PlacedServices().GetObjectDrawDistanceSq()) return false;
    }
    const VZ_CullResult c = ClassifySphere(vPosition, 2.0f * r);
    if (c == VZ_CullResult::Outside) return false;
    return c == VZ_CullResult::Inside || IsBoxVisible(xBox);
}
}  // namespace VZR
