// Culling of placed models against the current scene camera (render/VZ_SceneView): the
// object draw distance and the view frustum taken from the camera's view-projection.
// Main thread.
#pragma once

#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Plane.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
struct VZ_Matrix;

enum class VZ_CullResult {
    Outside,   // not drawn
    Crossing,  // drawn when the box is visible
    Inside,
};

class VZ_ViewCulling {
public:
    // The six inward frustum planes (left, right, bottom, top, near, far) of a row-vector
    // view-projection with clip depth 0..1, normalised.
    static void FrustumPlanes(const VZ_Matrix& xViewProjection, VZ_Plane axOut[6]);
    // Sphere against the current camera's frustum.
    static VZ_CullResult ClassifySphere(const VZ_Vector3& vCentre, float fRadius);
    static bool IsBoxVisible(const VZ_AABB& xBox);
    // The one sphere and box test against six inward planes (in any order), shared by every
    // camera: a sphere is outside at the first plane that has it wholly behind (even after an
    // earlier plane found it crossing); an empty box (min x above max x) is never visible.
    static VZ_CullResult ClassifySphere(const VZ_Plane axPlanes[6], const VZ_Vector3& vCentre, float fRadius);
    static bool IsBoxVisible(const VZ_Plane axPlanes[6], const VZ_Vector3& vMin, const VZ_Vector3& vMax);

    // The whole decision for a placed model at a position with the box radius r: beyond the
    // draw distance (squared distance minus r above the squared draw distance) unless
    // bIgnoreDistance; then a sphere of 2r against the frustum, and the box when crossing.
    static bool ShouldDraw(const VZ_Vector3& vPosition, const VZ_AABB& xBox, bool bIgnoreDistance);
};
}  // namespace VZR
