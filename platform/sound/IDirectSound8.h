// The DirectSound device: makes sound buffers (and the primary buffer that stands for the
// output) and duplicates of buffers that share their wave data.
//
// The stand-in plays through OpenAL Soft on the system's default output. On a machine where
// no output device opens (or under VZ_HEADLESS=1, unless an OpenAL output is chosen through
// ALSOFT_DRIVERS or ALSOFT_CONF), it mixes to a null output in real time instead and
// everything behaves as with a device, silently; the sound libraries' own complaints are kept
// off the terminal, and DirectSoundFellBackToNullOutput tells the caller, who logs it. Buffers
// hold PCM wave data, 8 or 16 bits, one or two channels (3D buffers: one channel).
//
// Buffers keep the output open; a device and its buffers may be released in any order.
// Any thread.
#pragma once

#include <vector>

#include "platform/d3d9/IVZUnknown.h"
#include "platform/sound/IDirectSoundBuffer8.h"
#include "platform/sound/VZDSoundRecords.h"

class IDirectSound8 : public IVZUnknown {
public:
    // DSERR_INVALIDPARAM for a bad description (size, a missing or unsupported format, a size
    // outside DSBSIZE_MIN..DSBSIZE_MAX, a stereo 3D buffer); DSERR_BADFORMAT for a format
    // other than 8- or 16-bit PCM with one or two channels.
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* pcDSBufferDesc, IDirectSoundBuffer8** ppDSBuffer,
                                      void* pUnkOuter) = 0;
    // A new buffer on the original's wave data, with the original's capabilities, stopped at
    // position 0 with full volume, centred, at the original frequency.
    virtual HRESULT DuplicateSoundBuffer(IDirectSoundBuffer8* pDSBufferOriginal,
                                         IDirectSoundBuffer8** ppDSBufferDuplicate) = 0;
    // Accepted for any window and any level from DSSCL_NORMAL to DSSCL_WRITEPRIMARY; the
    // output is shared with the music whatever the level.
    virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwLevel) = 0;

protected:
    ~IDirectSound8() = default;
};

// The device on the default output (pcGuidDevice must be null) or DSERR_NODRIVER when OpenAL
// can make no device at all, not even the null output.
HRESULT DirectSoundCreate8(const GUID* pcGuidDevice, IDirectSound8** ppDS8, void* pUnkOuter);
// True once the default output failed to open and the null output took its place (not when
// VZ_HEADLESS=1 chose the null output).
bool DirectSoundFellBackToNullOutput();

// A buffer that began to play, and where: the output's mix position where its play took effect,
// in nanoseconds of sound mixed since the output opened. The buffer's first sample lands there in
// the mix, give or take the mixer's own short delay (or one mixing period later, when a mix was
// under way). The buffer is named, not held.
struct DirectSoundStart {
    const IDirectSoundBuffer8* buffer = nullptr;
    long long mixNanoseconds = 0;
};
// The starts since the last call on the open output, oldest first, and forgets them; the
// output keeps the latest 1024, so a program that never asks loses nothing but old entries.
std::vector<DirectSoundStart> DirectSoundTakeStarts();
