// Tracing, intersection, hole cutting and hole processing of the exact rings.
#include <unordered_map>
#include <vector>

#include "course/features/VZ_SimpleLine.h"
#include "course/features/VZ_SimpleLineGeometry.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Vector2.h"

namespace VZR
{
namespace
{
// Used as the distance limit for FindVisibleNode where the nearest node does not matter; the limit
// is compared with a squared distance, not a length.
constexpr float NO_LIMIT = 1e30f;

// A loop split off a ring is intersected again; its own loops may be split again. Each level
// works on a strictly smaller ring in practice, but crossing points inserted on the way can
// grow a ring, so the depth is bounded.
constexpr UINT MAX_LOOP_DEPTH = 64;

// Lets BuildOutline follow the second ring along either link with the same code.
VZ_SimpleLineNode* Step(VZ_SimpleLineNode* n, bool bForward)
{
    return bForward ? n->next : n->prev;
}

// Appends the points from pFrom up to, not including, pStop (walking next links, at most one
// lap); returns the node where the walk stopped.
VZ_SimpleLineNode* AppendRun(VZ_SimpleLine& xOut, VZ_SimpleLineNode* pFrom, const VZ_SimpleLineNode* pStop,
                             UINT uLimit)
{
    VZ_SimpleLineNode* n = pFrom;
    // With pFrom equal to pStop nothing is added. The count limit ends the walk after one lap when
    // pStop is not on the ring being walked.
    for (UINT i = 0; i < uLimit && n != pStop; ++i, n = n->next)
        xOut.AddPoint(*n);
    return n;
}

// Moves the nodes from pFrom up to, not including, pStop out of P into the loop.
UINT MoveRun(VZ_SimpleLine& P, VZ_SimpleLine& xLoop, VZ_SimpleLineNode* pFrom, VZ_SimpleLineNode* pStop)
{
    // A result of 0 tells the caller that no loop was split off; BuildOutline ends its splitting
    // on it.
    if (!pFrom || !pStop || pFrom == pStop)
        return 0;
    UINT uMoved = 0;
    VZ_SimpleLineNode* n = pFrom;
    // Read before the loop, because every RemoveNode makes the ring's count smaller.
    const UINT uLimit = P.GetCount();
    while (n != pStop && uMoved < uLimit)
    {
        // The link has to be read and the point handed to the loop before RemoveNode takes n out
        // of the ring.
        VZ_SimpleLineNode* pNext = n->next;
        xLoop.AddPoint(*n);
        P.RemoveNode(n);
        ++uMoved;
        n = pNext;
    }
    return uMoved;
}

VZ_Vector2 Metres(const VZ_RingPoint& p)
{
    return VZ_Vector2(RingToMetres(p.x), RingToMetres(p.z));
}

VZ_Vector2 UnitMetres(const VZ_RingPoint& from, const VZ_RingPoint& to)
{
    // The difference is taken in 64 bits: from -2,000,000,000 to 2,000,000,000 it is
    // 4,000,000,000, which does not fit 32 bits.
    VZ_Vector2 v(static_cast<float>(static_cast<int64_t>(to.x) - from.x) * 0.001f,
                 static_cast<float>(static_cast<int64_t>(to.z) - from.z) * 0.001f);
    NormaliseVector2(v);
    return v;
}
} // namespace

// Tests each segment against the ones that are not its neighbours and splits at the first contact
// found. The run of nodes between the two contact points moves into xLoop and the rest stays in P.
// Returns the number of nodes moved, 0 when there is no contact.
UINT VZ_SimpleLine::SplitSelfLoop(VZ_SimpleLine& P, VZ_SimpleLine& xLoop)
{
    // In a ring of three, every two segments share a node, so there is no pair to test.
    if (P.m_uCount < 4)
        return 0;
    VZ_SimpleLineNode* r = P.m_pxHead;
    for (UINT i = 0; i < P.m_uCount; ++i, r = r->next)
    {
        VZ_SimpleLineNode* s = r->next->next;
        // Starts two segments ahead and makes count - 3 tests, which leaves out both neighbours of
        // r. With five nodes and r at node 0, the segments from nodes 2 and 3 are tested; the one
        // from node 4 ends at r.
        for (UINT k = 0; k + 3 < P.m_uCount; ++k, s = s->next)
        {
            INT aiCodes[2];
            VZ_RingPoint x;
            if (ClassifySegmentContact(*r, *r->next, *s, *s->next, aiCodes, x) == 0)
                continue;
            VZ_SimpleLineNode *A = r, *B = r->next, *C = s, *D = s->next;
            switch (aiCodes[0])
            {
            // In the four cases of node on node, the first node of the pair goes with the loop and
            // the second stays in P, so both rings keep the shared point.
            case RING_CONTACT_A_ON_C: return MoveRun(P, xLoop, A, C);
            case RING_CONTACT_A_ON_D: return MoveRun(P, xLoop, A, D);
            case RING_CONTACT_B_ON_C: return MoveRun(P, xLoop, B, C);
            case RING_CONTACT_B_ON_D: return MoveRun(P, xLoop, B, D);
            // In the four cases of a node within a segment, that segment first gets a node at the
            // same point, so that both rings again have one.
            case RING_CONTACT_A_WITHIN: return MoveRun(P, xLoop, A, P.InsertBetween(C, *A, D));
            case RING_CONTACT_B_WITHIN: return MoveRun(P, xLoop, B, P.InsertBetween(C, *B, D));
            case RING_CONTACT_C_WITHIN: return MoveRun(P, xLoop, P.InsertBetween(A, *C, B), C);
            case RING_CONTACT_D_WITHIN: return MoveRun(P, xLoop, P.InsertBetween(A, *D, B), D);
            default:
            {
                // A plain crossing gets two nodes, one for each ring. For a ring A B C D whose
                // segments AB and CD cross, P becomes A X1 B C X2 D; X1 B C moves to the loop and
                // A X2 D stays.
                VZ_SimpleLineNode* X1 = P.InsertBetween(A, x, B);
                VZ_SimpleLineNode* X2 = P.InsertBetween(C, x, D);
                return MoveRun(P, xLoop, X1, X2);
            }
            }
        }
    }
    return 0;
}

// Traces the common outline of P and Q. From an entry node it follows P to the next exit, changes
// to Q through the partner, follows Q to a node whose partner is an entry, and changes back, until
// it meets the entry it began with. The first outline goes into xReceiver, each further one into a
// new piece. P needs its transitions classified beforehand.
void VZ_SimpleLine::BuildOutline(VZ_SimpleLine& xReceiver, VZ_SimpleLine& P, VZ_SimpleLine& Q, bool bForward)
{
    // The receiver is emptied before P is read, so P must be another ring; IntersectAtDepth passes
    // a copy.
    xReceiver.Clear();
    std::vector<VZ_SimpleLineNode*> xEntries;
    std::unordered_map<const VZ_SimpleLineNode*, size_t> xIndex;
    VZ_SimpleLineNode* n = P.m_pxHead;
    for (UINT i = 0; i < P.m_uCount; ++i, n = n->next)
    {
        if (n->transition == RING_TRANSITION_ENTRY)
        {
            // Gives the position of an entry reached from Q, so that it can be marked as used.
            xIndex[n] = xEntries.size();
            xEntries.push_back(n);
        }
    }
    std::vector<bool> xUsed(xEntries.size(), false);
    // A trace that cannot be finished leaves the receiver with no points and no pieces rather than
    // with part of an outline.
    auto Abort = [&xReceiver]() {
        xReceiver.Clear();
        xReceiver.DeletePieces();
    };
    bool bFirst = true;
    for (size_t k = 0; k < xEntries.size(); ++k)
    {
        if (xUsed[k])
            continue;
        xUsed[k] = true;
        VZ_SimpleLine& xOut = bFirst ? xReceiver : *xReceiver.NewPiece();
        bFirst = false;
        VZ_SimpleLineNode* e = xEntries[k];
        VZ_SimpleLineNode* t = e;
        // Every pass uses up one entry, so the trace ends after at most that many passes.
        for (size_t uPass = 0;; ++uPass)
        {
            if (uPass > xEntries.size())
                return Abort();
            VZ_SimpleLineNode* x = t;
            UINT i = 0;
            for (; i < P.m_uCount && x->transition != RING_TRANSITION_EXIT; ++i)
                x = x->next;
            if (x->transition != RING_TRANSITION_EXIT)
                return Abort();
            // The exit itself is left out; its partner y is added as the first point of the run on
            // Q. In the same way the run on Q leaves out g, since c begins the next run on P. Each
            // change of ring thus gives one point.
            AppendRun(xOut, t, x, P.m_uCount);
            VZ_SimpleLineNode* y = x->partner;
            if (!y)
                return Abort();
            VZ_SimpleLineNode* g = Step(y, bForward);
            for (UINT j = 0; g != y && j < Q.m_uCount; ++j)
            {
                if (g->partner && g->partner->transition == RING_TRANSITION_ENTRY)
                    break;
                g = Step(g, bForward);
            }
            // Coming back to y means that a whole lap of Q has no way back into P.
            if (g == y || !g->partner || g->partner->transition != RING_TRANSITION_ENTRY)
                return Abort();
            for (VZ_SimpleLineNode* m = y; m != g; m = Step(m, bForward))
                xOut.AddPoint(*m);
            VZ_SimpleLineNode* c = g->partner;
            if (c == e)
                break;
            auto it = xIndex.find(c);
            // An entry that an earlier run has used cannot begin another, or points would be
            // traced twice.
            if (it == xIndex.end() || xUsed[it->second])
                return Abort();
            xUsed[it->second] = true;
            t = c;
        }
        // Loops of a closed ring that touches itself become pieces of their own. Every split
        // moves nodes out, so the ring shrinks; a split that moves nothing ends the loop.
        while (xOut.HasSelfIntersection())
        {
            VZ_SimpleLine xLoop;
            if (SplitSelfLoop(xOut, xLoop) == 0)
                break;
            // One or two points enclose no area, so such a loop is dropped.
            if (xLoop.m_uCount > 2)
                xReceiver.NewPiece()->CopyPointsFrom(xLoop);
        }
    }
}

void VZ_SimpleLine::Intersect(const VZ_SimpleLine& xOther)
{
    IntersectAtDepth(xOther, 0);
}

// Replaces this ring with its common part with xOther. The rings are cut at their crossings, then
// the counts of this ring's segments inside, outside and on the other's boundary choose the case.
// With segments only inside, no branch applies and the points stay as they are.
void VZ_SimpleLine::IntersectAtDepth(const VZ_SimpleLine& xOther, UINT uDepth)
{
    // Both rings are copied because crossing nodes are inserted into them, while xOther and this
    // ring's own points may still be needed as the result.
    VZ_SimpleLine S(*this);
    if (S.m_uCount < 3)
    {
        Clear();
        return;
    }
    VZ_SimpleLine T(xOther);
    std::unique_ptr<VZ_SimpleLine> pLoop;
    if (InsertCrossings(S, T, true))
    {
        pLoop = std::make_unique<VZ_SimpleLine>();
        SplitSelfLoop(S, *pLoop);
        // Splitting a loop off has changed the nodes of S, so the crossings are inserted again.
        InsertCrossings(S, T, true);
    }
    ClassifyNodes(S, T);
    ClassifySegments(S, T);
    const INT i = S.m_iSegmentsInside, o = S.m_iSegmentsOutside, bd = S.m_iSegmentsOnBoundary;
    if (i == 0 && o == 0)
    {
        // Unchanged.
    }
    else if (bd > 0 || (i > 0 && o > 0))
    {
        ClassifyTransitions(S);
        if (S.m_iEntries > 0)
        {
            BuildOutline(*this, S, T, true);
        }
        else
        {
            // Nothing enters T, so the question is turned round: T is the result if it has
            // segments inside S, otherwise the result is empty.
            ClassifyNodes(T, S);
            ClassifySegments(T, S);
            Clear();
            if (T.m_iSegmentsInside > 0)
                CopyPointsFrom(xOther);
        }
    }
    else if (i == 0)
    {
        // With 0 segments inside and 4 outside, either T lies within S and is itself the common
        // part, or the rings lie apart and nothing remains.
        Clear();
        ClassifyNodes(T, S);
        ClassifySegments(T, S);
        if (T.m_iSegmentsInside > 0)
            CopyPointsFrom(xOther);
    }
    // A loop split off at the depth limit is not intersected and adds nothing to the result.
    if (pLoop && uDepth < MAX_LOOP_DEPTH)
    {
        pLoop->IntersectAtDepth(xOther, uDepth + 1);
        if (pLoop->m_uCount > 2)
            NewPiece()->CopyPointsFrom(*pLoop);
        // The loop is destroyed on return, so the pieces it gathered have to be copied into this
        // ring as well.
        for (size_t k = 0; k < pLoop->GetPieceCount(); ++k)
            if (pLoop->GetPiece(k)->m_uCount > 2)
                NewPiece()->CopyPointsFrom(*pLoop->GetPiece(k));
    }
}

// Cuts one hole out of this ring and leaves the result in new pieces; the ring's own points are
// not changed here. The number of points where hole and outline meet chooses the way of cutting.
void VZ_SimpleLine::Clip(const VZ_SimpleLine& xHole)
{
    VZ_SimpleLine O(*this);
    O.RemoveShortEdges();
    if (O.m_uCount < 3)
        return;
    VZ_SimpleLine H(xHole);
    // Intersect follows both rings along their next links, which needs them to run the same way
    // round. The cuts below need the hole to run against the outline, so it is turned back
    // afterwards.
    H.Reverse();
    H.Intersect(O);
    if (H.m_uCount < 3)
    {
        // The hole has no part inside the outline. The outline still becomes a piece, because
        // ProcessHoles clears the ring after this call.
        NewPiece()->CopyPointsFrom(O);
        return;
    }
    H.Reverse();
    H.RemoveShortEdges();
    InsertCrossings(H, O, false);
    ClassifyNodes(H, O);
    if (H.m_uNodesCrossing >= 2)
    {
        std::vector<VZ_SimpleLineNode*> xCrossings;
        VZ_SimpleLineNode* n = H.m_pxHead;
        for (UINT i = 0; i < H.m_uCount; ++i, n = n->next)
            if (n->nodeClass == RING_NODE_CROSSING && n->partner)
                xCrossings.push_back(n);
        // Each crossing gives one candidate piece: along the outline from the crossing to the next
        // linked node, over to the hole, and along the hole back to the crossing.
        for (VZ_SimpleLineNode* h : xCrossings)
        {
            VZ_SimpleLine* pPiece = NewPiece();
            VZ_SimpleLineNode* o = h->partner;
            VZ_SimpleLineNode* pStop = o->next;
            for (UINT i = 0; i < O.m_uCount && pStop != o && !pStop->partner; ++i)
                pStop = pStop->next;
            AppendRun(*pPiece, o, pStop, O.m_uCount);
            if (pStop->partner)
                AppendRun(*pPiece, pStop->partner, h, H.m_uCount);
            // Where hole and outline share an edge, the two runs give only its two end points, and
            // that piece is taken out again.
            if (pPiece->m_uCount < 3)
                RemovePiece(pPiece);
        }
    }
    else if (H.m_uNodesCrossing == 1)
    {
        ClipTouchingHole(O, H);
    }
    else
    {
        ClipInnerHole(O, H);
    }
}

// The hole touches the outline at one point: one bridge from the hole to another outline node
// cuts the outline into two pieces.
void VZ_SimpleLine::ClipTouchingHole(VZ_SimpleLine& O, VZ_SimpleLine& H)
{
    VZ_SimpleLineNode* h = H.m_pxHead;
    for (UINT i = 0; i < H.m_uCount && h->nodeClass != RING_NODE_CROSSING; ++i)
        h = h->next;
    VZ_SimpleLineNode* c = h->partner;
    if (!c)
        return;
    VZ_SimpleLineNode* a = nullptr;
    VZ_SimpleLineNode* e = nullptr;
    for (VZ_SimpleLineNode* m = h->next; m != h; m = m->next)
    {
        // The search begins behind the touching point, and the first hole node that sees an
        // outline node gives the bridge.
        VZ_SimpleLineNode* pSeen = FindVisibleNode(m, c->next, NO_LIMIT);
        if (pSeen && pSeen != c)
        {
            a = m;
            e = pSeen;
            break;
        }
    }
    if (!a)
        return;  // no bridge: no piece is made from missing nodes
    // Both pieces contain the bridge between e and a. The touching point enters the first as c and
    // the second as h, so neither piece has it twice.
    VZ_SimpleLine* pFirst = NewPiece();
    AppendRun(*pFirst, c, e, O.m_uCount);
    pFirst->AddPoint(*e);
    AppendRun(*pFirst, a, h, H.m_uCount);
    VZ_SimpleLine* pSecond = NewPiece();
    AppendRun(*pSecond, e, c, O.m_uCount);
    AppendRun(*pSecond, h, a, H.m_uCount);
    pSecond->AddPoint(*a);
}

// The hole lies inside the outline: the nearest visible pair (d, b) and a second bridge (e, o)
// cut the outline into two pieces around the hole.
void VZ_SimpleLine::ClipInnerHole(VZ_SimpleLine& O, VZ_SimpleLine& H)
{
    float fBest = NO_LIMIT;
    VZ_SimpleLineNode* d = nullptr;
    VZ_SimpleLineNode* b = nullptr;
    VZ_SimpleLineNode* n = H.m_pxHead;
    for (UINT i = 0; i < H.m_uCount; ++i, n = n->prev)
    {
        // Each accepted pair lowers the limit, so a later hole node replaces it only with a
        // strictly shorter bridge.
        if (VZ_SimpleLineNode* o = FindVisibleNode(n, O.m_pxHead, fBest))
        {
            d = n;
            b = o;
            fBest = SquaredDistance(*n, *o);
        }
    }
    if (!d)
        return;
    const VZ_Vector2 g = UnitMetres(*d, *b);
    VZ_SimpleLineNode* e = nullptr;
    VZ_SimpleLineNode* o = nullptr;
    float fBestDot = 0.0f;
    for (VZ_SimpleLineNode* m = d->prev; m != d; m = m->prev)
    {
        VZ_SimpleLineNode* pSeen = FindVisibleNode(m, b->next, NO_LIMIT);
        if (!pSeen || pSeen == b)
            continue;
        VZ_SegmentIntersection xMeeting;
        // Bridges that meet would give pieces that overlap.
        if (IntersectSegments2D(Metres(*m), Metres(*pSeen), Metres(*d), Metres(*b), xMeeting))
            continue;
        const float fDot = DotVector2(UnitMetres(*m, *pSeen), g);
        // The smallest dot product wins, which is the bridge pointing most nearly opposite to the
        // first, so that both pieces get a share of the hole. The first candidate is taken
        // whatever its value; after 0.7, one of -0.2 replaces it.
        if (!e || fDot < fBestDot)
        {
            e = m;
            o = pSeen;
            fBestDot = fDot;
        }
    }
    if (!e)
        return;
    // All four bridge ends belong to both pieces. For an outline O0 to O3 and a hole H0 to H3 with
    // bridges H0-O0 and H2-O2, the pieces are O0 O1 O2 H2 H3 H0 and O2 O3 O0 H0 H1 H2.
    VZ_SimpleLine* pFirst = NewPiece();
    AppendRun(*pFirst, b, o, O.m_uCount);
    pFirst->AddPoint(*o);
    AppendRun(*pFirst, e, d, H.m_uCount);
    pFirst->AddPoint(*d);
    VZ_SimpleLine* pSecond = NewPiece();
    AppendRun(*pSecond, o, b, O.m_uCount);
    pSecond->AddPoint(*b);
    AppendRun(*pSecond, d, e, H.m_uCount);
    pSecond->AddPoint(*e);
}

// Cuts the first hole, hands the others to the pieces that come out, and repeats this for each
// piece. A piece gets at most one hole fewer than its ring had, so the recursion ends. A ring that
// had holes ends up without points, its area held by its pieces.
void VZ_SimpleLine::ProcessHoles(VZ_SimpleLine& xRing)
{
    if (xRing.m_xHoles.empty())
        return;
    xRing.Clip(*xRing.m_xHoles[0]);
    // Clear drops the points only; the pieces and holes are still needed below.
    xRing.Clear();
    for (size_t q = 0; q < xRing.m_xPieces.size(); ++q)
    {
        VZ_SimpleLine& xPiece = *xRing.m_xPieces[q];
        for (size_t j = 1; j < xRing.m_xHoles.size(); ++j)
        {
            const VZ_SimpleLine& xHole = *xRing.m_xHoles[j];
            // A hole whose box is apart from the piece cannot cut it, which saves the
            // intersection.
            if (!BoxesOverlap2D(xHole.m_xBounds, xPiece.m_xBounds))
                continue;
            VZ_SimpleLine xPart(xHole);
            xPart.Reverse();
            xPart.Intersect(xPiece);
            // The piece gets just the part of the hole that lies in it, as the cut may have run
            // through the hole.
            if (xPart.m_uCount > 2)
                xPiece.AddHole(xPart);
        }
        ProcessHoles(xPiece);
    }
}
} // namespace VZR
