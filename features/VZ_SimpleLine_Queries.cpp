// Winding, containment, self-contact and visibility of the exact rings.
#include "features/VZ_SimpleLine.h"

#include "features/VZ_RingSegmentGrid.h"
#include "features/VZ_SimpleLineGeometry.h"

#include <vector>

namespace VZR {
// Twice the signed area, by the shoelace sum: negative gives 1, positive 2, zero 0. For (0,0),
// (0,1000), (1000,1000), (1000,0) the last two nodes each add 1000 * (0 - 1000), so the sum is
// -2000000 and the result 1.
INT VZ_SimpleLine::GetWinding() const
{
    if (m_uCount <= 2) return 0;
    // Exact: each term fits 95 bits for any ring the pool can hold.
    __int128 iSum = 0;
    const VZ_SimpleLineNode* n = m_pxHead;
    for (UINT i = 0; i < m_uCount; ++i, n = n->next)
        iSum += static_cast<__int128>(n->x) * (static_cast<int64_t>(n->next->z) - n->prev->z);
    return iSum < 0 ? 1 : (iSum > 0 ? 2 : 0);
}

// Even-odd rule: each edge that flips toggles the answer. An open ring contains nothing.
bool VZ_SimpleLine::ContainsPoint(INT x, INT z) const
{
    if (!m_iClosed) return false;
    bool bInside = false;
    const VZ_SimpleLineNode* p = m_pxHead;
    for (UINT i = 0; i < m_uCount; ++i, p = p->next) bInside ^= RingEdgeFlips(*p, *p->next, x, z);
    return bInside;
}

bool VZ_SimpleLine::HasSelfIntersection() const
{
    if (m_uCount <= 3) return false;
    if (m_uCount >= 64) {
        // The same pairs less those whose boxes are apart, which never touch.
        const VZ_RingSegmentGrid xGrid(*this);
        std::vector<UINT> xNear;
        const VZ_SimpleLineNode* p = m_pxHead;
        for (UINT i = 0; i < m_uCount; ++i, p = p->next) {
            xGrid.Near(*p, *p->next, xNear);
            for (UINT j : xNear) {
                // Steps from edge i + 2 to edge j, the same k as in the plain loop below. With 64
                // nodes and i = 0, edges 63, 0 and 1 give 61, 62 and 63, which k + 3 < 64 rejects:
                // edge i and its two neighbours. Adding 2 * m_uCount first keeps the unsigned
                // subtraction from wrapping.
                const UINT k = (j + 2 * m_uCount - i - 2) % m_uCount;
                const VZ_SimpleLineNode* s = xGrid.Nodes()[j];
                if (k + 3 < m_uCount && SegmentsTouch(*p, *p->next, *s, *s->next)) return true;
            }
        }
        return false;
    }
    const VZ_SimpleLineNode* p = m_pxHead;
    for (UINT i = 0; i < m_uCount; ++i, p = p->next) {
        const VZ_SimpleLineNode* s = p->next->next;
        for (UINT k = 0; k + 3 < m_uCount; ++k, s = s->next)
            if (SegmentsTouch(*p, *p->next, *s, *s->next)) return true;
    }
    return false;
}

VZ_SimpleLineNode* VZ_SimpleLine::FindVisibleNode(const VZ_SimpleLineNode* pFrom, VZ_SimpleLineNode* pStart,
                                                  float fLimit)
{
    if (!pFrom || !pStart) return nullptr;
    VZ_SimpleLineNode* n = pStart;
    do {
        // Returns the first match in ring order, not the nearest. The sight line must clear both
        // pStart's ring and pFrom's own.
        if (!n->partner && SquaredDistance(*pFrom, *n) < fLimit && !SegmentHitsRing(*pFrom, *n, pStart) &&
            !SegmentHitsRing(*pFrom, *n, pFrom))
            return n;
        n = n->next;
    } while (n != pStart);
    return nullptr;
}
}  // namespace VZR
