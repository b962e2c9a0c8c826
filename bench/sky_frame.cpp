// One frame of the sky at 800 x 600: dome, clouds, the sun with its two occlusion queries, the
// glare and the lens flares, on the headless device (Mesa llvmpipe here), until the GPU has
// finished it. The sky and effects come from the game's working folder that the build lays out
// (build/game/Sys/Sky.QXV, Effects.QXV).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/VZBenchSmoke.h"
#include "bench/VZBenchSupport.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_PathUtils.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffectFiles.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TextureManager.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "scenery/sky/VZ_PointSpriteManager.h"
#include "scenery/sky/VZ_Sky.h"
#include "scenery/sky/VZ_SkySettings.h"

namespace {

using namespace VZR;

// Times frames of an animated sky seen by a fixed camera that looks towards the sun. Loading, the
// time of day and the camera are settled before the loop; each frame then advances sky and clouds
// by a fixed 1/60 second, so the animation does not depend on how fast the machine draws. The
// managers, settings and sky live in an inner block that ends before the effect is released and
// rendering stops.
constexpr UINT kWidth = 800;
constexpr UINT kHeight = 600;

void BM_SkyFrame(benchmark::State& state)
{
    Bench::HeadlessSource source(kWidth, kHeight);
    if (!Bench::StartRendering(state, source, "Sky.QXV")) return;
    g_xSkyEffect.LoadFromArchive(u"Sky.FX", 0);
    {
        VZ_TextureManager textures;
        VZ_ModelManager models;
        VZ_PointSpriteManager::Initialise();
        VZ_SkySettings settings;
        VZ_Sky sky;
        sky.SetSettings(&settings);
        VZ_SkyDesc desc;
        desc.SetDefaults();
        const std::u16string archive = std::u16string(GetDataRootFolder()) + u"/Sky.QXV";
        // The string's copy writes no terminator, so the next line adds it.
        archive.copy(desc.szArchivePath, archive.size());
        desc.szArchivePath[archive.size()] = 0;
        if (!sky.Initialise(desc)) {
            state.SkipWithError("the sky did not load");
        } else {
            VZ_CloudLayer::LoadTexture(desc.szArchivePath, u"Clouds_Showers01.png");
            sky.SetTimeOfDay(8.0f);
            // A zero step moves no time on; it runs before the sun's position is read for the
            // camera.
            sky.Update(0.0f);
            VZ_Vector3 sun;
            SphericalToVector(sun, 1.0f, settings.vSunPosition.y, settings.vSunPosition.z);
            // The target uses half the sun's height, so the view tilts less than the sun stands: a
            // height of 0.6 gives a target at 2.3, with the eye at 2.
            const VZ_SceneCamera camera =
                VZ_SceneCamera::LookAt({0.0f, 2.0f, 0.0f}, {sun.x, 2.0f + sun.y * 0.5f, sun.z}, 1.0f,
                                       static_cast<float>(kWidth) / kHeight, 0.5f, 3000.0f);
            SetSceneCamera(camera);
            VZ_Rendering::SetTransform(D3DTS_VIEW, &camera.xView);
            VZ_Rendering::SetTransform(D3DTS_PROJECTION, &camera.xProjection);
            IDirect3DDevice9* device = source.device;
            for (auto _ : state) {
                device->BeginScene();
                device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
                sky.Update(1.0f / 60.0f);
                VZ_CloudLayer::Scroll(1.0f / 60.0f);
                sky.UpdateSunVisibility();
                sky.RenderSkyDome();
                sky.RenderClouds();
                sky.RenderSun(true);
                sky.RenderLensFlares(true);
                // Flushed while the scene is still open, since Direct3D 9 draws belong between
                // BeginScene and EndScene.
                VZ_Rendering::FlushQuads();
                device->EndScene();
                Bench::WaitForGpu(device, kWidth, kHeight);
            }
            // This is the intensity after the last frame, not an average.
            state.counters["flare"] = sky.GetFlareIntensity();
        }
        // A failed load also comes through this clean-up.
        VZ_CloudLayer::ReleaseTexture();
        sky.Release();
        VZ_PointSpriteManager::Shutdown();
    }
    g_xSkyEffect.Release();
    Bench::StopRendering(source);
}
BENCHMARK(BM_SkyFrame)->Unit(benchmark::kMillisecond)->Repetitions(VZR::Bench::Repetitions(3));

}  // namespace
