// Shared pieces of the benchmarks (header only: every bench/*.cpp is a program of its own): the
// device source that hands the rendering module a headless device of a fixed size.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformText.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "render/VZ_DeviceSource.h"
#include "render/VZ_HeadlessDeviceSource.h"
#include "render/VZ_Font2.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_StandardEffectFiles.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR::Bench {

using Platform::Test::CreateHeadlessDevice;

// The benchmark owns d3d and device and releases them.
using HeadlessSource = VZ_HeadlessDeviceSource;

// The game's working data folder that the build lays out (build/game/Sys), found from the
// benchmark program's own place in the build tree.
inline std::filesystem::path GameDataRoot()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return exe.parent_path().parent_path() / "game" / "Sys";
}

// Reads the back buffer into system memory, so the call returns once the GPU has drawn it.
inline void WaitForGpu(IDirect3DDevice9* device, UINT width, UINT height)
{
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* copy = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    device->CreateOffscreenPlainSurface(width, height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    if (back != nullptr && copy != nullptr) device->GetRenderTargetData(back, copy);
    if (copy != nullptr) copy->Release();
    if (back != nullptr) back->Release();
}

// Checks that the game's archive is there, makes the device and hands it to the rendering
// module (without the standard effects) with the game's data root. False, with the benchmark
// skipped and its reason, when the content or the device is missing.
inline bool StartRendering(benchmark::State& state, HeadlessSource& source, const char* archive)
{
    const std::filesystem::path root = GameDataRoot();
    if (!std::filesystem::exists(root / archive) || !std::filesystem::exists(root / "Effects.QXV")) {
        state.SkipWithError((std::string("build the game's content first (build/game/Sys/") + archive + ")").c_str());
        return false;
    }
    if (!source.Create()) {
        state.SkipWithError("no headless device");
        return false;
    }
    const std::string rootText = root.string();
    const std::u16string rootWide(rootText.begin(), rootText.end());
    SetDataRootFolder(rootWide.c_str());
    VZ_Rendering::SetDeviceSource(&source);
    VZ_StandardEffectFiles none;
    for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
    VZ_Rendering::Initialise(&none);
    return true;
}

// Makes the device and hands it to the rendering module (without the standard effects) with
// folder as the data root, holding the effect sources of the source tree (data/effects) packed
// as Effects.QXV. False when there is no headless device or the archive cannot be written.
inline bool StartRenderingWithSourceEffects(HeadlessSource& source, const std::filesystem::path& folder)
{
    if (!source.Create()) return false;
    VZ_Rendering::SetDeviceSource(&source);
    VZ_StandardEffectFiles none;
    for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
    if (VZ_Rendering::Initialise(&none) != 1) return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    VZ_PellweaveFile archive;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VZ_SOURCE_ROOT) / "data" / "effects"))
        if (!archive.AddFile(Platform::ToUtf16(entry.path().string()).c_str(),
                             Platform::ToUtf16(entry.path().filename().string()).c_str()))
            return false;
    archive.SetOutputPath(Platform::ToUtf16((folder / "Effects.QXV").string()).c_str());
    if (!archive.Write()) return false;
    SetDataRootFolder(Platform::ToUtf16(folder.string()).c_str());
    return true;
}

// Releases what StartRendering made.
inline void StopRendering(HeadlessSource& source)
{
    VZ_Rendering::ReleaseAll();
    VZ_Rendering::InvalidateDeviceObjects();
    VZ_Rendering::SetDeviceSource(nullptr);
    source.device->Release();
    source.d3d->Release();
}

// The two interface fonts in Arial on the rendering module's device.
inline void InitialiseInterfaceFonts()
{
    VZ_FontDescriptor fonts[2];
    fonts[0].fSize = 0.019f;
    fonts[1].fSize = 0.014f;
    for (VZ_FontDescriptor& font : fonts) std::copy_n(u"Arial", 6, font.szFace);
    VZ_Rendering::InitialiseFonts(fonts, 2, 0, 1);
    VZ_Rendering::GetFontTable().CreateFonts(VZ_Font2::DefaultCharacterList());
}

// The interface's screen: the device handed to the rendering module (without effects) and
// the two interface fonts in Arial. False when there is no headless device.
inline bool StartInterfaceScreen(HeadlessSource& source)
{
    if (!source.Create()) return false;
    VZ_Rendering::SetDeviceSource(&source);
    VZ_StandardEffectFiles none;
    for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
    if (VZ_Rendering::Initialise(&none) != 1) return false;
    InitialiseInterfaceFonts();
    return true;
}

// Releases what StartInterfaceScreen made (whatever part of it was made).
inline void StopInterfaceScreen(HeadlessSource& source)
{
    VZ_Rendering::ReleaseFonts();
    VZ_Rendering::ReleaseAll();
    VZ_Rendering::InvalidateDeviceObjects();
    VZ_Rendering::SetDeviceSource(nullptr);
    if (source.device != nullptr) source.device->Release();
    if (source.d3d != nullptr) source.d3d->Release();
}

// A modal frame as the game runs it: the interface drawn, flushed and presented.
class PresentingUIHost : public IVZ_UI_Host {
public:
    explicit PresentingUIHost(IDirect3DDevice9* device) : m_device(device) {}
    void VRunFrame() override
    {
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
        if (FAILED(m_device->BeginScene())) return;
        GetUIManager().Draw();
        VZ_Rendering::FlushQuads();
        m_device->EndScene();
        m_device->Present(nullptr, nullptr, nullptr, nullptr);
    }

private:
    IDirect3DDevice9* m_device;
};

// What the whole process (every thread, the driver's too) asked of the kernel over a benchmark's
// timed loop, per iteration: minor page faults, system CPU milliseconds and voluntary context
// switches. Made before the loop; Report after it.
class ProcessCost {
public:
    ProcessCost() { ::getrusage(RUSAGE_SELF, &m_start); }
    void Report(benchmark::State& state) const
    {
        rusage end{};
        ::getrusage(RUSAGE_SELF, &end);
        const double n = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
        const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec * 1e-3; };
        state.counters["faults"] = static_cast<double>(end.ru_minflt - m_start.ru_minflt) / n;
        state.counters["sys_ms"] = (ms(end.ru_stime) - ms(m_start.ru_stime)) / n;
        state.counters["switches"] = static_cast<double>(end.ru_nvcsw - m_start.ru_nvcsw) / n;
    }

private:
    rusage m_start{};
};

}  // namespace VZR::Bench
