// Start-up as a player waits for it: the game program run headless from its start to its first
// frame (VZ_MAX_FRAMES=1, so its shutdown is in the figure too), over the built game folder
// linked into a scratch folder, with English already chosen in private settings. Its floor is
// a process that only makes the headless device, presents one frame and exits (this program
// started again in that role). Both are timed on the wall clock from fork to exit, in
// alternating pairs; the ratio's median and minimum are printed last.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/VZ_AppTestSupport.h"
#include "bench/VZBenchPairing.h"
#include "foundation/VZ_GameOptions.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"

namespace {

constexpr const char* kFloorRole = "VZ_BENCH_BARE_PRESENT";

// The floor's role: a headless device, one presented frame, the end.
const bool s_floorRole = [] {
    if (std::getenv(kFloorRole) == nullptr) return false;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    if (!VZR::Platform::Test::CreateHeadlessDevice(800, 600, &d3d, &device)) ::_exit(1);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    const bool presented = SUCCEEDED(device->Present(nullptr, nullptr, nullptr, nullptr));
    device->Release();
    d3d->Release();
    ::_exit(presented ? 0 : 2);
}();

// Runs the program with the environment in the folder and waits; its exit code (-1 when it
// could not run or did not end normally).
int Run(const std::string& program, const std::string& folder, std::vector<std::string> environment)
{
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        std::vector<char*> env;
        for (std::string& entry : environment) env.push_back(entry.data());
        env.push_back(nullptr);
        std::string name = program;
        char* argv[] = {name.data(), nullptr};
        ::execve(name.c_str(), argv, env.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void BM_StartToFirstFrameAgainstBarePresent(benchmark::State& state)
{
    static VZR::TestSupport::ScopedTempFolder scratch("vz-bench-startup");
    if (!scratch.IsMade()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string root = scratch.Path(), game = root + "/game";
    VZR::AppTest::LinkTree(VZ_GAME_DIR, game, {"Sys"});
    ::mkdir((root + "/runtime").c_str(), 0700);
    ::setenv("VZ_CONFIG_DIR", (root + "/config").c_str(), 1);
    VZR::WriteLanguageIndex(0);
    const std::vector<std::string> common = {"VZ_HEADLESS=1", "PATH=/usr/bin:/bin", "HOME=" + root,
                                             "VZ_CONFIG_DIR=" + root + "/config", "XDG_RUNTIME_DIR=" + root + "/runtime"};
    std::vector<std::string> gameEnv = common, floorEnv = common;
    gameEnv.push_back("VZ_MAX_FRAMES=1");
    floorEnv.push_back(std::string(kFloorRole) + "=1");

    VZR::Bench::Pairing pairing(1e6);  // milliseconds per run
    bool failed = false;
    for (auto _ : state) {
        pairing.Run([&] { failed = Run(VZ_GAME_PROGRAM, game, gameEnv) != 0 || failed; },
                    [&] { failed = Run("/proc/self/exe", root, floorEnv) != 0 || failed; });
        if (failed) {
            state.SkipWithError("a run failed");
            return;
        }
    }
    pairing.Report(state, "startup_ms", "bare_present_ms");
}
BENCHMARK(BM_StartToFirstFrameAgainstBarePresent)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
