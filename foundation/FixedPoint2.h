// The integer point of the outline rings: x and z in thousandths of a metre.
//
// A float coordinate times 1000, truncated towards zero to a signed 32-bit integer; values
// beyond that range saturate and NaN gives 0 (the conversion would otherwise be undefined).
// A plain value; any thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector2.h"

namespace VZR {

struct FixedPoint2 {
    INT x;
    INT z;

    FixedPoint2() = default;
    FixedPoint2(float fX, float fZ);
    // The same from a two-float vector (x, then z).
    static FixedPoint2 FromFloats(const VZ_Vector2& vPoint);
};

}  // namespace VZR
