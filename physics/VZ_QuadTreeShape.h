// The terrain as a collision shape: it walks the terrain's height quadtree and produces the
// triangles of the reached leaves on the fly (each leaf a fan of 4 to 8 triangles around its
// centre vertex, with the edge midpoints of finer neighbours), or the course's cut-open
// collision patch for a node around a cup. The one terrain body (VZ_TerrainRigidBody) uses it.
// Static: zero inverse inertia.
//
// Owner: its body. The quadtree, the patch source (the course) and the world are borrowed.
// Units: the quadtree is in metres; every coordinate the shape hands out is multiplied by the
// world's scale. Main thread only; a walk allocates nothing.
#pragma once

#include "physics/VZ_CollisionShape.h"

namespace VZR {
class VZ_CollisionPatchSource;
class VZ_PhysicsWorld;
class VZ_QTNode;

class VZ_QuadTreeShape : public VZ_CollisionShape {
public:
    // Corners already in world units of the terrain body's frame.
    using TriangleCallback = void (*)(const VZ_Vector3& v0, const VZ_Vector3& v1, const VZ_Vector3& v2, void* pUser);

    // Type 2; local bounds from the root's corners and stored heights, scaled. The patch source
    // may be null (no cups cut).
    VZ_QuadTreeShape(VZ_QTNode* pxRoot, const VZ_CollisionPatchSource* pxCourse, VZ_PhysicsWorld* pxWorld);

    void GetInverseInertia(float fMass, VZ_Matrix& xOut) const override;
    // The root's box, scaled, moved by the position; the orientation plays no part.
    void GetWorldBounds(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, VZ_Vector3& vMin,
                        VZ_Vector3& vMax) const override;

    // Calls back for every terrain triangle of every node reached by the box (in the terrain
    // body's frame, world units). Nothing for a null root.
    //
    // The walk from the root, but started where the last query ended: the shape keeps the path
    // down to the deepest node whose square held the last box strictly inside. A box strictly
    // inside a node's square reaches no node outside it (squares of other nodes meet it at most
    // on an edge), so the walk from that node, after the root walk's height and patch tests
    // along the path, gives the same triangles in the same order. The path is checked link by
    // link against the tree on every query, so splits and merges since the last one only
    // shorten it.
    void QueryTriangles(const VZ_Vector3& vMin, const VZ_Vector3& vMax, TriangleCallback pfnCallback,
                        void* pUser) const;

    VZ_QTNode* GetRoot() const { return m_pxRoot; }

private:
    float Scale() const;
    void NodeBox(const VZ_QTNode* pxNode, VZ_Vector3& vMin, VZ_Vector3& vMax) const;
    void Walk(const VZ_QTNode* pxNode, const VZ_Vector3& vMin, const VZ_Vector3& vMax, TriangleCallback pfnCallback,
              void* pUser) const;
    void EmitFan(const VZ_QTNode* pxLeaf, TriangleCallback pfnCallback, void* pUser) const;
    // The cut-open patch of a node flagged for one; false when the node has none.
    bool EmitPatch(const VZ_QTNode* pxNode, TriangleCallback pfnCallback, void* pUser) const;
    // True when the box lies strictly inside the node's square (x and z, world units).
    bool HoldsStrictly(const VZ_QTNode* pxNode, const VZ_Vector3& vMin, const VZ_Vector3& vMax) const;

    VZ_QTNode* m_pxRoot;
    const VZ_CollisionPatchSource* m_pxCourse;
    VZ_PhysicsWorld* m_pxWorld;

    // The last query's path: root first, each next node the child in the slot below it.
    static constexpr int kMaxPath = 33;  // levels 0 to 31 and one spare
    mutable const VZ_QTNode* m_apxPath[kMaxPath] = {};
    mutable unsigned char m_auSlot[kMaxPath] = {};
    mutable int m_iPathLength = 0;
};
}  // namespace VZR
