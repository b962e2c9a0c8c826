// Shared pieces of the benchmarks (header only: every bench/*.cpp is a program of its own): the
// device source that hands the rendering module a headless device of a fixed size.
#pragma once

#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "render/VZ_DeviceSource.h"

namespace VZR::Bench {

using Platform::Test::CreateHeadlessDevice;

// The benchmark owns d3d and device and releases them.
class HeadlessSource final : public VZ_DeviceSource {
public:
    HeadlessSource(UINT backBufferWidth, UINT backBufferHeight) : width(backBufferWidth), height(backBufferHeight) {}

    // Makes d3d and device; false when there is no headless device.
    bool Create() { return CreateHeadlessDevice(width, height, &d3d, &device); }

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

}  // namespace VZR::Bench
