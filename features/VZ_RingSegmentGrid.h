// Grid of one exact ring's segments by their boxes, for the pair searches of the boolean
// operations on large rings.
//
// Near names every segment whose box comes within one unit of a given segment's box (every pair
// that BoxesApart does not reject) and may name more, never fewer, in ascending order, once
// each; so a search that tests only those pairs, in that order, does what a search over every
// pair does. Segment j runs from node j to node j + 1, counted from the head (the last back to
// the head). Cells hold a few segments each; a segment spanning many cells, and one whose point
// has moved (Moved), is named for every query instead.
//
// Owner: the caller, while the ring keeps its nodes (it holds node pointers). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "VZTypes.h"
#include "features/VZ_SimpleLineNode.h"

namespace VZR {
class VZ_SimpleLine;

class VZ_RingSegmentGrid {
public:
    explicit VZ_RingSegmentGrid(const VZ_SimpleLine& xRing);

    // The ring's nodes from the head: segment j starts at Nodes()[j].
    const std::vector<VZ_SimpleLineNode*>& Nodes() const { return m_xNodes; }
    // Segments j whose filed box lies within one unit of a -> b's box, sorted, without repeats.
    void Near(const VZ_RingPoint& a, const VZ_RingPoint& b, std::vector<UINT>& xOut) const;
    // Segment j's box changed (one of its points was moved): it is named for every query.
    void Moved(UINT j);

private:
    std::vector<VZ_SimpleLineNode*> m_xNodes;
    int64_t m_iMinX = 0, m_iMinZ = 0, m_iMaxX = -1, m_iMaxZ = -1;
    int64_t m_iCellSize = 1;
    int64_t m_iColumns = 0, m_iRows = 0;
    std::vector<UINT> m_xCellStart;  // per cell, into m_xCellSegments; one more at the end
    std::vector<UINT> m_xCellSegments;
    std::vector<UINT> m_xEverywhere;  // named for every query, ascending
};
}  // namespace VZR
