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
#include "scenery/Zorvik2SpeedTreeEngine.h"

namespace VZR {
namespace {

constexpr UINT kWidth = 640, kHeight = 400;

const char* const kDescriptions[][2] = {
    {"OAK.SPT", "VZTREE 1\nkind broadleaf\nseed 11\nsize 42 4\ntrunk 1.5 0.32\nlimbs 9 3\nleaves 9 7 7\n"
                "lods 3\nimages 8\nbranchmap OAK_BARK.PNG\nleafmap OAK_LEAF.PNG\nbillboardmap OAK_BB.PNG\n"
                "branchcolour 0.95 0.9 0.85\nleafcolour 0.95 1 0.9\nambient 0.45\ncollision capsule 0 0 0 1.5 14\n"},
    {"PINE.SPT", "VZTREE 1\nkind conifer\nseed 5\nsize 55 5\ntrunk 1.1 0.18\nlimbs 22 0\nleaves 7 6 5\n"
                 "lods 3\nimages 8\nbranchmap PINE_BARK.PNG\nleafmap PINE_LEAF.PNG\nbillboardmap PINE_BB.PNG\n"
                 "ambient 0.4\ncollision capsule 0 0 0 1.1 50\n"},
    {"PALM.SPT", "VZTREE 1\nkind palm\nseed 3\nsize 36 3\ntrunk 0.8 0.9\nlimbs 0 0\nleaves 0 1 1\nfronds 11 14\n"
                 "lods 3\nimages 8\nbranchmap PALM_BARK.PNG\nfrondmap PALM_FROND.PNG\nbillboardmap PALM_BB.PNG\n"
                 "ambient 0.45\n"},
    {"BUSH.SPT", "VZTREE 1\nkind bush\nseed 9\nsize 9 1\ntrunk 0.35 0.05\nlimbs 7 2\nleaves 6 2.6 2.6\n"
                 "lods 3\nimages 8\nbranchmap BUSH_BARK.PNG\nleafmap BUSH_LEAF.PNG\nbillboardmap BUSH_BB.PNG\n"
                 "ambient 0.5\n"},
};

IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, const std::vector<uint32_t>& px, UINT w, UINT h)
{
    IDirect3DTexture9* t = nullptr;
    if (FAILED(device->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr))) return nullptr;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(t->LockRect(0, &locked, nullptr, 0))) {
        for (UINT y = 0; y < h; ++y)
            std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, px.data() + size_t(y) * w, w * 4);
        t->UnlockRect(0);
    }
    return t;
}

bool SavePng(IDirect3DDevice9* device, const std::string& path, const std::vector<uint32_t>& px, UINT w, UINT h)
{
    IDirect3DTexture9* t = MakeTexture(device, px, w, h);
    if (!t) return false;
    const HRESULT hr = D3DXSaveTextureToFileW(Platform::ToUtf16(path).c_str(), D3DXIFF_PNG, t, nullptr);
    t->Release();
    return SUCCEEDED(hr);
}

class TreeFrame : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false, kWidth, kHeight);
        if (real == nullptr) return;
        RenderEffect::SetShaderModel(2);
        SetShadowMapCount(2);
        ASSERT_TRUE(RenderTest::BuildEffectsArchive(RenderTest::MakeTestFolder("tree_frame")));
        textures = std::make_unique<VZ_TextureManager>();
        WriteContent();
        engine = std::make_unique<Zorvik2SpeedTreeEngine>();
        engine->m_strObjectsFolder = Platform::ToUtf16(objects.Path());
        SpeedTreeEngineParams params;
        params.pxVertexStream = &stream;
        ASSERT_EQ(engine->Initialise(params), 1);
        ASSERT_FALSE(engine->GetEffect().Current(SpeedTreeRenderEffect::kKindBranches).IsEmpty());
    }
    void TearDown() override
    {
        instances.clear();
        if (engine) engine->Shutdown();
        engine.reset();
        g_xObjectsEffect.Release();
        if (ground) ground->Release();
        if (textures) textures->ReleaseAll();
        textures.reset();
        SetShadowMapCount(0);
        RenderEffect::SetShaderModel(0);
        SetSceneLightDirection({0.0f, -1.0f, 0.0f});
        SetSceneCamera(VZ_SceneCamera());
        RenderTest::RenderingFixture::TearDown();
    }

    void WriteContent()
    {
        using namespace SpeedTreeTextures;
        const float oak[3] = {0.42f, 0.34f, 0.27f}, pine[3] = {0.45f, 0.3f, 0.22f}, palm[3] = {0.55f, 0.48f, 0.38f};
        ASSERT_TRUE(SavePng(real, objects.Join("OAK_BARK.PNG"), PaintBark(128, 1, oak), 128, 128));
        ASSERT_TRUE(SavePng(real, objects.Join("PINE_BARK.PNG"), PaintBark(128, 2, pine), 128, 128));
        ASSERT_TRUE(SavePng(real, objects.Join("PALM_BARK.PNG"), PaintBark(128, 3, palm), 128, 128));
        ASSERT_TRUE(SavePng(real, objects.Join("BUSH_BARK.PNG"), PaintBark(64, 4, oak), 64, 64));
        ASSERT_TRUE(
            SavePng(real, objects.Join("OAK_LEAF.PNG"), PaintLeafCluster(128, 5, LeafStyle::Broadleaf), 128, 128));
        ASSERT_TRUE(
            SavePng(real, objects.Join("PINE_LEAF.PNG"), PaintLeafCluster(128, 6, LeafStyle::Needles), 128, 128));
        ASSERT_TRUE(SavePng(real, objects.Join("BUSH_LEAF.PNG"), PaintLeafCluster(128, 7, LeafStyle::Bush), 128, 128));
        ASSERT_TRUE(SavePng(real, objects.Join("PALM_FROND.PNG"), PaintFrond(64, 256, 8), 64, 256));
        for (const auto& d : kDescriptions) {
            std::ofstream f(objects.Join(d[0]), std::ios::binary);
            f << d[1];
        }
    }

    // Draws the model from each of its 360-degree directions into a cell of the back buffer
    // and packs the cells into its billboard atlas, then reloads the model's textures.
    void RenderAtlas(SpeedTreeObject& model, const std::string& file)
    {
        const int images = model.m_iNumImages;
        const float w = std::max(model.m_afMax[0] - model.m_afMin[0], model.m_afMax[2] - model.m_afMin[2]);
        const float h = model.m_afMax[1];
        const UINT cellH = 128, cellW = UINT(std::clamp(std::round(128.0f * w / h), 32.0f, 256.0f));
        std::vector<uint32_t> atlas(size_t(cellW) * images * cellH, 0);
        const float origin[3] = {0, 0, 0};
        SpeedTreeInstance one(engine.get(), origin);
        one.SetModel(&model, 6);
        engine->m_iFrameCounter = 0;
        one.SetLod(1.0f);
        const uint32_t mask = engine->m_uiPassMask;
        engine->m_uiPassMask =
            SpeedTreeEngineBase::kPassBranches | SpeedTreeEngineBase::kPassFronds | SpeedTreeEngineBase::kPassLeaves;
        VZ_BaseEffectUsesShadow::SetShadowScalarAll(0.0f);
        engine->GetEffect().SelectTechniqueSet(1);
        const DWORD key = 0xFF00FF00u;
        for (int i = 0; i < images; ++i) {
            const float theta = 6.2831853f * float(i) / float(images);
            const D3DXVECTOR3 dir(-std::cos(theta), 0.0f, std::sin(theta));
            const D3DXVECTOR3 at(0.0f, h * 0.5f, 0.0f);
            const D3DXVECTOR3 eye(at.x - dir.x * 200.0f, at.y, at.z - dir.z * 200.0f);
            const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
            D3DXMATRIX view, proj, vp;
            D3DXMatrixLookAtLH(&view, &eye, &at, &up);
            D3DXMatrixOrthoOffCenterLH(&proj, -w * 0.5f, w * 0.5f, -h * 0.5f, h * 0.5f, 1.0f, 400.0f);
            D3DXMatrixMultiply(&vp, &view, &proj);
            const float e[3] = {eye.x, eye.y, eye.z}, d[3] = {dir.x, dir.y, dir.z};
            CSpeedTreeRT::SetCamera(e, d);
            engine->GetEffect().SetCameraAngles();
            engine->m_pxViewProjection = &vp;
            D3DVIEWPORT9 viewport{0, 0, cellW, cellH, 0.0f, 1.0f};
            real->SetViewport(&viewport);
            real->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, key, 1.0f, 0);
            real->BeginScene();
            engine->RenderInstanceListPlain(6);
            real->EndScene();
            const std::vector<DWORD> px = RenderTest::ReadBackBuffer(real);
            for (UINT y = 0; y < cellH; ++y)
                for (UINT x = 0; x < cellW; ++x) {
                    const DWORD c = px[size_t(y) * kWidth + x];
                    atlas[size_t(y) * cellW * images + size_t(i) * cellW + x] =
                        (c & 0x00FFFFFFu) == (key & 0x00FFFFFFu) ? 0x00284A1Eu : (c | 0xFF000000u);
                }
        }
        D3DVIEWPORT9 full{0, 0, kWidth, kHeight, 0.0f, 1.0f};
        real->SetViewport(&full);
        VZ_BaseEffectUsesShadow::SetShadowScalarAll(1.0f);
        engine->m_uiPassMask = mask;
        one.DetachModel();
        ASSERT_TRUE(SavePng(real, objects.Join(file), atlas, cellW * UINT(images), cellH));
        model.ReleaseTextures();
        model.LoadTexturesFromFolder(Platform::ToUtf16(objects.Path() + "/"));
    }

    SpeedTreeInstance* Plant(const char16_t* name, float x, float z, float yaw, float scale)
    {
        JXMPlacedSPT r;
        r.SetName(name);
        r.m_xData.afPosition[0] = x;
        r.m_xData.afPosition[2] = z;
        r.m_xData.afRotation[1] = yaw;
        r.m_xData.afScale[0] = r.m_xData.afScale[1] = r.m_xData.afScale[2] = scale;
        instances.push_back(std::make_unique<SpeedTreeInstance>(engine.get(), r, 0));
        return instances.back().get();
    }

    TestSupport::ScopedTempFolder objects{"vz-tree-frame"};
    std::unique_ptr<VZ_TextureManager> textures;
    std::unique_ptr<Zorvik2SpeedTreeEngine> engine;
    SpeedTreeVertexStreamV1 stream;
    std::vector<std::unique_ptr<SpeedTreeInstance>> instances;
    IDirect3DTexture9* ground = nullptr;
};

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

TEST_F(TreeFrame, MixedStandNearAndFarOnAPlaneWithShadows)
{
    if (real == nullptr) return;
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
    for (int i = 0; i < 160; ++i) {
        const float x = -420.0f + 840.0f * rnd();
        const float z = 430.0f + 350.0f * rnd();
        Plant(names[rnd() < 0.55f ? 1 : 0], x, z, rnd() * 6.28f, 0.8f + 0.4f * rnd());
    }

    const VZ_Vector3 eye(0.0f, 3.0f, -12.0f), target(0.0f, 9.0f, 60.0f);
    SetSceneCamera(VZ_SceneCamera::LookAt(eye, target, 0.9f, float(kWidth) / float(kHeight), 0.5f, 2500.0f));
    VZ_Vector3 toSun(-0.55f, 0.75f, -0.35f);
    toSun.Normalise();
    SetSceneLightDirection(-toSun);
    SetSceneAmbientColour(0xFF606A74);
    const VZ_SceneCamera& camera = GetSceneCamera();
    const float camPos[3] = {eye.x, eye.y, eye.z};
    const float camDir[3] = {camera.vForward.x, camera.vForward.y, camera.vForward.z};
    CSpeedTreeRT::SetCamera(camPos, camDir);
    engine->m_pxViewProjection = &camera.xViewProjection;
    const float wind[3] = {1.0f, 0.0f, 0.3f};
    engine->SetWind(wind, 0.3f);
    engine->Update(0.5f, camPos);
    engine->Update(0.016f, camPos);
    for (const auto& m : engine->GetModels())
        for (int i = 0; i < m.second->m_axLists[0].iCount; ++i) {
            m.second->m_axLists[0].vItems[size_t(i)]->AddToList(3);
            m.second->m_axLists[0].vItems[size_t(i)]->AddToList(2);
        }
    engine->ComputeLods(camPos, 3, camera.fFieldOfView);
    int billboards = 0, full = 0;
    for (const auto& t : instances) {
        billboards += t->m_iBillboard;
        full += t->m_abLevels[0] == 0 ? 1 : 0;
    }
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
            grass[size_t(y) * 128 + size_t(x)] =
                0xFF000000u | uint32_t(255 * g * 0.5f) << 16 | uint32_t(255 * g) << 8 | uint32_t(255 * g * 0.3f);
        }
    ground = MakeTexture(real, grass, 128, 128);
    D3DXMATRIX world, scale, move;
    D3DXMatrixScaling(&scale, 900.0f, 0.1f, 900.0f);
    D3DXMatrixTranslation(&move, 0.0f, -0.1f, 400.0f);
    D3DXMatrixMultiply(&world, &scale, &move);

    VZ_ShadowMapManager shadows(std::vector<float>{0.5f, 60.0f, 250.0f}, 1, 18);
    StandHook hook;
    hook.engine = engine.get();
    std::vector<VZ_Entity*> none;
    ShadowRenderRequest request;
    request.xSceneBox = VZ_AABB(VZ_Vector3(-900, -0.2f, -500), VZ_Vector3(900, 0, 1300));
    request.pxEntities = &none;
    request.pxTrees = &hook;

    ASSERT_EQ(real->BeginScene(), D3D_OK);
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
    g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kLightDirInObjectSpace).SetFloat3(toSun.x, toSun.y * 9000.0f, toSun.z);
    g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kObjectTexture).SetTexture(ground);
    shadows.SetEffectMatrices(&world, g_xObjectsEffect);
    ASSERT_TRUE(technique.Begin(0));
    VZ_Rendering::DrawPrimitive2();
    technique.End();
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
        green += (g > r && g > b && g < 200) ? 1 : 0;
    }
    EXPECT_GT(green, int(px.size() / 10));
}

TEST_F(TreeFrame, ThousandTwentyFiveBillboardsInThreeDraws)
{
    if (real == nullptr) return;
    SpeedTreeObject* m = engine->FindOrLoadModel(u"PINE.SPT");
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 1025; ++i) {
        SpeedTreeInstance* t = Plant(u"PINE.SPT", float(i % 40) * 10.0f, 600.0f + float(i / 40) * 10.0f, 0, 1);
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
    EXPECT_EQ(engine->GetBillboardDrawCount(), 3); // untouched: no billboard pass at all
}

TEST_F(TreeFrame, ArchiveTexturesFallBackToDdsAndMakeNoBlackMap)
{
    if (real == nullptr) return;
    // The description names PNG maps; the archive holds the leaf as DDS and no bark at all.
    IDirect3DTexture9* leaf =
        MakeTexture(real, SpeedTreeTextures::PaintLeafCluster(64, 1, SpeedTreeTextures::LeafStyle::Broadleaf), 64, 64);
    ASSERT_NE(leaf, nullptr);
    ASSERT_EQ(
        D3DXSaveTextureToFileW(Platform::ToUtf16(objects.Join("OAK_LEAF.DDS")).c_str(), D3DXIFF_DDS, leaf, nullptr),
        D3D_OK);
    leaf->Release();
    VZ_PellweaveFile out;
    ASSERT_TRUE(out.AddFile(Platform::ToUtf16(objects.Join("OAK.SPT")).c_str(), u"OAK.SPT"));
    ASSERT_TRUE(out.AddFile(Platform::ToUtf16(objects.Join("OAK_LEAF.DDS")).c_str(), u"OAK_LEAF.DDS"));
    out.SetOutputPath(Platform::ToUtf16(objects.Join("PACKED.VZM")).c_str());
    ASSERT_TRUE(out.Write());
    SpeedTreeObject* packed = engine->FindOrLoadModel(u"PACKED.VZM");
    ASSERT_NE(packed, nullptr);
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
