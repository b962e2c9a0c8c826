/*
 * Keeps one program-wide hook table, its hooks null until filled.
 */
#include "features/VZ_WaterSurfaceHooks.h"

namespace VZR {

VZ_WaterSurfaceHooks& WaterSurfaceHooks()
{
    static VZ_WaterSurfaceHooks s_xHooks;
    return s_xHooks;
}

}  // namespace VZR
