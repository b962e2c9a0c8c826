// Trees drawn on the headless device: a stand of mixed trees near and far on a sunny plane.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/VZ_AABB.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_BaseEffectUsesShadow.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TextureManager.h"
#include "scenery/JXMPlacedSPT.h"
#include "scenery/SpeedTreeInstance.h"
#include "scenery/SpeedTreeObject.h"
#include "scenery/SpeedTreeTextures.h"
#include "scenery/SpeedTreeVertexStreamV1.h"
#include "scenery/SpeedTreeTestStand.h"
#include "scenery/Zorvik2SpeedTreeEngine.h"

namespace VZR {
namespace {

constexpr UINT kWidth = 640, kHeight = 400;
using TreeTest::MakeTexture;

class TreeFrame : public TreeTest::TreeStandFixture {
protected:
    void SetUp() override { SetUpStand(kWidth, kHeight); }
};

// Lets the shadow maps draw the stand: list 2 is filled once by the test, not by a query.
struct StandHook : VZ_ShadowTreeHook {
    // Not owned. It has to be set before the shadow maps are rendered, because the draw call below
    // goes straight through it.
    SpeedTreeEngine* engine = nullptr;
    // Left empty on purpose: forwarding to the engine would empty list 2 and lose the trees the
    // test put there by hand.
    void ClearShadowInstances() override {}
    void DrawShadowInstances(VZ_ShadowMapEffect& effect, const D3DXMATRIX& lightMatrix, const VZ_Vector3& camera,
                             const VZ_Vector3& light, float epsilon) override
    {
        engine->DrawShadowInstances(effect, lightMatrix, camera, light, epsilon);
    }
};

TEST_F(TreeFrame, MixedStandNearAndFarOnAPlaneWithShadows)
{
    // With no device the test returns early, and GoogleTest reports it as passed, not skipped.
    if (real == nullptr) return;
    // The two arrays run in parallel, and the kind numbers of the trees planted below index the
    // names as well.
    const char16_t* names[] = {u"OAK.SPT", u"PINE.SPT", u"PALM.SPT", u"BUSH.SPT"};
    const char* atlases[] = {"OAK_BB.PNG", "PINE_BB.PNG", "PALM_BB.PNG", "BUSH_BB.PNG"};
    for (int i = 0; i < 4; ++i) {
        SpeedTreeObject* m = engine->FindOrLoadModel(names[i]);
        ASSERT_NE(m, nullptr);
        ASSERT_NE(m->m_pxBranchBuffer, nullptr);
        RenderAtlas(*m, atlases[i]);
    }

    // The stand: trees beside the fairway near the camera, a wood far away.
    uint32_t seed = 4242;
    // A linear congruential generator on wrapping 32-bit arithmetic. Bits 8 to 23 of the seed
    // become a value from 0 to 1, both ends included, and the fixed starting seed repeats the same
    // sequence in each run.
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float((seed >> 8) & 0xffff) / 65535.0f;
    };
    const struct {
        int kind;
        float x, z;
    } near[] = {{0, -16, 34}, {1, 22, 48},  {2, 11, 22},  {3, -7, 16},   {0, 30, 80}, {1, -30, 70},
                {3, 6, 28},   {2, -18, 55}, {1, 40, 110}, {0, -45, 120}, {3, 16, 40}, {1, 5, 95}};
    for (const auto& t : near) Plant(names[t.kind], t.x, t.z, rnd() * 6.28f, 0.85f + 0.3f * rnd());
    // The wood stands 430 to 780 units out in z, far behind the last near tree at 120. About 55 in
    // 100 of its trees are pines, the others oaks.
    for (int i = 0; i < 160; ++i) {
        const float x = -420.0f + 840.0f * rnd();
        const float z = 430.0f + 350.0f * rnd();
        Plant(names[rnd() < 0.55f ? 1 : 0], x, z, rnd() * 6.28f, 0.8f + 0.4f * rnd());
    }

    const VZ_Vector3 eye(0.0f, 3.0f, -12.0f), target(0.0f, 9.0f, 60.0f);
    SetSceneCamera(VZ_SceneCamera::LookAt(eye, target, 0.9f, float(kWidth) / float(kHeight), 0.5f, 2500.0f));
    VZ_Vector3 toSun(-0.55f, 0.75f, -0.35f);
    toSun.Normalise();
    // The light direction is the way the light travels, the opposite of the vector towards the
    // sun.
    SetSceneLightDirection(-toSun);
    SetSceneAmbientColour(0xFF606A74);
    const VZ_SceneCamera& camera = GetSceneCamera();
    const float camPos[3] = {eye.x, eye.y, eye.z};
    const float camDir[3] = {camera.vForward.x, camera.vForward.y, camera.vForward.z};
    CSpeedTreeRT::SetCamera(camPos, camDir);
    // The engine is given a pointer into the scene camera, so the camera has to be set before this
    // and stay in place while trees are drawn.
    engine->m_pxViewProjection = &camera.xViewProjection;
    const float wind[3] = {1.0f, 0.0f, 0.3f};
    engine->SetWind(wind, 0.3f);
    engine->Update(0.5f, camPos);
    engine->Update(0.016f, camPos);
    // List 0 supplies the planted instances of each model. Every one goes into list 3 for the view
    // and list 2 for the shadow maps, with no culling in between.
    for (const auto& m : engine->GetModels())
        for (int i = 0; i < m.second->m_axLists[0].iCount; ++i) {
            m.second->m_axLists[0].vItems[size_t(i)]->AddToList(3);
            m.second->m_axLists[0].vItems[size_t(i)]->AddToList(2);
        }
    // Works on list 3, so it follows the loop that fills it; the billboard flags and levels
    // counted next are read after it.
    engine->ComputeLods(camPos, 3, camera.fFieldOfView);
    int billboards = 0, full = 0;
    for (const auto& t : instances) {
        billboards += t->m_iBillboard;
        full += t->m_abLevels[0] == 0 ? 1 : 0;
    }
    // Twelve trees stand near and 160 far, so more than 100 billboards cannot be reached without
    // at least 89 from the wood.
    EXPECT_GT(billboards, 100);
    EXPECT_GE(full, 4);

    // The ground, through the objects effect with its shadow maps.
    g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0);
    RenderEffectTechnique& technique = g_xObjectsEffect.GetShadowedObjectTechnique(false, false);
    ASSERT_FALSE(technique.IsEmpty());
    std::vector<uint32_t> grass(128 * 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float n = 0.5f + 0.2f * std::sin(x * 0.3f) * std::cos(y * 0.23f) + 0.3f * rnd();
            const float g = 0.32f + 0.16f * n;
            // Packed as A8R8G8B8. The noise runs from 0.3 to 1.0, which puts green between 93 and
            // 122, with red at half of that and blue at three tenths.
            grass[size_t(y) * 128 + size_t(x)] =
                0xFF000000u | uint32_t(255 * g * 0.5f) << 16 | uint32_t(255 * g) << 8 | uint32_t(255 * g * 0.3f);
        }
    ground = MakeTexture(real, grass, 128, 128);
    D3DXMATRIX world, scale, move;
    D3DXMatrixScaling(&scale, 900.0f, 0.1f, 900.0f);
    D3DXMatrixTranslation(&move, 0.0f, -0.1f, 400.0f);
    // Row-vector order: scale first, then move. Corners at plus and minus 1 land on x -900 to 900,
    // y -0.2 to 0 and z -500 to 1300, which is the scene box given to the shadow request.
    D3DXMatrixMultiply(&world, &scale, &move);

    VZ_ShadowMapManager shadows(std::vector<float>{0.5f, 60.0f, 250.0f}, 1, 18);
    StandHook hook;
    hook.engine = engine.get();
    // With no entities in the request, the hook's trees are left as the casters. The request holds
    // plain pointers, so this list and the hook must outlive the render call.
    std::vector<VZ_Entity*> none;
    ShadowRenderRequest request;
    request.xSceneBox = VZ_AABB(VZ_Vector3(-900, -0.2f, -500), VZ_Vector3(900, 0, 1300));
    request.pxEntities = &none;
    request.pxTrees = &hook;

    ASSERT_EQ(real->BeginScene(), D3D_OK);
    // The shadow maps come first because the ground draw needs them; the back buffer is cleared
    // only afterwards, so the picture starts fresh.
    shadows.Render(request);
    shadows.SetEffectTextures();
    real->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF9CC0E4, 1.0f, 0);
    VZ_Rendering::SetZEnable(TRUE);
    VZ_Rendering::SetZWrite(TRUE);
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    g_xObjectsEffect.SetFrameParameters();
    const D3DXMATRIX wvp = [&] {
        D3DXMATRIX m;
        D3DXMatrixMultiply(&m, &world, &camera.xViewProjection);
        return m;
    }();
    g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kWorldViewProjection).SetMatrix(&wvp);
    // Going into object space divides by the scale of 900, 0.1 and 900. Multiplied through by 900,
    // that leaves x and z as they are and y times 9000; the direction is right, but the length is
    // no longer 1.
    g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kLightDirInObjectSpace).SetFloat3(toSun.x, toSun.y * 9000.0f, toSun.z);
    g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kObjectTexture).SetTexture(ground);
    shadows.SetEffectMatrices(&world, g_xObjectsEffect);
    ASSERT_TRUE(technique.Begin(0));
    VZ_Rendering::DrawPrimitive2();
    technique.End();
    // Shadow drawing uses technique set 4, so the set for the visible trees is chosen explicitly
    // before list 3 is drawn.
    engine->GetEffect().SelectTechniqueSet(1);
    engine->RenderInstanceListPlain(3);
    real->EndScene();

    const std::string path = TestSupport::FramesFolder() + "/tree_stand.png";
    Platform::Test::Held<IDirect3DSurface9> back;
    ASSERT_EQ(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
    EXPECT_EQ(D3DXSaveSurfaceToFileW(Platform::ToUtf16(path).c_str(), D3DXIFF_PNG, back.Get(), nullptr, nullptr),
              D3D_OK);
    EXPECT_GT(engine->GetBillboardDrawCount(), 0);

    // The trees cover part of the view with greens and browns, not the sky colour.
    const std::vector<DWORD> px = RenderTest::ReadBackBuffer(real);
    int green = 0;
    for (DWORD c : px) {
        const int r = int((c >> 16) & 0xff), g = int((c >> 8) & 0xff), b = int(c & 0xff);
        // The clear colour has red 156, green 192 and blue 228, so blue beats green and bare sky
        // is not counted.
        green += (g > r && g > b && g < 200) ? 1 : 0;
    }
    // At 640 by 400 there are 256000 pixels, so more than 25600 must be green.
    EXPECT_GT(green, int(px.size() / 10));
}

TEST_F(TreeFrame, ThousandTwentyFiveBillboardsInThreeDraws)
{
    if (real == nullptr) return;
    SpeedTreeObject* m = engine->FindOrLoadModel(u"PINE.SPT");
    ASSERT_NE(m, nullptr);
    // One more than two full batches of kBillboardQuadsPerDraw. The trees stand in rows of 40, ten
    // units apart, from z 600 to 850, and share one model so that they can be batched together.
    for (int i = 0; i < 1025; ++i) {
        SpeedTreeInstance* t = Plant(u"PINE.SPT", float(i % 40) * 10.0f, 600.0f + float(i / 40) * 10.0f, 0, 1);
        t->AddToList(3);
    }
    const float camPos[3] = {0, 2, 0};
    engine->ComputeLods(camPos, 3);
    // Spot check on the last tree planted, at x 240 and z 850; without billboards the draw count
    // below would mean nothing.
    ASSERT_EQ(instances.back()->m_iBillboard, 1);
    real->BeginScene();
    // Restricts RenderPasses to the billboard pass, leaving the geometry passes out.
    engine->m_uiPassMask = SpeedTreeEngineBase::kPassBillboards;
    engine->RenderPasses(3, 0, 1);
    real->EndScene();
    // 512 + 512 + 1 quads: the odd one still costs a draw of its own.
    EXPECT_EQ(engine->GetBillboardDrawCount(), 3);
    engine->m_uiPassMask = 0;
    real->BeginScene();
    engine->RenderPasses(3, 0, 1);
    real->EndScene();
    EXPECT_EQ(engine->GetBillboardDrawCount(), 3); // untouched: no billboard pass at all
}

TEST_F(TreeFrame, ArchiveTexturesFallBackToDdsAndMakeNoBlackMap)
{
    if (real == nullptr) return;
    // The description names PNG maps; the archive holds the leaf as DDS and no bark at all.
    IDirect3DTexture9* leaf =
        MakeTexture(real, SpeedTreeTextures::PaintLeafCluster(64, 1, SpeedTreeTextures::LeafStyle::Broadleaf), 64, 64);
    ASSERT_NE(leaf, nullptr);
    // Written to disk first because the archive takes its entries from file paths.
    ASSERT_EQ(
        D3DXSaveTextureToFileW(Platform::ToUtf16(objects.Join("OAK_LEAF.DDS")).c_str(), D3DXIFF_DDS, leaf, nullptr),
        D3D_OK);
    leaf->Release();
    VZ_PellweaveFile out;
    // The tree description has to be added first: the loader takes an archive's first entry as the
    // tree.
    ASSERT_TRUE(out.AddFile(Platform::ToUtf16(objects.Join("OAK.SPT")).c_str(), u"OAK.SPT"));
    ASSERT_TRUE(out.AddFile(Platform::ToUtf16(objects.Join("OAK_LEAF.DDS")).c_str(), u"OAK_LEAF.DDS"));
    out.SetOutputPath(Platform::ToUtf16(objects.Join("PACKED.VZM")).c_str());
    ASSERT_TRUE(out.Write());
    // The .VZM ending is what sends the name down the archive path; the same description is loaded
    // from loose files further down for comparison.
    SpeedTreeObject* packed = engine->FindOrLoadModel(u"PACKED.VZM");
    ASSERT_NE(packed, nullptr);
    // The description asks for a PNG, so a leaf texture here can only have come through the DDS
    // fallback.
    EXPECT_NE(packed->GetTexture(SpeedTreeObject::kSlotLeaf), nullptr);
    EXPECT_EQ(packed->GetTexture(0), nullptr); // OAK_BARK is not in the archive
    EXPECT_EQ(packed->GetTexture(1), nullptr); // no stand-in map from an archive

    // From files the unnamed second branch map gets its black stand-in.
    SpeedTreeObject* loose = engine->FindOrLoadModel(u"OAK.SPT");
    ASSERT_NE(loose, nullptr);
    EXPECT_NE(loose->GetTexture(0), nullptr);
    EXPECT_NE(loose->GetTexture(1), nullptr);
}

} // namespace
} // namespace VZR
