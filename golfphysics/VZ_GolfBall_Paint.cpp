// The ball's painted texture (its colour and three logos) and the marker column that marks the
// ground round the current golfer's ball in the stencil buffer.
#include <cmath>
#include <utility>

#include "features/VZ_StoredName.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Maths.h"
#include "foundation/VZ_Matrix.h"
#include "golfphysics/VZ_GolfBall.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Model.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "scenery/sky/VZ_TextureStages.h"

namespace VZR {
namespace {
// Where each logo goes on the square (fractions of its side), its turn and its size factor;
// the third logo is printed twice, small.
struct LogoPlace {
    int iLogo;
    float u, v, fAngle, fFactor;
};
constexpr LogoPlace kLogoPlaces[] = {
    {0, 0.52f, 0.147f, -0.64577186f, 1.0f},
    {1, 0.855f, 0.745f, 0.6108653f, 1.0f},
    {2, 0.525f, 0.443f, 1.5707964f, 0.25f},
    {2, 0.56f, 0.754f, 1.7453293f, 0.25f},
};
constexpr float kMarkerRadius = 0.0234685f;  // m at distance scale 1
constexpr float kMarkerLength = 1000.0f;

struct QuadVertex {
    float x, y, z, rhw;
    DWORD dwColour;
    float u, v;
};
constexpr DWORD kQuadFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A white, alpha-blended, textured quad with its corners in pixels (clockwise from top left).
void DrawTurnedQuad(const float (*pafCorners)[2], IDirect3DBaseTexture9* pxTexture)
{
    const float afUV[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    // As a strip: top left, top right, bottom left, bottom right; texel centres on pixel centres.
    QuadVertex axQuad[4];
    const int aiOrder[4] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        const int j = aiOrder[i];
        axQuad[i] = {pafCorners[j][0] - 0.5f, pafCorners[j][1] - 0.5f, 0.0f, 1.0f, 0xFFFFFFFF, afUV[j][0], afUV[j][1]};
    }
    VZ_Rendering::SetTexture(0, pxTexture);
    SetTextureTimesDiffuseStages();
    VZ_Rendering::SetFVF(kQuadFVF);
    VZ_Rendering::ForgetStreamAndIndices();
    VZ_Rendering::GetDevice()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, axQuad, sizeof(QuadVertex));
    VZ_Rendering::ForgetStreamAndIndices();
}
// The first diffuse texture of the ball mesh, or null.
VZ_Texture* DimpleTexture(const VZ_Model* pxModel)
{
    if (!pxModel || pxModel->m_apxMeshes.empty() || !pxModel->m_apxMeshes[0]) return nullptr;
    const std::vector<VZ_Texture*>& apxDiffuse = pxModel->m_apxMeshes[0]->GetDiffuseTextures();
    return apxDiffuse.empty() ? nullptr : apxDiffuse[0];
}
}  // namespace

void VZ_GolfBall::LogoQuad(float fWidth, float fHeight, float u, float v, float fAngle, float fFactor, float n,
                           float (*pafCorners)[2])
{
    const float f = fFactor < 0.1f ? 0.1f : (fFactor > 1.0f ? 1.0f : fFactor);
    const float fLong = std::trunc(n * 0.15625f) * f * n / 1024.0f;
    float w = fLong, h = fLong;
    if (fWidth >= fHeight && fWidth > 0.0f) h = fLong * fHeight / fWidth;
    else if (fHeight > 0.0f) w = fLong * fWidth / fHeight;
    const float cx = u * n, cy = v * n, c = Cosine(fAngle), s = Sine(fAngle);
    const float afLocal[4][2] = {
        {-0.5f * w, -0.5f * h}, {0.5f * w, -0.5f * h}, {0.5f * w, 0.5f * h}, {-0.5f * w, 0.5f * h}};
    for (int i = 0; i < 4; ++i) {
        pafCorners[i][0] = cx + afLocal[i][0] * c - afLocal[i][1] * s;
        pafCorners[i][1] = cy + afLocal[i][0] * s + afLocal[i][1] * c;
    }
}

void VZ_GolfBall::DrawLogo(const VZ_Texture* pxLogo, float u, float v, float fAngle, float fFactor, float n)
{
    // A logo that did not load is left out: the ball shows its colour there.
    if (!pxLogo || !pxLogo->GetTexture()) return;
    float afCorners[4][2];
    LogoQuad(static_cast<float>(pxLogo->GetWidth()), static_cast<float>(pxLogo->GetHeight()), u, v, fAngle, fFactor, n,
             afCorners);
    DrawTurnedQuad(afCorners, pxLogo->GetTexture());
}

void VZ_GolfBall::CreateBallTexture()
{
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    if (!pxDevice || m_iTextureSize <= 0) return;
    IDirect3DTexture9* pxTexture = nullptr;
    const UINT uSize = static_cast<UINT>(m_iTextureSize);
    const UINT uLevels = static_cast<UINT>(m_iTextureLevels > 0 ? m_iTextureLevels : 0);
    if (FAILED(pxDevice->CreateTexture(uSize, uSize, uLevels, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                       &pxTexture, nullptr)) ||
        !pxTexture) {
        LogMessage(u"VZ_GolfBall: failed to create the %dx%d ball texture\n", m_iTextureSize, m_iTextureSize);
        return;
    }
    m_pxTexture.Reset(pxTexture);
}

void VZ_GolfBall::PaintBallTexture(const std::function<void()>* pxPause)
{
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    if (!pxDevice || !m_pxTexture.Get()) return;
    // The painting's draws make the device's programs for them the first time, long on a
    // software renderer: given a turn, the square is painted once for them, the turn taken, and
    // painted again for the copy.
    if (pxPause) {
        SurfaceRef xFirst;
        PaintSquare(xFirst);
        (*pxPause)();
    }
    SurfaceRef xTarget, xLevel0;
    const UINT n = PaintSquare(xTarget);
    if (n == 0 || FAILED(m_pxTexture.Get()->GetSurfaceLevel(0, xLevel0.Out()))) return;
    const RECT xSquare{0, 0, static_cast<LONG>(n), static_cast<LONG>(n)};
    if (FAILED(pxDevice->StretchRect(xTarget.Get(), &xSquare, xLevel0.Get(), nullptr, D3DTEXF_LINEAR))) {
        LogMessage(u"VZ_GolfBall: the ball texture could not be copied\n");
        return;
    }
    // The smaller levels, each filtered down from the one above.
    SurfaceRef xAbove = std::move(xLevel0);
    for (DWORD i = 1; i < m_pxTexture.Get()->GetLevelCount(); ++i) {
        SurfaceRef xLevel;
        if (FAILED(m_pxTexture.Get()->GetSurfaceLevel(i, xLevel.Out())) ||
            FAILED(pxDevice->StretchRect(xAbove.Get(), nullptr, xLevel.Get(), nullptr, D3DTEXF_LINEAR)))
            break;
        xAbove = std::move(xLevel);
    }
}

UINT VZ_GolfBall::PaintSquare(SurfaceRef& xTarget)
{
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    if (FAILED(pxDevice->GetRenderTarget(0, xTarget.Out())) || !xTarget.Get()) return 0;
    D3DSURFACE_DESC xDesc{};
    xTarget.Get()->GetDesc(&xDesc);
    const UINT n = xDesc.Height < xDesc.Width ? xDesc.Height : xDesc.Width;
    if (n == 0) return 0;

    VZ_TextureManager* pxManager = TGlobal<VZ_TextureManager>::Get();
    VZ_Texture* apxLogos[3] = {};
    // The names come from player profiles and peers: only names inside the textures folder.
    for (int i = 0; i < 3 && pxManager; ++i)
        if (m_aszLogos[i][0] != 0 && StoredName::IsBareRelative(m_aszLogos[i]))
            apxLogos[i] = pxManager->Get(m_aszLogos[i], 0);

    const D3DRECT xClear{0, 0, static_cast<LONG>(n), static_cast<LONG>(n)};
    pxDevice->Clear(1, &xClear, D3DCLEAR_TARGET, m_dwBallColour, 1.0f, 0);
    pxDevice->BeginScene();
    VZ_Rendering::SetZEnable(FALSE);
    VZ_Rendering::SetZWrite(FALSE);
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    VZ_Rendering::SetAlphaTest(FALSE);
    VZ_Rendering::SetStencilEnable(FALSE);
    // The ball mesh's own texture carries the dimples: multiplied into the colour, so the
    // painted ball keeps them.
    if (VZ_Texture* pxDimples = DimpleTexture(m_pxModel); pxDimples && pxDimples->GetTexture()) {
        const float fN = static_cast<float>(n);
        const float afCorners[4][2] = {{0.0f, 0.0f}, {fN, 0.0f}, {fN, fN}, {0.0f, fN}};
        VZ_Rendering::SetBlendMode(7);
        DrawTurnedQuad(afCorners, pxDimples->GetTexture());
    }
    VZ_Rendering::SetBlendMode(1);
    for (const LogoPlace& xPlace : kLogoPlaces) {
        DrawLogo(apxLogos[xPlace.iLogo], xPlace.u, xPlace.v, xPlace.fAngle, xPlace.fFactor, static_cast<float>(n));
    }
    pxDevice->EndScene();
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetZEnable(TRUE);
    VZ_Rendering::SetZWrite(TRUE);
    VZ_Rendering::SetTexture(0, nullptr);
    for (VZ_Texture*& pxLogo : apxLogos) ReleaseTextureRef(pxLogo);
    return n;
}

void VZ_GolfBall::InvalidateDeviceObjects()
{
    if (!m_pxTexture.Get()) return;
    m_pxTexture.Reset();
    m_iTextureLost = 1;
}

void VZ_GolfBall::RestoreDeviceObjects()
{
    if (m_pxTexture.Get() || m_iTextureLost == 0) return;
    CreateBallTexture();
    PaintBallTexture();
    m_iTextureLost = 0;
}

bool VZ_GolfBall::DrawsMarker(bool bAnyBall) const
{
    return m_pxMarkerModel && (bAnyBall || GetRound().IsCurrentBall(this)) && VZ_Rendering::GetDevice();
}

VZ_GolfBall::MarkerReach VZ_GolfBall::GetMarkerCorners(bool bAnyBall, VZ_Vector3 (&avCorners)[8]) const
{
    if (!DrawsMarker(bAnyBall)) return kMarksNothing;
    const VZ_AABB& xBounds = m_pxMarkerModel->m_xBounds;
    // The bounds are those of the first mesh.
    if (m_pxMarkerModel->m_apxMeshes.size() != 1 || xBounds.m_vMin.x > xBounds.m_vMax.x) return kMarksUnbounded;
    const VZ_Vector3 p = GetRenderPosition();
    const VZ_Matrix xWorld = MarkerWorld(p, GetDistanceScale(p) * kMarkerRadius);
    for (int i = 0; i < 8; ++i) {
        const VZ_Vector3 v((i & 1) ? xBounds.m_vMax.x : xBounds.m_vMin.x, (i & 2) ? xBounds.m_vMax.y : xBounds.m_vMin.y,
                           (i & 4) ? xBounds.m_vMax.z : xBounds.m_vMin.z);
        VZ_Vector3::TransformCoord(avCorners[i], v, xWorld);
    }
    return kMarksWithin;
}

VZ_Matrix VZ_GolfBall::MarkerWorld(const VZ_Vector3& p, float k) const
{
    // The column stands across the view direction c, through the ball (the unit column runs
    // from 0 to 1 along its axis, so it is moved down by half first).
    const VZ_SceneCamera& xCamera = GetSceneCamera();
    const VZ_Vector3 c = xCamera.vForward;
    const VZ_Vector3 vReference = std::fabs(c.y) > 0.9f ? VZ_Vector3(0.0f, 0.0f, 1.0f) : VZ_Vector3(0.0f, 1.0f, 0.0f);
    VZ_Vector3 a = CrossVector3(vReference, c);
    a.Normalise();
    VZ_Vector3 b = CrossVector3(c, a);
    b.Normalise();
    const VZ_Matrix xTurn(a.x, a.y, a.z, 0.0f, b.x, b.y, b.z, 0.0f, c.x, c.y, c.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    VZ_Matrix xCentre, xScale, xMove;
    VZ_Matrix::Translation(xCentre, 0.0f, -0.5f, 0.0f);
    VZ_Matrix::Scaling(xScale, k, kMarkerLength, k);
    VZ_Matrix::Translation(xMove, p.x, p.y, p.z);
    return xCentre * xScale * xTurn * xMove;
}

void VZ_GolfBall::RenderBall(bool bAnyBall)
{
    if (!DrawsMarker(bAnyBall)) return;
    const VZ_Vector3 p = GetRenderPosition();
    const float k = GetDistanceScale(p) * kMarkerRadius;

    VZ_RenderInstance xInstance;
    xInstance.xWorld = MarkerWorld(p, k);
    xInstance.xPosition = p;
    xInstance.xScale = VZ_Vector3(k, kMarkerLength, k);
    xInstance.dwFlags = kInstanceExplicitMatrix;
    xInstance.iBlendPreset = 3;  // ZERO, ONE: the colour stays

    VZ_Rendering::SetTexture(0, nullptr);
    VZ_Rendering::SetZWrite(FALSE);
    VZ_Rendering::SetStencilEnable(TRUE);
    VZ_Rendering::SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    VZ_Rendering::SetStencilFunc(D3DCMP_ALWAYS);
    VZ_Rendering::SetStencilFail(D3DSTENCILOP_KEEP);
    VZ_Rendering::SetStencilZFail(D3DSTENCILOP_KEEP);
    VZ_Rendering::SetStencilRef(1);
    VZ_Rendering::SetStencilMask(0xFFFFFFFF);
    VZ_Rendering::SetStencilWriteMask(0xFFFFFFFF);
    RenderEffectTechnique& xTechnique = g_xObjectsEffect.GetObjectTechnique(3);
    const struct {
        DWORD dwCull, dwStencilPass;
    } axPasses[2] = {{D3DCULL_CCW, D3DSTENCILOP_INCR}, {D3DCULL_CW, D3DSTENCILOP_DECR}};
    for (const auto& xPass : axPasses) {
        xInstance.dwCullMode = xPass.dwCull;
        VZ_Rendering::SetStencilPass(xPass.dwStencilPass);
        if (xTechnique.Begin(0)) {
            m_pxMarkerModel->RenderWithTechnique(xInstance, xTechnique);
            xTechnique.End();
        }
    }
    VZ_Rendering::SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    VZ_Rendering::SetCullMode(D3DCULL_CCW);
    VZ_Rendering::SetZWrite(TRUE);
    VZ_Rendering::SetStencilEnable(FALSE);
    VZ_Rendering::SetBlendMode(0);
    ++s_iMarkerColumnDraws;
}
}  // namespace VZR
