// Post-processing: the bloom scale, the quad and depth-of-field buffers, the ping-pong order,
// and the shadowed test frame with bloom and the brightness and contrast adjustment, saved as
// shadow_frame_post.png.
#include <gtest/gtest.h>

#include <vector>

#include "render/VZ_PostProcessing.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_ShadowTestScene.h"

namespace VZR {
namespace {

// A table drives the static ComputeBloomScale, so no device is needed. lightY falls as the sun
// climbs: 0 is the horizon, -1 overhead, and -0.70710678 is minus the sine of 45 degrees.
TEST(PostProcessingBloom, TheScaleFollowsTheSunAndTheWeather)
{
    // The row with lightY 0.5 expects its course value of 1.0 back unchanged, just as the horizon
    // row gets 0.8 for 0.8.
    const struct {
        float lightY, course;
        int weather;
        float expected;
    } cases[] = {
        {0.0f, 0.8f, 0, 0.8f},     // sun at the horizon, clear
        {-1.0f, 0.8f, 2, 0.425f},  // sun overhead, weather type 2
        {-1.0f, 0.8f, 1, 0.4f},        {-1.0f, 0.8f, 3, 0.4f},
        {-1.0f, 0.8f, 4, 0.6f},        {0.5f, 1.0f, 0, 1.0f},  // a sun below the horizon counts as at it
        {-0.70710678f, 0.8f, 0, 0.7f},                         // 45 degrees high: e = 0.5
    };
    for (const auto& c : cases) {
        // The pair of light height and weather differs in each row, so it is enough to identify a
        // failing one.
        SCOPED_TRACE(testing::Message() << c.lightY << " " << c.weather);
        EXPECT_NEAR(VZ_PostProcessing::ComputeBloomScale(c.lightY, c.course, c.weather), c.expected, 1e-5f);
    }
}

// When real is null SetUp returns early, but the test body still runs, so each test checks real
// again before it touches the device.
class PostProcessingDevice : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false, 320, 240);
        if (real == nullptr) return;
        ASSERT_TRUE(RenderTest::BuildEffectsArchive(RenderTest::MakeTestFolder("post")));
        g_xPostProcessing.Initialise();
        // A failed effect load is only logged, so a non-empty handle is what proves that the
        // effect is there before a test draws with it.
        ASSERT_FALSE(g_xPostProcessing.GetEffect().Technique(VZ_PostProcessingEffectIds::kPostProcessCopy).IsEmpty());
    }
    void TearDown() override
    {
        if (real != nullptr) g_xPostProcessing.Release();
        RenderTest::RenderingFixture::TearDown();
    }
};

// Counts are compared with the value read at the start, because the counter need not be zero after
// SetUp. The repeated call adds nothing; changing just the second argument adds one.
TEST_F(PostProcessingDevice, TheQuadIsRefilledOnlyForANewExtentOrScale)
{
    if (real == nullptr) return;
    real->BeginScene();
    const int before = g_xPostProcessing.GetQuadFillCount();
    g_xPostProcessing.DrawQuad(0.5f, 0.25f);
    g_xPostProcessing.DrawQuad(0.5f, 0.25f);
    EXPECT_EQ(g_xPostProcessing.GetQuadFillCount(), before + 1);
    g_xPostProcessing.DrawQuad(0.5f, 1.0f);
    EXPECT_EQ(g_xPostProcessing.GetQuadFillCount(), before + 2);
    real->EndScene();
}

// Asking for the defaults straight after SetUp must not fill anything, which holds only if
// Initialise has already left them in place.
TEST_F(PostProcessingDevice, DepthOfFieldIsRebuiltOnlyWhenItChanges)
{
    if (real == nullptr) return;
    const int before = g_xPostProcessing.GetDepthOfFieldFillCount();
    g_xPostProcessing.SetDefaultDepthOfField();
    EXPECT_EQ(g_xPostProcessing.GetDepthOfFieldFillCount(), before);
    g_xPostProcessing.SetDepthOfField(0.1f, 0.5f, 200.0f, 700.0f, 1.0f, 0.6f);
    EXPECT_EQ(g_xPostProcessing.GetDepthOfFieldFillCount(), before + 1);
    g_xPostProcessing.CreateQuadVB();  // the defaults always rebuild
    EXPECT_EQ(g_xPostProcessing.GetDepthOfFieldFillCount(), before + 2);
}

// The current index is 0 or 1, so the checks see whether the number of flips is odd or even: nine
// flips end at 1 - start, and the tenth returns to start.
TEST_F(PostProcessingDevice, BloomFlipsNineTimesAndTheAdjustmentOnceMore)
{
    if (real == nullptr) return;
    real->BeginScene();
    ClearDevice(D3DCLEAR_TARGET, 0xFF406080, 1.0f, 0);
    const int start = g_xPostProcessing.GetCurrent();
    g_xPostProcessing.Render();
    EXPECT_EQ(g_xPostProcessing.GetCurrent(), 1 - start);
    g_xPostProcessing.AdjustBrightnessContrast(1.4f, 0.6f);
    EXPECT_EQ(g_xPostProcessing.GetCurrent(), start);
    real->EndScene();
    // The picture is back in the back buffer: the default adjustment leaves a flat colour as
    // it was (give or take rounding).
    const std::vector<DWORD> pixels = RenderTest::ReadBackBuffer(real);
    // Row 120, column 160 of the 320 x 240 picture, index 38560; the rows must follow each other
    // without padding.
    const DWORD centre = pixels[120 * 320 + 160];
    // Red is in bits 16 to 23. With 0x40 = 64 and a tolerance of 6, values from 58 to 70 pass.
    EXPECT_NEAR(static_cast<int>((centre >> 16) & 0xFF), 0x40, 6);
    EXPECT_NEAR(static_cast<int>((centre >> 8) & 0xFF), 0x60, 6);
    EXPECT_NEAR(static_cast<int>(centre & 0xFF), 0x80, 6);
}

class PostProcessedFrame : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false, 320, 240);
        if (real == nullptr) return;
        ASSERT_TRUE(scene.SetUp(real, 320, 240));
        g_xPostProcessing.Initialise();
    }
    void TearDown() override
    {
        if (real != nullptr) g_xPostProcessing.Release();
        // Runs without a device too, when scene.SetUp was not called, so the scene's TearDown has
        // to accept that.
        scene.TearDown();
        RenderTest::RenderingFixture::TearDown();
    }

    RenderTest::ShadowTestScene scene;
};

TEST_F(PostProcessedFrame, TheShadowedFrameWithBloomAndAdjustment)
{
    if (real == nullptr) return;
    ASSERT_TRUE(scene.RenderFrame(real));
    // Read before the passes run, since they replace the back buffer's picture.
    const std::vector<DWORD> plain = RenderTest::ReadBackBuffer(real);
    g_xPostProcessing.SetRoundValues(0.8f, 0);
    real->BeginScene();
    g_xPostProcessing.Render();
    g_xPostProcessing.AdjustBrightnessContrast(1.6f, 0.65f);
    real->EndScene();
    scene.SaveFrame(real, "shadow_frame_post.png");
    const std::vector<DWORD> post = RenderTest::ReadBackBuffer(real);
    // The shadows survive and the picture changed.
    for (const auto& probe : scene.ShadowProbes())
        EXPECT_LT(scene.BrightnessAt(post, probe.shaded), scene.BrightnessAt(post, probe.open)) << probe.name;
    int changed = 0;
    // The mask drops the top byte, so a change in alpha alone does not count. Of 76800 pixels,
    // more than 38400 must differ.
    for (size_t i = 0; i < post.size(); ++i) changed += (post[i] & 0xFFFFFF) != (plain[i] & 0xFFFFFF);
    EXPECT_GT(changed, static_cast<int>(post.size() / 2));
}

}  // namespace
}  // namespace VZR
