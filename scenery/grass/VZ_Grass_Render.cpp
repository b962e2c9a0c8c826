// Drawing the grass: 3D blades next to the eye, then the slices of every visible cell's
// elements, streamed through the dynamic vertex buffer in batches of 32768 vertices.
#include <cmath>

#include "foundation/VZ_GameClock.h"
#include "physics/VZ_Environment.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapManager.h"
#include "scenery/grass/VZ_Grass.h"

namespace VZR {

namespace {
// WriteSlices uses this as its step from vertex to vertex and fills pf[0] to pf[10], so the stride
// must cover at least those 11 floats and agree with the layout that kSliceFVF declares.
constexpr int kFloatsPerVertex = VZ_Grass::kSliceVertexBytes / 4;

// Where along an edge each of a sub-cell's four slices takes its ground and colour, by level.
constexpr float kEdgeFractions[3][4] = {
    {0.125f, 0.375f, 0.625f, 0.875f}, {0.25f, 0.75f, 0.25f, 0.75f}, {0.5f, 0.5f, 0.5f, 0.5f}};

// The fraction is not clamped. f = 0 gives a and f = 1 gives b, and the fractions passed in here
// run from 0.125 to 0.875.
float Lerp(float a, float b, float f)
{
    return a + (b - a) * f;
}
}  // namespace

// Both passes share the parameters set here, so light, wind, eye and matrix go in before either
// technique begins. Nothing is drawn until initialisation has succeeded. The slice counters
// restart on each call that gets past that check, so they describe a single frame.
void VZ_Grass::Render()
{
    if (!m_bInitialised) return;
    m_iSliceDraws = 0;
    m_iSliceQuads = 0;
    if (VZ_ShadowMapManager* pxShadows = VZ_ShadowMapManager::Current())
        pxShadows->SetEffectMatrices(nullptr, m_xEffect);
    const VZ_Vector3& vLight = GetSceneLightDirection();
    m_xEffect.Parameter(VZ_GrassEffectIds::kLightDirn).SetFloat3(-vLight.x, -vLight.y, -vLight.z);

    // The wind turns slowly by up to 20 degrees and gusts.
    const float t = VZ_GameClock::GetTotalTime();
    VZ_Vector3 vWind;
    VZ_Environment::Get().GetWindDirection(&vWind);
    // The angle swings between -20 and +20 degrees, and the next lines rotate the wind by it in
    // the horizontal plane. The wind's y component is dropped.
    const float fTurn = std::sin(0.1f * t) * 0.34906587f;
    const float fCos = std::cos(fTurn), fSin = std::sin(fTurn);
    const float wx = vWind.x * fCos - vWind.z * fSin, wz = vWind.x * fSin + vWind.z * fCos;
    // Two sines 0.76 apart average to one wave of about 0.93 amplitude, which is signed, so the
    // grass leans both ways. The last factor is 0.1 in still air and 0.6 at a wind fraction of 1,
    // so the strength peaks near 0.09 and 0.56, and some movement remains without wind.
    const float fStrength =
        (0.5f * std::sin(t) + 0.5f * std::sin(t + 0.76f)) * (0.5f * VZ_Environment::Get().GetWindFraction() + 0.1f);
    m_xEffect.Parameter(VZ_GrassEffectIds::kWindDirAndStrength).SetVector(wx, 0.0f, wz, fStrength);
    // The side vector is the turned wind rotated a quarter turn in the ground plane. Its fourth
    // component carries the time t, not a strength as the parameter's name suggests.
    m_xEffect.Parameter(VZ_GrassEffectIds::kWindSideVecAndStrength).SetVector(-wz, 0.0f, wx, t);

    const VZ_SceneCamera& xCamera = GetSceneCamera();
    m_xEffect.Parameter(VZ_GrassEffectIds::kEyePos)
        .SetFloat3(xCamera.vPosition.x, xCamera.vPosition.y, xCamera.vPosition.z);
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetAlphaTest(TRUE);
    VZ_Rendering::SetAlphaFunc(D3DCMP_GREATER);
    // The previous cull mode is kept in dwCull and put back at the end, so a new early return
    // between here and there would leave culling off for whatever is drawn next.
    const DWORD dwCull = VZ_Rendering::SetCullMode(D3DCULL_NONE);  // blades and slices show both faces
    m_xEffect.Parameter(VZ_GrassEffectIds::kWorldViewProjection).SetMatrix(&xCamera.xViewProjection);

    RenderBlades();
    RenderSlices();
    VZ_Rendering::SetAlphaRef(0);
    VZ_Rendering::SetCullMode(dwCull);
}

// Issues one draw call per instance that Update collected, so the cost grows directly with the
// length of m_xBladeInstances. An empty list returns before any state is touched.
void VZ_Grass::RenderBlades()
{
    if (m_xBladeInstances.empty()) return;
    VZ_Rendering::SetAlphaRef(128);
    m_xEffect.Parameter(VZ_GrassEffectIds::kDiffuseTexture).SetTexture(m_apxTextures[4]);
    const D3DXMATRIX& xView = GetSceneCamera().xView;
    // The first column of the view matrix is the camera's right-hand axis in world space, since
    // D3DX matrices multiply row vectors.
    m_xEffect.Parameter(VZ_GrassEffectIds::kCameraSideVec).SetFloat3(xView._11, xView._21, xView._31);
    RenderEffectTechnique& xTechnique = m_xEffect.Technique(VZ_GrassEffectIds::kRenderBlade3D);
    if (!xTechnique.Begin(0)) return;
    m_xBladeMesh.Bind();
    for (const VZ_GrassBladeInstance& xInstance : m_xBladeInstances) {
        SetBladeInstanceParameters(xInstance);
        m_xBladeMesh.Draw(GeometryBuffer::kStrip, 0, -1, false);
    }
    m_xBladeMesh.Unbind();
    xTechnique.End();
}

// Runs between the technique's Begin and End, where changed parameters reach the device only
// through CommitChanges. Without that call at the end, an instance would be drawn with the values
// of the one before it.
void VZ_Grass::SetBladeInstanceParameters(const VZ_GrassBladeInstance& b)
{
    m_xEffect.Parameter(VZ_GrassEffectIds::kElementOrigin)
        .SetFloat3(b.m_afPosition[0], b.m_afPosition[1], b.m_afPosition[2]);
    m_xEffect.Parameter(VZ_GrassEffectIds::kElementDensity).SetFloat(b.m_fDensity);
    m_xEffect.Parameter(VZ_GrassEffectIds::kMirrorX).SetFloat(static_cast<float>(b.m_iMirrorX));
    m_xEffect.Parameter(VZ_GrassEffectIds::kMirrorZ).SetFloat(static_cast<float>(b.m_iMirrorZ));
    m_xEffect.Parameter(VZ_GrassEffectIds::kHeightScalar).SetFloat(b.m_fHeightScale);
    m_xEffect.Parameter(VZ_GrassEffectIds::kCornerYValues).SetFloatArray(b.m_afCornerHeights, 4);
    // Passes the four corners' three colour channels as one run of 12 floats, corner by corner.
    // This relies on the array being contiguous and on the corner order that AddBladeInstances
    // uses.
    m_xEffect.Parameter(VZ_GrassEffectIds::kCornerColourValues).SetFloatArray(&b.m_afCornerColours[0][0], 12);
    m_xEffect.CommitChanges();
}

// Sets up the stream, indices and technique once for both slice directions, then runs the two
// passes one after the other. Both buffers must exist, since LockBatch uses the vertex buffer
// without checking it.
void VZ_Grass::RenderSlices()
{
    if (m_pxSliceVertices == nullptr || m_pxSliceIndices == nullptr) return;
    VZ_Rendering::SetAlphaRef(250);
    VZ_Rendering::SetFVF(kSliceFVF);
    VZ_Rendering::SetStreamSource(m_pxSliceVertices, 0, kSliceVertexBytes);
    VZ_Rendering::SetIndices(m_pxSliceIndices);
    RenderEffectTechnique& xTechnique = m_xEffect.Technique(VZ_GrassEffectIds::kRenderSlice);
    if (!xTechnique.Begin(0)) return;
    // The write position carries on from the last frame: the buffer is discarded only when
    // it comes round to the start again.
    RenderSlicesX();
    RenderSlicesZ();
    xTechnique.End();
}

void VZ_Grass::RenderSlicesX()
{
    RenderSlicePass(true);
}

void VZ_Grass::RenderSlicesZ()
{
    RenderSlicePass(false);
}

// Opens room for one whole batch at the write position. At position 0 the discard flag lets the
// driver hand out fresh memory while earlier draws still read the old. Elsewhere the no-overwrite
// flag promises that vertices already submitted are left alone, which holds because DrawBatch
// moves the position on after each draw. On failure m_pfBatch is null and there is nothing to
// unlock.
bool VZ_Grass::LockBatch()
{
    void* pData = nullptr;
    const DWORD dwFlags = m_iWritePosition == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
    if (FAILED(m_pxSliceVertices->Lock(static_cast<UINT>(m_iWritePosition * kSliceVertexBytes),
                                       static_cast<UINT>(kBatchVertices * kSliceVertexBytes), &pData, dwFlags)) ||
        pData == nullptr) {
        m_pfBatch = nullptr;
        return false;
    }
    m_pfBatch = static_cast<float*>(pData);
    m_iBatchVertices = 0;
    return true;
}

// Unlocks first, because the buffer must not be locked while it is drawn from. The write position
// is passed as the base vertex, so the same indices from 0 serve each batch wherever it lies in
// the buffer.
void VZ_Grass::DrawBatch()
{
    if (m_pfBatch != nullptr) m_pxSliceVertices->Unlock();
    m_pfBatch = nullptr;
    if (m_iBatchVertices <= 3) return;  // nothing written: the position stays
    // Four vertices make a quad of two triangles: 400 vertices give 400 / 4 * 2 = 200 triangles.
    DrawIndexedPrims(D3DPT_TRIANGLELIST, m_iWritePosition, 0, kBatchVertices, 0,
                     static_cast<UINT>(m_iBatchVertices / 4 * 2));
    ++m_iSliceDraws;
    m_iWritePosition += kBatchVertices;
    // Going back to 0 after the last batch makes the next LockBatch discard the buffer, so old
    // vertices are not overwritten while they may still be in use.
    if (m_iWritePosition > kBatchVertices * kBatches - 1) m_iWritePosition = 0;
    m_iBatchVertices = 0;
}

// Draws the slices of one direction. The textures are committed before the first batch because
// they hold for the whole pass. One batch is open while the elements are walked. WriteSlices
// replaces it when it fills up, and the closing DrawBatch flushes the remainder and unlocks the
// buffer even if no slice was written.
void VZ_Grass::RenderSlicePass(bool bAlongX)
{
    m_xEffect.Parameter(VZ_GrassEffectIds::kDiffuseTexture).SetTexture(m_apxTextures[bAlongX ? 2 : 0]);
    m_xEffect.Parameter(VZ_GrassEffectIds::kNormalTexture).SetTexture(m_apxTextures[bAlongX ? 3 : 1]);
    m_xEffect.CommitChanges();
    if (!LockBatch()) return;
    const VZ_Vector3& vEye = GetSceneEyePosition();
    for (const VZ_GrassCell* pxCell : GetVisibleCells()) {
        if (pxCell->m_pxSliceBuffer == nullptr) continue;
        for (uint32_t i = 0; i < pxCell->m_uElementCount; ++i) {
            const VZ_GrassElement& e = pxCell->m_pxSliceBuffer[i];
            const float x = e.m_afPosition[0], z = e.m_afPosition[2];
            // Cells that Update found wholly inside the view skip this test. The sphere sits on
            // the element's first corner. On flat ground the opposite corner of the 2 by 2 element
            // is 2.83 away, so a radius of 3 reaches it.
            if (pxCell->m_uInside == 0 && SphereOutside(VZ_Vector3(x, e.m_afCornerHeights[0], z), 3.0f)) continue;
            // Index 12 is row 2, column 2 of the 5 by 5 corner grid, the element's middle, which
            // matches the + 1.0f in x and z.
            const VZ_Vector3 vToElement = VZ_Vector3(x + 1.0f, e.m_afCornerHeights[12], z + 1.0f) - vEye;
            // The distance is shortened by 3 so that detail follows the element's near side. With
            // a first limit of 4.5, an element whose middle is 7.4 away counts as 4.4 and still
            // gets level 0. A negative result also gives level 0.
            const int iLevel = GetLevelOfDetail(vToElement.Length() - 3.0f, e.m_iBoundary != 0);
            if (iLevel == kNotDrawn) continue;
            const bool bOk = bAlongX ? WriteSlicesX(e, iLevel, x, z) : WriteSlicesZ(e, iLevel, x, z);
            if (!bOk) return;  // a failed lock ends the pass
        }
    }
    DrawBatch();
}

bool VZ_Grass::WriteSlicesX(const VZ_GrassElement& xElement, int iLevel, float fX, float fZ)
{
    return WriteSlices(xElement, iLevel, fX, fZ, true);
}

bool VZ_Grass::WriteSlicesZ(const VZ_GrassElement& xElement, int iLevel, float fX, float fZ)
{
    return WriteSlices(xElement, iLevel, fX, fZ, false);
}

// Slices along x stand at fixed x and run in z (the VertX textures); along z the other way.
// Written as for x, with "across" the slices' own axis and "along" the one they run in.
bool VZ_Grass::WriteSlices(const VZ_GrassElement& e, int iLevel, float fX, float fZ, bool bAlongX)
{
    const int s = 1 << iLevel;
    const float fs = static_cast<float>(s);
    const float fAcrossOrigin = bAlongX ? fX : fZ, fAlongOrigin = bAlongX ? fZ : fX;
    for (int r = 0; r < 4; r += s)
        for (int c = 0; c < 4; c += s) {
            const int i = r * 4 + c;
            // The coarsest level has one block for all sixteen samples and takes their means.
            // Level 1 takes the first sample of each 2 by 2 block.
            const float fL = iLevel < 2 ? e.m_afHeightScale[i] : e.m_fMeanHeightScale;
            const float fDensity = iLevel < 2 ? e.m_afDensity[i] : e.m_fMeanDensity;
            const float fSway = e.m_afSway[i];
            const bool bMirror = (bAlongX ? e.m_aiMirrorZ[i] : e.m_aiMirrorX[i]) != 0;
            // Index of the sample along each axis: slices along x spread over columns c.
            const int iAcross = bAlongX ? c : r, iAlong = bAlongX ? r : c;
            // The last two terms come to -0.25 at each level, so a block starts a quarter unit
            // before its first sample. The length is s / 2: at level 1, with iAlong = 2, the quad
            // runs from 0.75 to 1.75 past the origin.
            const float fLow = fAlongOrigin + 0.5f * static_cast<float>(iAlong) + (fs - 1.0f) / 4.0f - fs / 4.0f;
            const float fHigh = fLow + fs / 2.0f;
            for (int k = 0; k < 4; ++k) {
                // The four slices are s / 8 apart. Measured from the block's first sample they
                // stand at -0.1875, -0.0625, 0.0625 and 0.1875 at level 0, and at 0, 0.5, 1 and
                // 1.5 at level 2.
                const float fAcross = fAcrossOrigin + 0.5f * static_cast<float>(iAcross) + (fs - 1.0f) / 4.0f -
                                      3.0f * fs / 16.0f + static_cast<float>(k) * fs / 8.0f;
                const float f = kEdgeFractions[iLevel][k];
                // Chooses the corner interval that the fraction f divides. At level 1 the integer
                // division gives 0, 0, 1, 1 for k = 0 to 3, and at level 2 it gives 0, 1, 2, 3.
                // The largest a1 is 4, the last column or row of the corner grid.
                const int a0 = iAcross + (k * s) / 4, a1 = a0 + 1;
                // Corner grid index of (along, across).
                auto grid = [bAlongX](int along, int across) {
                    return bAlongX ? along * 5 + across : across * 5 + along;
                };
                const int lo0 = grid(iAlong, a0), lo1 = grid(iAlong, a1);
                const int hi0 = grid(iAlong + s, a0), hi1 = grid(iAlong + s, a1);
                const float fGroundLow = Lerp(e.m_afCornerHeights[lo0], e.m_afCornerHeights[lo1], f);
                const float fGroundHigh = Lerp(e.m_afCornerHeights[hi0], e.m_afCornerHeights[hi1], f);
                float afLowColour[3], afHighColour[3];
                for (int ch = 0; ch < 3; ++ch) {
                    afLowColour[ch] = Lerp(e.m_afCornerColours[lo0][ch], e.m_afCornerColours[lo1][ch], f);
                    afHighColour[ch] = Lerp(e.m_afCornerColours[hi0][ch], e.m_afCornerColours[hi1][ch], f);
                }
                // FillSlice doubles the stored length, so the half here brings it back: a length
                // value of 0.5 becomes a scale of 1 and a slice 0.5 high.
                const float fTop = 0.5f * fL;
                // The texture repeats once per sample width, 0.5 units, so it keeps its scale at
                // coarser levels. Mirroring swaps the two ends.
                const float fU0 = bMirror ? fs : 0.0f, fU1 = bMirror ? 0.0f : fs;
                // Each of the four slices shows its own quarter of the texture's height: k = 1
                // covers v from 0.25 at the top to 0.5 at the ground.
                const float fVBottom = 0.25f * static_cast<float>(k) + 0.25f, fVTop = 0.25f * static_cast<float>(k);
                struct Corner {
                    float fAlong, fY, fU, fV, fSway;
                    const float* pfColour;
                } const axCorners[4] = {{fHigh, fGroundHigh, fU0, fVBottom, 0.0f, afHighColour},
                                        {fHigh, fGroundHigh + fTop, fU0, fVTop, fSway, afHighColour},
                                        {fLow, fGroundLow + fTop, fU1, fVTop, fSway, afLowColour},
                                        {fLow, fGroundLow, fU1, fVBottom, 0.0f, afLowColour}};
                float* pf = m_pfBatch + static_cast<size_t>(m_iBatchVertices) * kFloatsPerVertex;
                for (const Corner& v : axCorners) {
                    pf[0] = bAlongX ? fAcross : v.fAlong;
                    pf[1] = v.fY;
                    pf[2] = bAlongX ? v.fAlong : fAcross;
                    pf[3] = v.fU;
                    pf[4] = v.fV;
                    pf[5] = fDensity;
                    pf[6] = v.fSway;
                    pf[7] = fL;
                    pf[8] = v.pfColour[0];
                    pf[9] = v.pfColour[1];
                    pf[10] = v.pfColour[2];
                    pf += kFloatsPerVertex;
                }
                m_iBatchVertices += 4;
                ++m_iSliceQuads;
                // A batch grows by 4 vertices at a time, so a full 32768 is met exactly, after
                // 8192 quads, and no quad straddles two batches. If the new lock fails, the full
                // batch has already been drawn and nothing is left open, so the caller can simply
                // stop.
                if (m_iBatchVertices > kBatchVertices - 1) {
                    DrawBatch();
                    if (!LockBatch()) return false;
                }
            }
        }
    return true;
}

}  // namespace VZR
