// The round's sky, music and post-processing. The round controller reaches no scenery, so the
// application runs these for it: the round world's start steps set the sky's clock to the
// set-up's start time, fade the menus' music out and set the post-processing up; the round's
// frame steps the sky and drifts the clouds; the round world's end gives the post-processing
// back.
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_MusicPlayer.h"
#include "foundation/VZ_Random.h"
#include "render/VZ_PostProcessing.h"
#include "render/VZ_SceneView.h"
#include "scenery/sky/VZ_CloudLayer.h"

namespace VZR {

namespace {
constexpr float kMusicFadeSeconds = 2.0f;
}  // namespace

void Zorvik2GameApplication::BeginRoundSky(float hours)
{
    m_uAmbienceRandom = GetRandomSeed();
    m_xSky.SetTimeOfDay(hours);
    UpdateRoundSky(0.0f);
}

void Zorvik2GameApplication::UpdateRoundSky(float dt)
{
    // The clock and the sun, with the course ambience on its own sequence; then the clouds
    // drift with the wind.
    const uint32_t game = GetRandomSeed();
    SeedRandom(m_uAmbienceRandom);
    m_xSky.Update(dt);
    m_uAmbienceRandom = GetRandomSeed();
    SeedRandom(game);
    VZ_CloudLayer::Scroll(dt);
    // The trees sway with the wind's time and take the sun's light and glare.
    if (m_pxTreeEngine) {
        const VZ_Vector3& eye = GetSceneCamera().vPosition;
        const float position[3] = {eye.x, eye.y, eye.z};
        m_pxTreeEngine->Update(dt, position);
    }
}

void Zorvik2GameApplication::StopRoundMusic()
{
    m_xMusicPlayer.StopAll();
    m_xMusicPlayer.StopTrack(kMusicFadeSeconds);
}

void Zorvik2GameApplication::BeginRoundPostProcessing(float courseBloomScale, int weatherType)
{
    g_xPostProcessing.Initialise();
    g_xPostProcessing.SetRoundValues(courseBloomScale, weatherType);
}

void Zorvik2GameApplication::EndRoundPostProcessing()
{
    if (g_xPostProcessing.IsInitialised()) g_xPostProcessing.Release();
}

}  // namespace VZR
