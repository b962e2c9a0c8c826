// The device source of a program that draws without a window (tools that render content,
// benchmarks): it makes its own headless device of a fixed back-buffer size and hands it to the
// rendering module. Never used by the game. The owner releases d3d and device. Main thread.
#pragma once

#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "render/VZ_DeviceSource.h"

namespace VZR {

class VZ_HeadlessDeviceSource final : public VZ_DeviceSource {
public:
    VZ_HeadlessDeviceSource(UINT backBufferWidth, UINT backBufferHeight)
        : width(backBufferWidth), height(backBufferHeight)
    {
    }

    // Makes d3d and device; false when there is no headless device (d3d may still be set).
    bool Create() { return Platform::Test::CreateHeadlessDevice(width, height, &d3d, &device); }
    // Releases what Create made.
    void Destroy()
    {
        if (device) device->Release();
        if (d3d) d3d->Release();
        device = nullptr;
        d3d = nullptr;
    }

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    UINT width, height;

    IDirect3DDevice9* GetDevice() override { return device; }
    IDirect3D9* GetDirect3D() override { return d3d; }
    D3DSURFACE_DESC GetBackBufferDesc() override { return Platform::Test::HeadlessBackBufferDesc(width, height); }
    UINT GetAdapter() override { return 0; }
    D3DDEVTYPE GetDeviceType() override { return D3DDEVTYPE_HAL; }
    D3DFORMAT GetAdapterFormat() override { return D3DFMT_X8R8G8B8; }
    D3DMULTISAMPLE_TYPE GetMultiSampleType() override { return D3DMULTISAMPLE_NONE; }
    bool IsWindowed() override { return true; }
};

}  // namespace VZR
