// One triangle as a collision shape. The mesh and quadtree handlers build one per candidate
// triangle as a temporary on the stack; no body of the game holds one. Static: its inverse
// inertia is zero.
// Owner and units as VZ_CollisionShape. Main thread only.
#pragma once

#include "physics/VZ_ConvexShape.h"

namespace VZR {
class VZ_TriangleShape : public VZ_ConvexShape {
public:
    // Type 5; local bounds the box of the corners.
    VZ_TriangleShape(const VZ_Vector3& v0, const VZ_Vector3& v1, const VZ_Vector3& v2);

    void GetInverseInertia(float fMass, VZ_Matrix& xOut) const override;
    // The box of the three corners turned and moved.
    void GetWorldBounds(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, VZ_Vector3& vMin,
                        VZ_Vector3& vMax) const override;
    // The corner farthest along the direction; ties go to the lower corner number.
    VZ_Vector3 GetSupport(const VZ_Vector3& vDirection) const override;

    const VZ_Vector3& GetCorner(int i) const { return m_avCorner[i]; }

private:
    VZ_Vector3 m_avCorner[3];
};
}  // namespace VZR
