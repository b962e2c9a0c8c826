#include "scenery/sky/VZ_Sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/VZ_Geometry.h"
#include "physics/VZ_Environment.h"
#include "render/VZ_Model.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_Texture.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "scenery/sky/VZ_Panorama.h"
#include "scenery/sky/VZ_PanoramaSettings.h"
#include "scenery/sky/VZ_PointSprite.h"
#include "scenery/sky/VZ_PointSpriteManager.h"
#include "scenery/sky/VZ_SkySettings.h"
#include "scenery/sky/VZ_SkyTestSupport.h"

namespace VZR {
namespace {

constexpr float kPi = 3.14159265f;

SYSTEMTIME Clock(WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME t{};
    t.wYear = 2026;
    t.wMonth = 3;
    t.wDay = 9;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    return t;
}

void ExpectClock(const VZ_Sky& sky, int hour, int minute, int second)
{
    EXPECT_EQ(sky.GetTime().wHour, hour);
    EXPECT_EQ(sky.GetTime().wMinute, minute);
    EXPECT_EQ(sky.GetTime().wSecond, second);
}

TEST(VZ_Sky, StartsAtNineInTheMorning)
{
    VZ_Sky sky;
    EXPECT_EQ(sky.GetTime().wHour, 9);
    EXPECT_EQ(sky.GetTime().wMinute, 0);
    EXPECT_EQ(sky.GetTimeScale(), 1.0f);
}

TEST(VZ_Sky, TimeOfDayReadsBackAsSet)
{
    VZ_Sky sky;
    sky.SetTime(Clock(0, 0, 17));
    sky.SetTimeOfDay(13.75f);
    ExpectClock(sky, 13, 45, 17);
    EXPECT_FLOAT_EQ(sky.GetTimeOfDay(), 13.75f);
    sky.SetTimeOfDay(-3.0f);  // nothing before midnight
    ExpectClock(sky, 0, 0, 17);
}

TEST(VZ_Sky, AdvancingCarriesSecondsIntoMinutesAndHoursPastMidnight)
{
    const struct {
        SYSTEMTIME start;
        UINT seconds;
        int hour, minute, second;
    } cases[] = {
        {Clock(9, 0, 0), 3600, 10, 0, 0},  {Clock(9, 0, 0), 3661, 10, 1, 1}, {Clock(23, 59, 59), 1, 24, 0, 0},
        {Clock(9, 59, 30), 45, 10, 0, 15}, {Clock(9, 0, 0), 7322, 11, 2, 2}, {Clock(30, 0, 0), 59, 30, 0, 59},
    };
    for (const auto& c : cases) {
        VZ_Sky sky;
        sky.SetTime(c.start);
        sky.AdvanceTime(c.seconds);
        ExpectClock(sky, c.hour, c.minute, c.second);
    }
}

TEST(VZ_Sky, FrameTimesAddUpToWholeSeconds)
{
    VZ_Sky sky;
    sky.SetTime(Clock(12, 0, 0));
    for (int frame = 1; frame <= 3; ++frame) {
        sky.Update(0.4f);
        EXPECT_EQ(sky.GetTime().wSecond, frame < 3 ? 0 : 1) << frame;
    }
    sky.Update(-5.0f);  // a broken frame time moves nothing
    sky.Update(0.0f);
    EXPECT_EQ(sky.GetTime().wSecond, 1);
}

TEST(VZ_Sky, TheSunDependsOnlyOnTheClockAndCarriesOnPastMidnight)
{
    VZ_Vector3 a{1, 0, 0}, b{1, 0, 0};
    SYSTEMTIME one = Clock(15, 20, 5), other = one;
    other.wYear = 1999;
    other.wMonth = 12;
    other.wDay = 31;
    VZ_Sky::SunDirectionFromTime(one, a);
    VZ_Sky::SunDirectionFromTime(other, b);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.x, 1.0f);  // left as the caller set it

    // 26:00 is two in the morning of the next day: the sun is below the horizon, in the north.
    VZ_Vector3 late{1, 0, 0}, early{1, 0, 0};
    VZ_Sky::SunDirectionFromTime(Clock(26, 0, 0), late);
    VZ_Sky::SunDirectionFromTime(Clock(2, 0, 0), early);
    EXPECT_NEAR(late.y, early.y, 2e-3f);
    EXPECT_GT(late.y, kPi / 2);

    // Midsummer at 50 degrees north: the noon sun stands about 63 degrees high in the south.
    VZ_Vector3 noon{1, 0, 0};
    VZ_Sky::SunDirectionFromTime(Clock(12, 0, 0), noon);
    EXPECT_NEAR(noon.y * 180 / kPi, 90 - 63.5, 0.5);
    EXPECT_NEAR(noon.z * 180 / kPi, 180, 5);  // solar noon is at 11:52 at 2 degrees east
    // Morning sun in the east, evening sun in the west.
    VZ_Vector3 morning{1, 0, 0}, evening{1, 0, 0};
    VZ_Sky::SunDirectionFromTime(Clock(7, 0, 0), morning);
    VZ_Sky::SunDirectionFromTime(Clock(18, 0, 0), evening);
    EXPECT_LT(morning.z, kPi * 0.6f);
    EXPECT_GT(evening.z, kPi * 1.4f);
}

TEST(VZ_Sky, UpdatePublishesTheSunOnlyWhileTheClockRuns)
{
    VZ_SkySettings settings;
    VZ_Sky sky;
    sky.SetSettings(&settings);
    sky.SetTime(Clock(12, 0, 0));
    sky.Update(0.0f);
    VZ_Vector3 v;
    SphericalToVector(v, 1.0f, settings.vSunPosition.y, settings.vSunPosition.z);
    const VZ_Vector3 light = GetSceneLightDirection();
    EXPECT_NEAR(light.x, -v.x, 1e-6f);
    EXPECT_NEAR(light.y, -v.y, 1e-6f);
    EXPECT_NEAR(light.z, -v.z, 1e-6f);
    EXPECT_LT(light.y, -0.8f);  // high summer noon: the light falls steeply

    VZ_SkyDesc desc = sky.GetDesc();
    desc.iTime = 0;
    desc.iDome = desc.iClouds = desc.iSun = 0;
    ASSERT_TRUE(sky.Initialise(desc));
    sky.SetTimeOfDay(19.0f);
    sky.Update(5.0f);
    EXPECT_EQ(GetSceneLightDirection(), light);
    EXPECT_EQ(sky.GetTime().wSecond, 0);
}

TEST(VZ_Sky, GlareKeepsAFifthOfItsColourUnderFullCloud)
{
    VZ_Sky::ResetSunGlobals();
    EXPECT_EQ(VZ_Sky::GetGlareColour(), 0xFFFFFFFFu);
    EXPECT_EQ(GetSceneAmbientColour(), 0xFF808080u);
    EXPECT_EQ(GetSceneLightDirection(), VZ_Vector3(0.0f, -1.0f, 0.0f));
    SetSceneCloudCover(1.0f);
    EXPECT_EQ(VZ_Sky::GetGlareColour(), 0x33333333u);
    SetSceneCloudCover(0.5f);
    VZ_Sky::SetGlareBaseColour(0xFF804000u);
    EXPECT_EQ(VZ_Sky::GetGlareColour(), 0x80402000u);
    VZ_Sky::ResetSunGlobals();
}

TEST(VZ_Sky, SunCoverIsTheCloudDensityTowardsTheSun)
{
    VZ_CloudLayer::SetScroll(0.0f, 0.0f);
    VZ_Sky sky;
    const VZ_Vector3 down{0.0f, -1.0f, 0.0f};
    SetSceneLightDirection(down);
    sky.UpdateSunVisibility();
    EXPECT_EQ(GetSceneCloudCover(), VZ_CloudLayer::DensityAt(down * -1000.0f, down) / 255.0f);
    SetSceneLightDirection(VZ_Vector3{1.0f, 0.0f, 0.0f});  // a sun on the horizon is never behind the layer
    sky.UpdateSunVisibility();
    EXPECT_EQ(GetSceneCloudCover(), 0.0f);
    VZ_Sky::ResetSunGlobals();
}

class SkyDrawing : public SkyTest::SkyDeviceFixture {
protected:
    // The game's sky at the hour; returns the direction to the sun.
    static VZ_Vector3 SkyAt(VZ_Sky& sky, VZ_SkySettings& settings, float hours)
    {
        sky.SetSettings(&settings);
        EXPECT_TRUE(sky.Initialise(SkyTest::GameSkyDesc()));
        sky.SetTimeOfDay(hours);
        sky.Update(0.0f);
        VZ_Vector3 sun;
        SphericalToVector(sun, 1.0f, settings.vSunPosition.y, settings.vSunPosition.z);
        return sun;
    }
    // The camera at the eye, looking along the direction to the sun, for the scene and the device.
    static void LookTowardsTheSun(const VZ_Vector3& eye, const VZ_Vector3& sun, UINT width, UINT height)
    {
        const VZ_SceneCamera camera =
            VZ_SceneCamera::LookAt(eye, eye + sun, 1.1f, static_cast<float>(width) / height, 0.5f, 3000.0f);
        SetSceneCamera(camera);
        VZ_Rendering::SetTransform(D3DTS_VIEW, &camera.xView);
        VZ_Rendering::SetTransform(D3DTS_PROJECTION, &camera.xProjection);
    }
};

TEST_F(SkyDrawing, FlareIntensityFollowsVisibilityCentreAndCloud)
{
    SetUpModule(false, 200, 100);
    if (real == nullptr) return;
    VZ_Sky sky;
    VZ_Sky::ResetSunGlobals();
    const struct {
        float x, y;
        DWORD total, visible;
        float cover, expected;
    } cases[] = {
        {100, 50, 400, 300, 0.0f, 1.0f},  // three quarters visible already gives the full base
        {100, 50, 400, 400, 0.0f, 1.0f},  // clamped
        {100, 50, 400, 150, 0.0f, 0.5f},   {150, 50, 400, 300, 0.0f, 0.5f},  // half way to the side edge
        {200, 50, 400, 300, 0.0f, 0.0f},                                     // at the edge
        {100, 0, 400, 300, 0.0f, 0.0f},    {-40, 50, 400, 300, 0.0f, 0.0f},  // off screen
        {100, 50, 400, 300, 0.25f, 0.75f},                                   // cloud
        {100, 50, 400, 300, 1.0f, 0.0f},   {100, 50, 0, 0, 0.0f, 0.0f},      // nothing measured yet
    };
    for (const auto& c : cases) {
        sky.SetSunScreenPosition(c.x, c.y, true);
        sky.SetPixelCounts(c.total, c.visible);
        SetSceneCloudCover(c.cover);
        EXPECT_NEAR(sky.GetFlareIntensity(), c.expected, 1e-6f) << c.x << "," << c.y << " " << c.visible;
    }
    VZ_Sky::ResetSunGlobals();
}

TEST_F(SkyDrawing, FlaresLieOnOneLineThroughTheCentre)
{
    SetUpModule(false, 200, 100);
    if (real == nullptr) return;
    VZ_Sky sky;
    sky.SetSunScreenPosition(40, 20, true);
    const int before = VZ_Rendering::GetQueuedQuadCount();
    sky.RenderFlareSprites(1.0f);
    EXPECT_EQ(VZ_Rendering::GetQueuedQuadCount() - before, 7);
    sky.SetSunScreenPosition(100, 50, true);  // on the centre: no direction, nothing undefined
    sky.RenderFlareSprites(1.0f);
    EXPECT_EQ(VZ_Rendering::GetQueuedQuadCount() - before, 14);
    VZ_Rendering::FlushQuads();
}

// Morning, noon and dusk over the course: dome, clouds, the scenery band, the sun and its flares.
TEST_F(SkyDrawing, MorningNoonAndDuskFrames)
{
    StartSky(960, 540);
    if (real == nullptr) return;
    VZ_SkySettings settings;
    VZ_Sky sky;
    sky.SetSettings(&settings);
    const VZ_SkyDesc desc = SkyTest::GameSkyDesc();
    // The shipped sky names no file it does not ship.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(sky.Initialise(desc));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("Missing File"), std::string::npos) << log;
    ASSERT_NE(sky.GetSunSprite(), nullptr);
    VZ_CloudLayer::LoadTexture(desc.szArchivePath, u"Clouds_Cloudy01.png");
    ASSERT_NE(VZ_CloudLayer::GetTexture(), nullptr);
    // The course's distant hills on the panorama band.
    VZ_PanoramaSettings scenery;
    VZ_Panorama panorama;
    LoadScenery(scenery, panorama, 0.12f);
    ASSERT_NE(panorama.GetModel(), nullptr);

    const struct {
        float hours;
        const char* name;
    } frames[] = {{7.0f, "sky_morning.png"}, {12.5f, "sky_noon.png"}, {19.9f, "sky_dusk.png"}};
    for (const auto& f : frames) {
        sky.SetTimeOfDay(f.hours);
        sky.Update(0.0f);
        sky.UpdateSunVisibility();
        // Look towards the sun, a little below it so the horizon shows.
        VZ_Vector3 sun;
        SphericalToVector(sun, 1.0f, settings.vSunPosition.y, settings.vSunPosition.z);
        const float pitch = std::fmax(sun.y * 0.55f, 0.05f);
        const VZ_Vector3 eye{0.0f, 2.0f, 0.0f};
        const VZ_Vector3 target{eye.x + sun.x, eye.y + pitch, eye.z + sun.z + 0.35f};
        const VZ_SceneCamera camera = VZ_SceneCamera::LookAt(eye, target, 1.1f, 960.0f / 540.0f, 0.5f, 3000.0f);
        SetSceneCamera(camera);
        VZ_Rendering::SetTransform(D3DTS_VIEW, &camera.xView);
        VZ_Rendering::SetTransform(D3DTS_PROJECTION, &camera.xProjection);
        for (int frame = 0; frame < 3; ++frame) {  // the occlusion results arrive a frame late
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
            sky.RenderSkyDome();
            sky.RenderClouds();
            panorama.RenderAtFarPlane(false);
            sky.RenderSun(true);
            sky.RenderLensFlares(true);
            VZ_Rendering::FlushQuads();
            if (frame < 2) device->Present(nullptr, nullptr, nullptr, nullptr);
        }
        SaveFrame(f.name);
        const std::vector<DWORD> pixels = RenderTest::ReadBackBuffer(device);
        // The sun was measured and is drawn with its flares; by day the sky overhead is blue,
        // at dusk the horizon towards the sun glows warm.
        EXPECT_GT(sky.GetTotalPixels(), 0u) << f.name;
        EXPECT_GT(sky.GetFlareIntensity(), 0.0f) << f.name;
        const DWORD top = pixels[5 * 960 + 20];
        if (f.hours < 19.0f) {
            EXPECT_GT(top & 0xFF, (top >> 16) & 0xFF) << f.name;
        }
        const DWORD glow =
            pixels[static_cast<int>(sky.GetSunScreenY()) * 960 + static_cast<int>(sky.GetSunScreenX()) + 80];
        if (f.hours > 19.0f) {
            EXPECT_GT((glow >> 16) & 0xFF, glow & 0xFF) << f.name;
        }
    }
    VZ_CloudLayer::ReleaseTexture();
    ReleaseTextureRef(scenery.pxTexture);
    panorama.ReleaseModel();
    sky.Release();
}

// Seen from high above the course the sky's glow still surrounds the sun's sprite: the dome
// stays at the ground, the glow is placed as the eye sees it.
TEST_F(SkyDrawing, TheGlowSurroundsTheSunSeenFromHighUp)
{
    constexpr UINT W = 960, H = 540;
    StartSky(W, H);
    if (real == nullptr) return;
    VZ_SkySettings settings;
    VZ_Sky sky;
    const VZ_Vector3 sun = SkyAt(sky, settings, 8.5f);
    ASSERT_NE(sky.GetSunSprite(), nullptr);
    ASSERT_GT(sun.y, 0.2f);
    for (const float height : {2.0f, 250.0f}) {
        LookTowardsTheSun({0.0f, height, 0.0f}, sun, W, H);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        sky.RenderSkyDome();
        // The glow's white core, before the sprite is drawn over it.
        const std::vector<DWORD> pixels = RenderTest::ReadBackBuffer(device);
        double sx = 0.0, sy = 0.0;
        int count = 0;
        for (UINT y = 0; y < H; ++y)
            for (UINT x = 0; x < W; ++x) {
                const DWORD c = pixels[y * W + x];
                if (((c >> 16) & 0xFF) >= 250 && ((c >> 8) & 0xFF) >= 250 && (c & 0xFF) >= 250) {
                    sx += x;
                    sy += y;
                    ++count;
                }
            }
        sky.RenderSun(false);
        VZ_Rendering::FlushQuads();
        if (height > 100.0f) SaveFrame("sky_sun_from_high_up.png");
        ASSERT_GT(count, 0) << height;
        ASSERT_TRUE(sky.IsSunInFront()) << height;
        EXPECT_NEAR(sx / count, sky.GetSunScreenX(), 6.0) << height;
        EXPECT_NEAR(sy / count, sky.GetSunScreenY(), 6.0) << height;
    }
    sky.Release();
}

// The sun's total and visible pixel counts are its sprite's shape, whether the draw before each
// left the alpha test on or off, and the state it left is kept: an unclouded sun in full view
// shows all of it.
TEST_F(SkyDrawing, TheSunsPixelCountsDoNotDependOnTheAlphaTestLeftBehind)
{
    constexpr UINT W = 320, H = 240;
    StartSky(W, H);
    if (real == nullptr) return;
    VZ_SkySettings settings;
    VZ_Sky sky;
    const VZ_Vector3 sun = SkyAt(sky, settings, 12.0f);
    ASSERT_NE(sky.GetSunSprite(), nullptr);
    LookTowardsTheSun({0.0f, 2.0f, 0.0f}, sun, W, H);
    DWORD total[2] = {}, visible[2] = {};
    for (const DWORD left : {TRUE, FALSE}) {
        for (int frame = 0; frame < 3; ++frame) {  // the results arrive a frame late
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
            VZ_Rendering::SetAlphaTest(left);
            sky.RenderSun(true);
            EXPECT_EQ(VZ_Rendering::SetAlphaTest(left), left);
            sky.RenderLensFlares(true);
            EXPECT_EQ(VZ_Rendering::SetAlphaTest(left), left);
            VZ_Rendering::FlushQuads();
            device->Present(nullptr, nullptr, nullptr, nullptr);
        }
        total[left] = sky.GetTotalPixels();
        visible[left] = sky.GetVisiblePixels();
    }
    EXPECT_GT(total[TRUE], 0u);
    EXPECT_EQ(total[FALSE], total[TRUE]);
    EXPECT_EQ(visible[TRUE], total[TRUE]);
    EXPECT_EQ(visible[FALSE], visible[TRUE]);
    sky.Release();
}

TEST_F(SkyDrawing, APanoramaWithoutAPictureDrawsNothing)
{
    SetUpModule(false, 64, 64);
    if (real == nullptr) return;
    EXPECT_FLOAT_EQ(VZ_Panorama::HeightScale(2048, 256, 1.0f) * 2.0f, VZ_Panorama::HeightScale(1024, 256, 1.0f));
    EXPECT_NEAR(VZ_Panorama::HeightScale(1024, 256, 0.5f), 2.0f * 3.14159265f * 0.25f * 0.5f * 1000.0f, 1e-2f);
    EXPECT_EQ(VZ_Panorama::HeightScale(0, 256, 1.0f), 0.0f);
    VZ_PanoramaSettings none;
    VZ_Panorama panorama;
    panorama.SetSettings(&none);
    const DWORD alphaTest = VZ_Rendering::GetCachedRenderState(D3DRS_ALPHATESTENABLE);
    const DWORD cull = VZ_Rendering::GetCachedRenderState(D3DRS_CULLMODE);
    panorama.Render(false);
    EXPECT_EQ(VZ_Rendering::GetCachedRenderState(D3DRS_ALPHATESTENABLE), alphaTest);
    EXPECT_EQ(VZ_Rendering::GetCachedRenderState(D3DRS_CULLMODE), cull);
}

}  // namespace
}  // namespace VZR
