// WaterCell: one node of the small quadtree that turns a water area and its islands into
// outlines. The root takes the area's box and ring and every island; Subdivide splits cells
// (down to 64 leaves at depth 3) so that each leaf sees few islands, and ComputeAreas cuts
// the islands out of each leaf's ring with the exact ring operations, whose work budget bounds
// pathological outlines.
//
// Owner: the water rebuild that makes the root; a cell owns its children, ring, islands and
// square. Main thread only (the ring node pool is program-wide).
#pragma once

#include <memory>

#include "features/VZ_SimpleLine.h"
#include "foundation/VZ_AABB.h"

namespace VZR {
class VZ_Line;

class WaterCell {
public:
    WaterCell() = default;
    explicit WaterCell(const VZ_AABB& xBox) : m_xBox(xBox) {}
    WaterCell(const WaterCell&) = delete;
    WaterCell& operator=(const WaterCell&) = delete;
    ~WaterCell();

    // The square ring of the box corners in millimetres, winding 1.
    void BuildSquare();
    // A new island ring from a line or a copy of a ring, put at the front of the islands.
    void AddIsland(const VZ_Line& xLine);
    void AddIsland(const VZ_SimpleLine& xRing);
    void Subdivide(int iDepth);
    void ComputeAreas();
    // Closed, filled lines at the height for the ring of every leaf and its pieces.
    void ToLines(std::vector<VZ_Line*>& axOutlines, float fHeight) const;
    static void RingToLines(const VZ_SimpleLine& xRing, std::vector<VZ_Line*>& axOutlines, float fHeight);

    bool IsLeaf() const { return !m_apxChildren[0]; }
    size_t CountLeaves() const;

    VZ_AABB m_xBox;
    std::unique_ptr<WaterCell> m_apxChildren[4];
    VZ_SimpleLine m_xSquare;
    std::unique_ptr<VZ_SimpleLine> m_pxRing;
    VZ_SimpleLine* m_pxIslands = nullptr;  // owned list linked by next, newest first
    INT m_iIslandCount = 0;
};
}  // namespace VZR
