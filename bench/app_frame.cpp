// The cost of one empty frame of the game's loop (messages, update, render, present) on the
// headless device, beside a bare Present of the same stand-in device: the difference is what
// the application's frame itself costs before any game content draws.
//
// The application starts as the program does (VInitialise) in a private working folder with a
// private registry (English chosen, so start-up does not wait for the first run's language
// question); the bare device is made directly with the same 800 by 600 back buffer.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Zorvik2GameApplication.h"
#include "bench/VZBenchSupport.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZDirectX.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "resources/VZEmbeddedResources.h"

namespace {

// A private folder and registry, headless; made once for the program and removed when it ends.
// Empty when it could not be made.
const std::string& BenchFolder()
{
    static VZR::TestSupport::ScopedTempFolder scratch("vz-bench-app");
    static const std::string folder = []() -> std::string {
        if (!scratch.IsMade()) return std::string();
        const std::string path = scratch.Path();
        ::setenv("VZ_HEADLESS", "1", 1);
        ::setenv("VZ_CONFIG_DIR", (path + "/config").c_str(), 1);
        if (!VZR::WriteLanguageIndex(0) || ::chdir(path.c_str()) != 0) return std::string();
        VZR::RegisterEmbeddedResources();
        return path;
    }();
    return folder;
}

void BM_AppEmptyFrame(benchmark::State& state)
{
    const std::string& folder = BenchFolder();
    if (folder.empty()) {
        state.SkipWithError("no private working folder");
        return;
    }
    auto app = std::make_unique<VZR::Zorvik2GameApplication>();
    app->SetWorkingFolder(VZR::Platform::ToUtf16(folder).c_str());
    VZR::SetWorkingFolderPath(app->GetWorkingFolder());
    if (!app->VInitialise()) {
        state.SkipWithError("the application did not start");
        app->VShutdown();
        return;
    }
    for (auto _ : state) {
        if (!app->RunFrame()) {
            state.SkipWithError("the loop ended");
            break;
        }
    }
    app->VShutdown();
}
BENCHMARK(BM_AppEmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_BarePresent(benchmark::State& state)
{
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    if (!VZR::Bench::CreateHeadlessDevice(800, 600, &d3d, &device)) {
        if (d3d != nullptr) d3d->Release();
        state.SkipWithError(d3d == nullptr ? "no Direct3D" : "no device");
        return;
    }
    for (auto _ : state) device->Present(nullptr, nullptr, nullptr, nullptr);
    device->Release();
    d3d->Release();
}
BENCHMARK(BM_BarePresent)->Unit(benchmark::kMicrosecond);

}  // namespace
