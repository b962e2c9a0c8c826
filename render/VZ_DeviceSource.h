// Where the rendering module takes its device from: the platform's sample framework, which
// owns the window, the device and the main loop. The module needs of it the device, the
// Direct3D object, the back-buffer description and the current device settings (adapter,
// device type, adapter format, multisample type, windowed or not).
//
// VZ_FrameworkDeviceSource answers from the current framework (VZFramework::Current) and is
// what the module uses unless another source is installed (tools and tests that make a device
// of their own). Main thread.
#pragma once

#include "platform/VZDirectX.h"

namespace VZR {

class VZ_DeviceSource {
public:
    virtual ~VZ_DeviceSource() = default;

    // Null while there is no device (none made yet, or lost and not reset).
    virtual IDirect3DDevice9* GetDevice() = 0;
    virtual IDirect3D9* GetDirect3D() = 0;
    virtual D3DSURFACE_DESC GetBackBufferDesc() = 0;
    virtual UINT GetAdapter() = 0;
    virtual D3DDEVTYPE GetDeviceType() = 0;
    virtual D3DFORMAT GetAdapterFormat() = 0;
    virtual D3DMULTISAMPLE_TYPE GetMultiSampleType() = 0;
    virtual bool IsWindowed() = 0;
    // The window's client area in desktop pixels; false when it is not known (the whole
    // desktop is then taken).
    virtual bool GetWindowScreenRect(RECT* rect) { return false; }
};

class VZ_FrameworkDeviceSource final : public VZ_DeviceSource {
public:
    IDirect3DDevice9* GetDevice() override;
    IDirect3D9* GetDirect3D() override;
    D3DSURFACE_DESC GetBackBufferDesc() override;
    UINT GetAdapter() override;
    D3DDEVTYPE GetDeviceType() override;
    D3DFORMAT GetAdapterFormat() override;
    D3DMULTISAMPLE_TYPE GetMultiSampleType() override;
    bool IsWindowed() override;
    bool GetWindowScreenRect(RECT* rect) override;
};

}  // namespace VZR
