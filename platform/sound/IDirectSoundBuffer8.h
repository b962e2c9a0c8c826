// A DirectSound buffer: a block of wave data with its own play cursor, volume, pan and
// frequency, played once or looping; a buffer with 3D control also hands out its
// IDirectSound3DBuffer8 through QueryInterface. The primary buffer (made with
// DSBCAPS_PRIMARYBUFFER) stands for the output itself: it holds no data, its volume is the
// listener's gain, and it hands out the 3D listener when it was made with DSBCAPS_CTRL3D.
//
// Positions and sizes are bytes of the buffer's wave format; volumes hundredths of a decibel
// (-10000 to 0), pan -10000 (left) to 10000 (right), frequency in samples per second (0 is the
// wave's own rate). A control the buffer was not made with answers DSERR_CONTROLUNAVAIL.
//
// Duplicates (IDirectSound8::DuplicateSoundBuffer) share the wave data; each has its own
// cursor, volume and 3D values. The stand-in never loses buffer memory, so
// DSBSTATUS_BUFFERLOST is never reported and Restore always succeeds.
//
// Any thread: the buffer's state is guarded by its output's lock.
#pragma once

#include "platform/d3d9/IVZUnknown.h"
#include "platform/sound/VZDSoundRecords.h"

class IDirectSoundBuffer8 : public IVZUnknown {
public:
    // IID_IDirectSoundBuffer8, IID_IDirectSound3DBuffer8 (3D buffers) or
    // IID_IDirectSound3DListener8 (the primary buffer with 3D control); the interface gets a
    // reference. DSERR_NOINTERFACE otherwise.
    virtual HRESULT QueryInterface(const GUID& iid, void** ppObject) = 0;

    virtual HRESULT GetCurrentPosition(DWORD* pdwCurrentPlayCursor, DWORD* pdwCurrentWriteCursor) = 0;
    virtual HRESULT GetFormat(WAVEFORMATEX* pwfxFormat, DWORD dwSizeAllocated, DWORD* pdwSizeWritten) = 0;
    virtual HRESULT GetVolume(LONG* plVolume) = 0;
    virtual HRESULT GetPan(LONG* plPan) = 0;
    virtual HRESULT GetFrequency(DWORD* pdwFrequency) = 0;
    virtual HRESULT GetStatus(DWORD* pdwStatus) = 0;
    // One region is handed out (the second pointer is null) unless the locked range wraps.
    virtual HRESULT Lock(DWORD dwOffset, DWORD dwBytes, void** ppvAudioPtr1, DWORD* pdwAudioBytes1, void** ppvAudioPtr2,
                         DWORD* pdwAudioBytes2, DWORD dwFlags) = 0;
    // Plays from the current position; on a playing buffer only the looping flag changes.
    virtual HRESULT Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD dwNewPosition) = 0;
    virtual HRESULT SetVolume(LONG lVolume) = 0;
    virtual HRESULT SetPan(LONG lPan) = 0;
    virtual HRESULT SetFrequency(DWORD dwFrequency) = 0;
    // Stops where it is; the next Play goes on from there.
    virtual HRESULT Stop() = 0;
    // The wave data written since Lock becomes what the buffer plays.
    virtual HRESULT Unlock(void* pvAudioPtr1, DWORD dwAudioBytes1, void* pvAudioPtr2, DWORD dwAudioBytes2) = 0;
    virtual HRESULT Restore() = 0;

protected:
    ~IDirectSoundBuffer8() = default;
};
