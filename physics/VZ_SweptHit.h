// The result of a swept-sphere test (VZ_SweptSphereTest): where and when a moving sphere first
// touches a triangle. 32 bytes. Units: world units; the fraction runs 0 at the start of the
// move to 1 at its end. A plain value.
#pragma once

#include <type_traits>

#include "foundation/VZ_Vector3.h"

namespace VZR {
struct VZ_SweptHit {
    VZ_Vector3 m_vPoint;   // on the triangle
    VZ_Vector3 m_vNormal;  // the triangle's face normal
    float m_fDistance;     // gap between sphere and triangle at the hit; negative when overlapping
    float m_fFraction;
};

static_assert(sizeof(VZ_SweptHit) == 32, "point, normal, distance, fraction");
static_assert(std::is_trivially_copyable_v<VZ_SweptHit>, "copied between results");
}  // namespace VZR
