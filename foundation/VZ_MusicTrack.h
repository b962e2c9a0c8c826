// VZ_MusicTrack: one music file in its playback graph (platform/sound/VZMusicGraph.h), with
// its state, fades, loop flag and volume, advanced by the music player's control thread.
//
// Volumes are hundredths of a decibel; the graph hears trunc((volume + 10000) x factor -
// 10000), where factor is the music player's music factor (volume^(1/8)), so a fade always
// runs between silence and the music volume. A fade level l (0 to 1) is the track volume
// trunc((1 - l)^4 x -10000). Times: seconds; the fade clock reads the performance counter.
// Without a graph (no sound output at all) every graph call is skipped and the track is
// silent.
//
// Owner: the music player, under its lock.
#pragma once

#include <memory>

#include "VZTypes.h"
#include "platform/sound/VZMusicGraph.h"

namespace VZR {

class VZ_MusicTrack {
public:
    enum State : INT {
        kNotLoaded = 0,
        kPlaying = 1,
        kStopped = 2,  // loaded and stopped
        kFadingOut = 3,
        kFadingIn = 4,
        kFinished = 5,
    };

    VZ_MusicTrack() = default;
    ~VZ_MusicTrack();
    VZ_MusicTrack(const VZ_MusicTrack&) = delete;
    VZ_MusicTrack& operator=(const VZ_MusicTrack&) = delete;

    // Builds the graph; a failure leaves the track without one.
    void Create();
    // Renders the file into the graph: state kStopped and the duration read, or false.
    bool LoadFile(const WCHAR* path);
    // Silences the track, starts the fade clock, fades in and runs the graph; nothing for a
    // track that never loaded.
    void Play(float musicFactor);
    void Stop();
    // Starts fading out over the given seconds from now; a track that never loaded stays as
    // it is.
    void FadeOut(float seconds);
    void SetTrackVolume(LONG volume, float musicFactor);
    void SetLevel(float level, float musicFactor);
    void Release();

    // One control step at the counter reading now: loops or ends a playing track, advances
    // the fades.
    void Update(INT64 now, float musicFactor);

    int GetState() const { return m_iState; }
    INT64 GetFadeStart() const { return m_iFadeStart; }
    void SetFadeInTime(float seconds) { m_fFadeInTime = seconds; }
    void SetFadeOutTime(float seconds) { m_fFadeOutTime = seconds; }
    float GetFadeInTime() const { return m_fFadeInTime; }
    float GetFadeOutTime() const { return m_fFadeOutTime; }
    void SetLoop(int loop) { m_iLoop = loop; }
    int GetLoop() const { return m_iLoop; }
    LONG GetTrackVolume() const { return m_lTrackVolume; }
    LONGLONG GetDuration() const { return m_llDuration; }  // media time, 100 ns units
    // Media time; false without a rendered graph.
    bool GetPosition(LONGLONG* position) const;
    // The volume the graph was last given (hundredths of a decibel); false without a graph.
    bool GetGraphVolume(LONG* volume) const;

private:
    float SecondsSinceFadeStart(INT64 now) const;
    void UpdatePlaying(float musicFactor);

    std::unique_ptr<Platform::MusicGraph> m_pGraph;
    int m_iState = kNotLoaded;
    INT64 m_iFadeStart = 0;
    float m_fFadeInTime = 3.0f;
    float m_fFadeOutTime = 2.0f;
    int m_iLoop = 1;
    LONG m_lTrackVolume = 0;
    LONGLONG m_llDuration = 0;
};

}  // namespace VZR
