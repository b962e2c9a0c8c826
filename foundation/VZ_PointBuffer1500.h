// A fixed buffer of 1500 points followed by its count, as the ball's flight trail keeps its
// points; AppendCapped1500 adds a point while there is room.
//
// A plain record owned by its holder; not thread-safe.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

struct VZ_PointBuffer1500 {
    static constexpr INT kCapacity = 1500;
    VZ_Vector3 m_avPoints[kCapacity];
    INT m_iCount;
};

// Appends the point; ignored (buffer and count unchanged) when the count is already 1500 or
// more, or not a valid count.
void AppendCapped1500(VZ_PointBuffer1500* pxBuffer, const VZ_Vector3& vPoint);

}  // namespace VZR
