// Platform-internal: IDirect3D9 over one GL context (headless EGL or the framework's window).
//
// It owns the context and the capabilities read from it, answers the adapter questions (one
// adapter: the GL renderer; the screen's modes in X8R8G8B8) and makes one device at a time on
// the context. Created by Direct3DCreate9 or the framework; main thread.
#pragma once

#include <memory>

#include "platform/d3d9/IDirect3D9.h"
#include "platform/d3d9/VZGLCapabilities.h"
#include "platform/d3d9/VZGLContext.h"

namespace VZR::Platform {

class VZGLDirect3D final : public IDirect3D9 {
public:
    // The object with one reference over a current context; null when GL 3.3 is missing.
    static VZGLDirect3D* Create(std::unique_ptr<VZGLContext> context);

    ULONG AddRef() override;
    ULONG Release() override;
    UINT GetAdapterCount() override { return 1; }
    HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER9* pIdentifier) override;
    UINT GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) override;
    HRESULT EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode) override;
    HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
    HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                              D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override;
    HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat, BOOL Windowed,
                                       D3DMULTISAMPLE_TYPE MultiSampleType, DWORD* pQualityLevels) override;
    HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) override;
    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                         D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice9** ppReturnedDeviceInterface) override;

    VZGLContext& Context() { return *m_context; }
    const VZGLCapabilities& Capabilities() const { return m_caps; }
    // Told by the device when it is gone, so another may be made.
    void DeviceDestroyed() { m_deviceAlive = false; }
    // True when a surface of that format may be made as a multisampled target of that type.
    bool SupportsMultiSample(D3DFORMAT format, D3DMULTISAMPLE_TYPE type) const;

private:
    explicit VZGLDirect3D(std::unique_ptr<VZGLContext> context) : m_context(std::move(context)) {}
    ~VZGLDirect3D() = default;

    std::unique_ptr<VZGLContext> m_context;
    VZGLCapabilities m_caps;
    ULONG m_refs = 1;
    bool m_deviceAlive = false;
};

}  // namespace VZR::Platform
