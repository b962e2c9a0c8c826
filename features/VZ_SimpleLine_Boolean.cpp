// Loops, tracing and intersection of the exact rings.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "features/VZ_CutBudget.h"
#include "features/VZ_RingSegmentGrid.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_SimpleLineGeometry.h"

namespace VZR {
namespace {
// Ring sizes from which the searches of a ring against itself go through its segment grid.
constexpr UINT kIndexedSelfSearch = 64;

VZ_SimpleLineNode* Step(VZ_SimpleLineNode* n, bool bForward)
{
    return bForward ? n->next : n->prev;
}

// Appends the points from pFrom up to, not including, pStop (walking next links, at most one
// lap); returns the node where the walk stopped.
VZ_SimpleLineNode* AppendRun(VZ_SimpleLine& xOut, VZ_SimpleLineNode* pFrom, const VZ_SimpleLineNode* pStop, UINT uLimit)
{
    VZ_SimpleLineNode* n = pFrom;
    for (UINT i = 0; i < uLimit && n != pStop; ++i, n = n->next) xOut.AddPoint(*n);
    return n;
}

// Moves the nodes from pFrom up to, not including, pStop out of P into the loop.
UINT MoveRun(VZ_SimpleLine& P, VZ_SimpleLine& xLoop, VZ_SimpleLineNode* pFrom, VZ_SimpleLineNode* pStop)
{
    if (!pFrom || !pStop || pFrom == pStop) return 0;
    UINT uMoved = 0;
    VZ_SimpleLineNode* n = pFrom;
    const UINT uLimit = P.GetCount();
    while (n != pStop && uMoved < uLimit) {
        VZ_SimpleLineNode* pNext = n->next;
        xLoop.AddPoint(*n);
        P.RemoveNode(n);
        ++uMoved;
        n = pNext;
    }
    return uMoved;
}
}  // namespace

void VZ_SimpleLine::RemoveSpikes()
{
    // After a removal the walk steps back to re-examine the previous node; a full lap without
    // a removal ends it, and every removal shortens the ring.
    VZ_SimpleLineNode* b = m_pxHead;
    UINT uQuiet = 0;
    while (m_uCount >= 3 && uQuiet <= m_uCount) {
        VZ_SimpleLineNode* a = b->prev;
        VZ_SimpleLineNode* c = b->next;
        const __int128 dot =
            static_cast<__int128>(static_cast<int64_t>(b->x) - a->x) * (static_cast<int64_t>(c->x) - b->x) +
            static_cast<__int128>(static_cast<int64_t>(b->z) - a->z) * (static_cast<int64_t>(c->z) - b->z);
        if (SamePoint(*a, *b) || (TriangleWinding(*a, *b, *c) == 0 && dot < 0)) {
            RemoveNode(b);
            b = a;
            uQuiet = 0;
        } else {
            b = c;
            ++uQuiet;
        }
    }
}

UINT VZ_SimpleLine::SplitSelfLoop(VZ_SimpleLine& P, VZ_SimpleLine& xLoop)
{
    if (P.m_uCount < 4) return 0;
    // The first contact in the order of the plain search: r from the head, s from the second
    // segment after r on. A large ring tries only the segments near r, in that same order
    // (the others are apart, where there is no contact).
    const UINT n = P.m_uCount;
    VZ_SimpleLineNode* r = nullptr;
    VZ_SimpleLineNode* s = nullptr;
    INT aiCodes[2];
    VZ_RingPoint x;
    auto Meets = [&]() { return ClassifySegmentContact(*r, *r->next, *s, *s->next, aiCodes, x) != 0; };
    bool bFound = false;
    r = P.m_pxHead;
    if (n < kIndexedSelfSearch) {
        for (UINT i = 0; i < n && !bFound; ++i, r = bFound ? r : r->next) {
            s = r->next->next;
            for (UINT k = 0; k + 3 < n && !bFound; ++k, s = bFound ? s : s->next) bFound = Meets();
        }
    } else {
        const VZ_RingSegmentGrid xGrid(P);
        std::vector<UINT> xNear, xOrder;
        for (UINT i = 0; i < n && !bFound; ++i, r = bFound ? r : r->next) {
            xGrid.Near(*r, *r->next, xNear);
            xOrder.clear();
            for (UINT j : xNear) {
                const UINT k = (j + 2 * n - i - 2) % n;  // segment j is the k-th tried for r
                if (k + 3 < n) xOrder.push_back(k);
            }
            std::sort(xOrder.begin(), xOrder.end());
            for (size_t t = 0; t < xOrder.size() && !bFound; ++t) {
                s = xGrid.Nodes()[(i + 2 + xOrder[t]) % n];
                bFound = Meets();
            }
        }
    }
    if (!bFound) return 0;
    VZ_SimpleLineNode *A = r, *B = r->next, *C = s, *D = s->next;
    switch (aiCodes[0]) {
    case RING_CONTACT_A_ON_C:
        return MoveRun(P, xLoop, A, C);
    case RING_CONTACT_A_ON_D:
        return MoveRun(P, xLoop, A, D);
    case RING_CONTACT_B_ON_C:
        return MoveRun(P, xLoop, B, C);
    case RING_CONTACT_B_ON_D:
        return MoveRun(P, xLoop, B, D);
    case RING_CONTACT_A_WITHIN:
        return MoveRun(P, xLoop, A, P.InsertBetween(C, *A, D));
    case RING_CONTACT_B_WITHIN:
        return MoveRun(P, xLoop, B, P.InsertBetween(C, *B, D));
    case RING_CONTACT_C_WITHIN:
        return MoveRun(P, xLoop, P.InsertBetween(A, *C, B), C);
    case RING_CONTACT_D_WITHIN:
        return MoveRun(P, xLoop, P.InsertBetween(A, *D, B), D);
    default: {
        VZ_SimpleLineNode* X1 = P.InsertBetween(A, x, B);
        VZ_SimpleLineNode* X2 = P.InsertBetween(C, x, D);
        return MoveRun(P, xLoop, X1, X2);
    }
    }
}

bool VZ_SimpleLine::BuildOutline(VZ_SimpleLine& xReceiver, VZ_SimpleLine& P, VZ_SimpleLine& Q, bool bForward)
{
    xReceiver.Clear();
    std::vector<VZ_SimpleLineNode*> xEntries;
    std::unordered_map<const VZ_SimpleLineNode*, size_t> xIndex;
    VZ_SimpleLineNode* n = P.m_pxHead;
    for (UINT i = 0; i < P.m_uCount; ++i, n = n->next) {
        if (n->transition == RING_TRANSITION_ENTRY) {
            xIndex[n] = xEntries.size();
            xEntries.push_back(n);
        }
    }
    std::vector<bool> xUsed(xEntries.size(), false);
    auto Abort = [&xReceiver]() {
        xReceiver.Clear();
        xReceiver.DeletePieces();
        return false;
    };
    bool bFirst = true;
    for (size_t k = 0; k < xEntries.size(); ++k) {
        if (xUsed[k]) continue;
        xUsed[k] = true;
        VZ_SimpleLine& xOut = bFirst ? xReceiver : *xReceiver.NewPiece();
        bFirst = false;
        VZ_SimpleLineNode* e = xEntries[k];
        VZ_SimpleLineNode* t = e;
        // Every pass uses up one entry, so the trace ends after at most that many passes.
        for (size_t uPass = 0;; ++uPass) {
            if (uPass > xEntries.size()) return Abort();
            VZ_SimpleLineNode* x = t;
            UINT i = 0;
            for (; i < P.m_uCount && x->transition != RING_TRANSITION_EXIT; ++i) x = x->next;
            if (x->transition != RING_TRANSITION_EXIT) return Abort();
            AppendRun(xOut, t, x, P.m_uCount);
            VZ_SimpleLineNode* y = x->partner;
            if (!y) return Abort();
            VZ_SimpleLineNode* g = Step(y, bForward);
            for (UINT j = 0; g != y && j < Q.m_uCount; ++j) {
                if (g->partner && g->partner->transition == RING_TRANSITION_ENTRY) break;
                g = Step(g, bForward);
            }
            if (g == y || !g->partner || g->partner->transition != RING_TRANSITION_ENTRY) return Abort();
            for (VZ_SimpleLineNode* m = y; m != g; m = Step(m, bForward)) xOut.AddPoint(*m);
            VZ_SimpleLineNode* c = g->partner;
            if (c == e) break;
            auto it = xIndex.find(c);
            if (it == xIndex.end() || xUsed[it->second]) return Abort();
            xUsed[it->second] = true;
            t = c;
        }
        // Loops of a closed ring that touches itself become pieces of their own. Every split
        // moves nodes out, so the ring shrinks; a split that moves nothing ends the loop.
        while (xOut.HasSelfIntersection()) {
            VZ_SimpleLine xLoop;
            if (SplitSelfLoop(xOut, xLoop) == 0) break;
            if (xLoop.m_uCount > 2) xReceiver.NewPiece()->CopyPointsFrom(xLoop);
        }
    }
    return true;
}

bool VZ_SimpleLine::Intersect(const VZ_SimpleLine& xOther)
{
    // The loops split off a ring are parts of it: together they cost about the first step again.
    VZ_CutBudget xBudget(3 * VZ_CutBudget::Cost(m_uCount, xOther.m_uCount));
    const VZ_SimpleLine xBefore(*this);
    const size_t uPieces = m_xPieces.size();
    IntersectWithBudget(xOther, xBudget);
    if (!xBudget.GaveUp()) return true;
    Clear();
    CopyPointsFrom(xBefore);
    m_xPieces.resize(uPieces);
    return false;
}

void VZ_SimpleLine::IntersectWithBudget(const VZ_SimpleLine& xOther, VZ_CutBudget& xBudget)
{
    VZ_SimpleLine S(*this);
    S.RemoveSpikes();
    if (S.m_uCount < 3) {
        Clear();
        return;
    }
    // Past the budget the intersection is given up: the ring ends empty, which the cutting
    // operations take as a hole that does not meet the outline.
    if (!xBudget.Charge(S.m_uCount, xOther.m_uCount)) {
        Clear();
        return;
    }
    VZ_SimpleLine T(xOther);
    T.RemoveSpikes();
    std::unique_ptr<VZ_SimpleLine> pLoop;
    if (InsertCrossings(S, T, true)) {
        pLoop = std::make_unique<VZ_SimpleLine>();
        SplitSelfLoop(S, *pLoop);
        // A second repeated point leaves the crossings unrecorded: the classification below
        // would then pass a wrong area off as the answer.
        if (InsertCrossings(S, T, true)) {
            xBudget.GiveUp();
            Clear();
            return;
        }
    }
    ClassifyNodes(S, T);
    ClassifySegments(S, T);
    const INT i = S.m_iSegmentsInside, o = S.m_iSegmentsOutside, bd = S.m_iSegmentsOnBoundary;
    if (i == 0 && o == 0) {
        // Unchanged.
    } else if (bd > 0 || (i > 0 && o > 0)) {
        ClassifyTransitions(S);
        if (S.m_iEntries > 0) {
            if (!BuildOutline(*this, S, T, true)) xBudget.GiveUp();  // the crossings did not trace into closed outlines
        } else {
            ClassifyNodes(T, S);
            ClassifySegments(T, S);
            Clear();
            if (T.m_iSegmentsInside > 0) CopyPointsFrom(xOther);
        }
    } else if (i == 0) {
        Clear();
        ClassifyNodes(T, S);
        ClassifySegments(T, S);
        if (T.m_iSegmentsInside > 0) CopyPointsFrom(xOther);
    }
    if (pLoop && xBudget.TakeExtraStep()) {
        pLoop->IntersectWithBudget(xOther, xBudget);
        if (pLoop->m_uCount > 2) NewPiece()->CopyPointsFrom(*pLoop);
        for (size_t k = 0; k < pLoop->GetPieceCount(); ++k)
            if (pLoop->GetPiece(k)->m_uCount > 2) NewPiece()->CopyPointsFrom(*pLoop->GetPiece(k));
    }
}
}  // namespace VZR
