// A round's start as a player waits through it, to the end of the first shot: the game started
// headless in a fresh process on the custom round of the start-up settings (the sample course's
// first hole, one human with the two-click meter), over the built game folder linked into a
// scratch folder, English already chosen, with the graphics driver's shader cache in a folder of
// the run's own:
// - BM_RoundStartColdShaderCache: a fresh, empty cache folder each run (a first round after an
//   install);
// - BM_RoundStartWarmShaderCache: one folder a first, unmeasured run to the first address filled
//   (everything is made behind the loading screen; the frames after it give the driver time to
//   write its cache).
// The player watches the course fly-by a while and clicks it away, looks at the first address a
// moment and swings (the press on the golfer, the power and sweet-spot clicks on the frames the
// screen shows), then watches the flight, looks at the ball at rest a moment and clicks on to
// the next address; a penalty is answered Drop and the ball dropped where the round offers. Each run
// reports the load (the loading screen shown to hidden), the longest wait between two of the
// loading screen's frames ("load_longest_gap_ms", the longest of all runs), and then the frames
// after it up to the next address: the longest frame ("longest_ms"), the round's phase it drew
// (the label, a run each) and the frames over 100 ms ("frames_over_100ms", the most of any run).
// Its floor is the same program started again in the role of a process that only makes the
// headless device and presents frames, with the same cache folder. Pairs alternate; the medians
// are printed, the CPU each process used ("game_cpu_s", "floor_cpu_s"), and last the longest
// frames' per-pair ratio (game over bare device). Each run is also a line on the standard error.
//
// With VZ_BENCH_FRAME_TRACE naming a folder, each game run also writes there a line a frame
// ("round-PID.txt": the steady clock at the frame's end in nanoseconds, the frame's time in
// milliseconds, "load" or the round's phase number), so a profiler's samples on the same clock
// (perf record -k CLOCK_MONOTONIC) can be told apart by frame, and the game's log at the run's
// end ("round-PID.log").
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ProgramEntry.h"
#include "app/VZ_ScriptedSwingSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "bench/VZBenchGameFolder.h"
#include "bench/VZBenchPairing.h"
#include "bench/VZBenchRole.h"
#include "bench/VZBenchSmoke.h"
#include "foundation/VZ_GameOptions.h"
#include "gameplay/VZ_UI_DropOrRehitDlg.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "render/VZ_Rendering.h"
#include "resources/VZEmbeddedResources.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Button.h"

namespace {

using VZR::RoundPhase;

constexpr const char* kRole = "VZ_BENCH_ROUND_ROLE";
constexpr const char* kTraceFolder = "VZ_BENCH_FRAME_TRACE";
// The course fly-by's frames watched before the click that skips it; the frames another view
// (a hole fly-by, the overhead) or a penalty's box is looked at before its click.
constexpr int kFlyByFrames = 60;
constexpr int kLookFrames = 20;
// A bound on the frames after the loading screen: past it the run says where it stood.
constexpr int kMostFrames = 3000;
// The floor presents about as many frames as the game draws after the loading screen.
constexpr int kFloorFrames = 200;
constexpr double kLongFrameNs = 100e6;

using VZR::Bench::SteadyNow;

// What a run reports: the load, the longest wait between two of the loading screen's frames
// (from its showing to its hiding), the frames after it, the longest of them, the phase it drew
// and those over 100 ms; whether the run came to the next address, and the phase it last drew.
struct Report {
    int64_t loadNs = 0;
    int64_t longestNs = 0;
    int64_t longFrames = 0;
    int64_t loadGapNs = 0;
    int32_t frames = 0;
    int32_t longestPhase = static_cast<int32_t>(RoundPhase::Count);
    int32_t lastPhase = static_cast<int32_t>(RoundPhase::Count);
    int32_t finished = 0;
};

// Adds one frame's time, drawn in that phase, to the report.
void Count(Report& report, int64_t frameNs, RoundPhase phase = RoundPhase::Count)
{
    ++report.frames;
    if (frameNs > report.longestNs) {
        report.longestNs = frameNs;
        report.longestPhase = static_cast<int32_t>(phase);
    }
    if (static_cast<double>(frameNs) > kLongFrameNs) ++report.longFrames;
}

std::string PhaseName(int32_t phase)
{
    return phase >= 0 && phase < VZR::kRoundPhaseCount ? VZR::RoundPhaseName(static_cast<RoundPhase>(phase))
                                                       : std::string("no round");
}

// The game, timing its loading screen and then each whole frame of its loop, with the player's
// input between frames.
class TimedRound : public VZR::Zorvik2GameApplication {
public:
    // warming: the run only fills the shader cache, and ends at the first address.
    explicit TimedRound(bool warming) : m_player(*this), m_warming(warming)
    {
        // The player acts at the start of each frame, after the last one was presented: on what
        // the screen shows.
        SetScriptedInput([this] {
            if (m_drawn) Act(m_phase);
            m_drawn = false;
        });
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
    // loading screen's hiding, in the update of the frame that draws the round first. A frame
    // counts in the phase it drew. The player's input for the next frame follows what this one
    // drew, as a person's follows the screen.
    void VRender() override
    {
        Zorvik2GameApplication::VRender();
        const int64_t now = SteadyNow();
        Trace(now);
        // The loading screen's frames: each ends a wait the player sees the bar stand still.
        if (m_loadStart != 0 && m_report.loadNs == 0) LoadGap(now);
        if (m_report.loadNs != 0 && m_lastFrameEnd != 0) {
            VZR::Zorvik2GameModeController& round = GetRoundController();
            const RoundPhase phase = round.IsBegun() ? round.GetPhase() : RoundPhase::Count;
            Count(m_report, now - m_lastFrameEnd, phase);
            m_report.lastPhase = static_cast<int32_t>(phase);
            m_struck = m_struck || phase == RoundPhase::TakeShot || phase == RoundPhase::Shot;
            // The first shot is over at the next address.
            if ((m_struck || m_warming) && phase == RoundPhase::LineUpShot) m_report.finished = 1;
            if (m_report.finished != 0 || m_report.frames == kMostFrames) {
                EndTrace();
                VZR::Bench::SendReportAndExit(m_report);
            }
            m_phaseFrames = phase == m_phase ? m_phaseFrames + 1 : 1;
            m_phase = phase;
            m_drawn = true;
        }
        if (m_report.loadNs != 0) m_lastFrameEnd = now;
    }

private:
    // The player's input after a frame that drew the phase: a press let go in the next one; the
    // swing at the first address; a penalty's box answered Drop; the course fly-by watched a
    // while, another view (the ball at rest among them) a moment, then clicked away. Nothing
    // during the swing's flight.
    void Act(RoundPhase phase)
    {
        const int x = 400, y = 300;
        if (m_held) {
            VZR::Platform::SendSyntheticMouseButton(0, false, x, y);
            m_held = false;
            return;
        }
        if (auto* penalty = dynamic_cast<VZR::VZ_UI_DropOrRehitDlg*>(VZR::GetUIManager().GetTopDialog())) {
            if (++m_boxFrames == kLookFrames) VZR::AppTest::ClickButton(penalty->GetCancelButton());
            return;
        }
        m_boxFrames = 0;
        if (!m_struck && VZR::AppTest::HumanAtAddress(*this)) {
            m_player.Swing(*GetRoundController().GetCurrentGolfer());
            return;
        }
        // The ball at rest is looked at a moment, and a drop taken where the round offers it.
        const bool view = phase == RoundPhase::CourseFlyBy || phase == RoundPhase::HoleFlyBy ||
                          phase == RoundPhase::ShowCourseOverhead || phase == RoundPhase::EstablishBallPos ||
                          phase == RoundPhase::Reaction || phase == RoundPhase::DropBall;
        if (view && m_phaseFrames == (phase == RoundPhase::CourseFlyBy ? kFlyByFrames : kLookFrames)) {
            VZR::Platform::SendSyntheticMouseMotion(x, y, 0, 0);
            VZR::Platform::SendSyntheticMouseButton(0, true, x, y);
            m_held = true;
        }
    }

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

    // The game's log goes beside the frames' trace ("round-PID.log"): what the round did in them.
    void EndTrace()
    {
        if (!m_trace) return;
        std::fclose(m_trace);
        std::error_code ignored;
        std::filesystem::copy_file("LOGFILES/LOGFILE.TXT",
                                   std::string(std::getenv(kTraceFolder)) + "/round-" + std::to_string(::getpid()) +
                                       ".log",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }

    void LoadGap(int64_t now)
    {
        m_report.loadGapNs = std::max(m_report.loadGapNs, now - (m_lastLoadFrame != 0 ? m_lastLoadFrame : m_loadStart));
        m_lastLoadFrame = now;
    }

    VZR::AppTest::Player m_player;
    int64_t m_loadStart = 0, m_lastFrameEnd = 0, m_lastLoadFrame = 0, m_lastTraced = 0;
    std::FILE* m_trace = nullptr;
    RoundPhase m_phase = RoundPhase::Count;
    int m_phaseFrames = 0, m_boxFrames = 0;
    const bool m_warming;
    bool m_showing = false, m_held = false, m_struck = false, m_drawn = false;
    Report m_report;
};

// The floor's role: a headless device presenting frames.
[[noreturn]] void BarePresents()
{
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    const int64_t made = SteadyNow();
    if (!VZR::Platform::Test::CreateHeadlessDevice(800, 600, &d3d, &device)) ::_exit(1);
    Report report;
    report.loadNs = SteadyNow() - made;
    for (int i = 0; i < kFloorFrames; ++i) {
        const int64_t start = SteadyNow();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        if (FAILED(device->Present(nullptr, nullptr, nullptr, nullptr))) ::_exit(1);
        Count(report, SteadyNow() - start);
    }
    report.finished = 1;
    VZR::Bench::SendReportAndExit(report);
}

// Starts this program in the role with the environment and waits for its report; false, with
// what went wrong in failure, when it did not report or did not finish.
bool RunRole(const std::string& role, const std::string& folder, const std::vector<std::string>& environment,
             Report& out, double& cpuSeconds, std::string& failure)
{
    VZR::Bench::RoleEnd end;
    const bool reported = VZR::Bench::RunRole(kRole, role, folder, environment, out, nullptr, &end);
    cpuSeconds = end.cpuSeconds;
    if (!reported) failure = "the " + role + " run ended with " + end.Describe() + " and no report";
    else if (out.finished == 0)
        failure = "the " + role + " run did not come to the address it plays to in " + std::to_string(out.frames) +
                  " frames; it last drew " + PhaseName(out.lastPhase);
    return reported && out.finished != 0;
}

// The scratch folder with the linked game folder, the human who swings with the two-click meter
// and the settings; empty when it could not be made.
const std::string& Root()
{
    static VZR::TestSupport::ScopedTempFolder scratch("vz-bench-round-start");
    static const std::string root = [] {
        if (!scratch.IsMade()) return std::string();
        const std::string path = scratch.Path();
        if (!VZR::Bench::LinkGameFolder(VZ_GAME_DIR, path + "/game") || !VZR::AppTest::SavePlayerOne(path + "/game", 0))
            return std::string();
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
    const char* name = cold ? "cold" : "warm";
    Report scratchReport;
    double cpu = 0.0;
    std::string failure;
    if (!cold && !RunRole("warming", root + "/game", withCache(base), scratchReport, cpu, failure)) {
        state.SkipWithError(("the warming run failed: " + failure).c_str());
        return;
    }
    std::vector<double> longFrames, loads, bareDevices, longest, bareLongest, ratios, loadGaps, gameCpu, floorCpu;
    std::string phases;
    int runs = 0;
    for (auto _ : state) {
        Report game, floor;
        double gameSeconds = 0.0, floorSeconds = 0.0;
        bool ok = true;
        if (runs++ % 2 == 0) {
            ok = RunRole("round", root + "/game", withCache(base), game, gameSeconds, failure) &&
                 RunRole("floor", root, withCache(base), floor, floorSeconds, failure);
        } else {
            ok = RunRole("floor", root, withCache(base), floor, floorSeconds, failure) &&
                 RunRole("round", root + "/game", withCache(base), game, gameSeconds, failure);
        }
        if (!ok) {
            state.SkipWithError(failure.c_str());
            return;
        }
        const std::string phase = PhaseName(game.longestPhase);
        std::fprintf(stderr,
                     "%s run %d: load %.0f ms, %d frames after it, the longest %.0f ms in %s, %lld over 100 ms, "
                     "game %.1f s CPU; floor: device %.0f ms, longest frame %.1f ms, %.1f s CPU\n",
                     name, runs, static_cast<double>(game.loadNs) / 1e6, game.frames,
                     static_cast<double>(game.longestNs) / 1e6, phase.c_str(), static_cast<long long>(game.longFrames),
                     gameSeconds, static_cast<double>(floor.loadNs) / 1e6, static_cast<double>(floor.longestNs) / 1e6,
                     floorSeconds);
        phases += (phases.empty() ? "longest in " : ", ") + phase;
        loads.push_back(static_cast<double>(game.loadNs) / 1e6);
        bareDevices.push_back(static_cast<double>(floor.loadNs) / 1e6);
        longest.push_back(static_cast<double>(game.longestNs) / 1e6);
        bareLongest.push_back(static_cast<double>(floor.longestNs) / 1e6);
        ratios.push_back(
            floor.longestNs > 0 ? static_cast<double>(game.longestNs) / static_cast<double>(floor.longestNs) : 0.0);
        longFrames.push_back(static_cast<double>(game.longFrames));
        loadGaps.push_back(static_cast<double>(game.loadGapNs) / 1e6);
        gameCpu.push_back(gameSeconds);
        floorCpu.push_back(floorSeconds);
    }
    using VZR::Bench::Pairing;
    state.SetLabel(phases);
    state.counters["load_ms"] = Pairing::Median(loads);
    state.counters["bare_device_ms"] = Pairing::Median(bareDevices);
    state.counters["load_longest_gap_ms"] = *std::max_element(loadGaps.begin(), loadGaps.end());
    state.counters["frames_over_100ms"] = *std::max_element(longFrames.begin(), longFrames.end());
    state.counters["longest_ms"] = Pairing::Median(longest);
    state.counters["bare_longest_ms"] = Pairing::Median(bareLongest);
    state.counters["game_cpu_s"] = Pairing::Median(gameCpu);
    state.counters["floor_cpu_s"] = Pairing::Median(floorCpu);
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
        const auto app = std::make_unique<TimedRound>(std::string(role) == "warming");
        VZR::WinMain(*app, "");
        ::_exit(3);  // the game ended before the frames were timed
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
