/*
 * Turns terrain quadtree nodes into outlines. For a height contour, WalkNodesByNeighbours cuts the
 * leaf triangles with a plane and files the cuts as segments in the grid; AddLine then takes
 * segments out again and joins them end to end into lines. The grid must be initialised before
 * segments are added, and reading a line uses its segments up. BuildOutline doesn't use the grid:
 * it follows the border of one node directly. Both ways work on coordinates scaled to integer
 * thousandths, so that points can be compared exactly.
 */
#include "terrain/OutlineCellGrid.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Geometry.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTNodeDetail.h"

namespace VZR {
namespace {
int Millimetres(float f)
{
    return QTDetail::TruncateToInt(f * 1000.0f);
}
}  // namespace

// The cell size is fitted so that whole cells fill the box: a width of 95 gives 10 columns of 9.5,
// a width of 100 gives 11 of about 9.09. An empty or inverted extent becomes one cell of 10, which
// keeps the inverse sizes finite.
void OutlineCellGrid::Initialise(const VZ_AABB& xBox)
{
    Release();
    const float fWidth = std::max(xBox.m_vMax.x - xBox.m_vMin.x, 0.0f);
    const float fDepth = std::max(xBox.m_vMax.z - xBox.m_vMin.z, 0.0f);
    m_iColumns = static_cast<int>(fWidth / 10.0f) + 1;
    m_iRows = static_cast<int>(fDepth / 10.0f) + 1;
    m_fCellWidth = fWidth > 0.0f ? fWidth / m_iColumns : 10.0f;
    m_fCellDepth = fDepth > 0.0f ? fDepth / m_iRows : 10.0f;
    m_fInvCellWidth = 1.0f / m_fCellWidth;
    m_fInvCellDepth = 1.0f / m_fCellDepth;
    m_fOriginX = xBox.m_vMin.x;
    m_fOriginZ = xBox.m_vMin.z;
    m_xCells.assign(static_cast<size_t>(m_iColumns) * m_iRows, {});
}

// The column and row counts stay as they were; the empty cell list is what makes AddSegment and
// AddLine do nothing until the next Initialise.
void OutlineCellGrid::Release()
{
    m_xCells.clear();
    m_iSegmentCount = 0;
    m_fLongestCrossing = 0.0f;
}

// Positions outside the box fall into the edge cells. The clamp needs at least one column, which
// Initialise ensures.
int OutlineCellGrid::ColumnOf(float x) const
{
    return std::clamp(static_cast<int>((x - m_fOriginX) * m_fInvCellWidth), 0, m_iColumns - 1);
}

int OutlineCellGrid::RowOf(float z) const
{
    return std::clamp(static_cast<int>((z - m_fOriginZ) * m_fInvCellDepth), 0, m_iRows - 1);
}

// Works from the integer coordinates, not the original floats, so that equal end points always
// land in the same cell.
int OutlineCellGrid::CellOf(int iX, int iZ) const
{
    return RowOf(iZ * 0.001f) * m_iColumns + ColumnOf(iX * 0.001f);
}

// Files a segment under the cell of its first end only. Segments that shrink to a point after
// scaling are dropped, since they would lead AddLine nowhere.
void OutlineCellGrid::AddSegment(const VZ_Vector3& a, const VZ_Vector3& b)
{
    if (m_xCells.empty()) return;
    Segment s{Millimetres(a.x), Millimetres(a.z), Millimetres(b.x), Millimetres(b.z)};
    if (s.x1 == s.x2 && s.z1 == s.z2) return;
    // Ordering the ends by x gives the same cut the same first end, and so the same cell,
    // whichever way round it arrives. With equal x the order stays as given, which is why the
    // duplicate test below also compares the ends reversed.
    if (s.x2 < s.x1) {
        std::swap(s.x1, s.x2);
        std::swap(s.z1, s.z2);
    }
    const int iCell = CellOf(s.x1, s.z1);
    // Remembers the longest segment whose ends lie in different cells; AddLine uses it as its
    // search radius. It isn't lowered when segments are taken out, so it stays an upper bound
    // until Release.
    if (iCell != CellOf(s.x2, s.z2)) {
        const float dx = (s.x2 - s.x1) * 0.001f, dz = (s.z2 - s.z1) * 0.001f;
        m_fLongestCrossing = std::max(m_fLongestCrossing, std::sqrt(dx * dx + dz * dz));
    }
    std::vector<Segment>& xCell = m_xCells[iCell];
    // A second copy would be matched right after the first and lead AddLine straight back to the
    // point it came from.
    for (const Segment& o : xCell) {
        if ((o.x1 == s.x1 && o.z1 == s.z1 && o.x2 == s.x2 && o.z2 == s.z2) ||
            (o.x1 == s.x2 && o.z1 == s.z2 && o.x2 == s.x1 && o.z2 == s.z1))
            return;
    }
    xCell.push_back(s);
    ++m_iSegmentCount;
}

// Takes one line out of the grid and appends it to xLine. True means a closed ring whose last
// point repeats the first, so three segments give four points. False means either an empty grid,
// with nothing appended, or a chain that found no next segment, whose points stay in xLine and
// whose segments are gone; other segments may still remain.
bool OutlineCellGrid::AddLine(std::vector<VZ_Vector3>& xLine, float fHeight)
{
    auto Point = [&](int x, int z) { return VZ_Vector3(x * 0.001f, fHeight, z * 0.001f); };
    int iFirstCell = -1;
    for (size_t i = 0; i < m_xCells.size() && iFirstCell < 0; ++i) {
        if (!m_xCells[i].empty()) iFirstCell = static_cast<int>(i);
    }
    if (iFirstCell < 0) return false;
    // The first segment in storage order is the cell's newest (lists take new segments first).
    Segment s = m_xCells[iFirstCell].back();
    m_xCells[iFirstCell].pop_back();
    --m_iSegmentCount;
    xLine.push_back(Point(s.x1, s.z1));
    xLine.push_back(Point(s.x2, s.z2));
    const int iStartX = s.x1, iStartZ = s.z1;
    int iX = s.x2, iZ = s.z2;
    std::vector<int> xGathered;
    while (true) {
        // The cells within the longest crossing of the current point, its own first.
        xGathered.clear();
        xGathered.push_back(CellOf(iX, iZ));
        // A segment touching this point with its second end is filed under its first end, which is
        // either in this same cell or at most the longest crossing away. The square of cells
        // within that radius therefore holds every exact match.
        const float x = iX * 0.001f, z = iZ * 0.001f, r = m_fLongestCrossing;
        for (int row = RowOf(z - r); row <= RowOf(z + r); ++row) {
            for (int col = ColumnOf(x - r); col <= ColumnOf(x + r); ++col) {
                const int iCell = row * m_iColumns + col;
                if (iCell != xGathered[0]) xGathered.push_back(iCell);
            }
        }
        int iFoundCell = -1;
        size_t uFound = 0;
        bool bFirstEnd = false;
        // Exact matches are tried in all gathered cells before a difference of one unit is
        // allowed, since two cuts of the same edge can come out as 1999 and 2000. The first cell
        // with a match wins; distances are compared only within a cell.
        for (int iTolerance : {0, 1}) {
            for (int iCell : xGathered) {
                std::vector<Segment>& xCell = m_xCells[iCell];
                int64_t iBest = INT64_MAX;
                // Newest first: the storage order of the cell's list.
                for (size_t k = xCell.size(); k-- > 0;) {
                    const Segment& c = xCell[k];
                    for (int iEnd = 0; iEnd < 2; ++iEnd) {
                        const int ex = iEnd == 0 ? c.x1 : c.x2, ez = iEnd == 0 ? c.z1 : c.z2;
                        if (std::abs(ex - iX) > iTolerance || std::abs(ez - iZ) > iTolerance) continue;
                        const int64_t d =
                            static_cast<int64_t>(ex - iX) * (ex - iX) + static_cast<int64_t>(ez - iZ) * (ez - iZ);
                        // The strict comparison leaves ties to the newer segment, and within one
                        // segment to its first end.
                        if (d < iBest) {
                            iBest = d;
                            iFoundCell = iCell;
                            uFound = k;
                            bFirstEnd = iEnd == 0;
                        }
                    }
                }
                if (iFoundCell >= 0) break;
            }
            if (iFoundCell >= 0) break;
        }
        if (iFoundCell < 0) return false;
        const Segment c = m_xCells[iFoundCell][uFound];
        // Erasing keeps the order of the remaining segments, on which the newest-first choice
        // relies. Each pass removes one segment, so the loop must end.
        m_xCells[iFoundCell].erase(m_xCells[iFoundCell].begin() + static_cast<ptrdiff_t>(uFound));
        --m_iSegmentCount;
        // Continue from the end that did not match, also when the match was only within the
        // tolerance: going on from the matching end would step back onto the current point.
        if (bFirstEnd) {
            iX = c.x2;
            iZ = c.z2;
        } else {
            iX = c.x1;
            iZ = c.z1;
        }
        xLine.push_back(Point(iX, iZ));
        // Closing needs exact equality with the start; the tolerance applies only to finding the
        // next segment.
        if (iX == iStartX && iZ == iStartZ) return true;
    }
}

// Visits what can be reached from pxStart through neighbours and children, and adds the plane's
// cuts through the leaves to the grid. pxStart must not be null, and the pool links must be null
// on entry, because a set link reads as already queued. The marks are still set on return, so they
// have to be cleared before another walk.
void WalkNodesByNeighbours(VZ_QTNode* pxStart, OutlineCellGrid& xGrid, const VZ_Vector3& vPlanePoint,
                           const VZ_Vector3& vPlaneNormal)
{
    // A node's next link, set to the start node for a queued node with nothing behind it in the
    // pool's sense, marks it as queued.
    VZ_QTNode* const pxMark = pxStart;
    auto Queued = [&](VZ_QTNode* p) { return p->m_xPoolLinks.m_pxNextFree != nullptr; };
    std::vector<VZ_QTNode*> xStack;
    VZ_QTNode* pxNode = pxStart;
    pxNode->m_xPoolLinks.m_pxNextFree = pxMark;
    const SHORT sPlane = QTDetail::TruncateToShort(vPlanePoint.y);
    while (pxNode) {
        for (VZ_QTNode* pxNeighbour : pxNode->m_apxNeighbours) {
            if (pxNeighbour && !Queued(pxNeighbour)) {
                // Marked when queued, not when visited, so that a node reached from several sides
                // enters the stack only once.
                pxNeighbour->m_xPoolLinks.m_pxNextFree = pxMark;
                xStack.push_back(pxNeighbour);
            }
        }
        VZ_QTNode* pxNext = nullptr;
        if (pxNode->HasChildren()) {
            for (int i = 0; i < 3; ++i) {
                VZ_QTNode* pxChild = pxNode->m_apxChildren[i];
                if (!Queued(pxChild)) {
                    pxChild->m_xPoolLinks.m_pxNextFree = pxMark;
                    xStack.push_back(pxChild);
                }
            }
            // The last child is visited next without going through the stack; the others wait
            // their turn.
            if (!Queued(pxNode->m_apxChildren[3])) {
                pxNext = pxNode->m_apxChildren[3];
                pxNext->m_xPoolLinks.m_pxNextFree = pxMark;
            }
        } else if (pxNode->m_sMinHeight <= sPlane && sPlane <= pxNode->m_sMaxHeight) {
            const VZ_QTVertex* apxRim[9];
            const int n = pxNode->GetLeafRim(apxRim);
            const VZ_Vector3& vCentre = pxNode->Corner(VZ_QT_CENTRE);
            // The leaf is a fan of triangles around its centre, so n rim points give n - 1
            // triangles. Only a cut with exactly two points makes a segment; other results add
            // nothing.
            for (int k = 0; k + 1 < n; ++k) {
                VZ_Vector3 avCut[3];
                if (IntersectPlaneTriangle(vPlanePoint, vPlaneNormal, vCentre, apxRim[k]->m_vPosition,
                                           apxRim[k + 1]->m_vPosition, avCut) == 2)
                    xGrid.AddSegment(avCut[0], avCut[1]);
            }
        }
        if (!pxNext && !xStack.empty()) {
            pxNext = xStack.back();
            xStack.pop_back();
        }
        pxNode = pxNext;
    }
}

// Appends a node's border in running order: iSide 0 for the whole ring, 1 to 4 for a single side,
// as used by the recursion. Each side adds its starting corner and leaves its end to the next
// side, so the ring doesn't repeat its first point. A lone leaf with no divided neighbours gives
// four points.
void BuildOutline(const VZ_QTNode& xNode, std::vector<VZ_OutlinePoint>& xRing, int iSide)
{
    auto Append = [&](const VZ_Vector3& p) {
        const VZ_OutlinePoint xPoint{Millimetres(p.x), Millimetres(p.z)};
        // Only a repeat of the point just before is dropped; the last point is not compared with
        // the first.
        if (xRing.empty() || !(xRing.back() == xPoint)) xRing.push_back(xPoint);
    };
    // For each direction, the neighbour's child and that child's corner which meet at the middle
    // of the shared edge. Direction 0 takes child 3 and its SE corner, halfway along this leaf's
    // NW to NE edge.
    static constexpr int kNeighbourChild[4] = {3, 0, 0, 2};
    static constexpr int kNeighbourSlot[4] = {VZ_QT_SE, VZ_QT_SW, VZ_QT_NE, VZ_QT_NE};
    static constexpr int kStart[4] = {VZ_QT_NW, VZ_QT_NE, VZ_QT_SE, VZ_QT_SW};
    auto LeafSide = [&](int iDirection) {
        Append(xNode.Corner(kStart[iDirection]));
        const VZ_QTNode* pxNeighbour = xNode.m_apxNeighbours[iDirection];
        // A divided neighbour has a vertex in the middle of the shared edge, and the outline must
        // pass through it to match. Only one level of the neighbour is looked at.
        if (pxNeighbour && pxNeighbour->HasChildren())
            Append(pxNeighbour->m_apxChildren[kNeighbourChild[iDirection]]->Corner(kNeighbourSlot[iDirection]));
    };
    if (iSide == 0) {
        if (!xNode.HasChildren()) {
            for (int d = 0; d < 4; ++d) LeafSide(d);
            return;
        }
        // The eight half sides in order around the node. Each child appears twice, once for each
        // of its two outer sides; its inner sides are left out.
        const VZ_QTNode* const* c = xNode.m_apxChildren;
        BuildOutline(*c[0], xRing, 1);
        BuildOutline(*c[1], xRing, 1);
        BuildOutline(*c[1], xRing, 2);
        BuildOutline(*c[2], xRing, 2);
        BuildOutline(*c[2], xRing, 3);
        BuildOutline(*c[3], xRing, 3);
        BuildOutline(*c[3], xRing, 4);
        BuildOutline(*c[0], xRing, 4);
        return;
    }
    if (!xNode.HasChildren()) {
        LeafSide(iSide - 1);
        return;
    }
    // Each side's two children, in the side's running order.
    static constexpr int kChildren[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    for (int iChild : kChildren[iSide - 1]) BuildOutline(*xNode.m_apxChildren[iChild], xRing, iSide);
}
}  // namespace VZR
