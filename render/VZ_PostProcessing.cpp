/*
 * Runs full-screen filter passes over the finished picture. The back buffer is copied into the
 * current target and from there into target 2, which keeps the unprocessed picture for the combine
 * pass. Each filter step then reads the current one of targets 0 and 1, draws into the other and
 * swaps them, and the last result is drawn to the restored back buffer. Initialise has to come
 * first: rendering, restoring and releasing the targets do nothing without it. The depth-of-field
 * buffer is filled here but not drawn.
 */
#include "render/VZ_PostProcessing.h"

#include <cmath>

#include "foundation/VZ_Log.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "foundation/VZ_Maths.h"

namespace VZR {

VZ_PostProcessing g_xPostProcessing;

namespace {

using Ids = VZ_PostProcessingEffectIds;

// Four vertices of 32 bytes (eight floats each). The depth-of-field size below is 24 * 6 * 32 =
// 4608.
constexpr UINT kQuadBytes = 128;
constexpr UINT kDoFBytes = 4608;  // 24 quads of six vertices

// Render target 0 and the depth surface, saved and put back.
struct SavedTargets {
    // The device's getters add a reference, which these members hold until Restore.
    SurfaceRef pxTarget;
    SurfaceRef pxDepth;

    explicit SavedTargets(IDirect3DDevice9* device)
    {
        device->GetRenderTarget(0, pxTarget.Out());
        device->GetDepthStencilSurface(pxDepth.Out());
    }
    void Restore(IDirect3DDevice9* device)
    {
        device->SetRenderTarget(0, pxTarget);
        device->SetDepthStencilSurface(pxDepth);
        // Dropped at once, because a reference left on a default-pool surface makes a device reset
        // fail.
        pxTarget.Reset();
        pxDepth.Reset();
    }
};

}  // namespace

float VZ_PostProcessing::ComputeBloomScale(float lightDirectionY, float courseBloomScale, int weatherType)
{
    // The light direction points down from the sun, so its y is negated. Clamping gives light from
    // below the factor 0 and keeps acos inside its domain. For example, y = -0.5 has an acos of 60
    // degrees, so e = 1/3, and a course scale of 0.8 in weather type 2 gives 0.8 - 0.067 - 0.175 =
    // 0.558.
    float y = -lightDirectionY;
    y = y < 0.0f ? 0.0f : (y > 1.0f ? 1.0f : y);
    float e = 1.0f - std::acos(y) / (VZ_PI / 2.0f);
    e = e < 0.0f ? 0.0f : (e > 1.0f ? 1.0f : e);
    float d = 0.0f;
    if (weatherType == 1 || weatherType == 3) d = 0.2f;
    else if (weatherType == 2) d = 0.175f;
    return courseBloomScale - 0.2f * e - d;
}

void VZ_PostProcessing::Load()
{
    // LoadFromArchive returns 0 even after a failed load, so the empty copy technique is what
    // shows the failure.
    if (m_xEffect.LoadFromArchive(u"PostProcess.fx", 0) != 0 || m_xEffect.Technique(Ids::kPostProcessCopy).IsEmpty())
        LogMessage(u"Failed to load PostProcess.fx\n");
}

void VZ_PostProcessing::Initialise()
{
    m_bInitialised = true;
    // The effect is loaded before the filter offsets are set, since they are stored in its
    // parameters.
    Load();
    CreateRenderTargets();
    SetFilterOffsets();
    CreateQuadVB();
}

void VZ_PostProcessing::Release()
{
    // Must run before the flag is cleared, because ReleaseRenderTargets returns early when not
    // initialised.
    ReleaseRenderTargets();
    m_bInitialised = false;
    m_xEffect.Release();
}

void VZ_PostProcessing::CreateRenderTargets()
{
    const D3DSURFACE_DESC& back = VZ_Rendering::GetBackBufferDesc();
    for (int i = 0; i < 3; ++i) {
        m_apxSurfaces[i].Reset();
        m_apxTargets[i].Reset();
        // With no back buffer size the targets stay empty.
        if (back.Width == 0 || back.Height == 0) continue;
        m_apxTargets[i].Reset(
            CreateTextureChecked(back.Width, back.Height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT));
        // The same image is drawn to through the surface and sampled through the texture.
        if (m_apxTargets[i] != nullptr) m_apxTargets[i]->GetSurfaceLevel(0, m_apxSurfaces[i].Out());
    }
}

void VZ_PostProcessing::ReleaseRenderTargets()
{
    if (!m_bInitialised) return;
    for (int i = 0; i < 3; ++i) {
        m_apxSurfaces[i].Reset();
        m_apxTargets[i].Reset();
    }
    m_pxQuadVB.Reset();
    m_pDoFVB.Reset();
    // No real quad has extent 0, so the next DrawQuad is sure to refill the new buffer.
    m_fQuadExtent = m_fQuadScale = 0.0f;
}

void VZ_PostProcessing::CreateQuadVB()
{
    m_fQuadExtent = m_fQuadScale = 0.0f;
    m_pxQuadVB.Reset();
    m_pDoFVB.Reset();
    m_pxQuadVB.Reset(VZ_Rendering::CreateVertexBuffer(kQuadBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kFVF,
                                                      D3DPOOL_DEFAULT, u"VZ_PostProcessing::CreateQuadVB"));
    if (m_pxQuadVB == nullptr) LogMessage(u"Failed to create the vertex buffer for the post-processing quads\n");
    m_pDoFVB.Reset(VZ_Rendering::CreateVertexBuffer(kDoFBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kFVF,
                                                    D3DPOOL_DEFAULT, u"VZ_PostProcessing::CreateQuadVB (m_pDoFVB)"));
    if (m_pDoFVB == nullptr) LogMessage(u"Failed to create the vertex buffer for the post-processing DoF quads\n");
    // The defaults equal the values the members start with, and SetDepthOfField skips unchanged
    // values. Zeroing them first forces the fresh buffer to be filled. It also means that custom
    // values give way to the defaults whenever the buffers are made again.
    for (float& value : m_afDoF) value = 0.0f;
    SetDefaultDepthOfField();
}

void VZ_PostProcessing::SetFilterOffsets()
{
    const D3DSURFACE_DESC& back = VZ_Rendering::GetBackBufferDesc();
    m_xEffect.SetFilterOffsets(back.Width, back.Height);
}

void VZ_PostProcessing::RestoreDeviceObjects()
{
    if (!m_bInitialised) return;
    CreateRenderTargets();
    // The back buffer may have a new size after a reset, and the offsets are fractions of that
    // size.
    SetFilterOffsets();
    CreateQuadVB();
}

void VZ_PostProcessing::SetRoundValues(float courseBloomScale, int weatherType)
{
    m_fCourseBloomScale = courseBloomScale;
    m_iWeatherType = weatherType;
}

void VZ_PostProcessing::SetBloomScale()
{
    m_fLastBloomScale = ComputeBloomScale(GetSceneLightDirection().y, m_fCourseBloomScale, m_iWeatherType);
    m_xEffect.Parameter(Ids::kBloomScale).SetFloat(m_fLastBloomScale);
}

// --- Quads ------------------------------------------------------------------------------------

void VZ_PostProcessing::DrawQuad(float extent, float scale)
{
    if (m_pxQuadVB == nullptr) return;
    // The buffer is rewritten only when extent or scale differs from the last fill; successive
    // passes of the same size reuse it.
    if (extent != m_fQuadExtent || scale != m_fQuadScale) {
        m_fQuadExtent = extent;
        m_fQuadScale = scale;
        const D3DSURFACE_DESC& back = VZ_Rendering::GetBackBufferDesc();
        const float w = static_cast<float>(back.Width) * scale, h = static_cast<float>(back.Height) * scale;
        void* locked = nullptr;
        if (SUCCEEDED(m_pxQuadVB->Lock(0, 0, &locked, D3DLOCK_DISCARD))) {
            Vertex* v = static_cast<Vertex*>(locked);
            // Direct3D 9 pixel centres lie on whole coordinates, so the half-pixel shift lines
            // texels up with pixels. For a 1024-wide back buffer, extent 0.25 and scale 0.0625, x
            // runs from -0.5 to 63.5 and u0 from 0 to 0.25, while the second coordinates span the
            // whole 0..1.
            v[0] = {-0.5f, -0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
            v[1] = {w - 0.5f, -0.5f, 1.0f, 1.0f, extent, 0.0f, 1.0f, 0.0f};
            v[2] = {-0.5f, h - 0.5f, 1.0f, 1.0f, 0.0f, extent, 0.0f, 1.0f};
            v[3] = {w - 0.5f, h - 0.5f, 1.0f, 1.0f, extent, extent, 1.0f, 1.0f};
            m_pxQuadVB->Unlock();
            ++m_iQuadFills;
        }
    }
    VZ_Rendering::SetFVF(kFVF);
    VZ_Rendering::SetStreamSource(m_pxQuadVB, 0, sizeof(Vertex));
    DrawPrims(D3DPT_TRIANGLESTRIP, 0, 2);
}

void VZ_PostProcessing::FilterStep(int technique, float factor, float& scale)
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    // A texture cannot be read while it is being drawn to, hence the other target of the pair.
    device->SetRenderTarget(0, m_apxSurfaces[1 - m_iCurrent]);
    m_xEffect.Parameter(Ids::kSrcColor).SetTexture(m_apxTargets[m_iCurrent]);
    if (technique == Ids::kPostProcessCombine) m_xEffect.Parameter(Ids::kOriginalColor).SetTexture(m_apxTargets[2]);
    // The image may fill just a corner of the target, so the rest is cleared; filters that sample
    // past its edge then read black and not an older picture.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000u, 1.0f, 0);
    RenderEffectTechnique& pass = m_xEffect.Technique(static_cast<Ids::TechniqueId>(technique));
    if (pass.Begin(0)) {
        DrawQuad(scale, scale * factor);
        pass.End();
    }
    m_iCurrent = 1 - m_iCurrent;
    // The new scale becomes the extent that the next step reads.
    scale *= factor;
}

// Target 2 gets the unprocessed picture (through target current); render target 0 is left on
// target 2.
void VZ_PostProcessing::CopyBackBufferToTarget2()
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    SurfaceRef back;
    device->GetRenderTarget(0, back.Out());
    device->SetDepthStencilSurface(nullptr);
    device->SetRenderTarget(0, m_apxSurfaces[2]);
    // The back buffer cannot be sampled as a texture, so it is copied into the current target
    // first, and the copy pass then draws that into target 2.
    if (back != nullptr && m_apxSurfaces[m_iCurrent] != nullptr)
        device->StretchRect(back, nullptr, m_apxSurfaces[m_iCurrent], nullptr, D3DTEXF_LINEAR);
    back.Reset();
    m_xEffect.Parameter(Ids::kSrcColor).SetTexture(m_apxTargets[m_iCurrent]);
    RenderEffectTechnique& copy = m_xEffect.Technique(Ids::kPostProcessCopy);
    if (copy.Begin(0)) {
        DrawQuad(1.0f, 1.0f);
        copy.End();
    }
}

void VZ_PostProcessing::CopyToBackBuffer(IDirect3DSurface9*)
{
    // Draws into whatever target is bound and ignores its argument, so the saved targets must be
    // restored before the call.
    m_xEffect.Parameter(Ids::kSrcColor).SetTexture(m_apxTargets[m_iCurrent]);
    RenderEffectTechnique& copy = m_xEffect.Technique(Ids::kPostProcessCopy);
    if (copy.Begin(0)) {
        DrawQuad(1.0f, 1.0f);
        copy.End();
    }
}

void VZ_PostProcessing::Render()
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (!m_bInitialised || device == nullptr) return;
    SetBloomScale();
    SavedTargets saved(device);
    CopyBackBufferToTarget2();
    // Scale through the steps: 1, 0.25, 0.0625, unchanged over the bright pass and the four blurs,
    // then 0.25 after the up filter and 1 after the combine. The factors must multiply to 1 for
    // the result to fill the screen.
    float scale = 1.0f;
    FilterStep(Ids::kPostProcessDownFilter, 0.25f, scale);
    FilterStep(Ids::kPostProcessDownFilter, 0.25f, scale);
    FilterStep(Ids::kPostProcessBrightPass, 1.0f, scale);
    FilterStep(Ids::kPostProcessBloomHoriz, 1.0f, scale);
    FilterStep(Ids::kPostProcessBloomVert, 1.0f, scale);
    FilterStep(Ids::kPostProcessBloomHoriz, 1.0f, scale);
    FilterStep(Ids::kPostProcessBloomVert, 1.0f, scale);
    FilterStep(Ids::kPostProcessUpFilter, 4.0f, scale);
    FilterStep(Ids::kPostProcessCombine, 4.0f, scale);
    saved.Restore(device);
    CopyToBackBuffer(nullptr);
}

void VZ_PostProcessing::AdjustBrightnessContrast(float contrast, float brightness)
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (!m_bInitialised || device == nullptr) return;
    SavedTargets saved(device);
    CopyBackBufferToTarget2();
    // A single full-size step made by hand, like FilterStep: read current, draw into the other,
    // swap.
    device->SetRenderTarget(0, m_apxSurfaces[1 - m_iCurrent]);
    m_xEffect.Parameter(Ids::kSrcColor).SetTexture(m_apxTargets[m_iCurrent]);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000u, 1.0f, 0);
    m_xEffect.Parameter(Ids::kContrastScalar).SetFloat(contrast);
    m_xEffect.Parameter(Ids::kContrastBrightness).SetFloat(brightness);
    RenderEffectTechnique& adjust = m_xEffect.Technique(Ids::kPostProcessAdjustBrightnessContrast);
    if (adjust.Begin(0)) {
        DrawQuad(1.0f, 1.0f);
        adjust.End();
    }
    m_iCurrent = 1 - m_iCurrent;
    saved.Restore(device);
    CopyToBackBuffer(nullptr);
}

// --- Depth of field -------------------------------------------------------------------------

void VZ_PostProcessing::AddDepthOfFieldQuad(Vertex*& out, float distance, float weight)
{
    float z = 0.0f;
    if (distance != 0.0f) {
        const D3DXMATRIX& projection = GetSceneCamera().xProjection;
        // Projects a view-space distance to the depth value the depth buffer would hold, so a
        // distance at the near plane gives 0. The divide is skipped for w of 1, where it changes
        // nothing, and for w of 0. Distance 0 keeps depth 0.
        const float pz = distance * projection._33 + projection._43;
        const float pw = distance * projection._34 + projection._44;
        z = pw != 1.0f && pw != 0.0f ? pz / pw : pz;
    }
    const D3DSURFACE_DESC& back = VZ_Rendering::GetBackBufferDesc();
    const float r = static_cast<float>(back.Width) - 0.5f, b = static_cast<float>(back.Height) - 0.5f;
    // Two triangles covering the screen. Depth and weight travel in both texture coordinate pairs;
    // the position's own z stays 1.
    const float corners[6][2] = {{-0.5f, -0.5f}, {r, -0.5f}, {-0.5f, b}, {r, -0.5f}, {r, b}, {-0.5f, b}};
    for (const auto& c : corners) *out++ = {c[0], c[1], 1.0f, 1.0f, z, weight, z, weight};
}

void VZ_PostProcessing::SetDepthOfField(float nearStart, float nearEnd, float farStart, float farEnd,
                                        float nearStrength, float farStrength)
{
    const float values[6] = {nearStart, nearEnd, farStart, farEnd, nearStrength, farStrength};
    if (m_pDoFVB == nullptr) return;
    // Locking and refilling is skipped when all six values equal those of the last call.
    bool same = true;
    for (int i = 0; i < 6; ++i) same = same && values[i] == m_afDoF[i];
    if (same) return;
    for (int i = 0; i < 6; ++i) m_afDoF[i] = values[i];
    void* locked = nullptr;
    if (FAILED(m_pDoFVB->Lock(0, 0, &locked, D3DLOCK_DISCARD))) return;
    Vertex* out = static_cast<Vertex*>(locked);
    // Eight near quads start at the camera's near plane, and nearStart affects only their spacing:
    // the defaults give (0.4 - 0.1) / 7 = 0.043. Their weights fall from 7/7 to 1/7 of the
    // strength, and the eighth repeats 1/7.
    const float n = GetSceneCamera().fNearPlane, w = (nearEnd - nearStart) / 7.0f;
    for (int k = 0; k < 8; ++k)
        AddDepthOfFieldQuad(out, n + static_cast<float>(k) * w,
                            nearStrength * static_cast<float>(k < 7 ? 7 - k : 1) / 7.0f);
    // Sixteen far quads rise from weight 0 at farStart to full strength at farEnd. The defaults
    // step the distance by 33.3 and the weight by 0.04. With the eight near quads they fill the
    // buffer exactly.
    for (int k = 0; k < 16; ++k)
        AddDepthOfFieldQuad(out, farStart + static_cast<float>(k) * (farEnd - farStart) / 15.0f,
                            farStrength * static_cast<float>(k) / 15.0f);
    m_pDoFVB->Unlock();
    ++m_iDoFFills;
}

void VZ_PostProcessing::SetDefaultDepthOfField()
{
    SetDepthOfField(0.1f, 0.4f, 200.0f, 700.0f, 1.0f, 0.6f);
}

}  // namespace VZR
