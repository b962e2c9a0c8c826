// The course file's grass section:
//
//   u32 cell count (n x n for the course's terrain)
//   per cell, in grid order: u8 has samples; when 1: f32 minimum height, f32 maximum height,
//                            then 65 x 65 VZ_GrassSample (21125 bytes)
//
// The reader trusts nothing: the count must match the terrain and fit the section, and every
// cell's bytes must lie inside the section.
#include <cmath>
#include <utility>

#include "course/VZ_Course2.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineTreeLinks.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Log.h"
#include "scenery/grass/VZ_Grass.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {

namespace {
constexpr INT kEntityTypeBlendLine = 17;

DWORD Remaining(const VZ_FileStream* pxStream, DWORD dwEnd)
{
    return dwEnd > pxStream->Tell() ? dwEnd - pxStream->Tell() : 0;
}

bool ReadBytes(VZ_FileStream* pxStream, DWORD dwEnd, void* pDestination, DWORD dwCount)
{
    return dwCount <= Remaining(pxStream, dwEnd) && pxStream->Read(pDestination, dwCount) == dwCount;
}

// Lines without grass of their own: blend lines and the kinds 2 and 8.
bool CarriesGrass(const VZ_Line* pxLine)
{
    return pxLine->GetType() != kEntityTypeBlendLine && pxLine->m_iRole != 2 && pxLine->m_iRole != 8;
}
}  // namespace

bool VZ_Grass::ReadGrassData(VZ_FileStream* pxStream, DWORD dwEnd, VZ_Course2& xCourse)
{
    return ReadGrid(pxStream, dwEnd, xCourse.GetTerrain());
}

bool VZ_Grass::ReadGrid(VZ_FileStream* pxStream, DWORD dwEnd, VZ_QTNode* pxTerrain)
{
    FreeGrid();
    if (pxStream == nullptr || pxTerrain == nullptr) return false;
    VZ_AABB xBox;
    pxTerrain->GetBounds(xBox);
    const uint64_t uCells = static_cast<uint64_t>(CellsAcross(xBox.m_vMax.x - xBox.m_vMin.x));
    uint32_t uCount = 0;
    if (!ReadBytes(pxStream, dwEnd, &uCount, 4)) return false;
    // Each cell takes at least its has-samples byte, so the count is bounded by the section.
    if (uCount != uCells * uCells || uCount > Remaining(pxStream, dwEnd)) {
        LogMessage(u"Grass data ignored: %u cells for a grid of %u, %u bytes left\n", uCount,
                   static_cast<unsigned>(uCells * uCells), Remaining(pxStream, dwEnd));
        return false;
    }
    SetUpGrid(pxTerrain);
    for (VZ_GrassCell& xCell : m_xCells) {
        BYTE bHasSamples = 0;
        if (!ReadBytes(pxStream, dwEnd, &bHasSamples, 1)) {
            FreeGrid();
            return false;
        }
        if (bHasSamples == 0) continue;
        float afHeights[2];
        if (!ReadBytes(pxStream, dwEnd, afHeights, 8) || !std::isfinite(afHeights[0]) || !std::isfinite(afHeights[1])) {
            FreeGrid();
            return false;
        }
        VZ_GrassSample* pxSamples = m_xStore.Take();
        if (!ReadBytes(pxStream, dwEnd, pxSamples, VZ_GrassSample::kCellBytes)) {
            FreeGrid();
            return false;
        }
        xCell.m_fMinHeight = afHeights[0];
        xCell.m_fMaxHeight = afHeights[1];
        xCell.m_pxSamples = pxSamples;
    }
    m_bGridFromCourse = true;
    return true;
}

bool VZ_Grass::WriteGrid(VZ_FileStream* pxStream) const
{
    const uint32_t uCount = static_cast<uint32_t>(m_xCells.size());
    bool bOk = pxStream->Write(&uCount, 4) == 4;
    for (const VZ_GrassCell& xCell : m_xCells) {
        if (!bOk) break;
        const BYTE bHasSamples = xCell.m_pxSamples ? 1 : 0;
        bOk = pxStream->Write(&bHasSamples, 1) == 1;
        if (!bOk || bHasSamples == 0) continue;
        const float afHeights[2] = {xCell.m_fMinHeight, xCell.m_fMaxHeight};
        bOk = pxStream->Write(afHeights, 8) == 8 &&
              pxStream->Write(xCell.m_pxSamples, VZ_GrassSample::kCellBytes) == VZ_GrassSample::kCellBytes;
    }
    return bOk;
}

bool VZ_Grass::WriteGrassData(VZ_FileStream* pxStream, VZ_Course2& xCourse)
{
    VZ_QTNode* pxTerrain = xCourse.GetTerrain();
    // A grid in use (a round's) stays as it was: the saved one is built aside.
    std::vector<VZ_GrassCell> xKept;
    xKept.swap(m_xCells);
    VZ_GrassSampleStore xKeptStore;
    xKeptStore.Swap(m_xStore);
    const int iKeptAcross = m_iCellsAcross;
    const float afKeptBox[4] = {m_fGridMinX, m_fGridMinZ, m_fGridMaxX, m_fGridMaxZ};
    const bool bKeptFromCourse = m_bGridFromCourse;
    std::vector<VZ_GrassCell*> axKeptLists[2] = {std::move(m_axLists[0]), std::move(m_axLists[1])};
    m_axLists[0].clear();
    m_axLists[1].clear();
    m_iCellsAcross = 0;

    if (pxTerrain != nullptr) {
        VZ_AABB xBox;
        pxTerrain->GetBounds(xBox);
        VZ_LineTreeLinks xLinks;
        VZ_EntityQuadTree* pxTree = AllocSpatialNode();
        if (pxTree != nullptr) {
            pxTree->SetSquare(xBox.m_vMin.x, xBox.m_vMin.z, xBox.m_vMax.x, xBox.m_vMax.z);
            pxTree->SetLinks(&xLinks);
            for (VZ_Line* pxLine : xCourse.GetLines())
                if (CarriesGrass(pxLine)) pxTree->AddMain(pxLine);
            pxTree->Subdivide(kCellSize);
            BuildGrid(pxTree, pxTerrain);
            FreeSpatialNode(pxTree);
        }
    }
    const bool bOk = WriteGrid(pxStream);

    // Only the temporary grid's cells are freed; the kept grid's buffers stay with it.
    m_xCells.clear();
    m_xCells.swap(xKept);
    m_xStore.Swap(xKeptStore);  // the temporary grid's samples go with xKeptStore
    m_iCellsAcross = iKeptAcross;
    m_fGridMinX = afKeptBox[0];
    m_fGridMinZ = afKeptBox[1];
    m_fGridMaxX = afKeptBox[2];
    m_fGridMaxZ = afKeptBox[3];
    m_bGridFromCourse = bKeptFromCourse;
    m_axLists[0] = std::move(axKeptLists[0]);
    m_axLists[1] = std::move(axKeptLists[1]);
    return bOk;
}

}  // namespace VZR
