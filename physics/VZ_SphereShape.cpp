/*
 * Supplies a sphere's local bounds, inverse inertia and world bounds, all derived from its radius.
 */
#include "physics/VZ_SphereShape.h"

namespace VZR {
VZ_SphereShape::VZ_SphereShape(float fRadius) : m_fRadius(fRadius)
{
    m_iType = VZ_SHAPE_SPHERE;
    m_vLocalMin = VZ_Vector3(-fRadius, -fRadius, -fRadius);
    m_vLocalMax = VZ_Vector3(fRadius, fRadius, fRadius);
}

void VZ_SphereShape::GetInverseInertia(float fMass, VZ_Matrix& xOut) const
{
    // The moment of a solid sphere: mass 10 and radius 0.5 give 1. Mass and radius must be
    // non-zero for a finite inverse.
    const float fInverse = 1.0f / (0.4f * fMass * (m_fRadius * m_fRadius));
    DiagonalInverseInertia(fInverse, fInverse, fInverse, xOut);
}

void VZ_SphereShape::GetWorldBounds(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, VZ_Vector3& vMin,
                                    VZ_Vector3& vMax) const
{
    const VZ_Vector3 vRadius(m_fRadius, m_fRadius, m_fRadius);
    vMin = vPosition - vRadius;
    vMax = vPosition + vRadius;
}
}  // namespace VZR
