/*
 * Ties fixed row numbers to sound names and creation flags, and keeps one loaded sound per row in
 * a static array. LoadAll opens the archive once and asks the global sound manager for every row;
 * Play and PlayRowAt look the row up and return null when it is empty; ReleaseAll gives the
 * references back. The manager and the data root must be set up before LoadAll. Row numbers are
 * checked before they index anything, so a bad row yields null, 0 or false.
 */
#include "foundation/VZ_SoundEffectTable.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundWrapper.h"
#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

// The five values are sums of bits: 0x20000 mutes beyond the maximum distance, 0x10 is 3D control,
// 0x20 frequency control and 0x8 software mixing. All four together make 0x20038.
constexpr DWORD k3D = 0x20010;           // 3D control, muted beyond the maximum distance
constexpr DWORD k3DFrequency = 0x20030;  // the same with frequency control
constexpr DWORD k3DSoftware = 0x20018;   // 3D control, software mixing, muted beyond the maximum
constexpr DWORD k3DSoftwareFrequency = 0x20038;
constexpr DWORD kSoftware = 0x8;  // software mixing, no 3D

// The name serves twice: it labels the loaded sound, and the archive member name is derived from
// it.
struct RowInfo {
    const WCHAR* szName;
    DWORD dwFlags;
};

// The position in this list is the row number that callers use, and kRowTrunkHit3 = 16 and
// kRowWaterHit = 17 depend on it. Add new rows at the end and raise kRowCount with them: one entry
// too many does not compile, but one too few leaves a row with a null name.
constexpr RowInfo kRows[VZ_SoundEffectTable::kRowCount] = {
    {u"GOLFBALL\\[VZR] BUSHHIT.WAV", k3D},
    {u"GOLFBALL\\[VZR] CUP1.WAV", k3D},
    {u"GOLFBALL\\[VZR] CUP2.WAV", k3D},
    {u"GOLFBALL\\[VZR] CUP3.WAV", k3D},
    {u"GOLFBALL\\[VZR] FLAGHIT.WAV", k3D},
    {u"GOLFBALL\\[VZR] GRAVELHIT.WAV", k3D},
    {u"GOLFBALL\\[VZR] MUDHIT.WAV", k3D},
    {u"GOLFBALL\\[VZR] PINHIT.WAV", k3D},
    {u"GOLFBALL\\[VZR] PINHIT2.WAV", k3D},
    {u"GOLFBALL\\[VZR] ROUGHHIT.WAV", k3D},
    {u"GOLFBALL\\[VZR] SANDHIT.WAV", k3D},
    {u"GOLFBALL\\[VZR] SHORTGRASSHIT.WAV", k3D},
    {u"GOLFBALL\\[VZR] TARMACHIT.WAV", k3D},
    {u"GOLFBALL\\[VZR] LEAVES.WAV", k3DFrequency},
    {u"GOLFBALL\\[VZR] TRUNKHIT1.WAV", k3DFrequency},
    {u"GOLFBALL\\[VZR] TRUNKHIT2.WAV", k3DFrequency},
    {u"GOLFBALL\\[VZR] TRUNKHIT3.WAV", k3DFrequency},
    {u"GOLFBALL\\[VZR] WATERHIT.WAV", k3D},
    {u"GOLFBALL\\[VZR] TREE1.WAV", k3DFrequency},
    {u"GOLFBALL\\[VZR] TREE2.WAV", k3DFrequency},
    {u"GOLFBALL\\[VZR] TREE3.WAV", k3DFrequency},
    {u"GOLFBALL\\[VZR] TREE4.WAV", k3DFrequency},
    {u"GOLFBALL\\[VZR] TREE5.WAV", k3DFrequency},
    {u"GOLFBALL\\[VZR] TREE6.WAV", k3DFrequency},
    {u"GOLFCLUB\\[VZR] CLUBGROUNDHIT.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] CLUBSANDHIT.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] HARDDRIVERMETAL.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] MEDDRIVERMETAL.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] SOFTDRIVERMETAL.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] HARDDRIVERWOOD.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] MEDDRIVERWOOD.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] SOFTDRIVERWOOD.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] HARDIRON.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] MEDIRON.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] SOFTIRON.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] HARDPUTT.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] SOFTPUTT.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] SHAFTTHROUGHAIR.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] TEEHIT.WAV", kSoftware},
    {u"GOLFCLUB\\[VZR] SOFTTEEHIT.WAV", kSoftware},
    {u"GOLFCLUB\\CHIP.WAV", kSoftware},
    {u"FOOTSTEPS\\[VZR] FOOTSTEPGRAVELL.WAV", k3DSoftwareFrequency},
    {u"FOOTSTEPS\\[VZR] FOOTSTEPGRAVELR.WAV", k3DSoftwareFrequency},
    {u"FOOTSTEPS\\[VZR] FOOTSTEPROUGHL.WAV", k3DSoftwareFrequency},
    {u"FOOTSTEPS\\[VZR] FOOTSTEPROUGHR.WAV", k3DSoftwareFrequency},
    {u"FOOTSTEPS\\[VZR] FOOTSTEPSANDL.WAV", k3DSoftwareFrequency},
    {u"FOOTSTEPS\\[VZR] FOOTSTEPSANDR.WAV", k3DSoftwareFrequency},
    {u"FOOTSTEPS\\[VZR] FOOTSTEPSGRASSL.WAV", k3DSoftwareFrequency},
    {u"FOOTSTEPS\\[VZR] FOOTSTEPSGRASSR.WAV", k3DSoftwareFrequency},
    {u"FOOTSTEPS\\[VZR] FOOTSTEPTARMACL.WAV", k3DSoftwareFrequency},
    {u"FOOTSTEPS\\[VZR] FOOTSTEPTARMACR.WAV", k3DSoftwareFrequency},
    {u"FOOTSTEPS\\[VZR] FOOTSTEPWOODL.WAV", k3DSoftwareFrequency},
    {u"FOOTSTEPS\\[VZR] FOOTSTEPWOODR.WAV", k3DSoftwareFrequency},
    {u"FOOTSTEPS\\[VZR] FOOTSTEPWATERL.WAV", k3DSoftwareFrequency},
    {u"FOOTSTEPS\\[VZR] FOOTSTEPWATERR.WAV", k3DSoftwareFrequency},
    {u"MISC\\[VZR] BBROOKLOOP.WAV", k3DSoftware},
    {u"MISC\\[VZR] BIRDLOOP1.WAV", kSoftware},
    {u"MISC\\[VZR] BIRDLOOP2.WAV", kSoftware},
    {u"MISC\\[VZR] BIRDLOOP3.WAV", kSoftware},
    {u"MISC\\[VZR] CROWDAPPHEAVY.WAV", kSoftware},
    {u"MISC\\[VZR] CROWDAPPMED.WAV", kSoftware},
    {u"MISC\\[VZR] CROWDAPPLIGHT.WAV", kSoftware},
    {u"MISC\\[VZR] CROWDCHEER.WAV", kSoftware},
    {u"MISC\\[VZR] CROWDGROAN.WAV", kSoftware},
    {u"UI\\[VZR] BUTTONINACTIVE.WAV", kSoftware},
    {u"UI\\[VZR] BUTTONPRESS.WAV", kSoftware},
    {u"UI\\WHOOSH.WAV", kSoftware},
    {u"WEATHER\\[VZR] RAINONGROUNDHARDLOOP.WAV", kSoftware},
    {u"WEATHER\\[VZR] RAINONGROUNDSOFTLOOP.WAV", kSoftware},
    {u"WEATHER\\[VZR] RAINONWATERHARDLOOP.WAV", k3DSoftware},
    {u"WEATHER\\[VZR] RAINONWATERSOFTLOOP.WAV", k3DSoftware},
    {u"WEATHER\\[VZR] WINDBLOWINGFLAGLOOP.WAV", k3DSoftware},
    {u"WEATHER\\[VZR] WINDBLOWINGLEAVESLOOP.WAV", kSoftware},
    {u"WEATHER\\[VZR] WINDTHROUGHAIRLOOP.WAV", kSoftware},
    {u"UI\\MouseOver.wav", kSoftware},
};

// The loaded sound of each row (one reference each), none until LoadAll.
VZ_SoundWrapper* s_apSounds[VZ_SoundEffectTable::kRowCount] = {};

// The count itself is out of range; the last valid row is 74.
bool ValidRow(int row)
{
    return row >= 0 && row < VZ_SoundEffectTable::kRowCount;
}

}  // namespace

const WCHAR* VZ_SoundEffectTable::GetRowName(int row)
{
    return ValidRow(row) ? kRows[row].szName : nullptr;
}

// No row in the table has flags of 0, so 0 marks a row out of range.
DWORD VZ_SoundEffectTable::GetRowFlags(int row)
{
    return ValidRow(row) ? kRows[row].dwFlags : 0;
}

// Null also for a valid row that did not load. The reference count is not raised, so the pointer
// is borrowed from the table, and a caller that keeps it beyond ReleaseAll needs a reference of
// its own.
VZ_SoundWrapper* VZ_SoundEffectTable::GetSound(int row)
{
    return ValidRow(row) ? s_apSounds[row] : nullptr;
}

// Copies the row's name and edits the copy, since the table's strings are constant:
// "UI\WHOOSH.WAV" becomes "UI_WHOOSH.WAV". The loop stops at the first backslash, so a second one
// would survive.
bool VZ_SoundEffectTable::MakeMemberName(int row, WCHAR* output, size_t capacity)
{
    if (!ValidRow(row) || !Platform::WideCopy(output, capacity, kRows[row].szName)) return false;
    for (WCHAR* c = output; *c; ++c) {
        if (*c == u'\\') {
            *c = u'_';
            break;
        }
    }
    return true;
}

void VZ_SoundEffectTable::LoadAll()
{
    // Without a manager the rows stay as they are, and nothing is opened.
    VZ_SoundManager* manager = VZ_SoundManager::Get();
    if (!manager) return;
    WCHAR archive[MAX_PATH];
    Platform::FormatWideBuffer(archive, MAX_PATH, u"%s\\Snds.QXV", GetDataRootFolder());
    // The archive is opened and its directory read once for every row.
    VZ_PellweaveFile file;
    // LoadDirectory is tried only if Open succeeded. When either fails the loop still runs, with a
    // null archive, so that each row is set and counted as missing.
    VZ_PellweaveFile* opened = file.Open(archive) && file.LoadDirectory() ? &file : nullptr;
    // Chooses the message below: 75 means that no row loaded, 1 to 74 reports the count, and 0
    // logs nothing.
    int missing = 0;
    for (int row = 0; row < kRowCount; ++row) {
        WCHAR member[MAX_PATH];
        MakeMemberName(row, member, MAX_PATH);
        VZ_SoundWrapper* sound = manager->AcquireFromArchive(opened, member, kRows[row].dwFlags);
        // The sound gets the row's name with its backslash, not the member name, so that later
        // lookups by path can find it.
        if (sound) sound->SetName(kRows[row].szName);
        else ++missing;
        // The slot is overwritten without a release, so call ReleaseAll before loading again, or
        // the earlier references are lost.
        s_apSounds[row] = sound;
    }
    // One line, not one per sound: a missing or damaged archive silences the game's effects.
    if (missing == kRowCount) LogMessage(u"Sound archive %s is missing or damaged - no sound effects\n", archive);
    else if (missing > 0)
        LogMessage(u"Sound archive %s: %d of %d sound effects could not be loaded\n", archive, missing, kRowCount);
}

void VZ_SoundEffectTable::ReleaseAll()
{
    // Iterates by reference to the pointers, so that clearing one empties the slot itself; a
    // second call then finds nothing to release.
    for (VZ_SoundWrapper*& sound : s_apSounds) {
        if (sound) sound->ReleaseReference();
        sound = nullptr;
    }
}

// Two square roots give the fourth root, which raises quiet levels strongly: 0.0625 has the root
// 0.5 and becomes -5000, in DirectSound's hundredths of a decibel. For 0.5 the root is about
// 0.8409, cut to 8408, which gives -1592.
LONG VZ_SoundEffectTable::LevelToVolume(float level)
{
    // Negative levels are raised to 0 first, because the square root of a negative number is NaN
    // and cannot be converted to an integer.
    const float root = std::sqrt(std::sqrt(std::max(level, 0.0f)));
    const LONG volume = static_cast<LONG>(10000.0f * root) - 10000;
    // A level above 1 would give a positive volume, which DirectSound does not accept.
    return std::clamp<LONG>(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
}

// An empty row simply returns null, so callers need not check whether the effect was loaded.
IDirectSoundBuffer8* VZ_SoundEffectTable::Play(int row, DWORD playFlags, float level)
{
    VZ_SoundWrapper* sound = GetSound(row);
    if (!sound) return nullptr;
    return sound->Play(0, playFlags, LevelToVolume(level), 0, 0);
}

IDirectSoundBuffer8* VZ_SoundEffectTable::PlayRow16At(const VZ_Vector3& position, float minDistance, float maxDistance)
{
    return PlayRowAt(kRowTrunkHit3, position, minDistance, maxDistance);
}

IDirectSoundBuffer8* VZ_SoundEffectTable::PlayWaterHitAt(const VZ_Vector3& position, float minDistance,
                                                         float maxDistance)
{
    return PlayRowAt(kRowWaterHit, position, minDistance, maxDistance);
}

// Common path of the two public 3D calls. Both rows carry 3D control in their flags; a row added
// here needs it too, so one with plain kSoftware would not do.
IDirectSoundBuffer8* VZ_SoundEffectTable::PlayRowAt(int row, const VZ_Vector3& position, float minDistance,
                                                    float maxDistance)
{
    VZ_SoundWrapper* sound = GetSound(row);
    if (!sound) return nullptr;
    // Play3D does not use the listener position: the listener is set on its own each frame.
    return sound->Play3D(position, position, minDistance, maxDistance, 0, 0, 0);
}

}  // namespace VZR
