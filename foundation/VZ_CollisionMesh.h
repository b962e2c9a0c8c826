// The triangle soup from which a triangle-mesh collision shape (VZ_TriMeshShape) builds its
// tree: placed objects, water markers, moving objects, trees, the cup rim, models and the
// course's world sections each fill one with their triangles, scaled into world units as they
// go.
//
// Owner: whoever fills it (it outlives the shapes built over it). Units: the corners given to
// AddTri are multiplied by the mesh's scale (the owners pass the world scale, so the stored
// triangles are in world units). Main thread only.
//
// RayHitTriangles is the companion picking test over a triangle array of the same layout.
#pragma once

#include <vector>

#include "foundation/VZ_AABB.h"
#include "foundation/VZ_CollisionTriangle.h"

namespace VZR {
class VZ_CollisionMesh {
public:
    // Empty, with room for iCapacity triangles.
    VZ_CollisionMesh(int iCapacity, float fScale);
    virtual ~VZ_CollisionMesh() = default;

    // Scales the corners; a triangle with two equal scaled corners is dropped with the message
    // "Degenerate Tri passed to VZ_CollisionMesh::AddTri\n" (three distinct collinear corners are
    // kept). Returns true when the triangle was stored.
    bool AddTri(const VZ_CollisionTriangle& xTriangle);

    const std::vector<VZ_CollisionTriangle>& GetTriangles() const { return m_axTriangles; }
    int GetCount() const { return static_cast<int>(m_axTriangles.size()); }
    const VZ_CollisionTriangle& GetTriangle(int i) const { return m_axTriangles[static_cast<size_t>(i)]; }
    const VZ_AABB& GetBounds() const { return m_xBounds; }  // empty while there is no triangle
    float GetScale() const { return m_fScale; }

private:
    std::vector<VZ_CollisionTriangle> m_axTriangles;  // in the order added
    VZ_AABB m_xBounds;
    float m_fScale;
};

// Nearest hit at or in front of the origin of a ray on the triangles, each corner multiplied
// component-wise by vScale first. A null array returns 0 with *pfNearest untouched; otherwise
// *pfNearest (when given) receives the nearest ray parameter, 1e30 when nothing was hit.
// Returns 1 on a hit.
int RayHitTriangles(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection,
                    const std::vector<VZ_CollisionTriangle>* paxTriangles, const VZ_Vector3& vScale, float* pfNearest);
}  // namespace VZR
