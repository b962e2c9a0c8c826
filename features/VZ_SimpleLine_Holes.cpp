// Hole cutting of the exact rings: an outline minus a hole, and all of a ring's holes.
#include <algorithm>
#include <vector>

#include "features/VZ_CutBudget.h"
#include "features/VZ_RingEdgeGrid.h"
#include "features/VZ_RingRunBoxes.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_SimpleLineGeometry.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Vector2.h"

namespace VZR {
namespace {
constexpr float NO_LIMIT = 1e30f;

// Appends the points from pFrom up to, not including, pStop (walking next links, at most one
// lap); returns the node where the walk stopped.
VZ_SimpleLineNode* HolesAppendRun(VZ_SimpleLine& xOut, VZ_SimpleLineNode* pFrom, const VZ_SimpleLineNode* pStop,
                                  UINT uLimit)
{
    VZ_SimpleLineNode* n = pFrom;
    for (UINT i = 0; i < uLimit && n != pStop; ++i, n = n->next) xOut.AddPoint(*n);
    return n;
}

// Whether a -> b crosses an edge of the grid's rings, where b is an outline node. Two edges
// that answered yes before are tried first, each with one contact test: pBlocker, the edge that
// hid the node tried last (walking along the outline, the next node is mostly hidden by the
// same edge), and pHidBefore, the edge that last hid b (seen from the hole node before, b is
// mostly hidden by the same edge). Any crossed edge gives the grid's answer.
bool Hidden(const VZ_RingEdgeGrid& xGrid, const VZ_RingPoint& a, const VZ_RingPoint& b,
            const VZ_SimpleLineNode*& pBlocker, const VZ_SimpleLineNode*& pHidBefore)
{
    if (pBlocker && SegmentsCrossAwayFromEnds(a, b, *pBlocker, *pBlocker->next)) return true;
    if (pHidBefore && pHidBefore != pBlocker && SegmentsCrossAwayFromEnds(a, b, *pHidBefore, *pHidBefore->next))
        return true;
    const VZ_SimpleLineNode* pHit = xGrid.FirstHitEdge(a, b);
    if (!pHit) return false;
    pBlocker = pHidBefore = pHit;
    return true;
}

// What the bridges from a hole H to an outline O are sought with: the edges of both rings, the
// outline's run boxes and the edges that Hidden remembers.
struct VZ_BridgeSearch {
    VZ_BridgeSearch(const VZ_SimpleLine& O, const VZ_SimpleLine& H) : xGrid(O, H), xRuns(O), xHidBefore(O.GetCount()) {}

    const VZ_RingEdgeGrid xGrid;
    const VZ_RingRunBoxes xRuns;
    const VZ_SimpleLineNode* pBlocker = nullptr;
    std::vector<const VZ_SimpleLineNode*> xHidBefore;  // by outline node, numbered as in xRuns
};

// FindVisibleNode for the bridges between a hole H and an outline O: walking O once around
// from its node at uStart, the first node without a partner that the test accepts and that
// pFrom sees past the edges of both rings (answered through their edge grid and the remembered
// edges of Hidden). Runs of O that the last blocking edge surely hides from pFrom, or in which
// reject proves that the test fails everywhere, are passed over: they hold no such node.
template <class Reject, class Accept>
VZ_SimpleLineNode* FirstVisible(VZ_BridgeSearch& xSearch, const VZ_SimpleLineNode* pFrom, size_t uStart,
                                Reject&& reject, Accept&& accept)
{
    const VZ_SimpleLineNode*& pBlocker = xSearch.pBlocker;
    auto Skip = [&](const VZ_RingPoint& lo, const VZ_RingPoint& hi) {
        return reject(lo, hi) || (pBlocker && SegmentsFromPointCrossSurely(*pFrom, lo, hi, *pBlocker, *pBlocker->next));
    };
    auto Test = [&](VZ_SimpleLineNode* n, size_t uIndex) {
        return !n->partner && accept(n) && !Hidden(xSearch.xGrid, *pFrom, *n, pBlocker, xSearch.xHidBefore[uIndex]);
    };
    return xSearch.xRuns.FirstFrom(uStart, Skip, Test);
}

bool RejectNone(const VZ_RingPoint&, const VZ_RingPoint&)
{
    return false;
}

VZ_Vector2 Metres(const VZ_RingPoint& p)
{
    return VZ_Vector2(RingToMetres(p.x), RingToMetres(p.z));
}

VZ_Vector2 UnitMetres(const VZ_RingPoint& from, const VZ_RingPoint& to)
{
    VZ_Vector2 v(static_cast<float>(static_cast<int64_t>(to.x) - from.x) * 0.001f,
                 static_cast<float>(static_cast<int64_t>(to.z) - from.z) * 0.001f);
    NormaliseVector2(v);
    return v;
}
}  // namespace

bool VZ_SimpleLine::Clip(const VZ_SimpleLine& xHole)
{
    VZ_CutBudget xBudget(3 * VZ_CutBudget::Cost(m_uCount, xHole.m_uCount));
    const size_t uPieces = m_xPieces.size();
    ClipWithBudget(xHole, xBudget);
    if (!xBudget.GaveUp()) return true;
    m_xPieces.resize(uPieces);
    return false;
}

void VZ_SimpleLine::ClipWithBudget(const VZ_SimpleLine& xHole, VZ_CutBudget& xBudget)
{
    VZ_SimpleLine O(*this);
    O.RemoveShortEdges();
    O.RemoveSpikes();
    if (O.m_uCount < 3) return;
    if (!xBudget.Charge(O.m_uCount, xHole.m_uCount)) {
        NewPiece()->CopyPointsFrom(O);
        return;
    }
    VZ_SimpleLine H(xHole);
    H.Reverse();
    H.IntersectWithBudget(O, xBudget);
    // The hole may meet the outline in several parts (its own points and its pieces); each
    // part is cut out, not only the first.
    std::vector<std::unique_ptr<VZ_SimpleLine>> xParts;
    if (H.m_uCount >= 3) xParts.push_back(std::make_unique<VZ_SimpleLine>(H));
    for (const auto& pPiece : H.m_xPieces)
        if (pPiece->m_uCount >= 3) xParts.push_back(std::make_unique<VZ_SimpleLine>(*pPiece));
    if (xParts.empty()) {
        NewPiece()->CopyPointsFrom(O);
        return;
    }
    const size_t uFirst = m_xPieces.size();
    CutHolePart(O, *xParts[0]);
    // The pieces made are work too: a drawing that crosses itself can make many.
    UINT uMade = 0;
    for (size_t i = uFirst; i < m_xPieces.size(); ++i) uMade += m_xPieces[i]->m_uCount;
    xBudget.Charge(uMade, 64);
    for (size_t k = 1; k < xParts.size() && xBudget.TakeExtraStep(); ++k) {
        // The later parts are cut out of the pieces made so far, each piece replaced by its own
        // pieces; a part's copy is reversed to wind as a hole.
        VZ_SimpleLine xPartHole(*xParts[k]);
        xPartHole.Reverse();
        const size_t uEnd = m_xPieces.size();
        std::vector<std::unique_ptr<VZ_SimpleLine>> xKept, xCut;
        for (size_t i = uFirst; i < uEnd; ++i)
            (BoxesOverlap2D(m_xPieces[i]->m_xBounds, xPartHole.m_xBounds) ? xCut : xKept)
                .push_back(std::move(m_xPieces[i]));
        m_xPieces.resize(uFirst);
        for (auto& pPiece : xKept) m_xPieces.push_back(std::move(pPiece));
        for (auto& pPiece : xCut) {
            pPiece->ClipWithBudget(xPartHole, xBudget);
            for (auto& pSub : pPiece->m_xPieces) m_xPieces.push_back(std::move(pSub));
        }
    }
}

// Cuts one hole part H (winding 1, inside the outline O) out of O into new pieces. A part
// thinner than the 2 mm tolerance, or one that no bridge reaches, leaves the outline whole
// rather than losing it.
void VZ_SimpleLine::CutHolePart(VZ_SimpleLine& O, VZ_SimpleLine& H)
{
    H.Reverse();
    H.RemoveShortEdges();
    H.RemoveSpikes();
    if (H.m_uCount < 3 || H.GetWinding() == 0) {
        NewPiece()->CopyPointsFrom(O);
        return;
    }
    InsertCrossings(H, O, false);
    ClassifyNodes(H, O);
    if (H.m_uNodesCrossing >= 2) {
        std::vector<VZ_SimpleLineNode*> xCrossings;
        VZ_SimpleLineNode* n = H.m_pxHead;
        for (UINT i = 0; i < H.m_uCount; ++i, n = n->next)
            if (n->nodeClass == RING_NODE_CROSSING && n->partner) xCrossings.push_back(n);
        for (VZ_SimpleLineNode* h : xCrossings) {
            VZ_SimpleLine* pPiece = NewPiece();
            VZ_SimpleLineNode* o = h->partner;
            VZ_SimpleLineNode* pStop = o->next;
            for (UINT i = 0; i < O.m_uCount && pStop != o && !pStop->partner; ++i) pStop = pStop->next;
            HolesAppendRun(*pPiece, o, pStop, O.m_uCount);
            if (pStop->partner) HolesAppendRun(*pPiece, pStop->partner, h, H.m_uCount);
            if (pPiece->m_uCount < 3) RemovePiece(pPiece);
        }
    } else if (H.m_uNodesCrossing == 1) {
        ClipTouchingHole(O, H);
    } else {
        ClipInnerHole(O, H);
    }
}

// The hole touches the outline at one point: one bridge from the hole to another outline node
// cuts the outline into two pieces.
void VZ_SimpleLine::ClipTouchingHole(VZ_SimpleLine& O, VZ_SimpleLine& H)
{
    VZ_SimpleLineNode* h = H.m_pxHead;
    for (UINT i = 0; i < H.m_uCount && h->nodeClass != RING_NODE_CROSSING; ++i) h = h->next;
    VZ_SimpleLineNode* c = h->partner;
    if (!c) return;
    VZ_BridgeSearch xSearch(O, H);
    const size_t uAfterC = xSearch.xRuns.IndexOf(c) + 1;
    VZ_SimpleLineNode* a = nullptr;
    VZ_SimpleLineNode* e = nullptr;
    for (VZ_SimpleLineNode* m = h->next; m != h; m = m->next) {
        VZ_SimpleLineNode* pSeen =
            FirstVisible(xSearch, m, uAfterC, RejectNone, [](const VZ_SimpleLineNode*) { return true; });
        if (pSeen && pSeen != c) {
            a = m;
            e = pSeen;
            break;
        }
    }
    if (!a) {
        // No bridge: no piece is made from missing nodes; the outline stays whole.
        NewPiece()->CopyPointsFrom(O);
        return;
    }
    VZ_SimpleLine* pFirst = NewPiece();
    HolesAppendRun(*pFirst, c, e, O.m_uCount);
    pFirst->AddPoint(*e);
    HolesAppendRun(*pFirst, a, h, H.m_uCount);
    VZ_SimpleLine* pSecond = NewPiece();
    HolesAppendRun(*pSecond, e, c, O.m_uCount);
    HolesAppendRun(*pSecond, h, a, H.m_uCount);
    pSecond->AddPoint(*a);
}

// The hole lies inside the outline: the nearest visible pair (d, b) and a second bridge (e, o)
// cut the outline into two pieces around the hole.
void VZ_SimpleLine::ClipInnerHole(VZ_SimpleLine& O, VZ_SimpleLine& H)
{
    float fBest = NO_LIMIT;
    VZ_SimpleLineNode* d = nullptr;
    VZ_SimpleLineNode* b = nullptr;
    VZ_BridgeSearch xSearch(O, H);
    VZ_SimpleLineNode* n = H.m_pxHead;
    for (UINT i = 0; i < H.m_uCount; ++i, n = n->prev) {
        auto Nearer = [n, fBest](const VZ_SimpleLineNode* o) { return SquaredDistance(*n, *o) < fBest; };
        // The squared distance only grows with the differences along each axis, so the box's
        // point nearest n bounds every node in it.
        auto Farther = [n, fBest](const VZ_RingPoint& lo, const VZ_RingPoint& hi) {
            const VZ_RingPoint q{std::clamp(n->x, lo.x, hi.x), std::clamp(n->z, lo.z, hi.z)};
            return !(SquaredDistance(*n, q) < fBest);
        };
        if (VZ_SimpleLineNode* o = FirstVisible(xSearch, n, 0, Farther, Nearer)) {
            d = n;
            b = o;
            fBest = SquaredDistance(*n, *o);
        }
    }
    if (!d) {
        NewPiece()->CopyPointsFrom(O);
        return;
    }
    const VZ_Vector2 g = UnitMetres(*d, *b);
    VZ_SimpleLineNode* e = nullptr;
    VZ_SimpleLineNode* o = nullptr;
    float fBestDot = 0.0f;
    const size_t uAfterB = xSearch.xRuns.IndexOf(b) + 1;
    for (VZ_SimpleLineNode* m = d->prev; m != d; m = m->prev) {
        // The first outline node after b that this hole node sees without crossing the first
        // bridge: a node rejected for crossing it does not end the search for this hole node.
        auto Beside = [&](const VZ_SimpleLineNode* o) {
            VZ_SegmentIntersection xMeeting;
            return o != b && !IntersectSegments2D(Metres(*m), Metres(*o), Metres(*d), Metres(*b), xMeeting);
        };
        VZ_SimpleLineNode* pSeen = FirstVisible(xSearch, m, uAfterB, RejectNone, Beside);
        if (!pSeen) continue;
        const float fDot = DotVector2(UnitMetres(*m, *pSeen), g);
        if (!e || fDot < fBestDot) {
            e = m;
            o = pSeen;
            fBestDot = fDot;
        }
    }
    if (!e) {
        NewPiece()->CopyPointsFrom(O);
        return;
    }
    VZ_SimpleLine* pFirst = NewPiece();
    HolesAppendRun(*pFirst, b, o, O.m_uCount);
    pFirst->AddPoint(*o);
    HolesAppendRun(*pFirst, e, d, H.m_uCount);
    pFirst->AddPoint(*d);
    VZ_SimpleLine* pSecond = NewPiece();
    HolesAppendRun(*pSecond, o, b, O.m_uCount);
    pSecond->AddPoint(*b);
    HolesAppendRun(*pSecond, d, e, H.m_uCount);
    pSecond->AddPoint(*e);
}

bool VZ_SimpleLine::ProcessHoles(VZ_SimpleLine& xRing)
{
    // The first step: every hole cut from and intersected with pieces about as large as the
    // outline and its holes together.
    uint64_t uHolePoints = 0;
    for (const auto& pHole : xRing.m_xHoles) uHolePoints += pHole->m_uCount;
    VZ_CutBudget xBudget(3 * VZ_CutBudget::Cost(xRing.m_uCount + uHolePoints, uHolePoints));
    const VZ_SimpleLine xBefore(xRing);
    std::vector<std::unique_ptr<VZ_SimpleLine>> xHolesBefore;
    for (const auto& pHole : xRing.m_xHoles) xHolesBefore.push_back(std::make_unique<VZ_SimpleLine>(*pHole));
    const size_t uPieces = xRing.m_xPieces.size();
    ProcessHolesWithBudget(xRing, xBudget);
    if (!xBudget.GaveUp()) return true;
    xRing.Clear();
    xRing.CopyPointsFrom(xBefore);
    xRing.m_xPieces.resize(uPieces);
    xRing.m_xHoles = std::move(xHolesBefore);
    return false;
}

void VZ_SimpleLine::ProcessHolesWithBudget(VZ_SimpleLine& xRing, VZ_CutBudget& xBudget)
{
    if (xRing.m_xHoles.empty()) return;
    if (xBudget.Spent()) {
        xRing.DeleteHoles();  // the ring keeps its area, its holes uncut
        return;
    }
    xRing.ClipWithBudget(*xRing.m_xHoles[0], xBudget);
    xRing.Clear();
    for (size_t q = 0; q < xRing.m_xPieces.size(); ++q) {
        VZ_SimpleLine& xPiece = *xRing.m_xPieces[q];
        for (size_t j = 1; j < xRing.m_xHoles.size() && !xBudget.Spent(); ++j) {
            const VZ_SimpleLine& xHole = *xRing.m_xHoles[j];
            if (!BoxesOverlap2D(xHole.m_xBounds, xPiece.m_xBounds)) continue;
            VZ_SimpleLine xPart(xHole);
            xPart.Reverse();
            xPart.IntersectWithBudget(xPiece, xBudget);
            if (xPart.m_uCount > 2) xPiece.AddHole(xPart);
            // A hole can meet the piece in several parts: each is a hole of its own. A part
            // beyond the first adds a level below this one, so it is an extra step.
            for (const auto& pPart : xPart.m_xPieces)
                if (pPart->m_uCount > 2 && xBudget.TakeExtraStep()) xPiece.AddHole(*pPart);
        }
        // Every level cuts one hole, and only extra steps add holes, so the recursion is no
        // deeper than the holes drawn plus the extra steps.
        ProcessHolesWithBudget(xPiece, xBudget);
    }
}
}  // namespace VZR
