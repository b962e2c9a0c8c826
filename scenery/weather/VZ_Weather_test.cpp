#include "scenery/weather/VZ_Weather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/VZ_Random.h"
#include "physics/VZ_Environment.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "scenery/weather/VZ_WeatherTestSupport.h"

namespace VZR {
namespace {

using WeatherTest::FakeBuffer;

// Runs volume steps until the rain's turn (step 0) has come once.
void RainStep(VZ_Weather& weather, float dt)
{
    VZ_Weather::ResetVolumeStep();
    weather.UpdateSoundVolumes(dt, 0.0f);
}

TEST(VZ_Weather, RainFadesInAndOutAroundAFifth)
{
    FakeBuffer rain, air, leaves;
    VZ_Weather weather;
    weather.AdoptSounds(&rain, &air, &leaves);

    // Dry weather: a silent loop is stopped in its first step.
    rain.volume = -10000;
    weather.SetIntensity(0.0f, 0.0f);
    RainStep(weather, 0.02f);
    EXPECT_FALSE(rain.playing);
    rain.volume = -1000;  // a stopped loop is left alone
    RainStep(weather, 0.02f);
    EXPECT_EQ(rain.volume, -1000);

    // Showers crossing a fifth: played again and faded in at 5000 a second.
    weather.SetIntensity(0.3f, 0.3f);
    rain.volume = -10000;
    RainStep(weather, 0.02f);
    EXPECT_TRUE(rain.playing);
    EXPECT_EQ(rain.volume, -9900);
    RainStep(weather, 10.0f);  // a long frame lands on the target, not past it
    EXPECT_EQ(rain.volume, -700);

    // Back under a fifth: faded out, then stopped once silent.
    weather.SetIntensity(0.1f, 0.1f);
    RainStep(weather, 0.1f);
    EXPECT_EQ(rain.volume, -1200);
    RainStep(weather, 5.0f);
    EXPECT_EQ(rain.volume, -10000);
    EXPECT_FALSE(rain.playing);
    weather.AdoptSounds(nullptr, nullptr, nullptr);
}

// Twenty minutes of showers: the rain loop is handled every fourth frame, fades at its rate
// towards the intensity's level, is stopped only once silent and played again when the
// intensity climbs back over a fifth.
TEST(VZ_Weather, ShowersCycleTheRainLoopInAndOut)
{
    SeedRandom(31u);
    FakeBuffer rain, air, leaves;
    VZ_Weather weather;
    weather.SetType(2);
    weather.AdoptSounds(&rain, &air, &leaves);
    rain.volume = static_cast<LONG>(10000.0f * weather.GetIntensity() - 10000.0f);
    VZ_Weather::ResetVolumeStep();
    const float dt = 1.0f / 30.0f;
    const LONG step = static_cast<LONG>(weather.GetRainFadeRate() * dt);
    int stops = 0, restarts = 0;
    for (int frame = 0; frame < 30 * 60 * 20; ++frame) {
        weather.UpdateIntensity(dt);
        const bool rainTurn = VZ_Weather::GetVolumeStep() == 0;
        const LONG before = rain.volume;
        const bool wasPlaying = rain.playing;
        weather.UpdateSoundVolumes(dt, frame * dt);
        ASSERT_GE(rain.volume, -10000);
        ASSERT_LE(rain.volume, 0);
        if (!rainTurn) {
            ASSERT_EQ(rain.volume, before);
            continue;
        }
        const float intensity = weather.GetIntensity();
        if (intensity < 0.2f) {
            if (wasPlaying) {
                ASSERT_EQ(rain.volume, std::max<LONG>(before - step, -10000));
            }
            if (wasPlaying && !rain.playing) ++stops;
            ASSERT_EQ(rain.playing, wasPlaying && rain.volume > -10000);
        } else {
            ASSERT_TRUE(rain.playing);
            if (!wasPlaying) ++restarts;
            const LONG target = static_cast<LONG>(1000.0f * intensity - 1000.0f);
            ASSERT_LE(std::labs(rain.volume - before), step);
            ASSERT_LE(std::labs(rain.volume - target), std::labs(before - target));
        }
    }
    EXPECT_GT(stops, 0);
    EXPECT_GT(restarts, 0);
    weather.AdoptSounds(nullptr, nullptr, nullptr);
    VZ_Environment::Get().SetDefaults();
    VZ_Weather::ResetVolumeStep();
}

TEST(VZ_Weather, TheWindLoopsSwellInTurn)
{
    FakeBuffer rain, air, leaves;
    VZ_Weather weather;
    weather.AdoptSounds(&rain, &air, &leaves);
    VZ_Environment::Get().SetDefaults();
    VZ_Environment::Get().SetWindSpeed(VZ_Environment::kDefaultMaxWindSpeed * 0.5f);
    VZ_Weather::ResetVolumeStep();
    const float t = 1.5707964f;  // sin t = 1: the air loop is up, the leaves loop down
    for (int frame = 0; frame < 4; ++frame) weather.UpdateSoundVolumes(0.02f, t);
    EXPECT_EQ(air.volume, -5000 + static_cast<LONG>(5000.0f * 0.6f));
    EXPECT_EQ(leaves.volume, static_cast<LONG>(5000.0f * 0.4f - 5000.0f));
    VZ_Environment::Get().SetWindSpeed(VZ_Environment::kDefaultMaxWindSpeed * 2.0f);  // clamped to full
    for (int frame = 0; frame < 4; ++frame) weather.UpdateSoundVolumes(0.02f, t);
    EXPECT_EQ(air.volume, 0);

    // A refresh opens a five-second window that then closes.
    weather.Begin(0);
    weather.AdoptSounds(&rain, &air, &leaves);
    weather.RefreshSoundVolumes();
    EXPECT_EQ(weather.GetRefreshTime(), 5.0f);
    for (int frame = 0; frame < 6; ++frame) weather.UpdateSoundVolumes(1.0f, t);
    EXPECT_EQ(weather.GetRefreshTime(), 0.0f);
    weather.Release();
    EXPECT_FALSE(weather.IsStarted());
    EXPECT_EQ(weather.GetAirSound(), nullptr);
    EXPECT_FALSE(air.playing);
    VZ_Environment::Get().SetDefaults();
    VZ_Weather::ResetVolumeStep();
}

// The quieten call pauses every loop; the next round of volume steps plays the wind loops
// again, and the rain loop too when it is raining (a dry day's rain stays stopped).
TEST(VZ_Weather, PausedLoopsPlayOnAtTheirNextSteps)
{
    for (const float intensity : {0.0f, 0.6f}) {
        SCOPED_TRACE(intensity);
        FakeBuffer rain, air, leaves;
        VZ_Weather weather;
        weather.AdoptSounds(&rain, &air, &leaves);
        weather.SetIntensity(intensity, intensity);
        weather.PauseSounds();
        EXPECT_FALSE(rain.playing || air.playing || leaves.playing);
        VZ_Weather::ResetVolumeStep();
        for (int frame = 0; frame < 4; ++frame) weather.UpdateSoundVolumes(0.02f, 1.0f);
        EXPECT_TRUE(air.playing);
        EXPECT_TRUE(leaves.playing);
        EXPECT_EQ(rain.playing, intensity >= 0.2f);
        weather.AdoptSounds(nullptr, nullptr, nullptr);
    }
    VZ_Weather::ResetVolumeStep();
}

// The device's fog colour: each channel clamped and rounded, not cut short.
TEST(VZ_Weather, TheFogColourWordRoundsEachClampedChannel)
{
    const float rgb[3] = {0.5f, 1.2f, -0.1f};
    EXPECT_EQ(VZ_Weather::FogColourWord(rgb), 0xFF80FF00u);
    const float grey[3] = {0.7f, 0.7f, 0.7f};  // 178.5: rounds up
    EXPECT_EQ(VZ_Weather::FogColourWord(grey), 0xFFB3B3B3u);
}

TEST(VZ_Weather, EachTypeHasItsCloudsAndRange)
{
    const struct {
        int type;
        const char16_t* clouds;
        float low, high;
    } cases[] = {{0, u"Clouds_Clear01.png", 0, 0},      {1, u"Clouds_Cloudy01.png", 0, 0},
                 {2, u"Clouds_Showers01.png", 0, 0.5f}, {3, u"Clouds_Rain01.png", 0.4f, 1},
                 {7, u"Clouds_Clear01.png", 0, 0},      {-1, u"Clouds_Clear01.png", 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(std::u16string(VZ_Weather::CloudTextureOf(c.type)), c.clouds) << c.type;
        float low = -1, high = -1;
        VZ_Weather::RangeOf(c.type, low, high);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
    }
}

TEST(VZ_Weather, IntensityDriftsSlowlyAndStaysInItsRange)
{
    for (int type = 0; type < 4; ++type) {
        SeedRandom(77u + type);
        VZ_Weather weather;
        weather.SetType(type);
        EXPECT_GE(weather.GetTimeToNewTarget(), 10.0f);
        EXPECT_LE(weather.GetTimeToNewTarget(), 60.0f);
        float last = weather.GetIntensity();
        for (int frame = 0; frame < 20000; ++frame) {  // about ten minutes at 30 frames a second
            weather.UpdateIntensity(1.0f / 30.0f);
            const float now = weather.GetIntensity();
            ASSERT_GE(now, weather.GetMinIntensity()) << type;
            ASSERT_LE(now, weather.GetMaxIntensity()) << type;
            ASSERT_LE(std::fabs(now - last), 0.02f / 30.0f + 1e-6f) << type;
            last = now;
        }
        EXPECT_EQ(VZ_Environment::Get().m_fWeatherIntensity, last);
    }
    VZ_Weather weather;
    weather.SetType(3);
    weather.SetIntensity(0.5f, 0.9f);
    weather.UpdateIntensity(-4.0f);  // nothing moves backwards
    EXPECT_EQ(weather.GetIntensity(), 0.5f);
    VZ_Environment::Get().SetDefaults();
}

TEST(VZ_Weather, TheVolumeStepCyclesThroughFourFrames)
{
    VZ_Weather::ResetVolumeStep();
    VZ_Weather weather;
    for (int frame = 0; frame < 9; ++frame) {
        EXPECT_EQ(VZ_Weather::GetVolumeStep(), frame % 4);
        weather.UpdateSoundVolumes(0.02f, 0.0f);
    }
    VZ_Weather::ResetVolumeStep();
}

TEST(VZ_Weather, FogFollowsTheSunAndTheRain)
{
    SetSceneLightDirection(VZ_Vector3{0.0f, -1.0f, 0.0f});  // sun overhead: h = 1
    VZ_SceneCamera camera;
    camera.vForward = VZ_Vector3{0.0f, 0.0f, 1.0f};
    SetSceneCamera(camera);
    VZ_Weather weather;
    weather.UpdateFog();
    EXPECT_NEAR(weather.GetFogDensity(), 0.00025f, 1e-9f);
    weather.SetIntensity(1.0f, 1.0f);
    weather.UpdateFog();
    EXPECT_NEAR(weather.GetFogDensity(), 0.00225f, 1e-8f);
    for (int c = 0; c < 3; ++c) {
        EXPECT_GE(weather.GetFogColour()[c], 0.0f);
        EXPECT_LE(weather.GetFogColour()[c], 1.0f);
    }
    // Looking straight down leaves the fog as it was.
    const float before = weather.GetFogDensity();
    weather.SetIntensity(0.0f, 0.0f);
    camera.vForward = VZ_Vector3{0.0f, -1.0f, 0.0f};
    SetSceneCamera(camera);
    weather.UpdateFog();
    EXPECT_EQ(weather.GetFogDensity(), before);
    SetSceneCamera(VZ_SceneCamera{});
    SetSceneLightDirection(VZ_Vector3{0.0f, -1.0f, 0.0f});
}

TEST(VZ_Weather, RainWindScalesWithTheWind)
{
    VZ_Environment::Get().SetDefaults();
    VZ_Weather weather;
    VZ_Vector3 wind;
    weather.UpdateRain(0.0f, wind);  // still air: only the small swirl
    EXPECT_NEAR(wind.x, 0.0f, 1e-6f);
    EXPECT_NEAR(wind.z, 0.1f, 1e-6f);
    VZ_Environment::Get().SetWindSpeed(10.0f);
    VZ_Environment::Get().SetWindAngle(1.5707964f);
    weather.UpdateRain(0.0f, wind);
    EXPECT_NEAR(wind.x, 0.8f, 1e-5f);
    VZ_Environment::Get().SetDefaults();
}

}  // namespace
}  // namespace VZR
