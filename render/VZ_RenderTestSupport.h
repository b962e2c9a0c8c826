// Test support for the rendering tests (the vz_render_test_support library, built with the
// tests only): the headless device shared by the tests of one binary, a device that records the
// state and draw calls it passes on, and the device source that hands either to the rendering
// module. Main thread.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "render/VZ_DeviceSource.h"

namespace VZR::RenderTest {

// One call the recording device passed on.
struct RecordedCall {
    enum Kind { RenderState, StageState, SamplerState, Texture, Transform, FVF, Stream, Indices, Draw, DrawIndexed };
    Kind kind;
    DWORD a = 0, b = 0, c = 0, d = 0;  // the call's arguments (stage/state/value, type/start/count, ...)
    const void* object = nullptr;      // texture or buffer
};

// The shared headless device, reset to that back-buffer size with a D24S8 depth surface; null
// when no EGL context can be made.
using Platform::Test::HeadlessDirect3D;
using Platform::Test::ResetHeadlessDevice;

// A device that passes every call on to the real one and records the state and draw calls.
IDirect3DDevice9* CreateRecordingDevice(IDirect3DDevice9* real, std::vector<RecordedCall>* calls);
// Makes every later texture creation of a recording device fail with result (S_OK: pass on again).
void FailTextureCreation(IDirect3DDevice9* recording, HRESULT result);

// Hands the rendering module the headless device, or a recording device over it.
class TestDeviceSource final : public VZ_DeviceSource {
public:
    IDirect3DDevice9* device = nullptr;
    UINT width = 64, height = 64;
    D3DMULTISAMPLE_TYPE multisample = D3DMULTISAMPLE_NONE;

    IDirect3DDevice9* GetDevice() override { return device; }
    IDirect3D9* GetDirect3D() override { return HeadlessDirect3D(); }
    D3DSURFACE_DESC GetBackBufferDesc() override;
    UINT GetAdapter() override { return 0; }
    D3DDEVTYPE GetDeviceType() override { return D3DDEVTYPE_HAL; }
    D3DFORMAT GetAdapterFormat() override { return D3DFMT_X8R8G8B8; }
    D3DMULTISAMPLE_TYPE GetMultiSampleType() override { return multisample; }
    bool IsWindowed() override { return true; }
    // The headless window lies at the desktop's origin.
    bool GetWindowScreenRect(RECT* rect) override
    {
        *rect = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
        return true;
    }
};

// a x b.
D3DXMATRIX Multiply(const D3DXMATRIX& a, const D3DXMATRIX& b);
// A 1x1 managed A8R8G8B8 texture of that colour (the caller releases it); null on failure.
IDirect3DTexture9* SolidTexture(IDirect3DDevice9* device, DWORD colour);

// The back buffer's pixels, A8R8G8B8, rows top first.
std::vector<DWORD> ReadBackBuffer(IDirect3DDevice9* device);

// A folder of the test program's scratch folder (removed when the program ends), made empty,
// for files a test writes. Frames saved for eyes go to TestSupport::FramesFolder() instead.
std::u16string MakeTestFolder(const char* name);

// Packs the effect sources of the data folder (VZ_TEST_DATA/effects) and the extra named texts
// into folder/Effects.QXV and makes folder the data root, so effects load from it.
bool BuildEffectsArchive(const std::u16string& folder,
                         const std::vector<std::pair<std::u16string, std::string>>& extra = {});

// The rendering module initialised on the headless device (through a recording device when
// asked), without the standard effects; released again after the test.
class RenderingFixture : public ::testing::Test {
protected:
    void SetUpModule(bool recording, UINT width = 64, UINT height = 64);
    void TearDown() override;

    IDirect3DDevice9* real = nullptr;
    IDirect3DDevice9* device = nullptr;  // what the module holds
    std::vector<RecordedCall> calls;
    TestDeviceSource source;
};

}  // namespace VZR::RenderTest
