// Grid of the edges of one or two exact rings, for many visibility questions against them.
//
// SegmentHitsEdges answers exactly what SegmentHitsRing over each ring answers, but tests only
// the edges filed in the cells along the segment: an edge can only count when it passes within
// the contact tolerance (about 1.4 mm) of the segment, and the cells cover a wider band. Cells
// hold about one edge each on average.
//
// Owner: the caller, for the time the rings stay unchanged (it keeps node pointers). Main
// thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "features/VZ_SimpleLineNode.h"

namespace VZR {
class VZ_SimpleLine;

class VZ_RingEdgeGrid {
public:
    VZ_RingEdgeGrid(const VZ_SimpleLine& xFirst, const VZ_SimpleLine& xSecond);

    // True when a -> b crosses an edge of either ring away from the ends
    // (SegmentsCrossAwayFromEnds).
    bool SegmentHitsEdges(const VZ_RingPoint& a, const VZ_RingPoint& b) const { return FirstHitEdge(a, b) != nullptr; }
    // The same question, answered with an edge that a -> b crosses (its first node; the edge
    // runs to that node's next), or null. Edges near a are tried first.
    const VZ_SimpleLineNode* FirstHitEdge(const VZ_RingPoint& a, const VZ_RingPoint& b) const;

private:
    void AddRing(const VZ_SimpleLine& xRing);
    // Calls the visitor with the cell indices that the band around a -> b touches, from a's
    // side, until it returns true; returns whether it did.
    template <class Visit> bool VisitCells(const VZ_RingPoint& a, const VZ_RingPoint& b, Visit&& visit) const;

    int64_t m_iMinX = 0, m_iMinZ = 0;
    int64_t m_iCellSize = 1;
    int m_iColumns = 1, m_iRows = 1;
    std::vector<std::vector<const VZ_SimpleLineNode*>> m_xCells;  // edge node -> next per cell
};
}  // namespace VZR
