// VZ_RenderQTNode: the per-frame drawing tree of the terrain.
//
// Each frame the tree is rebuilt from the terrain quadtree: from a root standing for the
// terrain root, a node is split into four (standing for its terrain node's children) only where
// the viewpoint needs more detail, and nodes out of view are marked invisible; the node under
// the camera is never culled. Adjacent render nodes differ by at most one level (a split
// splits coarser neighbours first), so each leaf is drawn as a fan whose rim takes the edge
// midpoints of finer neighbours and the ground has no cracks. The leaves are then written as
// triangles ring by ring (one clip-map level at a time, the world-texture remainder last) into
// a vertex sink; the tree also answers ray picks against the ground as drawn.
//
// Nodes come from VZ_RenderQTBankManager and live one frame: the owner resets the banks before
// each rebuild. Terrain nodes are borrowed. Main thread only.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Plane.h"
#include "foundation/VZ_Vector3.h"
#include "render/VZ_TriMeshGeometry.h"

namespace VZR {
class VZ_QTNode;

// What one rebuild looks from and at.
struct VZ_RenderQTView {
    VZ_Vector3 vViewpoint;
    VZ_AABB xAreaBox;            // nodes wholly outside it (x or z) are invisible
    VZ_Plane axFrustum[6] = {};  // inward-facing
    float fNearSplitDistance = 0.0f;
    float fDetailThreshold = 1.0f;
    VZ_AABB xFocusBox;  // drawn by the triangle meshes (x and z)
    float fViewDistance = 1e30f;
};

// Receives the triangles of the leaves (three vertices each, 32 bytes a vertex).
class VZ_TerrainVertexSink {
public:
    virtual ~VZ_TerrainVertexSink() = default;
    virtual void Append(const VZ_TriMeshVertex* pxVertices, int iCount) = 0;
    // A node the course draws as a draped batch instead of its fan; ignored by default.
    virtual void AppendDraped(const VZ_QTNode* pxNode) {}
};

// The square areas of the clip-map levels, for the ring writer.
struct VZ_RenderQTRings {
    int iLevelCount = 0;
    const VZ_AABB* pxAreaBoxes = nullptr;  // one per level
    const VZ_AABB* pxSafeBoxes = nullptr;  // one per level
    const VZ_Plane* pxFrustum = nullptr;   // for the sphere test; none skips it
};

class VZ_RenderQTNode {
public:
    enum : int { FLAG_VISIBLE = 1 };

    const VZ_QTNode* m_pxTerrain = nullptr;
    VZ_RenderQTNode* m_apxChildren[4] = {};
    VZ_RenderQTNode* m_apxNeighbours[4] = {};  // N, E, S, W
    int m_iLevel = -1;
    int m_iFlags = 0;

    bool HasChildren() const { return m_apxChildren[0] != nullptr; }
    bool IsVisible() const { return (m_iFlags & FLAG_VISIBLE) != 0; }
    // Makes this node a root standing for the terrain root: level 0, visible, no links.
    void ResetAsRoot(const VZ_QTNode* pxTerrainRoot);

    bool Split(const VZ_AABB& xAreaBox);
    void LinkNeighbour(int iQuadrant, int iSide, VZ_RenderQTNode* pxParentNeighbour);
    void Update(const VZ_RenderQTView& xView, bool bInsideFrustum, bool bInsideDistance);
    void UpdateAroundMeshes(const VZ_RenderQTView& xView, bool bInsideFrustum, bool bInsideDistance);

    // Ring i (a level, or the level count for the world-texture ring) into the sink.
    void WriteRing(int iRing, bool bInside, const VZ_RenderQTRings& xRings, const VZ_AABB& xCourse,
                   VZ_TerrainVertexSink& xSink);
    // Every visible leaf's fan.
    void WriteAll(const VZ_AABB& xCourse, VZ_TerrainVertexSink& xSink);
    // The fan of this node as a leaf: 4 to 8 triangles; the number of vertices written.
    int BuildFan(const VZ_AABB& xCourse, VZ_TriMeshVertex axOut[24]) const;

    VZ_RenderQTNode* FindLeaf(float x, float z);
    bool Contains(float x, float z) const;
    // The first hit of the ray with the ground as drawn, walking the leaves from start to end.
    bool Pick(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float fStartX, float fStartZ, float fEndX,
              float fEndZ, VZ_Vector3& vHit);

    // Counts for tests and benchmarks.
    int CountVisibleLeaves() const;

private:
    int ChildQuadrant(float x, float z) const;
    bool CulledByFrustum(const VZ_RenderQTView& xView, bool& bInsideFrustum) const;
};

// Bump allocation of render nodes in banks of 32768; nodes live until the next Reset.
class VZ_RenderQTBankManager {
public:
    static constexpr int kBankSize = 32768;

    VZ_RenderQTNode* Allocate();
    // Every bank's count back to 0 (once a frame, before the rebuild).
    void Reset();
    int GetBankCount() const { return static_cast<int>(m_xBanks.size()); }

private:
    struct Bank {
        std::vector<VZ_RenderQTNode> xNodes;
        int iUsed = 0;
    };
    std::vector<Bank> m_xBanks;  // newest first
};

// The bank manager the render trees allocate from.
VZ_RenderQTBankManager& RenderQTBanks();
}  // namespace VZR
