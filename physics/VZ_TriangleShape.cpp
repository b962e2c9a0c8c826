/*
 * Keeps three corners and answers from them directly: both boxes are grown around the corners, and
 * the support point is found by comparing three dot products.
 */
#include "physics/VZ_TriangleShape.h"

#include "foundation/VZ_AABB.h"
#include "physics/VZ_BodyFrame.h"

namespace VZR {
VZ_TriangleShape::VZ_TriangleShape(const VZ_Vector3& v0, const VZ_Vector3& v1, const VZ_Vector3& v2)
    : m_avCorner{v0, v1, v2}
{
    m_iType = VZ_SHAPE_TRIANGLE;
    VZ_AABB xBox;
    for (const VZ_Vector3& v : m_avCorner) xBox.AddPoint(v);
    m_vLocalMin = xBox.m_vMin;
    m_vLocalMax = xBox.m_vMax;
}

void VZ_TriangleShape::GetInverseInertia(float fMass, VZ_Matrix& xOut) const
{
    DiagonalInverseInertia(0.0f, 0.0f, 0.0f, xOut);
}

// Boxes the turned corners themselves, which fits more closely than turning the local box would.
void VZ_TriangleShape::GetWorldBounds(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, VZ_Vector3& vMin,
                                      VZ_Vector3& vMax) const
{
    VZ_AABB xBox;
    for (const VZ_Vector3& v : m_avCorner) xBox.AddPoint(PointToWorld(v, vPosition, xOrientation));
    vMin = xBox.m_vMin;
    vMax = xBox.m_vMax;
}

VZ_Vector3 VZ_TriangleShape::GetSupport(const VZ_Vector3& vDirection) const
{
    const float d0 = DotVector3(m_avCorner[0], vDirection);
    const float d1 = DotVector3(m_avCorner[1], vDirection);
    const float d2 = DotVector3(m_avCorner[2], vDirection);
    // Strict comparisons settle ties: dot products 1, 3, 3 give corner 1, and 3, 1, 3 give corner
    // 0. The direction need not be of unit length, as only the order of the products counts.
    if (d2 > d0 && d2 > d1) return m_avCorner[2];
    if (d1 > d0) return m_avCorner[1];
    return m_avCorner[0];
}
}  // namespace VZR
