/*
 * Scales floats into clamped integers, for example 1.2345 to 1234 and -1.2345 to -1234.
 */
#include "foundation/FixedPoint2.h"

namespace VZR {

namespace {

INT ToFixed(float fValue)
{
    const float fScaled = fValue * 1000.0f;
    // NaN is the only value unequal to itself.
    if (!(fScaled == fScaled)) return 0;
    // 2147483647 has no exact float, so the limit tested is 2147483648.
    if (fScaled >= 2147483648.0f) return 2147483647;
    if (fScaled <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<INT>(fScaled);
}

}  // namespace

FixedPoint2::FixedPoint2(float fX, float fZ) : x(ToFixed(fX)), z(ToFixed(fZ)) {}

FixedPoint2 FixedPoint2::FromFloats(const VZ_Vector2& vPoint)
{
    return FixedPoint2(vPoint.x, vPoint.y);
}

}  // namespace VZR
