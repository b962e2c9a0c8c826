// VZ_InteractiveLine: drawing of the outline with its picked segment, and of the control points
// as point sprites through the one dynamic buffer that all interactive lines share.
#include "features/VZ_InteractiveLine.h"

#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {
namespace {
// One control point as the vertex buffer holds it. The member order has to match kSpriteFVF,
// because DrawControlPoints hands the buffer to the device under that format.
struct SpriteVertex {
    float x, y, z;
    DWORD colour;
};
// At 16 bytes each, kSharedBufferVertices (1024) fill kSharedBufferBytes (0x4000) exactly; a
// larger vertex would let DrawControlPoints lock beyond the end of the buffer.
static_assert(sizeof(SpriteVertex) == 16, "sprite vertex is 16 bytes");

// The device objects shared by every interactive line.
struct SharedHandles {
    IDirect3DVertexBuffer9* m_pxBuffer = nullptr;
    // Counted in vertices, not bytes: the next free slot, from 0 to kSharedBufferVertices.
    UINT m_uUsed = 0;
    // Set only by ReleaseInteractiveLineStatics, so that a restore without a preceding release
    // leaves the live buffer alone.
    bool m_bLost = false;
    VZ_Texture* m_pxTexture = nullptr;
};

SharedHandles& Shared()
{
    static SharedHandles s_xShared;
    return s_xShared;
}

// The buffer lives in the default pool, which Direct3D 9 requires for dynamic buffers. Such a
// buffer must be released before the device can be reset, hence the release and restore pair
// below.
IDirect3DVertexBuffer9* CreateSharedBuffer(const WCHAR* pszCaller)
{
    return VZ_Rendering::CreateVertexBuffer(VZ_InteractiveLine::kSharedBufferBytes,
                                            D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, VZ_InteractiveLine::kSpriteFVF,
                                            D3DPOOL_DEFAULT, pszCaller);
}
}  // namespace

void VZ_InteractiveLine::Initialise(VZ_Texture* pxTexture)
{
    SharedHandles& x = Shared();
    VZ_Rendering::ReleaseVertexBuffer(x.m_pxBuffer);
    x.m_pxBuffer = CreateSharedBuffer(u"VZ_InteractiveLine::Initialise");
    x.m_uUsed = 0;
    x.m_bLost = false;
    // No reference is added for the new texture, since the caller's count passes to this struct; a
    // different texture kept from before gives its reference up first.
    if (x.m_pxTexture && x.m_pxTexture != pxTexture) ReleaseTextureRef(x.m_pxTexture);
    x.m_pxTexture = pxTexture;
}

// Only the buffer goes; the texture stays referenced, so the restore needs no texture argument.
void ReleaseInteractiveLineStatics()
{
    SharedHandles& x = Shared();
    VZ_Rendering::ReleaseVertexBuffer(x.m_pxBuffer);
    x.m_bLost = true;
}

void VZ_InteractiveLine::RestoreStaticDeviceObjects()
{
    SharedHandles& x = Shared();
    if (!x.m_bLost) return;
    x.m_bLost = false;
    x.m_pxBuffer = CreateSharedBuffer(u"VZ_InteractiveLine::RestoreStaticDeviceObjects");
    x.m_uUsed = 0;
}

void DestroyInteractiveLineStatics()
{
    SharedHandles& x = Shared();
    VZ_Rendering::ReleaseVertexBuffer(x.m_pxBuffer);
    x.m_uUsed = 0;
    if (x.m_pxTexture) ReleaseTextureRef(x.m_pxTexture);
    x.m_pxTexture = nullptr;
}

UINT VZ_InteractiveLine::SharedBufferUsed()
{
    return Shared().m_uUsed;
}

bool VZ_InteractiveLine::HasSharedBuffer()
{
    return Shared().m_pxBuffer != nullptr;
}

void VZ_InteractiveLine::RenderArea(DWORD dwFlags, DWORD dwColour)
{
    if (m_iRole == LINE_ROLE_SELECTION_SPLINE) {
        dwColour = 0xffff0000;
        dwFlags |= LINE_DRAW_OUTLINE_COLOUR;
    } else if (m_iRole == LINE_ROLE_FALLOFF_SPLINE) {
        dwColour = 0xffffff00;
        dwFlags |= LINE_DRAW_OUTLINE_COLOUR;
    }
    VZ_Line::RenderArea(dwFlags, dwColour);
    const VZ_LineControlPt* pxPicked = m_pxPickedControlPoint;
    // The picked control point's stretch of curve is drawn again in white over the outline. A
    // strip of n segments reads n + 1 vertices, so the end index itself must lie within the vertex
    // buffer: indices 8 to 16 draw 8 segments and need at least 17 vertices.
    if ((dwFlags & LINE_DRAW_OUTLINE) && (m_dwFlags & VZ_ENTITY_SELECTED) && pxPicked && m_pxVertexBuffer &&
        pxPicked->m_iFirstCurveIndex >= 0 && pxPicked->m_iEndCurveIndex > pxPicked->m_iFirstCurveIndex &&
        static_cast<UINT>(pxPicked->m_iEndCurveIndex) < m_uVertexCount) {
        VZ_Rendering::SetTexture(0, nullptr);
        VZ_Rendering::SetTextureFactor(0xffffffff);
        VZ_Rendering::SetStreamSource(m_pxVertexBuffer, 0, kVertexStride);
        VZ_Rendering::SetFVF(kVertexFVF);
        DrawPrims(D3DPT_LINESTRIP, static_cast<UINT>(pxPicked->m_iFirstCurveIndex),
                  static_cast<UINT>(pxPicked->m_iEndCurveIndex - pxPicked->m_iFirstCurveIndex));
    }
    // DrawControlPoints uses the shared buffer without testing it, so the test here is what keeps
    // a line from drawing handles between device loss and restore.
    if ((dwFlags & LINE_DRAW_CONTROL_POINTS) && !IsLocked() && m_iCanMove && Shared().m_pxBuffer) DrawControlPoints();
}

void VZ_InteractiveLine::DrawControlPoints()
{
    SharedHandles& x = Shared();
    // A line with more control points than the buffer holds shows only its first 1024.
    const UINT uCount = m_uControlPointCount < kSharedBufferVertices ? m_uControlPointCount : kSharedBufferVertices;
    if (uCount == 0) return;
    void* pData = nullptr;
    // The buffer is filled in turn by all lines. With 1000 vertices used and 30 wanted, only 24
    // are left, so writing starts again at 0. The discard lock hands out fresh memory, and draws
    // still pending keep reading the old contents.
    if (kSharedBufferVertices - x.m_uUsed < uCount) {
        x.m_uUsed = 0;
        if (FAILED(x.m_pxBuffer->Lock(0, 0, &pData, D3DLOCK_DISCARD)) || !pData) return;
    } else if (FAILED(x.m_pxBuffer->Lock(x.m_uUsed * sizeof(SpriteVertex), uCount * sizeof(SpriteVertex), &pData,
                                         D3DLOCK_NOOVERWRITE)) ||
               !pData) {
        return;
    }
    SpriteVertex* pxVertex = static_cast<SpriteVertex*>(pData);
    const VZ_LineControlPt* p = m_pxFirstControlPoint;
    for (UINT i = 0; i < uCount; ++i, p = p->m_pxNext) {
        DWORD dwColour = 0xff000000;
        // Picked outranks selected, and a picked line turns all its handles white. The remaining
        // handles stay black, or grey when only selected.
        if ((p->GetFlags() & VZ_ENTITY_PICKED) || (m_dwFlags & VZ_ENTITY_PICKED)) dwColour = 0xffffffff;
        else if (p->GetFlags() & VZ_ENTITY_SELECTED) dwColour = 0xff808080;
        const VZ_Vector3& v = p->GetPosition();
        pxVertex[i] = SpriteVertex{v.x, v.y, v.z, dwColour};
    }
    x.m_pxBuffer->Unlock();

    VZ_Rendering::SetBlendMode(1);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    if (x.m_pxTexture) x.m_pxTexture->Bind(0);
    else VZ_Rendering::SetTexture(0, nullptr);
    VZ_Rendering::SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    VZ_Rendering::SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    VZ_Rendering::SetPointSize(1.0f);
    // With only the squared-distance factor set, the sprite size is the viewport height divided by
    // the distance, then clamped to 5 to 16 pixels. At a height of 1000, a handle 100 m away gets
    // 10 pixels, and one 500 m away gets 5 instead of 2.
    VZ_Rendering::SetPointScale(0.0f, 0.0f, 1.0f);
    VZ_Rendering::SetPointSizeRange(5.0f, 16.0f);
    VZ_Rendering::SetStreamSource(x.m_pxBuffer, 0, sizeof(SpriteVertex));
    VZ_Rendering::SetFVF(kSpriteFVF);
    DrawPrims(D3DPT_POINTLIST, x.m_uUsed, uCount);
    // Advanced only after the draw, which needs the old value as its start vertex.
    x.m_uUsed += uCount;
    // Sprite states and blend mode are put back so that later draws do not inherit them.
    VZ_Rendering::SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
    VZ_Rendering::SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
    VZ_Rendering::SetBlendMode(0);
}
}  // namespace VZR
