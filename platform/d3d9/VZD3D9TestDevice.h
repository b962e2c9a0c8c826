// Test support (platform tests only): a headless device shared by the tests of one binary, a
// small owning holder for the COM-shaped objects, and helpers that draw and read pixels back.
// Main thread.
#pragma once

#include <cstring>
#include <vector>

#include "platform/d3d9/IDirect3D9.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"

namespace VZR::Platform::Test {

// Holds one reference; releases it when it goes.
template <class T>
class Held {
public:
    Held() = default;
    explicit Held(T* object) : m_object(object) {}
    ~Held() { Reset(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    void Reset()
    {
        if (m_object != nullptr) m_object->Release();
        m_object = nullptr;
    }
    T** Out()
    {
        Reset();
        return &m_object;
    }
    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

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
