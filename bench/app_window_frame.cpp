// A frame of the game's start-up splash in a window beside the same frame headless: the
// application starts as the program does (VInitialise) over the built game folder (linked into
// a private folder with its own registry and log, English chosen), once under
// the display and once on the headless device, and times whole frames of its loop (messages,
// update, render, present). The figure to watch is "ratio", window over headless (the medians
// of all their frame times): what the window path adds to a frame, its waits above all. Both
// draw at the desktop's size, 1280 x 1024 full screen.
//
// Beside it a round's frame at 1280 x 1024, the size of a new player's desktop: the golfer at
// address on the sample course's first tee with the HUD up (bench/VZBenchRound.h), full screen
// in a window and headless, each run started afresh; each repetition pairs the median frames of
// the two runs, and the ratio printed last is that of the pairs (bench/VZBenchPairing.h).
//
// Needs a display: the one set, or a virtual X server of its own with a window manager when
// Xvfb is installed (bench/VZBenchDisplay.h); skipped without either. The two runs alternate in
// order from one repetition to the next, so neither always runs warm.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Zorvik2GameApplication.h"
#include "bench/VZBenchDisplay.h"
#include "bench/VZBenchGameFolder.h"
#include "bench/VZBenchPairing.h"
#include "bench/VZBenchRound.h"
#include "bench/VZBenchSmoke.h"
#include "bench/VZBenchSupport.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/d3d9/VZHeadlessScreen.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/framework/VZFramework.h"
#include "render/VZ_Rendering.h"
#include "resources/VZEmbeddedResources.h"

namespace {

constexpr int kWarmFrames = 30;
constexpr int kTimedFrames = 120;
constexpr int kRoundWidth = 1280, kRoundHeight = 1024;
constexpr int kRoundWarmFrames = 10;
constexpr int kRoundTimedFrames = 40;

bool HasDisplay()
{
    return VZR::Bench::OwnDisplay::Ensure(kRoundWidth, kRoundHeight);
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

// Both sides at the desktop's size, 1280 x 1024 full screen: the window's and the headless
// device's frames then hold the same pixels. The headless screen offers the desktop's one size,
// as a virtual X server does.
void UseDesktopSize(bool headless)
{
    VZR::Platform::SetHeadlessScreen(headless
                                         ? std::vector<D3DDISPLAYMODE>{{kRoundWidth, kRoundHeight, 60, D3DFMT_X8R8G8B8}}
                                         : std::vector<D3DDISPLAYMODE>{});
    VZR::Bench::WriteFullScreenSettings(kRoundWidth, kRoundHeight);
}

// Frame times in nanoseconds of one run of the application, windowed or headless; empty when
// it did not start.
std::vector<double> RunFrames(bool headless)
{
    if (headless) ::setenv("VZ_HEADLESS", "1", 1);
    else ::unsetenv("VZ_HEADLESS");
    UseDesktopSize(headless);
    std::vector<double> times;
    auto app = std::make_unique<VZR::Zorvik2GameApplication>();
    app->SetWorkingFolder(VZR::Platform::ToUtf16(GameFolder()).c_str());
    VZR::SetWorkingFolderPath(app->GetWorkingFolder());
    const D3DSURFACE_DESC& screen = VZR::VZ_Rendering::GetBackBufferDesc();
    if (app->VInitialise() && app->GetFramework() != nullptr && app->GetFramework()->IsHeadless() == headless &&
        screen.Width == kRoundWidth && screen.Height == kRoundHeight) {
        for (int i = 0; i < kWarmFrames; ++i) app->RunFrame();
        for (int i = 0; i < kTimedFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (!app->RunFrame()) break;
            times.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        }
    }
    app->VShutdown();
    VZR::Platform::SetHeadlessScreen({});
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
            state.SkipWithError(windowed.empty() ? "the windowed application did not start at 1280 x 1024"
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
BENCHMARK(BM_SplashFrameWindowOverHeadless)->Iterations(VZR::Bench::Iterations(6))->Unit(benchmark::kMillisecond);

// The median frame in nanoseconds of one run of a round at the first address, at 1280 x 1024
// full screen, windowed or headless; 0 when it did not get there at that size.
double RoundFrame(bool headless)
{
    static VZR::TestSupport::ScopedTempFolder scratch("vz-bench-window-round");
    static const bool linked = scratch.IsMade() && VZR::Bench::LinkGameFolder(VZ_GAME_DIR, scratch.Path());
    if (!linked) return 0.0;
    auto app = VZR::Bench::StartRoundAtAddress(scratch.Path(), [headless](VZR::Zorvik2GameApplication&) {
        if (!headless) ::unsetenv("VZ_HEADLESS");
        UseDesktopSize(headless);
    });
    double median = 0.0;
    const D3DSURFACE_DESC& screen = VZR::VZ_Rendering::GetBackBufferDesc();
    if (app && app->GetFramework()->IsHeadless() == headless && screen.Width == kRoundWidth &&
        screen.Height == kRoundHeight) {
        for (int i = 0; i < kRoundWarmFrames; ++i) app->RunFrame();
        std::vector<double> times;
        for (int i = 0; i < kRoundTimedFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (!app->RunFrame()) break;
            times.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        }
        median = VZR::Bench::Pairing::Median(times);
    }
    VZR::AppTest::StopApplication(app);
    VZR::Platform::SetHeadlessScreen({});
    return median;
}

void BM_RoundFrameWindowOverHeadless(benchmark::State& state)
{
    if (!HasDisplay()) {
        state.SkipWithError("no display and no Xvfb to make one");
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::path(VZ_GAME_DIR) / "Sys" / "Effects.QXV", error)) {
        state.SkipWithError("build the game's content first (game/Sys/Effects.QXV)");
        return;
    }
    VZR::Bench::Pairing pairing(1.0);
    for (auto _ : state) {
        const bool windowFirst = pairing.PathFirst();
        const double first = RoundFrame(!windowFirst);
        const double second = RoundFrame(windowFirst);
        const double window = windowFirst ? first : second, headless = windowFirst ? second : first;
        if (window <= 0.0 || headless <= 0.0) {
            state.SkipWithError(window <= 0.0 ? "the windowed round did not reach the address at 1280 x 1024"
                                              : "the headless one did not");
            return;
        }
        pairing.Add(window, headless);
    }
    pairing.Report(state, "window", "headless");
}
BENCHMARK(BM_RoundFrameWindowOverHeadless)->Iterations(VZR::Bench::Iterations(3))->Unit(benchmark::kMillisecond);

}  // namespace
