// Terrain quadtree: pools, vertex and node lifetimes, structural queries and the refinement
// helpers of the edits.
#include "terrain/VZ_QTNode.h"

#include "terrain/VZ_TriMesh.h"

#include <cmath>

#include "terrain/VZ_QTNodeDetail.h"

namespace VZR {
namespace {
// Null until SetVertexUnmarkHook is called, so each use tests it first and vertices can be freed
// before a hook exists.
VZ_QTNode::VertexUnmarkHook s_pfnVertexUnmarkHook = nullptr;

long RoundedWidth(float fWidth)
{
    // Edges are float differences, so a width of 31.99998 must still count as 32 for the equality
    // test in VisitMeshNodes.
    return std::lround(fWidth);
}
}  // namespace

VZ_ObjectPool<VZ_QTNode>& QTNodePool()
{
    // Built on the first call, so static objects elsewhere can use the pool whatever their
    // construction order.
    static VZ_ObjectPool<VZ_QTNode> s_xPool(VZ_QTNode::kPerBlock);
    return s_xPool;
}

bool BoxContainsPointXZ(const VZ_AABB& xBox, const VZ_Vector3& vPoint)
{
    return !xBox.IsEmptyX() && xBox.ContainsPoint2D(vPoint.x, vPoint.z);
}

void VZ_QTNode::SetVertexUnmarkHook(VertexUnmarkHook pfnHook)
{
    s_pfnVertexUnmarkHook = pfnHook;
}

VZ_QTVertex* VZ_QTNode::NewVertex(const VZ_Vector3& vPosition)
{
    VZ_QTVertex* pxVertex = QTVertexPool().TakeCleared();
    if (!pxVertex) return nullptr;
    pxVertex->m_vPosition = vPosition;
    pxVertex->m_vNormal = VZ_Vector3(0.0f, 1.0f, 0.0f);
    // This one use belongs to the caller's slot. Another node sharing the vertex must raise the
    // count, because FreeNode releases once per slot.
    pxVertex->m_iUseCount = 1;
    return pxVertex;
}

void VZ_QTNode::ReleaseVertex(VZ_QTVertex* pxVertex)
{
    // The decrement sits in the condition: null skips it, and a vertex still held by another slot
    // stops here with its count lowered.
    if (!pxVertex || --pxVertex->m_iUseCount > 0) return;
    // The hook runs before the slot goes back, while the vertex is still intact. A vertex carrying
    // both flags is reported twice, once per list.
    if (s_pfnVertexUnmarkHook) {
        if (pxVertex->m_wFlags & VZ_QTV_FIRST_MARKED) s_pfnVertexUnmarkHook(pxVertex, 0);
        if (pxVertex->m_wFlags & VZ_QTV_SECOND_MARKED) s_pfnVertexUnmarkHook(pxVertex, 1);
    }
    QTVertexPool().Give(pxVertex);
}

VZ_QTNode* VZ_QTNode::NewNode()
{
    return QTNodePool().TakeCleared();
}

void VZ_QTNode::FreeNode(VZ_QTNode* pxNode)
{
    if (!pxNode) return;
    for (VZ_QTVertex*& pxVertex : pxNode->m_apxVertices) {
        ReleaseVertex(pxVertex);
        pxVertex = nullptr;
    }
    delete pxNode->m_pxTriMesh;
    pxNode->m_pxTriMesh = nullptr;
    QTNodePool().Give(pxNode);
}

void VZ_QTNode::FreeSubtree(VZ_QTNode* pxNode)
{
    if (!pxNode || !pxNode->HasChildren()) return;
    // Two loops, because the recursion reads each child's own links and so needs the children
    // still live. Afterwards HasChildren is still true here, so a second call would free the same
    // nodes again.
    for (VZ_QTNode* pxChild : pxNode->m_apxChildren) FreeSubtree(pxChild);
    for (VZ_QTNode* pxChild : pxNode->m_apxChildren) FreeNode(pxChild);
}

namespace {
// Deletes the subtree's meshes; counts its nodes and the vertex references of their slots.
void DropMeshesAndCount(VZ_QTNode* pxNode, int& iNodes, long long& iSlots)
{
    delete pxNode->m_pxTriMesh;
    pxNode->m_pxTriMesh = nullptr;
    ++iNodes;
    // A vertex shared by three nodes adds 3 here, which matches its use count of 3.
    for (const VZ_QTVertex* pxVertex : pxNode->m_apxVertices) iSlots += pxVertex ? 1 : 0;
    if (pxNode->HasChildren())
        for (VZ_QTNode* pxChild : pxNode->m_apxChildren) DropMeshesAndCount(pxChild, iNodes, iSlots);
}
}  // namespace

bool VZ_QTNode::FreeWholeTree(VZ_QTNode* pxRoot)
{
    if (!pxRoot) return true;
    int iNodes = 0;
    long long iSlots = 0;
    DropMeshesAndCount(pxRoot, iNodes, iSlots);
    // If the tree has 85 nodes and the pool 90 live ones, another tree exists and emptying the
    // pool would destroy it. The nodes and vertices are still untouched, and the mesh pointers are
    // null, so FreeNode can follow.
    if (iNodes != QTNodePool().LiveCount()) return false;
    // Every use count comes from a node slot: when the live vertices' counts add up to the
    // tree's slots, no vertex lives outside it. Free vertices have a use count of 0.
    long long iUses = 0;
    for (auto* pxBlock = QTVertexPool().Head(); pxBlock; pxBlock = pxBlock->m_pxNext)
        for (int i = 0; i < pxBlock->m_iTail; ++i) iUses += pxBlock->m_pxElements[i].m_iUseCount;
    if (iUses != iSlots) return false;
    // Starts only after both checks have passed, since it wipes the use counts that ReleaseVertex
    // would need for freeing node by node.
    for (auto* pxBlock = QTVertexPool().Head(); pxBlock; pxBlock = pxBlock->m_pxNext) {
        for (int i = 0; i < pxBlock->m_iTail; ++i) {
            VZ_QTVertex& xVertex = pxBlock->m_pxElements[i];
            if (xVertex.m_iUseCount <= 0) continue;
            // Keeps free vertices at 0, which the sum above relies on the next time a tree is
            // freed.
            xVertex.m_iUseCount = 0;
            if (s_pfnVertexUnmarkHook) {
                if (xVertex.m_wFlags & VZ_QTV_FIRST_MARKED) s_pfnVertexUnmarkHook(&xVertex, 0);
                if (xVertex.m_wFlags & VZ_QTV_SECOND_MARKED) s_pfnVertexUnmarkHook(&xVertex, 1);
            }
        }
    }
    QTVertexPool().GiveAll();
    QTNodePool().GiveAll();
    return true;
}

// ---- Structure ------------------------------------------------------------------------------

bool VZ_QTNode::ContainsXZ(float x, float z) const
{
    const VZ_Vector3& vSW = Corner(VZ_QT_SW);
    const VZ_Vector3& vNE = Corner(VZ_QT_NE);
    // Edges count as inside, so a point on a shared edge lies in both cells and
    // SplitAtPointToLevel refines both sides.
    return !(x < vSW.x || z < vSW.z || x > vNE.x || z > vNE.z);
}

bool VZ_QTNode::OverlapsXZ(const VZ_AABB& xBox) const
{
    const VZ_Vector3& vSW = Corner(VZ_QT_SW);
    const VZ_Vector3& vNE = Corner(VZ_QT_NE);
    return !(xBox.m_vMin.x > vNE.x || xBox.m_vMax.x < vSW.x || xBox.m_vMin.z > vNE.z || xBox.m_vMax.z < vSW.z);
}

void VZ_QTNode::GetBounds(VZ_AABB& xOut) const
{
    const VZ_Vector3& vSW = Corner(VZ_QT_SW);
    const VZ_Vector3& vNE = Corner(VZ_QT_NE);
    // The subtraction is done in int, so even a minimum of -32768 does not wrap before the
    // conversion.
    xOut.m_vMin = VZ_Vector3(vSW.x, static_cast<float>(m_sMinHeight - 1), vSW.z);
    xOut.m_vMax = VZ_Vector3(vNE.x, static_cast<float>(m_sMaxHeight + 1), vNE.z);
}

int VZ_QTNode::GetMaxLevel() const
{
    // Levels count from the root, not from this node: a leaf at level 5 returns 5 when asked
    // directly.
    if (!HasChildren()) return m_sLevel;
    int iDeepest = m_sLevel;
    for (const VZ_QTNode* pxChild : m_apxChildren) {
        const int iLevel = pxChild->GetMaxLevel();
        if (iLevel > iDeepest) iDeepest = iLevel;
    }
    return iDeepest;
}

VZ_QTNode* VZ_QTNode::FindNode(float x, float z, int iDepth)
{
    // x from NW to NE, z from SW to NW.
    if (x < Corner(VZ_QT_NW).x || x > Corner(VZ_QT_NE).x || z < Corner(VZ_QT_SW).z || z > Corner(VZ_QT_NW).z)
        return nullptr;
    // Only an exact 0 stops the descent, so a negative depth runs down to a leaf.
    if (iDepth == 0 || !HasChildren()) return this;
    for (VZ_QTNode* pxChild : m_apxChildren) {
        if (VZ_QTNode* pxFound = pxChild->FindNode(x, z, iDepth - 1)) return pxFound;
    }
    return this;
}

VZ_QTNode* VZ_QTNode::FindLeaf(float x, float z)
{
    return const_cast<VZ_QTNode*>(DescendTo(x, z));
}

VZ_QTVertex* VZ_QTNode::FindVertexAt(float x, float z) const
{
    // A descent picks one leaf, and a vertex may be an edge midpoint that this leaf does not hold.
    // Probing diagonally to all four sides reaches the other leaves meeting there; probes outside
    // the tree are skipped.
    constexpr float kNudge = 1.0f / 64.0f;
    for (const float dx : {-kNudge, kNudge}) {
        for (const float dz : {-kNudge, kNudge}) {
            const VZ_QTNode* pxLeaf = DescendTo(x + dx, z + dz);
            if (!pxLeaf) continue;
            // There is no tolerance: the caller must pass the coordinates exactly as the vertex
            // stores them.
            for (VZ_QTVertex* pxVertex : pxLeaf->m_apxVertices)
                if (pxVertex && pxVertex->m_vPosition.x == x && pxVertex->m_vPosition.z == z) return pxVertex;
        }
    }
    return nullptr;
}

int VZ_QTNode::LevelsForSize(float fSizeA, float fSizeB)
{
    // For sizes 32 and 100 this compares 3200 with 10000, which halves to 5000 and then 2500,
    // giving 2 levels.
    const int32_t iA = QTDetail::TruncateToInt(fSizeA * 100.0f);
    int32_t iB = QTDetail::TruncateToInt(fSizeB * 100.0f);
    int iLevels = 0;
    // A size of 0 or less halves to 0 for ever: stop there.
    while (iB > iA && iB > 0) {
        iB /= 2;
        ++iLevels;
    }
    return iLevels;
}

void VZ_QTNode::CountMeshNodes(float fSize, int& iCounter) const
{
    // Counts the topmost nodes that are small enough: a fully split 128-metre node with size 32
    // adds 16. A leaf wider than the size adds nothing.
    if (static_cast<float>(RoundedWidth(GetWidth())) <= fSize) {
        ++iCounter;
        return;
    }
    if (HasChildren()) {
        for (const VZ_QTNode* pxChild : m_apxChildren) pxChild->CountMeshNodes(fSize, iCounter);
    }
}

void VZ_QTNode::VisitMeshNodes(float fSize, const MeshVisitor& fnVisitor)
{
    // The size must be a whole number, since 32.5 would never equal a rounded width.
    if (static_cast<float>(RoundedWidth(GetWidth())) == fSize) {
        if (m_pxTriMesh) fnVisitor(m_pxTriMesh);
        return;
    }
    if (HasChildren()) {
        for (VZ_QTNode* pxChild : m_apxChildren) pxChild->VisitMeshNodes(fSize, fnVisitor);
    }
}

void VZ_QTNode::CollectNodesInBox(const VZ_AABB& xBox, int& iCounter, VZ_QTNode* apxNodes[4], float fSize)
{
    if (!OverlapsXZ(xBox)) return;
    if (fSize < GetWidth()) {
        // When the split is refused the node is still too wide, so it is neither marked nor
        // stored.
        if (!HasChildren()) Split();
        if (HasChildren()) {
            for (VZ_QTNode* pxChild : m_apxChildren) pxChild->CollectNodesInBox(xBox, iCounter, apxNodes, fSize);
        }
        return;
    }
    m_wFlags |= VZ_QTN_DRAPED_BATCH;
    // Adds up with every call that reaches the node, and the raised variance counts against it
    // when MarkMergeable applies its threshold.
    m_fVariance += 1.0f;
    // Nodes past the fourth are still marked, but the counter stays at 4 and does not show them.
    if (iCounter < 4) apxNodes[iCounter++] = this;
}

// ---- Refinement for the edits -----------------------------------------------------------------

void VZ_QTNode::SplitInBoxToWidth(const VZ_AABB& xBox, float fWidth)
{
    // With a width of 10, a 32-metre cell goes to 16 and then 8 metres, so the result can be finer
    // than asked.
    if (!OverlapsXZ(xBox) || !(GetWidth() > fWidth)) return;
    // A refusal ends only this branch; siblings carry on and earlier splits stay.
    if (!Split()) return;
    for (VZ_QTNode* pxChild : m_apxChildren) pxChild->SplitInBoxToWidth(xBox, fWidth);
}

void VZ_QTNode::SplitAtPointToLevel(float x, float z, int iLevel)
{
    if (!ContainsXZ(x, z) || m_sLevel >= iLevel) return;
    if (!Split()) return;
    for (VZ_QTNode* pxChild : m_apxChildren) pxChild->SplitAtPointToLevel(x, z, iLevel);
}

void VZ_QTNode::SplitAtPointToWidth(float x, float z, float fWidth)
{
    // A width of 0 or less is never reached, so the descent then ends only when Split refuses, at
    // level 31 at the latest.
    if (!ContainsXZ(x, z) || !(GetWidth() > fWidth)) return;
    if (!Split()) return;
    for (VZ_QTNode* pxChild : m_apxChildren) pxChild->SplitAtPointToWidth(x, z, fWidth);
}

// ---- Bulk vertex changes ----------------------------------------------------------------------

void VZ_QTNode::SetAllHeights(float y)
{
    // All five slots must be filled. Shared vertices are written repeatedly with the same value,
    // and the stored minimum, maximum and variance stay as they were until RecomputeHeights.
    for (VZ_QTVertex* pxVertex : m_apxVertices) pxVertex->m_vPosition.y = y;
    if (HasChildren()) {
        for (VZ_QTNode* pxChild : m_apxChildren) pxChild->SetAllHeights(y);
    }
}

void VZ_QTNode::SetUnmarkedHeights(float y)
{
    for (VZ_QTVertex* pxVertex : m_apxVertices) {
        if (!(pxVertex->m_wFlags & (VZ_QTV_FIRST_MARKED | VZ_QTV_SECOND_MARKED))) pxVertex->m_vPosition.y = y;
    }
    if (HasChildren()) {
        for (VZ_QTNode* pxChild : m_apxChildren) pxChild->SetUnmarkedHeights(y);
    }
}

void VZ_QTNode::ClearInsideMarks()
{
    // Clears this one bit and keeps the marked-list flags. Needed before a new line pass, because
    // CollectVerticesInLineBox and EditVerticesInLine pass over vertices that still carry it.
    for (VZ_QTVertex* pxVertex : m_apxVertices) pxVertex->m_wFlags &= static_cast<WORD>(~VZ_QTV_INSIDE_LINE);
    if (HasChildren()) {
        for (VZ_QTNode* pxChild : m_apxChildren) pxChild->ClearInsideMarks();
    }
}

void VZ_QTNode::ClearPoolLinks()
{
    // For nodes in use only: in a free node this same field belongs to the pool.
    m_xPoolLinks.m_pxNextFree = nullptr;
    if (HasChildren()) {
        for (VZ_QTNode* pxChild : m_apxChildren) pxChild->ClearPoolLinks();
    }
}
}  // namespace VZR
