/*
 * Carries a sampled shape into the quadtree terrain in two stages that must keep their order. The
 * grid is built and given heights; ApplyHeightGrid then splits leaves where Departure finds
 * samples standing above the present ground, and last the vertex functions overwrite heights with
 * Sample. Those functions walk the vertex pool rather than the tree, then have the root recompute
 * its heights and normals.
 */
#include "terrain/VZ_HeightBrushGrid.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Random.h"
#include "foundation/VZ_Vector2.h"
#include "terrain/VZ_HeightSpline.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
void VZ_HeightBrushGrid::Build(const VZ_AABB& xBox, float fCellSize, const InsideTest* pfnInside, bool bNoise,
                               float fMagnitude, float fFrequency)
{
    m_xBox = xBox;
    m_fCellSize = fCellSize;
    // The cell size must be above zero: it divides here and in the counts below.
    m_fInverse = 1.0f / fCellSize;
    const float fWidth = xBox.IsEmptyX() ? 0.0f : xBox.m_vMax.x - xBox.m_vMin.x;
    const float fDepth = xBox.IsEmptyX() ? 0.0f : xBox.m_vMax.z - xBox.m_vMin.z;
    // The extra column closes the last interval: a width of 4 with cells of 2 gives 3 columns, at
    // 0, 2 and 4. A width of 4.2 is first rounded up to 5 and gives 4, the last lying beyond the
    // box. An empty box counts as width 0 and gives one cell.
    m_uColumns = static_cast<UINT>(std::ceil(std::ceil(fWidth) / fCellSize)) + 1;
    m_uRows = static_cast<UINT>(std::ceil(std::ceil(fDepth) / fCellSize)) + 1;
    // Every cell starts afresh, so heights and flags of an earlier Build don't survive into this
    // one.
    m_xCells.assign(static_cast<size_t>(m_uColumns) * m_uRows, Cell());
    m_xColumnX.resize(m_uColumns);
    m_xRowZ.resize(m_uRows);
    for (UINT c = 0; c < m_uColumns; ++c) m_xColumnX[c] = xBox.m_vMin.x + c * fCellSize;
    for (UINT r = 0; r < m_uRows; ++r) m_xRowZ[r] = xBox.m_vMin.z + r * fCellSize;
    for (UINT c = 0; c < m_uColumns; ++c) {
        for (UINT r = 0; r < m_uRows; ++r) {
            Cell& xCell = At(c, r);
            xCell.wColumn = static_cast<WORD>(c);
            xCell.wRow = static_cast<WORD>(r);
            if (!pfnInside || (*pfnInside)(m_xColumnX[c], m_xRowZ[r])) xCell.wFlags |= CELL_INSIDE;
        }
    }
    if (bNoise) FillNoise(fMagnitude, fFrequency, true, 0.0f, 0.0f);
}

void VZ_HeightBrushGrid::BuildFromLine(const VZ_HeightSpline& xLine, float fCellSize, bool bInsideTest, bool bNoise,
                                       float fMagnitude, float fFrequency)
{
    VZ_AABB xBox;
    xLine.GetPointBounds(xBox);
    // Build runs the test before it returns and keeps no pointer to it, so a local one is enough.
    const InsideTest fnInside = [&xLine](float x, float z) { return xLine.ContainsPoint(x, z); };
    Build(xBox, fCellSize, bInsideTest ? &fnInside : nullptr, bNoise, fMagnitude, fFrequency);
}

void VZ_HeightBrushGrid::FillNoise(float fMagnitude, float fFrequency, bool bRandomOffsets, float fOffsetX,
                                   float fOffsetZ)
{
    if (bRandomOffsets) {
        // A draw of 0 gives -1000 and one of 32767 gives 1000.
        fOffsetX = static_cast<float>(RandomNext()) / 32767.0f * 2000.0f - 1000.0f;
        fOffsetZ = static_cast<float>(RandomNext()) / 32767.0f * 2000.0f - 1000.0f;
    }
    for (Cell& xCell : m_xCells) {
        // Cells outside keep the height they had, which is 0 straight after Build.
        if (!(xCell.wFlags & CELL_INSIDE)) continue;
        const float x = m_xColumnX[xCell.wColumn], z = m_xRowZ[xCell.wRow];
        const VZ_Vector2 s1(fFrequency * (x + fOffsetX) / 128.0f, fFrequency * (z + fOffsetZ) / 128.0f);
        // The frequency also sets the spacing of the octaves, not just their scale. At 1 the three
        // repeat over 128, 64 and 32 metres; at 0.5 the factor 2 f is 1, all three read the same
        // point and the height is 1.75 times a single octave.
        const VZ_Vector2 s2(s1.x * 2.0f * fFrequency, s1.y * 2.0f * fFrequency);
        const VZ_Vector2 s3(s2.x * 2.0f * fFrequency, s2.y * 2.0f * fFrequency);
        xCell.fHeight = fMagnitude * (GradientNoise2D(s1) + 0.5f * GradientNoise2D(s2) + 0.25f * GradientNoise2D(s3));
        xCell.wFlags |= CELL_NOISE;
    }
}

float VZ_HeightBrushGrid::Sample(float x, float z) const
{
    // The box's edges count as inside. A released grid has no cells and gives 0 everywhere.
    if (m_xCells.empty() || x < m_xBox.m_vMin.x || x > m_xBox.m_vMax.x || z < m_xBox.m_vMin.z || z > m_xBox.m_vMax.z)
        return 0.0f;
    const UINT c = std::min(static_cast<UINT>((x - m_xBox.m_vMin.x) * m_fInverse), m_uColumns - 1);
    const UINT r = std::min(static_cast<UINT>((z - m_xBox.m_vMin.z) * m_fInverse), m_uRows - 1);
    auto H = [&](UINT i, UINT j) { return m_xCells[i * m_uRows + j].fHeight; };
    // There is no further cell to blend with here. On the last row the blend along x is dropped
    // too: with cells of 2 over a box of 4, the point (3, 4) takes cell (1, 2) alone.
    if (c == m_uColumns - 1 || r == m_uRows - 1) return H(c, r);
    const float u = std::clamp((x - m_xColumnX[c]) * m_fInverse, 0.0f, 1.0f);
    const float v = std::clamp((z - m_xRowZ[r]) * m_fInverse, 0.0f, 1.0f);
    // Along z in both columns first, then along x between the two results.
    const float a = H(c, r) + v * (H(c, r + 1) - H(c, r));
    const float b = H(c + 1, r) + v * (H(c + 1, r + 1) - H(c + 1, r));
    return a + (b - a) * u;
}

VZ_Vector3 VZ_HeightBrushGrid::CellPoint(const Cell& xCell) const
{
    return {m_xColumnX[xCell.wColumn], xCell.fHeight, m_xRowZ[xCell.wRow]};
}

void VZ_HeightBrushGrid::Release()
{
    m_xCells.clear();
    m_xColumnX.clear();
    m_xRowZ.clear();
    m_uColumns = m_uRows = 0;
}

// The largest height of the grid's samples within the leaf above the plane through the leaf's
// centre and the two corners of the sample's quarter.
float VZ_HeightBrushGrid::Departure(const VZ_QTNode& xLeaf) const
{
    const VZ_Vector3& vSW = xLeaf.Corner(VZ_QT_SW);
    const VZ_Vector3& vNE = xLeaf.Corner(VZ_QT_NE);
    const VZ_Vector3& vC = xLeaf.Corner(VZ_QT_CENTRE);
    auto Index = [&](float f, float fMin, UINT uCount) {
        // Clamped, so a leaf that reaches past the grid is measured against existing cells only.
        return std::clamp(static_cast<int>((f - fMin) * m_fInverse), 0, static_cast<int>(uCount) - 1);
    };
    const int c0 = Index(vSW.x, m_xBox.m_vMin.x, m_uColumns), c1 = Index(vNE.x, m_xBox.m_vMin.x, m_uColumns);
    const int r0 = Index(vSW.z, m_xBox.m_vMin.z, m_uRows), r1 = Index(vNE.z, m_xBox.m_vMin.z, m_uRows);
    // Starting from 0 means that samples below the surface never raise the result.
    float fWorst = 0.0f;
    for (int c = c0; c <= c1; ++c) {
        for (int r = r0; r <= r1; ++r) {
            const VZ_Vector3 p = CellPoint(m_xCells[c * m_uRows + r]);
            const bool bEast = p.x > vC.x, bNorth = p.z > vC.z;
            const VZ_Vector3& a = xLeaf.Corner(bNorth ? (bEast ? VZ_QT_NE : VZ_QT_NW) : (bEast ? VZ_QT_SE : VZ_QT_SW));
            const VZ_Vector3& b = xLeaf.Corner(bNorth ? (bEast ? VZ_QT_SE : VZ_QT_NE) : (bEast ? VZ_QT_SW : VZ_QT_NW));
            VZ_Vector3 n = CrossVector3(a - vC, b - vC);
            if (n.y < 0.0f) n = -n;
            // An upright plane has no single height over the point, and the division below would
            // be by zero.
            if (n.y == 0.0f) continue;
            // Height of the point above the plane, measured straight up.
            const float fPlaneY = vC.y - (n.x * (p.x - vC.x) + n.z * (p.z - vC.z)) / n.y;
            fWorst = std::max(fWorst, p.y - fPlaneY);
        }
    }
    return fWorst;
}

// Returns the number of splits made in this subtree. The recursion ends because the width shrinks
// towards 2 cells, where splitting stops, or because Split refuses.
int VZ_QTNode::ApplyHeightGrid(const VZ_HeightBrushGrid& xGrid, float fTolerance)
{
    if (HasChildren()) {
        int iSplits = 0;
        for (VZ_QTNode* pxChild : m_apxChildren) iSplits += pxChild->ApplyHeightGrid(xGrid, fTolerance);
        return iSplits;
    }
    bool bTouches = false;
    for (const VZ_QTVertex* pxVertex : m_apxVertices)
        bTouches |= BoxContainsPointXZ(xGrid.GetBox(), pxVertex->m_vPosition);
    if (!bTouches) return 0;
    const float w = GetWidth();
    const float c = xGrid.GetCellSize();
    // With cells of 2 metres, a leaf 20 or more wide is split whatever its shape, and one of 4 or
    // less never is. Departure, the costly part, runs only for the widths between.
    const bool bSplit = w >= 10.0f * c || (w > 2.0f * c && xGrid.Departure(*this) > fTolerance);
    if (!bSplit || !Split()) return 0;
    int iSplits = 1;
    for (VZ_QTNode* pxChild : m_apxChildren) iSplits += pxChild->ApplyHeightGrid(xGrid, fTolerance);
    return iSplits;
}

namespace {
// Visits each vertex of the pool once, however many leaves share it. Walking the leaves instead
// would blend shared vertices repeatedly: a weight of 0.5 applied twice moves a height three
// quarters of the way.
template <class Visit> void ForEachLiveVertex(const Visit& fnVisit)
{
    for (auto* pxBlock = QTVertexPool().Head(); pxBlock; pxBlock = pxBlock->m_pxNext) {
        for (int i = 0; i < pxBlock->m_iCapacity; ++i) {
            VZ_QTVertex& v = pxBlock->m_pxElements[i];
            if (v.m_iUseCount > 0) fnVisit(v);
        }
    }
}
}  // namespace

void ApplyHeightGridToVertices(VZ_QTNode& xRoot, const VZ_HeightBrushGrid& xGrid)
{
    // Sample gives 0 outside its box, so ground beyond the grid is levelled to 0, not left alone.
    ForEachLiveVertex([&](VZ_QTVertex& v) { v.m_vPosition.y = xGrid.Sample(v.m_vPosition.x, v.m_vPosition.z); });
    xRoot.RecomputeHeights();
    xRoot.RefreshNormals(xGrid.GetBox(), false);
}

void ApplyHeightGridToMarked(VZ_QTNode& xRoot, const VZ_HeightBrushGrid& xGrid)
{
    ForEachLiveVertex([&](VZ_QTVertex& v) {
        float& y = v.m_vPosition.y;
        if (v.m_wFlags & VZ_QTV_FIRST_MARKED) {
            y = xGrid.Sample(v.m_vPosition.x, v.m_vPosition.z);
        } else if (v.m_wFlags & VZ_QTV_SECOND_MARKED) {
            const float w = v.m_fMarkWeight;
            // With w at 0.25, a height of 8 over a grid height of 4 becomes 7.
            y = (1.0f - w) * y + w * xGrid.Sample(v.m_vPosition.x, v.m_vPosition.z);
        }
    });
    xRoot.RecomputeHeights();
    xRoot.RefreshNormals(xGrid.GetBox(), true);
}

void ApplyHeightGridOutsideMarked(VZ_QTNode& xRoot, const VZ_HeightBrushGrid& xGrid)
{
    ForEachLiveVertex([&](VZ_QTVertex& v) {
        float& y = v.m_vPosition.y;
        // Tested first, so a vertex carrying both marks stays untouched.
        if (v.m_wFlags & VZ_QTV_FIRST_MARKED) return;
        if (v.m_wFlags & VZ_QTV_SECOND_MARKED) {
            const float w = v.m_fMarkWeight;
            // The mirror of ApplyHeightGridToMarked: the same 8 over 4 at w = 0.25 becomes 5.
            y = w * y + (1.0f - w) * xGrid.Sample(v.m_vPosition.x, v.m_vPosition.z);
        } else {
            y = xGrid.Sample(v.m_vPosition.x, v.m_vPosition.z);
        }
    });
    xRoot.RecomputeHeights();
    xRoot.RefreshNormals(xGrid.GetBox(), true);
}
}  // namespace VZR
