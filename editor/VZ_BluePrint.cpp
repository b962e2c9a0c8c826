/*
 * Keeps a plan picture as a flat textured rectangle at height zero and offers it in two forms:
 * Draw renders it directly, and GetTerrainOverlay describes it for a terrain to use. Both read the
 * same settings. Initialise makes the vertex buffer and loads the texture, and RefreshIfDirty
 * repeats the filling and loading after a change of settings.
 */
#include "editor/VZ_BluePrint.h"

#include <algorithm>
#include <cstring>

#include "editor/VZ_StageStates.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_Vector3.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {

VZ_BluePrint& VZ_BluePrint::Global()
{
    // Never destroyed: at exit the texture manager may already be gone.
    static VZ_BluePrint* s_pxBluePrint = new VZ_BluePrint();
    return *s_pxBluePrint;
}

void VZ_BluePrint::LoadTexture()
{
    // Released ahead of the early returns, so that an emptied or rejected name does not leave the
    // former plan showing.
    ReleaseTextureRef(m_pxTexture);
    VZ_TextureManager* pxManager = TGlobal<VZ_TextureManager>::Get();
    if (m_xSettings.szTexture[0] == 0 || !pxManager) return;
    // The settings come from course files: the name is kept within its field and must stay
    // inside the texture folder it is looked up in.
    m_xSettings.szTexture[259] = 0;
    if (!IsRelativeGamePath(m_xSettings.szTexture, 260)) return;
    m_pxTexture = pxManager->GetInFolder(m_xSettings.szTexture, nullptr, VZ_TextureManager::kDeviceLimit);
}

namespace {
// The member order must match kFVF: position, colour, then one pair of texture coordinates.
struct PlanVertex {
    float x, y, z;
    DWORD dwColour;
    float u, v;
};
static_assert(sizeof(PlanVertex) == VZ_BluePrint::kStride);
}  // namespace

// Clamping keeps the result within a byte. Transparency 0 gives 255, 1 gives 0, and 0.25 gives 255
// - 63 = 192.
BYTE VZ_BluePrint::VertexAlpha(float fTransparency)
{
    return static_cast<BYTE>(255 - static_cast<int>(std::clamp(fTransparency, 0.0f, 1.0f) * 255.0f));
}

void VZ_BluePrint::Initialise()
{
    // Created once, so a repeated call just refills it. Direct3D restores managed buffers itself
    // after a device reset.
    if (!m_pxVertices)
        m_pxVertices = VZ_Rendering::CreateVertexBuffer(4 * kStride, D3DUSAGE_WRITEONLY, kFVF, D3DPOOL_MANAGED,
                                                        u"VZ_BluePrint::Initialise");
    FillVertices();
    LoadTexture();
}

void FillPlanQuad(IDirect3DVertexBuffer9* pxVertices, const VZ_Vector3 (&v)[4], BYTE uAlpha)
{
    if (!pxVertices) return;
    // White with the alpha in the top byte, so the texture keeps its own colours: 192 gives
    // 0xc0ffffff.
    const DWORD c = 0x00ffffffu | (static_cast<DWORD>(uAlpha) << 24);
    // Corners go in strip order, left and right of the first edge, then left and right of the
    // second. Going round the rectangle instead would make the two triangles cross.
    const PlanVertex axCorners[4] = {{v[0].x, v[0].y, v[0].z, c, 0.0f, 0.0f},
                                     {v[1].x, v[1].y, v[1].z, c, 1.0f, 0.0f},
                                     {v[2].x, v[2].y, v[2].z, c, 0.0f, 1.0f},
                                     {v[3].x, v[3].y, v[3].z, c, 1.0f, 1.0f}};
    void* pv = nullptr;
    // When the lock fails the buffer keeps its earlier contents.
    if (FAILED(pxVertices->Lock(0, sizeof axCorners, &pv, 0)) || !pv) return;
    std::memcpy(pv, axCorners, sizeof axCorners);
    pxVertices->Unlock();
}

// The caller sets the world transform first. Alpha reference, cull mode and depth test return to
// their former values, while blending and addressing are put back to fixed ones.
void DrawPlanQuad(IDirect3DVertexBuffer9* pxVertices, IDirect3DBaseTexture9* pxTexture)
{
    VZ_Rendering::SetBlendMode(1);
    const DWORD dwAlphaRef = VZ_Rendering::SetAlphaRef(0);
    VZ_Rendering::SetFVF(VZ_BluePrint::kFVF);
    const DWORD dwCull = VZ_Rendering::SetCullMode(D3DCULL_NONE);
    // Passes every pixel whatever its depth, so ground above height zero does not hide the plan.
    const DWORD dwZFunc = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
    const VZ_StageStates xStages = VZ_StageStates::TextureTimesDiffuse();
    // With wrapping, filtering would blend the opposite edge of the picture into each border.
    VZ_Rendering::SetSamplerAddressU(0, D3DTADDRESS_CLAMP);
    VZ_Rendering::SetSamplerAddressV(0, D3DTADDRESS_CLAMP);
    VZ_Rendering::SetTexture(0, pxTexture);
    VZ_Rendering::SetStreamSource(pxVertices, 0, VZ_BluePrint::kStride);
    DrawPrims(D3DPT_TRIANGLESTRIP, 0, 2);
    VZ_Rendering::SetTexture(0, nullptr);
    VZ_Rendering::SetSamplerAddressU(0, D3DTADDRESS_WRAP);
    VZ_Rendering::SetSamplerAddressV(0, D3DTADDRESS_WRAP);
    VZ_Rendering::SetZFunc(dwZFunc);
    VZ_Rendering::SetCullMode(dwCull);
    VZ_Rendering::SetAlphaRef(dwAlphaRef);
    VZ_Rendering::SetBlendMode(0);
}

void VZ_BluePrint::FillVertices()
{
    // The rectangle is centred on the origin, so a width of 200 runs from -100 to 100. Centre and
    // rotation come from Draw's world transform; size and transparency are baked in here and need
    // a refill.
    const float hw = m_xSettings.fWidth * 0.5f, hd = m_xSettings.fDepth * 0.5f;
    const VZ_Vector3 avCorners[4] = {{-hw, 0.0f, hd}, {hw, 0.0f, hd}, {-hw, 0.0f, -hd}, {hw, 0.0f, -hd}};
    FillPlanQuad(m_pxVertices, avCorners, VertexAlpha(m_xSettings.fTransparency));
}

void VZ_BluePrint::Draw()
{
    if (!m_xSettings.iEnabled || !m_pxTexture || !m_pxTexture->GetTexture() || !m_pxVertices) return;
    VZ_Rendering::SetWorldTransform(VZ_Vector3(m_xSettings.fCentreX, 0.0f, m_xSettings.fCentreZ),
                                    VZ_Vector3(0.0f, m_xSettings.fRotation, 0.0f), VZ_Vector3(1.0f, 1.0f, 1.0f));
    DrawPlanQuad(m_pxVertices, m_pxTexture->GetTexture());
}

void VZ_BluePrint::Release()
{
    ReleaseTextureRef(m_pxTexture);
    VZ_Rendering::ReleaseVertexBuffer(m_pxVertices);
}

void VZ_BluePrint::RefreshIfDirty()
{
    if (!m_xSettings.iDirty) return;
    // Cleared before the reload, so a texture that fails to load is not tried again until the
    // settings change.
    m_xSettings.iDirty = 0;
    FillVertices();
    LoadTexture();
}

// Returns a member that the next call overwrites. Its texture pointer is borrowed from
// m_pxTexture, so fetch the overlay again after a refresh or Release. The vertex buffer is not
// needed for this form.
const VZ_TerrainOverlay* VZ_BluePrint::GetTerrainOverlay()
{
    if (!m_xSettings.iEnabled || !m_pxTexture || !m_pxTexture->GetTexture()) return nullptr;
    m_xOverlay.pxTexture = m_pxTexture->GetTexture();
    m_xOverlay.fOpacity = 1.0f - std::clamp(m_xSettings.fTransparency, 0.0f, 1.0f);
    m_xOverlay.fCentreX = m_xSettings.fCentreX;
    m_xOverlay.fCentreZ = m_xSettings.fCentreZ;
    m_xOverlay.fWidth = m_xSettings.fWidth;
    m_xOverlay.fDepth = m_xSettings.fDepth;
    m_xOverlay.fRotation = m_xSettings.fRotation;
    return &m_xOverlay;
}

}  // namespace VZR
