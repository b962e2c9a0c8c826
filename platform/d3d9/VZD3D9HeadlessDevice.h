// The headless device of a test or benchmark program (never of the game): the presentation
// parameters every headless back buffer uses, and one Direct3D object and device shared by the
// tests of one binary. Header only, so each test binary and benchmark has its own. Main thread.
#pragma once

#include <cstring>
#include <vector>

#include "platform/d3d9/IDirect3D9.h"

namespace VZR::Platform::Test {

// A windowed back buffer of that size, X8R8G8B8 with a D24S8 depth surface.
inline D3DPRESENT_PARAMETERS HeadlessPresentParameters(UINT width, UINT height)
{
    D3DPRESENT_PARAMETERS pp;
    std::memset(&pp, 0, sizeof(pp));
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    return pp;
}

// The description of that back buffer, for the device sources handed to the rendering module.
inline D3DSURFACE_DESC HeadlessBackBufferDesc(UINT width, UINT height)
{
    D3DSURFACE_DESC desc{};
    desc.Format = D3DFMT_X8R8G8B8;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = D3DUSAGE_RENDERTARGET;
    desc.Pool = D3DPOOL_DEFAULT;
    desc.Width = width;
    desc.Height = height;
    return desc;
}

// Makes a device of its own with those parameters; *d3d is set whenever it could be made, so
// the caller releases it also when the device fails.
inline bool CreateHeadlessDevice(UINT width, UINT height, IDirect3D9** d3d, IDirect3DDevice9** device)
{
    *d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (*d3d == nullptr) return false;
    D3DPRESENT_PARAMETERS pp = HeadlessPresentParameters(width, height);
    return SUCCEEDED(
        (*d3d)->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, device));
}

// The surface's pixels (A8R8G8B8 values, rows top first), read through a system-memory copy;
// empty when the copy cannot be made or read.
inline std::vector<DWORD> ReadSurfacePixels(IDirect3DDevice9* device, IDirect3DSurface9* surface)
{
    D3DSURFACE_DESC desc;
    surface->GetDesc(&desc);
    std::vector<DWORD> pixels;
    IDirect3DSurface9* copy = nullptr;
    if (FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                   nullptr)))
        return pixels;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(device->GetRenderTargetData(surface, copy)) &&
        SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        pixels.resize(static_cast<size_t>(desc.Width) * desc.Height);
        for (UINT y = 0; y < desc.Height; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * desc.Width],
                        static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, desc.Width * 4);
        copy->UnlockRect();
    }
    copy->Release();
    return pixels;
}

// The pixels of a texture's top level, as ReadSurfacePixels; empty without a texture.
inline std::vector<DWORD> ReadTexturePixels(IDirect3DDevice9* device, IDirect3DTexture9* texture)
{
    IDirect3DSurface9* level = nullptr;
    if (texture == nullptr || FAILED(texture->GetSurfaceLevel(0, &level))) return {};
    std::vector<DWORD> pixels = ReadSurfacePixels(device, level);
    level->Release();
    return pixels;
}

// The back buffer's pixels, as ReadSurfacePixels.
inline std::vector<DWORD> ReadBackBufferPixels(IDirect3DDevice9* device)
{
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return {};
    std::vector<DWORD> pixels = ReadSurfacePixels(device, back);
    back->Release();
    return pixels;
}

namespace Detail {

struct SharedHeadless {
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    ~SharedHeadless()
    {
        if (device != nullptr) device->Release();
        if (d3d != nullptr) d3d->Release();
    }
};

inline SharedHeadless& TheSharedHeadless()
{
    static SharedHeadless shared;
    return shared;
}

}  // namespace Detail

// The binary's Direct3D object, made on first use; null when no EGL display can be had.
inline IDirect3D9* HeadlessDirect3D()
{
    Detail::SharedHeadless& shared = Detail::TheSharedHeadless();
    if (shared.d3d == nullptr) shared.d3d = Direct3DCreate9(D3D_SDK_VERSION);
    return shared.d3d;
}

// The binary's device, made on first use and reset to that back-buffer size (and Direct3D's
// default state) afterwards. Null when no EGL context can be made.
inline IDirect3DDevice9* ResetHeadlessDevice(UINT width, UINT height)
{
    Detail::SharedHeadless& shared = Detail::TheSharedHeadless();
    D3DPRESENT_PARAMETERS pp = HeadlessPresentParameters(width, height);
    if (shared.device == nullptr) {
        IDirect3D9* d3d = HeadlessDirect3D();
        if (d3d == nullptr) return nullptr;
        if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                     &shared.device)))
            return nullptr;
        return shared.device;
    }
    if (FAILED(shared.device->Reset(&pp))) return nullptr;
    return shared.device;
}

}  // namespace VZR::Platform::Test
