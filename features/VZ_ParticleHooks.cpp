/*
 * Holds the one hook table, built with null hooks on the first call.
 */
#include "features/VZ_ParticleHooks.h"

namespace VZR {

VZ_ParticleHooks& ParticleHooks()
{
    static VZ_ParticleHooks s_xHooks;
    return s_xHooks;
}

}  // namespace VZR
