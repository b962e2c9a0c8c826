// Start-up as a player waits for it: the game started headless in a fresh process, over the
// built game folder linked into a scratch folder, with English already chosen in private
// settings, timed from the fork to a presented frame:
// - BM_StartToFirstFrameAgainstBarePresent: to the first frame presented (the splash's first,
//   at the start of its fade);
// - BM_StartToMenusAgainstBarePresent: to the first frame of the front end's first state, once
//   start-up is over (the splash's fade, the rest of start-up and the menus' first frame).
// The game runs as the program does (the embedded resources, then the program entry over the
// application object) in this program started again in a role, so that the frame it waits for
// ends the process right after it is presented. The floor is the same program started again in
// the role of a process that only makes the headless device and presents one frame. Each
// process reports the steady clock's reading right after its Present through a pipe. Pairs
// alternate; the per-pair ratio's median and minimum are printed last.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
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
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "resources/VZEmbeddedResources.h"

namespace {

// The role a started copy plays ("floor", "first" or "menus").
constexpr const char* kRole = "VZ_BENCH_STARTUP_ROLE";

// Presents the device's frame, reports the time and ends the process.
[[noreturn]] void PresentAndReport(IDirect3DDevice9* device)
{
    if (FAILED(device->Present(nullptr, nullptr, nullptr, nullptr))) ::_exit(2);
    VZR::Bench::SendReportAndExit(VZR::Bench::SteadyNow());
}

// The game, whose awaited frame is presented by itself instead of by the frame step.
class FirstFrameGame : public VZR::Zorvik2GameApplication {
public:
    explicit FirstFrameGame(bool menus) : m_menus(menus) {}

    bool VInitialise() override
    {
        const bool started = Zorvik2GameApplication::VInitialise();
        m_started = started;
        return started;
    }

    void VRender() override
    {
        Zorvik2GameApplication::VRender();
        if (!m_menus || m_started) PresentAndReport(GetDevice());
    }

private:
    bool m_menus = false, m_started = false;
};

// The floor's role: a headless device, one presented frame, the end.
[[noreturn]] void BarePresent()
{
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    if (!VZR::Platform::Test::CreateHeadlessDevice(800, 600, &d3d, &device)) ::_exit(1);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    PresentAndReport(device);
}

// Starts this program in the role in the folder and waits; the nanoseconds from the fork to
// the frame the role reported (negative when it did not report).
double RunRole(const std::string& role, const std::string& folder, const std::vector<std::string>& environment)
{
    int64_t forked = 0, presented = 0;
    if (!VZR::Bench::RunRole(kRole, role, folder, environment, presented, &forked)) return -1.0;
    return static_cast<double>(presented - forked);
}

// Runs the game's role (first frame or menus) against the floor in alternating pairs.
void TimeAgainstBarePresent(benchmark::State& state, const std::string& role, const std::string& name)
{
    static VZR::TestSupport::ScopedTempFolder scratch("vz-bench-startup");
    if (!scratch.IsMade()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string root = scratch.Path(), game = root + "/game";
    static const bool linked = [&] {
        if (!VZR::Bench::LinkGameFolder(VZ_GAME_DIR, game)) return false;
        ::mkdir((root + "/runtime").c_str(), 0700);
        ::setenv("VZ_CONFIG_DIR", (root + "/config").c_str(), 1);
        return VZR::WriteLanguageIndex(0);
    }();
    if (!linked) {
        state.SkipWithError("no settings");
        return;
    }
    const std::vector<std::string> env = {"VZ_HEADLESS=1", "PATH=/usr/bin:/bin", "HOME=" + root,
                                          "VZ_CONFIG_DIR=" + root + "/config", "XDG_RUNTIME_DIR=" + root + "/runtime"};
    VZR::Bench::Pairing pairing(1e6);  // milliseconds per run
    for (auto _ : state) {
        double gameNs = -1.0, floorNs = -1.0;
        if (pairing.PathFirst()) {
            gameNs = RunRole(role, game, env);
            floorNs = RunRole("floor", root, env);
        } else {
            floorNs = RunRole("floor", root, env);
            gameNs = RunRole(role, game, env);
        }
        if (gameNs < 0.0 || floorNs < 0.0) {
            state.SkipWithError("a run failed");
            return;
        }
        pairing.Add(gameNs, floorNs);
    }
    pairing.Report(state, name, "bare_present_ms");
}

void BM_StartToFirstFrameAgainstBarePresent(benchmark::State& state)
{
    TimeAgainstBarePresent(state, "first", "first_frame_ms");
}
BENCHMARK(BM_StartToFirstFrameAgainstBarePresent)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(VZR::Bench::Iterations(10));

void BM_StartToMenusAgainstBarePresent(benchmark::State& state)
{
    TimeAgainstBarePresent(state, "menus", "menus_ms");
}
BENCHMARK(BM_StartToMenusAgainstBarePresent)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(10));

}  // namespace

// The roles run before anything of the benchmark library; the game's, as the program's own
// entry does.
int main(int argc, char** argv)
{
    if (const char* role = std::getenv(kRole)) {
        const std::string which = role;
        if (which == "floor") BarePresent();
        VZR::RegisterEmbeddedResources();
        const auto app = std::make_unique<FirstFrameGame>(which == "menus");
        VZR::WinMain(*app, "");
        ::_exit(3);  // start-up ended without the awaited frame
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
