// An unbounded plane: a point on it and its unit normal, in world coordinates.
//
// The game never gives a body a plane; the type exists so that the handler table's plane
// entries (sphere, capsule and box against a plane) are complete and can be exercised. The
// sphere and box handlers use the stored point; the capsule handler uses the plane body's
// position, so a plane body is placed at its shape's point. Static: zero inverse inertia; its
// world box covers everything. Owner and units as VZ_CollisionShape. Main thread only.
#pragma once

#include "physics/VZ_CollisionShape.h"

namespace VZR {
class VZ_PlaneShape : public VZ_CollisionShape {
public:
    // Type 0; the normal is stored as given (unit length expected).
    VZ_PlaneShape(const VZ_Vector3& vPoint, const VZ_Vector3& vNormal);

    void GetInverseInertia(float fMass, VZ_Matrix& xOut) const override;
    // -1e30 .. 1e30 on every axis.
    void GetWorldBounds(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, VZ_Vector3& vMin,
                        VZ_Vector3& vMax) const override;

    const VZ_Vector3& GetPoint() const { return m_vPoint; }
    const VZ_Vector3& GetNormal() const { return m_vNormal; }

private:
    VZ_Vector3 m_vPoint;
    VZ_Vector3 m_vNormal;
};
}  // namespace VZR
