// One triangle of a collision mesh or a model's collision list: three corners stored one after
// another (36 bytes), no normal, no index, no winding requirement.
// A plain value; any thread.
#pragma once

#include <type_traits>

#include "foundation/VZ_Vector3.h"

namespace VZR {
struct VZ_CollisionTriangle {
    VZ_Vector3 m_avCorner[3];
};

static_assert(std::is_trivially_copyable_v<VZ_CollisionTriangle>, "kept in plain arrays");
static_assert(sizeof(VZ_CollisionTriangle) == 36, "three corners of three floats");
}  // namespace VZR
