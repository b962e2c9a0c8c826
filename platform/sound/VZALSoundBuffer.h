// A DirectSound secondary buffer on an OpenAL source: the wave data (shared with duplicates)
// plays through the source; volume, pan, frequency and the 3D values become the source's
// gain, position and pitch. Internal to platform/; see IDirectSoundBuffer8.h for the contract.
//
// A 2D buffer's source sits relative to the listener, placed by the pan; a 3D buffer's source
// sits in the world, its gain following DirectSound's inverse distance law (OpenAL's clamped
// inverse model with the reference distance at the minimum distance).
#pragma once

#include <atomic>
#include <memory>

#include <AL/al.h>

#include "platform/sound/IDirectSound3DBuffer8.h"
#include "platform/sound/IDirectSoundBuffer8.h"

namespace VZR::Platform {

class ALOutput;
class ALSoundData;

class ALSoundBuffer final : public IDirectSoundBuffer8, public IDirectSound3DBuffer8 {
public:
    // A buffer with one reference, or an error code (no source could be made).
    static HRESULT Create(const std::shared_ptr<ALOutput>& output, DWORD flags,
                          const std::shared_ptr<ALSoundData>& data, IDirectSoundBuffer8** buffer);

    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT QueryInterface(const GUID& iid, void** ppObject) override;
    HRESULT GetCurrentPosition(DWORD* pdwCurrentPlayCursor, DWORD* pdwCurrentWriteCursor) override;
    HRESULT GetFormat(WAVEFORMATEX* pwfxFormat, DWORD dwSizeAllocated, DWORD* pdwSizeWritten) override;
    HRESULT GetVolume(LONG* plVolume) override;
    HRESULT GetPan(LONG* plPan) override;
    HRESULT GetFrequency(DWORD* pdwFrequency) override;
    HRESULT GetStatus(DWORD* pdwStatus) override;
    HRESULT Lock(DWORD dwOffset, DWORD dwBytes, void** ppvAudioPtr1, DWORD* pdwAudioBytes1, void** ppvAudioPtr2,
                 DWORD* pdwAudioBytes2, DWORD dwFlags) override;
    HRESULT Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags) override;
    HRESULT SetCurrentPosition(DWORD dwNewPosition) override;
    HRESULT SetVolume(LONG lVolume) override;
    HRESULT SetPan(LONG lPan) override;
    HRESULT SetFrequency(DWORD dwFrequency) override;
    HRESULT Stop() override;
    HRESULT Unlock(void* pvAudioPtr1, DWORD dwAudioBytes1, void* pvAudioPtr2, DWORD dwAudioBytes2) override;
    HRESULT Restore() override;

    HRESULT GetAllParameters(DS3DBUFFER* pDs3dBuffer) override;
    HRESULT SetAllParameters(const DS3DBUFFER* pcDs3dBuffer, DWORD dwApply) override;
    HRESULT GetPosition(D3DVECTOR* pvPosition) override;
    HRESULT SetPosition(float x, float y, float z, DWORD dwApply) override;
    HRESULT SetMinDistance(float flMinDistance, DWORD dwApply) override;
    HRESULT SetMaxDistance(float flMaxDistance, DWORD dwApply) override;

    DWORD GetFlags() const { return m_dwFlags; }
    const std::shared_ptr<ALSoundData>& GetData() const { return m_pData; }
    // Under the output's lock: pushes the 3D values and the listener-dependent gain to the
    // source (the output calls it when the listener changes).
    void Apply3DLocked();

private:
    ALSoundBuffer(const std::shared_ptr<ALOutput>& output, DWORD flags, const std::shared_ptr<ALSoundData>& data,
                  ALuint source);
    ~ALSoundBuffer();

    bool Has(DWORD control) const { return (m_dwFlags & control) != 0; }
    bool Is3D() const { return Has(DSBCAPS_CTRL3D); }
    void ApplyGainLocked();
    void ApplyPanLocked();
    bool AttachLatestDataLocked();

    std::atomic<ULONG> m_uReferences{1};
    std::shared_ptr<ALOutput> m_pOutput;
    std::shared_ptr<ALSoundData> m_pData;
    DWORD m_dwFlags;
    ALuint m_uSource;
    ALuint m_uAttached = 0;  // the OpenAL buffer the source holds
    LONG m_lVolume = DSBVOLUME_MAX;
    LONG m_lPan = DSBPAN_CENTER;
    DWORD m_dwFrequency = DSBFREQUENCY_ORIGINAL;
    DS3DBUFFER m_x3D{};
    bool m_bLocked = false;
};

}  // namespace VZR::Platform
