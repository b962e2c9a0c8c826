/*
 * Drives one music graph through loading, fading in, playing, fading out and finishing. Create
 * must come before LoadFile, and Play does nothing until a file has loaded. Play and FadeOut only
 * stamp a start time and set the state; the repeated Update calls work out the level from the time
 * since that stamp, so late or missed steps do not stretch a fade. The unscaled track volume is
 * kept, so a new music factor can be applied to it later.
 */
#include "foundation/VZ_MusicTrack.h"

#include <algorithm>

#include "foundation/VZ_GameClock.h"
#include "platform/VZPlatformTime.h"

namespace VZR {

VZ_MusicTrack::~VZ_MusicTrack()
{
    Release();
}

void VZ_MusicTrack::Create()
{
    m_pGraph = Platform::MusicGraph::Create();
}

bool VZ_MusicTrack::LoadFile(const WCHAR* path)
{
    if (!m_pGraph || FAILED(m_pGraph->RenderFile(path))) return false;
    m_iState = kStopped;
    m_llDuration = 0;
    m_pGraph->GetDuration(&m_llDuration);
    return true;
}

void VZ_MusicTrack::Play(float musicFactor)
{
    // A file that never loaded leaves a track that never sounds.
    if (m_iState == kNotLoaded) return;
    // Silences the graph before it runs, so the track is not heard at an earlier volume until the
    // first Update.
    SetTrackVolume(-10000, musicFactor);
    m_iFadeStart = VZ_GameClock::GetCounter();
    m_iState = kFadingIn;
    if (m_pGraph) m_pGraph->Run();
}

void VZ_MusicTrack::Stop()
{
    if (m_pGraph) m_pGraph->Stop();
    m_iState = kStopped;
}

void VZ_MusicTrack::FadeOut(float seconds)
{
    if (m_iState == kNotLoaded) return;
    m_fFadeOutTime = seconds;
    m_iFadeStart = VZ_GameClock::GetCounter();
    m_iState = kFadingOut;
}

void VZ_MusicTrack::SetTrackVolume(LONG volume, float musicFactor)
{
    m_lTrackVolume = volume;
    if (!m_pGraph) return;
    // Scales the height above silence, not the volume itself: -625 with factor 0.5 gives 9375 x
    // 0.5 - 10000, cut to -5312.
    const LONG heard = static_cast<LONG>(static_cast<float>(volume + 10000) * musicFactor - 10000.0f);
    m_pGraph->SetVolume(std::clamp<LONG>(heard, -10000, 0));
}

void VZ_MusicTrack::SetLevel(float level, float musicFactor)
{
    level = std::clamp(level, 0.0f, 1.0f);
    const float quiet = 1.0f - level;
    // The fourth power makes the volume rise quickly at first: level 0.25 gives -3164, 0.5 gives
    // -625.
    SetTrackVolume(static_cast<LONG>(quiet * quiet * quiet * quiet * -10000.0f), musicFactor);
}

void VZ_MusicTrack::Release()
{
    m_pGraph.reset();
    m_iState = kNotLoaded;
}

bool VZ_MusicTrack::GetPosition(LONGLONG* position) const
{
    return m_pGraph && SUCCEEDED(m_pGraph->GetCurrentPosition(position));
}

bool VZ_MusicTrack::GetGraphVolume(LONG* volume) const
{
    return m_pGraph && SUCCEEDED(m_pGraph->GetVolume(volume));
}

float VZ_MusicTrack::SecondsSinceFadeStart(INT64 now) const
{
    const UINT64 frequency = Platform::QueryCounterFrequency();
    if (frequency == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(now - m_iFadeStart) / static_cast<double>(frequency));
}

void VZ_MusicTrack::UpdatePlaying(float musicFactor)
{
    LONGLONG position = 0;
    // An unreadable position counts as still playing.
    if (!GetPosition(&position) || position < m_llDuration) return;
    if (m_iLoop) {
        m_pGraph->SetCurrentPosition(0);
        SetTrackVolume(m_lTrackVolume, musicFactor);
    } else {
        Stop();
        // Set after Stop, which leaves the state at stopped; the player drops only finished
        // tracks.
        m_iState = kFinished;
    }
}

void VZ_MusicTrack::Update(INT64 now, float musicFactor)
{
    switch (m_iState) {
    case kPlaying:
        UpdatePlaying(musicFactor);
        break;
    case kFadingIn: {
        // The time can be negative: a control step reads the clock before it gets the player lock,
        // and a track may be started in between. The upper bound is kept at 0 or more because
        // std::clamp needs ordered bounds.
        const float t = std::clamp(SecondsSinceFadeStart(now), 0.0f, std::max(m_fFadeInTime, 0.0f));
        // A fade-in of 0 skips the division and is at full level at once.
        const float level = m_fFadeInTime > 0.0f ? t / m_fFadeInTime : 1.0f;
        SetLevel(level, musicFactor);
        if (level >= 1.0f) m_iState = kPlaying;
        break;
    }
    case kFadingOut: {
        const float t = std::clamp(SecondsSinceFadeStart(now), 0.0f, std::max(m_fFadeOutTime, 0.0f));
        // Runs from 1 down to 0: 0.5 s into a 2 s fade gives 0.75.
        const float level = m_fFadeOutTime > 0.0f ? 1.0f - t / m_fFadeOutTime : 0.0f;
        SetLevel(level, musicFactor);
        if (level <= 0.0f) {
            Stop();
            m_iState = kFinished;
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace VZR
