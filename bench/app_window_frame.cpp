// A frame of the game's start-up splash in a window beside the same frame headless: the
// application starts as the program does (VInitialise) over the built game folder (linked into
// a private folder with its own registry and log, English chosen), once under
// the display and once on the headless device, and times whole frames of its loop (messages,
// update, render, present). The figure to watch is "ratio", window over headless (the medians
// of all their frame times): what the window path adds to a frame, its waits above all.
//
// Needs a display (DISPLAY or WAYLAND_DISPLAY; Xvfb will do); skipped without one. The two
// runs alternate in order from one repetition to the next, so neither always runs warm.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Zorvik2GameApplication.h"
#include "bench/VZBenchGameFolder.h"
#include "bench/VZBenchPairing.h"
#include "bench/VZBenchSupport.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/framework/VZFramework.h"
#include "resources/VZEmbeddedResources.h"

namespace {

constexpr int kWarmFrames = 30;
constexpr int kTimedFrames = 120;

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// The built game folder linked into a private folder with its own settings; made once for the
// program and removed when it ends. Empty when it could not be made.
const std::string& GameFolder()
{
    static VZR::TestSupport::ScopedTempFolder scratch("vz-bench-window");
    static const std::string folder = []() -> std::string {
        const std::string game = VZR::Bench::GameDataRoot().parent_path().string();
        if (!scratch.IsMade()) return std::string();
        const std::string path = scratch.Path() + "/game";
        if (!VZR::Bench::LinkGameFolder(game, path)) return std::string();
        ::setenv("VZ_CONFIG_DIR", (scratch.Path() + "/config").c_str(), 1);
        if (!VZR::WriteLanguageIndex(0) || ::chdir(path.c_str()) != 0) return std::string();
        VZR::RegisterEmbeddedResources();
        return path;
    }();
    return folder;
}

// Frame times in nanoseconds of one run of the application, windowed or headless; empty when
// it did not start.
std::vector<double> RunFrames(bool headless)
{
    if (headless) ::setenv("VZ_HEADLESS", "1", 1);
    else ::unsetenv("VZ_HEADLESS");
    std::vector<double> times;
    auto app = std::make_unique<VZR::Zorvik2GameApplication>();
    app->SetWorkingFolder(VZR::Platform::ToUtf16(GameFolder()).c_str());
    VZR::SetWorkingFolderPath(app->GetWorkingFolder());
    if (app->VInitialise() && app->GetFramework() != nullptr && app->GetFramework()->IsHeadless() == headless) {
        for (int i = 0; i < kWarmFrames; ++i) app->RunFrame();
        for (int i = 0; i < kTimedFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (!app->RunFrame()) break;
            times.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        }
    }
    app->VShutdown();
    return times;
}

void BM_SplashFrameWindowOverHeadless(benchmark::State& state)
{
    if (!HasDisplay()) {
        state.SkipWithError("no display (run under Xvfb: xvfb-run -s '-screen 0 1280x1024x24')");
        return;
    }
    if (GameFolder().empty()) {
        state.SkipWithError("no built game folder");
        return;
    }
    std::vector<double> window, headless;
    int runs = 0;
    for (auto _ : state) {
        const bool windowFirst = (runs++ % 2) == 0;
        std::vector<double> first = RunFrames(!windowFirst);
        std::vector<double> second = RunFrames(windowFirst);
        std::vector<double>& windowed = windowFirst ? first : second;
        std::vector<double>& drawn = windowFirst ? second : first;
        if (windowed.empty() || drawn.empty()) {
            state.SkipWithError(windowed.empty() ? "the windowed application did not start"
                                                 : "the headless one did not");
            return;
        }
        window.insert(window.end(), windowed.begin(), windowed.end());
        headless.insert(headless.end(), drawn.begin(), drawn.end());
    }
    // Medians of every frame of each side: a load spike from other processes during one run
    // moves a few frames, not the figure.
    const double windowNs = VZR::Bench::Pairing::Median(window), headlessNs = VZR::Bench::Pairing::Median(headless);
    state.counters["ns_window"] = windowNs;
    state.counters["ns_headless"] = headlessNs;
    state.counters["ratio"] = headlessNs > 0.0 ? windowNs / headlessNs : 0.0;
}
BENCHMARK(BM_SplashFrameWindowOverHeadless)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace
