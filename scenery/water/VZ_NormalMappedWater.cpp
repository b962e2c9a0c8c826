/*
 * A flat rectangle of water at a fixed height, with a mirror texture that holds the reflected
 * world. The constructor sets up the plane, its reflection matrix and the mirror surfaces;
 * RenderReflection then binds the mirror and lets the s_pfnReflectedWorld callback draw into it.
 * MirroredCamera and UpdateReflectionMatrices supply the camera and the clipped projection for
 * such a drawing. The mirror lies in the device's default pool, so InvalidateDeviceObjects must
 * run before a device reset and RestoreDeviceObjects after it. The normal map and drops textures
 * are static, shared by the water surfaces and handed out through the installed hooks.
 */
#include "scenery/water/VZ_NormalMappedWater.h"

#include <algorithm>
#include <string>

#include "features/VZ_WaterSurfaceHooks.h"
#include "foundation/VZ_Log.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {

namespace {
// Zero gives zero, so a clip plane with no slope along an axis adds nothing for that axis in
// UpdateReflectionMatrices.
float SignOf(float f)
{
    return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f);
}

// Holds a device surface reference and gives it back when it goes.
struct HeldSurface {
    IDirect3DSurface9* p = nullptr;
    ~HeldSurface()
    {
        if (p) p->Release();
    }
};

// Direct3D refuses a stencil clear on a depth format without stencil, and the whole Clear call
// would fail with it. The mirror's depth surface uses the same format, so the main one can be
// asked.
bool ClearsStencil()
{
    return VZ_Rendering::GetDepthStencilDesc().Format == D3DFMT_D24S8;
}
}  // namespace

VZ_NormalMappedWater::VZ_NormalMappedWater(VZ_EntityRegistry* pxRegistry, float fHeight, float fMinX, float fMinZ,
                                           float fMaxX, float fMaxZ)
    : VZ_Entity(pxRegistry, VZ_Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f), m_fHeight(fHeight)
{
    SetType(VZ_ENTITY_TYPE_WATER_SURFACE);
    ClearFlags(VZ_ENTITY_PLACED);
    CreateMirrorSurface();
    const D3DXVECTOR3 vPoint(0.0f, fHeight, 0.0f), vNormal(0.0f, 1.0f, 0.0f);
    // With the normal straight up this is (0, 1, 0, -height). At height 5 the reflection takes y
    // to 10 - y.
    m_xPlane = D3DXPLANE(vNormal.x, vNormal.y, vNormal.z,
                         -(vPoint.x * vNormal.x + vPoint.y * vNormal.y + vPoint.z * vNormal.z));
    D3DXMatrixReflect(&m_xReflection, &m_xPlane);
    D3DXMatrixIdentity(&m_xIdentity);
    m_vCornerA = D3DXVECTOR3(fMinX, fHeight, fMaxZ);
    m_vCornerB = D3DXVECTOR3(fMaxX, fHeight, fMinZ);
    VZ_AABB xBox(VZ_Vector3(fMinX, fHeight, fMinZ), VZ_Vector3(fMaxX, fHeight, fMaxZ));
    // The box grows by one percent about its centre: x from 0 to 100 becomes -0.5 to 100.5. Its
    // height extent is zero and stays zero.
    const VZ_Vector3 c = (xBox.m_vMin + xBox.m_vMax) * 0.5f, h = (xBox.m_vMax - xBox.m_vMin) * (0.5f * 1.01f);
    SetBounds(VZ_AABB(c - h, c + h));
}

VZ_NormalMappedWater::~VZ_NormalMappedWater()
{
    if (m_pxMirrorDepth) m_pxMirrorDepth->Release();
    if (m_pxMirrorSurface) m_pxMirrorSurface->Release();
    if (m_pxMirror) m_pxMirror->Release();
}

// Opens a scene of its own for the first clear. Direct3D scenes do not nest, so this must run
// outside BeginScene and EndScene, and so must the constructor and RestoreDeviceObjects that call
// it.
void VZ_NormalMappedWater::CreateMirrorSurface()
{
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    if (!pxDevice) return;
    UINT uWidth = kMirrorSize, uHeight = kMirrorSize, uLevels = 1;
    D3DFORMAT eFormat = D3DFMT_A8R8G8B8;
    // The check may change size, level count and format to what the device supports; the texture
    // and the depth surface are both made from the adjusted values.
    if (FAILED(D3DXCheckTextureRequirements(pxDevice, &uWidth, &uHeight, &uLevels, D3DUSAGE_RENDERTARGET, &eFormat,
                                            D3DPOOL_DEFAULT)))
        LogMessage(u"   Call to VZ_Rendering::CheckTextureReqs for mirror failed\n");
    m_pxMirror = CreateTextureChecked(uWidth, uHeight, uLevels, D3DUSAGE_RENDERTARGET, eFormat, D3DPOOL_DEFAULT);
    if (!m_pxMirror) return;
    m_pxMirror->GetSurfaceLevel(0, &m_pxMirrorSurface);
    // Same size as the mirror and no multisampling, because a depth surface must match the render
    // target it is used with.
    m_pxMirrorDepth =
        CreateDepthStencil(uWidth, uHeight, VZ_Rendering::GetDepthStencilDesc().Format, D3DMULTISAMPLE_NONE, 0, FALSE);

    // A new render target has undefined content, so it is cleared to black once here. The device's
    // current surfaces are held meanwhile and put back before the scene ends.
    HeldSurface xTarget, xDepth;
    pxDevice->GetRenderTarget(0, &xTarget.p);
    pxDevice->GetDepthStencilSurface(&xDepth.p);
    pxDevice->BeginScene();
    pxDevice->SetRenderTarget(0, m_pxMirrorSurface);
    pxDevice->SetDepthStencilSurface(m_pxMirrorDepth);
    const DWORD dwClear = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | (ClearsStencil() ? D3DCLEAR_STENCIL : 0);
    pxDevice->Clear(0, nullptr, dwClear, 0, 1.0f, 0);
    pxDevice->SetRenderTarget(0, xTarget.p);
    pxDevice->SetDepthStencilSurface(xDepth.p);
    pxDevice->EndScene();
}

void VZ_NormalMappedWater::InvalidateDeviceObjects()
{
    if (!m_pxMirror) return;
    // Marks that there was a mirror to bring back. A second call before the restore finds no
    // mirror and returns above, leaving the mark set.
    m_iRestore = 1;
    if (m_pxMirrorDepth) m_pxMirrorDepth->Release();
    if (m_pxMirrorSurface) m_pxMirrorSurface->Release();
    m_pxMirror->Release();
    m_pxMirror = nullptr;
    m_pxMirrorSurface = m_pxMirrorDepth = nullptr;
}

void VZ_NormalMappedWater::RestoreDeviceObjects()
{
    // Does nothing while a mirror exists or when none was given up, so it cannot leak a live
    // texture by making a second one.
    if (m_pxMirror || !m_iRestore) return;
    CreateMirrorSurface();
    m_iRestore = 0;
}

void VZ_NormalMappedWater::RenderReflection()
{
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    if (!pxDevice) return;
    // The saved surfaces go back and are released exactly once, on every path.
    HeldSurface xTarget, xDepth;
    pxDevice->GetRenderTarget(0, &xTarget.p);
    pxDevice->GetDepthStencilSurface(&xDepth.p);
    // Render target 0 may not be set to null, hence the test; a null depth surface is allowed and
    // just turns depth off.
    if (m_pxMirrorSurface) pxDevice->SetRenderTarget(0, m_pxMirrorSurface);
    pxDevice->SetDepthStencilSurface(m_pxMirrorDepth);
    if (m_pxMirror) {
        // Colour is not cleared here: the mirror keeps its previous picture until the callback
        // draws over it.
        pxDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER | (ClearsStencil() ? D3DCLEAR_STENCIL : 0), 0, 1.0f, 0);
        if (s_pfnReflectedWorld) s_pfnReflectedWorld(*this, m_xReflection, m_fHeight, m_xPlane);
    }
    pxDevice->SetRenderTarget(0, xTarget.p);
    pxDevice->SetDepthStencilSurface(xDepth.p);
}

VZ_SceneCamera VZ_NormalMappedWater::MirroredCamera(const VZ_SceneCamera& xCamera, const D3DXMATRIX& xReflection,
                                                    float fHeight)
{
    VZ_SceneCamera xMirrored = xCamera;
    // Vectors are rows here, so the world is reflected first and then seen through the ordinary
    // view. A reflection reverses triangle winding, which the drawing's cull mode has to allow
    // for.
    D3DXMatrixMultiply(&xMirrored.xView, &xReflection, &xCamera.xView);
    // With the water at 5 and the eye at 8, the mirrored eye is at 2.
    xMirrored.vPosition.y = 2.0f * fHeight - xCamera.vPosition.y;
    xMirrored.vForward.y = -xCamera.vForward.y;
    D3DXMatrixMultiply(&xMirrored.xViewProjection, &xMirrored.xView, &xMirrored.xProjection);
    return xMirrored;
}

// Bends the projection so that its near plane lies on the clip plane and geometry behind that
// plane is cut away. Only the depth column changes, so points keep their place on the screen.
D3DXMATRIX VZ_NormalMappedWater::UpdateReflectionMatrices(const D3DXMATRIX& xView, const D3DXMATRIX& xProjection,
                                                          const D3DXPLANE& xClipPlane)
{
    D3DXMATRIX xInverse, xInverseTranspose;
    // A plane is moved into view space by the inverse transpose of the view matrix, not by the
    // view itself.
    D3DXMatrixInverse(&xInverse, nullptr, &xView);
    D3DXMatrixTranspose(&xInverseTranspose, &xInverse);
    D3DXPLANE c;
    D3DXPlaneTransform(&c, &xClipPlane, &xInverseTranspose);

    D3DXMATRIX m = xProjection;
    // The view-space point, with z of 1, at the far corner of the frustum the plane faces. Its w
    // is one over the far distance: near 1 and far 2 give _33 = 2 and _43 = -2, so (1 - 2) / -2 =
    // 0.5.
    const float qx = m._11 != 0.0f ? SignOf(c.a) / m._11 : 0.0f;
    const float qy = m._22 != 0.0f ? SignOf(c.b) / m._22 : 0.0f;
    const float qw = m._43 != 0.0f ? (1.0f - m._33) / m._43 : 0.0f;
    const float fDot = c.a * qx + c.b * qy + c.c + c.d * qw;
    if (fDot != 0.0f) {
        // Scaled so that the corner gets depth 1 while points on the plane get 0. A zero product
        // has no such scale, and the projection then stays as it was.
        const float s = 1.0f / fDot;
        m._13 = c.a * s;
        m._23 = c.b * s;
        m._33 = c.c * s;
        m._43 = c.d * s;
    }
    // The scene camera keeps the new projection after the return, so the caller has to set the old
    // camera back. The product uses that camera's own view, which xView should therefore equal.
    VZ_SceneCamera xCamera = GetSceneCamera();
    xCamera.xProjection = m;
    D3DXMatrixMultiply(&xCamera.xViewProjection, &xCamera.xView, &m);
    SetSceneCamera(xCamera);
    return m;
}

VZ_Texture* VZ_NormalMappedWater::LoadTextures(const WCHAR* szArchivePath)
{
    VZ_TextureManager* pxManager = TGlobal<VZ_TextureManager>::Get();
    if (!pxManager || !szArchivePath) return nullptr;
    // Reached only with a manager and a path; otherwise the textures already loaded stay.
    ReleaseTextures();
    s_pxNormal = pxManager->GetFromArchive(szArchivePath, u"Normal.png", 0);
    VZ_Texture* pxLast = nullptr;
    for (int i = 0; i < kDropTextures; ++i) {
        WCHAR szName[32];
        // Index 0 gives Drops1.png and index 7 Drops8.png, so kDropTextures must not exceed the
        // eight digits.
        const char16_t* digits = u"12345678";
        std::u16string sName = std::u16string(u"Drops") + digits[i] + u".png";
        Platform::WideCopy(szName, 32, sName.c_str());
        s_apxDrops[i] = pxLast = pxManager->GetFromArchive(szArchivePath, szName, 0);
    }
    return pxLast;
}

void VZ_NormalMappedWater::ReleaseTextures()
{
    ReleaseTextureRef(s_pxNormal);
    for (VZ_Texture*& pxDrops : s_apxDrops) ReleaseTextureRef(pxDrops);
}

void VZ_NormalMappedWater::InstallHooks()
{
    VZ_WaterSurfaceHooks& h = WaterSurfaceHooks();
    h.pfnCreate = [](VZ_EntityRegistry* pxRegistry, float fHeight, float fMinX, float fMinZ, float fMaxX,
                     float fMaxZ) -> VZ_Entity* {
        return new VZ_NormalMappedWater(pxRegistry, fHeight, fMinX, fMinZ, fMaxX, fMaxZ);
    };
    h.pfnMirror = [](VZ_Entity* pxSurface) -> IDirect3DTexture9* {
        // A null entity or one of another class gives no mirror instead of a bad cast.
        auto* pxWater = dynamic_cast<VZ_NormalMappedWater*>(pxSurface);
        return pxWater ? pxWater->GetMirrorTexture() : nullptr;
    };
    // Looked up at each call, so the textures may be loaded or released after the hooks are
    // installed.
    h.pfnNormalMap = []() -> IDirect3DTexture9* { return s_pxNormal ? s_pxNormal->GetTexture() : nullptr; };
    h.pfnDrops = [](int i) -> IDirect3DTexture9* {
        VZ_Texture* t = GetDrops(i);
        return t ? t->GetTexture() : nullptr;
    };
}

}  // namespace VZR
