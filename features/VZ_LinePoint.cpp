/*
 * Creates the shared line point pool on first use.
 */
#include "features/VZ_LinePoint.h"

namespace VZR {
VZ_ObjectPool<VZ_LinePoint>& LinePointPool()
{
    static VZ_ObjectPool<VZ_LinePoint> s_xPool(32768);
    return s_xPool;
}
}  // namespace VZR
