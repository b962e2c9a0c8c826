// Test support of the weather and ambience tests (test binaries only): a sound buffer that
// keeps only its volume and whether it plays, to stand for the sound device's buffers. Main
// thread.
#pragma once

#include "platform/sound/IDirectSoundBuffer8.h"

namespace VZR::WeatherTest {

// A sound buffer that only keeps its volume and whether it plays.
class FakeBuffer final : public IDirectSoundBuffer8 {
public:
    LONG volume = 0;
    bool playing = true;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT QueryInterface(const GUID&, void**) override { return E_FAIL; }
    HRESULT GetCurrentPosition(DWORD*, DWORD*) override { return E_FAIL; }
    HRESULT GetFormat(WAVEFORMATEX*, DWORD, DWORD*) override { return E_FAIL; }
    HRESULT GetVolume(LONG* v) override
    {
        *v = volume;
        return S_OK;
    }
    HRESULT GetPan(LONG*) override { return E_FAIL; }
    HRESULT GetFrequency(DWORD*) override { return E_FAIL; }
    HRESULT GetStatus(DWORD* status) override
    {
        *status = playing ? DSBSTATUS_PLAYING : 0;
        return S_OK;
    }
    HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override { return E_FAIL; }
    HRESULT Play(DWORD, DWORD, DWORD) override
    {
        playing = true;
        return S_OK;
    }
    HRESULT SetCurrentPosition(DWORD) override { return S_OK; }
    HRESULT SetVolume(LONG v) override
    {
        volume = v;
        return S_OK;
    }
    HRESULT SetPan(LONG) override { return S_OK; }
    HRESULT SetFrequency(DWORD) override { return S_OK; }
    HRESULT Stop() override
    {
        playing = false;
        return S_OK;
    }
    HRESULT Unlock(void*, DWORD, void*, DWORD) override { return S_OK; }
    HRESULT Restore() override { return S_OK; }
};

}  // namespace VZR::WeatherTest
