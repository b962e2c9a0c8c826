// The shared headless device of the platform tests (see VZD3D9TestDevice.h).
#include "platform/d3d9/VZD3D9TestDevice.h"

namespace VZR::Platform::Test {

namespace {

struct Shared {
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    ~Shared()
    {
        if (device != nullptr) device->Release();
        if (d3d != nullptr) d3d->Release();
    }
};

Shared& TheShared()
{
    static Shared shared;
    return shared;
}

D3DPRESENT_PARAMETERS Parameters(UINT width, UINT height)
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

}  // namespace

IDirect3DDevice9* ResetTestDevice(UINT width, UINT height)
{
    Shared& shared = TheShared();
    D3DPRESENT_PARAMETERS pp = Parameters(width, height);
    if (shared.device == nullptr) {
        if (shared.d3d == nullptr) shared.d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (shared.d3d == nullptr) return nullptr;
        if (FAILED(shared.d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                            &shared.device)))
            return nullptr;
        return shared.device;
    }
    if (FAILED(shared.device->Reset(&pp))) return nullptr;
    return shared.device;
}

std::vector<DWORD> ReadSurface(IDirect3DDevice9* device, IDirect3DSurface9* surface)
{
    D3DSURFACE_DESC desc;
    surface->GetDesc(&desc);
    Held<IDirect3DSurface9> copy;
    std::vector<DWORD> pixels;
    if (FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, copy.Out(),
                                                   nullptr)))
        return pixels;
    if (FAILED(device->GetRenderTargetData(surface, copy.Get()))) return pixels;
    D3DLOCKED_RECT locked;
    if (FAILED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return pixels;
    pixels.resize(static_cast<size_t>(desc.Width) * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * desc.Width], static_cast<BYTE*>(locked.pBits) + y * locked.Pitch,
                    desc.Width * 4);
    copy->UnlockRect();
    return pixels;
}

std::vector<DWORD> ReadBackBuffer(IDirect3DDevice9* device)
{
    Held<IDirect3DSurface9> back;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()))) return {};
    return ReadSurface(device, back.Get());
}

HRESULT DrawRect(IDirect3DDevice9* device, float left, float top, float right, float bottom, DWORD colour, float z)
{
    const RhwVertex quad[4] = {{left, top, z, 1.0f, colour, 0.0f, 0.0f},
                               {right, top, z, 1.0f, colour, 1.0f, 0.0f},
                               {left, bottom, z, 1.0f, colour, 0.0f, 1.0f},
                               {right, bottom, z, 1.0f, colour, 1.0f, 1.0f}};
    device->SetFVF(kRhwFvf);
    return device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(RhwVertex));
}

}  // namespace VZR::Platform::Test
