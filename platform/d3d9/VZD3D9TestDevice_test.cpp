// The shared headless device of the platform tests (see VZD3D9TestDevice.h).
#include "platform/d3d9/VZD3D9TestDevice.h"

namespace VZR::Platform::Test {

// Gives ResetHeadlessDevice's shared device rather than a new one, so a later call resets the same
// device the earlier tests drew with.
IDirect3DDevice9* ResetTestDevice(UINT width, UINT height)
{
    return ResetHeadlessDevice(width, height);
}

std::vector<DWORD> ReadSurface(IDirect3DDevice9* device, IDirect3DSurface9* surface)
{
    return ReadSurfacePixels(device, surface);
}

std::vector<DWORD> ReadBackBuffer(IDirect3DDevice9* device)
{
    return ReadBackBufferPixels(device);
}

HRESULT DrawRect(IDirect3DDevice9* device, float left, float top, float right, float bottom, DWORD colour, float z)
{
    // Strip order is top left, top right, bottom left, bottom right, so the first triangle runs
    // clockwise on screen and survives the default D3DCULL_CCW. An rhw of 1 leaves the positions
    // as plain pixels.
    const RhwVertex quad[4] = {{left, top, z, 1.0f, colour, 0.0f, 0.0f},
                               {right, top, z, 1.0f, colour, 1.0f, 0.0f},
                               {left, bottom, z, 1.0f, colour, 0.0f, 1.0f},
                               {right, bottom, z, 1.0f, colour, 1.0f, 1.0f}};
    device->SetFVF(kRhwFvf);
    return device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(RhwVertex));
}

}  // namespace VZR::Platform::Test
