/*
 * Derives a capsule's inverse inertia, support point and world end points from its segment length
 * and radius.
 */
#include "physics/VZ_CapsuleShape.h"

#include "physics/VZ_BodyFrame.h"

namespace VZR {
VZ_CapsuleShape::VZ_CapsuleShape(float fSegmentLength, float fRadius)
    : m_fSegmentLength(fSegmentLength), m_fRadius(fRadius)
{
    m_iType = VZ_SHAPE_CAPSULE;
}

void VZ_CapsuleShape::GetInverseInertia(float fMass, VZ_Matrix& xOut) const
{
    const float D = 2.0f * m_fRadius;
    const float H = m_fSegmentLength + 2.0f * m_fRadius;
    const float fTwelfth = fMass / 12.0f;
    // Segment 2, radius 0.5 and mass 12 give D = 1 and H = 3, so the side entries are 1 / (1 + 3)
    // = 0.25 and the axis entry is 1 / 2.
    const float fSide = 1.0f / (fTwelfth * (D * D + H * D));
    const float fAxis = 1.0f / (fTwelfth * 2.0f * (D * D));
    DiagonalInverseInertia(fSide, fAxis, fSide, xOut);
}

VZ_Vector3 VZ_CapsuleShape::GetSupport(const VZ_Vector3& vDirection) const
{
    VZ_Vector3 d = vDirection;
    // A vector this close to zero has no usable direction to normalise.
    if (d.LengthSquared() < 0.0001f) d = VZ_Vector3(1.0f, 0.0f, 0.0f);
    else d.Normalise();
    const float fHalf = m_fSegmentLength * 0.5f;
    const VZ_Vector3 vSecond(m_fRadius * d.x, m_fRadius * d.y + fHalf, m_fRadius * d.z);
    const VZ_Vector3 vFirst(m_fRadius * d.x, m_fRadius * d.y - fHalf, m_fRadius * d.z);
    // Both candidates share the offset r d, so the sign of d.y decides: below 0 the first end
    // wins.
    return DotVector3(vFirst, d) > DotVector3(vSecond, d) ? vFirst : vSecond;
}

void VZ_CapsuleShape::GetEndPoints(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, VZ_Vector3& vSecond,
                                   VZ_Vector3& vFirst) const
{
    // Rotated without the position, so that one offset serves both ends.
    const VZ_Vector3 vHalf = DirectionToWorld(VZ_Vector3(0.0f, m_fSegmentLength * 0.5f, 0.0f), xOrientation);
    vSecond = vPosition + vHalf;
    vFirst = vPosition - vHalf;
}
}  // namespace VZR
