// A plane that outline polygons are clipped against. Plain value; any thread.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {
// Through a point; the inner side is where normal . (position - point) <= 0.
struct VZ_OutlineClipPlane {
    VZ_Vector3 point;
    VZ_Vector3 normal;
};
}  // namespace VZR
