// The ring of the hole cut into the green: 18 points on a circle of 6 cm about the pin, in the
// millimetres of the exact rings, winding as a hole (2). The angle is kept in single precision
// and stepped by 20 degrees so that every cut and every cup-out of the terrain meshes meets at
// the same integer points. The first point lies at (x, z + 0.06); x falls first.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_SimpleLine;

// Appends the ring's points to the ring.
void AddCupRing(const VZ_Vector3& vPosition, VZ_SimpleLine& xRing);

// Radius of the hole cut into the ground, metres.
constexpr float kCupRadius = 0.06f;
}  // namespace VZR
