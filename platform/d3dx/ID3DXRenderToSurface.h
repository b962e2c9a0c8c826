// D3DX's render-to-surface helper: draws a scene into a surface with its own depth buffer.
// BeginScene points the device at the surface (and the helper's depth surface), EndScene puts
// the device's targets and viewport back. A surface that is not a render target is drawn
// through a render target of the helper's and copied over at EndScene. The helper's GPU
// surfaces are DEFAULT-pool objects: OnLostDevice releases them (they come back at the next
// BeginScene). Main thread.
#pragma once

#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3dx/VZD3DXTypes.h"

class ID3DXRenderToSurface : public IVZUnknown {
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    virtual HRESULT GetDesc(D3DXRTS_DESC* pDesc) = 0;
    // The viewport may be null (the whole surface).
    virtual HRESULT BeginScene(IDirect3DSurface9* pSurface, const D3DVIEWPORT9* pViewport) = 0;
    virtual HRESULT EndScene(DWORD MipFilter) = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;

protected:
    ~ID3DXRenderToSurface() = default;
};

HRESULT D3DXCreateRenderToSurface(IDirect3DDevice9* pDevice, UINT Width, UINT Height, D3DFORMAT Format,
                                  BOOL DepthStencil, D3DFORMAT DepthStencilFormat,
                                  ID3DXRenderToSurface** ppRenderToSurface);
