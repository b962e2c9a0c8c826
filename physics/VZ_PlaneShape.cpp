/*
 * Presents a plane as an immovable shape whose huge box, set once in the constructor, is returned
 * unchanged for every pose.
 */
#include "physics/VZ_PlaneShape.h"

#include "foundation/VZ_AABB.h"

namespace VZR {
VZ_PlaneShape::VZ_PlaneShape(const VZ_Vector3& vPoint, const VZ_Vector3& vNormal) : m_vPoint(vPoint), m_vNormal(vNormal)
{
    m_iType = VZ_SHAPE_PLANE;
    // Negative for min, positive for max: swapped, min would exceed max and the box would overlap
    // nothing.
    m_vLocalMin = VZ_Vector3(-VZ_AABB_EMPTY, -VZ_AABB_EMPTY, -VZ_AABB_EMPTY);
    m_vLocalMax = VZ_Vector3(VZ_AABB_EMPTY, VZ_AABB_EMPTY, VZ_AABB_EMPTY);
}

void VZ_PlaneShape::GetInverseInertia(float fMass, VZ_Matrix& xOut) const
{
    // Zero whatever fMass is, so no torque turns the body.
    DiagonalInverseInertia(0.0f, 0.0f, 0.0f, xOut);
}

void VZ_PlaneShape::GetWorldBounds(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, VZ_Vector3& vMin,
                                   VZ_Vector3& vMax) const
{
    vMin = m_vLocalMin;
    vMax = m_vLocalMax;
}
}  // namespace VZR
