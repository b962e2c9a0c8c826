// Reflective water: the oblique clip projection, the mirror pass's target handling and device
// loss, and a lake on the headless device mirroring the sky and a tree line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "course/VZ_WaterManager.h"
#include "features/VZ_Line.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_WaterMarker.h"
#include "features/VZ_WaterSurfaceHooks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "platform/VZPlatformText.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "render/GeometryBuffer.h"
#include "render/RenderEffect.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_StandardEffects.h"
#include "scenery/trees/SpeedTreeTestStand.h"
#include "scenery/VZ_GroundTestSupport.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "scenery/sky/VZ_Panorama.h"
#include "scenery/sky/VZ_PanoramaSettings.h"
#include "scenery/sky/VZ_PointSpriteManager.h"
#include "scenery/sky/VZ_Sky.h"
#include "scenery/sky/VZ_SkyDesc.h"
#include "scenery/sky/VZ_SkySettings.h"
#include "scenery/water/VZ_NormalMappedWater.h"

namespace VZR {
namespace {

// Multiplies a row vector by view times projection and leaves out the divide by w. The tests need
// this raw clip-space form: the sign of z says which side of the near plane a point lies on, and
// the sign of w whether it is in front of the eye.
D3DXVECTOR4 Project(const D3DXVECTOR3& p, const D3DXMATRIX& view, const D3DXMATRIX& projection)
{
    D3DXMATRIX vp;
    D3DXMatrixMultiply(&vp, &view, &projection);
    const float x = p.x, y = p.y, z = p.z;
    return D3DXVECTOR4(x * vp._11 + y * vp._21 + z * vp._31 + vp._41, x * vp._12 + y * vp._22 + z * vp._32 + vp._42,
                       x * vp._13 + y * vp._23 + z * vp._33 + vp._43, x * vp._14 + y * vp._24 + z * vp._34 + vp._44);
}

TEST(VZ_NormalMappedWater, ObliqueProjectionPutsTheNearPlaneOnTheWater)
{
    // UpdateReflectionMatrices writes into the scene camera, which outlives this test, so the
    // camera is saved here and put back at the end.
    const VZ_SceneCamera kept = GetSceneCamera();
    const struct {
        const char* name;
        D3DXVECTOR3 eye, at;
        float height;
    } cases[] = {
        {"looking across", {0, 6, -20}, {0, 2, 40}, 0.0f},
        {"looking down", {5, 30, -10}, {0, 0, 30}, 2.5f},
        {"straight ahead at the level", {-3, 4, 0}, {-3, 4, 50}, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VZ_SceneCamera cam = VZ_SceneCamera::LookAt(
            VZ_Vector3(c.eye.x, c.eye.y, c.eye.z), VZ_Vector3(c.at.x, c.at.y, c.at.z), 1.0f, 1.5f, 0.5f, 3000.0f);
        // Set before the projection is altered: the comparison below reads the result back from
        // this scene camera, not from the local copy.
        SetSceneCamera(cam);
        // The mirror pass's view: the world reflected through the water, then the camera.
        const D3DXPLANE plane(0.0f, 1.0f, 0.0f, -c.height);
        D3DXMATRIX reflection, mirrored;
        // For a level plane at height h the reflection sends y to 2h - y. At h = 2.5 a point at
        // 5.5 lands at -0.5.
        D3DXMatrixReflect(&reflection, &plane);
        // Vectors are rows, so the matrix applied first stands on the left: the world is mirrored,
        // then seen by the unmoved camera. The points projected below are therefore given in
        // unmirrored world space.
        D3DXMatrixMultiply(&mirrored, &reflection, &cam.xView);
        const D3DXMATRIX m = VZ_NormalMappedWater::UpdateReflectionMatrices(mirrored, cam.xProjection, plane);
        // The result is the camera's projection now.
        EXPECT_EQ(std::memcmp(&GetSceneCamera().xProjection, &m, sizeof m), 0);
        // Nine columns of points per camera, each taken on the water and 3 units to either side.
        // Direct3D keeps 0 <= z <= w, so clip z must be zero on the plane, positive above it and
        // negative below.
        for (float x : {-10.0f, 0.0f, 12.0f})
            for (float z : {20.0f, 45.0f, 90.0f}) {
                const D3DXVECTOR4 on = Project({x, c.height, z}, mirrored, m);
                const D3DXVECTOR4 above = Project({x, c.height + 3.0f, z}, mirrored, m);
                const D3DXVECTOR4 below = Project({x, c.height - 3.0f, z}, mirrored, m);
                // With w at or below zero the quotient z / w has no meaning as a depth, so the
                // point is passed over.
                if (on.w <= 0.0f) continue;  // behind the eye
                EXPECT_NEAR(on.z / on.w, 0.0f, 1e-3f);
                EXPECT_GT(above.z, 0.0f);  // kept: it is what the water mirrors
                EXPECT_LT(below.z, 0.0f);  // clipped: under the water
            }
    }
    // A plane facing the eye (a = b = 0 in view space): only c and d scale the column.
    D3DXMATRIX view, projection;
    D3DXMatrixIdentity(&view);
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 0.5f, 100.0f);
    // With an identity view the plane is z = 5 in view space, which lets the new third column be
    // worked out by hand.
    const D3DXMATRIX m =
        VZ_NormalMappedWater::UpdateReflectionMatrices(view, projection, D3DXPLANE(0.0f, 0.0f, 1.0f, -5.0f));
    // With near 0.5 and far 100, _33 is about 1.00503 and _43 about -0.50251, so qw is 0.01 and s
    // is 1 / 0.95, about 1.0526. Depth is then s * (z - 5): zero on the plane at z = 5, and at z =
    // 100 it equals w, so the far plane stays where it was along this axis.
    const float qw = (1.0f - projection._33) / projection._43;
    const float s = 1.0f / (1.0f - 5.0f * qw);
    EXPECT_FLOAT_EQ(m._13, 0.0f);
    EXPECT_FLOAT_EQ(m._23, 0.0f);
    EXPECT_FLOAT_EQ(m._33, s);
    EXPECT_FLOAT_EQ(m._43, -5.0f * s);
    const D3DXVECTOR4 p = Project({0.3f, -0.2f, 5.0f}, view, m);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    // The camera saved at the top goes back, so later tests don't inherit the oblique projection.
    SetSceneCamera(kept);
}

class MirrorPass : public RenderTest::RenderingFixture {};

// COM gives no direct way to read a reference count, but Release returns the count left. Adding
// one reference and dropping it again reports the count and leaves it unchanged.
ULONG References(IDirect3DSurface9* p)
{
    p->AddRef();
    return p->Release();
}

TEST_F(MirrorPass, DrawsIntoTheMirrorAndRestoresTheTargetsOnce)
{
    SetUpModule(false, 64, 64);
    if (real == nullptr) return;
    VZ_EntityRegistry registry(0);
    // Height 1.5 gives the plane y - 1.5 = 0, hence the d of -1.5 checked below. The four floats
    // after the height are minimum x, minimum z, maximum x and maximum z.
    auto water = std::make_unique<VZ_NormalMappedWater>(&registry, 1.5f, -10.0f, -20.0f, 30.0f, 40.0f);
    ASSERT_NE(water->GetMirrorTexture(), nullptr);
    EXPECT_EQ(water->GetType(), VZ_ENTITY_TYPE_WATER_SURFACE);
    EXPECT_FALSE(water->HasFlags(VZ_ENTITY_PLACED));
    EXPECT_FLOAT_EQ(water->GetPlane().d, -1.5f);

    IDirect3DSurface9 *target = nullptr, *depth = nullptr;
    ASSERT_EQ(real->GetRenderTarget(0, &target), D3D_OK);
    ASSERT_EQ(real->GetDepthStencilSurface(&depth), D3D_OK);
    // GetRenderTarget and GetDepthStencilSurface each add a reference, so these baselines include
    // the test's own two. They are taken once the water exists, so that a later difference comes
    // from the mirror pass or from the water's release.
    const ULONG targetRefs = References(target), depthRefs = References(depth);

    // The callback is a plain function pointer, which a lambda can only become when it captures
    // nothing. Statics carry its findings out, and they are reset here because they keep their
    // values if the test runs again in the same process.
    static int s_iCalls;
    static IDirect3DSurface9* s_pxDrawnInto;
    static float s_fHeight;
    s_iCalls = 0;
    s_pxDrawnInto = nullptr;
    VZ_NormalMappedWater::SetReflectedWorldRender(
        [](VZ_NormalMappedWater& w, const D3DXMATRIX& reflection, float height, const D3DXPLANE&) {
            ++s_iCalls;
            s_fHeight = height;
            IDirect3DSurface9* now = nullptr;
            VZ_Rendering::GetDevice()->GetRenderTarget(0, &now);
            // The reference is dropped at once, so this pointer serves only for comparing
            // identities and is never dereferenced.
            s_pxDrawnInto = now;
            now->Release();
            // The reflection takes a point at height + 2 to height - 2.
            EXPECT_FLOAT_EQ(2.0f * height * 1.0f - (height + 2.0f), reflection._22 * (height + 2.0f) + reflection._42);
        });
    real->BeginScene();
    water->RenderReflection();
    real->EndScene();
    EXPECT_EQ(s_iCalls, 1);
    EXPECT_FLOAT_EQ(s_fHeight, 1.5f);
    IDirect3DSurface9* mirror = nullptr;
    // GetSurfaceLevel also adds a reference, released after the comparison. Equal pointers show
    // that the callback ran with level 0 of the mirror texture as the target.
    water->GetMirrorTexture()->GetSurfaceLevel(0, &mirror);
    EXPECT_EQ(s_pxDrawnInto, mirror);
    mirror->Release();

    IDirect3DSurface9 *targetAfter = nullptr, *depthAfter = nullptr;
    real->GetRenderTarget(0, &targetAfter);
    real->GetDepthStencilSurface(&depthAfter);
    EXPECT_EQ(targetAfter, target);
    EXPECT_EQ(depthAfter, depth);
    // These two references must go before the counts are read, or each count would stand one above
    // its baseline.
    targetAfter->Release();
    depthAfter->Release();
    // Nothing held back, nothing released twice.
    EXPECT_EQ(References(target), targetRefs);
    EXPECT_EQ(References(depth), depthRefs);

    // Lost and restored: the mirror comes back once; a restore without a loss does nothing.
    water->InvalidateDeviceObjects();
    EXPECT_EQ(water->GetMirrorTexture(), nullptr);
    s_iCalls = 0;
    // With no mirror there is nothing to draw into, so the callback must not run.
    water->RenderReflection();  // only swaps the targets
    EXPECT_EQ(s_iCalls, 0);
    water->RestoreDeviceObjects();
    IDirect3DTexture9* restored = water->GetMirrorTexture();
    ASSERT_NE(restored, nullptr);
    water->RestoreDeviceObjects();
    EXPECT_EQ(water->GetMirrorTexture(), restored);
    // The callback is static and would otherwise stay installed after this test.
    VZ_NormalMappedWater::SetReflectedWorldRender(nullptr);
    water.reset();
    // Counted again once the water is destroyed, while the test still holds its own reference and
    // the surface is sure to be alive.
    EXPECT_EQ(References(target), targetRefs);
    target->Release();
    depth->Release();
}

// The course's water mesh samples the sun's shadow maps with the matrices of the maps drawn
// this frame, not with whatever an earlier pass left in the water effect.
TEST_F(MirrorPass, TheWaterMeshTakesTheShadowMapsMatrices)
{
    SetUpModule(false, 64, 64);
    if (real == nullptr) return;
    RenderEffect::SetShaderModel(2);
    SetShadowMapCount(1);
    ASSERT_TRUE(RenderTest::BuildEffectsArchive(RenderTest::MakeTestFolder("water_mesh_shadows")));
    g_xWaterEffect.LoadFromArchive(u"Water.FX", 0);
    RenderEffectParameter& light = g_xWaterEffect.Shadow(VZ_BaseEffectUsesShadow::kLightMatrix1);
    // The reads below go through this handle, so an effect without the parameter must stop the
    // test here.
    ASSERT_FALSE(light.IsEmpty());
    VZ_WaterManager mesh;
    const float a[6] = {0, 0, 0, 0, 1, 0}, b[6] = {10, 0, 0, 0, 1, 0}, c[6] = {0, 0, 10, 0, 1, 0};
    mesh.AddTriangle(0xFF3060A0u, a, b, c);
    mesh.BuildMesh();
    mesh.FinishMesh();
    // Two split distances, 0.1 and 80, bound a single slice. The manager must exist before the
    // mesh is drawn; the mesh isn't handed it and has to find the matrices itself.
    VZ_ShadowMapManager shadows(std::vector<float>{0.1f, 80.0f}, 1, 18);
    ASSERT_EQ(shadows.GetSliceCount(), 1);

    auto read = [&light] {
        std::vector<float> m(16);
        light.pxEffect->GetFloatArray(light.hParameter, m.data(), 16);
        return m;
    };
    // A scaling by 7 stands for what an earlier pass left behind. If drawing doesn't write the
    // parameter, the sevens are still there when it is read back.
    D3DXMATRIX stale;
    D3DXMatrixScaling(&stale, 7.0f, 7.0f, 7.0f);
    light.SetMatrix(&stale);
    real->BeginScene();
    mesh.DrawWaterSurfaces();
    real->EndScene();
    // Read before the expected matrix is set, since both use the same parameter. Sending the
    // expected matrix through the same setter and reader means that any change of layout on the
    // way affects both sides alike, so the floats can be compared exactly.
    const std::vector<float> drawn = read();
    light.SetMatrix(&shadows.GetSlice(0).xTextureMatrix);
    EXPECT_EQ(drawn, read()) << "the shadow map's world-to-map matrix, as the other shadowed effects get it";
    g_xWaterEffect.Release();
    SetShadowMapCount(0);
}

// --- The lake ------------------------------------------------------------------------------------

constexpr UINT kWidth = 960, kHeight = 540;
const std::string kGameDir = VZ_GAME_DIR;

using GroundTest::GroundVertex;

class LakeFrame : public TreeTest::TreeStandFixture {
protected:
    void SetUp() override { SetUpStand(kWidth, kHeight); }
    void TearDown() override
    {
        // Without a device the test body returns at once and has loaded nothing, so only the base
        // class has work to do.
        if (real != nullptr) {
            VZ_NormalMappedWater::SetReflectedWorldRender(nullptr);
            VZ_NormalMappedWater::ReleaseTextures();
            VZ_CloudLayer::ReleaseTexture();
            ReleaseTextureRef(scenery.pxTexture);
            panorama.ReleaseModel();
            sky.Release();
            ReleaseTextureRef(grass);
            g_xSkyEffect.Release();
            g_xWaterEffect.Release();
            VZ_PointSpriteManager::Shutdown();
            // The model manager goes after the panorama has given its model back, and all of this
            // comes before the base fixture takes down the stand.
            models.reset();
        }
        TreeStandFixture::TearDown();
    }

    // The banks: grass from the lake's edge out to the horizon, a little above the water.
    void BuildGround(const std::vector<VZ_Vector3>& edge)
    {
        const size_t n = edge.size();
        const VZ_Vector3 centre(0.0f, 0.0f, 70.0f);
        auto put = [&](const VZ_Vector3& p, float shade) {
            // Green carries the full shade, with red and blue a little lower. A shade of 0.55
            // gives red 129, green 140 and blue 119, so the colour is 0xFF818C77.
            const DWORD c =
                0xFF000000u | DWORD(255 * shade * 0.92f) << 16 | DWORD(255 * shade) << 8 | DWORD(255 * shade * 0.85f);
            // Texture coordinates follow world x and z, growing by one every 9 units, so
            // neighbouring triangles join without a seam.
            ground.push_back({p.x, p.y, p.z, c, p.x / 9.0f, p.z / 9.0f});
        };
        for (size_t i = 0; i < n; ++i) {
            // The modulo joins the last outline point to the first and closes the ring. Each
            // corner is pushed away from the centre by a fraction of its distance: at 60 units
            // out, the factor 30 reaches 1860, still within the far plane of 3000. The innermost
            // corners lie 0.25 under the water level, so the bank passes through the surface and
            // leaves no gap at the shore.
            const VZ_Vector3 a = edge[i], b = edge[(i + 1) % n];
            // Three rings: the wet edge, the bank top, the far field.
            const VZ_Vector3 rings[2][4] = {
                {VZ_Vector3(a.x, -0.25f, a.z), a + (a - centre) * 0.03f + VZ_Vector3(0, 0.15f, 0),
                 a + (a - centre) * 0.5f + VZ_Vector3(0, 0.4f, 0), a + (a - centre) * 30.0f + VZ_Vector3(0, 0.4f, 0)},
                {VZ_Vector3(b.x, -0.25f, b.z), b + (b - centre) * 0.03f + VZ_Vector3(0, 0.15f, 0),
                 b + (b - centre) * 0.5f + VZ_Vector3(0, 0.4f, 0), b + (b - centre) * 30.0f + VZ_Vector3(0, 0.4f, 0)}};
            const float shades[4] = {0.55f, 0.8f, 0.95f, 0.95f};
            // Each pass fills the strip between two neighbouring rows with two triangles. An
            // outline of 48 points gives 48 * 3 * 6 = 864 vertices.
            for (int r = 0; r < 3; ++r) {
                put(rings[0][r], shades[r]);
                put(rings[1][r], shades[r]);
                put(rings[1][r + 1], shades[r + 1]);
                put(rings[0][r], shades[r]);
                put(rings[1][r + 1], shades[r + 1]);
                put(rings[0][r + 1], shades[r + 1]);
            }
        }
    }

    void DrawGround() { GroundTest::DrawGround(real, ground, grass); }

public:
    // Everything above the water, with the current scene camera.
    void DrawWorld()
    {
        // Everything is taken from the scene camera, so the same function serves the mirror and
        // the main view; the caller sets the camera first.
        const VZ_SceneCamera& cam = GetSceneCamera();
        VZ_Rendering::SetTransform(D3DTS_VIEW, &cam.xView);
        VZ_Rendering::SetTransform(D3DTS_PROJECTION, &cam.xProjection);
        sky.RenderSkyDome();
        sky.RenderClouds();
        panorama.RenderAtFarPlane(false);
        DrawGround();
        const float eye[3] = {cam.vPosition.x, cam.vPosition.y, cam.vPosition.z};
        const float dir[3] = {cam.vForward.x, cam.vForward.y, cam.vForward.z};
        // The tree library keeps its own camera, so it must be told the eye and direction again
        // for each pass.
        CSpeedTreeRT::SetCamera(eye, dir);
        engine->GetEffect().SetCameraAngles();
        engine->m_pxViewProjection = &cam.xViewProjection;
        // A mirror reverses the winding of every triangle, so one culling direction couldn't suit
        // both passes.
        VZ_Rendering::SetCullMode(D3DCULL_NONE);
        engine->GetEffect().SelectTechniqueSet(1);
        engine->RenderInstanceListPlain(3);
    }

protected:
    VZ_SkySettings settings;
    VZ_Sky sky;
    VZ_PanoramaSettings scenery;
    VZ_Panorama panorama;
    std::unique_ptr<VZ_ModelManager> models;
    VZ_Texture* grass = nullptr;
    std::vector<GroundVertex> ground;
    // The reflection callback captures nothing and reaches the fixture through this pointer.
    // DrawWorld is public because a derived test may not call a protected member through a pointer
    // to the base class.
    static inline LakeFrame* s_pxSelf = nullptr;
    static inline VZ_SceneCamera s_xMain;
};

TEST_F(LakeFrame, ALakeMirrorsTheSkyAndATreeLine)
{
    if (real == nullptr) return;
    // Effects, sky, panorama, water textures and the grass of the banks from the built content.
    g_xSkyEffect.LoadFromArchive(u"Sky.FX", 0);
    g_xWaterEffect.LoadFromArchive(u"Water.FX", 0);
    ASSERT_FALSE(g_xWaterEffect.Technique(VZ_WaterEffect::kNewTech).IsEmpty());
    ASSERT_TRUE(VZ_PointSpriteManager::Initialise());
    models = std::make_unique<VZ_ModelManager>();
    sky.SetSettings(&settings);
    VZ_SkyDesc desc;
    desc.SetDefaults();
    const std::u16string skyArchive = Platform::ToUtf16(kGameDir + "/Sys/Sky.QXV");
    Platform::WideCopy(desc.szArchivePath, MAX_PATH, skyArchive.c_str());
    ASSERT_TRUE(sky.Initialise(desc));
    VZ_CloudLayer::LoadTexture(desc.szArchivePath, u"Clouds_Cloudy01.png");
    scenery.pxTexture = textures->GetFromArchive(desc.szArchivePath, u"SCENERY.PNG", 0);
    scenery.fHeightOffset = -25.0f;
    scenery.fHeightFactor = 0.12f;
    panorama.SetSettings(&scenery);
    panorama.SetModel(models->GetFromArchive(Platform::ToUtf16(kGameDir + "/Sys/Objs.QXV").c_str(), u"panorama.vq2",
                                             VZ_ModelManager::kNoCollision));
    const std::u16string waterArchive = Platform::ToUtf16(kGameDir + "/Sys/Water.QXV");
    // The value returned speaks only for the last drop texture, which is why the normal map is
    // checked separately.
    ASSERT_NE(VZ_NormalMappedWater::LoadTextures(waterArchive.c_str()), nullptr);
    ASSERT_NE(VZ_NormalMappedWater::GetNormalMap(), nullptr);
    // Must come before the surface is made, since that goes through the hooks filled here.
    VZ_NormalMappedWater::InstallHooks();
    grass = textures->Get(Platform::ToUtf16(kGameDir + "/Textures/Rough.png").c_str(), 0);
    ASSERT_NE(grass, nullptr);

    // Late afternoon light with some cloud.
    sky.SetTimeOfDay(16.5f);
    sky.Update(0.0f);
    VZ_BaseEffectUsesShadow::SetShadowScalarAll(0.0f);

    // The lake: an irregular outline at level 0 around (0, 70).
    std::vector<VZ_Vector3> edge;
    // The two sines vary the radius by at most 0.19 either way. Their whole numbers of waves, 3
    // and 7, bring the outline back to its start after a full turn. At i = 0 the factor is about
    // 1.135, which puts the first point near (70.4, 0, 70).
    for (int i = 0; i < 48; ++i) {
        const float a = 6.2831853f * float(i) / 48.0f;
        const float r = 1.0f + 0.12f * std::sin(3.0f * a + 0.6f) + 0.07f * std::sin(7.0f * a + 1.3f);
        edge.emplace_back(std::cos(a) * 62.0f * r, 0.0f, 70.0f + std::sin(a) * 42.0f * r);
    }
    VZ_EntityRegistry registry(0);
    PlacedServices().m_bEditorActive = false;
    auto* marker = new VZ_WaterMarker(&registry, VZ_Vector3(0, 0, 70));
    marker->m_dwColour = 0xFF0E2F38;
    auto* outline = new VZ_Line(nullptr, 1, 1);
    for (const VZ_Vector3& p : edge) outline->AddPoint(p);
    outline->Rebuild(1);
    marker->AddOutline(outline);
    marker->BuildSurfaceMesh();
    ASSERT_NE(marker->GetSurfaceMesh(), nullptr);
    ASSERT_GT(marker->GetSurfaceMesh()->GetIndexCount(), 0u);
    // Created through the hook as the course would do it. The cast in the mirror pass below relies
    // on the installed hook making a VZ_NormalMappedWater.
    VZ_Entity* surface = WaterSurfaceHooks().pfnCreate(&registry, 0.0f, -70.0f, 20.0f, 70.0f, 120.0f);
    marker->SetWaterSurface(surface);
    BuildGround(edge);

    // A tree line beyond the far bank and a few trees on the sides.
    for (const char16_t* name : {u"Trees\\OAK.VZM", u"Trees\\PINE.VZM", u"Trees\\BUSH.VZM"})
        ASSERT_NE(engine->FindOrLoadModel(name), nullptr);
    // A fixed seed gives the same sequence of numbers in each run. The multiplication wraps at 32
    // bits, which is well defined for unsigned values, and bits 8 to 23 are scaled to 0 .. 1 with
    // both ends possible.
    uint32_t seed = 99;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float((seed >> 8) & 0xffff) / 65535.0f;
    };
    for (int i = 0; i < 46; ++i) {
        // The 300 units of width are cut into 46 slots of about 6.5, with one tree at a random
        // place in each, so the line has no large holes. Depths from 128 to 168 keep it behind the
        // far shore, which reaches z = 120 at most.
        const float x = -150.0f + 300.0f * (float(i) + rnd()) / 46.0f;
        const float z = 128.0f + 40.0f * rnd();
        Plant(rnd() < 0.45f ? u"Trees\\PINE.VZM" : u"Trees\\OAK.VZM", x, z, rnd() * 6.28f, 0.9f + 0.35f * rnd());
    }
    for (int i = 0; i < 10; ++i)
        Plant(u"Trees\\BUSH.VZM", -80.0f + 160.0f * rnd(), 118.0f + 6.0f * rnd(), rnd() * 6.28f, 1.0f + 0.5f * rnd());
    Plant(u"Trees\\OAK.VZM", -72.0f, 52.0f, 1.0f, 1.05f);
    Plant(u"Trees\\PINE.VZM", 78.0f, 60.0f, 2.0f, 1.0f);
    Plant(u"Trees\\OAK.VZM", 70.0f, 30.0f, 0.4f, 0.9f);
    // List 3 ties three steps together: the trees join it here, ComputeLods works on it, and
    // DrawWorld renders it.
    for (const auto& t : instances) t->AddToList(3);

    const VZ_Vector3 eye(-10.0f, 9.0f, -6.0f), target(2.0f, 2.0f, 100.0f);
    s_xMain = VZ_SceneCamera::LookAt(eye, target, 0.95f, float(kWidth) / float(kHeight), 0.5f, 3000.0f);
    SetSceneCamera(s_xMain);
    const float camPos[3] = {eye.x, eye.y, eye.z};
    engine->Update(0.5f, camPos);
    // Detail levels are worked out once, from the main eye. DrawWorld doesn't recompute them, so
    // the mirrored trees use the levels chosen for the main view.
    engine->ComputeLods(camPos, 3, s_xMain.fFieldOfView);

    // The application's reflected world: the same scene through the mirror, cut at the water.
    s_pxSelf = this;
    VZ_NormalMappedWater::SetReflectedWorldRender(
        [](VZ_NormalMappedWater&, const D3DXMATRIX& reflection, float height, const D3DXPLANE& plane) {
            const VZ_SceneCamera mirrored = VZ_NormalMappedWater::MirroredCamera(s_xMain, reflection, height);
            SetSceneCamera(mirrored);
            // Has to follow SetSceneCamera, because it writes the oblique projection into the
            // current scene camera, where DrawWorld picks it up. In the other order the mirrored
            // camera would overwrite it. It starts from the main camera's plain projection, so no
            // earlier clip plane is carried along.
            VZ_NormalMappedWater::UpdateReflectionMatrices(mirrored.xView, s_xMain.xProjection, plane);
            s_pxSelf->DrawWorld();
            // The main camera is put back so that nothing after the callback draws with the
            // mirrored one.
            SetSceneCamera(s_xMain);
        });

    real->BeginScene();
    // The loop body runs once, as e becomes null after the first pass. The mirror must be filled
    // before the main scene, because the water drawn later samples it.
    for (VZ_Entity* e = surface; e; e = nullptr) static_cast<VZ_NormalMappedWater*>(e)->RenderReflection();
    // Comes after the mirror pass, when the previous target is bound again, so this clears the
    // back buffer and not the mirror.
    real->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF9CC0E4, 1.0f, 0);
    SetSceneCamera(s_xMain);
    DrawWorld();
    marker->Render(0);
    // Flushed before EndScene so that quads still queued reach this frame.
    VZ_Rendering::FlushQuads();
    real->EndScene();

    const std::string path = TestSupport::FramesFolder() + "/water_lake.png";
    Platform::Test::Held<IDirect3DSurface9> back;
    ASSERT_EQ(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
    EXPECT_EQ(D3DXSaveSurfaceToFileW(Platform::ToUtf16(path).c_str(), D3DXIFF_PNG, back.Get(), nullptr, nullptr),
              D3D_OK);

    // The water in the foreground shows the sky's blue, the far water the trees' dark green.
    const std::vector<DWORD> px = RenderTest::ReadBackBuffer(real);
    // Fractions of the frame become a row and a column: (0.42, 0.56) is column 403 of row 302,
    // index 302 * 960 + 403 = 290323.
    auto at = [&](float fx, float fy) { return px[size_t(fy * kHeight) * kWidth + size_t(fx * kWidth)]; };
    const DWORD nearWater = at(0.45f, 0.7f), farWater = at(0.42f, 0.56f);
    // Blue is the low byte of a pixel, green the next and red the third. Comparing channels with
    // each other instead of with fixed colours leaves room for small changes in shading.
    EXPECT_GT(nearWater & 0xFF, (nearWater >> 16) & 0xFF);
    EXPECT_GT((farWater >> 8) & 0xFF, (farWater >> 16) & 0xFF);
    // The marker was given the surface, so it goes first. The registry is a local declared earlier
    // and outlives both.
    delete marker;
    delete surface;
}

}  // namespace
}  // namespace VZR
