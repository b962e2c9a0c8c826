// One cell of the terrain quadtree: the course ground as a restricted quadtree of shared height
// vertices, centred on the world origin in the x-z plane.
//
// Every leaf is a square drawn and queried as a fan of eight triangles around its centre
// vertex; the midpoint of an edge is the finer neighbour's vertex when the neighbour across it
// has children, else the average of the edge's corners, so the ground stays continuous across
// a change of level. The tree is restricted (leaves sharing an edge differ by at most one
// level): Split balances coarser neighbours first and TryMerge refuses merges that would break
// it. No node is deeper than level 31.
//
// Orientation: +y up, +z north, +x east. Vertex slots: 0 NW (min x, max z), 1 NE, 2 SE,
// 3 SW (min x, min z), 4 centre. Children: 0 north-west quarter, 1 north-east, 2 south-east,
// 3 south-west (all four or none; child 0 decides). Neighbours: 0 N (across NW-NE), 1 E,
// 2 S, 3 W; the opposite of k is (k + 2) mod 4. A neighbour link refers to the adjacent node
// of the same level when one exists, else to the adjacent coarser leaf; null on the outer
// boundary.
//
// Owner: the course owns the root; nodes and vertices come from the program-wide pools
// (QTNodePool, QTVertexPool) and go back with FreeNode / FreeSubtree. The node owns its
// triangle mesh. Units: metres. Thread: main thread only; nothing is locked.
//
// The height queries (GetHeight, GetNormal) are called many times per physics substep: they
// walk the tree by comparisons only and allocate nothing.
#pragma once

#include <array>
#include <functional>
#include <vector>
#include <type_traits>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_ObjectPool.h"
#include "foundation/VZ_Vector3.h"
#include "terrain/VZ_QTHeightPath.h"
#include "terrain/VZ_QTVertex.h"

namespace VZR {
class VZ_BitReader;
class VZ_Entity;
class VZ_FaceMeshHeights;
class VZ_HeightBrushGrid;
class VZ_FileStream;
class VZ_QTSectionCursor;
struct VZ_Plane;
class VZ_TriMesh;

// Vertex slots, children and neighbour directions.
enum : int {
    VZ_QT_NW = 0,
    VZ_QT_NE = 1,
    VZ_QT_SE = 2,
    VZ_QT_SW = 3,
    VZ_QT_CENTRE = 4,
};
enum : int {
    VZ_QT_NORTH = 0,
    VZ_QT_EAST = 1,
    VZ_QT_SOUTH = 2,
    VZ_QT_WEST = 3,
};

// Bits of VZ_QTNode::m_wFlags.
enum : WORD {
    VZ_QTN_MERGEABLE = 0x01,      // set by the marking passes
    VZ_QTN_MERGE_TESTING = 0x02,  // only while TryMerge checks this family's neighbours
    VZ_QTN_DRAPED_BATCH = 0x04,   // the course keeps a draped triangle batch for this node
};

class VZ_QTNode {
public:
    static constexpr int kPerBlock = 32768;
    static constexpr bool kPoisonWhenFree = true;  // for the sanitizer: see VZ_ObjectPool
    static constexpr int kMaxLevel = 31;

    // Tests whether a point lies inside a line (the point-in-area test of the course features).
    using LineTest = std::function<bool(const VZ_Vector3&)>;
    // Receives the triangle mesh of each mesh node (VisitMeshNodes).
    using MeshVisitor = std::function<void(VZ_TriMesh*)>;

    VZ_QTVertex* m_apxVertices[5] = {};  // NW, NE, SE, SW, centre
    VZ_QTNode* m_apxChildren[4] = {};
    VZ_QTNode* m_apxNeighbours[4] = {};    // N, E, S, W
    SHORT m_sMinHeight = 0;                // lowest whole height below the node, less 1
    SHORT m_sMaxHeight = 0;                // highest whole height below the node, plus 1
    SHORT m_sLevel = 0;                    // 0 at the root
    WORD m_wFlags = 0;                     // VZ_QTN_*
    float m_fVariance = 0.0f;              // largest height error of the subtree
    VZ_TriMesh* m_pxTriMesh = nullptr;     // owned
    VZ_PoolLinks<VZ_QTNode> m_xPoolLinks;  // pool links; m_pxNextFree is the walk's queue link
                                           // while the node is in use

    bool HasChildren() const { return m_apxChildren[0] != nullptr; }
    const VZ_Vector3& Corner(int iSlot) const { return m_apxVertices[iSlot]->m_vPosition; }

    // ---- Pools, vertices and nodes ----------------------------------------------------------

    // A vertex at the position with the normal up and use count 1; null when no slot is had.
    static VZ_QTVertex* NewVertex(const VZ_Vector3& vPosition);
    // Lowers the use count; at 0 the vertex leaves the height layer's marked lists and goes
    // back to the pool.
    static void ReleaseVertex(VZ_QTVertex* pxVertex);
    // A cleared node (every reference null, level 0, flags 0); null when no slot is had.
    static VZ_QTNode* NewNode();
    // Releases the node's five vertices (corners in slot order, then the centre), destroys its
    // triangle mesh and returns it to the pool. Its children are not touched.
    static void FreeNode(VZ_QTNode* pxNode);
    // Frees every descendant, deepest first. The node stays, its child links keep their old
    // values: the caller frees or clears it next.
    static void FreeSubtree(VZ_QTNode* pxNode);
    // Frees the whole tree (root included) at once when it holds every live node and vertex of
    // the pools: meshes deleted, marked vertices reported to the hook, the pools emptied
    // wholesale. False, with only the meshes gone, when anything else lives in the pools; the
    // caller then frees node by node.
    static bool FreeWholeTree(VZ_QTNode* pxRoot);

    // Link to the height layer's marked lists (told when a marked vertex dies, with list 0 or
    // 1). Set once by the layer at start-up; null does nothing.
    using VertexUnmarkHook = void (*)(VZ_QTVertex* pxVertex, int iList);
    static void SetVertexUnmarkHook(VertexUnmarkHook pfnHook);

    // ---- Building --------------------------------------------------------------------------

    // Builds a fresh flat tree on this (newly taken) node from the course's bounds: a square
    // of 256 D metres about the origin (D the smallest power of two above the bounds' largest
    // 128-metre cell index), with 32-metre leaves over the course. False when the pools gave
    // no vertex for a corner: the root is then unusable and the caller frees it.
    bool InitialiseRoot(VZ_Entity& xCourse);
    // The width of the root InitialiseRoot makes for a course of these bounds.
    static float RootWidthFor(const VZ_AABB& xCourseBounds);
    // Fills a tree just built by InitialiseRoot from an older tree of the same course: the
    // older subdivision below each matching 128-metre node is copied and every vertex resampled
    // from the old ground. The caller frees the old tree afterwards.
    static void CopyFrom(VZ_QTNode* pxNewRoot, VZ_QTNode* pxOldRoot);

    // ---- Structure -------------------------------------------------------------------------

    // x and z from the SW to the NE corner; y from the minimum height - 1 to the maximum + 1.
    void GetBounds(VZ_AABB& xOut) const;
    float GetWidth() const { return Corner(VZ_QT_NE).x - Corner(VZ_QT_NW).x; }
    int GetMaxLevel() const;
    // The node at most depth levels down holding (x, z) (ends included, children tried in
    // order), or this node when none of its children does; null outside.
    VZ_QTNode* FindNode(float x, float z, int iDepth);
    // The leaf holding the point by the centre comparisons of GetHeight; null outside.
    VZ_QTNode* FindLeaf(float x, float z);
    // The vertex standing at exactly (x, z), a corner or centre of one of the leaves meeting
    // there; null when none does.
    VZ_QTVertex* FindVertexAt(float x, float z) const;
    // Halvings of b (in whole hundredths) until it is no longer above a; 0 when b <= a.
    static int LevelsForSize(float fSizeA, float fSizeB);
    // Counts the nodes whose rounded width is at most the size, not descending below them.
    void CountMeshNodes(float fSize, int& iCounter) const;
    // Hands the mesh of every node whose rounded width equals the size to the visitor.
    void VisitMeshNodes(float fSize, const MeshVisitor& fnVisitor);
    // Nodes overlapping the box: split down while wider than the size; the others are marked
    // (VZ_QTN_DRAPED_BATCH, variance + 1) and the first four stored in the array.
    void CollectNodesInBox(const VZ_AABB& xBox, int& iCounter, VZ_QTNode* apxNodes[4], float fSize);

    // Refinement for the edits (with neighbour balancing).
    void SplitInBoxToWidth(const VZ_AABB& xBox, float fWidth);
    void SplitAtPointToLevel(float x, float z, int iLevel);
    void SplitAtPointToWidth(float x, float z, float fWidth);

    void SetAllHeights(float y);
    // Leaves vertices in either marked list unchanged.
    void SetUnmarkedHeights(float y);
    void ClearInsideMarks();
    // Unmarked centres and edge midpoints of nodes in the box whose four corners all have a
    // pending delta take the mean of their corners' deltas, parents before children.
    void SpreadDeltas(const VZ_AABB& xBox);
    void ClearPoolLinks();

    // ---- Triangle meshes (VZ_QTNode_Meshes.cpp) ------------------------------------------

    // Destroys every triangle mesh of the subtree and clears the references.
    void FreeTriMeshes();
    // Appends the mesh nodes whose square lies in the box (widened by 0.001) and whose box is
    // not outside the planes; nodes without a mesh are descended while their rounded width is
    // at least the minimum.
    void CollectVisibleMeshNodes(const VZ_AABB& xBox, std::vector<VZ_QTNode*>& xList, float fMinWidth,
                                 const VZ_Plane axPlanes[6]);
    void CollectMeshNodes(std::vector<VZ_QTNode*>& xList, float fMinWidth);
    // The node holding a mesh whose square contains the point (ends included), or null.
    VZ_QTNode* FindMeshNode(float x, float z);
    // The leaf's own fan as triangles (centre, rim point, next rim point), the rim running NW,
    // N midpoint (finer neighbour), NE, E, SE, S, SW, W, back to NW; for a parent, every leaf's.
    void CollectLeafFans(std::vector<std::array<const VZ_QTVertex*, 3>>& xOut) const;
    // The rim of this node as a leaf: NW, N midpoint when the N neighbour has children, NE, E
    // midpoint, SE, S midpoint, SW, W midpoint, and NW again; the number of points (5 to 9).
    int GetLeafRim(const VZ_QTVertex* apxOut[9]) const;

    // ---- Height queries --------------------------------------------------------------------

    // Ground height at (x, z) from this node down (normally the root); 0 outside. Exact: the
    // leaf's triangle plane as a downward ray test; the highest corner for a triangle that is
    // degenerate seen from above.
    float GetHeight(float x, float z) const;
    // The corner normals interpolated bilinearly; nothing is written outside.
    void GetNormal(float x, float z, VZ_Vector3& vOut) const;
    // The height found by moving across neighbours from this node; 0 when a needed neighbour is
    // missing.
    float GetHeightNear(float x, float z) const;
    // GetHeight for queries that follow a path (a rolling ball, a line of samples), called on
    // the root: a point in the last leaf's square goes straight to its fan, reusing what the
    // last triangle's corners decide when it falls in it again; else the search moves across
    // neighbours from the last leaf, so nearby points cost no walk from the root (a point far
    // from it starts there at once). The same bits as GetHeight: the leaf reached is the one
    // GetHeight's descent picks, edges and corners included, and the triangle and its plane
    // are computed alike. The path starts empty and is reset by the caller when the tree is
    // split, merged or freed or its heights change.
    float GetHeightAlong(float x, float z, VZ_QTHeightPath& xPath) const
    {
        if (xPath.Holds(x, z) && VZ_QTHeightPath::Triangle(x - xPath.fCentreX, z - xPath.fCentreZ) == xPath.iTriangle)
            return xPath.Height(x, z);
        return HeightAlongElsewhere(x, z, xPath);
    }
    // Deepest node holding (x, z) (ends included, first child in order that holds it); null
    // outside.
    VZ_QTNode* FindContainingLeaf(float x, float z);
    // The height layer's mark weight interpolated bilinearly, 0 to 1; 0 outside.
    float GetMarkWeight(float x, float z) const;
    // First contact ahead of the origin (ray parameter t >= 0) of the ray with the ground in the
    // cells crossed by the segment from start to end (x, z); 1 with the point, else 0. Called
    // on the root.
    int SweepSegment(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float fStartX, float fStartZ, float fEndX,
                     float fEndZ, VZ_Vector3& vOut) const;

    // ---- Split, merge, variance and normals ------------------------------------------------

    // Makes a leaf a parent of four, first splitting coarser neighbours. Refused (the leaf
    // unchanged) at level 31, when the pools run dry, when a neighbour could not be balanced,
    // or when a node budget is given and fewer than four nodes remain in it (every split,
    // forced ones included, takes four). True when the node has children afterwards.
    bool Split(int* piNodeBudget = nullptr);
    // Splits every leaf whose square meets the box (x and z, edges included) until it is no
    // wider than the width: the ground under an imported drawing's face mesh gets vertices to
    // carry the drawing's heights, a box inside one cell included. False when a split was
    // refused (the pools ran dry); what was split stays.
    bool RefineUnderBox(const VZ_AABB& xBox, float fWidth);
    // Refines the leaves under a height brush grid before its heights are written: a leaf with a
    // vertex in the grid's box is split when it is 10 cells wide or more, or more than 2 cells
    // wide and the grid stands further above its surface than the tolerance; its children are
    // treated the same. The number of splits.
    int ApplyHeightGrid(const VZ_HeightBrushGrid& xGrid, float fTolerance);
    // The heights of a drawing's face mesh placed with its origin at (x offset, z offset): every
    // live vertex over the placed mesh's box takes the mesh's height where a triangle lies under
    // it (a vertex between the triangles keeps its own); then the tree is simplified where the
    // ground is flat enough (threshold 0.1) and the normals over the placed box refreshed.
    void ImportFaceMeshHeights(VZ_FaceMeshHeights& xMesh, float fOffsetX, float fOffsetZ);
    // Merges mergeable children bottom-up where the neighbours allow.
    void TryMerge();
    // Sets VZ_QTN_MERGEABLE where the variance is within the threshold and every child has it.
    // The level is not used.
    void MarkMergeable(float fThreshold, int iLevel);
    void MarkMergeableInLine(float fThreshold, int iLevel, const LineTest& fnInside, const VZ_AABB& xBox);
    void MarkMergeableOutsideLine(float fThreshold, int iLevel, const LineTest& fnInside, const VZ_AABB& xBox);

    // ---- Vertices chosen by a line ----------------------------------------------------------
    // Each walks the nodes overlapping the box (x and z, ends included) and their children and
    // looks at every vertex slot. The list choice 0 puts a vertex into the first marked list
    // (flag VZ_QTV_FIRST_MARKED), 1 into the second (VZ_QTV_SECOND_MARKED); a vertex already
    // carrying that flag is not added twice. Walks that can meet a shared vertex through
    // several nodes stamp it with the serial (VZ_HeightLayer::NextTerrainEditSerial) and skip
    // it when they meet it again.

    // Vertices inside the line and not in the first list.
    void CollectVerticesInSpline(const VZ_AABB& xBox, const LineTest& fnInside, int iList,
                                 std::vector<VZ_QTVertex*>& xList);
    // As CollectVerticesInSpline, once per vertex by the serial.
    void CollectVerticesInLine(const VZ_AABB& xBox, const LineTest& fnInside, int iList, SHORT sSerial,
                               std::vector<VZ_QTVertex*>& xList);
    // Vertices inside the line that are neither first-marked nor already found inside a line
    // (VZ_QTV_INSIDE_LINE), which they then are; once per vertex by the serial.
    void CollectVerticesInLineBox(const VZ_AABB& xBox, const LineTest& fnInside, int iList, SHORT sSerial,
                                  std::vector<VZ_QTVertex*>& xList);
    // As CollectVerticesInLineBox without setting VZ_QTV_INSIDE_LINE.
    void CollectVerticesInLineBoxNoMark(const VZ_AABB& xBox, const LineTest& fnInside, int iList, SHORT sSerial,
                                        std::vector<VZ_QTVertex*>& xList);
    // Vertices inside the line, not found inside a line before, take the height.
    void EditVerticesInLine(float fHeight, const VZ_AABB& xBox, const LineTest& fnInside);
    // Vertices inside the line take the height; every vertex met is stamped with the serial
    // and met once.
    void SetHeightsInLine(const VZ_AABB& xBox, const LineTest& fnInside, float fHeight, SHORT sSerial);

    // Minimum, maximum and variance of the subtree, bottom-up.
    void RecomputeHeights();
    void RecomputeMinMax();
    void PropagateVariance();
    // Frees the four (leaf) children and points the neighbours that saw them back at this
    // node, without the neighbour checks of TryMerge: for undoing splits whose families are
    // known, deepest first (the ground cut round the cups at the end of play).
    void MergeChildren();
    // Recomputes the normals of the vertices of nodes overlapping the box in x and z; without
    // force a vertex already computed this frame (game-clock frame count) is left.
    void RefreshNormals(const VZ_AABB& xBox, bool bForce);
    // The forced pass over the whole tree with the stamp given: what RefreshNormals(everything,
    // true) does at that frame, for a pass off the main thread (VZ_QTNormalsJob).
    void RefreshAllNormals(INT iFrame);
    // The vertex's normal from eight heights sampled 1 cm round it (less in a node under 2 cm
    // wide), each found from this node across its neighbours and down; stamped with the frame.
    void ComputeVertexNormal(int iSlot);

    // ---- Course file ------------------------------------------------------------------------

    // Writes this node's record (kind 4 for the root, else its child index) and its children's.
    // False when a write failed.
    bool WriteVertices(VZ_FileStream& xStream, int iKind) const;
    // Reads a record of the current section into this node's vertices, splits on its byte and
    // reads the children's records. False on a short or bad read.
    bool ReadVertices(VZ_QTSectionCursor& xCursor, int iKind);
    // The older section: the split bitstream, then the heights in ownership order.
    bool ReadSplits(VZ_BitReader& xBits, VZ_QTSectionCursor& xCursor);
    bool ReadHeights(VZ_QTSectionCursor& xCursor);

private:
    // GetHeightNear for the forced normal pass (VZ_QTNode_Normals.cpp).
    class NormalSampler;
    // The forced normal pass: this node's vertices not yet done, last slot first, then the
    // children, last first; each vertex computed is flagged and listed.
    void RefreshNormalsOnce(const VZ_AABB& xBox, NormalSampler& xSampler, INT iFrame, std::vector<VZ_QTVertex*>& xDone);
    void ForcedNormals(const VZ_AABB& xBox, INT iFrame);
    // The leaf GetHeightNear takes the height from; null where it gives 0.
    const VZ_QTNode* NearLeaf(float x, float z) const;
    const VZ_QTNode* DescendTo(float x, float z) const;
    float LeafHeight(float x, float z) const;
    VZ_Vector3 EdgeMidpoint(int iDirection) const;
    // Where an edge's midpoint comes from: the finer neighbour's vertex (pvB null) or the two
    // corners it is the average of. Likewise for a rim code of QTDetail::kLeafTriangleRim.
    void EdgeMidpointSource(int iDirection, const VZ_Vector3*& pvA, const VZ_Vector3*& pvB) const;
    // GetHeightAlong when the point leaves the kept triangle: finds the leaf and keeps the
    // triangle.
    float HeightAlongElsewhere(float x, float z, VZ_QTHeightPath& xPath) const;
    void RimPointSource(int iRim, const VZ_Vector3*& pvA, const VZ_Vector3*& pvB) const;
    bool ContainsXZ(float x, float z) const;
    bool OverlapsXZ(const VZ_AABB& xBox) const;
    void LinkChildren(VZ_QTNode* apxChildren[4]);
    bool ShareVertices(VZ_QTNode* apxChildren[4]);
    bool NeighboursAllowMerge();
    void FixMinMaxFromVertices();
    void ResampleFrom(const VZ_QTNode* pxOld);
    static void CopyMatching(VZ_QTNode* pxOld, VZ_QTNode* pxNewRoot);
};

static_assert(std::is_default_constructible_v<VZ_QTNode> && std::is_copy_assignable_v<VZ_QTNode>,
              "pool elements are constructed by their block and cleared on taking");

// True when the box is not empty and the point's x and z lie within it, ends included.
bool BoxContainsPointXZ(const VZ_AABB& xBox, const VZ_Vector3& vPoint);

// The program-wide terrain node pool (32768 nodes a block).
VZ_ObjectPool<VZ_QTNode>& QTNodePool();
}  // namespace VZR
