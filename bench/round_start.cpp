// A round's start as a player waits through it: the game started headless in a fresh process on
// the custom round of the start-up settings (the sample course's first hole), over the built game
// folder linked into a scratch folder, English already chosen, with the graphics driver's shader
// cache in a folder of the run's own:
// - BM_RoundStartColdShaderCache: a fresh, empty cache folder each run (a first round after an
//   install);
// - BM_RoundStartWarmShaderCache: one folder a first, unmeasured run filled.
// Each run reports the load (the loading screen shown to hidden), the longest wait between two
// of the loading screen's frames ("load_longest_gap_ms", the longest of all runs), and then the
// frames after it, the course fly-by and what follows: the longest frame ("longest_ms") and the
// frames over 100 ms ("frames_over_100ms"). Its floor is the same program started again in the role of a
// process that only makes the headless device and presents as many frames, with the same cache
// folder. Pairs alternate; the medians are printed, and last the longest frames' per-pair ratio
// (game over bare device).
//
// With VZ_BENCH_FRAME_TRACE naming a folder, each game run also writes there a line a frame
// ("round-PID.txt": the steady clock at the frame's end in nanoseconds, the frame's time in
// milliseconds, "load" or the round's phase number), so a profiler's samples on the same clock
// (perf record -k CLOCK_MONOTONIC) can be told apart by frame.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ProgramEntry.h"
#include "app/Zorvik2GameApplication.h"
#include "bench/VZBenchGameFolder.h"
#include "bench/VZBenchPairing.h"
#include "bench/VZBenchRole.h"
#include "bench/VZBenchSmoke.h"
#include "foundation/VZ_GameOptions.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "resources/VZEmbeddedResources.h"

namespace {

constexpr const char* kRole = "VZ_BENCH_ROUND_ROLE";
constexpr const char* kTraceFolder = "VZ_BENCH_FRAME_TRACE";
// Frames timed after the loading screen: the fly-by's first, then (after a click) those to the
// first address and of the address itself; a bound on all.
constexpr int kFlyByFrames = 60;
constexpr int kAddressFrames = 30;
constexpr int kMostFrames = 3000;
// The floor presents as many frames as the game's fly-by and address.
constexpr int kFramesAfterLoad = kFlyByFrames + kAddressFrames;
constexpr double kLongFrameNs = 100e6;

using VZR::Bench::SteadyNow;

// What a run reports: the load, the longest wait between two of the loading screen's frames
// (from its showing to its hiding), the longest frame after it and the frames over 100 ms.
struct Report {
    int64_t loadNs = 0;
    int64_t longestNs = 0;
    int64_t longFrames = 0;
    int64_t loadGapNs = 0;
};

// Adds one frame's time to the report.
void Count(Report& report, int64_t frameNs)
{
    report.longestNs = std::max(report.longestNs, frameNs);
    if (static_cast<double>(frameNs) > kLongFrameNs) ++report.longFrames;
}

// The game, timing its loading screen and then each whole frame of its loop.
class TimedRound : public VZR::Zorvik2GameApplication {
public:
    TimedRound()
    {
        if (const char* folder = std::getenv(kTraceFolder)) {
            const std::string path = std::string(folder) + "/round-" + std::to_string(::getpid()) + ".txt";
            m_trace = std::fopen(path.c_str(), "w");
        }
    }

    VZR::VZ_UI_BaseLoadingDlg* VShowLoading() override
    {
        if (m_loadStart == 0) m_loadStart = SteadyNow();
        m_showing = true;  // showing hides any screen shown before
        VZR::VZ_UI_BaseLoadingDlg* screen = Zorvik2GameApplication::VShowLoading();
        m_showing = false;
        return screen;
    }

    void VHideLoading() override
    {
        Zorvik2GameApplication::VHideLoading();
        if (!m_showing && m_loadStart != 0 && m_report.loadNs == 0) {
            const int64_t now = SteadyNow();
            m_report.loadNs = now - m_loadStart;
            LoadGap(now);
            // The first frame after the loading screen runs from here to the end of the drawing
            // of the frame that hid it: the player waits through it on the finished bar.
            m_lastFrameEnd = now;
        }
    }

    // Each frame's time is reckoned from the end of one frame's drawing to the next's: the whole
    // loop (messages, update, drawing and the previous frame's present); the first from the
    // loading screen's hiding, in the update of the frame that draws the round first. The fly-by's first
    // frames are timed, then a click skips the rest as a player's does, and the frames go on
    // to the first address and some of it.
    void VRender() override
    {
        Zorvik2GameApplication::VRender();
        const int64_t now = SteadyNow();
        Trace(now);
        // The loading screen's frames: each ends a wait the player sees the bar stand still.
        if (m_loadStart != 0 && m_report.loadNs == 0) LoadGap(now);
        if (m_report.loadNs != 0 && m_lastFrameEnd != 0) {
            Count(m_report, now - m_lastFrameEnd);
            ++m_frames;
            if (m_frames == kFlyByFrames || m_frames == kFlyByFrames + 1)
                VZR::Platform::SendSyntheticMouseButton(0, m_frames == kFlyByFrames, 400, 300);
            if (GetRoundController().GetPhase() == VZR::RoundPhase::LineUpShot) ++m_addressFrames;
            if (m_addressFrames == kAddressFrames || m_frames == kMostFrames) {
                if (m_trace) std::fclose(m_trace);
                if (m_addressFrames < kAddressFrames) ::_exit(4);  // never reached the address
                VZR::Bench::SendReportAndExit(m_report);
            }
        }
        if (m_report.loadNs != 0) m_lastFrameEnd = now;
    }

private:
    void Trace(int64_t now)
    {
        if (!m_trace) return;
        const int64_t previous = m_lastTraced != 0 ? m_lastTraced : now;
        m_lastTraced = now;
        const bool loading = m_loadStart != 0 && m_report.loadNs == 0;
        std::fprintf(m_trace, "%lld %.1f %s%d\n", static_cast<long long>(now),
                     static_cast<double>(now - previous) / 1e6, loading ? "load " : "",
                     static_cast<int>(GetRoundController().GetPhase()));
    }

    void LoadGap(int64_t now)
    {
        m_report.loadGapNs = std::max(m_report.loadGapNs, now - (m_lastLoadFrame != 0 ? m_lastLoadFrame : m_loadStart));
        m_lastLoadFrame = now;
    }

    int64_t m_loadStart = 0, m_lastFrameEnd = 0, m_lastLoadFrame = 0, m_lastTraced = 0;
    std::FILE* m_trace = nullptr;
    int m_frames = 0, m_addressFrames = 0;
    bool m_showing = false;
    Report m_report;
};

// The floor's role: a headless device presenting as many frames.
[[noreturn]] void BarePresents()
{
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    const int64_t made = SteadyNow();
    if (!VZR::Platform::Test::CreateHeadlessDevice(800, 600, &d3d, &device)) ::_exit(1);
    Report report;
    report.loadNs = SteadyNow() - made;
    for (int i = 0; i < kFramesAfterLoad; ++i) {
        const int64_t start = SteadyNow();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        if (FAILED(device->Present(nullptr, nullptr, nullptr, nullptr))) ::_exit(1);
        Count(report, SteadyNow() - start);
    }
    VZR::Bench::SendReportAndExit(report);
}

// Starts this program in the role with the environment and waits for its report; false when
// it did not report.
bool RunRole(const std::string& role, const std::string& folder, const std::vector<std::string>& environment,
             Report& out)
{
    return VZR::Bench::RunRole(kRole, role, folder, environment, out);
}

// The scratch folder with the linked game folder and settings; empty when it could not be made.
const std::string& Root()
{
    static VZR::TestSupport::ScopedTempFolder scratch("vz-bench-round-start");
    static const std::string root = [] {
        if (!scratch.IsMade()) return std::string();
        const std::string path = scratch.Path();
        if (!VZR::Bench::LinkGameFolder(VZ_GAME_DIR, path + "/game")) return std::string();
        ::mkdir((path + "/runtime").c_str(), 0700);
        ::setenv("VZ_CONFIG_DIR", (path + "/config").c_str(), 1);
        return VZR::WriteLanguageIndex(0) ? path : std::string();
    }();
    return root;
}

void TimeRoundStart(benchmark::State& state, bool cold)
{
    const std::string& root = Root();
    if (root.empty()) {
        state.SkipWithError("no game folder or settings");
        return;
    }
    const std::vector<std::string> environment = {"VZ_HEADLESS=1",
                                                  "PATH=/usr/bin:/bin",
                                                  "HOME=" + root,
                                                  "VZ_CONFIG_DIR=" + root + "/config",
                                                  "XDG_RUNTIME_DIR=" + root + "/runtime",
                                                  "VZ_CUSTOM_PLAY=course=Sample Links;holes=1;players=1"};
    std::vector<std::string> base = environment;
    if (const char* trace = std::getenv(kTraceFolder)) base.push_back(std::string(kTraceFolder) + "=" + trace);
    // A fresh folder for each process when cold; one for all when warm, filled by a first run
    // not measured.
    int folders = 0;
    auto withCache = [&](std::vector<std::string> env) {
        const std::string folder = root + (cold ? "/cache-" + std::to_string(folders++) : std::string("/cache-warm"));
        ::mkdir(folder.c_str(), 0700);
        env.push_back("MESA_SHADER_CACHE_DIR=" + folder);
        return env;
    };
    Report scratchReport;
    if (!cold && !RunRole("round", root + "/game", withCache(base), scratchReport)) {
        state.SkipWithError("the warming run failed");
        return;
    }
    std::vector<double> longFrames, loads, bareDevices, longest, bareLongest, ratios, loadGaps;
    int runs = 0;
    for (auto _ : state) {
        Report game, floor;
        bool ok = true;
        if (runs++ % 2 == 0) {
            ok = RunRole("round", root + "/game", withCache(base), game) &&
                 RunRole("floor", root, withCache(base), floor);
        } else {
            ok = RunRole("floor", root, withCache(base), floor) &&
                 RunRole("round", root + "/game", withCache(base), game);
        }
        if (!ok) {
            state.SkipWithError("a run failed");
            return;
        }
        loads.push_back(static_cast<double>(game.loadNs) / 1e6);
        bareDevices.push_back(static_cast<double>(floor.loadNs) / 1e6);
        longest.push_back(static_cast<double>(game.longestNs) / 1e6);
        bareLongest.push_back(static_cast<double>(floor.longestNs) / 1e6);
        ratios.push_back(
            floor.longestNs > 0 ? static_cast<double>(game.longestNs) / static_cast<double>(floor.longestNs) : 0.0);
        longFrames.push_back(static_cast<double>(game.longFrames));
        loadGaps.push_back(static_cast<double>(game.loadGapNs) / 1e6);
    }
    using VZR::Bench::Pairing;
    state.counters["load_ms"] = Pairing::Median(loads);
    state.counters["bare_device_ms"] = Pairing::Median(bareDevices);
    state.counters["load_longest_gap_ms"] = *std::max_element(loadGaps.begin(), loadGaps.end());
    state.counters["frames_over_100ms"] = *std::max_element(longFrames.begin(), longFrames.end());
    state.counters["longest_ms"] = Pairing::Median(longest);
    state.counters["bare_longest_ms"] = Pairing::Median(bareLongest);
    state.counters["ratio"] = Pairing::Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
}

void BM_RoundStartColdShaderCache(benchmark::State& state)
{
    TimeRoundStart(state, true);
}
BENCHMARK(BM_RoundStartColdShaderCache)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(4));

void BM_RoundStartWarmShaderCache(benchmark::State& state)
{
    TimeRoundStart(state, false);
}
BENCHMARK(BM_RoundStartWarmShaderCache)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(4));

}  // namespace

// The roles run before anything of the benchmark library; the game's, as the program's own
// entry does.
int main(int argc, char** argv)
{
    if (const char* role = std::getenv(kRole)) {
        if (std::string(role) == "floor") BarePresents();
        VZR::RegisterEmbeddedResources();
        const auto app = std::make_unique<TimedRound>();
        VZR::WinMain(*app, "");
        ::_exit(3);  // the game ended before the frames were timed
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
