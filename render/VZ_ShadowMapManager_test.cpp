// The shadow-map manager: the option tables, the stamps, the light fits, and whole frames of
// the built-in sphere and cube (and a post, a low wall and a slab on legs) casting through the
// manager onto a ground plane. The frame saved for eyes (shadow_frame.png) is the same scene
// with the golfer among the casters, drawn by the model tool's frame test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_EntityRegistry.h"
#include "platform/VZDirectX.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_ShadowTestScene.h"

namespace VZR {
namespace {

using RenderTest::ShadowTestScene;

// Both functions are static and take the option and level as arguments, so no manager is built. In
// each row the count is one less than the number of distances, or both are empty: option 3 at
// level 1 loses the 400 and its third map, leaving 0.1, 25, 150 for two slices.
TEST(ShadowMapTables, OptionsGiveTheirMapCountsAndSplits)
{
    const struct {
        int option, level, count;
        std::vector<float> splits;
    } cases[] = {
        {1, 2, 1, {0.1f, 150.0f}},
        {2, 2, 2, {0.1f, 75.0f, 300.0f}},
        {3, 2, 3, {0.1f, 25.0f, 150.0f, 400.0f}},
        {3, 1, 2, {0.1f, 25.0f, 150.0f}},
        {1, 0, 0, {}},
        {3, 0, 0, {}},
        {0, 2, 0, {}},
        {4, 2, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " level " << c.level);
        EXPECT_EQ(VZ_ShadowMapManager::ShadowMapCountFor(c.option, c.level), c.count);
        EXPECT_EQ(VZ_ShadowMapManager::SplitDistancesFor(c.option, c.level), c.splits);
    }
}

TEST(ShadowMapTables, TheConstructorCutsTheSplitsByLevelAndCount)
{
    const struct {
        int count, level;
        std::vector<float> given;
        int slices;
    } cases[] = {
        {2, 1, {0.1f, 25.0f, 150.0f, 400.0f}, 2},  // level 1 keeps three distances
        {3, 2, {0.1f, 25.0f, 150.0f, 400.0f}, 3},
        {3, 0, {0.1f, 25.0f, 150.0f, 400.0f}, 0},  // no shaders, no slices
        {0, 2, {0.1f, 150.0f}, 0},                 // no shadow maps
        {1, 2, {0.1f}, 0},                         // fewer than two distances
    };
    // The map count and shader level are global settings that the constructor takes into account,
    // so they are set before the manager is built. Four distances at level 1 are cut to 0.1, 25,
    // 150, which bound two slices.
    for (const auto& c : cases) {
        SetShadowMapCount(c.count);
        RenderEffect::SetShaderModel(c.level);
        VZ_ShadowMapManager manager(c.given, 1, 18);
        EXPECT_EQ(manager.GetSliceCount(), c.slices);
        // The manager is destroyed at the end of each pass, so every pass must find its own one
        // registered and none may be left after the loop.
        EXPECT_EQ(VZ_ShadowMapManager::Current(), &manager);
    }
    EXPECT_EQ(VZ_ShadowMapManager::Current(), nullptr);
    // These settings outlive the test, so they are put back to 0 for whatever runs next.
    SetShadowMapCount(0);
    RenderEffect::SetShaderModel(0);
}

TEST(ShadowMapTables, TheStampRunsOneTo255AndNeverZero)
{
    // An empty distance list gives no slices; the stamp counter works without them and moves here
    // only through NextStamp.
    VZ_ShadowMapManager manager({}, 1, 0);
    BYTE previous = 0;
    // 600 steps cross the wrap twice, at the 256th and 511th call. Starting from 0 also checks
    // that the first stamp is 1.
    for (int i = 0; i < 600; ++i) {
        const BYTE stamp = manager.NextStamp();
        ASSERT_NE(stamp, 0);
        // previous + 1 is computed as an int, so after 255 it would be 256, which no BYTE can
        // equal; the wrap therefore needs its own branch.
        if (previous == 255) {
            EXPECT_EQ(stamp, 1);
        } else EXPECT_EQ(stamp, previous + 1);
        previous = stamp;
    }
}

VZ_ShadowMapManager::FitInput FitFor(const VZ_Vector3& eye, const VZ_Vector3& at, const VZ_Vector3& toLight,
                                     float nearDistance, float farDistance, D3DXMATRIX* sliceProjection)
{
    // The camera's own range is 0.1 to 3000; the slice's narrower range goes only into the
    // projection below and fNear and fFar. The caster points stay null with a count of 0, so the
    // fit has just the slice to cover.
    const VZ_SceneCamera camera = VZ_SceneCamera::LookAt(eye, at, 0.8f, 1.25f, 0.1f, 3000.0f);
    VZ_ShadowMapManager::FitInput fit;
    fit.xCameraView = camera.xView;
    // The field of view is multiplied by the aspect ratio and used with an aspect of 1, giving a
    // square frustum: 0.8 * 1.25 is 1 radian both ways.
    D3DXMatrixPerspectiveFovLH(sliceProjection, camera.fFieldOfView * camera.fAspectRatio, 1.0f, nearDistance,
                               farDistance);
    fit.xSliceProjection = *sliceProjection;
    // FitInput asks for a unit vector, so a copy is normalised and callers may pass lights of any
    // nonzero length.
    VZ_Vector3 light = toLight;
    light.Normalise();
    fit.vToLight = light;
    fit.vCameraForward = camera.vForward;
    fit.fFieldOfView = camera.fFieldOfView;
    fit.fAspectRatio = camera.fAspectRatio;
    fit.fNear = nearDistance;
    fit.fFar = farDistance;
    return fit;
}

// Every corner of the slice lands inside the map and its depth range.
void ExpectSliceInsideMap(const VZ_ShadowMapManager::FitInput& fit, const D3DXMATRIX& light)
{
    SliceFrustum frustum;
    BuildSliceFrustum(frustum, fit.xCameraView, fit.xSliceProjection);
    for (const VZ_Vector3& corner : frustum.avCorners) {
        const D3DXVECTOR3 in(corner.x, corner.y, corner.z);
        D3DXVECTOR4 out;
        // D3DXVec3Transform takes the input's w as 1 and does not divide the result, which keeps w
        // available for the check below.
        D3DXVec3Transform(&out, &in, &light);
        // A corner with negative w could still land in range after the divide, mirrored through
        // the projection's centre, so w is checked first.
        ASSERT_GT(out.w, 0.0f);
        // Direct3D's clip volume runs from -1 to 1 in x and y but from 0 to 1 in z; the 0.001
        // allows for float rounding.
        EXPECT_LE(std::fabs(out.x / out.w), 1.001f);
        EXPECT_LE(std::fabs(out.y / out.w), 1.001f);
        EXPECT_GE(out.z / out.w, -0.001f);
        EXPECT_LE(out.z / out.w, 1.001f);
    }
}

TEST(ShadowMapFit, TheTrapezoidHoldsTheSliceForLightsAcrossTheView)
{
    // The third light comes closest to the view direction, with a dot product of about 0.86, and
    // must still get the trapezoid.
    const VZ_Vector3 lights[] = {{-0.4f, 1.0f, -0.3f}, {1.0f, 0.6f, 0.2f}, {0.1f, 0.4f, 1.0f}, {0.0f, 1.0f, 0.6f}};
    for (const VZ_Vector3& toLight : lights) {
        SCOPED_TRACE(testing::Message() << toLight.x << "," << toLight.y << "," << toLight.z);
        D3DXMATRIX projection;
        const auto fit = FitFor({0.0f, 2.0f, -10.0f}, {0.0f, 0.5f, 0.0f}, toLight, 0.1f, 40.0f, &projection);
        // Starts as the opposite of the expected answer, so the check passes only if the fit
        // writes the flag.
        bool ortho = true;
        const D3DXMATRIX light = VZ_ShadowMapManager::FitLightTrapezoid(fit, &ortho);
        EXPECT_FALSE(ortho);
        ExpectSliceInsideMap(fit, light);
    }
}

TEST(ShadowMapFit, ALightAlongTheViewFallsBackToTheOrthographicFit)
{
    // The sun straight down, the camera looking straight down.
    D3DXMATRIX projection;
    // Only the forward vector of this camera is used, so its aspect ratio need not match the one
    // in FitFor. The target's tiny z offset keeps the view just off vertical.
    const VZ_SceneCamera camera =
        VZ_SceneCamera::LookAt({0.0f, 30.0f, 0.0f}, {0.0f, 0.0f, 0.0001f}, 0.8f, 1.0f, 0.1f, 3000.0f);
    auto fit = FitFor({0.0f, 30.0f, 0.0f}, {0.0f, 0.0f, 0.0001f}, {0.0f, 1.0f, 0.0f}, 0.1f, 25.0f, &projection);
    // Confirms the setup: the light vector points up and the camera looks down, so the dot product
    // is near -1 and its size is what counts.
    EXPECT_GE(std::fabs(DotVector3(fit.vToLight, camera.vForward)), 0.99f);
    bool ortho = false;
    const D3DXMATRIX light = VZ_ShadowMapManager::FitLightTrapezoid(fit, &ortho);
    EXPECT_TRUE(ortho);
    // Orthographic: no perspective divide.
    EXPECT_FLOAT_EQ(light._44, 1.0f);
    // With row vectors the fourth column produces w, so zeros here and a 1 in _44 make w equal 1
    // for every point.
    EXPECT_FLOAT_EQ(light._14, 0.0f);
    EXPECT_FLOAT_EQ(light._24, 0.0f);
    EXPECT_FLOAT_EQ(light._34, 0.0f);
    const D3DXMATRIX direct = VZ_ShadowMapManager::FitLightOrtho(fit);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(light.m[r][c], direct.m[r][c]);
    // A point of the slice below the camera is inside the map.
    const D3DXVECTOR3 ground(3.0f, 10.0f, 2.0f);
    D3DXVECTOR4 out;
    // The point lies 20 below the camera, within the 0.1 to 25 slice, where the half width is 20 *
    // tan(0.5), about 10.9; offsets of 3 and 2 are well inside. As w is 1, out is compared
    // undivided.
    D3DXVec3Transform(&out, &ground, &light);
    EXPECT_LE(std::fabs(out.x), 1.0f);
    EXPECT_LE(std::fabs(out.y), 1.0f);
    EXPECT_GE(out.z, 0.0f);
    EXPECT_LE(out.z, 1.0f);
}

TEST(ShadowMapFit, TheSliceFrustumFacesInwardsAndHoldsItsCentre)
{
    const VZ_SceneCamera camera =
        VZ_SceneCamera::LookAt({1.0f, 3.0f, -7.0f}, {0.0f, 0.0f, 4.0f}, 0.9f, 1.5f, 0.1f, 100.0f);
    SliceFrustum frustum;
    BuildSliceFrustum(frustum, camera.xView, camera.xProjection);
    for (const VZ_Plane& plane : frustum.axPlanes) {
        // A positive value is the inner side of a plane, so a single flipped plane fails here.
        // Unit normals make the value a true distance.
        EXPECT_GT(plane.Value(frustum.vCentre), 0.0f);
        EXPECT_NEAR(plane.Normal().Length(), 1.0f, 1e-4f);
    }
    for (const VZ_Vector3& corner : frustum.avCorners)
        EXPECT_LE((corner - frustum.vCentre).Length(), frustum.fRadius + 1e-3f);
}

class ShadowFrame : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false, 320, 240);
        // Without a device the scene is not built, and each frame test returns early on the same
        // condition.
        if (real == nullptr) return;
        ASSERT_TRUE(scene.SetUp(real, 320, 240));
    }
    void TearDown() override
    {
        // The scene was set up on the fixture's device, so it is torn down before the fixture.
        // This also runs when SetUp returned early.
        scene.TearDown();
        RenderTest::RenderingFixture::TearDown();
    }

    ShadowTestScene scene;
};

TEST_F(ShadowFrame, CastersShadowThePlane)
{
    if (real == nullptr) return;
    ASSERT_TRUE(scene.RenderFrame(real));
    ASSERT_EQ(scene.Manager().GetSliceCount(), 2);
    // Each caster is drawn into the slices it can shadow; all of them into one at least.
    EXPECT_GE(scene.Manager().GetSlice(0).xCasters.Count() + scene.Manager().GetSlice(1).xCasters.Count(),
              static_cast<int>(scene.Casters().size()));
    const std::vector<DWORD> pixels = RenderTest::ReadBackBuffer(real);
    // Ground under each caster along the sunlight is darker than open ground beside it.
    for (const ShadowTestScene::Probe& probe : scene.ShadowProbes()) {
        SCOPED_TRACE(probe.name);
        // The two points are compared with each other, not with a fixed level: if open ground
        // reads 200, the shaded point must read below 160.
        const float shaded = scene.BrightnessAt(pixels, probe.shaded);
        const float open = scene.BrightnessAt(pixels, probe.open);
        EXPECT_LT(shaded, open * 0.8f) << "shaded " << shaded << " open " << open;
    }
}

TEST_F(ShadowFrame, AnEmptyReceiverBoxClearsTheMapToWhite)
{
    if (real == nullptr) return;
    ShadowRenderRequest request;  // no tree, no scene box, no entities
    // Render is called directly with the empty request instead of through RenderFrame, so the test
    // opens and closes the scene itself.
    real->BeginScene();
    scene.Manager().Render(request);
    real->EndScene();
    const ShadowMapSlice& slice = scene.Manager().GetSlice(0);
    ASSERT_NE(slice.pxMapSurface, nullptr);
    EXPECT_EQ(slice.xCasters.Count(), 0);
    Platform::Test::Held<IDirect3DSurface9> copy;
    // GetRenderTargetData needs a system-memory surface of the same size and format as the render
    // target, so this must follow any change to the map's format or size.
    ASSERT_EQ(real->CreateOffscreenPlainSurface(kShadowMapSize, kShadowMapSize, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                copy.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(real->GetRenderTargetData(slice.pxMapSurface, copy.Get()), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Coarse, unequal steps sample the map without reading every texel. Pitch is in bytes and may
    // exceed the row's width, hence the division by 4 to step in DWORDs. The expected white has
    // zero alpha.
    for (UINT y = 0; y < kShadowMapSize; y += 97)
        for (UINT x = 0; x < kShadowMapSize; x += 89)
            ASSERT_EQ(static_cast<const DWORD*>(locked.pBits)[y * locked.Pitch / 4 + x], 0x00FFFFFFu) << x << "," << y;
    copy->UnlockRect();
}

TEST_F(ShadowFrame, AWrappedStampStillFindsEveryCaster)
{
    if (real == nullptr) return;
    ASSERT_TRUE(scene.RenderFrame(real));
    const int found = scene.Manager().GetSlice(0).xCasters.Count();
    // A count of zero would let the final comparison pass without any caster being found.
    ASSERT_GT(found, 0);
    // Every caster carries mark 1 from long ago; the stamp then comes round to 1 again.
    for (VZ_Entity* caster : scene.Casters()) caster->SetQueryMark(VZ_QUERY_MARK_SHADOW, 1);
    while (scene.Manager().GetStamp() != 255) scene.Manager().NextStamp();
    // The stamp stands at 255, so the next one taken is 1, the mark the casters already carry.
    // Unless the wrap clears the marks, they would count as already visited and the slice would
    // lose them.
    ASSERT_TRUE(scene.RenderFrame(real));
    EXPECT_EQ(scene.Manager().GetSlice(0).xCasters.Count(), found);
}

}  // namespace
}  // namespace VZR
