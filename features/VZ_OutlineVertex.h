// One vertex of an outline polygon.
//
// Positions in metres (y carried along, never deciding anything in the x-z tests); the normal
// is the terrain's at the vertex. Plain values; any thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
enum : DWORD {
    OUTLINE_VERTEX_INSIDE = 1,  // on the inner side of the plane being clipped against (scratch)
    OUTLINE_VERTEX_HAS_UV = 2,  // texture coordinates are set
};

struct VZ_OutlineVertex {
    VZ_Vector3 position;
    VZ_Vector3 normal;
    float u, v;
    DWORD flags;  // OUTLINE_VERTEX_*
};

static_assert(sizeof(VZ_OutlineVertex) == 36, "position, normal, u, v, flags");
}  // namespace VZR
