// Output of the outline triangulations: triangles of three outline vertices with their bounds.
//
// Owner: the caller that creates it. Degenerate triangles (two equal corner positions, or zero
// area) never enter it. Main thread only.
#pragma once

#include <vector>

#include "features/VZ_OutlineTriangle.h"
#include "foundation/VZ_AABB.h"

namespace VZR {
class VZ_Line;

class VZ_OutlineTriangleSet {
public:
    VZ_Line* m_pxOwnerLine = nullptr;  // not owned
    std::vector<VZ_OutlineTriangle> m_xTriangles;
    VZ_AABB m_xBounds;  // of every corner added; empty at first

    // Appends the three vertices as they are and grows the bounds; skipped when two corner
    // positions are equal or the triangle's area 1/2 |(b - a) x (c - a)| is 0.
    void AddTriangle(const VZ_OutlineVertex& a, const VZ_OutlineVertex& b, const VZ_OutlineVertex& c);
};
}  // namespace VZR
