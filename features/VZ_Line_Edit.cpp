// VZ_Line: the editing operations on the drawn points: notch removal, concave point removal and
// the repair of self-crossing outlines.
#include "features/VZ_Line.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "foundation/VZ_Geometry.h"

namespace VZR {
namespace {
// Scratch copy of the ring for the crossing search; main thread only, kept between calls so a
// drag of a control point does not allocate.
std::vector<VZ_LinePoint*>& CrossingScratch()
{
    static std::vector<VZ_LinePoint*> s_xPoints;
    return s_xPoints;
}

int MeetingKind(const VZ_LinePoint* a0, const VZ_LinePoint* a1, const VZ_LinePoint* b0, const VZ_LinePoint* b1)
{
    VZ_SegmentIntersection xResult;
    if (!IntersectSegments2D(VZ_Vector2(a0->x, a0->z), VZ_Vector2(a1->x, a1->z), VZ_Vector2(b0->x, b0->z),
                             VZ_Vector2(b1->x, b1->z), xResult))
        return 0;
    return xResult.m_iKind;
}

struct SegmentBox {
    float fMinX, fMaxX, fMinZ, fMaxZ;
    UINT uIndex;
};

std::vector<SegmentBox>& SegmentScratch()
{
    static std::vector<SegmentBox> s_xBoxes;
    return s_xBoxes;
}

std::vector<UINT>& ActiveScratch()
{
    static std::vector<UINT> s_xActive;
    return s_xActive;
}

// The smallest segment index i that meets a later segment j (segment k runs from point k to
// point k + 1 of the array): any crossing, identical or overlapping segments, or a touch of
// segments that are not neighbours. n when there is none. A sweep over the segments sorted
// by their smallest x tests only pairs whose boxes meet, which is what keeps dragging a
// control point of a long outline cheap.
UINT FirstCrossingSegment(const std::vector<VZ_LinePoint*>& xPoints, UINT n, bool bClosed)
{
    constexpr float kTolerance = 0.001f;  // above the segment test's own box tolerance
    std::vector<SegmentBox>& xBoxes = SegmentScratch();
    xBoxes.resize(n);
    for (UINT i = 0; i < n; ++i) {
        const VZ_LinePoint* a = xPoints[i];
        const VZ_LinePoint* b = xPoints[i + 1];
        xBoxes[i] = SegmentBox{a->x < b->x ? a->x : b->x, a->x < b->x ? b->x : a->x, a->z < b->z ? a->z : b->z,
                               a->z < b->z ? b->z : a->z, i};
        // A point that is not a number would break the ordering of the sort; such segments
        // meet nothing anyway.
        if (!(xBoxes[i].fMinX == xBoxes[i].fMinX)) xBoxes[i].fMinX = -std::numeric_limits<float>::infinity();
    }
    std::sort(xBoxes.begin(), xBoxes.end(), [](const SegmentBox& a, const SegmentBox& b) { return a.fMinX < b.fMinX; });
    std::vector<UINT>& xActive = ActiveScratch();  // positions in xBoxes
    xActive.clear();
    UINT uBest = n;
    for (UINT s = 0; s < n; ++s) {
        const SegmentBox& xBox = xBoxes[s];
        size_t uKept = 0;
        for (size_t k = 0; k < xActive.size(); ++k) {
            const SegmentBox& xOther = xBoxes[xActive[k]];
            if (xOther.fMaxX + kTolerance < xBox.fMinX) continue;  // ends before every later segment starts
            xActive[uKept++] = xActive[k];
            if (xOther.fMinZ > xBox.fMaxZ + kTolerance || xBox.fMinZ > xOther.fMaxZ + kTolerance) continue;
            const UINT i = xBox.uIndex < xOther.uIndex ? xBox.uIndex : xOther.uIndex;
            const UINT j = xBox.uIndex < xOther.uIndex ? xOther.uIndex : xBox.uIndex;
            if (i >= uBest) continue;
            const int iKind = MeetingKind(xPoints[i], xPoints[i + 1], xPoints[j], xPoints[j + 1]);
            if (iKind == 0) continue;
            const bool bNeighbours = j == i + 1 || (bClosed && i == 0 && j == n - 1);
            if (iKind != VZ_SEGMENTS_TOUCH || !bNeighbours) uBest = i;
        }
        xActive.resize(uKept);
        xActive.push_back(s);
    }
    return uBest;
}
}  // namespace

void VZ_Line::RemoveNotches(float fSpan)
{
    if (m_uPointCount < 4) return;
    const float fSpanSq = fSpan * fSpan;
    UINT uRemoved = 0;
    do {
        uRemoved = 0;
        VZ_LinePoint* const pxStart = m_pxFirstPoint;
        VZ_LinePoint* c = pxStart;
        for (;;) {
            VZ_LinePoint* p = c->next;
            VZ_LinePoint* q = p->next;
            if (p == pxStart || q == pxStart) break;
            const float dx = q->x - c->x, dz = q->z - c->z;
            if (dx * dx + dz * dz < fSpanSq && (q->x - c->x) * (p->z - c->z) - (p->x - c->x) * (q->z - c->z) < 0.0f) {
                RemovePoint(p);
                ++uRemoved;
            }
            c = c->next;
        }
    } while (uRemoved > m_uPointCount / 4 || (m_uPointCount > 1000 && uRemoved > 0));
}

void VZ_Line::RemoveConcavePoints()
{
    if (m_uPointCount == 0) return;
    const VZ_Vector3 vCentroid = VZ_Line::GetCentroid();
    VZ_LinePoint* q = m_pxFirstPoint;
    float fFarthest = -1.0f;
    VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next) {
        const float d = (p->Position() - vCentroid).LengthSquared();
        if (d > fFarthest) {
            fFarthest = d;
            q = p;
        }
    }
    const UINT uSteps = m_uPointCount;
    for (UINT i = 0; i < uSteps && m_uPointCount >= 3; ++i) {
        VZ_LinePoint* m = q->next;
        VZ_LinePoint* r = m->next;
        if (-(r->z - q->z) * (m->x - q->x) + (m->z - q->z) * (r->x - q->x) < 0.0f) RemovePoint(m);
        else q = m;
    }
    VZ_Line::Rebuild(1);
}

// --- Self-crossings ------------------------------------------------------------------------------------

INT VZ_Line::RemoveSelfIntersections(void (*pfnCallback)(void*, VZ_LinePoint*, VZ_LinePoint*), void* pUser)
{
    // Each repair removes points, so a ring of n points needs at most n repairs; a crossing
    // that the repair cannot resolve ends the search (it is still counted).
    const UINT uLimit = m_uPointCount + 1;
    INT iRepairs = 0;
    while (static_cast<UINT>(iRepairs) < uLimit) {
        if (m_uPointCount <= 2) break;
        const INT iResult = RepairOneCrossing(pfnCallback, pUser);
        if (iResult == 0) break;
        ++iRepairs;
        if (iResult < 0) break;
    }
    return iRepairs;
}

// 0 when no crossing was found, 1 after a repair, -1 when a crossing was found but left.
INT VZ_Line::RepairOneCrossing(void (*pfnCallback)(void*, VZ_LinePoint*, VZ_LinePoint*), void* pUser)
{
    // The search starts on the outline's box, which lies on its convex hull.
    VZ_AABB xBox;
    GetPointBounds(xBox);
    VZ_LinePoint* pxStart = m_pxFirstPoint;
    VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next) {
        if (p->x == xBox.m_vMin.x || p->x == xBox.m_vMax.x || p->z == xBox.m_vMin.z || p->z == xBox.m_vMax.z) {
            pxStart = p;
            break;
        }
    }
    std::vector<VZ_LinePoint*>& xPoints = CrossingScratch();
    xPoints.clear();
    p = pxStart;
    for (UINT i = 0; i <= m_uPointCount; ++i, p = p->next) xPoints.push_back(p);
    const UINT n = m_iClosed ? m_uPointCount : m_uPointCount - 1;
    const UINT uFirst = FirstCrossingSegment(xPoints, n, m_iClosed != 0);
    VZ_LinePoint* pxFound = uFirst < n ? xPoints[uFirst] : nullptr;
    if (!pxFound) return 0;

    // Repair: the first following segment that meets the segment from p decides.
    p = pxFound;
    const UINT uTests = m_iClosed ? m_uPointCount - 1 : m_uPointCount - 2;
    VZ_LinePoint* s = p->next;
    for (UINT k = 0; k < uTests; ++k, s = s->next) {
        VZ_SegmentIntersection xResult;
        if (!IntersectSegments2D(VZ_Vector2(p->x, p->z), VZ_Vector2(p->next->x, p->next->z), VZ_Vector2(s->x, s->z),
                                 VZ_Vector2(s->next->x, s->next->z), xResult))
            continue;
        if (xResult.m_iKind == VZ_SEGMENTS_CROSS) {
            VZ_LinePoint* pxNew = TakePoint();
            if (!pxNew) return -1;
            pxNew->x = xResult.m_vPoint.x;
            pxNew->y = 0.0f;
            pxNew->z = xResult.m_vPoint.y;
            VZ_LinePoint* x = p->next;
            for (;;) {
                VZ_LinePoint* pxNext = x->next;
                const bool bLast = x == s;
                if (pfnCallback) pfnCallback(pUser, x, pxNew);
                RemovePoint(x);
                if (bLast) break;
                x = pxNext;
            }
            LinkPointAfter(p, pxNew);
            return 1;
        }
        if (xResult.m_iKind == VZ_SEGMENTS_TOUCH && k == 0) continue;  // the shared end point of the neighbour
        if (s == p->next) {
            ClearPoints();
            return 1;
        }
        VZ_LinePoint* x = p->next;
        while (x != s) {
            VZ_LinePoint* pxNext = x->next;
            if (pfnCallback) pfnCallback(pUser, x, nullptr);
            RemovePoint(x);
            x = pxNext;
        }
        return 1;
    }
    return -1;
}
}  // namespace VZR
