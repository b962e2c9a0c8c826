// Construction, edits and the piece and hole lists of the exact rings.
#include "features/VZ_SimpleLine.h"

#include "features/VZ_SimpleLineGeometry.h"

namespace VZR {
// The pool is a function-local static built on the first call, so a ring created during start-up
// already finds it.
VZ_ObjectPool<VZ_SimpleLineNode>& SimpleLineNodePool()
{
    static VZ_ObjectPool<VZ_SimpleLineNode> s_xPool(65536);
    return s_xPool;
}

namespace {
// Null when the pool hands out no node. Only the coordinates are set; the caller must link the
// node into a ring.
VZ_SimpleLineNode* NewNode(const VZ_RingPoint& p)
{
    VZ_SimpleLineNode* pNode = SimpleLineNodePool().TakeCleared();
    if (pNode) {
        pNode->x = p.x;
        pNode->z = p.z;
    }
    return pNode;
}

// Links n between a and a->next.
void LinkAfter(VZ_SimpleLineNode* a, VZ_SimpleLineNode* n)
{
    n->prev = a;
    n->next = a->next;
    // The old successor is relinked while a->next still names it. On a one-node ring a is its own
    // successor, and the same four steps give a ring of two.
    a->next->prev = n;
    a->next = n;
}
}  // namespace

VZ_SimpleLine::VZ_SimpleLine(const VZ_SimpleLine& xOther) : m_iClosed(xOther.m_iClosed)
{
    CopyPointsFrom(xOther);
}

VZ_SimpleLine::~VZ_SimpleLine()
{
    Clear();
}

VZ_SimpleLineNode* VZ_SimpleLine::AddPoint(INT x, INT z)
{
    // Only the last node is compared, so a closing point equal to the head stays as a node of its
    // own.
    if (m_pxHead && m_pxHead->prev->x == x && m_pxHead->prev->z == z) return nullptr;
    VZ_SimpleLineNode* pNode = NewNode({x, z});
    if (!pNode) return nullptr;
    if (!m_pxHead) {
        pNode->next = pNode->prev = pNode;
        m_pxHead = pNode;
    } else {
        LinkAfter(m_pxHead->prev, pNode);
    }
    m_xBounds.AddPoint(VZ_Vector3(RingToMetres(x), 0.0f, RingToMetres(z)));
    ++m_uCount;
    return pNode;
}

VZ_SimpleLineNode* VZ_SimpleLine::InsertBetween(VZ_SimpleLineNode* pFrom, const VZ_RingPoint& p, VZ_SimpleLineNode* pTo)
{
    if (!pFrom || !pTo) return nullptr;
    if (pTo != pFrom) {
        // The walk stops at pTo, and after one lap should pTo not be on the ring.
        VZ_SimpleLineNode* n = pFrom;
        for (UINT i = 0; i < m_uCount && n != pTo; ++i, n = n->next)
            if (SamePoint(*n, p)) return n;
    }
    VZ_SimpleLineNode* pNode = NewNode(p);
    if (!pNode) return nullptr;
    const unsigned __int128 d = RingSquaredDistanceExact(*pFrom, p);
    if (RingSquaredDistanceExact(*pFrom, *pTo) <= d) {
        LinkAfter(pTo->prev, pNode);
    } else {
        // Points of one stretch stay ordered by their distance from pFrom. Bounded by pTo and
        // by one lap, so a stretch that is not ordered cannot make the walk circle forever.
        VZ_SimpleLineNode* n = pFrom;
        // Example: from (0, 0) to (10, 0) with nodes at x = 3 and 7, a point at x = 5 has d = 25;
        // the walk passes 9, stops before 49 and links it between them.
        for (UINT i = 0; i < m_uCount && n->next != pTo && RingSquaredDistanceExact(*pFrom, *n->next) <= d; ++i)
            n = n->next;
        LinkAfter(n, pNode);
    }
    ++m_uCount;
    return pNode;
}

void VZ_SimpleLine::RemoveNode(VZ_SimpleLineNode* pNode)
{
    if (!pNode || !m_pxHead) return;
    if (pNode->partner && pNode->partner->partner == pNode) pNode->partner->partner = nullptr;
    // The only node links to itself, so unlinking it would not empty the ring; the head is dropped
    // instead.
    if (m_uCount <= 1) {
        m_pxHead = nullptr;
    } else {
        if (pNode == m_pxHead) m_pxHead = pNode->next;
        pNode->prev->next = pNode->next;
        pNode->next->prev = pNode->prev;
    }
    SimpleLineNodePool().Give(pNode);
    --m_uCount;
}

void VZ_SimpleLine::Clear()
{
    VZ_ObjectPool<VZ_SimpleLineNode>& xPool = SimpleLineNodePool();
    VZ_SimpleLineNode* n = m_pxHead;
    for (UINT i = 0; i < m_uCount; ++i) {
        // Read before Give, after which the node belongs to the pool. The loop counts nodes
        // because the head is given back first and cannot mark the end.
        VZ_SimpleLineNode* pNext = n->next;
        if (n->partner && n->partner->partner == n) n->partner->partner = nullptr;
        xPool.Give(n);
        n = pNext;
    }
    m_pxHead = nullptr;
    m_uCount = 0;
    m_xBounds.Reset();
}

// Appends to the points already held; a caller wanting a plain copy clears the ring first.
void VZ_SimpleLine::CopyPointsFrom(const VZ_SimpleLine& xOther)
{
    m_iClosed = xOther.m_iClosed;
    const VZ_SimpleLineNode* n = xOther.m_pxHead;
    for (UINT i = 0; i < xOther.m_uCount; ++i, n = n->next) AddPoint(n->x, n->z);
}

void VZ_SimpleLine::Reverse()
{
    VZ_SimpleLineNode* n = m_pxHead;
    for (UINT i = 0; i < m_uCount; ++i) {
        VZ_SimpleLineNode* pNext = n->next;
        n->next = n->prev;
        n->prev = pNext;
        n = pNext;
    }
}

void VZ_SimpleLine::RemoveShortEdges()
{
    // A single node has no edge left to measure.
    bool bRemoved = true;
    while (bRemoved && m_uCount >= 2) {
        bRemoved = false;
        VZ_SimpleLineNode* n = m_pxHead;
        for (UINT i = 0; i < m_uCount; ++i, n = n->next) {
            // Squared millimetres: a step of (1, 1) gives 2 and goes, a step of (2, 0) gives 4 and
            // stays.
            if (RingSquaredDistanceExact(*n, *n->next) < 4)  // shorter than 2 mm
            {
                // n is back in the pool and its predecessor has a new, unmeasured edge, so the
                // walk starts again from the head.
                RemoveNode(n);
                bRemoved = true;
                break;
            }
        }
    }
}

void VZ_SimpleLine::AddHole(VZ_SimpleLine& xRing)
{
    if (xRing.m_uCount < 3) return;
    if (xRing.GetWinding() == 2) xRing.Reverse();
    auto pHole = std::make_unique<VZ_SimpleLine>(1);
    const VZ_SimpleLineNode* n = xRing.m_pxHead;
    // Walking by prev turns the winding 1 of xRing into winding 2 in the copy.
    for (UINT i = 0; i < xRing.m_uCount; ++i, n = n->prev) pHole->AddPoint(n->x, n->z);
    m_xHoles.push_back(std::move(pHole));
}

VZ_SimpleLine* VZ_SimpleLine::NewPiece()
{
    m_xPieces.push_back(std::make_unique<VZ_SimpleLine>(1));
    return m_xPieces.back().get();
}

void VZ_SimpleLine::RemovePiece(VZ_SimpleLine* pPiece)
{
    for (size_t i = 0; i < m_xPieces.size(); ++i) {
        if (m_xPieces[i].get() == pPiece) {
            // This changes the order, so a loop removing by index must look at slot i again.
            m_xPieces[i] = std::move(m_xPieces.back());
            m_xPieces.pop_back();
            return;
        }
    }
}
}  // namespace VZR
