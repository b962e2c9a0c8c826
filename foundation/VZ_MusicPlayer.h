// VZ_MusicPlayer: plays the menus' and loading screen's music, one graph per track. A new
// track fades in while the previous one fades out; the control thread (VZ_MP3ControlThread)
// advances the fades, loops and ends every 100 ms. The music volume of the options scales
// every track through the music factor volume^(1/8).
//
// One global instance (TGlobal), built with the application, initialised at start-up and shut
// down at exit. The main thread (play, stop, volume, position) and the control thread meet
// under the player lock; every change of the current track, the queue and the fading list
// happens under it.
#pragma once

#include <list>
#include <memory>

#include "VZTypes.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_CriticalSection.h"
#include "foundation/VZ_MP3ControlThread.h"
#include "foundation/VZ_MusicTrack.h"

namespace VZR {

class VZ_MusicPlayer : public TGlobal<VZ_MusicPlayer> {
public:
    VZ_MusicPlayer();
    ~VZ_MusicPlayer();
    VZ_MusicPlayer(const VZ_MusicPlayer&) = delete;
    VZ_MusicPlayer& operator=(const VZ_MusicPlayer&) = delete;

    // No current track, factor 1.0, and the control thread started.
    void Initialise();
    // Fades a current track out over 2 s, then (for a path) loads the file and fades it in as
    // the current track. A file that cannot be loaded leaves a silent current track.
    void PlayTrack(const WCHAR* path, int loop, float fadeInSeconds, float fadeOutSeconds);
    // The current track fades out over the given seconds; no track is current afterwards.
    void StopTrack(float fadeOutSeconds);
    // Deletes every queued track; the current and fading tracks go on.
    void StopAll();
    // Music volume 0 to 1 (outside it, or not a number, the nearest end); heard at once.
    void SetVolume(float volume);
    // The current track's position in seconds; -1 when there is none or it cannot be read.
    float GetPosition();
    // Stops the control thread and deletes every track.
    void Shutdown();

    // One control step: what the control thread runs every 100 ms, at the counter reading now.
    void ControlStep();
    void ControlStepAt(INT64 now);

    bool HasCurrentTrack();
    float GetMusicFactor() const { return m_fMusicFactor; }
    // For inspection under the caller's care (tests, the options' read-outs): the lock is not
    // held once these return.
    const VZ_MusicTrack* GetCurrentTrack() const { return m_pCurrent.get(); }
    size_t GetFadingTrackCount() const { return m_xFading.size(); }
    const VZ_MusicTrack* GetFadingTrack(size_t index) const;

private:
    void StopTrackLocked(float fadeOutSeconds);

    std::list<std::unique_ptr<VZ_MusicTrack>> m_xQueue;
    VZ_CriticalSection m_xLock;
    std::unique_ptr<VZ_MusicTrack> m_pCurrent;
    std::list<std::unique_ptr<VZ_MusicTrack>> m_xFading;
    float m_fMusicFactor = 1.0f;
    VZ_MP3ControlThread m_xThread;
};

}  // namespace VZR
