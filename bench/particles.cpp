// 1000 particles: one system's frame step (ageing, wind and gravity, regeneration) without a
// device, and drawing them through the shared buffer on the headless device (Mesa llvmpipe
// here) until the GPU has finished: 6000 vertices in 20 blocks of 300.
#include <benchmark/benchmark.h>

#include "bench/VZBenchSmoke.h"
#include "bench/VZBenchSupport.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_Environment.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "scenery/particles/VZ_ParticleSystem.h"
#include "scenery/particles/VZ_ParticleSystemManager.h"

namespace {

using namespace VZR;

// Both benchmarks fill the same template and seed the random numbers with 11, so repetitions start
// alike. One builds a system directly and times its update step; the other spawns one through the
// manager, ages it beforehand and then times frames in which it no longer moves. Each puts back
// the shared state it changed before it returns.
constexpr int kParticles = 1000;

// A fountain-like template that keeps 1000 particles alive: lives longer than the frames run.
void FillTemplate(VZ_ParticleSystemTemplate& t)
{
    ParticleSystemParams& p = t.GetParams();
    p.MaxParticles = kParticles;
    p.CreationRate = 0.0f;
    p.Regenerate = 1;
    // At the 0.016 s step of the update benchmark, 30 s is 1875 steps.
    p.LifeExpectancy[0] = 30.0f;
    p.LifeExpectancy[1] = 40.0f;
    p.InitSpeed[0] = 4.0f;
    p.InitSpeed[1] = 6.0f;
    p.InitDirectionX[0] = -0.2f;
    p.InitDirectionX[1] = 0.2f;
    // Equal entries leave the pair no spread, as with the mass, death size and alpha below.
    p.InitDirectionY[0] = p.InitDirectionY[1] = 1.0f;
    p.ParticleMass[0] = p.ParticleMass[1] = 1.0f;
    p.BirthSize[0] = 0.1f;
    p.BirthSize[1] = 0.2f;
    p.DeathSize[0] = p.DeathSize[1] = 0.3f;
    p.FadeAlpha[0] = p.FadeAlpha[1] = 0.6f;
    p.WindScalar = 0.5f;
    p.HeightLimits = 1;
    p.MinHeight = 0.0f;
}

void BM_ParticleUpdate(benchmark::State& state)
{
    SeedRandom(11);
    // The wind belongs to a shared environment, so the defaults are put back at the end; otherwise
    // it would carry over into later benchmarks.
    VZ_Environment::Get().SetWindSpeed(5.0f);
    VZ_ParticleSystemTemplate t;
    FillTemplate(t);
    VZ_ParticleEmitterDesc d;
    d.pxTemplate = &t;
    VZ_ParticleSystem system(d);
    // One untimed step comes first, so setting the system up stays out of the timing.
    system.Update(0.016f);
    for (auto _ : state) {
        system.Update(0.016f);
        benchmark::DoNotOptimize(system.GetParticles().front());
    }
    state.counters["particles"] = static_cast<double>(system.GetParticles().size());
    VZ_Environment::Get().SetDefaults();
}
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(VZR::Bench::Repetitions(5));

void BM_ParticleRender(benchmark::State& state)
{
    constexpr UINT kWidth = 800, kHeight = 600;
    Bench::HeadlessSource source(kWidth, kHeight);
    // A failed start returns before the manager is initialised, so there is nothing to shut down.
    if (!Bench::StartRendering(state, source, "Effects.QXV")) return;
    SeedRandom(11);
    VZ_ParticleSystemManager::Initialise();
    VZ_ParticleSystemTemplate t;
    FillTemplate(t);
    VZ_ParticleEmitterDesc d;
    d.vPosition = VZ_Vector3(0.0f, 0.0f, 20.0f);
    d.pxTemplate = &t;
    VZ_ParticleSystem* system = VZ_ParticleSystemManager::Spawn(d);
    // Thirty steps of 0.05 s age the system by 1.5 s, well short of the 30 s life.
    for (int i = 0; i < 30; ++i) system->Update(0.05f);
    SetSceneCamera(VZ_SceneCamera::LookAt({0.0f, 3.0f, 0.0f}, {0.0f, 4.0f, 20.0f}, 1.0f,
                                          static_cast<float>(kWidth) / kHeight, 0.5f, 3000.0f));
    for (auto _ : state) {
        source.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF9CC0E4, 1.0f, 0);
        source.device->BeginScene();
        VZ_ParticleSystemManager::Render();
        source.device->EndScene();
        // Waiting inside the loop makes the time cover the finished drawing, not just the queuing
        // of commands.
        Bench::WaitForGpu(source.device, kWidth, kHeight);
    }
    state.counters["particles"] = static_cast<double>(system->GetParticles().size());
    // The particle count is read before this, while the system still exists, and the manager goes
    // before the device it draws with.
    VZ_ParticleSystemManager::Shutdown();
    Bench::StopRendering(source);
}
BENCHMARK(BM_ParticleRender)->Unit(benchmark::kMillisecond)->Repetitions(VZR::Bench::Repetitions(5));

}  // namespace
