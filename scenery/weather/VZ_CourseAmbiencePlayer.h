// VZ_CourseAmbiencePlayer: the course's ambient sounds (birdsong by default). Each used entry
// of the course's ambient list gets a slot with its sound and a random pause between the
// entry's shortest and longest delay; when pauses have run out, one of the ready slots is
// chosen at random and its sound played once at a fixed quiet volume (-2500). One sound plays
// at a time, and while it plays no pause runs on.
//
// The list has room for 8 entries while the player has 4 slots: the count is clamped to the
// list's room and only the first 4 entries are used.
//
// Owner: the application (one member, the global instance reached through Get); the play
// layer or the editor's play test starts and stops it, the sky's update steps it. The list is
// borrowed from the course settings. Sounds are shared sounds of the sound manager (one user
// each while started). Volumes in hundredths of a decibel, times in seconds. Main thread.
//
// A sound's end is what the sound output says, whose pace is the wall clock's. A run that must
// repeat from its seed and input alone (a scripted run) reckons it on the game clock instead:
// the sound counts as playing for its length of game time, so the pauses, and the draws that
// follow them, fall on the same frames however fast the frames are made.
#pragma once

#include "VZTypes.h"
#include "course/VZCFileHeader.h"
#include "foundation/TGlobal.h"
#include "platform/sound/IDirectSoundBuffer8.h"

namespace VZR {

class VZ_SoundWrapper;

class VZ_CourseAmbiencePlayer : public TGlobal<VZ_CourseAmbiencePlayer> {
public:
    static constexpr int kSlotCount = 4;
    static constexpr LONG kVolume = -2500;
    static constexpr float kRefreshSeconds = 5.0f;

    struct Slot {
        VZ_SoundWrapper* pxSound = nullptr;
        const AmbientSoundEntry* pxEntry = nullptr;
        float fDelay = 0.0f;
        float fWaited = 0.0f;
        int bReady = 0;
    };

    VZ_CourseAmbiencePlayer() = default;
    ~VZ_CourseAmbiencePlayer();
    VZ_CourseAmbiencePlayer(const VZ_CourseAmbiencePlayer&) = delete;
    VZ_CourseAmbiencePlayer& operator=(const VZ_CourseAmbiencePlayer&) = delete;

    // The course's ambient list: its count and its entries (room for
    // VZCFileHeader::kMaxAmbient); borrowed, either may be null (no sounds).
    void SetSoundList(const INT* count, const AmbientSoundEntry* entries);

    // The list's count, clamped to 0 .. the list's room.
    int GetSoundCount() const;
    // The n-th entry, or null outside the count.
    const AmbientSoundEntry* GetSound(int n) const;

    // Loads the sound of each used entry (at most kSlotCount) from the application's sound
    // folder and draws its first pause. Returns the number of slots used. A player already
    // started is stopped first.
    int Start();
    // Stops and forgets the playing sound; gives back every slot's sound.
    void Stop();
    // Stops the playing sound only (the application's quieten call); the pauses carry on.
    void Quieten();
    // When a sound plays, sets its volume again (forced) and keeps doing so for 5 seconds.
    void RefreshVolume();
    // The per-frame step with the frame time.
    void Update(float dt);
    // On: a sound's end is reckoned on the game clock from its length (see above).
    void SetEndsOnGameClock(bool on) { m_bEndsOnGameClock = on; }
    bool EndsOnGameClock() const { return m_bEndsOnGameClock; }

    int GetUsedSlots() const { return m_iUsed; }
    const Slot& GetSlot(int n) const { return m_axSlots[n]; }
    IDirectSoundBuffer8* GetPlaying() const { return m_pxPlaying; }
    float GetRefreshTime() const { return m_fRefreshTime; }
    // Game seconds the playing sound still lasts, when its end is reckoned on the game clock.
    float GetPlayingLeft() const { return m_fPlayingLeft; }
    // For tests: a buffer taken as the one playing, lasting the given game seconds.
    void AdoptPlaying(IDirectSoundBuffer8* buffer, float seconds = 0.0f)
    {
        m_pxPlaying = buffer;
        m_fPlayingLeft = seconds;
    }

private:
    static float DrawDelay(const AmbientSoundEntry& entry);
    void SetVolume(bool force) const;
    bool IsSounding() const;

    Slot m_axSlots[kSlotCount];
    IDirectSoundBuffer8* m_pxPlaying = nullptr;
    float m_fRefreshTime = 0.0f;
    float m_fPlayingLeft = 0.0f;
    bool m_bEndsOnGameClock = false;
    int m_iUsed = 0;
    const INT* m_piCount = nullptr;
    const AmbientSoundEntry* m_pxEntries = nullptr;
};

}  // namespace VZR
