// VZ_FaceMeshHeights: what the terrain needs of an imported drawing's face mesh to take its
// heights (VZ_QTNode::ImportFaceMeshHeights): its box, a height at a point where a triangle lies
// there, and a search structure built around the queries. The editor's drawing import
// implements it; the terrain lies below the editor and sees the mesh only through this.
//
// Coordinates: the mesh's own, metres. Main thread only.
#pragma once

#include "foundation/VZ_AABB.h"

namespace VZR {
class VZ_FaceMeshHeights {
public:
    virtual ~VZ_FaceMeshHeights() = default;
    // The extent of the triangles; empty when there are none.
    virtual const VZ_AABB& GetBox() const = 0;
    // Built before a run of height queries and freed after it.
    virtual void BuildQuadTree() = 0;
    virtual void FreeQuadTree() = 0;
    // The height of the mesh at (x, z); false where no triangle lies.
    virtual bool FindHeight(float x, float z, float& fHeight) const = 0;
};
}  // namespace VZR
