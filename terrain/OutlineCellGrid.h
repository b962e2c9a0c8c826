// OutlineCellGrid: the shore of a water plane as the terrain cuts it, stitched into closed lines.
//
// The terrain walk (WalkNodesByNeighbours) files the plane's cut segment of every leaf triangle
// into 10-metre cells, in integer millimetres so that the ends shared by neighbouring triangles
// meet exactly; AddLine then takes segments end to end, looking only at the cells within the
// longest segment that crosses cells, until the run closes on its start. A grid lives for one
// water rebuild. Main thread only.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_QTNode;

class OutlineCellGrid {
public:
    struct Segment {
        int x1, z1, x2, z2;  // millimetres, the end of smaller x first
    };

    // Cells of at most 10 metres over the box (x and z).
    void Initialise(const VZ_AABB& xBox);
    void Release();
    // Files the segment (refused when its ends are equal or the cell holds it already).
    void AddSegment(const VZ_Vector3& a, const VZ_Vector3& b);
    // Stitches one run of connected segments into the line, its points at the height; true when
    // the run closed on its start.
    bool AddLine(std::vector<VZ_Vector3>& xLine, float fHeight);

    int GetSegmentCount() const { return m_iSegmentCount; }
    int GetColumns() const { return m_iColumns; }
    int GetRows() const { return m_iRows; }
    float GetCellWidth() const { return m_fCellWidth; }
    float GetLongestCrossing() const { return m_fLongestCrossing; }

private:
    int CellOf(int iX, int iZ) const;
    int ColumnOf(float x) const;
    int RowOf(float z) const;

    int m_iSegmentCount = 0;
    std::vector<std::vector<Segment>> m_xCells;  // each cell's list, newest last
    int m_iColumns = 0;
    int m_iRows = 0;
    float m_fCellWidth = 10.0f, m_fCellDepth = 10.0f;
    float m_fInvCellWidth = 0.1f, m_fInvCellDepth = 0.1f;
    float m_fOriginX = 0.0f, m_fOriginZ = 0.0f;
    float m_fLongestCrossing = 0.0f;
};

// Files the cut of the horizontal plane through every reachable leaf into the grid, walking
// from the start node through neighbours and children (each node once). Uses the nodes' pool
// links as its marks: the tree's ClearPoolLinks must have run first.
void WalkNodesByNeighbours(VZ_QTNode* pxStart, OutlineCellGrid& xGrid, const VZ_Vector3& vPlanePoint,
                           const VZ_Vector3& vPlaneNormal);

// Appends the outline of a node's region, in millimetres, clockwise from its NW corner with
// every vertex where a finer neighbour meets the boundary; side 0 is the whole region, 1 to 4
// its north, east, south and west sides.
struct VZ_OutlinePoint {
    int x, z;
    bool operator==(const VZ_OutlinePoint& o) const { return x == o.x && z == o.z; }
};
void BuildOutline(const VZ_QTNode& xNode, std::vector<VZ_OutlinePoint>& xRing, int iSide);
}  // namespace VZR
