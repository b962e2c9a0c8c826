// VZ_DirectSound: the DirectSound device of the program and the making of CSound objects from
// WAV files or raw wave data; the base of VZ_SoundManager.
//
// Owner: the sound manager. Main thread.
#pragma once

#include <memory>

#include "VZTypes.h"
#include "foundation/CSound.h"
#include "platform/sound/IDirectSound3DListener8.h"
#include "platform/sound/IDirectSound8.h"
#include "platform/VZComRef.h"

namespace VZR {

class VZ_DirectSound {
public:
    VZ_DirectSound() = default;
    virtual ~VZ_DirectSound();
    VZ_DirectSound(const VZ_DirectSound&) = delete;
    VZ_DirectSound& operator=(const VZ_DirectSound&) = delete;

    // Creates the device on the default output and sets the cooperative level for the window.
    HRESULT Initialise(HWND window, DWORD cooperativeLevel);
    void ReleaseDevice();
    IDirectSound8* GetDirectSound() const { return m_pDirectSound.Get(); }

    // The 3D listener through a temporary primary buffer made with 3D control; the caller owns
    // one reference.
    HRESULT Get3DListenerInterface(IDirectSound3DListener8** listener);

    // A CSound of count buffers (at least 1) from the WAV file: the first buffer holds the
    // wave, the others duplicate it (or, with effects control, are made the same way) and sit
    // one hundredth of a decibel below the volume they report. Fails for an empty wave. May
    // return DS_NO_VIRTUALIZATION, a success.
    HRESULT Create(std::unique_ptr<CSound>* sound, const WCHAR* path, DWORD creationFlags, const GUID& algorithm,
                   DWORD count);
    // The same from raw wave data in memory, borrowed for the life of the sound, without the
    // volume step.
    HRESULT CreateFromMemory(std::unique_ptr<CSound>* sound, const BYTE* data, DWORD size, const WAVEFORMATEX* format,
                             DWORD creationFlags, const GUID& algorithm, DWORD count);

private:
    HRESULT CreateBuffers(std::unique_ptr<CSound>* sound, std::unique_ptr<VZ_WaveFile> wave, DWORD creationFlags,
                          const GUID& algorithm, DWORD count, bool lowerDuplicates);

    Platform::ComRef<IDirectSound8> m_pDirectSound;
};

}  // namespace VZR
