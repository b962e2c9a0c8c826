/*
 * Holds one current track, a queue and a list of tracks fading out, and moves tracks between them.
 * The main thread's calls start and stop tracks; the control steps advance the fades, drop
 * finished tracks and start the next queued one. Both sides take the player lock, and a track
 * belongs to one place at a time, so replacing a track means moving it to the fading list.
 */
#include "foundation/VZ_MusicPlayer.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Log.h"

namespace VZR {

namespace {

constexpr float kReplacedFadeOutSeconds = 2.0f;
constexpr double kMediaUnitSeconds = 1e-7;

}  // namespace

VZ_MusicPlayer::VZ_MusicPlayer() : m_xThread(*this)
{
    m_xLock.Initialise();
}

VZ_MusicPlayer::~VZ_MusicPlayer()
{
    Shutdown();
    m_xLock.Delete();
}

// The decoder here needs no per-thread component library, so there is no start-up failure to
// log and the player is never left idle by one.
void VZ_MusicPlayer::Initialise()
{
    {
        VZ_CriticalSection::Scoped hold(m_xLock);
        m_pCurrent.reset();
        m_fMusicFactor = 1.0f;
    }
    // The block above has released the lock, so the first control step can take it.
    m_xThread.Start();
}

void VZ_MusicPlayer::PlayTrack(const WCHAR* path, int loop, float fadeInSeconds, float fadeOutSeconds)
{
    VZ_CriticalSection::Scoped hold(m_xLock);
    // The old track fades even if the new path is null or its file fails to load.
    if (m_pCurrent) StopTrackLocked(kReplacedFadeOutSeconds);
    if (!path) return;
    auto track = std::make_unique<VZ_MusicTrack>();
    track->Create();
    if (!track->LoadFile(path)) LogMessage(u"Music file %s is missing or damaged - it is not played\n", path);
    track->SetFadeInTime(fadeInSeconds);
    track->SetFadeOutTime(fadeOutSeconds);
    track->SetLoop(loop);
    // Runs after the fade times are set and before the track becomes current, all under the lock,
    // so no control step sees it half prepared.
    track->Play(m_fMusicFactor);
    m_pCurrent = std::move(track);
}

void VZ_MusicPlayer::StopTrack(float fadeOutSeconds)
{
    VZ_CriticalSection::Scoped hold(m_xLock);
    StopTrackLocked(fadeOutSeconds);
}

// The caller must hold the lock. Moving the pointer also leaves the current track null.
void VZ_MusicPlayer::StopTrackLocked(float fadeOutSeconds)
{
    if (!m_pCurrent) return;
    m_pCurrent->FadeOut(fadeOutSeconds);
    m_xFading.push_back(std::move(m_pCurrent));
}

void VZ_MusicPlayer::StopAll()
{
    VZ_CriticalSection::Scoped hold(m_xLock);
    m_xQueue.clear();
}

void VZ_MusicPlayer::SetVolume(float volume)
{
    // The volume comes from the stored options: outside 0..1 (or not a number) it is taken as
    // its nearest end, so the factor stays a number the track volumes can be scaled by.
    volume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    // Three square roots give the eighth root: 0.5 becomes about 0.917.
    const float factor = std::sqrt(std::sqrt(std::sqrt(volume)));
    VZ_CriticalSection::Scoped hold(m_xLock);
    m_fMusicFactor = factor;
    // A track in plain playing state sets its volume again only when it loops, so the new factor
    // is applied here. Fading tracks take it at their next control step.
    if (m_pCurrent) m_pCurrent->SetTrackVolume(m_pCurrent->GetTrackVolume(), m_fMusicFactor);
}

float VZ_MusicPlayer::GetPosition()
{
    VZ_CriticalSection::Scoped hold(m_xLock);
    LONGLONG position = 0;
    if (!m_pCurrent || !m_pCurrent->GetPosition(&position)) return -1.0f;
    return static_cast<float>(static_cast<double>(position) * kMediaUnitSeconds);
}

void VZ_MusicPlayer::Shutdown()
{
    // Comes before the lock is taken, because a control step in progress needs that lock to
    // finish.
    m_xThread.Stop();
    VZ_CriticalSection::Scoped hold(m_xLock);
    m_pCurrent.reset();
    m_xQueue.clear();
    m_xFading.clear();
}

void VZ_MusicPlayer::ControlStep()
{
    ControlStepAt(VZ_GameClock::GetCounter());
}

void VZ_MusicPlayer::ControlStepAt(INT64 now)
{
    VZ_CriticalSection::Scoped hold(m_xLock);
    if (m_pCurrent) {
        m_pCurrent->Update(now, m_fMusicFactor);
        if (m_pCurrent->GetState() == VZ_MusicTrack::kFinished) m_pCurrent.reset();
    }
    // Follows the current track's update, so a track that ends makes room for the queue's front in
    // the same step.
    if (!m_pCurrent && !m_xQueue.empty()) {
        m_pCurrent = std::move(m_xQueue.front());
        m_xQueue.pop_front();
        m_pCurrent->Play(m_fMusicFactor);
    }
    for (auto it = m_xFading.begin(); it != m_xFading.end();) {
        (*it)->Update(now, m_fMusicFactor);
        if ((*it)->GetState() == VZ_MusicTrack::kFinished) {
            it = m_xFading.erase(it);
        } else {
            ++it;
        }
    }
}

bool VZ_MusicPlayer::HasCurrentTrack()
{
    VZ_CriticalSection::Scoped hold(m_xLock);
    return m_pCurrent != nullptr;
}

const VZ_MusicTrack* VZ_MusicPlayer::GetFadingTrack(size_t index) const
{
    if (index >= m_xFading.size()) return nullptr;
    auto it = m_xFading.begin();
    std::advance(it, static_cast<long>(index));
    return it->get();
}

}  // namespace VZR
