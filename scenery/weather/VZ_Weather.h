// VZ_Weather: a round's weather. From the weather type (0 clear, 1 cloudy, 2 showers, 3 rain)
// it picks the cloud texture and an intensity range; the intensity drifts at random inside it
// (at most 0.02 a second) and drives three looping sounds (rain, wind through the air, wind in
// the leaves), the fog of every effect, the sky's grey and the rain's wind.
//
// Owner: the round's controller, which begins it at the start of a round, updates it every
// frame and releases it at the end. The three playing buffers belong to the sound-effect table;
// the weather only holds, stops and forgets them. Volumes are in hundredths of a decibel
// (-10000 silent, 0 full). Main thread.
#pragma once

#include <functional>

#include "VZTypes.h"
#include "platform/sound/IDirectSoundBuffer8.h"

namespace VZR {

struct VZ_Vector3;

class VZ_Weather {
public:
    static constexpr int kRowRainHard = 67;
    static constexpr int kRowRainSoft = 68;
    static constexpr int kRowLeaves = 72;
    static constexpr int kRowAir = 73;
    static constexpr float kDriftPerSecond = 0.02f;

    VZ_Weather() = default;
    VZ_Weather(const VZ_Weather&) = delete;
    VZ_Weather& operator=(const VZ_Weather&) = delete;

    // The cloud texture of a type ("Clouds_Clear01.png" for any unknown type) and its range.
    static const WCHAR* CloudTextureOf(int type);
    static void RangeOf(int type, float& minimum, float& maximum);

    // between is called between its long parts (the sounds, the cloud picture, its lookup),
    // outside any scene, so that a loading screen can show a frame there.
    void Begin(int type, const std::function<void()>& between = {});
    void SetType(int type);
    void StartSounds(int type);
    void LoadClouds(int type, const std::function<void()>& between = {});
    // The per-frame step with the game clock's frame time and running time.
    void Update();
    void UpdateIntensity(float dt);
    void UpdateSoundVolumes(float dt, float time);
    void UpdateFog();
    // The rain's wind, handed with the intensity to the program's rain (when there is one).
    void UpdateRain(float time, VZ_Vector3& wind) const;
    // Sets every loop's volume again, forced, for the next 5 seconds (after a device restore or
    // when the window comes back).
    void RefreshSoundVolumes();
    void StopSounds();
    // Pauses the loops where they are (the application's quieten call); Update plays them again.
    void PauseSounds();
    void Release();

    float GetIntensity() const { return m_fIntensity; }
    float GetTargetIntensity() const { return m_fTargetIntensity; }
    float GetTimeToNewTarget() const { return m_fTimeToNewTarget; }
    float GetMinIntensity() const { return m_fMinIntensity; }
    float GetMaxIntensity() const { return m_fMaxIntensity; }
    float GetFogDensity() const { return m_fFogDensity; }
    const float* GetFogColour() const { return m_vFogColour; }
    // The fog colour as the device takes it: opaque ARGB, each channel clamped to 0..1 and
    // rounded to the nearest of 0..255.
    DWORD GetFogColourWord() const { return FogColourWord(m_vFogColour); }
    static DWORD FogColourWord(const float* pfRGB);
    float GetRainFadeRate() const { return m_fRainFadeRate; }
    float GetRefreshTime() const { return m_fRefreshTime; }
    bool IsStarted() const { return m_bStarted != 0; }
    int GetType() const { return m_nType; }
    IDirectSoundBuffer8* GetRainSound() const { return m_pRainSound; }
    IDirectSoundBuffer8* GetAirSound() const { return m_pAirSound; }
    IDirectSoundBuffer8* GetLeavesSound() const { return m_pLeavesSound; }
    static int GetVolumeStep() { return s_iVolumeStep; }
    static void ResetVolumeStep() { s_iVolumeStep = 0; }
    // Takes loops the caller played itself (tests); any may be null.
    void AdoptSounds(IDirectSoundBuffer8* rain, IDirectSoundBuffer8* air, IDirectSoundBuffer8* leaves)
    {
        m_pRainSound = rain;
        m_pAirSound = air;
        m_pLeavesSound = leaves;
    }
    // For tests: an intensity and target within the range.
    void SetIntensity(float intensity, float target)
    {
        m_fIntensity = intensity;
        m_fTargetIntensity = target;
    }

private:
    void UpdateRainVolume(float dt);
    void UpdateWindVolume(IDirectSoundBuffer8* buffer, float level, bool truncateWhole);
    void SetVolume(IDirectSoundBuffer8* buffer, LONG volume, bool force) const;

    float m_fMinIntensity = 0.0f, m_fMaxIntensity = 0.0f;
    float m_fIntensity = 0.0f;
    float m_fTargetIntensity = 0.0f;
    float m_fTimeToNewTarget = 0.0f;
    float m_fFogDensity = 0.0f;
    float m_vFogColour[3] = {0.5f, 0.56f, 0.625f};
    IDirectSoundBuffer8* m_pRainSound = nullptr;
    IDirectSoundBuffer8* m_pLeavesSound = nullptr;
    IDirectSoundBuffer8* m_pAirSound = nullptr;
    float m_fRainFadeRate = 5000.0f;
    int m_bStarted = 0;
    float m_fRefreshTime = 0.0f;
    int m_nType = 0;

    static inline int s_iVolumeStep = 0;
};

}  // namespace VZR
