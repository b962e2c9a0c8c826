// Winding, containment, self-contact and visibility of the exact rings.
#include "course/features/VZ_SimpleLine.h"

#include "course/features/VZ_SimpleLineGeometry.h"

namespace VZR
{
// The sign of twice the enclosed area gives the winding: 1 for negative, 2 for positive, 0 for no
// area. The ring (0,0), (2,0), (0,2) in x and z sums to 2 * (2 - 0) = 4 and gives 2; reversed, it
// gives 1.
INT VZ_SimpleLine::GetWinding() const
{
    if (m_uCount <= 2)
        return 0;
    // Exact: each term fits 95 bits for any ring the pool can hold.
    __int128 iSum = 0;
    const VZ_SimpleLineNode* n = m_pxHead;
    for (UINT i = 0; i < m_uCount; ++i, n = n->next)
        iSum += static_cast<__int128>(n->x) * (static_cast<int64_t>(n->next->z) - n->prev->z);
    return iSum < 0 ? 1 : (iSum > 0 ? 2 : 0);
}

// Counts the edges met going from the point towards larger x; an odd count means inside. Each edge
// includes its lower end and not its upper one, so a node between two rising edges counts once,
// and level edges never count.
bool VZ_SimpleLine::ContainsPoint(INT x, INT z) const
{
    if (!m_iClosed)
        return false;
    bool bInside = false;
    const VZ_SimpleLineNode* p = m_pxHead;
    for (UINT i = 0; i < m_uCount; ++i, p = p->next)
    {
        const VZ_SimpleLineNode* q = p->next;
        const __int128 lhs = static_cast<__int128>(static_cast<int64_t>(q->z) - p->z) * (static_cast<int64_t>(x) - p->x);
        const __int128 rhs = static_cast<__int128>(static_cast<int64_t>(z) - p->z) * (static_cast<int64_t>(q->x) - p->x);
        if (z < q->z)
        {
            if (z >= p->z && lhs <= rhs)
                bInside = !bInside;
        }
        else if (z < p->z && lhs >= rhs)
        {
            bInside = !bInside;
        }
    }
    return bInside;
}

bool VZ_SimpleLine::HasSelfIntersection() const
{
    if (m_uCount <= 3)
        return false;
    const VZ_SimpleLineNode* p = m_pxHead;
    for (UINT i = 0; i < m_uCount; ++i, p = p->next)
    {
        const VZ_SimpleLineNode* s = p->next->next;
        for (UINT k = 0; k + 3 < m_uCount; ++k, s = s->next)
            if (SegmentsTouch(*p, *p->next, *s, *s->next))
                return true;
    }
    return false;
}

// Returns the first node from pStart on that qualifies, not the nearest, so the starting node
// matters. Nodes that have a partner are passed over.
VZ_SimpleLineNode* VZ_SimpleLine::FindVisibleNode(const VZ_SimpleLineNode* pFrom, VZ_SimpleLineNode* pStart,
                                                  float fLimit)
{
    if (!pFrom || !pStart)
        return nullptr;
    VZ_SimpleLineNode* n = pStart;
    do
    {
        if (!n->partner && SquaredDistance(*pFrom, *n) < fLimit && !SegmentHitsRing(*pFrom, *n, pStart) &&
            !SegmentHitsRing(*pFrom, *n, pFrom))
            return n;
        n = n->next;
    } while (n != pStart);
    return nullptr;
}
} // namespace VZR
