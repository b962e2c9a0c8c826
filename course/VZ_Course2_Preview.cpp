// The preview picture of the Info section: the settings' own picture when it names one that
// can be loaded, otherwise the course drawn from straight above; stored as a JPEG file.
#include <algorithm>
#include <cstring>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseFormat.h"
#include "course/VZ_CourseInfo.h"
#include "features/VZ_BaseTemplate.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineServices.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "platform/VZPlatformText.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {
namespace {
constexpr DWORD kInfoPreview = CourseInfoSection::kPreview;
constexpr UINT kPreviewSide = 512;
constexpr D3DCOLOR kPreviewBackground = 0x00617AA1;

template <class T> struct Held {
    T* p = nullptr;
    ~Held()
    {
        if (p) p->Release();
    }
};

bool EncodeSurface(IDirect3DSurface9* pxSurface, D3DXIMAGE_FILEFORMAT eFormat, std::vector<BYTE>& xOut)
{
    Held<ID3DXBuffer> xBuffer;
    if (FAILED(D3DXSaveSurfaceToFileInMemory(&xBuffer.p, eFormat, pxSurface, nullptr, nullptr)) || !xBuffer.p)
        return false;
    const BYTE* pBytes = static_cast<const BYTE*>(xBuffer.p->GetBufferPointer());
    xOut.assign(pBytes, pBytes + xBuffer.p->GetBufferSize());
    return true;
}

bool EncodeJpeg(IDirect3DSurface9* pxSurface, std::vector<BYTE>& xOut)
{
    return EncodeSurface(pxSurface, D3DXIFF_JPG, xOut);
}

// A picture the settings name, loaded whole from the textures folder; null when there is none
// (or no device to read it with).
IDirect3DTexture9* NamedTexture(const WCHAR* pszName)
{
    VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
    if (!pszName[0] || !pxTextures || !VZ_Rendering::GetDevice()) return nullptr;
    WCHAR acFound[MAX_PATH];
    if (pxTextures->FindFile(acFound, pszName) != 1) return nullptr;
    WCHAR acPath[MAX_PATH];
    Platform::FormatWideBuffer(acPath, MAX_PATH, u"%s\\%s", pxTextures->GetTexturesFolder(), acFound);
    return CreateTextureFromFileChecked(acPath, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8,
                                        D3DPOOL_MANAGED);
}

// A picture the settings name, from the textures folder, encoded in the format; false when
// there is none (or no device to read it with).
bool NamedPicture(const WCHAR* pszName, std::vector<BYTE>& xOut, D3DXIMAGE_FILEFORMAT eFormat = D3DXIFF_JPG)
{
    Held<IDirect3DTexture9> xTexture;
    xTexture.p = NamedTexture(pszName);
    Held<IDirect3DSurface9> xSurface;
    return xTexture.p && SUCCEEDED(xTexture.p->GetSurfaceLevel(0, &xSurface.p)) &&
           EncodeSurface(xSurface.p, eFormat, xOut);
}
}  // namespace

IDirect3DTexture9* VZ_Course2::LoadNamedCompositeTexture() const
{
    WCHAR acName[MAX_PATH];
    Platform::WideCopy(acName, MAX_PATH, m_xSettings.m_xData.acCompositeTexture);
    return NamedTexture(acName);
}

bool VZ_Course2::EncodeNamedCompositeTexture(std::vector<BYTE>& xPng) const
{
    WCHAR acName[MAX_PATH];
    Platform::WideCopy(acName, MAX_PATH, m_xSettings.m_xData.acCompositeTexture);
    return NamedPicture(acName, xPng, D3DXIFF_PNG);
}

bool VZ_Course2::PaintsNothing(const VZ_Line& xLine)
{
    const VZ_BaseTemplate* pxTemplate = xLine.GetTemplate();
    return pxTemplate && !(pxTemplate->GetTexture() && pxTemplate->GetTexture()->GetTexture()) &&
           pxTemplate->Colour == -1;
}

void VZ_Course2::RenderWorld()
{
    const DWORD dwZFunc = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
    VZ_Rendering::SetWorldIdentity();
    // The next SetIndices must reach the device whatever the cache last bound.
    VZ_Rendering::ForgetStreamAndIndices();
    for (VZ_Line* pxLine : m_xLines)
        if (!PaintsNothing(*pxLine)) pxLine->RenderArea(LINE_DRAW_FILL, 0xFF000000);
    VZ_Rendering::SetZFunc(dwZFunc);
}

bool VZ_Course2::RenderPreview(std::vector<BYTE>& xJpeg)
{
    return RenderFromAbove(kPreviewSide, kPreviewSide, false, xJpeg);
}

bool VZ_Course2::RenderMap(UINT uWidth, UINT uHeight, std::vector<BYTE>& xPng)
{
    return RenderFromAbove(uWidth, uHeight, true, xPng);
}

bool VZ_Course2::RenderFromAbove(UINT uWidth, UINT uHeight, bool bPng, std::vector<BYTE>& xOut)
{
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    if (!pxDevice || uWidth == 0 || uHeight == 0) return false;
    UpdateWorldBounds();
    const VZ_AABB xBox = GetBounds();
    const float fWidth = xBox.m_vMax.x - xBox.m_vMin.x, fDepth = xBox.m_vMax.z - xBox.m_vMin.z;
    if (!(fWidth > 0.0f) || !(fDepth > 0.0f)) return false;

    UINT uLevels = 1;
    D3DFORMAT eFormat = D3DFMT_X8R8G8B8;
    D3DXCheckTextureRequirements(pxDevice, &uWidth, &uHeight, &uLevels, D3DUSAGE_RENDERTARGET, &eFormat,
                                 D3DPOOL_DEFAULT);
    Held<IDirect3DTexture9> xTarget;
    xTarget.p = CreateTextureChecked(uWidth, uHeight, 1, D3DUSAGE_RENDERTARGET, eFormat, D3DPOOL_DEFAULT);
    Held<IDirect3DSurface9> xSurface, xDepth, xOldTarget, xOldDepth;
    if (!xTarget.p || FAILED(xTarget.p->GetSurfaceLevel(0, &xSurface.p))) return false;
    xDepth.p = CreateDepthStencil(uWidth, uHeight, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE);
    if (!xDepth.p) return false;

    // From 1000 m above the middle, looking down with z up the picture, as wide as the course.
    const D3DXVECTOR3 vCentre((xBox.m_vMin.x + xBox.m_vMax.x) * 0.5f, (xBox.m_vMin.y + xBox.m_vMax.y) * 0.5f,
                              (xBox.m_vMin.z + xBox.m_vMax.z) * 0.5f);
    const D3DXVECTOR3 vEye(vCentre.x, vCentre.y + 1000.0f, vCentre.z), vUp(0.0f, 0.0f, 1.0f);
    D3DXMATRIX xView, xProjection, xViewProjection;
    D3DXMatrixLookAtLH(&xView, &vEye, &vCentre, &vUp);
    // Between the camera's own near and far planes; the far plane reaches the ground at least
    // (1000 m below the eye), as the terrain's top-down picture does.
    const VZ_SceneCamera& xCamera = GetSceneCamera();
    const float fNear = xCamera.fNearPlane > 0.0f ? xCamera.fNearPlane : VZ_SceneCamera().fNearPlane;
    D3DXMatrixOrthoLH(&xProjection, fWidth, fDepth, fNear, std::max(xCamera.fFarPlane, 2000.0f));
    D3DXMatrixMultiply(&xViewProjection, &xView, &xProjection);

    pxDevice->GetRenderTarget(0, &xOldTarget.p);
    pxDevice->GetDepthStencilSurface(&xOldDepth.p);
    const VZ_Matrix xOldViewProjection = LineServices().m_xViewProjection;
    pxDevice->SetRenderTarget(0, xSurface.p);
    pxDevice->SetDepthStencilSurface(xDepth.p);
    pxDevice->BeginScene();
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kPreviewBackground, 1.0f, 0);
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    std::memcpy(&LineServices().m_xViewProjection, &xViewProjection, sizeof(VZ_Matrix));
    VZ_Rendering::SetTransform(D3DTS_VIEW, &xView);
    VZ_Rendering::SetTransform(D3DTS_PROJECTION, &xProjection);
    RenderWorld();
    // Placed objects from above; shot markers and the editor's handles stay out of the picture.
    for (VZ_Entity* pxEntity : m_xRegistry.GetEntities())
        if (pxEntity && !pxEntity->IsHidden() && pxEntity->GetType() == VZ_ENTITY_TYPE_PLACED) pxEntity->Render(0);
    // The trees' own passes (the tree engine draws them, not their entities) in the preview.
    if (!bPng && s_xTreeHooks.render) {
        const float afEye[3] = {vEye.x, vEye.y, vEye.z}, afDown[3] = {0.0f, -1.0f, 0.0f};
        s_xTreeHooks.render(xViewProjection, afEye, afDown);
    }
    pxDevice->EndScene();
    LineServices().m_xViewProjection = xOldViewProjection;
    pxDevice->SetRenderTarget(0, xOldTarget.p);
    pxDevice->SetDepthStencilSurface(xOldDepth.p);
    return bPng ? EncodeSurface(xSurface.p, D3DXIFF_PNG, xOut) : EncodeJpeg(xSurface.p, xOut);
}

INT VZ_Course2::WriteInfoPreview(VZ_FileStream* pxStream)
{
    std::vector<BYTE> xJpeg;
    WCHAR acName[MAX_PATH];
    Platform::WideCopy(acName, MAX_PATH, m_xSettings.m_xData.acLogo);
    if (!NamedPicture(acName, xJpeg) && !RenderPreview(xJpeg)) return 0;
    const DWORD dwStart = WriteSectionStart(pxStream, kInfoPreview);
    const DWORD dwCount = static_cast<DWORD>(xJpeg.size());
    pxStream->Write(&dwCount, 4);
    if (dwCount) pxStream->Write(xJpeg.data(), dwCount);
    WriteSectionEnd(pxStream, dwStart, kInfoPreview);
    return 1;
}
}  // namespace VZR
