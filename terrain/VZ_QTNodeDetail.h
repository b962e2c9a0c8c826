// Small helpers shared by the terrain quadtree's sources; not part of its interface.
#pragma once

#include <cstdint>

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"
#include "terrain/VZ_QTNode.h"

namespace VZR::QTDetail {
// Truncation toward zero with a defined result for every float: values outside the 32-bit
// range and NaN give INT32_MIN, as the processor's own conversion does.
inline int32_t TruncateToInt(float f)
{
    if (!(f > -2147483648.0f && f < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(f);
}

// A height as a whole number cut to 16 bits (wrapping), as the node's height range counts it.
inline SHORT TruncateToShort(float f)
{
    return static_cast<SHORT>(static_cast<uint16_t>(static_cast<uint32_t>(TruncateToInt(f)) & 0xFFFFu));
}

inline SHORT ClampToShort(int32_t i)
{
    return static_cast<SHORT>(i < -32768 ? -32768 : (i > 32767 ? 32767 : i));
}

// All four child links set (a node mid-split or mid-merge can have some).
inline bool AllChildren(const VZ_QTNode* pxNode)
{
    for (const VZ_QTNode* pxChild : pxNode->m_apxChildren) {
        if (!pxChild) return false;
    }
    return true;
}

inline VZ_Vector3 Midpoint(const VZ_Vector3& a, const VZ_Vector3& b)
{
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}
// Each fan triangle's two rim points after the centre: a corner slot, or kRimMidpoint plus the
// direction of the edge whose midpoint it is.
constexpr int kRimMidpoint = 8;
constexpr int kLeafTriangleRim[8][2] = {
    {VZ_QT_NW, kRimMidpoint + VZ_QT_NORTH}, {kRimMidpoint + VZ_QT_WEST, VZ_QT_NW},
    {kRimMidpoint + VZ_QT_SOUTH, VZ_QT_SW}, {VZ_QT_SW, kRimMidpoint + VZ_QT_WEST},
    {kRimMidpoint + VZ_QT_NORTH, VZ_QT_NE}, {VZ_QT_NE, kRimMidpoint + VZ_QT_EAST},
    {VZ_QT_SE, kRimMidpoint + VZ_QT_SOUTH}, {kRimMidpoint + VZ_QT_EAST, VZ_QT_SE},
};

// Height of the plane through C, P1, P2 under (x, z), as a downward ray from above the highest
// corner; the highest corner when the triangle is degenerate seen from above.
inline float PlaneHeight(const VZ_Vector3& vC, const VZ_Vector3& vP1, const VZ_Vector3& vP2, float x, float z)
{
    const VZ_Vector3 vE1 = vP1 - vC;
    const VZ_Vector3 vE2 = vP2 - vC;
    float fTop = vC.y;
    if (vP1.y > fTop) fTop = vP1.y;
    if (vP2.y > fTop) fTop = vP2.y;
    const float d = vE1.z * vE2.x - vE1.x * vE2.z;
    if (d > -0.00001f && d < 0.00001f) return fTop;
    const float fOriginY = fTop + 1.0f;
    const VZ_Vector3 vFromC(x - vC.x, fOriginY - vC.y, z - vC.z);
    VZ_Vector3 vQ;
    VZ_Vector3::Cross(vQ, vFromC, vE1);
    const float t = DotVector3(vE2, vQ) / d;
    return fOriginY - t;
}
}  // namespace VZR::QTDetail
