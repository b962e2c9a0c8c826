/*
 * Builds the shared vertex pool on first use, then returns it.
 */
#include "terrain/VZ_QTVertex.h"

namespace VZR {
VZ_ObjectPool<VZ_QTVertex>& QTVertexPool()
{
    static VZ_ObjectPool<VZ_QTVertex> s_xPool(VZ_QTVertex::kPerBlock);
    return s_xPool;
}
}  // namespace VZR
