// A convex collision shape: it can name its farthest point along a direction, and its world box
// follows from that (per world axis, the support points along +axis and -axis turned into the
// world). Sphere, capsule, triangle and the test box derive from it.
//
// Owner and units as VZ_CollisionShape. Main thread only.
#pragma once

#include "physics/VZ_CollisionShape.h"

namespace VZR {
class VZ_ConvexShape : public VZ_CollisionShape {
public:
    // The farthest point of the shape along a direction, both in the shape's own frame.
    virtual VZ_Vector3 GetSupport(const VZ_Vector3& vDirection) const = 0;

    void GetWorldBounds(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, VZ_Vector3& vMin,
                        VZ_Vector3& vMax) const override;
};
}  // namespace VZR
