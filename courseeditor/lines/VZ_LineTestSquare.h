// Tests' line: a closed 10 m square spline from (0, 0) to (10, 10) in the registry.
#pragma once

#include "features/VZ_Hybrid.h"
#include "features/VZ_HybridParams.h"
#include "foundation/VZ_EntityRegistry.h"

namespace VZR {
inline VZ_Hybrid* TestSquareLine(VZ_EntityRegistry& xRegistry)
{
    VZ_HybridParams x;
    x.m_uControlPointCount = 4;
    x.m_vCornerB = VZ_Vector3(10, 0, 10);
    x.m_iClosed = 1;
    x.m_dwFlags = HYBRID_MAKE_CORNERS;
    return new VZ_Hybrid(&xRegistry, x);
}
}  // namespace VZR
