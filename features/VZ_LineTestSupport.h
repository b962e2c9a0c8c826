// Helpers of the line tests (built into the test binary only): lines from point lists, a
// minimal surface template, and the headless device shared by the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "features/VZ_BaseTemplate.h"
#include "features/VZ_Line.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "render/VZ_DeviceSource.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffectFiles.h"

namespace VZR::LineTest {
// Appends the (x, z) points at height 0 and rebuilds.
inline void AddPoints(VZ_Line& xLine, std::initializer_list<std::pair<float, float>> xPoints)
{
    for (const auto& p : xPoints) xLine.AddPoint(VZ_Vector3(p.first, 0.0f, p.second));
    xLine.Rebuild(0);
}

// A template that only holds its base fields.
class PlainTemplate final : public VZ_BaseTemplate {
public:
    bool ReadChunk(VZ_FileStream*) override { return false; }
    bool WriteChunk(VZ_FileStream*) override { return false; }
    void SetDefaults() override {}
    bool LoadXML(const WCHAR*) override { return false; }
    bool SaveXML(const WCHAR*) override { return false; }
    void Release() override
    {
        if (GetRefCount() > 0) SetRefCount(GetRefCount() - 1);
    }
};

// The binary's headless device handed to the rendering module (no standard effects), for the
// tests that need device buffers; skips the test when no EGL device can be made.
class DeviceSource final : public VZ_DeviceSource {
public:
    UINT width = 64, height = 64;
    IDirect3DDevice9* device = nullptr;
    IDirect3DDevice9* GetDevice() override { return device; }
    IDirect3D9* GetDirect3D() override { return Platform::Test::HeadlessDirect3D(); }
    D3DSURFACE_DESC GetBackBufferDesc() override { return Platform::Test::HeadlessBackBufferDesc(width, height); }
    UINT GetAdapter() override { return 0; }
    D3DDEVTYPE GetDeviceType() override { return D3DDEVTYPE_HAL; }
    D3DFORMAT GetAdapterFormat() override { return D3DFMT_X8R8G8B8; }
    D3DMULTISAMPLE_TYPE GetMultiSampleType() override { return D3DMULTISAMPLE_NONE; }
    bool IsWindowed() override { return true; }
};

class DeviceFixture : public ::testing::Test {
protected:
    void StartDevice(UINT width = 64, UINT height = 64)
    {
        source.width = width;
        source.height = height;
        source.device = Platform::Test::ResetHeadlessDevice(width, height);
        if (!source.device) GTEST_SKIP() << "no headless device";
        VZ_Rendering::SetDeviceSource(&source);
        VZ_StandardEffectFiles none;
        for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
        ASSERT_EQ(VZ_Rendering::Initialise(&none), 1);
        started = true;
    }
    void TearDown() override
    {
        if (!started) return;
        VZ_Rendering::ReleaseAll();
        VZ_Rendering::InvalidateDeviceObjects();
        VZ_Rendering::SetDeviceSource(nullptr);
    }

    DeviceSource source;
    bool started = false;
};
}  // namespace VZR::LineTest
