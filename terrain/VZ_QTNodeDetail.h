// Small helpers shared by the terrain quadtree's sources; not part of its interface.
#pragma once

#include <cstdint>

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR::QTDetail
{
// Truncation toward zero with a defined result for every float: values outside the 32-bit
// range and NaN give INT32_MIN, as the processor's own conversion does.
inline int32_t TruncateToInt(float f)
{
    if (!(f > -2147483648.0f && f < 2147483648.0f))
        return INT32_MIN;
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

inline VZ_Vector3 Midpoint(const VZ_Vector3& a, const VZ_Vector3& b)
{
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}
} // namespace VZR::QTDetail
