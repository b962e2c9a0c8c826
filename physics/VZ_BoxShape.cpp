/*
 * Works out a box's local bounds, inverse inertia and farthest corner from the half extents kept
 * at construction.
 */
#include "physics/VZ_BoxShape.h"

namespace VZR {
VZ_BoxShape::VZ_BoxShape(const VZ_Vector3& vHalfExtents) : m_vHalfExtents(vHalfExtents)
{
    m_iType = VZ_SHAPE_BOX;
    m_vLocalMin = -vHalfExtents;
    m_vLocalMax = vHalfExtents;
}

void VZ_BoxShape::GetInverseInertia(float fMass, VZ_Matrix& xOut) const
{
    // Squares of the full edges, since (2h)^2 = 4h^2. Half extents (1, 0.5, 2) give 4, 1 and 16,
    // so with mass 12 the x entry is 1 / (1 + 16).
    const float x2 = 4.0f * m_vHalfExtents.x * m_vHalfExtents.x;
    const float y2 = 4.0f * m_vHalfExtents.y * m_vHalfExtents.y;
    const float z2 = 4.0f * m_vHalfExtents.z * m_vHalfExtents.z;
    const float fTwelfth = fMass / 12.0f;
    DiagonalInverseInertia(1.0f / (fTwelfth * (y2 + z2)), 1.0f / (fTwelfth * (x2 + z2)), 1.0f / (fTwelfth * (x2 + y2)),
                           xOut);
}

VZ_Vector3 VZ_BoxShape::GetSupport(const VZ_Vector3& vDirection) const
{
    return VZ_Vector3(vDirection.x >= 0.0f ? m_vHalfExtents.x : -m_vHalfExtents.x,
                      vDirection.y >= 0.0f ? m_vHalfExtents.y : -m_vHalfExtents.y,
                      vDirection.z >= 0.0f ? m_vHalfExtents.z : -m_vHalfExtents.z);
}
}  // namespace VZR
