/*
 * Lets a caller draw a scene into a surface of a fixed size and then puts the device back as it
 * was. BeginScene saves the device's target, depth surface and viewport in members and sets its
 * own; EndScene restores them and drops the references, so the two calls belong in pairs. A
 * surface that is not a render target is drawn through an intermediate one and filled from it at
 * the end. The depth and intermediate surfaces are made on first need and kept between scenes
 * until OnLostDevice.
 */
#include "platform/d3dx/VZD3DXRenderToSurface.h"

#include "platform/d3dx/VZD3DXTexture.h"

namespace VZR::Platform {

VZD3DXRenderToSurface::VZD3DXRenderToSurface(IDirect3DDevice9* device, const D3DXRTS_DESC& desc)
    : m_device(device), m_desc(desc)
{
    m_device->AddRef();
}

VZD3DXRenderToSurface::~VZD3DXRenderToSurface()
{
    // An open scene is closed first, because EndScene still copies from the intermediate surface
    // that OnLostDevice releases. The device goes last, since EndScene works through it.
    if (m_inScene) EndScene(0);
    OnLostDevice();
    m_device->Release();
}

ULONG VZD3DXRenderToSurface::Release()
{
    // The count is kept in a local because the members are gone after delete.
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

void VZD3DXRenderToSurface::ReleaseAndClear(IDirect3DSurface9*& surface)
{
    if (surface != nullptr) surface->Release();
    surface = nullptr;
}

HRESULT VZD3DXRenderToSurface::GetDevice(IDirect3DDevice9** ppDevice)
{
    if (ppDevice == nullptr) return D3DERR_INVALIDCALL;
    m_device->AddRef();
    *ppDevice = m_device;
    return D3D_OK;
}

HRESULT VZD3DXRenderToSurface::GetDesc(D3DXRTS_DESC* pDesc)
{
    if (pDesc == nullptr) return D3DERR_INVALIDCALL;
    *pDesc = m_desc;
    return D3D_OK;
}

void VZD3DXRenderToSurface::ReleaseSaved()
{
    ReleaseAndClear(m_savedTarget);
    ReleaseAndClear(m_savedDepth);
    ReleaseAndClear(m_target);
}

HRESULT VZD3DXRenderToSurface::BeginScene(IDirect3DSurface9* pSurface, const D3DVIEWPORT9* pViewport)
{
    if (pSurface == nullptr || m_inScene) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc;
    pSurface->GetDesc(&desc);
    // The size must match exactly, as the depth and intermediate surfaces are made in the size of
    // m_desc.
    if (desc.Width != m_desc.Width || desc.Height != m_desc.Height) return D3DERR_INVALIDCALL;
    if (m_desc.DepthStencil && m_depth == nullptr) {
        const HRESULT made = m_device->CreateDepthStencilSurface(m_desc.Width, m_desc.Height, m_desc.DepthStencilFormat,
                                                                 D3DMULTISAMPLE_NONE, 0, TRUE, &m_depth, nullptr);
        if (FAILED(made)) return made;
    }
    IDirect3DSurface9* drawTo = pSurface;
    if ((desc.Usage & D3DUSAGE_RENDERTARGET) == 0) {
        if (m_intermediate == nullptr) {
            const HRESULT made = m_device->CreateRenderTarget(m_desc.Width, m_desc.Height, m_desc.Format,
                                                              D3DMULTISAMPLE_NONE, 0, FALSE, &m_intermediate, nullptr);
            if (FAILED(made)) return made;
        }
        drawTo = m_intermediate;
    }
    m_device->GetRenderTarget(0, &m_savedTarget);
    m_device->GetDepthStencilSurface(&m_savedDepth);
    m_device->GetViewport(&m_savedViewport);
    HRESULT result = m_device->SetRenderTarget(0, drawTo);
    if (SUCCEEDED(result)) result = m_device->SetDepthStencilSurface(m_desc.DepthStencil ? m_depth : nullptr);
    // Comes after SetRenderTarget, which in Direct3D 9 resets the viewport to the whole target.
    if (SUCCEEDED(result) && pViewport != nullptr) result = m_device->SetViewport(pViewport);
    if (SUCCEEDED(result)) result = m_device->BeginScene();
    // A failure at any step puts the saved state back and leaves m_inScene false, so the caller
    // must not call EndScene for it.
    if (FAILED(result)) {
        if (m_savedTarget != nullptr) m_device->SetRenderTarget(0, m_savedTarget);
        m_device->SetDepthStencilSurface(m_savedDepth);
        m_device->SetViewport(&m_savedViewport);
        ReleaseSaved();
        return result;
    }
    // This reference keeps the surface alive until ReleaseSaved drops it in EndScene.
    pSurface->AddRef();
    m_target = pSurface;
    m_inScene = true;
    return D3D_OK;
}

HRESULT VZD3DXRenderToSurface::EndScene(DWORD MipFilter)
{
    if (!m_inScene) return D3DERR_INVALIDCALL;
    m_inScene = false;
    HRESULT result = m_device->EndScene();
    if (m_savedTarget != nullptr) m_device->SetRenderTarget(0, m_savedTarget);
    m_device->SetDepthStencilSurface(m_savedDepth);
    m_device->SetViewport(&m_savedViewport);
    D3DSURFACE_DESC desc;
    m_target->GetDesc(&desc);
    // The copy is made only when the device ended the scene without error; a real render target
    // already holds the picture.
    if (SUCCEEDED(result) && (desc.Usage & D3DUSAGE_RENDERTARGET) == 0)
        result = D3DXLoadSurfaceFromSurface(m_target, nullptr, nullptr, m_intermediate, nullptr, nullptr,
                                            D3DX_FILTER_NONE, 0);
    ReleaseSaved();
    return result;
}

// Direct3D 9 cannot reset a device while such default-pool surfaces exist. The next BeginScene
// makes them again.
HRESULT VZD3DXRenderToSurface::OnLostDevice()
{
    ReleaseAndClear(m_depth);
    ReleaseAndClear(m_intermediate);
    return D3D_OK;
}

}  // namespace VZR::Platform

HRESULT D3DXCreateRenderToSurface(IDirect3DDevice9* pDevice, UINT Width, UINT Height, D3DFORMAT Format,
                                  BOOL DepthStencil, D3DFORMAT DepthStencilFormat,
                                  ID3DXRenderToSurface** ppRenderToSurface)
{
    if (ppRenderToSurface == nullptr) return D3DERR_INVALIDCALL;
    *ppRenderToSurface = nullptr;
    // No surface is created here, so a format the device refuses only shows up in BeginScene.
    if (pDevice == nullptr || Width == 0 || Height == 0) return D3DERR_INVALIDCALL;
    const D3DXRTS_DESC desc = {Width, Height, Format, DepthStencil, DepthStencilFormat};
    *ppRenderToSurface = new VZR::Platform::VZD3DXRenderToSurface(pDevice, desc);
    return D3D_OK;
}
