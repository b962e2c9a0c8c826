// Exact integer ring of ground points: the light polygon used wherever areas are compared, cut
// or triangulated exactly (relation tests between course lines, water outlines and surfaces,
// terrain outlines, the cup fill, the editor's area fills).
//
// Points are x and z of the world in millimetres (VZ_RingPoint); y is not kept. Nodes come
// from the program-wide ring node pool and form a circular doubly linked list; "last" is the
// head's prev. Beside its own points a ring owns two lists of rings: the pieces that a boolean
// operation produced and the holes still to be cut out. Outlines that the system builds have
// winding 1, holes winding 2.
//
// Owner: whoever creates the ring; a ring deletes its pieces and holes. Main thread only: the
// node pool and the crossing store of the boolean operations are program-wide and unguarded.
// Bounds are in metres (x, z times 0.001, y = 0); only AddPoint grows them.
// Undefined: passing nodes of one ring to operations of another, except where an operation
// names the other ring's node.
#pragma once

#include <memory>
#include <vector>

#include "VZTypes.h"
#include "features/VZ_RingCrossing.h"
#include "features/VZ_SimpleLineNode.h"
#include "foundation/VZ_AABB.h"

namespace VZR {
class VZ_Line;
class VZ_TriangleList;
struct VZ_CutBudget;

class VZ_SimpleLine {
public:
    VZ_SimpleLine* next = nullptr;  // list link (water area rings); not owned

    VZ_AABB m_xBounds;
    UINT m_uCount = 0;
    VZ_SimpleLineNode* m_pxHead = nullptr;
    INT m_iClosed = 1;  // a ring that is not closed contains no point

    // Segment classes against another ring (ClassifySegments).
    INT m_iSegmentsInside = 0, m_iSegmentsOutside = 0, m_iSegmentsOnBoundary = 0;
    // Node classes against another ring (ClassifyNodes).
    UINT m_uNodesInside = 0, m_uNodesOutside = 0, m_uNodesCrossing = 0;
    // Transitions (ClassifyTransitions).
    INT m_iInsideToInside = 0, m_iOutsideToOutside = 0, m_iEntries = 0, m_iExits = 0, m_iOtherTransitions = 0;

    VZ_SimpleLine() = default;
    explicit VZ_SimpleLine(INT iClosed) : m_iClosed(iClosed) {}
    // The closed flag and drawn points of a course line, x and z in millimetres (truncated);
    // consecutive equal points collapse.
    explicit VZ_SimpleLine(const VZ_Line& xLine);
    // Closed flag and points of the other ring (consecutive equal points collapse); pieces,
    // holes and counters are not copied.
    VZ_SimpleLine(const VZ_SimpleLine& xOther);
    VZ_SimpleLine& operator=(const VZ_SimpleLine&) = delete;
    virtual ~VZ_SimpleLine();

    UINT GetCount() const { return m_uCount; }
    VZ_SimpleLineNode* GetHead() const { return m_pxHead; }
    VZ_SimpleLineNode* GetLast() const { return m_pxHead ? m_pxHead->prev : nullptr; }
    const VZ_AABB& GetBounds() const { return m_xBounds; }

    // --- Edits ---------------------------------------------------------------------------
    // Appends after the last node; null (nothing added) when the point equals the last one or
    // no node can be allocated.
    VZ_SimpleLineNode* AddPoint(INT x, INT z);
    VZ_SimpleLineNode* AddPoint(const VZ_RingPoint& p) { return AddPoint(p.x, p.z); }
    // Puts a point on the stretch from node pFrom to node pTo, ordered by distance from pFrom;
    // returns an existing node of the stretch at that exact point instead of adding one. Null
    // only when no node can be allocated.
    VZ_SimpleLineNode* InsertBetween(VZ_SimpleLineNode* pFrom, const VZ_RingPoint& p, VZ_SimpleLineNode* pTo);
    // Unlinks and frees the node (its partner, if any, loses its link).
    void RemoveNode(VZ_SimpleLineNode* pNode);
    // Frees every node; pieces and holes stay.
    void Clear();
    void CopyPointsFrom(const VZ_SimpleLine& xOther);
    // Exchanges next and prev of every node; the head stays.
    void Reverse();
    // Removes the first node of every edge shorter than 2 mm, from the head, until a full pass
    // removes nothing.
    void RemoveShortEdges();

    // --- Pieces and holes -----------------------------------------------------------------
    // Stores a copy of the ring with winding 2 (a ring of winding 2 is reversed in place
    // first); nothing for fewer than three nodes.
    void AddHole(VZ_SimpleLine& xRing);
    VZ_SimpleLine* NewPiece();
    VZ_SimpleLine* GetPiece(size_t i) const { return i < m_xPieces.size() ? m_xPieces[i].get() : nullptr; }
    VZ_SimpleLine* GetHole(size_t i) const { return i < m_xHoles.size() ? m_xHoles[i].get() : nullptr; }
    size_t GetPieceCount() const { return m_xPieces.size(); }
    size_t GetHoleCount() const { return m_xHoles.size(); }
    // Deletes the piece; the last piece takes its slot.
    void RemovePiece(VZ_SimpleLine* pPiece);
    void DeletePieces() { m_xPieces.clear(); }
    void DeleteHoles() { m_xHoles.clear(); }

    // --- Queries --------------------------------------------------------------------------
    // 0 for two nodes or fewer or a zero sum of x * (next.z - prev.z); 1 negative, 2 positive.
    INT GetWinding() const;
    // Crossing number toward +x, half-open: of an axis-aligned square the edges of smallest z
    // and largest x are inside. False for a ring that is not closed.
    bool ContainsPoint(INT x, INT z) const;
    // Two edges that share no node touch (SegmentsTouch).
    bool HasSelfIntersection() const;
    // Walking the ring of pStart once around from pStart: the first node without a partner
    // nearer than fLimit (square metres; 1e30 means no limit) from which the segment to pFrom
    // hits neither the ring of pStart nor the ring of pFrom.
    static VZ_SimpleLineNode* FindVisibleNode(const VZ_SimpleLineNode* pFrom, VZ_SimpleLineNode* pStart, float fLimit);

    // --- Triangles and clipping -------------------------------------------------------------
    // Ear clipping of a ring of winding 1 into triangles of winding 1; consumes the ring's
    // nodes down to the last three. With iTakeFirstEar set the first ear from the head is cut,
    // otherwise the ear with the shortest diagonal (the earliest of equal ones). Stops, leaving
    // the rest, when no ear is left.
    static void Triangulate(VZ_SimpleLine& xRing, VZ_TriangleList& xList, INT iTakeFirstEar);
    // Destination receives the part of the source with (x - c) * side >= 0 (side +1 or -1).
    static void ClipHalfPlaneX(VZ_SimpleLine& xDestination, const VZ_SimpleLine& xSource, INT c, INT iSide);
    static void ClipHalfPlaneZ(VZ_SimpleLine& xDestination, const VZ_SimpleLine& xSource, INT c, INT iSide);
    // Destination receives this ring clipped to the integer bounding box of the box ring.
    void ClipToBox(VZ_SimpleLine& xDestination, const VZ_SimpleLine& xBox) const;

    // --- Boolean operations (VZ_SimpleLine_Crossings.cpp, VZ_SimpleLine_Boolean.cpp) ----------
    // Inserts every meeting point of P and Q into both rings as partner nodes. With
    // bRejectRepeated, two meeting points at one point of P make it return true without linking.
    static bool InsertCrossings(VZ_SimpleLine& P, VZ_SimpleLine& Q, bool bRejectRepeated);
    static void FindSegmentCrossings(VZ_SimpleLine& P, VZ_SimpleLine& Q, VZ_SimpleLineNode* a, VZ_SimpleLineNode* b,
                                     VZ_SimpleLineNode* c, VZ_SimpleLineNode* d, VZ_RingCrossing*& pList);
    static void ClassifyNodes(VZ_SimpleLine& P, const VZ_SimpleLine& Q);
    static void ClassifySegments(VZ_SimpleLine& P, const VZ_SimpleLine& Q);
    static void ClassifyTransitions(VZ_SimpleLine& P);
    // Whether a->b, starting at the corner q of the other ring (neighbours p, r), runs into it.
    static bool SegmentGoesInside(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& p,
                                  const VZ_RingPoint& q, const VZ_RingPoint& r);
    // Traces the boundary of the common area of P and Q into the receiver and its pieces; false
    // (the receiver emptied) when the crossings do not trace into closed outlines.
    static bool BuildOutline(VZ_SimpleLine& xReceiver, VZ_SimpleLine& P, VZ_SimpleLine& Q, bool bForward);
    // Moves one loop of a ring that touches itself into xLoop; returns the number of nodes moved.
    static UINT SplitSelfLoop(VZ_SimpleLine& P, VZ_SimpleLine& xLoop);
    // This ring becomes its intersection with the other (own points and pieces); both should
    // have the same winding. A ring that passes twice through one point of the other has that
    // loop split off and intersected on its own.
    bool Intersect(const VZ_SimpleLine& xOther);
    // Appends to the pieces simple rings covering this outline (winding 1) minus the hole
    // (winding 2); the own points stay. Every part in which the hole meets the outline is cut
    // out; a hole covering the outline leaves no piece; a part thinner than 2 mm, or one that
    // no bridge reaches, leaves the outline whole.
    bool Clip(const VZ_SimpleLine& xHole);
    // Cuts all the ring's holes out; the area is left in its pieces, down the levels, and the
    // ring's own points are cleared.
    //
    // Intersect, Clip and ProcessHoles bound their work: drawings that cross themselves many
    // times can multiply loops, parts and pieces without end, so past a budget (far above what
    // real outlines with tens of holes need) they give up: each then returns false and leaves
    // the ring as it was (points, holes and pieces), so that no partial result passes for the
    // answer. True when the operation was done whole.
    static bool ProcessHoles(VZ_SimpleLine& xRing);

private:
    void IntersectWithBudget(const VZ_SimpleLine& xOther, VZ_CutBudget& xBudget);
    // Removes nodes where the outline turns straight back on itself (zero-width spikes) and
    // repeats of the previous point; such nodes enclose no ground.
    void RemoveSpikes();
    void ClipWithBudget(const VZ_SimpleLine& xHole, VZ_CutBudget& xBudget);
    void CutHolePart(VZ_SimpleLine& O, VZ_SimpleLine& H);
    void ClipTouchingHole(VZ_SimpleLine& O, VZ_SimpleLine& H);
    static void ProcessHolesWithBudget(VZ_SimpleLine& xRing, VZ_CutBudget& xBudget);
    void ClipInnerHole(VZ_SimpleLine& O, VZ_SimpleLine& H);

    std::vector<std::unique_ptr<VZ_SimpleLine>> m_xPieces;
    std::vector<std::unique_ptr<VZ_SimpleLine>> m_xHoles;
};
}  // namespace VZR
