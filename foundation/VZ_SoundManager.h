// VZ_SoundManager: the one owner of DirectSound in the program. It loads WAV sounds from files
// (searched in a list of folders), from packed archives and from memory, shares each loaded
// sound among its users by name with a reference count, scales every volume by the master
// factor, and applies 3D listener and buffer positions on an update thread fed through a ring
// of 32 messages.
//
// Volumes are hundredths of a decibel (-10000 silent, 0 full). A user level of 0 to 1 becomes
// the master factor level^(1/8) (0 until SetMasterVolume); a volume v is applied as
// (v + 10000) x factor - 10000. Positions are metres, left-handed, y up.
//
// While the ready flag is clear (no device), every load returns null and the program runs
// silently; on a machine without a sound device the platform's null output keeps the device
// usable, so sounds load and "play" silently.
//
// One global instance (TGlobal), built with the application. Main thread, except that the
// update thread applies the posted messages; the ring is shared under the update lock.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "VZTypes.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_DirectSound.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_SoundUpdateRing.h"
#include "foundation/VZ_SoundWrapper.h"
#include "foundation/VZ_Vector3.h"
#include "platform/VZPlatformThread.h"

namespace VZR {

class VZ_PellweaveFile;

class VZ_SoundManager : public VZ_DirectSound, public TGlobal<VZ_SoundManager> {
public:
    VZ_SoundManager();
    ~VZ_SoundManager() override;

    // Creates the device with the exclusive level for the window; when that works, sets the
    // ready flag, obtains the listener and starts the update thread. Always adds the sounds
    // folder (flag 1) to the search folders; the application adds the data root after it.
    void Initialise(HWND window, const WCHAR* soundsFolder);
    // Stops the update thread, deletes every sound (unused ones first) and clears the ready
    // flag.
    void Shutdown();

    void AddFolder(const WCHAR* folder, DWORD flag);
    // Appends "*.WAV" for the sound choosers.
    void AddWaveFileMask(std::vector<std::u16string>& masks) const;

    // The loaded sound found by name (or, for sounds of the effect table, by the hash of the
    // file name) or loaded now, with one more reference for the caller; null when it cannot be
    // loaded.
    VZ_SoundWrapper* Acquire(const WCHAR* path, DWORD creationFlags, DWORD bufferCount);
    // Acquire of "%s\%s" of the folder (the sounds folder when null) and the name.
    VZ_SoundWrapper* LoadFromFolder(const WCHAR* name, DWORD creationFlags, const WCHAR* folder, DWORD bufferCount);
    // The member of a packed archive, shared by member name, with one more reference.
    VZ_SoundWrapper* AcquireFromArchive(const WCHAR* archivePath, const WCHAR* memberName, DWORD creationFlags);
    // The same from an archive the caller opened with its directory loaded (null when it could
    // not be opened: only sounds already loaded are found), so many members share one opening.
    VZ_SoundWrapper* AcquireFromArchive(VZ_PellweaveFile* archive, const WCHAR* memberName, DWORD creationFlags);
    // Loads a file without counting a reference; see Acquire.
    VZ_SoundWrapper* CreateFromFile(const WCHAR* path, DWORD creationFlags, DWORD bufferCount);
    // A sound from a whole WAV file image (4 buffers, no reference counted); null for an image
    // that is not a sound WAV file.
    VZ_SoundWrapper* CreateFromWaveMemory(const WCHAR* name, const BYTE* image, DWORD size, DWORD creationFlags);
    // A sound from raw wave data and its 18-byte format, both copied (4 buffers, no reference
    // counted).
    VZ_SoundWrapper* CreateFromMemory(const WCHAR* name, const BYTE* data, DWORD size, const WAVEFORMATEX* format,
                                      DWORD creationFlags);
    // Stops and deletes every sound whose reference count is 0.
    void ReleaseUnused();
    bool ReadWaveFormat(WAVEFORMATEX* format, const WCHAR* path) const;

    // Factor level^(1/8); a level outside 0..1 (or not a number) counts as its nearest end.
    void SetMasterVolume(float level);
    float GetMasterFactor() const { return m_fMasterFactor; }
    void SetBufferVolume(IDirectSoundBuffer8* buffer, LONG volume, bool force) const;
    void SetBufferLevel(IDirectSoundBuffer8* buffer, float level) const;

    // The listener at the position facing front with top up; its velocity comes from the
    // previous position and the game clock's frame time.
    void SetListener(const VZ_Vector3& position, const VZ_Vector3& front, const VZ_Vector3& top);
    // With 3D sound on, moves the buffer's 3D position (on the update thread); with it off,
    // sets the buffer's volume from the distance: master-scaled full volume up to the minimum,
    // silent from the maximum.
    void ApplyDistanceVolume(IDirectSoundBuffer8* buffer, const VZ_Vector3& soundPosition,
                             const VZ_Vector3& listenerPosition, float minDistance, float maxDistance);

    int Get3DSound() const { return m_i3DSound; }
    void Set3DSound(int enabled) { m_i3DSound = enabled; }
    bool IsReady() const { return m_bReady; }
    void SetNameOnly(bool nameOnly) { m_bNameOnly = nameOnly; }
    const WCHAR* GetSoundsFolder() const { return m_szSoundsFolder; }
    size_t GetSoundCount() const { return m_xSounds.size(); }
    VZ_SoundUpdateRing& GetUpdateRing() { return m_xUpdateRing; }
    const DS3DLISTENER& GetListenerRecord() const { return m_xListener; }

private:
    VZ_SoundWrapper* FindByName(const WCHAR* upperName) const;
    VZ_SoundWrapper* FindByHash(DWORD hash) const;
    VZ_SoundWrapper* AddSound(std::unique_ptr<CSound> sound, const WCHAR* name, const WAVEFORMATEX& format,
                              DWORD dataBytes);
    void Post(const VZ_SoundUpdateMessage& message);
    void StartUpdateThread();
    void StopUpdateThread();
    void UpdateThreadRoutine();
    void Apply(const VZ_SoundUpdateMessage& message);

    std::thread m_xUpdateThread;
    std::atomic<bool> m_bThreadRunning{false};
    std::atomic<bool> m_bThreadStop{false};
    Platform::Event m_xWake{true};
    VZ_SoundUpdateRing m_xUpdateRing;
    bool m_bReady = false;
    Platform::ComRef<IDirectSound3DListener8> m_pListener;
    std::vector<std::unique_ptr<VZ_SoundWrapper>> m_xSounds;
    std::vector<VZ_SearchFolder> m_xFolders;
    WCHAR m_szSoundsFolder[MAX_PATH] = {};
    float m_fMasterFactor = 0.0f;
    int m_i3DSound = 1;
    DS3DLISTENER m_xListener{};
    bool m_bNameOnly = false;
};

}  // namespace VZR
