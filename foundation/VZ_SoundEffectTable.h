// VZ_SoundEffectTable: the game's fixed sound effects (ball impacts, club strikes, footsteps,
// crowd, interface clicks, weather loops), 75 rows loaded at start-up from the archive
// "%s\Snds.QXV" under the data root and played by row index.
//
// Inside the archive a row's sound is the member named like the row with its first backslash
// replaced by "_" ("GOLFBALL\[VZR] BUSHHIT.WAV" is "GOLFBALL_[VZR] BUSHHIT.WAV"). Every row's
// sound gets volume control and 4 buffers. A row whose archive or member is missing stays
// empty and plays nothing; nothing is logged.
//
// One table per program (the rows are static); it uses the global sound manager. Main thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"
#include "platform/sound/IDirectSoundBuffer8.h"

namespace VZR {

class VZ_SoundWrapper;

class VZ_SoundEffectTable {
public:
    static constexpr int kRowCount = 75;
    static constexpr int kRowTrunkHit3 = 16;
    static constexpr int kRowWaterHit = 17;

    // Loads every row from the archive of the data root through the global sound manager;
    // each loaded sound takes its row's name.
    static void LoadAll();
    // Lowers each loaded row's reference count by one and forgets it.
    static void ReleaseAll();

    // Plays the row in 2D at a level 0 to 1 (volume trunc(10000 x level^(1/4)) - 10000,
    // clamped to -10000..0, before the master scaling); play flag DSBPLAY_LOOPING loops. The
    // buffer that plays, or null when the row has no sound.
    static IDirectSoundBuffer8* Play(int row, DWORD playFlags, float level);
    // Plays row 16 ("GOLFBALL\[VZR] TRUNKHIT3.WAV") as a 3D sound at the position.
    static IDirectSoundBuffer8* PlayRow16At(const VZ_Vector3& position, float minDistance, float maxDistance);
    // Plays row 17 ("GOLFBALL\[VZR] WATERHIT.WAV") as a 3D sound at the position: the golf
    // ball's splash.
    static IDirectSoundBuffer8* PlayWaterHitAt(const VZ_Vector3& position, float minDistance, float maxDistance);

    // The volume Play gives a level, before the master scaling.
    static LONG LevelToVolume(float level);

    // Null for a row out of range.
    static const WCHAR* GetRowName(int row);
    static DWORD GetRowFlags(int row);
    // The row's archive member name; false for a row out of range.
    static bool MakeMemberName(int row, WCHAR* output, size_t capacity);
    static VZ_SoundWrapper* GetSound(int row);

private:
    static IDirectSoundBuffer8* PlayRowAt(int row, const VZ_Vector3& position, float minDistance, float maxDistance);
};

}  // namespace VZR
