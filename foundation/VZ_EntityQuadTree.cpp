// Structure, pool, lookups and query marks of the entity quadtree.
#include "foundation/VZ_EntityQuadTree.h"

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_EntityQuadTreeLinks.h"

namespace VZR {
namespace {
VZ_Vector2 Mid(const VZ_Vector2& p, const VZ_Vector2& q)
{
    return VZ_Vector2((p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f);
}
}  // namespace

VZ_EntityQuadTree::VZ_EntityQuadTree()
    : m_vCornerA(0.0f, 0.0f), m_vCornerB(0.0f, 0.0f), m_vCornerC(0.0f, 0.0f), m_vCornerD(0.0f, 0.0f), m_apxChildren{},
      m_pxTerrainNode(nullptr), m_vCentre(0.0f, 0.0f, 0.0f), m_vHalfExtents(0.0f, 0.0f, 0.0f), m_fRadius(0.0f),
      m_pxLinks(nullptr), m_pxRoot(this), m_pxLastLeaf(nullptr)
{
}

// The pool is built on first use and shared by all trees, so nodes freed by one tree can serve
// another.
VZ_ObjectPool<VZ_EntityQuadTree>& SpatialNodePool()
{
    static VZ_ObjectPool<VZ_EntityQuadTree> s_xPool(VZ_EntityQuadTree::kNodesPerBlock);
    return s_xPool;
}

VZ_EntityQuadTree* AllocSpatialNode()
{
    VZ_EntityQuadTree* pxNode = SpatialNodePool().Take();
    if (pxNode) pxNode->PrepareForUse();
    return pxNode;
}

// FreeNode hands the children back first, each through this same function, so a whole subtree
// returns to the pool bottom up.
void FreeSpatialNode(VZ_EntityQuadTree* pxNode)
{
    if (!pxNode) return;
    pxNode->FreeNode();
    SpatialNodePool().Give(pxNode);
}

// Clears what a pooled node kept from its last use. The corners are not touched: Split or
// SetSquare has to set them before the node is searched.
void VZ_EntityQuadTree::PrepareForUse()
{
    for (VZ_EntityQuadTree*& pxChild : m_apxChildren) pxChild = nullptr;
    m_pxTerrainNode = nullptr;
    m_pxLinks = nullptr;
    m_pxRoot = this;
    m_pxLastLeaf = nullptr;
    m_xMainList.Clear();
    m_xSecondList.Clear();
    m_xBounds.Reset();
    for (MarkState& xMark : m_axMarks) xMark = MarkState{};
}

void VZ_EntityQuadTree::SetSquare(float fMinX, float fMinZ, float fMaxX, float fMaxZ)
{
    // The y of a corner holds world z. Seen with north up, A is the north-west corner, B
    // north-east, C south-east and D south-west, so D carries both minima and B both maxima.
    m_vCornerA = VZ_Vector2(fMinX, fMaxZ);
    m_vCornerB = VZ_Vector2(fMaxX, fMaxZ);
    m_vCornerC = VZ_Vector2(fMaxX, fMinZ);
    m_vCornerD = VZ_Vector2(fMinX, fMinZ);
    // The count is kept on the root, where a change anywhere in the tree makes the remembered leaf
    // of LeafForSurface stale.
    ++m_pxRoot->m_uReshapes;
}

void VZ_EntityQuadTree::SetLinks(const VZ_EntityQuadTreeLinks* pxLinks)
{
    m_pxLinks = pxLinks;
    for (VZ_EntityQuadTree* pxChild : m_apxChildren) {
        if (pxChild) pxChild->SetLinks(pxLinks);
    }
}

void VZ_EntityQuadTree::AddMain(VZ_Entity* pxEntity)
{
    pxEntity->ClearQueryMarks();  // a mark left by an earlier tree must not match this one's
    m_xMainList.Add(pxEntity);
}

void VZ_EntityQuadTree::AddSecondary(VZ_Entity* pxEntity)
{
    pxEntity->ClearQueryMarks();
    m_xSecondList.Add(pxEntity);
}

// Makes all four children or none: if the pool runs dry, the nodes already taken go back and this
// one stays a leaf. The reshape count is not raised here, because LeafForSurface checks for itself
// that its remembered leaf has no children.
bool VZ_EntityQuadTree::Split()
{
    if (HasChildren()) return false;
    VZ_EntityQuadTree* apxNew[4];
    for (int i = 0; i < 4; ++i) {
        apxNew[i] = AllocSpatialNode();
        if (apxNew[i]) continue;
        for (int j = 0; j < i; ++j) FreeSpatialNode(apxNew[j]);
        return false;
    }
    const VZ_Vector2 vCentre = Mid(m_vCornerB, m_vCornerD);
    const VZ_Vector2 vAB = Mid(m_vCornerA, m_vCornerB);
    const VZ_Vector2 vBC = Mid(m_vCornerB, m_vCornerC);
    const VZ_Vector2 vDC = Mid(m_vCornerD, m_vCornerC);
    const VZ_Vector2 vAD = Mid(m_vCornerA, m_vCornerD);
    // Children run north-west, north-east, south-east, south-west. DescendToLeaf picks by these
    // indices and GetTerrainChild is asked with them, so the order must stay the same in all three
    // places.
    const VZ_Vector2 aavCorners[4][4] = {
        {m_vCornerA, vAB, vCentre, vAD},
        {vAB, m_vCornerB, vBC, vCentre},
        {vCentre, vBC, m_vCornerC, vDC},
        {vAD, vCentre, vDC, m_vCornerD},
    };
    for (int i = 0; i < 4; ++i) {
        VZ_EntityQuadTree* pxChild = apxNew[i];
        pxChild->m_vCornerA = aavCorners[i][0];
        pxChild->m_vCornerB = aavCorners[i][1];
        pxChild->m_vCornerC = aavCorners[i][2];
        pxChild->m_vCornerD = aavCorners[i][3];
        pxChild->m_pxLinks = m_pxLinks;
        pxChild->m_pxRoot = m_pxRoot;
        if (m_pxTerrainNode && m_pxLinks) pxChild->m_pxTerrainNode = m_pxLinks->GetTerrainChild(m_pxTerrainNode, i);
        m_apxChildren[i] = pxChild;
    }
    return true;
}

// Copies into the child the entities whose box overlaps its square; the parent keeps its own
// lists. An entity across a midline lands in several children, so a walk over the leaves can meet
// it more than once.
void VZ_EntityQuadTree::DistributeTo(VZ_EntityQuadTree* pxChild) const
{
    VZ_AABB xSquare;
    xSquare.m_vMin = VZ_Vector3(pxChild->m_vCornerD.x, 0.0f, pxChild->m_vCornerD.y);
    xSquare.m_vMax = VZ_Vector3(pxChild->m_vCornerB.x, 0.0f, pxChild->m_vCornerB.y);
    // A quarter assumes an even spread: 40 entities reserve 10 slots per child, and a fuller child
    // simply grows.
    pxChild->m_xMainList.Presize(m_xMainList.Count() / 4);
    pxChild->m_xSecondList.Presize(m_xSecondList.Count() / 4);
    for (VZ_Entity* pxEntity : m_xMainList) {
        if (BoxesOverlap2D(pxEntity->GetBounds(), xSquare)) pxChild->AddMain(pxEntity);
    }
    for (VZ_Entity* pxEntity : m_xSecondList) {
        if (BoxesOverlap2D(pxEntity->GetBounds(), xSquare)) pxChild->AddSecondary(pxEntity);
    }
}

void VZ_EntityQuadTree::Subdivide(float fSize)
{
    // Splitting stops once the width is no greater than fSize: a square of 64 with fSize 16 goes
    // to 32, then 16, and stays there.
    if (!(m_vCornerB.x - m_vCornerA.x > fSize)) return;
    // Children that exist already keep their lists; only fresh ones are filled.
    const bool bFresh = !HasChildren();
    // When no nodes are to be had, this node remains a leaf with its full lists, so lookups still
    // work, only more coarsely.
    if (bFresh && !Split()) return;
    for (VZ_EntityQuadTree* pxChild : m_apxChildren) {
        if (bFresh) DistributeTo(pxChild);
        pxChild->Subdivide(fSize);
    }
}

// Works bottom up, as an inner node takes its height range from its children and ignores its own
// lists. Run it again after entities or terrain heights change, or the boxes go stale.
void VZ_EntityQuadTree::RecalculateBounds()
{
    float fMinY = 1e30f;
    float fMaxY = -1e30f;
    if (HasChildren()) {
        for (VZ_EntityQuadTree* pxChild : m_apxChildren) {
            pxChild->RecalculateBounds();
            fMinY = pxChild->m_xBounds.m_vMin.y < fMinY ? pxChild->m_xBounds.m_vMin.y : fMinY;
            fMaxY = pxChild->m_xBounds.m_vMax.y > fMaxY ? pxChild->m_xBounds.m_vMax.y : fMaxY;
        }
    } else {
        // A leaf starts from height 0, which the terrain range replaces when there is one. Without
        // terrain, 0 stays inside the range: an entity from 50 to 60 gives 0 to 60.
        fMinY = 0.0f;
        fMaxY = 0.0f;
        if (m_pxTerrainNode && m_pxLinks) m_pxLinks->GetTerrainHeightRange(m_pxTerrainNode, &fMinY, &fMaxY);
        for (const VZ_EntityList* pxList : {&m_xMainList, &m_xSecondList}) {
            for (VZ_Entity* pxEntity : *pxList) {
                const VZ_AABB xBox = pxEntity->GetBounds();
                fMinY = xBox.m_vMin.y < fMinY ? xBox.m_vMin.y : fMinY;
                fMaxY = xBox.m_vMax.y > fMaxY ? xBox.m_vMax.y : fMaxY;
            }
        }
    }
    // Only the height adapts to the contents; x and z stay those of the square, even where an
    // entity's box reaches past it.
    m_xBounds.m_vMin = VZ_Vector3(m_vCornerD.x, fMinY, m_vCornerD.y);
    m_xBounds.m_vMax = VZ_Vector3(m_vCornerB.x, fMaxY, m_vCornerB.y);
    m_vCentre = m_xBounds.GetCentre();
    m_vHalfExtents = m_xBounds.m_vMax - m_vCentre;
    // Half the box's diagonal, so a sphere of this radius about the centre encloses the whole box.
    m_fRadius = m_vHalfExtents.Length();
}

void VZ_EntityQuadTree::FreeNode()
{
    // Counted before the children go, since the remembered leaf may be one of them and must not be
    // used again.
    if (HasChildren()) ++m_pxRoot->m_uReshapes;
    for (VZ_EntityQuadTree*& pxChild : m_apxChildren) {
        FreeSpatialNode(pxChild);
        pxChild = nullptr;
    }
    m_xMainList.Clear();
    m_xSecondList.Clear();
}

bool VZ_EntityQuadTree::ContainsXZ(float x, float z) const
{
    // Written so that a NaN coordinate lies outside.
    return x >= m_vCornerD.x && x <= m_vCornerB.x && z >= m_vCornerD.y && z <= m_vCornerB.y;
}

// Steps down by comparing with the midlines; null means the point lies outside this node. A point
// exactly on a midline goes west or south: in a square from 0 to 8, (4, 6) takes child 0 and (4,
// 4) child 3.
VZ_EntityQuadTree* VZ_EntityQuadTree::DescendToLeaf(float x, float z)
{
    VZ_EntityQuadTree* pxNode = this;
    while (pxNode->ContainsXZ(x, z)) {
        if (!pxNode->HasChildren()) return pxNode;
        const float fMidX = (pxNode->m_vCornerA.x + pxNode->m_vCornerB.x) * 0.5f;
        const float fMidZ = (pxNode->m_vCornerB.y + pxNode->m_vCornerC.y) * 0.5f;
        if (x > fMidX) pxNode = pxNode->m_apxChildren[z > fMidZ ? 1 : 2];
        else pxNode = pxNode->m_apxChildren[z > fMidZ ? 0 : 3];
    }
    return nullptr;
}

// Stops at a leaf or after iDepth levels, whichever comes first; a negative depth never counts
// down to 0 and so runs to a leaf. On a shared edge the first child in order wins, so (4, 4) in a
// square from 0 to 8 gives child 0, unlike DescendToLeaf.
VZ_EntityQuadTree* VZ_EntityQuadTree::FindLeaf(float x, float z, int iDepth)
{
    if (!ContainsXZ(x, z)) return nullptr;
    if (iDepth == 0 || !HasChildren()) return this;
    for (VZ_EntityQuadTree* pxChild : m_apxChildren) {
        if (VZ_EntityQuadTree* pxFound = pxChild->FindLeaf(x, z, iDepth - 1)) return pxFound;
    }
    return this;
}

VZ_EntityQuadTree* VZ_EntityQuadTree::LeafForSurface(float x, float z)
{
    // A point strictly inside the last leaf's square goes down to it: each node on the way
    // splits at a midline that bounds the leaf's square, so no comparison with a midline can
    // turn the descent aside. That holds while the tree keeps its shape and the leaf stays one.
    VZ_EntityQuadTree* pxLast = m_pxLastLeaf;
    const unsigned uReshapes = GetReshapeCount();
    // The comparisons are strict because a point on an edge may belong to the neighbour under the
    // midline rule; such points take the full descent.
    if (pxLast && m_uLastLeafReshapes == uReshapes && !pxLast->HasChildren() && pxLast->m_vCornerD.x < x &&
        x < pxLast->m_vCornerB.x && pxLast->m_vCornerD.y < z && z < pxLast->m_vCornerB.y)
        return pxLast;
    m_pxLastLeaf = DescendToLeaf(x, z);
    m_uLastLeafReshapes = uReshapes;
    return m_pxLastLeaf;
}

VZ_Entity* VZ_EntityQuadTree::FindSurfaceAt(const VZ_Vector3& vPoint, bool bIncludeOverlays)
{
    const VZ_EntityQuadTree* pxLeaf = LeafForSurface(vPoint.x, vPoint.z);
    if (!pxLeaf || pxLeaf->m_xMainList.IsEmpty()) return nullptr;
    const VZ_EntityList& xLines = pxLeaf->m_xMainList;
    if (xLines.Count() == 1) return xLines[0];
    if (!m_pxLinks) return nullptr;
    // Walking backwards lets the line added last win where several contain the point.
    for (int i = xLines.Count() - 1; i >= 0; --i) {
        VZ_Entity* pxLine = xLines[i];
        if (pxLine->GetType() == VZ_ENTITY_TYPE_OVERLAY && !bIncludeOverlays) continue;
        if (m_pxLinks->LineContainsPoint(pxLine, vPoint.x, vPoint.z)) return pxLine;
    }
    return nullptr;
}

// Calls with the same non-zero stamp share one generation, so marks set by the earlier ones still
// count: stamp 7 twice returns the same value, stamp 8 then the next. m_bStarted keeps a first
// call from matching a stamp that no query has set.
BYTE VZ_EntityQuadTree::BeginQuery(MarkSlot eSlot, BYTE uStamp)
{
    MarkState& xState = m_axMarks[eSlot];
    // The caller's query goes on under its stamp; stamp 0 is a query of its own (the mini map's,
    // between the frames), which starts afresh every time.
    if (uStamp != 0 && xState.m_bStarted && xState.m_uLastStamp == uStamp) return xState.m_uGeneration;
    xState.m_bStarted = true;
    xState.m_uLastStamp = uStamp;
    return NextGeneration(eSlot);
}

// Takes a new generation whatever the stamp, and leaves the stamp stored by BeginQuery as it was.
BYTE VZ_EntityQuadTree::BeginPass(MarkSlot eSlot)
{
    return NextGeneration(eSlot);
}

BYTE VZ_EntityQuadTree::NextGeneration(MarkSlot eSlot)
{
    static constexpr int kMarkKind[SLOT_COUNT] = {VZ_QUERY_MARK_SHADOW, VZ_QUERY_MARK_RADIUS, VZ_QUERY_MARK_BOX,
                                                  VZ_QUERY_MARK_VISIBLE, VZ_QUERY_MARK_VISIBLE};
    MarkState& xState = m_axMarks[eSlot];
    if (xState.m_uGeneration == 255) {
        // The 8-bit mark would come round to a value that entities may still carry.
        ClearMarks(kMarkKind[eSlot]);
        xState.m_uGeneration = 0;
    }
    // Generations run from 1 to 255 and then from 1 again; 0 is never handed out, as it is the
    // value of a cleared mark.
    return ++xState.m_uGeneration;
}

// Visits the lists of inner nodes as well as leaves and resets one kind of mark only, so queries
// of the other kinds keep their progress.
void VZ_EntityQuadTree::ClearMarks(int iMarkKind)
{
    for (const VZ_EntityList* pxList : {&m_xMainList, &m_xSecondList}) {
        for (VZ_Entity* pxEntity : *pxList) pxEntity->SetQueryMark(iMarkKind, 0);
    }
    for (VZ_EntityQuadTree* pxChild : m_apxChildren) {
        if (pxChild) pxChild->ClearMarks(iMarkKind);
    }
}

// The links are asked only about entities of the placed type; others, and a tree without links,
// give 0.
int VZ_EntityQuadTree::PlacedKind(VZ_Entity* pxEntity) const
{
    if (pxEntity->GetType() != VZ_ENTITY_TYPE_PLACED || !m_pxLinks) return 0;
    return m_pxLinks->GetPlacedKind(pxEntity);
}

bool VZ_EntityQuadTree::IsTreeInstance(VZ_Entity* pxEntity) const
{
    return PlacedKind(pxEntity) == 1;
}
}  // namespace VZR
