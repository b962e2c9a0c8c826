/*
 * Files the segments of one ring in a uniform grid of square cells, so that a query box yields its
 * candidate segments without a walk around the ring. The constructor chooses the cell size, counts
 * the entries of each cell, turns the counts into start offsets and fills one flat index array.
 * Near joins the cells under the box with the segments that are named for every query, and Moved
 * adds a segment to that second group. Segment j runs from node j to the next node, the last one
 * back to node 0.
 */
#include "features/VZ_RingSegmentGrid.h"

#include <algorithm>
#include <cmath>

#include "features/VZ_SimpleLine.h"

namespace VZR {
namespace {
// A segment whose box covers more cells than this is named for every query instead.
constexpr int64_t kMaxCellsPerSegment = 1024;

// Both ends are inclusive, so a segment within one cell counts 1.
struct CellRange {
    int64_t c0, c1, r0, r1;
    int64_t Count() const { return (c1 - c0 + 1) * (r1 - r0 + 1); }
};
}  // namespace

VZ_RingSegmentGrid::VZ_RingSegmentGrid(const VZ_SimpleLine& xRing)
{
    const UINT uCount = xRing.GetCount();
    m_xNodes.reserve(uCount);
    VZ_SimpleLineNode* n = xRing.GetHead();
    for (UINT i = 0; i < uCount; ++i, n = n->next) m_xNodes.push_back(n);
    if (uCount == 0) return;
    m_iMinX = m_iMinZ = INT64_MAX;
    m_iMaxX = m_iMaxZ = INT64_MIN;
    for (const VZ_SimpleLineNode* p : m_xNodes) {
        m_iMinX = std::min<int64_t>(m_iMinX, p->x);
        m_iMinZ = std::min<int64_t>(m_iMinZ, p->z);
        m_iMaxX = std::max<int64_t>(m_iMaxX, p->x);
        m_iMaxZ = std::max<int64_t>(m_iMaxZ, p->z);
    }
    // About two cells a segment over the ring's box: a ring's segments follow a curve, so the
    // cells it passes hold a few each.
    const double dArea = (double(m_iMaxX - m_iMinX) + 1.0) * (double(m_iMaxZ - m_iMinZ) + 1.0);
    // With 100 nodes in a box of 1000 by 1000 units this gives ceil(sqrt(5000)) = 71, hence 15 by
    // 15 cells.
    m_iCellSize = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(std::sqrt(dArea / (2.0 * uCount)))));
    // A thin ring would get far too many cells: 4 nodes over 10000 by 1 units start at size 36
    // with 278 columns, and doubling stops at 576 with 18, within the limit of 32.
    for (;;) {
        m_iColumns = (m_iMaxX - m_iMinX) / m_iCellSize + 1;
        m_iRows = (m_iMaxZ - m_iMinZ) / m_iCellSize + 1;
        if (m_iColumns * m_iRows <= 4 * int64_t(uCount) + 16) break;
        m_iCellSize *= 2;
    }
    auto Range = [this](int64_t x0, int64_t x1, int64_t z0, int64_t z1) {
        return CellRange{(x0 - m_iMinX) / m_iCellSize, (x1 - m_iMinX) / m_iCellSize, (z0 - m_iMinZ) / m_iCellSize,
                         (z1 - m_iMinZ) / m_iCellSize};
    };
    std::vector<CellRange> xRanges(uCount);
    // The extra last count stays 0, so the start after the final cell exists and equals the total;
    // Near reads it as an end.
    std::vector<UINT> xCounts(size_t(m_iColumns * m_iRows) + 1, 0);
    for (UINT j = 0; j < uCount; ++j) {
        const VZ_SimpleLineNode* a = m_xNodes[j];
        const VZ_SimpleLineNode* b = m_xNodes[j + 1 == uCount ? 0 : j + 1];
        xRanges[j] = Range(std::min(a->x, b->x), std::max(a->x, b->x), std::min(a->z, b->z), std::max(a->z, b->z));
        if (xRanges[j].Count() > kMaxCellsPerSegment) {
            m_xEverywhere.push_back(j);
            continue;
        }
        for (int64_t r = xRanges[j].r0; r <= xRanges[j].r1; ++r)
            for (int64_t c = xRanges[j].c0; c <= xRanges[j].c1; ++c) ++xCounts[size_t(r * m_iColumns + c)];
    }
    m_xCellStart.assign(xCounts.size(), 0);
    UINT uTotal = 0;
    for (size_t i = 0; i < xCounts.size(); ++i) {
        m_xCellStart[i] = uTotal;
        uTotal += xCounts[i];
    }
    m_xCellSegments.resize(uTotal);
    // Next free slot of each cell. The filling loop must skip the same segments as the counting
    // loop, or a cell would run into its neighbour's slots.
    std::vector<UINT> xFill(m_xCellStart.begin(), m_xCellStart.end());
    for (UINT j = 0; j < uCount; ++j) {
        if (xRanges[j].Count() > kMaxCellsPerSegment) continue;
        for (int64_t r = xRanges[j].r0; r <= xRanges[j].r1; ++r)
            for (int64_t c = xRanges[j].c0; c <= xRanges[j].c1; ++c)
                m_xCellSegments[xFill[size_t(r * m_iColumns + c)]++] = j;
    }
}

void VZ_RingSegmentGrid::Near(const VZ_RingPoint& a, const VZ_RingPoint& b, std::vector<UINT>& xOut) const
{
    // Replaces the caller's old contents. These segments are returned even when the box misses the
    // ring's original box.
    xOut.assign(m_xEverywhere.begin(), m_xEverywhere.end());
    if (m_xNodes.empty()) return;
    // The box widened by one unit, as BoxesApart allows; outside the ring's box no filed
    // segment can meet it.
    const int64_t x0 = int64_t(std::min(a.x, b.x)) - 1, x1 = int64_t(std::max(a.x, b.x)) + 1;
    const int64_t z0 = int64_t(std::min(a.z, b.z)) - 1, z1 = int64_t(std::max(a.z, b.z)) + 1;
    if (x1 < m_iMinX || x0 > m_iMaxX || z1 < m_iMinZ || z0 > m_iMaxZ) return;
    const int64_t c0 = (std::max(x0, m_iMinX) - m_iMinX) / m_iCellSize;
    const int64_t c1 = (std::min(x1, m_iMaxX) - m_iMinX) / m_iCellSize;
    const int64_t r0 = (std::max(z0, m_iMinZ) - m_iMinZ) / m_iCellSize;
    const int64_t r1 = (std::min(z1, m_iMaxZ) - m_iMinZ) / m_iCellSize;
    // Cells of a row lie side by side in the flat array, so one copy takes columns c0 to c1.
    for (int64_t r = r0; r <= r1; ++r) {
        const size_t uFirst = m_xCellStart[size_t(r * m_iColumns + c0)];
        const size_t uEnd = m_xCellStart[size_t(r * m_iColumns + c1) + 1];
        xOut.insert(xOut.end(), m_xCellSegments.begin() + std::ptrdiff_t(uFirst),
                    m_xCellSegments.begin() + std::ptrdiff_t(uEnd));
    }
    // A segment filed in several cells, or both filed and moved, turns up repeatedly; sorting lets
    // unique drop the repeats and leaves ascending indices.
    std::sort(xOut.begin(), xOut.end());
    xOut.erase(std::unique(xOut.begin(), xOut.end()), xOut.end());
}

// The cells are not refiled: the old entries stay and the segment is named for every query from
// now on. The list is kept sorted for the binary search, and a repeated call changes nothing.
void VZ_RingSegmentGrid::Moved(UINT j)
{
    const auto it = std::lower_bound(m_xEverywhere.begin(), m_xEverywhere.end(), j);
    if (it == m_xEverywhere.end() || *it != j) m_xEverywhere.insert(it, j);
}
}  // namespace VZR
