/*
 * Appends a point to a caller-owned buffer, where the count doubles as the next free slot; null is
 * ignored.
 */
#include "foundation/VZ_PointBuffer1500.h"

namespace VZR {

void AppendCapped1500(VZ_PointBuffer1500* pxBuffer, const VZ_Vector3& vPoint)
{
    if (!pxBuffer || pxBuffer->m_iCount < 0 || pxBuffer->m_iCount >= VZ_PointBuffer1500::kCapacity) return;
    pxBuffer->m_avPoints[pxBuffer->m_iCount++] = vPoint;
}

}  // namespace VZR
