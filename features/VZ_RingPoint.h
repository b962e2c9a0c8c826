// Integer ground point of the exact rings: x and z of the world in millimetres.
//
// A world coordinate in metres becomes an integer by multiplying by 1000 and truncating toward
// zero (MetresToRing); integers become metres again by multiplying by 0.001 in single
// precision (RingToMetres). Equality of points is exact. A plain value; any thread.
#pragma once

#include "VZTypes.h"

namespace VZR {
struct VZ_RingPoint {
    INT x;  // millimetres
    INT z;  // millimetres
};

inline bool SamePoint(const VZ_RingPoint& a, const VZ_RingPoint& b)
{
    return a.x == b.x && a.z == b.z;
}

// Metres to millimetres, truncated toward zero. Values beyond the 32-bit range saturate
// (NaN gives 0) instead of being undefined.
inline INT MetresToRing(float fMetres)
{
    const float d = fMetres * 1000.0f;
    if (!(d == d)) return 0;
    if (d >= 2147483648.0f) return 2147483647;
    if (d <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<INT>(d);
}

inline float RingToMetres(INT iMillimetres)
{
    return static_cast<float>(iMillimetres) * 0.001f;
}
}  // namespace VZR
