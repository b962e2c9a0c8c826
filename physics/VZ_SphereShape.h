// A sphere about the body's position: the golf ball, the first-person walker, the trees'
// foliage bodies and short-lived probe bodies.
// Owner and units as VZ_CollisionShape. Main thread only.
#pragma once

#include "physics/VZ_ConvexShape.h"

namespace VZR {
class VZ_SphereShape : public VZ_ConvexShape {
public:
    // Type 3, local bounds -r..r on each axis.
    explicit VZ_SphereShape(float fRadius);

    // Each moment 1 / (0.4 m r^2).
    void GetInverseInertia(float fMass, VZ_Matrix& xOut) const override;
    // position -+ r; the orientation plays no part.
    void GetWorldBounds(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, VZ_Vector3& vMin,
                        VZ_Vector3& vMax) const override;
    // Always the centre.
    VZ_Vector3 GetSupport(const VZ_Vector3& vDirection) const override { return VZ_Vector3(0.0f, 0.0f, 0.0f); }

    float GetRadius() const { return m_fRadius; }

private:
    float m_fRadius;
};
}  // namespace VZR
