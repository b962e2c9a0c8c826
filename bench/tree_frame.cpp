// Trees: a frame of 2000 tree instances (four kinds, full geometry near the camera, billboards
// far away) through the tree engine on the headless device, and ComputeLods over the same
// 2000 instances. The frame time is the CPU side (states, effect parameters, draws, the
// billboard buffer fills); it ends with EndScene, not with the GPU's finish.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/VZBenchSupport.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffectFiles.h"
#include "scenery/trees/JXMPlacedSPT.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/SpeedTreeVertexStreamV1.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace {

using namespace VZR;

constexpr UINT kWidth = 1024, kHeight = 768;
constexpr int kInstances = 2000;

// Each row is a file name and the full text written under it. Instances pick a row with i % 4, a
// literal four, so a row added here is used only if that modulus changes too.
const char* const kTrees[][2] = {
    {"OAK.SPT", "VZTREE 1\nkind broadleaf\nseed 11\nsize 42 4\ntrunk 1.5 0.32\nlimbs 9 3\nleaves 9 7 7\nlods 3\n"},
    {"PINE.SPT", "VZTREE 1\nkind conifer\nseed 5\nsize 55 5\ntrunk 1.1 0.18\nlimbs 22 0\nleaves 7 6 5\nlods 3\n"},
    {"PALM.SPT", "VZTREE 1\nkind palm\nseed 3\nsize 36 3\ntrunk 0.8 0.9\nlimbs 0 0\nleaves 0 1 1\nfronds 11 14\n"},
    {"BUSH.SPT", "VZTREE 1\nkind bush\nseed 9\nsize 9 1\ntrunk 0.35 0.05\nlimbs 7 2\nleaves 6 2.6 2.6\n"},
};

class Stand {
public:
    // Returns early when the device or the engine can't start. m_ready then stays false, and the
    // destructor copes with a missing engine or device.
    explicit Stand(bool withDevice)
    {
        // The process id keeps two runs at the same time out of each other's folder. The
        // destructor deletes the folder again.
        m_folder = std::filesystem::temp_directory_path() / ("vz_bench_trees_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        for (const auto& t : kTrees) std::ofstream(m_folder / t[0]) << t[1];
        if (withDevice) {
            if (!Bench::StartRenderingWithSourceEffects(m_source, m_folder)) return;
        }
        m_engine = std::make_unique<Zorvik2SpeedTreeEngine>();
        m_engine->m_strObjectsFolder = Platform::ToUtf16(m_folder.string());
        SpeedTreeEngineParams params;
        params.pxVertexStream = &m_stream;
        if (m_engine->Initialise(params) != 1) return;
        // A fixed seed gives the same stand in every run, so timings can be compared.
        uint32_t seed = 99;
        auto rnd = [&seed] {
            // Unsigned arithmetic wraps at 32 bits by definition. Bits 8 to 23 of the result make
            // a number from 0 to 65535, scaled to 0 to 1 with both ends included.
            seed = seed * 1664525u + 1013904223u;
            return float((seed >> 8) & 0xffff) / 65535.0f;
        };
        for (int i = 0; i < kInstances; ++i) {
            JXMPlacedSPT r;
            r.SetName(Platform::ToUtf16(kTrees[i % 4][0]).c_str());
            r.m_xData.afPosition[0] = -600.0f + 1200.0f * rnd();
            // The product of two draws crowds trees towards the camera: its mean is 0.25, so the
            // average z is about 10 + 225 = 235, where a single draw would give 460. x is spread
            // evenly from -600 to 600.
            r.m_xData.afPosition[2] = 10.0f + 900.0f * rnd() * rnd();
            r.m_xData.afRotation[1] = 6.28f * rnd();
            m_trees.push_back(std::make_unique<SpeedTreeInstance>(m_engine.get(), r, 0));
            // The same list number goes to RenderInstanceListPlain in Frame.
            m_trees.back()->AddToList(3);
        }
        m_camera = VZ_SceneCamera::LookAt({0, 3, -10}, {0, 8, 100}, 0.9f, float(kWidth) / float(kHeight), 0.5f, 3000);
        const float pos[3] = {0, 3, -10}, dir[3] = {m_camera.vForward.x, m_camera.vForward.y, m_camera.vForward.z};
        CSpeedTreeRT::SetCamera(pos, dir);
        // The engine keeps the address of a member, so the camera has to outlive it; the
        // destructor resets the engine before members go.
        m_engine->m_pxViewProjection = &m_camera.xViewProjection;
        // Looks at the last instance only: 1999 % 4 is 3, a BUSH.SPT.
        m_ready = m_trees.back()->GetTreeModel() != nullptr;
    }
    // The instances go first because they were built with a pointer to the engine. The engine goes
    // before the device, and the rendering module drops its objects before the device is released.
    ~Stand()
    {
        m_trees.clear();
        if (m_engine) m_engine->Shutdown();
        m_engine.reset();
        if (m_source.device) {
            VZ_Rendering::ReleaseAll();
            VZ_Rendering::InvalidateDeviceObjects();
            VZ_Rendering::SetDeviceSource(nullptr);
            m_source.device->Release();
            m_source.d3d->Release();
        }
        std::filesystem::remove_all(m_folder);
    }

    bool Ready() const { return m_ready; }

    // Needs no device, so it also works on a Stand built without one. The position is the camera's
    // eye from the constructor and must be changed together with it.
    void Lods()
    {
        const float pos[3] = {0, 3, -10};
        m_engine->Update(0.016f, pos);
        m_engine->ComputeLods(pos, 3, 0.9f);
    }

    // Needs a Stand built with a device. Levels of detail are computed before the scene begins, so
    // the draws use this frame's values.
    void Frame()
    {
        Lods();
        IDirect3DDevice9* device = m_source.device;
        device->BeginScene();
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF8DB6E2, 1.0f, 0);
        m_engine->GetEffect().SelectTechniqueSet(1);
        m_engine->RenderInstanceListPlain(3);
        device->EndScene();
    }

private:
    Bench::HeadlessSource m_source{kWidth, kHeight};
    std::filesystem::path m_folder;
    SpeedTreeVertexStreamV1 m_stream;
    std::unique_ptr<Zorvik2SpeedTreeEngine> m_engine;
    std::vector<std::unique_ptr<SpeedTreeInstance>> m_trees;
    VZ_SceneCamera m_camera;
    bool m_ready = false;
};

void BM_TreeFrame2000(benchmark::State& state)
{
    Stand stand(true);
    if (!stand.Ready()) {
        state.SkipWithError("no headless device or tree effect");
        return;
    }
    for (auto _ : state) stand.Frame();
    // Counts trees, not frames: 10 iterations report 20000 items.
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_TreeFrame2000)->Unit(benchmark::kMillisecond);

void BM_ComputeLods2000(benchmark::State& state)
{
    Stand stand(false);
    if (!stand.Ready()) {
        state.SkipWithError("trees did not load");
        return;
    }
    for (auto _ : state) stand.Lods();
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_ComputeLods2000)->Unit(benchmark::kMicrosecond);

}  // namespace
