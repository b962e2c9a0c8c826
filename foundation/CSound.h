// CSound: one loaded wave in several DirectSound buffers of the same data, so that the sound
// can overlap itself: a play takes the first buffer that is silent, or a random one when all
// are playing, and starts it from the beginning.
//
// Volumes are hundredths of a decibel scaled by the master factor the caller passes (the
// sound manager's, level^(1/8)): a volume v plays at (v + 10000) x factor - 10000.
//
// Owner: the VZ_SoundWrapper around it. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_WaveFile.h"
#include "platform/sound/IDirectSound3DBuffer8.h"
#include "platform/sound/IDirectSoundBuffer8.h"
#include "platform/VZComRef.h"

namespace VZR {

class CSound {
public:
    // Takes the buffers (the first holds the data, the others duplicate it) and the wave data
    // they are filled from.
    CSound(std::vector<Platform::ComRef<IDirectSoundBuffer8>> buffers, DWORD bufferSize,
           std::unique_ptr<VZ_WaveFile> waveFile, DWORD creationFlags);
    virtual ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Restores the buffer when lost, then fills it whole from the start of the wave data;
    // what the data does not cover is silence, or the data again when repeat is set.
    HRESULT FillBufferWithSound(IDirectSoundBuffer8* buffer, bool repeat);
    // When the buffer reports lost memory, restores it (retrying every 10 ms);
    // *wasRestored tells whether it had to.
    HRESULT RestoreBuffer(IDirectSoundBuffer8* buffer, bool* wasRestored);
    // The first buffer not playing, else a random one (rand() % count).
    IDirectSoundBuffer8* GetFreeBuffer();

    // Plays a buffer from the start: volume (with volume control), frequency (-1 keeps the
    // buffer's, 0 is the wave's own; with frequency control), pan (with pan control). The
    // buffer that plays, or null.
    IDirectSoundBuffer8* Play(DWORD priority, DWORD flags, LONG volume, LONG frequency, LONG pan, float masterFactor);
    // Plays a buffer with the 3D parameters (distances scaled by the master factor) at full
    // master-scaled volume and, when not 0, the frequency.
    IDirectSoundBuffer8* Play3D(const DS3DBUFFER& parameters, DWORD priority, DWORD flags, LONG frequency,
                                float masterFactor);
    void Stop();
    bool IsSoundPlaying();

    DWORD GetBufferCount() const { return static_cast<DWORD>(m_xBuffers.size()); }
    IDirectSoundBuffer8* GetBuffer(DWORD index) const;
    // The 3D side of a buffer (one reference for the caller), or null without 3D control.
    IDirectSound3DBuffer8* Get3DBuffer(DWORD index) const;
    DWORD GetBufferSize() const { return m_dwBufferSize; }
    DWORD GetCreationFlags() const { return m_dwCreationFlags; }
    const VZ_WaveFile* GetWaveFile() const { return m_pWaveFile.get(); }

private:
    IDirectSoundBuffer8* PrepareFreeBuffer();

    std::vector<Platform::ComRef<IDirectSoundBuffer8>> m_xBuffers;
    DWORD m_dwBufferSize;
    std::unique_ptr<VZ_WaveFile> m_pWaveFile;
    DWORD m_dwCreationFlags;
};

}  // namespace VZR
