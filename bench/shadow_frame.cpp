// A shadowed frame of a hundred casters: the shadow-map manager's pass over two slices (caster
// collection, light fits, depth maps) and the lit frame drawn through the objects effect, on the
// headless device (Mesa llvmpipe here), until the GPU has finished it. The effects come from the
// game's working folder that the build lays out (build/game/Sys/Effects.QXV).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/VZBenchSmoke.h"
#include "bench/VZBenchSupport.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_PathUtils.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_StandardEffectFiles.h"
#include "render/VZ_StandardEffects.h"

namespace {

using namespace VZR;

// Lights a ten-by-ten field of casters on a flat ground. The scene, camera and effect are set up
// once, and each benchmark iteration then draws one whole frame. A caster's world matrix serves
// twice: its override hands it to the current shadow-map manager for the depth pass, and the draw
// lambda uses it again for the lit pass. Shader model, shadow-map count and the objects effect are
// global, so they are put back once the manager is gone and before rendering stops.
constexpr UINT kWidth = 800;
constexpr UINT kHeight = 600;
constexpr int kCasters = 100;

D3DXMATRIX Multiply(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, &a, &b);
    return out;
}

// The entity's extents are twice the scale because the drawn shapes are taken to reach from -1 to
// 1: size 0.7 gives a box 1.4 wide.
struct Caster final : public VZ_Entity {
    D3DXMATRIX world;
    bool sphere;

    Caster(const VZ_Vector3& position, float size, bool isSphere)
        : VZ_Entity(nullptr, position, 2.0f * size, 2.0f * size, 2.0f * size), sphere(isSphere)
    {
        D3DXMATRIX s, t;
        D3DXMatrixScaling(&s, size, size, size);
        D3DXMatrixTranslation(&t, position.x, position.y, position.z);
        // Scale comes first, so the translation stays in world units; the other order would shrink
        // the position too.
        world = Multiply(s, t);
    }
    INT RenderToShadowMap() override
    {
        // The matrix has to reach the manager before the draw that uses it, and a manager must be
        // current.
        VZ_ShadowMapManager::Current()->SetWorldMatrix(&world, true);
        if (sphere) VZ_Rendering::DrawSphere();
        else VZ_Rendering::DrawPrimitive2();
        return 0;
    }
};

void BM_ShadowedFrameOfAHundredCasters(benchmark::State& state)
{
    Bench::HeadlessSource source(kWidth, kHeight);
    if (!Bench::StartRendering(state, source, "Effects.QXV")) return;
    RenderEffect::SetShaderModel(2);
    SetShadowMapCount(2);
    g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0);

    SetSceneCamera(VZ_SceneCamera::LookAt({0.0f, 9.0f, -26.0f}, {0.0f, 0.0f, 6.0f}, 0.8f,
                                          static_cast<float>(kWidth) / kHeight, 0.1f, 3000.0f));
    VZ_Vector3 toSun(-0.4f, 1.0f, -0.35f);
    toSun.Normalise();
    // The scene takes the direction the light travels, the opposite of toSun.
    SetSceneLightDirection(-toSun);

    std::vector<std::unique_ptr<Caster>> casters;
    std::vector<VZ_Entity*> list;
    for (int i = 0; i < kCasters; ++i) {
        // The integer division picks the row. Caster 37 lands at x = -18 + 28 = 10, z = -8 + 12 =
        // 4, with size 0.5 and its centre at height 1.0, and is not a sphere.
        const float x = -18.0f + 4.0f * static_cast<float>(i % 10), z = -8.0f + 4.0f * static_cast<float>(i / 10);
        const float size = 0.4f + 0.1f * static_cast<float>(i % 4);
        casters.push_back(
            std::make_unique<Caster>(VZ_Vector3(x, size + 0.5f * static_cast<float>(i % 3), z), size, i % 2 == 0));
        list.push_back(casters.back().get());
    }
    D3DXMATRIX groundScale, groundMove, ground;
    D3DXMatrixScaling(&groundScale, 30.0f, 0.1f, 30.0f);
    D3DXMatrixTranslation(&groundMove, 0.0f, -0.1f, 8.0f);
    ground = Multiply(groundScale, groundMove);

    {
        // Three distances bound two slices, matching the shadow-map count set above.
        VZ_ShadowMapManager manager({0.1f, 20.0f, 60.0f}, 1, 18);
        ShadowRenderRequest request;
        // The box is the ground's own: 30 either side of x = 0 and z = 8, and y from -0.2 to 0.
        request.xSceneBox = VZ_AABB(VZ_Vector3(-30.0f, -0.2f, -22.0f), VZ_Vector3(30.0f, 0.0f, 38.0f));
        request.pxEntities = &list;
        IDirect3DDevice9* device = source.device;
        const VZ_SceneCamera& camera = GetSceneCamera();
        RenderEffectTechnique& technique = g_xObjectsEffect.GetShadowedObjectTechnique(false, false);
        auto draw = [&](const D3DXMATRIX& world, bool sphere) {
            const D3DXMATRIX wvp = Multiply(world, camera.xViewProjection);
            g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kWorldViewProjection).SetMatrix(&wvp);
            manager.SetEffectMatrices(&world, g_xObjectsEffect);
            // Parameters change between the technique's Begin and End, so they must be committed
            // before the draw.
            g_xObjectsEffect.CommitChanges();
            if (sphere) VZ_Rendering::DrawSphere();
            else VZ_Rendering::DrawPrimitive2();
        };
        for (auto _ : state) {
            device->BeginScene();
            manager.Render(request);
            manager.SetEffectTextures();
            ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF8FB4DC, 1.0f, 0);
            g_xObjectsEffect.SetFrameParameters();
            // No world matrix here rotates, so one direction set before the draws serves every
            // object.
            g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kLightDirInObjectSpace).SetFloat3(toSun.x, toSun.y, toSun.z);
            technique.Begin(0);
            draw(ground, false);
            for (const auto& caster : casters) draw(caster->world, caster->sphere);
            technique.End();
            device->EndScene();
            Bench::WaitForGpu(device, kWidth, kHeight);
        }
        // A caster collected by both slices counts twice, so the figure can exceed 100.
        state.counters["casters"] = manager.GetSlice(0).xCasters.Count() + manager.GetSlice(1).xCasters.Count();
    }
    g_xObjectsEffect.Release();
    SetShadowMapCount(0);
    RenderEffect::SetShaderModel(0);
    Bench::StopRendering(source);
}
BENCHMARK(BM_ShadowedFrameOfAHundredCasters)->Unit(benchmark::kMillisecond)->Repetitions(VZR::Bench::Repetitions(3));

}  // namespace
