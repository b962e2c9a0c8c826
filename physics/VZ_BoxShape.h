// A box centred on its body, given by its three half extents.
//
// The game never gives a body a box; the type exists so that the handler table's box entries
// (sphere against box, box against plane) are complete and can be exercised. Inertia of a solid
// box. Owner and units as VZ_CollisionShape. Main thread only.
#pragma once

#include "physics/VZ_ConvexShape.h"

namespace VZR {
class VZ_BoxShape : public VZ_ConvexShape {
public:
    // Type 4; local bounds -h..h.
    explicit VZ_BoxShape(const VZ_Vector3& vHalfExtents);

    // x: 1 / ((m/12)((2hy)^2 + (2hz)^2)), likewise y and z.
    void GetInverseInertia(float fMass, VZ_Matrix& xOut) const override;
    // The corner with +h where the direction's component is 0 or more, else -h.
    VZ_Vector3 GetSupport(const VZ_Vector3& vDirection) const override;

    const VZ_Vector3& GetHalfExtents() const { return m_vHalfExtents; }

private:
    VZ_Vector3 m_vHalfExtents;
};
}  // namespace VZR
