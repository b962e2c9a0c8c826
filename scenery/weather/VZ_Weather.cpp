/*
 * Turns one drifting number, the rain intensity, into what the player sees and hears. Begin picks
 * the intensity range and first value, starts the three loops from it and loads the clouds; Update
 * then moves the intensity each frame before the sound volumes and the fog read it. The intensity
 * is also published to the sky effect and the shared environment. UpdateRain is separate from
 * Update, so its caller has to run it after Update to hand the rain the same frame's value. The
 * volume step counter is static and so shared by all weather objects.
 */
#include "scenery/weather/VZ_Weather.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_SoundEffectTable.h"
#include "foundation/VZ_SoundManager.h"
#include "physics/VZ_Environment.h"
#include "render/RenderEffect.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "scenery/weather/VZ_Rain.h"

namespace VZR {

namespace {

float WeatherRandom01()
{
    return RandomNext() / 32767.0f;
}

bool WeatherIsPlaying(IDirectSoundBuffer8* buffer)
{
    DWORD status = 0;
    return buffer != nullptr && SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
}

// A null buffer, or one whose volume can't be read, counts as silent, so the callers need no error
// path of their own.
LONG VolumeOf(IDirectSoundBuffer8* buffer)
{
    LONG volume = -10000;
    if (buffer != nullptr) buffer->GetVolume(&volume);
    return volume;
}

}  // namespace

const WCHAR* VZ_Weather::CloudTextureOf(int type)
{
    switch (type) {
    case 1:
        return u"Clouds_Cloudy01.png";
    case 2:
        return u"Clouds_Showers01.png";
    case 3:
        return u"Clouds_Rain01.png";
    default:
        return u"Clouds_Clear01.png";
    }
}

void VZ_Weather::RangeOf(int type, float& minimum, float& maximum)
{
    minimum = maximum = 0.0f;
    if (type == 2) {
        maximum = 0.5f;
    } else if (type == 3) {
        minimum = 0.4f;
        maximum = 1.0f;
    }
}

void VZ_Weather::Begin(int type, const std::function<void()>& between)
{
    m_nType = type;
    // SetType must run before StartSounds, which takes the rain loop's opening volume from the
    // intensity chosen here.
    SetType(type);
    StartSounds(type);
    if (between) between();
    LoadClouds(type, between);
    m_fFogDensity = 0.00075f;
    m_vFogColour[0] = 0.5f;
    m_vFogColour[1] = 0.56f;
    m_vFogColour[2] = 0.625f;
    m_bStarted = 1;
}

void VZ_Weather::SetType(int type)
{
    RangeOf(type, m_fMinIntensity, m_fMaxIntensity);
    // Both numbers are drawn even when the range is empty, so the count of draws doesn't depend on
    // the type.
    const float r = WeatherRandom01();
    const float r2 = WeatherRandom01();
    m_fIntensity = m_fTargetIntensity = m_fMinIntensity + (m_fMaxIntensity - m_fMinIntensity) * r;
    m_fTimeToNewTarget = 10.0f + 50.0f * r2;
}

void VZ_Weather::SetVolume(IDirectSoundBuffer8* buffer, LONG volume, bool force) const
{
    if (buffer == nullptr) return;
    // Without a sound manager the volume goes straight to the buffer and force has no effect.
    if (VZ_SoundManager* sounds = TGlobal<VZ_SoundManager>::Get()) sounds->SetBufferVolume(buffer, volume, force);
    else buffer->SetVolume(volume);
}

// The held pointers are overwritten without being stopped, so loops from an earlier Begin must be
// given up through Release first.
void VZ_Weather::StartSounds(int type)
{
    m_pAirSound = VZ_SoundEffectTable::Play(kRowAir, DSBPLAY_LOOPING, 1.0f);
    // The loop is silenced at once, so that it isn't heard at its starting volume before the wind
    // level is worked out below.
    SetVolume(m_pAirSound, -10000, true);
    m_pLeavesSound = VZ_SoundEffectTable::Play(kRowLeaves, DSBPLAY_LOOPING, 1.0f);
    SetVolume(m_pLeavesSound, -10000, true);
    m_fRainFadeRate = type == 3 ? 10000.0f : 5000.0f;
    m_pRainSound = VZ_SoundEffectTable::Play(type == 3 ? kRowRainHard : kRowRainSoft, DSBPLAY_LOOPING, 1.0f);
    // The opening volume is far below the level the loop later fades to: at intensity 0.3 it
    // starts at -7000, while UpdateRainVolume aims for -700.
    SetVolume(m_pRainSound, static_cast<LONG>(10000.0f * m_fIntensity - 10000.0f), true);
    const float time = VZ_GameClock::GetTotalTime();
    // A zero dt gives a zero fade step, so this changes no volume. It does stop the loop when the
    // intensity is 0, because the volume is then already -10000.
    UpdateRainVolume(0.0f);
    const float wind = VZ_Environment::Get().GetWindFraction();
    UpdateWindVolume(m_pAirSound, wind + 0.1f * std::sin(time), false);
    UpdateWindVolume(m_pLeavesSound, wind + 0.1f * std::cos(time + 1.5707964f), true);
}

void VZ_Weather::LoadClouds(int type, const std::function<void()>& between)
{
    WCHAR archive[MAX_PATH];
    const std::u16string path = std::u16string(GetDataRootFolder()) + u"\\Sky.QXV";
    // A path too long for the buffer is cut to leave room for the terminator, which copy doesn't
    // write.
    const size_t n = std::min(path.size(), static_cast<size_t>(MAX_PATH - 1));
    path.copy(archive, n);
    archive[n] = 0;
    VZ_CloudLayer::LoadTexture(archive, CloudTextureOf(type), between);
}

void VZ_Weather::Update()
{
    const float dt = VZ_GameClock::GetFrameTime();
    UpdateIntensity(dt);
    UpdateSoundVolumes(dt, VZ_GameClock::GetTotalTime());
    UpdateFog();
}

void VZ_Weather::UpdateIntensity(float dt)
{
    // Written as a negated test so that a NaN frame time also becomes 0.
    if (!(dt > 0.0f)) dt = 0.0f;  // time never runs backwards
    m_fTimeToNewTarget -= dt;
    if (m_fTimeToNewTarget <= 0.0f) {
        m_fTimeToNewTarget = 10.0f + 50.0f * WeatherRandom01();
        m_fTargetIntensity = m_fMinIntensity + (m_fMaxIntensity - m_fMinIntensity) * WeatherRandom01();
    }
    if (m_fIntensity != m_fTargetIntensity) {
        const float step = kDriftPerSecond * dt;
        const float distance = m_fTargetIntensity - m_fIntensity;
        // Landing exactly on the target keeps the value from swinging around it and makes the
        // inequality test above settle. Going from 0.1 to 0.3 takes 10 seconds at 0.02 a second.
        if (std::fabs(distance) <= step) m_fIntensity = m_fTargetIntensity;
        else m_fIntensity += distance > 0.0f ? step : -step;
    }
    g_xSkyEffect.Parameter(VZ_SkyEffect::kGreySky).SetFloat(0.4f * m_fIntensity);
    VZ_Environment::Get().m_fWeatherIntensity = m_fIntensity;
}

// Moves the rain loop one fade step. Only the dt of the frame whose turn it is counts: at 30
// frames a second and a rate of 5000, that is 166 on every fourth frame, or about 1250 a second.
void VZ_Weather::UpdateRainVolume(float dt)
{
    if (m_pRainSound == nullptr) return;
    const LONG step = static_cast<LONG>(m_fRainFadeRate * dt);
    if (m_fIntensity < 0.2f) {
        // A stopped loop keeps its last volume. After a full fade-out that is -10000, so the next
        // shower swells from silence; after PauseSounds it is the level at which the loop was
        // paused.
        if (!WeatherIsPlaying(m_pRainSound)) return;
        const LONG volume = std::max<LONG>(VolumeOf(m_pRainSound) - step, -10000);
        SetVolume(m_pRainSound, volume, m_fRefreshTime > 0.0f);
        if (volume <= -10000) m_pRainSound->Stop();
        return;
    }
    if (!WeatherIsPlaying(m_pRainSound)) m_pRainSound->Play(0, 0, DSBPLAY_LOOPING);
    const LONG target = static_cast<LONG>(1000.0f * m_fIntensity - 1000.0f);
    const LONG current = VolumeOf(m_pRainSound);
    if (current == target) return;
    if (std::labs(target - current) < step) SetVolume(m_pRainSound, target, false);
    else SetVolume(m_pRainSound, current + (target > current ? step : -step), false);
}

// The level 0..1 maps to -5000..0, so the wind never goes fully silent. Casting drops the fraction
// towards zero, which moves the two forms apart: 5000 * level = 2500.25 gives -2499 with
// truncateWhole and -2500 without.
void VZ_Weather::UpdateWindVolume(IDirectSoundBuffer8* buffer, float level, bool truncateWhole)
{
    if (buffer == nullptr) return;
    // The wind loops play for the whole round: one paused by the quieten call plays on here.
    if (!WeatherIsPlaying(buffer)) buffer->Play(0, 0, DSBPLAY_LOOPING);
    level = std::clamp(level, 0.0f, 1.0f);
    // The two loops round their volumes differently, as each was tuned.
    const LONG volume =
        truncateWhole ? static_cast<LONG>(5000.0f * level - 5000.0f) : -5000 + static_cast<LONG>(5000.0f * level);
    const bool refresh = m_fRefreshTime > 0.0f;
    // An unchanged volume is normally not written again; the refresh window overrides that, so
    // that the buffer gets its volume even when it already reports the right one.
    if (volume != VolumeOf(buffer) || refresh) SetVolume(buffer, volume, refresh);
}

// Spreads the volume work over four frames: rain, an idle frame, air, leaves. Since cos(time +
// pi/2) equals -sin(time), one wind loop swells as the other sinks. With wind 0.5 and sin(time) =
// 1 the levels are 0.6 and 0.4.
void VZ_Weather::UpdateSoundVolumes(float dt, float time)
{
    if (!(dt > 0.0f)) dt = 0.0f;
    const float wind = VZ_Environment::Get().GetWindFraction();
    switch (s_iVolumeStep) {
    case 0:
        UpdateRainVolume(dt);
        break;
    case 2:
        UpdateWindVolume(m_pAirSound, wind + 0.1f * std::sin(time), false);
        break;
    case 3:
        UpdateWindVolume(m_pLeavesSound, wind + 0.1f * std::cos(time + 1.5707964f), true);
        break;
    default:
        break;
    }
    s_iVolumeStep = (s_iVolumeStep + 1) & 3;
    // The window is counted down on every frame, and only after the switch, so this frame's volume
    // step still sees it open.
    if (m_fRefreshTime > 0.0f) {
        m_fRefreshTime -= dt;
        if (m_fRefreshTime <= 0.0f) m_fRefreshTime = 0.0f;
    }
}

void VZ_Weather::UpdateFog()
{
    VZ_Vector3 forward = GetSceneCamera().vForward;
    // Only the heading matters for the colour, so the pitch is dropped. Looking straight up or
    // down leaves no heading to normalise, and the previous fog then stays in force.
    forward.y = 0.0f;
    if (forward.Length() < 0.00001f) return;  // looking straight down: the fog stays
    forward.Normalise();
    // Towards the sun: the negated direction the light travels.
    VZ_Vector3 light = -GetSceneLightDirection();
    light.Normalise();
    // The height of the sun as a sine: 1 overhead, 0 on the horizon.
    const float h = light.y;
    const float day[3] = {0.35f * h + 0.2f, 0.5f * h + 0.15f, 0.7f * h + 0.2f};
    const float low[3] = {0.3f * (1.0f - h) + 0.35f, 0.15f * (1.0f - h) + 0.35f, 0.2f * (1.0f - h) + 0.1f};
    // Half the distance between two unit vectors: 0 when facing the sun, 1 when facing away. The
    // low-sun tint is weighted by 1 - k, so it is strongest towards the sun.
    const float k = std::clamp((forward - light).Length() / 2.0f, 0.0f, 1.0f);
    const float I = m_fIntensity;
    const float grey = 0.33f * (0.5f - 0.3f * I);
    for (int c = 0; c < 3; ++c) {
        const float e = day[c] + (1.0f - k) * low[c];
        // Rain pulls the colour towards a dark grey, by 70 percent at full intensity, where the
        // grey is 0.33 * 0.2 = 0.066. At intensity 0 the grey has no weight.
        const float g = e + 0.7f * I * (grey - e);
        m_vFogColour[c] = std::clamp(1.1f * g, 0.0f, 1.0f);
    }
    // With the sun overhead the density runs from 0.00025 when dry to 0.00225 at full intensity; a
    // sun on the horizon adds 0.0001.
    m_fFogDensity = 0.0001f * (1.0f - h) + 0.00025f + 0.002f * I;
    RenderEffect::SetFogAll(m_fFogDensity, m_vFogColour);
}

void VZ_Weather::UpdateRain(float time, VZ_Vector3& wind) const
{
    const VZ_Environment& environment = VZ_Environment::Get();
    environment.GetWindDirection(&wind);
    wind *= environment.m_fWindSpeed * 0.1f;
    const float u = 0.5f * time;
    // Gusts vary the strength between 0.8 and 1. The circling 0.1 is added after the scaling, so
    // the rain still sways in still air.
    wind *= 0.8f + 0.2f * std::fabs(std::sin(u));
    wind.x += 0.1f * std::sin(u);
    wind.z += 0.1f * std::cos(u);
    if (VZ_Rain* rain = VZ_Rain::Get()) rain->Update(m_fIntensity, wind);
}

void VZ_Weather::RefreshSoundVolumes()
{
    if (!m_bStarted) return;
    if (WeatherIsPlaying(m_pRainSound)) SetVolume(m_pRainSound, VolumeOf(m_pRainSound), true);
    for (IDirectSoundBuffer8* buffer : {m_pAirSound, m_pLeavesSound})
        if (buffer != nullptr) SetVolume(buffer, VolumeOf(buffer), true);
    m_fRefreshTime = 5.0f;
}

void VZ_Weather::StopSounds()
{
    // Walks the addresses of the members, so that the pointers themselves are cleared and later
    // volume steps skip them.
    for (IDirectSoundBuffer8** buffer : {&m_pRainSound, &m_pLeavesSound, &m_pAirSound}) {
        if (*buffer != nullptr) (*buffer)->Stop();
        *buffer = nullptr;
    }
}

// The pointers are kept, unlike in StopSounds, because the volume steps need them to start the
// loops again.
void VZ_Weather::PauseSounds()
{
    for (IDirectSoundBuffer8* buffer : {m_pRainSound, m_pLeavesSound, m_pAirSound})
        if (buffer != nullptr) buffer->Stop();
}

void VZ_Weather::Release()
{
    StopSounds();
    VZ_CloudLayer::ReleaseTexture();
    m_bStarted = 0;
    RenderEffect::SetFogAll(0.0f, m_vFogColour);
}

DWORD VZ_Weather::FogColourWord(const float* pfRGB)
{
    const auto channel = [](float c) { return static_cast<DWORD>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    // The clamp keeps each channel within 8 bits, so none spills into its neighbour. A value of
    // 0.5 gives 127.5, rounded to 128 or 0x80.
    return 0xFF000000u | channel(pfRGB[0]) << 16 | channel(pfRGB[1]) << 8 | channel(pfRGB[2]);
}

}  // namespace VZR
