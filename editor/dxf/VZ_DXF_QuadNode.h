// One node of a face mesh's quadtree: four children (none in a leaf), its box in x and z, its
// centre, and, in a leaf only, the indices of the triangles whose boxes overlap the leaf's box
// (edges touching count), in ascending order.
//
// Owner: the face mesh's node array; children are indices into the same array. Thread: main.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_DXF_QuadNode {
public:
    static constexpr int kNoChild = -1;

    int m_aiChildren[4] = {kNoChild, kNoChild, kNoChild, kNoChild};
    std::vector<DWORD> m_xTriangles;  // leaves only
    VZ_AABB m_xBox;                   // the y range plays no part
    VZ_Vector3 m_vCentre{0, 0, 0};

    bool IsLeaf() const { return m_aiChildren[0] == kNoChild; }
    // Sets the box and the centre (its middle).
    void SetBox(const VZ_Vector3& minimum, const VZ_Vector3& maximum);
    // The child on the point's side: x above the centre goes to 1 (z at or above) or 2; else
    // 0 (z at or above) or 3.
    int ChildIndexFor(float x, float z) const;
};

}  // namespace VZR
