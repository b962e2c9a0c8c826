// The grass's per-frame work: the window of cells round the camera, their pool buffers, the
// decoding of their samples and the samples drawn as blades.
#include <algorithm>

#include "features/VZ_ViewCulling.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Random.h"
#include "render/VZ_SceneView.h"
#include "scenery/grass/VZ_Grass.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {

// Maps detail 0 to 1 onto a draw distance D of 30 to 90 and derives the level limits from it. At
// full detail the limits are 4.5, 9 and 36, and for boundary elements 9 and 36. Both sets end at
// 0.4 D, so boundary elements disappear at the same distance as the rest.
void VZ_Grass::SetDetail(float fDetail)
{
    fDetail = std::clamp(fDetail, 0.0f, 1.0f);
    m_fDrawDistance = 30.0f + 60.0f * fDetail;
    m_afLimits[0] = 0.05f * m_fDrawDistance;
    m_afLimits[1] = 0.1f * m_fDrawDistance;
    m_afLimits[2] = 0.4f * m_fDrawDistance;
    m_afBoundaryLimits[0] = 0.1f * m_fDrawDistance;
    m_afBoundaryLimits[1] = 0.4f * m_fDrawDistance;
}

// A limit itself belongs to the next level, since the comparisons are strict. Boundary elements
// get level 0, level 1 or nothing, so WriteSlices does not use the averaged values of level 2 for
// them.
int VZ_Grass::GetLevelOfDetail(float fDistance, bool bBoundary) const
{
    // Boundary elements (where areas meet) are drawn one level finer from 0.05 D on.
    if (bBoundary) {
        if (fDistance < m_afBoundaryLimits[0]) return 0;
        if (fDistance < m_afBoundaryLimits[1]) return 1;
        return kNotDrawn;
    }
    for (int i = 0; i < 3; ++i)
        if (fDistance < m_afLimits[i]) return i;
    return kNotDrawn;
}

// True when the sphere lies entirely behind one plane. A sphere that merely touches the view
// counts as not outside, and so may one near a corner of the frustum. The planes are those Update
// last stored, so Update has to run before the slices are drawn.
bool VZ_Grass::SphereOutside(const VZ_Vector3& vCentre, float fRadius) const
{
    for (const VZ_Plane& xPlane : m_axFrustum)
        if (xPlane.Value(vCentre) < -fRadius) return true;
    return false;
}

// Works in a fixed order: find the cells in view, take buffers back from those that dropped out,
// hand them to newcomers and decode, then gather blades from the decoded elements. Releasing
// before handing out lets a buffer change owner within one frame. A cell that stays in view keeps
// its buffer and is not decoded again.
void VZ_Grass::Update()
{
    if (!m_bInitialised) return;
    const VZ_Vector3& vEye = GetSceneEyePosition();
    VZ_ViewCulling::FrustumPlanes(GetSceneViewProjection(), m_axFrustum);
    const int iColumn0 = static_cast<int>((vEye.x - m_fGridMinX) / kCellSize) - kWindow / 2;
    const int iRow0 = static_cast<int>((vEye.z - m_fGridMinZ) / kCellSize) - kWindow / 2;

    // Two lists take turns. Last frame's list is left intact so that cells missing from the new
    // one can be found below by their old frame stamp.
    const int iPrevious = m_iCurrentList;
    m_iCurrentList ^= 1;
    std::vector<VZ_GrassCell*>& xCurrent = m_axLists[m_iCurrentList];
    xCurrent.clear();
    ++m_uFrame;
    m_xBladeInstances.clear();
    // The order is minimum x, minimum z, maximum x, maximum z. AddBladeInstances reads the box by
    // these positions.
    const float afBladeBox[4] = {vEye.x - kBladeReach, vEye.z - kBladeReach, vEye.x + kBladeReach,
                                 vEye.z + kBladeReach};
    VZ_GrassCell* apxBladeCells[kMaxBladeCells];
    int iBladeCells = 0;

    for (int r = iRow0; r < iRow0 + kWindow; ++r)
        for (int c = iColumn0; c < iColumn0 + kWindow; ++c) {
            VZ_GrassCell* pxCell = GetCell(c, r);
            if (pxCell == nullptr) continue;
            const float fCellX = m_fGridMinX + kCellSize * static_cast<float>(c);
            const float fCellZ = m_fGridMinZ + kCellSize * static_cast<float>(r);
            VZ_Vector3 vCentre(fCellX + 0.5f * kCellSize, 0.0f, fCellZ + 0.5f * kCellSize);
            VZ_Vector3 vHalf(0.5f * kCellSize, 0.0f, 0.5f * kCellSize);
            float fLow = pxCell->m_fMinHeight, fHigh = pxCell->m_fMaxHeight;
            // A cell tied to a terrain node takes its extent and heights from the node, not from
            // its own stored range.
            if (const VZ_QTNode* pxNode = pxCell->m_pxTerrainNode) {
                const VZ_Vector3& vSW = pxNode->Corner(VZ_QT_SW);
                const VZ_Vector3& vNE = pxNode->Corner(VZ_QT_NE);
                vCentre.x = 0.5f * (vSW.x + vNE.x);
                vCentre.z = 0.5f * (vSW.z + vNE.z);
                vHalf.x = 0.5f * (vNE.x - vSW.x);
                vHalf.z = 0.5f * (vNE.z - vSW.z);
                fLow = static_cast<float>(pxNode->m_sMinHeight);
                fHigh = static_cast<float>(pxNode->m_sMaxHeight);
            }
            const float fMiddle = 0.5f * (fLow + fHigh);
            vCentre.y = fMiddle;
            if (SphereOutside(vCentre, std::max(fHigh - fMiddle, 22.627f))) continue;
            // Raises the top by 1 to leave room for the grass, and the bottom drops by 1 as well
            // because the box is symmetric. Heights of 0 to 10 give a middle of 5 and a half
            // height of 6, so the box runs from -1 to 11.
            vHalf.y = fHigh + 1.0f - fMiddle;
            const int iClass = ClassifyBoxFrustum(m_axFrustum, vCentre, vHalf);
            if (iClass == VZ_BOX_OUTSIDE) continue;
            // RenderSlicePass reads this flag to skip the frustum test for each element of a cell
            // that is wholly in view.
            pxCell->m_uInside = iClass == VZ_BOX_INSIDE ? 1 : 0;
            pxCell->m_uFrameStamp = m_uFrame;
            xCurrent.push_back(pxCell);
            const bool bNearEye = fCellX < afBladeBox[2] && fCellX + kCellSize > afBladeBox[0] &&
                                  fCellZ < afBladeBox[3] && fCellZ + kCellSize > afBladeBox[1];
            // The array has a fixed size, so near cells beyond kMaxBladeCells are passed over and
            // get slices without blades.
            if (bNearEye && iBladeCells < kMaxBladeCells) apxBladeCells[iBladeCells++] = pxCell;
        }

    // Cells that left the window (or the view) give their buffers back at once.
    for (VZ_GrassCell* pxCell : m_axLists[iPrevious])
        if (pxCell->m_uFrameStamp != m_uFrame && pxCell->m_pxSliceBuffer != nullptr) {
            m_xFreeBuffers.push_back(pxCell->m_pxSliceBuffer);
            pxCell->m_pxSliceBuffer = nullptr;
            pxCell->m_uElementCount = 0;
        }
    // Cells that came in take one and decode their samples into it. A cell without grass
    // needs none.
    for (VZ_GrassCell* pxCell : xCurrent) {
        // If the pool is empty the cell stays without a buffer. RenderSlicePass skips it, and it
        // is tried again on the next frame in which it is in view.
        if (pxCell->m_pxSliceBuffer != nullptr || !pxCell->m_pxSamples || m_xFreeBuffers.empty()) continue;
        pxCell->m_pxSliceBuffer = m_xFreeBuffers.front();
        m_xFreeBuffers.pop_front();
        // Cells are stored row by row, so the position in m_xCells gives back column and row: with
        // 64 cells across, index 130 is column 2, row 2. This needs xCurrent to hold pointers into
        // m_xCells itself.
        const size_t uIndex = static_cast<size_t>(pxCell - m_xCells.data());
        const int c = static_cast<int>(uIndex % static_cast<size_t>(m_iCellsAcross));
        const int r = static_cast<int>(uIndex / static_cast<size_t>(m_iCellsAcross));
        FillSlice(m_fGridMinX + kCellSize * static_cast<float>(c), m_fGridMinZ + kCellSize * static_cast<float>(r),
                  *pxCell);
    }
    for (int i = 0; i < iBladeCells; ++i) {
        const VZ_GrassCell* pxCell = apxBladeCells[i];
        if (pxCell->m_pxSliceBuffer == nullptr) continue;
        for (uint32_t e = 0; e < pxCell->m_uElementCount; ++e)
            AddBladeInstances(pxCell->m_pxSliceBuffer[e], afBladeBox);
    }
}

// Expands a cell's packed samples into 16 by 16 elements of 4 by 4 samples. Buffers pass from cell
// to cell without being cleared, so a field that drawing reads must be written here.
void VZ_Grass::FillSlice(float fMinX, float fMinZ, VZ_GrassCell& xCell)
{
    if (!xCell.m_pxSamples || xCell.m_pxSliceBuffer == nullptr) return;
    const VZ_GrassSample* pxSamples = xCell.m_pxSamples;
    const float fRange = xCell.m_fMaxHeight - xCell.m_fMinHeight;
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) {
            VZ_GrassElement& e = xCell.m_pxSliceBuffer[row * 16 + col];
            e.m_afPosition[0] = fMinX + 2.0f * static_cast<float>(col);
            e.m_afPosition[1] = 0.0f;
            e.m_afPosition[2] = fMinZ + 2.0f * static_cast<float>(row);
            // Must be reset before the loop, which ORs into it. One boundary sample out of the
            // sixteen is enough to mark the element.
            e.m_iBoundary = 0;
            float fDensity = 0.0f, fHeight = 0.0f;
            for (int j = 0; j < 4; ++j)
                for (int k = 0; k < 4; ++k) {
                    const VZ_GrassSample& s = pxSamples[(4 * row + j) * VZ_GrassSample::kPerRow + 4 * col + k];
                    const int i = j * 4 + k;
                    e.m_afDensity[i] = s.DensityValue();
                    e.m_aiMirrorX[i] = s.MirrorX() ? 1 : 0;
                    e.m_aiMirrorZ[i] = s.MirrorZ() ? 1 : 0;
                    e.m_afHeightScale[i] = s.LengthValue() * 2.0f;
                    // A draw of 0 to 32767 becomes a sway of -0.25 to 0.25. The value is drawn
                    // anew whenever the cell is decoded, so it changes after the cell has left the
                    // view and come back.
                    e.m_afSway[i] = static_cast<float>(RandomNext()) / 32767.0f * 0.5f - 0.25f;
                    e.m_iBoundary |= s.Boundary() ? 1 : 0;
                    fDensity += e.m_afDensity[i];
                    fHeight += e.m_afHeightScale[i];
                }
            // Corners are 5 by 5, so neighbouring elements share their edge samples and meet
            // without a gap. The last element reads up to index 4 * 15 + 4 = 64, which is why a
            // row holds 65 samples.
            for (int j = 0; j < 5; ++j)
                for (int k = 0; k < 5; ++k) {
                    const VZ_GrassSample& s = pxSamples[(4 * row + j) * VZ_GrassSample::kPerRow + 4 * col + k];
                    const int i = j * 5 + k;
                    // A stored byte spreads over the cell's own height range: 127 in a range of -1
                    // to 1 gives -1 + 2 * 127 / 255, about -0.004.
                    e.m_afCornerHeights[i] = xCell.m_fMinHeight + fRange * static_cast<float>(s.Height()) / 255.0f;
                    e.m_afCornerColours[i][0] = s.RedValue();
                    e.m_afCornerColours[i][1] = s.GreenValue();
                    e.m_afCornerColours[i][2] = s.BlueValue();
                }
            e.m_fMeanDensity = fDensity / 16.0f;
            e.m_fMeanHeightScale = fHeight / 16.0f;
        }
    xCell.m_uElementCount = kElementsPerCell;
}

// Turns the samples of one element whose half-unit squares overlap the box round the eye into
// blade instances. A square that only touches the box's edge is left out.
void VZ_Grass::AddBladeInstances(const VZ_GrassElement& e, const float afBladeBox[4])
{
    static constexpr int kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // (row, column) offsets
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) {
            const float x = e.m_afPosition[0] + 0.5f * static_cast<float>(k);
            const float z = e.m_afPosition[2] + 0.5f * static_cast<float>(j);
            if (x >= afBladeBox[2] || x + 0.5f <= afBladeBox[0] || z >= afBladeBox[3] || z + 0.5f <= afBladeBox[1])
                continue;
            const int i = j * 4 + k;
            // Bare ground grows no blade: no draw is spent on it.
            if (e.m_afDensity[i] <= 0.0f || e.m_afHeightScale[i] <= 0.0f) continue;
            VZ_GrassBladeInstance b;
            b.m_afPosition[0] = x;
            b.m_afPosition[1] = 0.0f;
            b.m_afPosition[2] = z;
            b.m_fDensity = e.m_afDensity[i];
            b.m_iMirrorX = e.m_aiMirrorX[i];
            b.m_iMirrorZ = e.m_aiMirrorZ[i];
            b.m_fHeightScale = e.m_afHeightScale[i];
            b.m_fSway = e.m_afSway[i];
            for (int c = 0; c < 4; ++c) {
                // Index into the 5 by 5 corner grid. For j = 1 and k = 2 the four corners are 7,
                // 12, 13 and 8, going round the square.
                const int g = (j + kCorners[c][0]) * 5 + k + kCorners[c][1];
                b.m_afCornerHeights[c] = e.m_afCornerHeights[g];
                for (int ch = 0; ch < 3; ++ch) b.m_afCornerColours[c][ch] = e.m_afCornerColours[g][ch];
            }
            m_xBladeInstances.push_back(b);
        }
}

}  // namespace VZR
