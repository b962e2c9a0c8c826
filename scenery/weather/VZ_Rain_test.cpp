/*
 * Checks the layer arithmetic and the cone basis through the static functions alone, with no
 * device, textures or model. The tests feed ComputeLayers made-up cameras, then read axis, width
 * and position back out of the world matrices. The camera history is shared by the whole program,
 * so each test that calls ComputeLayers resets it first and again at the end; without that, one
 * test's motion would lean the next one's cones.
 */
#include "scenery/weather/VZ_Rain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/VZ_SceneView.h"

namespace VZR {
namespace {

// The same value the streak scale is measured against, so this lens gives zoom 1 and the plain
// scales 8 and 16.
constexpr float kSixty = 1.0471976f;

// ComputeLayers reads only the position and field of view, so the fixed look direction along +z
// does not affect the results.
VZ_SceneCamera CameraAt(const VZ_Vector3& position, float fieldOfView = kSixty)
{
    return VZ_SceneCamera::LookAt(position, position + VZ_Vector3{0.0f, 0.0f, 1.0f}, fieldOfView, 16.0f / 9.0f, 0.5f,
                                  3000.0f);
}

// The cone's y axis in the world: the second row of its placement, scaled by 4.
VZ_Vector3 AxisOf(const VZ_Rain::Layer& layer)
{
    return VZ_Vector3{layer.xWorld.m[1][0], layer.xWorld.m[1][1], layer.xWorld.m[1][2]} * 0.25f;
}

// The colours are left out: they are a constant and powers of the intensity, so camera and clock
// cannot upset them.
bool Finite(const VZ_Rain::Layer& layer)
{
    for (const auto& row : layer.xWorld.m)
        for (float value : row)
            if (!std::isfinite(value)) return false;
    return std::isfinite(layer.fScaleUV) && std::isfinite(layer.fOffsetUV);
}

// Runs frames of a camera standing at the position until the motion's lean has died away.
void Settle(const VZ_Vector3& position, const VZ_Vector3& wind)
{
    VZ_Rain::Layer layers[VZ_Rain::kLayerCount];
    // After a reset the first frame counts the distance from the origin as a jump. The averaged
    // speed then halves each frame, and the smoothed axis closes on its target twice a frame, so
    // 60 frames leave nothing measurable.
    for (int frame = 0; frame < 60; ++frame)
        VZ_Rain::ComputeLayers(1.0f, wind, CameraAt(position), 0.02f, 0.0f, layers);
}

TEST(VZ_Rain, AFrameThatTookNoTimeLeavesTheHistoryUsable)
{
    VZ_Rain::ResetHistory();
    VZ_Rain::Layer layers[VZ_Rain::kLayerCount];
    VZ_Rain::ComputeLayers(0.8f, {}, CameraAt({0.0f, 2.0f, 0.0f}), 0.02f, 1.0f, layers);
    // Leaves a real lean to carry on: the first call averages to 5, this one to (0.5 + 5) / 2 =
    // 2.75, which is capped, so the motion is (0, 0, 0.9).
    VZ_Rain::ComputeLayers(0.8f, {}, CameraAt({0.0f, 2.0f, 0.1f}), 0.02f, 1.0f, layers);
    const VZ_Rain::History before = VZ_Rain::GetHistory();
    // A paused clock while the camera jumps: no speed is measured, the lean carries on.
    for (float frameTime : {0.0f, -0.5f, 0.0f}) {
        VZ_Rain::ComputeLayers(0.8f, {}, CameraAt({5.0f, 2.0f, 9.0f}), frameTime, 1.0f, layers);
        for (const VZ_Rain::Layer& layer : layers) ASSERT_TRUE(Finite(layer));
    }
    // The axis is not compared, because its smoothing goes on even when no time passes.
    EXPECT_EQ(VZ_Rain::GetHistory().fAveragedSpeed, before.fAveragedSpeed);
    EXPECT_EQ(VZ_Rain::GetHistory().vLastPosition, before.vLastPosition);
    EXPECT_EQ(VZ_Rain::GetHistory().vMotion, before.vMotion);
    // The clock runs again: the jump is measured once and the rain settles.
    for (int frame = 0; frame < 200; ++frame) {
        // The first pass measures about 10.2 m in 0.02 s, a speed of 51 that averages to 26.9. The
        // later passes stand still and halve it away.
        VZ_Rain::ComputeLayers(0.8f, {}, CameraAt({5.0f, 2.0f, 9.0f}), 0.02f, 1.0f, layers);
        for (const VZ_Rain::Layer& layer : layers) ASSERT_TRUE(Finite(layer));
    }
    EXPECT_TRUE(std::isfinite(VZ_Rain::GetHistory().fAveragedSpeed));
    EXPECT_NEAR(AxisOf(layers[0]).y, 1.0f, 1e-4f);
    VZ_Rain::ResetHistory();
}

TEST(VZ_Rain, AStandingCameraLeansTheStreaksOnlyWithTheWind)
{
    VZ_Rain::ResetHistory();
    const VZ_Vector3 wind{0.5f, 0.0f, 0.0f};
    Settle({10.0f, 3.0f, -4.0f}, wind);
    VZ_Rain::Layer layers[VZ_Rain::kLayerCount];
    VZ_Rain::ComputeLayers(1.0f, wind, CameraAt({10.0f, 3.0f, -4.0f}), 0.02f, 0.0f, layers);
    // Wind is subtracted from the upright vector, so the top of the cone points upwind: about
    // (-0.447, 0.894, 0) once normalised.
    VZ_Vector3 expected{-0.5f, 1.0f, 0.0f};
    expected.Normalise();
    for (int i = 0; i < 2; ++i) {
        const VZ_Vector3 axis = AxisOf(layers[i]);
        EXPECT_NEAR(axis.x, expected.x, 1e-4f);
        EXPECT_NEAR(axis.y, expected.y, 1e-4f);
        // The cone stands on the camera, twice as wide for the second layer.
        EXPECT_EQ(layers[i].xWorld.m[3][0], 10.0f);
        EXPECT_EQ(layers[i].xWorld.m[3][1], 3.0f);
        // The first row is the unit right vector times the layer's width, so its length is the
        // width itself, 1 then 2.
        const VZ_Vector3 right{layers[i].xWorld.m[0][0], layers[i].xWorld.m[0][1], layers[i].xWorld.m[0][2]};
        EXPECT_NEAR(right.Length(), static_cast<float>(i + 1), 1e-5f);
    }
    // The mist stands upright.
    for (int i = 2; i < 4; ++i) EXPECT_NEAR(AxisOf(layers[i]).y, 1.0f, 1e-6f);
    VZ_Rain::ResetHistory();
}

TEST(VZ_Rain, ACameraRisingOrFallingTiltsTheConesTheSameWay)
{
    VZ_Vector3 axes[2];
    for (int way = 0; way < 2; ++way) {
        VZ_Rain::ResetHistory();
        Settle({}, {});
        VZ_Rain::Layer layers[VZ_Rain::kLayerCount];
        VZ_Vector3 position{};
        for (int frame = 0; frame < 30; ++frame) {
            position += VZ_Vector3{0.0f, way == 0 ? 0.5f : -0.5f, 0.5f};  // fast: the lean is capped
            VZ_Rain::ComputeLayers(1.0f, {}, CameraAt(position), 0.02f, 0.0f, layers);
        }
        EXPECT_NEAR(VZ_Rain::GetHistory().vMotion.Length(), 0.9f, 1e-4f);
        // A mist layer is read because its axis is not smoothed. The capped motion is (0, 0.636,
        // 0.636) both ways, so the axis comes out near (0, 0.93, 0.36).
        axes[way] = AxisOf(layers[2]);
        EXPECT_GT(axes[way].z, 0.3f);  // leans along the camera's travel
    }
    EXPECT_NEAR(axes[0].x, axes[1].x, 1e-5f);
    EXPECT_NEAR(axes[0].y, axes[1].y, 1e-5f);
    EXPECT_NEAR(axes[0].z, axes[1].z, 1e-5f);
    VZ_Rain::ResetHistory();
}

TEST(VZ_Rain, LayerScalesFollowTheFieldOfViewAndAlphasTheIntensity)
{
    const struct {
        float fieldOfView;
        float streak0, streak1;
    } lenses[] = {{kSixty, 8.0f, 16.0f}, {kSixty * 0.5f, 16.0f, 32.0f}, {kSixty * 2.0f, 4.0f, 8.0f}};
    for (const auto& lens : lenses) {
        VZ_Rain::ResetHistory();
        VZ_Rain::Layer layers[VZ_Rain::kLayerCount];
        VZ_Rain::ComputeLayers(0.5f, {}, CameraAt({}, lens.fieldOfView), 0.02f, 6.0f, layers);
        EXPECT_NEAR(layers[0].fScaleUV, lens.streak0, 1e-4f);
        EXPECT_NEAR(layers[1].fScaleUV, lens.streak1, 1e-4f);
        EXPECT_EQ(layers[2].fScaleUV, 2.0f);  // the mist does not zoom
        EXPECT_EQ(layers[3].fScaleUV, 4.0f);
        // From intensity 0.5: unchanged for the streaks, then cubed and squared for the mist. The
        // offsets below are 0.5 * 6 seconds, divided by 1 or 2.
        const float alphas[] = {0.5f, 0.5f, 0.125f, 0.25f};
        const float offsets[] = {3.0f, 1.5f, 3.0f, 1.5f};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(layers[i].afDiffuse[3], alphas[i]) << i;
            EXPECT_EQ(layers[i].afDiffuse[0], 0.6f);
            EXPECT_FLOAT_EQ(layers[i].fOffsetUV, offsets[i]) << i;
            EXPECT_EQ(layers[i].bMist, i >= 2);
        }
    }
    VZ_Rain::ResetHistory();
}

TEST(VZ_Rain, TheConeBasisIsARotationForEveryAxis)
{
    // Unit vectors throughout, since AxisBasis does not normalise its input. The two along x leave
    // forward with no length and take the +z fallback; the last turns the cone upside down.
    const VZ_Vector3 axes[] = {{0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0.6f, 0.8f, 0}, {0.48f, 0.6f, 0.64f},
                               {0, -1, 0}};
    for (const VZ_Vector3& axis : axes) {
        VZ_Vector3 right, forward;
        VZ_Rain::AxisBasis(axis, right, forward);
        EXPECT_NEAR(right.Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(forward.Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(DotVector3(right, axis), 0.0f, 1e-5f);
        EXPECT_NEAR(DotVector3(forward, axis), 0.0f, 1e-5f);
        EXPECT_NEAR(DotVector3(right, forward), 0.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace VZR
