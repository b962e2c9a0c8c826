// A triangle mesh as a collision shape: a tree of boxes, two children per inner node, over the
// triangles of a VZ_CollisionMesh, built once at construction. Placed objects, moving entities,
// trees, water markers and the cup use it. Static: its inverse inertia is zero.
//
// The tree: an index array of the n triangle numbers (reordered while building) and an array
// of 2n - 1 nodes taken in order, the root first. An inner node splits its triangles along the
// axis of largest centroid variance at the mean corner coordinate; the left child is built
// completely before the right. The build uses an explicit stack, so a badly split mesh cannot
// exhaust the call stack.
//
// Owner: its body. The mesh is borrowed (its creator deletes it after the body). A shape over
// an empty mesh builds no tree, its queries give nothing and its bounds stay unset. Units as
// VZ_CollisionShape. Main thread only.
#pragma once

#include <vector>

#include "foundation/VZ_Vector3.h"
#include "physics/VZ_CollisionShape.h"

namespace VZR {
class VZ_CollisionMesh;

class VZ_TriMeshShape : public VZ_CollisionShape {
public:
    // Called with a triangle number of the mesh and the caller's user pointer.
    using TriangleCallback = void (*)(int iTriangle, void* pUser);

    struct Node {
        VZ_Vector3 m_vMin;
        VZ_Vector3 m_vMax;
        int m_iFirst;  // offset of its first triangle in the index array
        int m_iCount;  // number of its triangles
        int m_iLeft;   // child node numbers; both -1 in a leaf
        int m_iRight;
    };

    // Type 1; builds the tree. Local bounds: the root's box.
    explicit VZ_TriMeshShape(const VZ_CollisionMesh* pxMesh);

    void GetInverseInertia(float fMass, VZ_Matrix& xOut) const override;
    // The axis box around the root box turned and moved.
    void GetWorldBounds(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, VZ_Vector3& vMin,
                        VZ_Vector3& vMax) const override;

    // Calls back for every triangle of every leaf whose box meets the box (touching counts), in
    // the mesh body's frame: left subtrees before right ones, a leaf's triangles in index order.
    // Not re-entrant: the callback must not query the same shape.
    void QueryBox(const VZ_Vector3& vMin, const VZ_Vector3& vMax, TriangleCallback pfnCallback, void* pUser) const;

    const VZ_CollisionMesh* GetMesh() const { return m_pxMesh; }
    const std::vector<Node>& GetNodes() const { return m_axNodes; }
    const std::vector<int>& GetIndices() const { return m_aiIndices; }
    int GetNodesUsed() const { return m_iNodesUsed; }

private:
    void Build();
    void ComputeNodeBox(Node& xNode) const;
    // Splits a node's triangles in place; returns the number that go to the left child.
    int PartitionNode(const Node& xNode);
    float Centroid(int iTriangle, int iAxis) const;

    const VZ_CollisionMesh* m_pxMesh;
    std::vector<int> m_aiIndices;
    std::vector<Node> m_axNodes;  // 2n - 1, taken in order
    int m_iNodesUsed = 0;
    mutable std::vector<int> m_aiQueryStack;  // kept between queries, so a query allocates nothing
};
}  // namespace VZR
