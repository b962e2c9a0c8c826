// A triangle of three outline vertices: what the outline triangulations produce and what the
// terrain's triangles are when areas are cut by them. A plain value; any thread.
#pragma once

#include "features/VZ_OutlineVertex.h"

namespace VZR {
struct VZ_OutlineTriangle {
    VZ_OutlineVertex vertices[3];
};

static_assert(sizeof(VZ_OutlineTriangle) == 108, "three vertices");
}  // namespace VZR
