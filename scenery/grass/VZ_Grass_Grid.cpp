// The grass grid: its cells over the terrain and the samples built from the course's areas.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "features/VZ_Line.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_Random.h"
#include "scenery/grass/VZ_Grass.h"
#include "terrain/VZ_QTHeightPath.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {

namespace {
float Draw01()
{
    return static_cast<float>(RandomNext()) / 32767.0f;
}

// Channel values v / 255, correctly rounded at compile time as the division is at run time.
constexpr std::array<float, 256> kChannels = [] {
    std::array<float, 256> a{};
    for (int v = 0; v < 256; ++v) a[static_cast<size_t>(v)] = static_cast<float>(v) / 255.0f;
    return a;
}();

void Unpack(DWORD dwColour, float afOut[3])
{
    afOut[0] = kChannels[(dwColour >> 16) & 0xFF];
    afOut[1] = kChannels[(dwColour >> 8) & 0xFF];
    afOut[2] = kChannels[dwColour & 0xFF];
}

bool LeafGrowsGrass(const VZ_EntityQuadTree* pxLeaf)
{
    if (pxLeaf == nullptr) return false;
    for (VZ_Entity* pxEntity : pxLeaf->GetMainList())
        if (static_cast<const VZ_Line*>(pxEntity)->m_iGrassEnabled != 0) return true;
    return false;
}

// Probe rows of a sample: at its own z, half a metre and a quarter metre on.
constexpr int kProbeRows = 3;
constexpr float kProbes[5][2] = {{0.0f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0.25f, 0.25f}};
constexpr int kProbeRow[5] = {0, 1, 1, 0, 2};
constexpr float kRowOffsets[kProbeRows] = {0.0f, 0.5f, 0.25f};
} // namespace

// The areas of one leaf of the line tree answering the surface lookup (FindSurfaceAt from the
// leaf, overlays skipped) for a cell's probes, a row at a time, with the lookup's answers: the
// segments near the cell's rows are found once per cell, and each row's crossings once per row
// and sorted, so that a probe costs a search in a few crossings instead of a walk round every
// outline. The leaf's tree is one with its links, whose test is VZ_Line::ContainsPoint.
class VZ_Grass::LeafRows {
public:
    // The leaf and the lowest and highest rows that will be asked.
    void SetLeaf(VZ_EntityQuadTree* pxLeaf, float fLowZ, float fHighZ)
    {
        m_pxLeaf = pxLeaf;
        m_pxOnly = nullptr;
        m_xAreas.clear();
        m_xSegments.clear();
        const VZ_EntityList& xList = pxLeaf->GetMainList();
        // The lookup takes a leaf's single area without a test.
        if (xList.Count() == 1) {
            m_pxOnly = static_cast<const VZ_Line*>(xList[0]);
            return;
        }
        for (int i = xList.Count() - 1; i >= 0; --i) {
            if (xList[i]->GetType() == VZ_ENTITY_TYPE_OVERLAY) continue;
            const auto* pxLine = static_cast<const VZ_Line*>(xList[i]);
            Area xArea;
            xArea.pxLine = pxLine;
            xArea.uFirst = m_xSegments.size();
            pxLine->AppendSegmentsNearRows(fLowZ, fHighZ, m_xSegments);
            xArea.uEnd = m_xSegments.size();
            m_xAreas.push_back(xArea);
        }
    }

    // Sets one of the rows at z.
    void SetRow(int iRow, float z)
    {
        Row& xRow = m_axRows[iRow];
        // As the leaf's own test of a point (the leaf has no children).
        xRow.bInLeaf = z >= m_pxLeaf->CornerD().y && z <= m_pxLeaf->CornerB().y;
        xRow.xLimits.clear();
        xRow.xRanges.resize(m_xAreas.size());
        for (size_t a = 0; a < m_xAreas.size(); ++a) {
            const VZ_Line& xLine = *m_xAreas[a].pxLine;
            const VZ_AABB& b = xLine.GetOwnBounds();
            const size_t uFirst = xRow.xLimits.size();
            // As the point-in-area test's pre-test: a closed line whose box spans the row.
            const bool bSpans = xLine.m_iClosed != 0 && b.m_vMin.z <= z && z <= b.m_vMax.z;
            if (bSpans)
                for (size_t s = m_xAreas[a].uFirst; s < m_xAreas[a].uEnd; ++s)
                    if (VZ_Line::CrossesRow(m_xSegments[s], z))
                        xRow.xLimits.push_back(VZ_Line::RowLimit(m_xSegments[s], z));
            std::sort(xRow.xLimits.begin() + static_cast<std::ptrdiff_t>(uFirst), xRow.xLimits.end());
            xRow.xRanges[a] = {bSpans, uFirst, xRow.xLimits.size(), uFirst};
        }
    }

    // The area the lookup finds at x on the row; null for none or outside the leaf. Points
    // asked along a row in about increasing x cost a step or two of each area's cursor.
    const VZ_Line* At(int iRow, float x)
    {
        Row& xRow = m_axRows[iRow];
        if (!(xRow.bInLeaf && x >= m_pxLeaf->CornerD().x && x <= m_pxLeaf->CornerB().x)) return nullptr;
        if (m_pxOnly != nullptr) return m_pxOnly;
        for (size_t a = 0; a < m_xAreas.size(); ++a) {
            Range& r = xRow.xRanges[a];
            if (!r.bSpans) continue;
            const VZ_AABB& b = m_xAreas[a].pxLine->GetOwnBounds();
            if (!(b.m_vMin.x <= x && x <= b.m_vMax.x)) continue;
            // Crossings counted: those whose limit is at or above x, from the first such on.
            const float* pfLimits = xRow.xLimits.data();
            size_t c = r.uCursor;
            while (c > r.uFirst && pfLimits[c - 1] >= x) --c;
            while (c < r.uEnd && pfLimits[c] < x) ++c;
            r.uCursor = c;
            if (((r.uEnd - c) & 1) != 0) return m_xAreas[a].pxLine;
        }
        return nullptr;
    }

private:
    struct Area {
        const VZ_Line* pxLine = nullptr;
        size_t uFirst = 0, uEnd = 0; // its segments near the rows
    };
    struct Range {
        bool bSpans = false;
        size_t uFirst = 0, uEnd = 0; // its sorted limits on the row
        size_t uCursor = 0;          // the first limit at or above the last point asked
    };
    struct Row {
        bool bInLeaf = false;
        std::vector<float> xLimits;
        std::vector<Range> xRanges; // per area
    };

    VZ_EntityQuadTree* m_pxLeaf = nullptr;
    const VZ_Line* m_pxOnly = nullptr;
    std::vector<Area> m_xAreas; // the topmost first
    std::vector<VZ_Line::RowSegment> m_xSegments;
    Row m_axRows[kProbeRows];
};

int VZ_Grass::CellsAcross(float fExtent)
{
    if (!(fExtent > 0.0f)) return 0;
    if (fExtent >= static_cast<float>(kMaxCellsAcross) * kCellSize) return kMaxCellsAcross;
    const int n = static_cast<int>(fExtent / kCellSize);
    return static_cast<float>(n) * kCellSize < fExtent ? n + 1 : n;
}

VZ_GrassCell* VZ_Grass::GetCell(int iColumn, int iRow)
{
    if (iColumn < 0 || iRow < 0 || iColumn >= m_iCellsAcross || iRow >= m_iCellsAcross) return nullptr;
    return &m_xCells[static_cast<size_t>(iRow) * static_cast<size_t>(m_iCellsAcross) + static_cast<size_t>(iColumn)];
}

VZ_QTNode* VZ_Grass::TerrainNodeFor(VZ_QTNode* pxTerrain, float x, float z) const
{
    return pxTerrain->FindNode(x, z, VZ_QTNode::LevelsForSize(kCellSize, pxTerrain->GetWidth()));
}

void VZ_Grass::SetUpGrid(VZ_QTNode* pxTerrain)
{
    FreeGrid();
    VZ_AABB xBox;
    pxTerrain->GetBounds(xBox);
    m_fGridMinX = xBox.m_vMin.x;
    m_fGridMinZ = xBox.m_vMin.z;
    m_fGridMaxX = xBox.m_vMax.x;
    m_fGridMaxZ = xBox.m_vMax.z;
    m_iCellsAcross = CellsAcross(xBox.m_vMax.x - xBox.m_vMin.x);
    m_xCells.resize(static_cast<size_t>(m_iCellsAcross) * static_cast<size_t>(m_iCellsAcross));
    for (int r = 0; r < m_iCellsAcross; ++r)
        for (int c = 0; c < m_iCellsAcross; ++c) {
            VZ_GrassCell& xCell = *GetCell(c, r);
            const float x = m_fGridMinX + kCellSize * (static_cast<float>(c) + 0.5f);
            const float z = m_fGridMinZ + kCellSize * (static_cast<float>(r) + 0.5f);
            xCell.m_pxTerrainNode = TerrainNodeFor(pxTerrain, x, z);
            if (xCell.m_pxTerrainNode != nullptr) {
                xCell.m_fMinHeight = static_cast<float>(xCell.m_pxTerrainNode->m_sMinHeight);
                xCell.m_fMaxHeight = static_cast<float>(xCell.m_pxTerrainNode->m_sMaxHeight);
            }
        }
}

void VZ_Grass::FreeGrid()
{
    for (VZ_GrassCell& xCell : m_xCells)
        if (xCell.m_pxSliceBuffer != nullptr) m_xFreeBuffers.push_back(xCell.m_pxSliceBuffer);
    for (auto& xList : m_axLists) xList.clear();
    m_xBladeInstances.clear();
    m_xCells.clear();
    m_xCells.shrink_to_fit();
    m_iCellsAcross = 0;
    m_bGridFromCourse = false;
}

void VZ_Grass::BuildGrid(VZ_EntityQuadTree* pxLines, VZ_QTNode* pxTerrain)
{
    if (pxTerrain == nullptr) return;
    SetUpGrid(pxTerrain);
    if (pxLines == nullptr) return;
    m_pxBuildTerrain = pxTerrain;
    // Heights in row order along one path; the terrain does not change while the grid is built.
    VZ_QTHeightPath xPath;
    LeafRows axRows[4];
    for (int r = 0; r < m_iCellsAcross; ++r)
        for (int c = 0; c < m_iCellsAcross; ++c) {
            const float x = m_fGridMinX + kCellSize * static_cast<float>(c);
            const float z = m_fGridMinZ + kCellSize * static_cast<float>(r);
            const float h = 0.5f * kCellSize;
            // Own, +z, +x+z, +x.
            VZ_EntityQuadTree* apxLeaves[4] = {pxLines->DescendToLeaf(x + h, z + h),
                                               pxLines->DescendToLeaf(x + h, z + kCellSize + h),
                                               pxLines->DescendToLeaf(x + kCellSize + h, z + kCellSize + h),
                                               pxLines->DescendToLeaf(x + kCellSize + h, z + h)};
            BuildCellSamples(*GetCell(c, r), x, z, apxLeaves, axRows, xPath);
        }
    m_pxBuildTerrain = nullptr;
}

VZ_Grass::GrassAt VZ_Grass::SampleGrassAt(float x, float z, const VZ_Line* pxLine, bool bNoise, bool bColour)
{
    GrassAt xOut;
    if (pxLine == nullptr || pxLine->m_iGrassEnabled == 0) return xOut;
    xOut.m_pxArea = const_cast<VZ_Line*>(pxLine);
    const float fLow = pxLine->m_fGrassMinHeight - 0.05f, fHigh = pxLine->m_fGrassMaxHeight + 0.05f;
    xOut.m_fLength = fLow + Draw01() * (fHigh - fLow);
    xOut.m_fDensity = pxLine->m_fGrassMinDensity + Draw01() * (pxLine->m_fGrassMaxDensity - pxLine->m_fGrassMinDensity);
    float w = 0.0f, a = 0.0f;
    if (!bNoise) {
        w = Draw01();
        a = Draw01();
    }
    // The draws above are taken either way: they keep the sequence of the samples after.
    if (!bColour) return xOut;
    if (bNoise) {
        w = GradientNoise2D(x, z) + 0.5f;
        a = GradientNoise2D(x * 0.5f, z * 0.5f) + 0.5f;
    }
    float c1[3], c2[3], c3[3];
    Unpack(pxLine->m_dwGrassColour, c1);
    Unpack(pxLine->m_dwGrassColour1, c2);
    Unpack(pxLine->m_dwGrassColour2, c3);
    for (int i = 0; i < 3; ++i) {
        const float fFirst = c1[i] + (c2[i] - c1[i]) * w;
        xOut.m_afColour[i] = fFirst + (c3[i] - fFirst) * a;
    }
    return xOut;
}

void VZ_Grass::BuildCellSamples(VZ_GrassCell& xCell, float fMinX, float fMinZ, VZ_EntityQuadTree* apxLeaves[4],
                                LeafRows axRows[4], VZ_QTHeightPath& xPath)
{
    xCell.m_pxSamples.reset();
    if (!LeafGrowsGrass(apxLeaves[0])) return;
    constexpr int n = VZ_GrassSample::kPerRow;
    // The probes' rows run from the first sample's to the last sample's half metre on.
    const float fLowZ = fMinZ, fHighZ = (fMinZ + 0.5f * static_cast<float>(n - 1)) + 0.5f;
    for (int k = 0; k < 4; ++k) axRows[k].SetLeaf(apxLeaves[k] != nullptr ? apxLeaves[k] : apxLeaves[0], fLowZ, fHighZ);
    // Every field of every raw sample is written below.
    auto xRaw = std::make_unique_for_overwrite<VZ_GrassSample[]>(VZ_GrassSample::kPerCell);
    bool bAnyGrass = false;
    for (int j = 0; j < n; ++j) {
        const float z = fMinZ + 0.5f * static_cast<float>(j);
        // The last row reads the +z leaves, the last column the +x ones.
        LeafRows& xInner = axRows[j == n - 1 ? 1 : 0];
        LeafRows& xLast = axRows[j == n - 1 ? 2 : 3];
        for (int k = 0; k < kProbeRows; ++k) {
            xInner.SetRow(k, z + kRowOffsets[k]);
            xLast.SetRow(k, z + kRowOffsets[k]);
        }
        for (int i = 0; i < n; ++i) {
            LeafRows& xRows = i == n - 1 ? xLast : xInner;
            const bool bNoise = i == 0 || j == 0 || i == n - 1 || j == n - 1;
            const float x = fMinX + 0.5f * static_cast<float>(i);
            float fLength = 0.0f, fDensity = 0.0f, afColour[3] = {};
            bool bBoundary = false;
            VZ_Entity* pxPrevious = nullptr;
            for (int p = 0; p < 5; ++p) {
                const float px = x + kProbes[p][0], pz = z + kProbes[p][1];
                const GrassAt xAt = SampleGrassAt(px, pz, xRows.At(kProbeRow[p], px), bNoise, p == 0);
                fLength += xAt.m_fLength;
                fDensity += xAt.m_fDensity;
                if (p == 0) std::memcpy(afColour, xAt.m_afColour, sizeof(afColour));
                else if (xAt.m_pxArea != pxPrevious) bBoundary = true;
                pxPrevious = xAt.m_pxArea;
            }
            VZ_GrassSample& xSample = xRaw[static_cast<size_t>(j) * n + static_cast<size_t>(i)];
            const int iLength = VZ_GrassSample::EncodeLength(fLength / 5.0f);
            const int iDensity = VZ_GrassSample::EncodeDensity(fDensity / 5.0f);
            xSample.SetDensityLength(iDensity, iLength);
            const float fGround = m_pxBuildTerrain != nullptr ? m_pxBuildTerrain->GetHeightAlong(x, z, xPath) : 0.0f;
            xSample.SetHeight(VZ_GrassSample::EncodeHeight(fGround, xCell.m_fMinHeight, xCell.m_fMaxHeight));
            int r, g, b;
            VZ_GrassSample::EncodeColour(afColour[0], afColour[1], afColour[2], r, g, b);
            xSample.SetColour(r, g, b);
            const bool bMirrorX = Draw01() <= 0.5f;
            const bool bMirrorZ = Draw01() <= 0.5f;
            xSample.SetFlags(bMirrorX, bMirrorZ, bBoundary);
            bAnyGrass = bAnyGrass || (iLength != 0 && iDensity != 0);
        }
    }
    if (!bAnyGrass) return;
    xCell.m_pxSamples = std::make_unique_for_overwrite<VZ_GrassSample[]>(VZ_GrassSample::kPerCell);
    SmoothSamples(xRaw.get(), xCell.m_pxSamples.get());
}

void VZ_Grass::SmoothSamples(const VZ_GrassSample* pxIn, VZ_GrassSample* pxOut)
{
    constexpr int n = VZ_GrassSample::kPerRow;
    auto held = [](int i) { return static_cast<size_t>(std::clamp(i, 0, n - 2)); };
    // In whole steps: whole(mean x 127) of values v / 127 is the weighted sum of v / 16,
    // exactly, with no float rounding taking a step off a uniform field. The weights (1, 2, 1)
    // across times (1, 2, 1) down are summed across first, then down: the same whole sums.
    int aiLength[n][n], aiDensity[n][n]; // [row][column] across sums of the held rows
    for (int j = 0; j < n - 1; ++j)
        for (int i = 0; i < n; ++i) {
            const VZ_GrassSample* pxRow = pxIn + static_cast<size_t>(j) * n;
            const VZ_GrassSample &a = pxRow[held(i - 1)], &b = pxRow[held(i)], &c = pxRow[held(i + 1)];
            aiLength[j][i] = a.Length() + 2 * b.Length() + c.Length();
            aiDensity[j][i] = a.Density() + 2 * b.Density() + c.Density();
        }
    for (int j = 0; j < n; ++j) {
        const size_t a = held(j - 1), b = held(j), c = held(j + 1);
        for (int i = 0; i < n; ++i) {
            const int iLength = aiLength[a][i] + 2 * aiLength[b][i] + aiLength[c][i];
            const int iDensity = aiDensity[a][i] + 2 * aiDensity[b][i] + aiDensity[c][i];
            VZ_GrassSample& xOut = pxOut[static_cast<size_t>(j) * n + static_cast<size_t>(i)];
            xOut = pxIn[static_cast<size_t>(j) * n + static_cast<size_t>(i)];
            xOut.SetDensityLength(iDensity / 16, iLength / 16);
        }
    }
}

} // namespace VZR
