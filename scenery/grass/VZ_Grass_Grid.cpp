// The grass grid: its cells over the terrain and the samples built from the course's areas.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "course/features/VZ_Line.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_Random.h"
#include "scenery/grass/VZ_Grass.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {

namespace {
float Draw01()
{
    return static_cast<float>(RandomNext()) / 32767.0f;
}

void Unpack(DWORD dwColour, float afOut[3])
{
    afOut[0] = static_cast<float>((dwColour >> 16) & 0xFF) / 255.0f;
    afOut[1] = static_cast<float>((dwColour >> 8) & 0xFF) / 255.0f;
    afOut[2] = static_cast<float>(dwColour & 0xFF) / 255.0f;
}

bool LeafGrowsGrass(const VZ_EntityQuadTree* pxLeaf)
{
    if (pxLeaf == nullptr) return false;
    for (VZ_Entity* pxEntity : pxLeaf->GetMainList())
        if (static_cast<const VZ_Line*>(pxEntity)->m_iGrassEnabled != 0) return true;
    return false;
}
} // namespace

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
            BuildCellSamples(*GetCell(c, r), x, z, apxLeaves);
        }
    m_pxBuildTerrain = nullptr;
}

VZ_Grass::GrassAt VZ_Grass::SampleGrassAt(float x, float z, VZ_EntityQuadTree* pxLines, bool bNoise)
{
    GrassAt xOut;
    VZ_Entity* pxArea = pxLines != nullptr ? pxLines->FindSurfaceAt(VZ_Vector3(x, 0.0f, z), false) : nullptr;
    const VZ_Line* pxLine = static_cast<const VZ_Line*>(pxArea);
    if (pxLine == nullptr || pxLine->m_iGrassEnabled == 0) return xOut;
    xOut.m_pxArea = pxArea;
    const float fLow = pxLine->m_fGrassMinHeight - 0.05f, fHigh = pxLine->m_fGrassMaxHeight + 0.05f;
    xOut.m_fLength = fLow + Draw01() * (fHigh - fLow);
    xOut.m_fDensity = pxLine->m_fGrassMinDensity + Draw01() * (pxLine->m_fGrassMaxDensity - pxLine->m_fGrassMinDensity);
    float w, a;
    if (bNoise) {
        w = GradientNoise2D(x, z) + 0.5f;
        a = GradientNoise2D(x * 0.5f, z * 0.5f) + 0.5f;
    } else {
        w = Draw01();
        a = Draw01();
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

void VZ_Grass::BuildCellSamples(VZ_GrassCell& xCell, float fMinX, float fMinZ, VZ_EntityQuadTree* apxLeaves[4])
{
    xCell.m_pxSamples.reset();
    if (!LeafGrowsGrass(apxLeaves[0])) return;
    VZ_EntityQuadTree* pxOwn = apxLeaves[0];
    auto leaf = [&](int i) { return apxLeaves[i] != nullptr ? apxLeaves[i] : pxOwn; };
    auto xRaw = std::make_unique<VZ_GrassSample[]>(VZ_GrassSample::kPerCell);
    static constexpr float kProbes[5][2] = {{0.0f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0.25f, 0.25f}};
    bool bAnyGrass = false;
    for (int j = 0; j < VZ_GrassSample::kPerRow; ++j)
        for (int i = 0; i < VZ_GrassSample::kPerRow; ++i) {
            VZ_EntityQuadTree* pxTree = i == 64 ? (j == 64 ? leaf(2) : leaf(3)) : (j == 64 ? leaf(1) : pxOwn);
            const bool bNoise = i == 0 || j == 0 || i == 64 || j == 64;
            const float x = fMinX + 0.5f * static_cast<float>(i), z = fMinZ + 0.5f * static_cast<float>(j);
            float fLength = 0.0f, fDensity = 0.0f, afColour[3] = {};
            bool bBoundary = false;
            VZ_Entity* pxPrevious = nullptr;
            for (int p = 0; p < 5; ++p) {
                const GrassAt xAt = SampleGrassAt(x + kProbes[p][0], z + kProbes[p][1], pxTree, bNoise);
                fLength += xAt.m_fLength;
                fDensity += xAt.m_fDensity;
                if (p == 0) std::memcpy(afColour, xAt.m_afColour, sizeof(afColour));
                else if (xAt.m_pxArea != pxPrevious) bBoundary = true;
                pxPrevious = xAt.m_pxArea;
            }
            VZ_GrassSample& xSample = xRaw[static_cast<size_t>(j) * VZ_GrassSample::kPerRow + static_cast<size_t>(i)];
            const int iLength = VZ_GrassSample::EncodeLength(fLength / 5.0f);
            const int iDensity = VZ_GrassSample::EncodeDensity(fDensity / 5.0f);
            xSample.SetDensityLength(iDensity, iLength);
            const float fGround = m_pxBuildTerrain != nullptr ? m_pxBuildTerrain->GetHeight(x, z) : 0.0f;
            xSample.SetHeight(VZ_GrassSample::EncodeHeight(fGround, xCell.m_fMinHeight, xCell.m_fMaxHeight));
            int r, g, b;
            VZ_GrassSample::EncodeColour(afColour[0], afColour[1], afColour[2], r, g, b);
            xSample.SetColour(r, g, b);
            const bool bMirrorX = Draw01() <= 0.5f;
            const bool bMirrorZ = Draw01() <= 0.5f;
            xSample.SetFlags(bMirrorX, bMirrorZ, bBoundary);
            bAnyGrass = bAnyGrass || (iLength != 0 && iDensity != 0);
        }
    if (!bAnyGrass) return;
    xCell.m_pxSamples = std::make_unique<VZ_GrassSample[]>(VZ_GrassSample::kPerCell);
    SmoothSamples(xRaw.get(), xCell.m_pxSamples.get());
}

void VZ_Grass::SmoothSamples(const VZ_GrassSample* pxIn, VZ_GrassSample* pxOut)
{
    constexpr int n = VZ_GrassSample::kPerRow;
    auto at = [&](int i, int j) -> const VZ_GrassSample& {
        return pxIn[static_cast<size_t>(std::clamp(j, 0, n - 2)) * n + static_cast<size_t>(std::clamp(i, 0, n - 2))];
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // In whole steps: whole(mean x 127) of values v / 127 is the weighted sum of v / 16,
            // exactly, with no float rounding taking a step off a uniform field.
            int iLength = 0, iDensity = 0;
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di) {
                    const int w = (di == 0 ? 2 : 1) * (dj == 0 ? 2 : 1);
                    const VZ_GrassSample& s = at(i + di, j + dj);
                    iLength += w * s.Length();
                    iDensity += w * s.Density();
                }
            VZ_GrassSample& xOut = pxOut[static_cast<size_t>(j) * n + static_cast<size_t>(i)];
            xOut = pxIn[static_cast<size_t>(j) * n + static_cast<size_t>(i)];
            xOut.SetDensityLength(iDensity / 16, iLength / 16);
        }
}

} // namespace VZR
