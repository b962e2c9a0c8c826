// A node of the spatial index of course content over the ground plane (x, z); the root is a
// node like any other.
//
// Two trees are built over the terrain's square when a course is prepared for play: the object
// tree (placed objects and trees in the main lists, grass in the second lists) answers the
// round's radius queries, the shadow-caster query, the reflection's visibility passes and the
// physics world's box query; the line tree (surface lines) answers which surface lies under a
// point. An inner node keeps the lists it had before it was split, so the root's lists hold
// every entity of the tree; a leaf holds the entities whose boxes touch its square.
//
// Queries mark the entities they visit with the entity's 8-bit query mark of their kind, so an
// entity filed in several leaves is handled once per query. The tree keeps the mark values
// itself, per kind, on the node the query is asked of (the root): a query whose stamp differs
// from the previous one of its kind starts a new generation, the same stamp continues it.
// Generations run 1 to 255; when they wrap, that kind of mark is cleared on every entity of the
// tree, and entities are cleared as they are filed, so no stale mark ever makes a query skip an
// entity. An entity's marks serve the one tree whose queries mark it.
//
// Nodes come from the program-wide node pool (AllocSpatialNode, FreeSpatialNode) and are
// constructed once, when the pool makes a block. Entities and lines are borrowed. What the tree
// needs of the layers above (lines, placed kinds, tree lists, the terrain) comes through the
// VZ_EntityQuadTreeLinks given to the root.
//
// Units: metres, y up; corners are (x, z) pairs. Thread: main thread only. Lookups and passes
// allocate nothing once the output lists have grown to their largest count.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_EntityList.h"
#include "foundation/VZ_ObjectPool.h"
#include "foundation/VZ_PlaneList.h"
#include "foundation/VZ_Vector2.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Entity;
class VZ_EntityQuadTreeLinks;
class VZ_EntityRegistry;
class VZ_QTNode;

class VZ_EntityQuadTree {
public:
    static constexpr int kNodesPerBlock = 32768;
    static constexpr bool kPoisonWhenFree = true;  // for the sanitizer: see VZ_ObjectPool

    // The round's render: placed objects (main lists) or grass (second lists) near a centre.
    struct RadiusQuery {
        VZ_EntityList* m_pxOutput = nullptr;  // ordinary objects
        VZ_EntityList* m_pxFading = nullptr;  // objects whose GetViewFade is non-zero
        BYTE m_uMark = 0;  // the frame's stamp: the same again goes on (nothing twice); 0 starts afresh
        const VZ_PlaneList* m_pxPlanes = nullptr;         // null: the camera frustum below
        const VZ_PlaneList* m_pxCameraFrustum = nullptr;  // null as well: nothing is culled
        VZ_Vector3 m_vCentre{};
        float m_fRadius = 0.0f;
        INT m_iFlag = 0;  // set: tree instances with an exclusion word skip the lists
    };

    // The shadow maps' caster query.
    struct ShadowQuery {
        VZ_EntityList* m_pxOutput = nullptr;
        BYTE m_uMark = 0;
        const VZ_PlaneList* m_pxPlanes[2] = {nullptr, nullptr};  // null culls nothing
        VZ_Vector3 m_vCentre{};
        float m_fRadius = 0.0f;
        INT m_iUseRadius = 0;
    };

    // The node whose bounding sphere reaches farthest along a direction.
    struct FarthestQuery {
        const VZ_PlaneList* m_pxPlanes = nullptr;  // null culls nothing
        VZ_Vector3 m_vOrigin{};
        VZ_Vector3 m_vDirection{};
        float m_fBestDistance = -1e30f;  // in and out
        VZ_Vector3 m_vBestPoint{};
        VZ_EntityQuadTree* m_pxBestNode = nullptr;
    };

    // The camera and view distance of a visibility pass (the reflection's draw distance D).
    struct View {
        VZ_Vector3 m_vPosition{};
        VZ_Vector3 m_vForward{0.0f, 0.0f, 1.0f};
        VZ_Vector3 m_vRight{1.0f, 0.0f, 0.0f};
        VZ_Vector3 m_vUp{0.0f, 1.0f, 0.0f};
        float m_fFieldOfView = 0.0f;                      // radians
        const VZ_PlaneList* m_pxFrustum = nullptr;        // the camera's; null culls nothing
        float m_fDistance = 250.0f;                       // D, metres
        VZ_EntityRegistry* m_pxCourseRegistry = nullptr;  // its moving entities join the objects pass
    };

    VZ_EntityQuadTree();
    VZ_EntityQuadTree(const VZ_EntityQuadTree&) = delete;
    VZ_EntityQuadTree& operator=(const VZ_EntityQuadTree&) = delete;

    // Structure.
    void SetSquare(float fMinX, float fMinZ, float fMaxX, float fMaxZ);
    void SetTerrainNode(VZ_QTNode* pxNode) { m_pxTerrainNode = pxNode; }
    // Gives the node and its whole subtree the links to the layers above.
    void SetLinks(const VZ_EntityQuadTreeLinks* pxLinks);
    void AddMain(VZ_Entity* pxEntity);
    void AddSecondary(VZ_Entity* pxEntity);
    // Four children from the node pool; false (the node unchanged) when the node has children
    // already or the pool cannot supply all four.
    bool Split();
    // Splits down to leaves no wider than fSize, handing each child the entities whose boxes
    // touch its square.
    void Subdivide(float fSize);
    // y of the bounds from the terrain and the entities, then centre, half extents and radius.
    void RecalculateBounds();
    // Gives the children back to the pool (each emptied first) and clears both lists.
    void FreeNode();
    // How many times a node of the tree gave its children back (FreeNode) or took a square
    // (SetSquare), counted on the root: while the count stays, every chain of children down the
    // tree is still there and every node keeps its square (a split only adds children to a
    // leaf). The pool's taking a node does not reset its count, so a root given back and taken
    // again goes on counting.
    unsigned GetReshapeCount() const { return m_pxRoot->m_uReshapes; }

    // Lookups. A point on a square's edge belongs to it.
    VZ_EntityQuadTree* DescendToLeaf(float x, float z);
    VZ_EntityQuadTree* FindLeaf(float x, float z, int iDepth);
    // The line under the point on the line tree: lines added later lie on top; overlay lines
    // (type 19) count only when asked for. A leaf with one line gives it without a test. A point
    // strictly inside the leaf of the node's last lookup skips the descent.
    VZ_Entity* FindSurfaceAt(const VZ_Vector3& vPoint, bool bIncludeOverlays);

    // Queries.
    void QueryBox(const VZ_AABB& xBox, VZ_EntityList* pxOutput, BYTE uMark);
    void QueryRadius(const RadiusQuery& xQuery, int iTreeList);
    void QueryRadiusSecondary(const RadiusQuery& xQuery, int iTreeList);
    void QueryShadowCasters(const ShadowQuery& xQuery);
    void GetVisibleBounds(const VZ_PlaneList* pxPlanes, VZ_AABB* pxBox);
    void FindFarthestAlong(FarthestQuery* pxQuery);
    // Reflection passes: tree instances within D go to their models' list 4, other objects to
    // the output.
    void GatherVisibleTrees(const VZ_AABB& xCourseBox, const View& xView);
    void GatherVisibleObjects(const VZ_AABB& xCourseBox, const View& xView, VZ_EntityList* pxOutput);

    // Corners A (min x, max z), B (max x, max z), C (max x, min z), D (min x, min z).
    const VZ_Vector2& CornerA() const { return m_vCornerA; }
    const VZ_Vector2& CornerB() const { return m_vCornerB; }
    const VZ_Vector2& CornerC() const { return m_vCornerC; }
    const VZ_Vector2& CornerD() const { return m_vCornerD; }
    VZ_EntityQuadTree* GetChild(int i) const { return m_apxChildren[i]; }
    bool HasChildren() const { return m_apxChildren[0] != nullptr; }
    const VZ_EntityList& GetMainList() const { return m_xMainList; }
    const VZ_EntityList& GetSecondList() const { return m_xSecondList; }
    VZ_QTNode* GetTerrainNode() const { return m_pxTerrainNode; }
    const VZ_AABB& GetBounds() const { return m_xBounds; }
    const VZ_Vector3& GetCentre() const { return m_vCentre; }
    const VZ_Vector3& GetHalfExtents() const { return m_vHalfExtents; }
    float GetRadius() const { return m_fRadius; }

    // Node pool links (VZ_ObjectPool).
    VZ_PoolLinks<VZ_EntityQuadTree> m_xPoolLinks;

private:
    friend VZ_EntityQuadTree* AllocSpatialNode();

    // Kinds of marked query; the two visibility passes share the entity's mark 3.
    enum MarkSlot {
        SLOT_SHADOW,
        SLOT_RADIUS,
        SLOT_BOX,
        SLOT_TREES,
        SLOT_OBJECTS,
        SLOT_COUNT,
    };
    struct MarkState {
        BYTE m_uGeneration = 0;  // 0 before the first query; then 1 to 255
        BYTE m_uLastStamp = 0;
        bool m_bStarted = false;
    };

    bool ContainsXZ(float x, float z) const;
    VZ_EntityQuadTree* LeafForSurface(float x, float z);
    void PrepareForUse();
    void DistributeTo(VZ_EntityQuadTree* pxChild) const;
    BYTE BeginQuery(MarkSlot eSlot, BYTE uStamp);
    BYTE BeginPass(MarkSlot eSlot);
    BYTE NextGeneration(MarkSlot eSlot);
    void ClearMarks(int iMarkKind);
    int PlacedKind(VZ_Entity* pxEntity) const;
    bool IsTreeInstance(VZ_Entity* pxEntity) const;

    void RadiusWalk(const RadiusQuery& xQuery, BYTE uMark, int iTreeList, bool bSecondary);
    void RadiusVisit(const RadiusQuery& xQuery, BYTE uMark, int iTreeList, bool bSecondary, float fDistSq);
    void BoxWalk(const VZ_AABB& xBox, VZ_EntityList* pxOutput, BYTE uMark);
    void ShadowWalk(const ShadowQuery& xQuery, BYTE uMark);
    void ShadowVisit(const ShadowQuery& xQuery, BYTE uMark, bool bPartial);
    void CollectVisibleTrees(const VZ_AABB& xQueryBox, const View& xView, BYTE uPass);
    void CollectVisibleObjects(const VZ_AABB& xQueryBox, const View& xView, BYTE uPass, VZ_EntityList* pxOutput);

    VZ_Vector2 m_vCornerA;
    VZ_Vector2 m_vCornerB;
    VZ_Vector2 m_vCornerC;
    VZ_Vector2 m_vCornerD;
    VZ_EntityQuadTree* m_apxChildren[4];
    VZ_EntityList m_xMainList;
    VZ_EntityList m_xSecondList;
    VZ_QTNode* m_pxTerrainNode;
    VZ_AABB m_xBounds;
    VZ_Vector3 m_vCentre;
    VZ_Vector3 m_vHalfExtents;
    float m_fRadius;
    const VZ_EntityQuadTreeLinks* m_pxLinks;  // the tree's, handed on to split-off children
    VZ_EntityQuadTree* m_pxRoot;              // the root of the node's tree; the node itself for a root
    unsigned m_uReshapes = 0;                 // on a root: see GetReshapeCount
    // On the node FindSurfaceAt is asked of: the leaf its last lookup ended at, and the tree's
    // reshape count then.
    VZ_EntityQuadTree* m_pxLastLeaf;
    unsigned m_uLastLeafReshapes = 0;
    MarkState m_axMarks[SLOT_COUNT];  // used on the node queries are asked of
};

// The program-wide node pool (blocks of 32768 nodes). The application adds its first block at
// start-up and frees all blocks at shutdown.
VZ_ObjectPool<VZ_EntityQuadTree>& SpatialNodePool();
// A node from the pool with no children, no terrain node, no links and fresh marks (its lists
// are those left by FreeNode: empty); null when no block can be made.
VZ_EntityQuadTree* AllocSpatialNode();
// Empties the node (FreeNode) and gives it back to the pool; null is ignored.
void FreeSpatialNode(VZ_EntityQuadTree* pxNode);
}  // namespace VZR
