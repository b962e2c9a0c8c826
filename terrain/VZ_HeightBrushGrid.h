// VZ_HeightBrushGrid: a small temporary heightfield over a box, sampled bilinearly, that carries
// a shape or a fractal noise pattern into the terrain: the tree is first refined where the grid
// has detail (VZ_QTNode::ApplyHeightGrid), then the grid's heights are written into the vertices
// (ApplyHeightGridToVertices, ApplyHeightGridToMarked, ApplyHeightGridOutsideMarked).
//
// Cells are column-major (column c, row r at c x rows + r), one every cell size metres from the
// box's minimum corner. Owner: the edit that builds it, for one edit. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_QTNode;
class VZ_HeightSpline;

class VZ_HeightBrushGrid {
public:
    enum : WORD { CELL_INSIDE = 0x100, CELL_NOISE = 0x400 };
    struct Cell {
        float fHeight = 0.0f;
        float fWeight = 1.0f;
        WORD wFlags = 0;
        WORD wColumn = 0;
        WORD wRow = 0;
    };
    using InsideTest = std::function<bool(float x, float z)>;

    // Sizes the grid over the box (x and z): ceil(ceil(width) / cell) + 1 columns, likewise rows;
    // every cell inside the test (all without one); with noise, fills it at random offsets.
    void Build(const VZ_AABB& xBox, float fCellSize, const InsideTest* pfnInside, bool bNoise, float fMagnitude,
               float fFrequency);
    // Build over the box of the line's drawn points; with the inside test, only the cells the
    // line holds are inside. A line without points gives one cell.
    void BuildFromLine(const VZ_HeightSpline& xLine, float fCellSize, bool bInsideTest, bool bNoise, float fMagnitude,
                       float fFrequency);
    // Three octaves of gradient noise into the cells inside: at s, 2 f s and 4 f^2 s, halving.
    void FillNoise(float fMagnitude, float fFrequency, bool bRandomOffsets, float fOffsetX, float fOffsetZ);
    // Bilinear height; the last column or row gives its own cell's height; 0 outside the box.
    float Sample(float x, float z) const;
    VZ_Vector3 CellPoint(const Cell& xCell) const;
    void Release();

    // The largest height of the grid's samples within the leaf above the leaf's surface (the
    // plane through its centre and the two corners of each sample's quarter), from 0 up.
    float Departure(const VZ_QTNode& xLeaf) const;
    float GetCellSize() const { return m_fCellSize; }

    const VZ_AABB& GetBox() const { return m_xBox; }
    UINT GetColumns() const { return m_uColumns; }
    UINT GetRows() const { return m_uRows; }
    Cell& At(UINT c, UINT r) { return m_xCells[c * m_uRows + r]; }

private:
    VZ_AABB m_xBox;
    float m_fCellSize = 2.0f;
    UINT m_uColumns = 0;
    UINT m_uRows = 0;
    std::vector<Cell> m_xCells;
    std::vector<float> m_xColumnX;
    std::vector<float> m_xRowZ;
    float m_fInverse = 0.5f;
};

// Every live vertex takes the grid's height; heights recomputed, normals in the grid's box
// refreshed.
void ApplyHeightGridToVertices(VZ_QTNode& xRoot, const VZ_HeightBrushGrid& xGrid);
// The first marked list takes the grid's height, the band moves towards it by its weight w;
// heights recomputed, normals in the grid's box refreshed (forced).
void ApplyHeightGridToMarked(VZ_QTNode& xRoot, const VZ_HeightBrushGrid& xGrid);
// Every live vertex outside the first list takes the grid's height, the band moves towards it by
// 1 - w; heights recomputed, normals in the grid's box refreshed (forced).
void ApplyHeightGridOutsideMarked(VZ_QTNode& xRoot, const VZ_HeightBrushGrid& xGrid);
}  // namespace VZR
