// The DirectSound primary buffer of the stand-in: it stands for the output, holds no data of
// its own and, when made with 3D control, hands out the output's 3D listener. Its volume is
// the listener's gain; the calls that need data of their own (Lock, positions, frequency)
// answer DSERR_INVALIDCALL as a primary buffer without write access does. Internal to
// platform/.
#pragma once

#include <atomic>
#include <memory>

#include "platform/sound/IDirectSound3DListener8.h"
#include "platform/sound/IDirectSoundBuffer8.h"

namespace VZR::Platform {

class ALOutput;

class ALPrimaryBuffer final : public IDirectSoundBuffer8, public IDirectSound3DListener8 {
public:
    ALPrimaryBuffer(const std::shared_ptr<ALOutput>& output, DWORD flags);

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

    HRESULT GetAllParameters(DS3DLISTENER* pListener) override;
    HRESULT SetAllParameters(const DS3DLISTENER* pcListener, DWORD dwApply) override;

private:
    ~ALPrimaryBuffer() = default;

    std::atomic<ULONG> m_uReferences{1};
    std::shared_ptr<ALOutput> m_pOutput;
    DWORD m_dwFlags;
};

}  // namespace VZR::Platform
