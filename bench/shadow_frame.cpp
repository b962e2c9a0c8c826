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

constexpr UINT kWidth = 800;
constexpr UINT kHeight = 600;
constexpr int kCasters = 100;

D3DXMATRIX Multiply(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, &a, &b);
    return out;
}

struct Caster final : public VZ_Entity {
    D3DXMATRIX world;
    bool sphere;

    Caster(const VZ_Vector3& position, float size, bool isSphere)
        : VZ_Entity(nullptr, position, 2.0f * size, 2.0f * size, 2.0f * size), sphere(isSphere)
    {
        D3DXMATRIX s, t;
        D3DXMatrixScaling(&s, size, size, size);
        D3DXMatrixTranslation(&t, position.x, position.y, position.z);
        world = Multiply(s, t);
    }
    INT RenderToShadowMap() override
    {
        VZ_ShadowMapManager::Current()->SetWorldMatrix(&world, true);
        if (sphere) VZ_Rendering::DrawSphere(); else VZ_Rendering::DrawPrimitive2();
        return 0;
    }
};

std::filesystem::path DataRoot()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return exe.parent_path().parent_path() / "game" / "Sys";
}

void BM_ShadowedFrameOfAHundredCasters(benchmark::State& state)
{
    const std::filesystem::path root = DataRoot();
    if (!std::filesystem::exists(root / "Effects.QXV")) {
        state.SkipWithError("build the game's content first (build/game/Sys/Effects.QXV)");
        return;
    }
    Bench::HeadlessSource source(kWidth, kHeight);
    if (!source.Create()) {
        state.SkipWithError("no headless device");
        return;
    }
    const std::string rootText = root.string();
    const std::u16string rootWide(rootText.begin(), rootText.end());
    SetDataRootFolder(rootWide.c_str());
    VZ_Rendering::SetDeviceSource(&source);
    VZ_StandardEffectFiles none;
    for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
    VZ_Rendering::Initialise(&none);
    RenderEffect::SetShaderModel(2);
    SetShadowMapCount(2);
    g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0);

    SetSceneCamera(VZ_SceneCamera::LookAt({0.0f, 9.0f, -26.0f}, {0.0f, 0.0f, 6.0f}, 0.8f,
                                          static_cast<float>(kWidth) / kHeight, 0.1f, 3000.0f));
    VZ_Vector3 toSun(-0.4f, 1.0f, -0.35f);
    toSun.Normalise();
    SetSceneLightDirection(-toSun);

    std::vector<std::unique_ptr<Caster>> casters;
    std::vector<VZ_Entity*> list;
    for (int i = 0; i < kCasters; ++i) {
        const float x = -18.0f + 4.0f * static_cast<float>(i % 10), z = -8.0f + 4.0f * static_cast<float>(i / 10);
        const float size = 0.4f + 0.1f * static_cast<float>(i % 4);
        casters.push_back(std::make_unique<Caster>(VZ_Vector3(x, size + 0.5f * static_cast<float>(i % 3), z), size, i % 2 == 0));
        list.push_back(casters.back().get());
    }
    D3DXMATRIX groundScale, groundMove, ground;
    D3DXMatrixScaling(&groundScale, 30.0f, 0.1f, 30.0f);
    D3DXMatrixTranslation(&groundMove, 0.0f, -0.1f, 8.0f);
    ground = Multiply(groundScale, groundMove);

    {
        VZ_ShadowMapManager manager({0.1f, 20.0f, 60.0f}, 1, 18);
        ShadowRenderRequest request;
        request.xSceneBox = VZ_AABB(VZ_Vector3(-30.0f, -0.2f, -22.0f), VZ_Vector3(30.0f, 0.0f, 38.0f));
        request.pxEntities = &list;
        IDirect3DDevice9* device = source.device;
        const VZ_SceneCamera& camera = GetSceneCamera();
        RenderEffectTechnique& technique = g_xObjectsEffect.GetShadowedObjectTechnique(false, false);
        auto draw = [&](const D3DXMATRIX& world, bool sphere) {
            const D3DXMATRIX wvp = Multiply(world, camera.xViewProjection);
            g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kWorldViewProjection).SetMatrix(&wvp);
            manager.SetEffectMatrices(&world, g_xObjectsEffect);
            g_xObjectsEffect.CommitChanges();
            if (sphere) VZ_Rendering::DrawSphere(); else VZ_Rendering::DrawPrimitive2();
        };
        for (auto _ : state) {
            device->BeginScene();
            manager.Render(request);
            manager.SetEffectTextures();
            ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF8FB4DC, 1.0f, 0);
            g_xObjectsEffect.SetFrameParameters();
            g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kLightDirInObjectSpace).SetFloat3(toSun.x, toSun.y, toSun.z);
            technique.Begin(0);
            draw(ground, false);
            for (const auto& caster : casters) draw(caster->world, caster->sphere);
            technique.End();
            device->EndScene();
            // Wait for the GPU: read one pixel back.
            IDirect3DSurface9* back = nullptr;
            IDirect3DSurface9* copy = nullptr;
            device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
            device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
            if (back != nullptr && copy != nullptr) device->GetRenderTargetData(back, copy);
            if (copy != nullptr) copy->Release();
            if (back != nullptr) back->Release();
        }
        state.counters["casters"] = manager.GetSlice(0).xCasters.Count() + manager.GetSlice(1).xCasters.Count();
    }
    g_xObjectsEffect.Release();
    SetShadowMapCount(0);
    RenderEffect::SetShaderModel(0);
    VZ_Rendering::ReleaseAll();
    VZ_Rendering::InvalidateDeviceObjects();
    VZ_Rendering::SetDeviceSource(nullptr);
    source.device->Release();
    source.d3d->Release();
}
BENCHMARK(BM_ShadowedFrameOfAHundredCasters)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
