// Test support (platform tests only): a headless device shared by the tests of one binary and
// helpers that draw and read pixels back.
// Main thread.
#pragma once

#include <cstring>
#include <vector>

#include "platform/VZComRef.h"
#include "platform/d3d9/IDirect3D9.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"

namespace VZR::Platform::Test {

// Tests hold device objects in the platform's one reference holder.
template <class T> using Held = ComRef<T>;

// The headless device of the test binary, reset to a back buffer of that size (X8R8G8B8 with
// a D24S8 depth surface) and Direct3D's default state. Null when no EGL context can be made.
IDirect3DDevice9* ResetTestDevice(UINT width = 64, UINT height = 64);

// The back buffer's pixels (A8R8G8B8 values, rows top first).
std::vector<DWORD> ReadBackBuffer(IDirect3DDevice9* device);
std::vector<DWORD> ReadSurface(IDirect3DDevice9* device, IDirect3DSurface9* surface);

// One pre-transformed vertex with a colour and one texture set.
struct RhwVertex {
    float x, y, z, rhw;
    DWORD colour;
    float u, v;
};
constexpr DWORD kRhwFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Draws the rectangle [left, right) x [top, bottom) in screen pixels as a two-triangle strip.
HRESULT DrawRect(IDirect3DDevice9* device, float left, float top, float right, float bottom, DWORD colour,
                 float z = 0.0f);

}  // namespace VZR::Platform::Test
