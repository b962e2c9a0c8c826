// VZ_DXF_FaceMesh: the triangles of a height layer of a DXF drawing in course space, drawn by
// the overlay as a wire frame and asked for the height at any (x, z) by the terrain's height
// import (as the terrain's VZ_FaceMeshHeights).
//
// Triangles are kept counter-clockwise in the (x, z) plane; triples with an edge shorter than
// 1 mm are dropped. The box holds the extent of the kept triangles and stays empty (minimum
// above maximum) when there are none, so no point lies in it. The triangle list doubles as the
// mesh's vertex positions (a triangle list for drawing).
//
// For the height queries the caller builds the quadtree (a complete tree of eight levels: 16384
// leaves dividing the box 128 x 128 in x and z), asks GetHeight, and frees the tree again.
// GetHeight never fails: 0 outside the triangles.
//
// Coordinates: metres, centred on the drawing centre, scaled by the drawing's scale when built,
// heights in y from the drawing's lowest extent. Owner: the layer (overlay) or the height
// import's command. Thread: main.
#pragma once

#include <cstddef>
#include <vector>

#include "VZTypes.h"
#include "editor/dxf/VZ_DXF_QuadNode.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Vector3.h"
#include "terrain/VZ_FaceMeshHeights.h"

namespace VZR {

class VZ_DXF_FaceMesh final : public VZ_FaceMeshHeights {
public:
    static constexpr int kTreeLevels = 8;
    static constexpr int kNodeCount = 21845;  // 1 + 4 + ... + 16384

    VZ_DXF_FaceMesh();
    ~VZ_DXF_FaceMesh() override;
    VZ_DXF_FaceMesh(const VZ_DXF_FaceMesh&) = delete;
    VZ_DXF_FaceMesh& operator=(const VZ_DXF_FaceMesh&) = delete;

    // Takes the points in triples (a remainder of one or two is dropped), turns each to run
    // counter-clockwise in (x, z), drops those with an edge from the first corner shorter than
    // 1 mm, and keeps the rest.
    void AddTriangles(const std::vector<VZ_Vector3>& points);

    const VZ_AABB& GetBox() const override { return m_xBox; }
    size_t GetTriangleCount() const { return m_xTriangles.size() / 3; }
    // Three points per triangle: triangle k is points 3k, 3k + 1, 3k + 2.
    const std::vector<VZ_Vector3>& GetTriangles() const { return m_xTriangles; }

    void BuildQuadTree() override;
    void FreeQuadTree() override;
    bool HasQuadTree() const { return !m_xNodes.empty(); }
    // The next free node of the tree under construction, or null once all are used.
    VZ_DXF_QuadNode* AllocateNode();
    // The leaf holding the point in x and z, or null outside the root's box or without a tree.
    const VZ_DXF_QuadNode* FindLeaf(float x, float z) const;

    // The height of the first triangle (in index order) under (x, z) that is neither vertical
    // nor degenerate; 0 when there is none. Uses the quadtree when it is built.
    float GetHeight(float x, float z) const;
    // The same height, and whether a triangle lies under (x, z) at all.
    bool FindHeight(float x, float z, float& height) const override;

private:
    void Subdivide(int node, int level);
    void Distribute(int node, std::vector<DWORD>& candidates);
    // The height of triangle k at (x, z), or false.
    bool TriangleHeight(size_t k, float x, float z, float& height) const;

    VZ_AABB m_xBox;
    std::vector<VZ_Vector3> m_xTriangles;
    std::vector<VZ_AABB> m_xTriangleBoxes;  // built with the quadtree, freed with it
    std::vector<VZ_DXF_QuadNode> m_xNodes;  // node 0 is the root
    int m_iNextFreeNode = 0;
};

// The height at (x, z) of the plane through the corner with the normal n (n.y not 0); a normal
// pointing down is turned up first.
float TrianglePlaneHeight(float x, float z, const VZ_Vector3& corner, const VZ_Vector3& normal);

}  // namespace VZR
