// Trees drawn on the headless device: a stand of mixed trees near and far on a sunny plane.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/d3d9/VZDeviceStateCache.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_BaseEffectUsesShadow.h"
#include "render/VZ_ObjectsEffect.h"
#include "features/VZ_AreaPopulation.h"
#include "features/VZ_SimpleLine.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_HookRecords.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TextureManager.h"
#include "scenery/trees/JXMPlacedSPT.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/SpeedTreeTestStand.h"
#include "scenery/trees/SpeedTreeVertexStreamV1.h"
#include "scenery/trees/VZ_TreePopulation.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace VZR {
namespace {

constexpr UINT kWidth = 640, kHeight = 400;
using TreeTest::MakeTexture;

// Lets the shadow maps draw the stand: list 2 is filled once by the test, not by a query.
struct StandHook : VZ_ShadowTreeHook {
    SpeedTreeEngine* engine = nullptr;
    void ClearShadowInstances() override {}
    void DrawShadowInstances(VZ_ShadowMapEffect& effect, const D3DXMATRIX& lightMatrix, const VZ_Vector3& camera,
                             const VZ_Vector3& light, float epsilon) override
    {
        engine->DrawShadowInstances(effect, lightMatrix, camera, light, epsilon);
    }
};

class TreeFrame : public TreeTest::TreeStandFixture {
protected:
    void SetUp() override { SetUpStand(kWidth, kHeight); }

    // The scene camera from eye to target and a sun from toSun; the kit camera, view and a light
    // wind of the engine set, and the engine updated once.
    const VZ_SceneCamera& Look(const VZ_Vector3& eye, const VZ_Vector3& target, float fov, float farPlane,
                               VZ_Vector3 toSun)
    {
        SetSceneCamera(VZ_SceneCamera::LookAt(eye, target, fov, float(kWidth) / float(kHeight), 0.5f, farPlane));
        toSun.Normalise();
        m_vToSun = toSun;
        SetSceneLightDirection(-toSun);
        SetSceneAmbientColour(0xFF606A74);
        const VZ_SceneCamera& camera = GetSceneCamera();
        std::copy(&eye.x, &eye.x + 3, m_afEye);
        const float dir[3] = {camera.vForward.x, camera.vForward.y, camera.vForward.z};
        CSpeedTreeRT::SetCamera(m_afEye, dir);
        engine->m_pxViewProjection = &camera.xViewProjection;
        const float wind[3] = {1.0f, 0.0f, 0.3f};
        engine->SetWind(wind, 0.3f);
        engine->Update(0.5f, m_afEye);
        return camera;
    }

    // One scene: the shadow maps of the given splits over the box (trees of list 2 through the
    // hook), the grassy plane, then the trees drawn by drawTrees.
    template <class DrawTrees>
    void DrawShadowedScene(std::vector<float> splits, const VZ_AABB& box, float groundSize, float groundCentre,
                           DrawTrees drawTrees)
    {
        VZ_ShadowMapManager shadows(std::move(splits), 1, 18);
        StandHook hook;
        hook.engine = engine.get();
        std::vector<VZ_Entity*> none;
        ShadowRenderRequest request;
        request.xSceneBox = box;
        request.pxEntities = &none;
        request.pxTrees = &hook;
        ASSERT_EQ(real->BeginScene(), D3D_OK);
        shadows.Render(request);
        shadows.SetEffectTextures();
        real->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF9CC0E4, 1.0f, 0);
        DrawGround(GetSceneCamera(), m_vToSun, shadows, groundSize, groundCentre);
        engine->GetEffect().SelectTechniqueSet(1);
        drawTrees();
        real->EndScene();
    }

    void SaveFrame(const std::string& name)
    {
        const std::string path = TestSupport::FramesFolder() + "/" + name;
        Platform::Test::Held<IDirect3DSurface9> back;
        ASSERT_EQ(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
        EXPECT_EQ(D3DXSaveSurfaceToFileW(Platform::ToUtf16(path).c_str(), D3DXIFF_PNG, back.Get(), nullptr, nullptr),
                  D3D_OK);
    }

    // Pixels of the back buffer that are not the white it was cleared to.
    int CoveredPixels()
    {
        int n = 0;
        for (DWORD c : RenderTest::ReadBackBuffer(real)) n += (c & 0x00FFFFFFu) != 0x00FFFFFFu ? 1 : 0;
        return n;
    }

    VZ_Vector3 m_vToSun{0.0f, 1.0f, 0.0f};
    float m_afEye[3] = {};

    // A grassy plane of the given size centred at z = centre, through the objects effect with
    // the shadow maps; inside the scene.
    void DrawGround(const VZ_SceneCamera& camera, const VZ_Vector3& toSun, VZ_ShadowMapManager& shadows, float size,
                    float centre)
    {
        g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0);
        RenderEffectTechnique& technique = g_xObjectsEffect.GetShadowedObjectTechnique(false, false);
        ASSERT_FALSE(technique.IsEmpty());
        uint32_t seed = 77;
        auto rnd = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return float((seed >> 8) & 0xffff) / 65535.0f;
        };
        std::vector<uint32_t> grass(128 * 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const float n = 0.5f + 0.2f * std::sin(x * 0.3f) * std::cos(y * 0.23f) + 0.3f * rnd();
                const float g = 0.32f + 0.16f * n;
                grass[size_t(y) * 128 + size_t(x)] =
                    0xFF000000u | uint32_t(255 * g * 0.5f) << 16 | uint32_t(255 * g) << 8 | uint32_t(255 * g * 0.3f);
            }
        if (!ground) ground = MakeTexture(real, grass, 128, 128);
        D3DXMATRIX world, scale, move;
        D3DXMatrixScaling(&scale, size, 0.1f, size);
        D3DXMatrixTranslation(&move, 0.0f, -0.1f, centre);
        D3DXMatrixMultiply(&world, &scale, &move);
        VZ_Rendering::SetZEnable(TRUE);
        VZ_Rendering::SetZWrite(TRUE);
        VZ_Rendering::SetCullMode(D3DCULL_NONE);
        g_xObjectsEffect.SetFrameParameters();
        D3DXMATRIX wvp;
        D3DXMatrixMultiply(&wvp, &world, &camera.xViewProjection);
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kWorldViewProjection).SetMatrix(&wvp);
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kLightDirInObjectSpace)
            .SetFloat3(toSun.x, toSun.y * 9000.0f, toSun.z);
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kObjectTexture).SetTexture(ground);
        shadows.SetEffectMatrices(&world, g_xObjectsEffect);
        ASSERT_TRUE(technique.Begin(0));
        VZ_Rendering::DrawPrimitive2();
        technique.End();
    }
};

TEST_F(TreeFrame, MixedStandNearAndFarOnAPlaneWithShadows)
{
    if (real == nullptr) return;
    const char16_t* names[] = {u"Trees\\OAK.VZM", u"Trees\\PINE.VZM", u"Trees\\PALM.VZM", u"Trees\\BUSH.VZM",
                               u"Trees\\BIRCH.VZM"};
    for (const char16_t* name : names) {
        SpeedTreeObject* m = engine->FindOrLoadModel(name);
        ASSERT_NE(m, nullptr);
        ASSERT_NE(m->m_pxBranchBuffer, nullptr);
        EXPECT_NE(m->GetTexture(0), nullptr) << "bark";
        EXPECT_NE(m->GetTexture(SpeedTreeObject::kSlotBillboard), nullptr) << "billboard atlas";
    }

    // The stand: trees beside the fairway near the camera, a wood far away.
    uint32_t seed = 4242;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float((seed >> 8) & 0xffff) / 65535.0f;
    };
    const struct {
        int kind;
        float x, z;
    } near[] = {{0, -16, 34}, {1, 22, 48},  {2, 11, 22},  {3, -7, 16},   {4, 30, 80}, {1, -30, 70},
                {3, 6, 28},   {2, -18, 55}, {1, 40, 110}, {0, -45, 120}, {3, 16, 40}, {4, 5, 95}};
    for (const auto& t : near) Plant(names[t.kind], t.x, t.z, rnd() * 6.28f, 0.85f + 0.3f * rnd());
    for (int i = 0; i < 160; ++i) {
        const float x = -420.0f + 840.0f * rnd();
        const float z = 430.0f + 350.0f * rnd();
        Plant(names[rnd() < 0.5f ? 1 : rnd() < 0.7f ? 0 : 4], x, z, rnd() * 6.28f, 0.8f + 0.4f * rnd());
    }

    const VZ_SceneCamera& camera =
        Look(VZ_Vector3(0.0f, 3.0f, -12.0f), VZ_Vector3(0.0f, 9.0f, 60.0f), 0.9f, 2500.0f, {-0.55f, 0.75f, -0.35f});
    engine->Update(0.016f, m_afEye);
    for (const auto& m : engine->GetModels())
        for (int i = 0; i < m.second->m_axLists[0].iCount; ++i) {
            m.second->m_axLists[0].vItems[size_t(i)]->AddToList(3);
            m.second->m_axLists[0].vItems[size_t(i)]->AddToList(2);
        }
    engine->ComputeLods(m_afEye, 3, camera.fFieldOfView);
    int billboards = 0, full = 0;
    for (const auto& t : instances) {
        billboards += t->m_iBillboard;
        full += t->m_abLevels[0] == 0 ? 1 : 0;
    }
    EXPECT_GT(billboards, 100);
    EXPECT_GE(full, 4);

    DrawShadowedScene({0.5f, 60.0f, 250.0f}, VZ_AABB(VZ_Vector3(-900, -0.2f, -500), VZ_Vector3(900, 0, 1300)), 900.0f,
                      400.0f, [&] { engine->RenderInstanceListPlain(3); });
    SaveFrame("tree_stand.png");
    EXPECT_GT(engine->GetBillboardDrawCount(), 0);

    // The trees cover part of the view with greens and browns, not the sky colour.
    const std::vector<DWORD> px = RenderTest::ReadBackBuffer(real);
    int green = 0;
    for (DWORD c : px) {
        const int r = int((c >> 16) & 0xff), g = int((c >> 8) & 0xff), b = int(c & 0xff);
        green += (g > r && g > b && g < 200) ? 1 : 0;
    }
    EXPECT_GT(green, int(px.size() / 10));
}

// The editor's "Forest" fills of two strokes beside a fairway, planted through the population
// law into a course's registry and seen from the tee. A wood, not an orchard: each stroke is
// filled more than once with different trees, each fill's spacing range wide (a short minimum
// under a long maximum gives a jitter of most of a cell, so the grid's rows break up) and its
// seed its own, so that the fills' grids do not line up; bushes fill in beneath.
TEST_F(TreeFrame, AForestFillBesideTheFairwaySeenFromTheTee)
{
    if (real == nullptr) return;
    const VZ_ScopedHook hooks(PopulateTreeHooks());
    InstallTreePopulationHooks();
    VZ_EntityRegistry registry(0);
    using Ring = std::initializer_list<std::pair<float, float>>;
    const auto Fill = [&](const char16_t* name, Ring ring, float spacingMin, float spacingMax, float scaleMin,
                          float scaleMax, int seed) {
        VZ_SimpleLine outline(1);
        for (const auto& [x, z] : ring) outline.AddPoint(INT(x * 1000.0f), INT(z * 1000.0f));
        VZ_PopulateParams params;
        params.pxOutline = &outline;
        params.pxRegistry = &registry;
        params.pxTree = PopulateTreeHooks().pfnFind(name);
        params.fSpacingMin = spacingMin;
        params.fSpacingMax = spacingMax;
        params.fScaleMin = scaleMin;
        params.fScaleMax = scaleMax;
        params.iUseRunningGenerator = 0;
        params.iSeed = seed;
        EXPECT_NE(params.pxTree, nullptr) << "a tree the build ships";
        return PopulateArea(params);
    };
    const Ring right = {{14, 5}, {70, 10}, {90, 420}, {24, 400}, {30, 200}};
    const Ring left = {{-16, 0}, {-20, 380}, {-80, 420}, {-75, 15}};
    const int oaks = Fill(u"Trees\\OAK.VZM", right, 4.0f, 26.0f, 0.7f, 1.3f, 2024) +
                     Fill(u"Trees\\BIRCH.VZM", right, 6.0f, 30.0f, 0.6f, 1.2f, 7) +
                     Fill(u"Trees\\BUSH.VZM", right, 5.0f, 25.0f, 0.6f, 1.4f, 31);
    const int pines = Fill(u"Trees\\PINE.VZM", left, 3.0f, 22.0f, 0.7f, 1.3f, 2025) +
                      Fill(u"Trees\\BIRCH.VZM", left, 8.0f, 34.0f, 0.6f, 1.2f, 11) +
                      Fill(u"Trees\\BUSH.VZM", left, 5.0f, 27.0f, 0.6f, 1.4f, 53);
    EXPECT_GT(oaks, 60);
    EXPECT_GT(pines, 60);
    int planted = 0;
    for (VZ_Entity* e : registry.GetEntities())
        if (auto* tree = dynamic_cast<SpeedTreeInstance*>(e)) {
            ++planted;
            tree->AddToList(3);
            tree->AddToList(2);
        }
    EXPECT_EQ(planted, oaks + pines);

    const VZ_SceneCamera& camera =
        Look(VZ_Vector3(0.0f, 1.8f, -6.0f), VZ_Vector3(0.0f, 5.0f, 80.0f), 0.9f, 2500.0f, {-0.5f, 0.8f, -0.4f});
    engine->ComputeLods(m_afEye, 3, camera.fFieldOfView);
    DrawShadowedScene({0.5f, 60.0f, 250.0f}, VZ_AABB(VZ_Vector3(-120, -0.2f, -20), VZ_Vector3(120, 0, 450)), 900.0f,
                      400.0f, [&] { engine->RenderInstanceListPlain(3); });
    SaveFrame("tree_forest_fill.png");

    // Both sides of the view are wooded; the fairway between them is open ground.
    const std::vector<DWORD> px = RenderTest::ReadBackBuffer(real);
    const auto Treeish = [&](UINT x0, UINT x1) {
        int n = 0;
        for (UINT y = kHeight / 4; y < kHeight / 2; ++y)
            for (UINT x = x0; x < x1; ++x) {
                const DWORD c = px[size_t(y) * kWidth + x];
                n += c != 0xFF9CC0E4 ? 1 : 0;  // not the sky's clear colour
            }
        return n;
    };
    const int area = int(kWidth / 5) * int(kHeight / 4);
    EXPECT_GT(Treeish(0, kWidth / 5), area / 3) << "the pines' side";
    EXPECT_GT(Treeish(kWidth * 4 / 5, kWidth), area / 3) << "the oaks' side";
}

TEST_F(TreeFrame, LeafMeshesFillTheirBufferPerLevelAndDrawNearTrees)
{
    if (real == nullptr) return;
    SpeedTreeObject* pine = engine->FindOrLoadModel(u"Trees\\PINE.VZM");
    ASSERT_NE(pine, nullptr);
    // One range per leaf level, meshes on the finest only (coarser levels are cards), in one
    // 32-bit indexed buffer of six arrays: position, normal, (u, v, angle, dimming), wind, three
    // frame vectors, leaf position.
    ASSERT_EQ(int(pine->m_vLeafMeshRanges.size()), pine->m_iNumLeafLevels);
    const SpeedTreeObject::LevelRange& finest = pine->m_vLeafMeshRanges[0];
    EXPECT_EQ(finest.uiStart, 0u);
    EXPECT_GT(finest.uiCount, 0u);
    EXPECT_EQ(finest.uiCount % 3, 0u);
    EXPECT_EQ(finest.uiMax + 1, pine->m_xLeafMeshes.GetVertexCount());
    for (size_t l = 1; l < pine->m_vLeafMeshRanges.size(); ++l) EXPECT_EQ(pine->m_vLeafMeshRanges[l].uiCount, 0u);
    const GeometryBuffer& meshes = pine->m_xLeafMeshes;
    EXPECT_NE(meshes.GetVertexBuffer(), nullptr);
    EXPECT_NE(meshes.GetIndexBuffer(), nullptr);
    EXPECT_EQ(meshes.GetStride(), UINT(4 * (3 + 3 + 4 + 4 + 3 + 3 + 3 + 3)));
    EXPECT_EQ(meshes.GetIndexWidth(), GeometryBuffer::kIndex32);
    EXPECT_GT(pine->m_fLeafRadius, 1.0f);

    // Only the leaves drawn, near: the mesh sprays cover more than the cards alone.
    Look(VZ_Vector3(0.0f, 7.0f, -16.0f), VZ_Vector3(0.0f, 8.0f, 0.0f), 0.9f, 500.0f, {-0.5f, 0.8f, -0.4f});
    SpeedTreeInstance* t = Plant(u"Trees\\PINE.VZM", 0, 0, 0, 1);
    engine->ComputeLods(m_afEye, 0);
    ASSERT_EQ(t->m_abLevels[2], 0);
    engine->m_uiPassMask = SpeedTreeEngineBase::kPassLeaves;
    auto leafPixels = [&] {
        real->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
        real->BeginScene();
        engine->RenderInstanceList(0, 0);
        real->EndScene();
        return CoveredPixels();
    };
    const int withMeshes = leafPixels();
    const std::vector<SpeedTreeObject::LevelRange> ranges = pine->m_vLeafMeshRanges;
    for (auto& r : pine->m_vLeafMeshRanges) r.uiCount = 0;
    const int cardsOnly = leafPixels();
    pine->m_vLeafMeshRanges = ranges;
    EXPECT_GT(cardsOnly, 0);
    EXPECT_GT(withMeshes, cardsOnly + cardsOnly / 10);
}

TEST_F(TreeFrame, CloseUpOfEachKind)
{
    if (real == nullptr) return;
    const struct {
        const char16_t* name;
        float x, z, yaw, scale;
    } trees[] = {{u"Trees\\OAK.VZM", -13, 14, 0.4f, 0.9f}, {u"Trees\\PINE.VZM", 2, 20, 1.0f, 0.9f},
                 {u"Trees\\PALM.VZM", 13, 12, 2.0f, 1.0f}, {u"Trees\\BUSH.VZM", -4, 3, 0.3f, 1.2f},
                 {u"Trees\\BIRCH.VZM", 9, 34, 2.5f, 1.0f}, {u"Trees\\BUSH.VZM", 7, 5, 1.3f, 1.0f}};
    for (const auto& t : trees) Plant(t.name, t.x, t.z, t.yaw, t.scale);
    const VZ_SceneCamera& camera =
        Look(VZ_Vector3(0.0f, 2.5f, -14.0f), VZ_Vector3(0.0f, 7.0f, 20.0f), 1.0f, 1500.0f, {-0.5f, 0.8f, -0.4f});
    engine->ComputeLods(m_afEye, 0, camera.fFieldOfView);
    for (const auto& t : instances) {
        EXPECT_EQ(t->m_iBillboard, 0);
        t->AddToList(2);
    }
    DrawShadowedScene({0.5f, 40.0f, 200.0f}, VZ_AABB(VZ_Vector3(-200, -0.2f, -100), VZ_Vector3(200, 0, 300)), 300.0f,
                      100.0f, [&] { engine->RenderInstanceList(0, 0); });
    SaveFrame("tree_closeup.png");
}

TEST_F(TreeFrame, ThousandTwentyFiveBillboardsInThreeDraws)
{
    if (real == nullptr) return;
    SpeedTreeObject* m = engine->FindOrLoadModel(u"Trees\\PINE.VZM");
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 1025; ++i) {
        SpeedTreeInstance* t = Plant(u"Trees\\PINE.VZM", float(i % 40) * 10.0f, 600.0f + float(i / 40) * 10.0f, 0, 1);
        t->AddToList(3);
    }
    const float camPos[3] = {0, 2, 0};
    engine->ComputeLods(camPos, 3);
    ASSERT_EQ(instances.back()->m_iBillboard, 1);
    real->BeginScene();
    engine->m_uiPassMask = SpeedTreeEngineBase::kPassBillboards;
    engine->RenderPasses(3, 0, 1);
    real->EndScene();
    EXPECT_EQ(engine->GetBillboardDrawCount(), 3);
    engine->m_uiPassMask = 0;
    real->BeginScene();
    engine->RenderPasses(3, 0, 1);
    real->EndScene();
    EXPECT_EQ(engine->GetBillboardDrawCount(), 3);  // untouched: no billboard pass at all
}

// The water's mirror draws its list as billboards only, one batch for the model, whatever detail
// the trees hold for the main view, and leaves that detail and the pass mask as they were;
// with billboards off the trees draw at the levels they hold.
TEST_F(TreeFrame, TheMirrorDrawsBillboardsAndLeavesTheMainViewsLevels)
{
    if (real == nullptr) return;
    ASSERT_NE(engine->FindOrLoadModel(u"Trees\\PINE.VZM"), nullptr);
    for (int i = 0; i < 6; ++i) Plant(u"Trees\\PINE.VZM", float(i) * 6.0f - 15.0f, 25.0f, 0, 1)->AddToList(4);
    const float eye[3] = {0, 2, 0}, ahead[3] = {0, 0, 1};
    engine->ComputeLods(eye, 4);
    ASSERT_EQ(instances.front()->m_iBillboard, 0);
    const uint8_t branchLevel = instances.front()->m_abLevels[0];
    D3DXMATRIX viewProjection;
    D3DXMatrixIdentity(&viewProjection);
    const auto drawsOfMirror = [&] {
        Platform::VZDeviceStateCounters before, after;
        Platform::GetDeviceStateCounters(real, before);
        real->BeginScene();
        engine->RenderSunDimmed(viewProjection, eye, ahead);
        real->EndScene();
        Platform::GetDeviceStateCounters(real, after);
        return after.draws - before.draws;
    };
    const uint32_t mask = engine->m_uiPassMask;
    ASSERT_TRUE(mask & SpeedTreeEngineBase::kPassBillboards);
    EXPECT_EQ(drawsOfMirror(), 1u);
    EXPECT_EQ(engine->GetBillboardDrawCount(), 1);
    EXPECT_EQ(engine->m_uiPassMask, mask);
    for (const auto& t : instances) {
        EXPECT_EQ(t->m_iBillboard, 0);
        EXPECT_EQ(t->m_abLevels[0], branchLevel);
    }

    engine->m_uiPassMask = mask & ~uint32_t(SpeedTreeEngineBase::kPassBillboards);
    EXPECT_GT(drawsOfMirror(), 6u);  // each tree's geometry
    engine->m_uiPassMask = mask;
}

TEST_F(TreeFrame, PreviewAndEditorPassesDrawOneTreeAndCollectMarkedOnes)
{
    if (real == nullptr) return;
    SpeedTreeObject* oak = engine->FindOrLoadModel(u"Trees\\OAK.VZM");
    ASSERT_NE(oak, nullptr);
    const VZ_SceneCamera& camera =
        Look(VZ_Vector3(0.0f, 6.0f, -30.0f), VZ_Vector3(0.0f, 6.0f, 0.0f), 0.9f, 500.0f, {-0.5f, 0.8f, -0.4f});
    const float* camPos = m_afEye;
    auto covered = [&] { return CoveredPixels(); };

    // The object preview: a lent model, drawn and given back.
    real->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
    real->BeginScene();
    const float at[3] = {0, 0, 0}, turn[3] = {0, 0.5f, 0}, scale[3] = {1, 1, 1};
    engine->RenderPreview(camera.xViewProjection, at, turn, scale, oak, 1.0f);
    real->EndScene();
    EXPECT_GT(covered(), int(kWidth * kHeight / 20));
    for (const auto& list : oak->m_axLists) EXPECT_EQ(list.iCount, 0);

    // The editor's pass draws plain trees and collects the selected and highlighted ones,
    // which it draws with their own techniques.
    SpeedTreeInstance* plain = Plant(u"Trees\\OAK.VZM", -8, 0, 0, 1);
    SpeedTreeInstance* selected = Plant(u"Trees\\OAK.VZM", 0, 0, 0, 1);
    SpeedTreeInstance* lit = Plant(u"Trees\\OAK.VZM", 8, 0, 0, 1);
    // A marked tree of a second model: the lists keep every model's marked trees.
    SpeedTreeInstance* selectedBush = Plant(u"Trees\\BUSH.VZM", 4, -6, 0, 1);
    selected->AddFlags(SpeedTreeInstance::kFlagSelected);
    selectedBush->AddFlags(SpeedTreeInstance::kFlagSelected);
    lit->AddFlags(SpeedTreeInstance::kFlagHighlighted);
    engine->ComputeLods(camPos, 0);
    engine->m_pxViewProjection = &camera.xViewProjection;
    real->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
    real->BeginScene();
    engine->RenderInstanceList(0, 1);
    real->EndScene();
    std::vector<SpeedTreeInstance*> marked = engine->GetSelected();
    std::sort(marked.begin(), marked.end());
    std::vector<SpeedTreeInstance*> expected{selected, selectedBush};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(marked, expected);
    ASSERT_EQ(engine->GetHighlighted().size(), 1u);
    EXPECT_EQ(engine->GetHighlighted()[0], lit);
    const int all = covered();
    EXPECT_GT(all, int(kWidth * kHeight / 10));

    // One instance alone covers less than the three.
    real->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
    real->BeginScene();
    engine->RenderInstance(*plain);
    real->EndScene();
    const int one = covered();
    EXPECT_GT(one, 0);
    EXPECT_LT(one, all);
}

TEST_F(TreeFrame, ArchiveTexturesFallBackToDdsAndMakeNoBlackMap)
{
    if (real == nullptr) return;
    // A loose tree in a folder of its own: the description names PNG maps; the archive made of it
    // holds the leaf as DDS and no bark at all.
    engine->m_strObjectsFolder = Platform::ToUtf16(objects.Path());
    {
        std::ofstream f(objects.Join("OAK.SPT"), std::ios::binary);
        f << "VZTREE 1\nkind broadleaf\nseed 11\nsize 42 4\nlimbs 6 2\nleaves 6 7 7\n"
             "branchmap OAK_BARK.PNG\nleafmap OAK_LEAF.PNG\n";
    }
    std::vector<uint32_t> pixels(64 * 64);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8 & 0x3F7F1F);
    for (const char* name : {"OAK_LEAF.DDS", "OAK_BARK.PNG"}) {
        IDirect3DTexture9* t = MakeTexture(real, pixels, 64, 64);
        ASSERT_NE(t, nullptr);
        const bool dds = std::string(name).find(".DDS") != std::string::npos;
        ASSERT_EQ(D3DXSaveTextureToFileW(Platform::ToUtf16(objects.Join(name)).c_str(), dds ? D3DXIFF_DDS : D3DXIFF_PNG,
                                         t, nullptr),
                  D3D_OK);
        t->Release();
    }
    VZ_PellweaveFile out;
    ASSERT_TRUE(out.AddFile(Platform::ToUtf16(objects.Join("OAK.SPT")).c_str(), u"OAK.SPT"));
    ASSERT_TRUE(out.AddFile(Platform::ToUtf16(objects.Join("OAK_LEAF.DDS")).c_str(), u"OAK_LEAF.DDS"));
    out.SetOutputPath(Platform::ToUtf16(objects.Join("PACKED.VZM")).c_str());
    ASSERT_TRUE(out.Write());
    SpeedTreeObject* packed = engine->FindOrLoadModel(u"PACKED.VZM");
    ASSERT_NE(packed, nullptr);
    EXPECT_NE(packed->GetTexture(SpeedTreeObject::kSlotLeaf), nullptr);
    EXPECT_EQ(packed->GetTexture(0), nullptr);  // OAK_BARK is not in the archive
    EXPECT_EQ(packed->GetTexture(1), nullptr);  // no stand-in map from an archive

    // From files the unnamed second branch map gets its black stand-in.
    SpeedTreeObject* loose = engine->FindOrLoadModel(u"OAK.SPT");
    ASSERT_NE(loose, nullptr);
    EXPECT_NE(loose->GetTexture(0), nullptr);
    EXPECT_NE(loose->GetTexture(1), nullptr);
}

}  // namespace
}  // namespace VZR
