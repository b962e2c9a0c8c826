// The pin's painted textures: the striped stick and the numbered flag, drawn into render
// targets with screen-space quads.
#include <cstdio>
#include <vector>

#include "course/VZ_Hole.h"
#include "features/VZ_StoredName.h"
#include "foundation/VZ_Log.h"
#include "golfphysics/VZ_Pin.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {
namespace {
// Paints the stick and flag textures by drawing flat quads in pixel coordinates into a temporary
// render target. Each paint method drops its old texture, builds a PaintTarget, which redirects
// the device and opens a scene, then draws the base colour and the details over it in that order.
// Take moves the finished texture out, and the PaintTarget destructor closes the scene and puts
// the former targets back. D3D9 scenes don't nest, so painting has to happen outside an open
// BeginScene and EndScene pair.
struct PaintQuadVertex {
    float x, y, z, rhw;
    DWORD dwColour;
    float u, v;
};
// The flags must match the field order of PaintQuadVertex. XYZRHW marks positions as already in
// pixels, so no matrices apply.
constexpr DWORD kPaintQuadFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

void DrawQuad(float x0, float y0, float x1, float y1, DWORD dwColour, IDirect3DBaseTexture9* pxTexture, float u0 = 0.0f,
              float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f)
{
    // Texel centres on pixel centres.
    x0 -= 0.5f, y0 -= 0.5f, x1 -= 0.5f, y1 -= 0.5f;
    const PaintQuadVertex axQuad[4] = {{x0, y0, 0.0f, 1.0f, dwColour, u0, v0},
                                       {x1, y0, 0.0f, 1.0f, dwColour, u1, v0},
                                       {x0, y1, 0.0f, 1.0f, dwColour, u0, v1},
                                       {x1, y1, 0.0f, 1.0f, dwColour, u1, v1}};
    VZ_Rendering::SetTexture(0, pxTexture);
    // Without a texture the stage passes the vertex colour alone; with one, the colour tints the
    // picture.
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, pxTexture ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, pxTexture ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    VZ_Rendering::SetFVF(kPaintQuadFVF);
    VZ_Rendering::ForgetStreamAndIndices();
    VZ_Rendering::GetDevice()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, axQuad, sizeof(PaintQuadVertex));
    // DrawPrimitiveUP leaves stream 0 unset on the device, so a binding remembered from before the
    // call would be stale.
    VZ_Rendering::ForgetStreamAndIndices();
}

// A render-target texture to paint into, its target set; the caller restores the targets.
class PaintTarget {
public:
    PaintTarget(UINT uWidth, UINT uHeight)
    {
        IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
        if (!pxDevice) return;
        // Both getters add a reference, which the destructor releases after the surfaces have been
        // set back.
        pxDevice->GetRenderTarget(0, &m_pxSavedTarget);
        pxDevice->GetDepthStencilSurface(&m_pxSavedDepth);
        // On failure m_pxSurface stays null, so IsReady reports false and no scene has been
        // opened.
        if (FAILED(pxDevice->CreateTexture(uWidth, uHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                           &m_pxTexture, nullptr)) ||
            FAILED(m_pxTexture->GetSurfaceLevel(0, &m_pxSurface))) {
            LogMessage(u"VZ_Pin: failed to create a %ux%u render target\n", uWidth, uHeight);
            return;
        }
        pxDevice->SetRenderTarget(0, m_pxSurface);
        // A bound depth surface must be at least as large as the colour target; these flat quads
        // need none.
        pxDevice->SetDepthStencilSurface(nullptr);
        pxDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
        pxDevice->BeginScene();
        VZ_Rendering::SetZEnable(FALSE);
        VZ_Rendering::SetZWrite(FALSE);
        VZ_Rendering::SetCullMode(D3DCULL_NONE);
        VZ_Rendering::SetAlphaTest(FALSE);
        VZ_Rendering::SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
    ~PaintTarget()
    {
        IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
        // A surface exists only if the constructor got as far as BeginScene, so it also tells
        // whether EndScene is due.
        if (m_pxSurface) {
            pxDevice->EndScene();
            m_pxSurface->Release();
        }
        if (pxDevice) {
            pxDevice->SetRenderTarget(0, m_pxSavedTarget);
            pxDevice->SetDepthStencilSurface(m_pxSavedDepth);
        }
        if (m_pxSavedTarget) m_pxSavedTarget->Release();
        if (m_pxSavedDepth) m_pxSavedDepth->Release();
        if (m_pxTexture) m_pxTexture->Release();
        // These are fixed values, not the ones from before: depth testing and writing end up on,
        // even after a failed construction.
        VZ_Rendering::SetZEnable(TRUE);
        VZ_Rendering::SetZWrite(TRUE);
        VZ_Rendering::SetBlendMode(0);
    }
    bool IsReady() const { return m_pxSurface != nullptr; }
    // The painted texture as a texture-manager entry (null without a manager).
    VZ_Texture* Take()
    {
        VZ_TextureManager* pxManager = TGlobal<VZ_TextureManager>::Get();
        if (!pxManager || !m_pxTexture) return nullptr;
        IDirect3DTexture9* pxTexture = m_pxTexture;
        // Clearing the member keeps the destructor from releasing a texture that has been handed
        // over. If Take isn't reached, the destructor frees it.
        m_pxTexture = nullptr;
        return pxManager->AddExisting(pxTexture);
    }

private:
    IDirect3DTexture9* m_pxTexture = nullptr;
    IDirect3DSurface9* m_pxSurface = nullptr;
    IDirect3DSurface9* m_pxSavedTarget = nullptr;
    IDirect3DSurface9* m_pxSavedDepth = nullptr;
};
}  // namespace

bool VZ_Pin::IsFlagTextureNameUsable(const WCHAR (&acName)[260])
{
    return StoredName::IsBareRelative(acName);
}

// Divides the length between the margins into n stripes and n - 1 equal gaps, hence 2n - 1 steps.
// Row 0 is the foot of the stick, so the first stripe has the highest row. With 256 rows, 4
// stripes and margins of 25 and 0, the step is 192 / 7 = 27.43 and the stripes start at rows
// 164.57, 109.71, 54.86 and 0.
std::vector<VZ_Pin::Stripe> VZ_Pin::StripesFor(INT iCount, float fTopMargin, float fBottomMargin)
{
    std::vector<Stripe> xStripes;
    const INT n = std::min<INT>(iCount, 32);
    const float H = static_cast<float>(kStickHeight);
    const float fTop = H * fTopMargin / 100.0f, fBottom = H * fBottomMargin / 100.0f;
    const float L = H - fTop - fBottom;
    // Leaves before the division for no stripes or for margins that use up the stick. The negated
    // test also catches NaN margins.
    if (n <= 0 || !(L > 0.0f)) return xStripes;
    const float fStep = L / static_cast<float>(2 * n - 1);
    for (INT i = 0; i < n; ++i) xStripes.push_back({H - fTop - fStep - 2.0f * fStep * static_cast<float>(i), fStep});
    return xStripes;
}

void VZ_Pin::PaintStickTexture()
{
    if (m_bRemoved) return;
    if (m_pxStickTexture) ReleaseTextureRef(m_pxStickTexture);
    PaintTarget xTarget(kStickWidth, kStickHeight);
    if (!xTarget.IsReady()) return;
    const PinDescPayload xDesc = m_pxHole ? m_pxHole->m_xPinDesc : VZ_PinDesc_SaveData::Defaults();
    VZ_Rendering::SetBlendMode(0);
    DrawQuad(0.0f, 0.0f, kStickWidth, kStickHeight, xDesc.dwMainColour, nullptr);
    for (const Stripe& s : StripesFor(xDesc.iStripes, xDesc.fStripesStart, xDesc.fStripesEnd))
        DrawQuad(0.0f, s.fTop, kStickWidth, s.fTop + s.fHeight, xDesc.dwStripeColour, nullptr);
    m_pxStickTexture = xTarget.Take();
    // Reached only after painting, so a failed target leaves the mark standing for the next
    // RestoreDeviceObjects.
    m_bStickTextureLost = false;
}

void VZ_Pin::PaintFlagTexture()
{
    if (m_bRemoved) return;
    if (m_pxFlagTexture) ReleaseTextureRef(m_pxFlagTexture);
    PaintTarget xTarget(kFlagSize, kFlagSize);
    if (!xTarget.IsReady()) return;
    const FlagDescPayload xDesc = m_pxHole ? m_pxHole->m_xFlagDesc : VZ_FlagDesc_SaveData::Defaults();

    // The background: the flag colour over the background picture when there is one.
    VZ_Texture* pxBackground = nullptr;
    if (xDesc.acTexture[0]) {
        // The name comes from the course file: only a name inside the textures folder is looked up.
        VZ_TextureManager* pxManager = TGlobal<VZ_TextureManager>::Get();
        if (pxManager && IsFlagTextureNameUsable(xDesc.acTexture)) pxBackground = pxManager->Get(xDesc.acTexture, 0);
        // A missing picture is only logged; the quad below then gets a null texture and shows the
        // plain flag colour.
        if (!pxBackground || !pxBackground->GetTexture()) {
            char acName[260] = {};
            for (int i = 0; i < 259 && xDesc.acTexture[i]; ++i)
                acName[i] = xDesc.acTexture[i] < 128 ? static_cast<char>(xDesc.acTexture[i]) : '?';
            LogMessage(u"Failed to load flag background texture (%hs)\n", acName);
        }
    }
    VZ_Rendering::SetBlendMode(0);
    DrawQuad(0.0f, 0.0f, kFlagSize, kFlagSize, xDesc.dwColour,
             pxBackground && pxBackground->GetTexture() ? pxBackground->GetTexture() : nullptr);
    if (pxBackground) ReleaseTextureRef(pxBackground);

    // The hole number: white numerals grown by a border, then black ones on top.
    const INT iNumber = m_pxHole ? m_pxHole->m_iNumber : 0;
    if (xDesc.iShowNumber && m_pxDigitTexture && m_pxDigitTexture->GetTexture() && iNumber >= 0) {
        // Numbers from 10 up show their tens and units: 12 gives 1 and 2, while 118 gives 1 and 8.
        int aiDigits[2] = {iNumber % 10, 0};
        int iCount = 1;
        if (iNumber >= 10) {
            aiDigits[0] = (iNumber / 10) % 10;
            aiDigits[1] = iNumber % 10;
            iCount = 2;
        }
        const float fCentre = kFlagSize * 0.5f;
        // A numeral is 56 wide and 96 high, so half of that per digit centres the row; with two
        // digits the second starts exactly at the centre.
        const float fLeft = fCentre - 28.0f * static_cast<float>(iCount), fTop = fCentre - 48.0f;
        const D3DSURFACE_DESC& xBack = VZ_Rendering::GetBackBufferDesc();
        // The border is one pixel per 512 of back buffer size: 1024 wide gives 2 pixels at each
        // side. A zero size counts as 512.
        const float e = static_cast<float>(xBack.Width ? xBack.Width : 512) / 512.0f;
        const float f = static_cast<float>(xBack.Height ? xBack.Height : 512) / 512.0f;
        VZ_Rendering::SetBlendMode(1);
        // All white numerals go down before the black ones. Done digit by digit, the second
        // digit's border could cover the edge of the first black numeral.
        for (int pass = 0; pass < 2; ++pass) {
            const float fGrowX = pass == 0 ? e : 0.0f, fGrowY = pass == 0 ? f : 0.0f;
            const DWORD dwColour = pass == 0 ? 0xFFFFFFFF : 0xFF000000;
            for (int i = 0; i < iCount; ++i) {
                // Numerals sit side by side, each 25/256 of the texture width: 7 runs from 175/256
                // to 200/256.
                const float u0 = static_cast<float>(aiDigits[i]) * 25.0f / 256.0f, u1 = u0 + 25.0f / 256.0f;
                const float x0 = fLeft + 56.0f * static_cast<float>(i);
                DrawQuad(x0 - fGrowX, fTop - fGrowY, x0 + 56.0f + fGrowX, fTop + 96.0f + fGrowY, dwColour,
                         m_pxDigitTexture->GetTexture(), u0, 0.0f, u1, 0.609375f);
            }
        }
        VZ_Rendering::SetBlendMode(0);
    }
    m_pxFlagTexture = xTarget.Take();
    m_bFlagTextureLost = false;
}
}  // namespace VZR
