// Meeting points of two exact rings and the classification of one ring against the other.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "features/VZ_RingContainment.h"
#include "features/VZ_RingSegmentGrid.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_SimpleLineGeometry.h"

namespace VZR {
namespace {
// Pair counts from which the searches go through an index of the other ring: below, the plain
// loops cost less than building it.
constexpr uint64_t kIndexedPairs = 4096;
// Points from which the containment questions of ClassifyNodes go through the other ring's
// bands: filing the ring costs about a dozen plain questions.
constexpr UINT kIndexedQueries = 16;

// Makes a and b partners; former partners of either lose their link, so that partners always
// point at each other.
void LinkPartners(VZ_SimpleLineNode* a, VZ_SimpleLineNode* b)
{
    // A former partner is cleared only if it still points back at the node being relinked; one
    // that has since been tied to another node keeps that newer link.
    if (a->partner && a->partner != b && a->partner->partner == a) a->partner->partner = nullptr;
    if (b->partner && b->partner != a && b->partner->partner == b) b->partner->partner = nullptr;
    a->partner = b;
    b->partner = a;
}

// An end point e of P's segment near Q's segment c -> d: coinciding with an end of it, or lying
// within it.
void RecordNearEndOfP(VZ_RingCrossing*& pList, VZ_SimpleLineNode* e, VZ_SimpleLineNode* c, VZ_SimpleLineNode* d)
{
    // The ends are tested before the inside of the segment, so a point at a corner of Q is paired
    // with that corner and no second node is put beside it.
    if (RingPointsCoincide(*e, *c)) RecordCrossing(pList, e, c, nullptr);
    else if (RingPointsCoincide(*e, *d)) RecordCrossing(pList, e, d, nullptr);
    else if (RingPointWithin(*e, *c, *d)) RecordCrossing(pList, e, c, d);
}

// An end point e of Q's segment near P's segment a -> b; lying within it, e's point is put into P.
void RecordNearEndOfQ(VZ_SimpleLine& P, VZ_RingCrossing*& pList, VZ_SimpleLineNode* e, VZ_SimpleLineNode* a,
                      VZ_SimpleLineNode* b)
{
    // Nodes for P are inserted during the search, whereas Q's insertions wait in the list for
    // ApplyCrossings.
    if (RingPointsCoincide(*e, *a)) RecordCrossing(pList, a, e, nullptr);
    else if (RingPointsCoincide(*e, *b)) RecordCrossing(pList, b, e, nullptr);
    else if (RingPointWithin(*e, *a, *b)) RecordCrossing(pList, P.InsertBetween(a, *e, b), e, nullptr);
}

// Compares exact coordinates by sorting copies of them, so equal points become neighbours: (0,0),
// (5,0), (0,0) sorts to (0,0), (0,0), (5,0) and answers true. An empty list answers false.
bool HasRepeatedPoint(const VZ_RingCrossing* pList)
{
    std::vector<std::pair<INT, INT>> xPoints;
    for (const VZ_RingCrossing* p = pList; p; p = p->next) xPoints.emplace_back(p->node->x, p->node->z);
    std::sort(xPoints.begin(), xPoints.end());
    return std::adjacent_find(xPoints.begin(), xPoints.end()) != xPoints.end();
}

// Carries out what the search recorded: P's node is moved onto the coincident node of Q, or Q gets
// a node of its own at P's point. Several entries can name the same from and to, so earlier
// insertions may already lie between those two when a later entry is applied. If InsertBetween
// returns null, P's node gets no link from that entry.
void ApplyCrossings(VZ_SimpleLine& Q, const VZ_RingCrossing* pList)
{
    for (const VZ_RingCrossing* p = pList; p; p = p->next) {
        if (p->coincident) {
            p->node->x = p->coincident->x;
            p->node->z = p->coincident->z;
            LinkPartners(p->node, p->coincident);
        } else if (VZ_SimpleLineNode* n = Q.InsertBetween(p->from, *p->node, p->to)) {
            LinkPartners(p->node, n);
        }
    }
}

int Sign(__int128 v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}
}  // namespace

// Handles one pair of segments, a -> b of P and c -> d of Q. Ends lying near the other segment are
// dealt with first; a crossing point is computed only when no end is near. P may gain nodes
// between a and b during the call, so the caller must hold on to b itself and not read a->next
// again afterwards.
void VZ_SimpleLine::FindSegmentCrossings(VZ_SimpleLine& P, VZ_SimpleLine& Q, VZ_SimpleLineNode* a, VZ_SimpleLineNode* b,
                                         VZ_SimpleLineNode* c, VZ_SimpleLineNode* d, VZ_RingCrossing*& pList)
{
    const VZ_SegmentNearness n = MeasureSegmentNearness(*a, *b, *c, *d);
    if (n.bApart) return;
    // A node that already has a partner is left out of these four tests, so its existing link
    // stays as it is.
    if (n.bANearCD && !a->partner) RecordNearEndOfP(pList, a, c, d);
    if (n.bBNearCD && !b->partner) RecordNearEndOfP(pList, b, c, d);
    if (n.bCNearAB && !c->partner) RecordNearEndOfQ(P, pList, c, a, b);
    if (n.bDNearAB && !d->partner) RecordNearEndOfQ(P, pList, d, a, b);
    VZ_RingPoint x;
    // A near end already stands for the meeting of this pair; computing the crossing as well could
    // add a second node right next to it.
    if (n.AnyNear() || !RingProperCrossing(*a, *b, *c, *d, x)) return;
    // x has whole-number coordinates, so a crossing inside both segments can still land on one of
    // their ends. That end is then used as the meeting node instead of a new node at the same
    // place. bB is tested only when bA fails, so the two exclude each other.
    const bool bA = SamePoint(x, *a), bB = !bA && SamePoint(x, *b);
    const bool bC = SamePoint(x, *c), bD = SamePoint(x, *d);
    if (bA || bB) {
        VZ_SimpleLineNode* pNode = bA ? a : b;
        if (bC) RecordCrossing(pList, pNode, c, nullptr);
        else if (bD) RecordCrossing(pList, pNode, d, nullptr);
        else RecordCrossing(pList, pNode, c, d);
    }
    if (bC) {
        RecordCrossing(pList, bA ? a : (bB ? b : P.InsertBetween(a, x, b)), c, nullptr);
    } else if (bD) {
        VZ_SimpleLineNode* pNode = nullptr;
        if (bA) {
            pNode = a;
        } else if (bB) {
            // This writes to Q at once instead of waiting for ApplyCrossings, which is why the
            // indexed loop in InsertCrossings compares d before and after each call.
            d->x = b->x;
            d->z = b->z;
            LinkPartners(b, d);
            pNode = b;
        } else {
            pNode = P.InsertBetween(a, x, b);
        }
        RecordCrossing(pList, pNode, d, nullptr);
    } else if (!bA && !bB) {
        // The crossing lies on none of the four ends: P gets its node now, and c and d are
        // recorded so that Q gets the matching one later.
        RecordCrossing(pList, P.InsertBetween(a, x, b), c, d);
    }
}

// Searches all segment pairs first and changes Q from the list afterwards. Returns true only when
// bRejectRepeated is set and two recorded meetings share a point; the list is then dropped
// unapplied, but nodes already put into P stay there. The list is released on both ways out.
bool VZ_SimpleLine::InsertCrossings(VZ_SimpleLine& P, VZ_SimpleLine& Q, bool bRejectRepeated)
{
    VZ_RingCrossing* pList = nullptr;
    // Once around P's own segments: nodes put into a segment while it is searched are not
    // segment starts of their own.
    const UINT uCountP = P.m_uCount, uCountQ = Q.m_uCount;
    VZ_SimpleLineNode* a = P.m_pxHead;
    // The product is formed in 64 bits because two large counts can overflow 32. Rings of 63 and
    // 65 points give 4095 pairs and take the plain loops; 64 by 64 gives 4096 and takes the grid.
    if (uint64_t(uCountP) * uCountQ < kIndexedPairs) {
        for (UINT i = 0; i < uCountP; ++i) {
            // b is read before the search puts nodes between a and b, so it remains the start of
            // P's next original segment.
            VZ_SimpleLineNode* b = a->next;
            VZ_SimpleLineNode* c = Q.m_pxHead;
            for (UINT j = 0; j < uCountQ; ++j) {
                VZ_SimpleLineNode* d = c->next;
                FindSegmentCrossings(P, Q, a, b, c, d, pList);
                c = d;
            }
            a = b;
        }
    } else {
        // The same pairs in the same order, less those whose boxes are apart (they do nothing).
        VZ_RingSegmentGrid xGrid(Q);
        const std::vector<VZ_SimpleLineNode*>& xQ = xGrid.Nodes();
        std::vector<UINT> xNear;
        for (UINT i = 0; i < uCountP; ++i) {
            VZ_SimpleLineNode* b = a->next;
            xGrid.Near(*a, *b, xNear);
            for (size_t k = 0; k < xNear.size(); ++k) {
                // The last segment closes the ring: with 100 nodes in Q, segment 99 runs from node
                // 99 to node 0.
                const UINT j = xNear[k], jNext = j + 1 == uCountQ ? 0 : j + 1;
                VZ_SimpleLineNode* d = xQ[jNext];
                const VZ_RingPoint xWas = *d;
                FindSegmentCrossings(P, Q, a, b, xQ[j], d, pList);
                if (d->x == xWas.x && d->z == xWas.z) continue;
                // d was moved onto P's point: both its segments are filed anew, and the next
                // one is searched now if the pass has yet to reach it.
                xGrid.Moved(j);
                xGrid.Moved(jNext);
                // With xNear holding 3 and 7, a move of node 4 while segment 3 is searched makes
                // the list 3, 4, 7. A wrapped jNext of 0 is behind the current position and is not
                // searched again for this a -> b.
                if (jNext > j && (k + 1 == xNear.size() || xNear[k + 1] != jNext))
                    xNear.insert(xNear.begin() + std::ptrdiff_t(k + 1), jNext);
            }
            a = b;
        }
    }
    // This test must come before ApplyCrossings, which moves P's nodes and alters Q.
    if (bRejectRepeated && HasRepeatedPoint(pList)) {
        ReleaseCrossings(pList);
        return true;
    }
    ApplyCrossings(Q, pList);
    ReleaseCrossings(pList);
    return false;
}

// Sorts P's nodes into crossing, inside and outside of Q, then evens out contradictory answers by
// majority. It relies on the partner links, so InsertCrossings has to run first.
void VZ_SimpleLine::ClassifyNodes(VZ_SimpleLine& P, const VZ_SimpleLine& Q)
{
    P.m_uNodesInside = P.m_uNodesOutside = P.m_uNodesCrossing = 0;
    std::unique_ptr<VZ_RingContainment> pBands;
    // Both limits must be met: 16 points against 256 use the bands, while 15 points against 1000
    // ask Q directly.
    if (P.m_uCount >= kIndexedQueries && uint64_t(P.m_uCount) * Q.m_uCount >= kIndexedPairs)
        pBands = std::make_unique<VZ_RingContainment>(Q);
    VZ_SimpleLineNode* n = P.m_pxHead;
    for (UINT i = 0; i < P.m_uCount; ++i, n = n->next) {
        // A node with a partner lies on Q's outline, where inside or outside has no useful answer,
        // so the containment question is skipped.
        const bool bInside = !n->partner && (pBands ? pBands->Contains(n->x, n->z) : Q.ContainsPoint(n->x, n->z));
        n->nodeClass = n->partner ? RING_NODE_CROSSING : (bInside ? RING_NODE_INSIDE : RING_NODE_OUTSIDE);
        UINT& uCounter = n->nodeClass == RING_NODE_CROSSING
                             ? P.m_uNodesCrossing
                             : (n->nodeClass == RING_NODE_INSIDE ? P.m_uNodesInside : P.m_uNodesOutside);
        ++uCounter;
    }
    if (P.m_uNodesInside == 0 && P.m_uNodesOutside == 0) return;
    // A tie counts as inside.
    const INT iMajority = P.m_uNodesInside >= P.m_uNodesOutside ? RING_NODE_INSIDE : RING_NODE_OUTSIDE;
    // Without a crossing node the whole ring is taken to lie on one side: five nodes inside and
    // one outside become six inside and none outside.
    if (P.m_uNodesCrossing == 0) {
        n = P.m_pxHead;
        for (UINT i = 0; i < P.m_uCount; ++i, n = n->next) n->nodeClass = iMajority;
        P.m_uNodesInside = iMajority == RING_NODE_INSIDE ? P.m_uCount : 0;
        P.m_uNodesOutside = iMajority == RING_NODE_OUTSIDE ? P.m_uCount : 0;
        return;
    }
    // Past this line both classes occur, which guarantees that the search below for a majority
    // node ends.
    if (P.m_uNodesInside == 0 || P.m_uNodesOutside == 0) return;
    // The majority spreads forward over each run of nodes up to the next crossing node.
    const INT iOther = iMajority == RING_NODE_INSIDE ? RING_NODE_OUTSIDE : RING_NODE_INSIDE;
    n = P.m_pxHead;
    while (n->nodeClass != iMajority) n = n->next;
    // Each changed node passes the class on to its successor in the same lap. Inside, inside,
    // outside, crossing, outside, inside becomes inside, inside, inside, crossing, outside,
    // inside: the crossing node stops the spread, and the outside node behind it keeps its class.
    for (UINT i = 0; i < P.m_uCount; ++i, n = n->next) {
        if (n->nodeClass == iMajority && n->next->nodeClass == iOther) {
            n->next->nodeClass = iMajority;
            if (iMajority == RING_NODE_INSIDE) {
                ++P.m_uNodesInside;
                --P.m_uNodesOutside;
            } else {
                ++P.m_uNodesOutside;
                --P.m_uNodesInside;
            }
        }
    }
}

// Gives each node the class of the segment from it to its next node, so ClassifyNodes must have
// run on P. A segment left unset is counted nowhere.
void VZ_SimpleLine::ClassifySegments(VZ_SimpleLine& P, const VZ_SimpleLine&)
{
    P.m_iSegmentsInside = P.m_iSegmentsOutside = P.m_iSegmentsOnBoundary = 0;
    VZ_SimpleLineNode* n = P.m_pxHead;
    for (UINT i = 0; i < P.m_uCount; ++i, n = n->next) {
        const VZ_SimpleLineNode* pNext = n->next;
        INT iClass = RING_SEGMENT_UNSET;
        if (n->nodeClass == RING_NODE_INSIDE || n->nodeClass == RING_NODE_OUTSIDE) {
            // The node class is stored directly as a segment class, so the inside and outside
            // constants of both sets must keep equal values.
            iClass = n->nodeClass;
        } else if (n->nodeClass == RING_NODE_CROSSING) {
            if (pNext->nodeClass == RING_NODE_INSIDE || pNext->nodeClass == RING_NODE_OUTSIDE) {
                iClass = pNext->nodeClass;
            } else if (pNext->nodeClass == RING_NODE_CROSSING && n->partner) {
                // Both ends are crossings, so neither tells the side. If Q also has an edge
                // between the two partners, in either direction, the segment runs along the
                // boundary; otherwise its direction at Q's corner decides.
                const VZ_SimpleLineNode* m = n->partner;
                const VZ_SimpleLineNode* g =
                    SamePoint(*m->next, *pNext) ? m->next : (SamePoint(*m->prev, *pNext) ? m->prev : nullptr);
                if (g && g == pNext->partner) iClass = RING_SEGMENT_BOUNDARY;
                else
                    iClass = SegmentGoesInside(*n, *pNext, *m->prev, *m, *m->next) ? RING_SEGMENT_INSIDE
                                                                                   : RING_SEGMENT_OUTSIDE;
            }
        }
        n->segmentClass = iClass;
        if (iClass == RING_SEGMENT_INSIDE) ++P.m_iSegmentsInside;
        else if (iClass == RING_SEGMENT_OUTSIDE) ++P.m_iSegmentsOutside;
        else if (iClass == RING_SEGMENT_BOUNDARY) ++P.m_iSegmentsOnBoundary;
    }
}

// Tells whether the direction a -> b points into the ring at its corner p -> q -> r. With p (0,0),
// q (10,0), r (10,-10), the direction (-5,-5) makes both sums -50 and answers true; (5,5) makes
// both 50 and answers false.
bool VZ_SimpleLine::SegmentGoesInside(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& p,
                                      const VZ_RingPoint& q, const VZ_RingPoint& r)
{
    // Exact signs (the differences fit 33 bits, the products 66).
    const INT w = TriangleWinding(p, q, r);  // 2 for a positive sum
    const __int128 ex = static_cast<int64_t>(b.x) - a.x, ez = static_cast<int64_t>(b.z) - a.z;
    const bool f1 = Sign(ex * (static_cast<int64_t>(q.z) - r.z) + ez * (static_cast<int64_t>(r.x) - q.x)) > 0;
    const bool f2 = Sign(ex * (static_cast<int64_t>(p.z) - q.z) + ez * (static_cast<int64_t>(q.x) - p.x)) > 0;
    // For one turn of the corner it is enough that one edge has the direction on its inner side;
    // for the other, both must. A sum of zero counts as the inner side.
    if (w == 2) return !(f1 && f2);
    return !f1 && !f2;
}

// Labels each node with the change between the segment arriving at it and the one leaving it, and
// counts the kinds. It reads the segment classes, so ClassifySegments comes first.
void VZ_SimpleLine::ClassifyTransitions(VZ_SimpleLine& P)
{
    P.m_iInsideToInside = P.m_iOutsideToOutside = P.m_iEntries = P.m_iExits = P.m_iOtherTransitions = 0;
    if (!P.m_pxHead) return;
    VZ_SimpleLineNode* n = P.m_pxHead;
    VZ_SimpleLineNode* pStart = nullptr;
    // Clearing needs a lap of its own: the main loop writes to the next node, and clearing there
    // would wipe a label just set.
    for (UINT i = 0; i < P.m_uCount; ++i, n = n->next) {
        n->transition = RING_TRANSITION_NONE;  // no stale transition survives a new pass
        if (!pStart && (n->segmentClass == RING_SEGMENT_INSIDE || n->segmentClass == RING_SEGMENT_OUTSIDE)) pStart = n;
    }
    if (!pStart) pStart = P.m_pxHead;
    // bOutside carries the last known side across boundary runs, so the lap starts at a segment
    // with a definite side if there is one.
    bool bOutside = pStart->segmentClass == RING_SEGMENT_OUTSIDE;
    n = pStart;
    for (UINT i = 0; i < P.m_uCount; ++i, n = n->next) {
        const INT b = n->segmentClass, c = n->next->segmentClass;
        INT t = RING_TRANSITION_NONE;
        if (b == RING_SEGMENT_INSIDE) {
            if (c == RING_SEGMENT_INSIDE) t = RING_TRANSITION_INSIDE_INSIDE;
            else if (c == RING_SEGMENT_OUTSIDE || c == RING_SEGMENT_BOUNDARY) t = RING_TRANSITION_EXIT;
        } else if (b == RING_SEGMENT_OUTSIDE) {
            if (c == RING_SEGMENT_INSIDE) t = RING_TRANSITION_ENTRY;
            else if (c == RING_SEGMENT_OUTSIDE) t = RING_TRANSITION_OUTSIDE_OUTSIDE;
            else if (c == RING_SEGMENT_BOUNDARY) t = RING_TRANSITION_OTHER;
        } else if (b == RING_SEGMENT_BOUNDARY) {
            // Outside, boundary, inside gives other and then entry; inside, boundary, outside
            // gives exit and then other. A passage along the boundary is thus counted once.
            if (c == RING_SEGMENT_INSIDE) t = bOutside ? RING_TRANSITION_ENTRY : RING_TRANSITION_OTHER;
            else if (c == RING_SEGMENT_OUTSIDE) t = bOutside ? RING_TRANSITION_OTHER : RING_TRANSITION_EXIT;
            else if (c == RING_SEGMENT_BOUNDARY) t = RING_TRANSITION_OTHER;
        }
        // An unset segment on either side leaves the node without a transition and bOutside
        // unchanged.
        if (t == RING_TRANSITION_NONE) continue;
        n->next->transition = t;
        switch (t) {
        case RING_TRANSITION_INSIDE_INSIDE:
            ++P.m_iInsideToInside;
            break;
        case RING_TRANSITION_OUTSIDE_OUTSIDE:
            ++P.m_iOutsideToOutside;
            break;
        case RING_TRANSITION_ENTRY:
            ++P.m_iEntries;
            bOutside = false;
            break;
        case RING_TRANSITION_EXIT:
            ++P.m_iExits;
            bOutside = true;
            break;
        default:
            ++P.m_iOtherTransitions;
            break;
        }
    }
}
}  // namespace VZR
