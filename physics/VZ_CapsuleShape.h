// A capsule: the points within a radius of a segment along the local y axis, from the first end
// (0, -L/2, 0) to the second end (0, +L/2, 0). The tee peg's shape.
// Both the segment length and the radius must be greater than 0. The capsule keeps no local
// bounds. Owner and units as VZ_CollisionShape. Main thread only.
#pragma once

#include "physics/VZ_ConvexShape.h"

namespace VZR {
class VZ_CapsuleShape : public VZ_ConvexShape {
public:
    // Type 6.
    VZ_CapsuleShape(float fSegmentLength, float fRadius);

    // With D = 2r and H = L + 2r: x and z 1 / ((m/12)(D^2 + H D)), y 1 / ((m/12) 2 D^2).
    void GetInverseInertia(float fMass, VZ_Matrix& xOut) const override;
    // Of the direction normalised ((1, 0, 0) for one shorter than 0.01): the end sphere's point
    // farther along it; a tie gives the second end.
    VZ_Vector3 GetSupport(const VZ_Vector3& vDirection) const override;

    // World centres of the two end spheres: position + (0, L/2, 0) R and position - (0, L/2, 0) R.
    void GetEndPoints(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, VZ_Vector3& vSecond,
                      VZ_Vector3& vFirst) const;

    float GetSegmentLength() const { return m_fSegmentLength; }
    float GetRadius() const { return m_fRadius; }

private:
    float m_fSegmentLength;  // between the centres of the end spheres
    float m_fRadius;
};
}  // namespace VZR
