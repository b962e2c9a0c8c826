// Platform-internal: ID3DXRenderToSurface over the device's targets (see ID3DXRenderToSurface.h).
#pragma once

#include "platform/d3dx/ID3DXRenderToSurface.h"

namespace VZR::Platform {

class VZD3DXRenderToSurface final : public ID3DXRenderToSurface {
public:
    VZD3DXRenderToSurface(IDirect3DDevice9* device, const D3DXRTS_DESC& desc);

    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    HRESULT GetDesc(D3DXRTS_DESC* pDesc) override;
    HRESULT BeginScene(IDirect3DSurface9* pSurface, const D3DVIEWPORT9* pViewport) override;
    HRESULT EndScene(DWORD MipFilter) override;
    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    ~VZD3DXRenderToSurface();
    void ReleaseSaved();
    static void ReleaseAndClear(IDirect3DSurface9*& surface);

    IDirect3DDevice9* m_device;  // with a reference
    D3DXRTS_DESC m_desc;
    ULONG m_refs = 1;
    IDirect3DSurface9* m_depth = nullptr;         // the helper's depth surface
    IDirect3DSurface9* m_intermediate = nullptr;  // render target for a surface that is not one
    IDirect3DSurface9* m_target = nullptr;        // the surface of the scene under way
    IDirect3DSurface9* m_savedTarget = nullptr;
    IDirect3DSurface9* m_savedDepth = nullptr;
    D3DVIEWPORT9 m_savedViewport{};
    bool m_inScene = false;
};

}  // namespace VZR::Platform
