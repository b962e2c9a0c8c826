/*
 * Answers the primary buffer's DirectSound calls by passing volume and 3D listener settings to the
 * shared ALOutput and giving the rest fixed answers. The flags given at construction decide what
 * is offered: volume needs DSBCAPS_CTRLVOLUME, the listener interface DSBCAPS_CTRL3D. Getters of
 * shared state hold the output's lock while they copy; the setters check their values and leave
 * the locking to the output. The shared pointer keeps the output open for as long as this object
 * lives.
 */
#include "platform/sound/VZALPrimaryBuffer.h"

#include <mutex>

#include "platform/sound/VZALOutput.h"

namespace VZR::Platform {

namespace {

// The format the output mixes in, reported by GetFormat.
constexpr WAVEFORMATEX kOutputFormat = {WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};

// The comparisons are written so that NaN fails them. The distance factor must be above zero
// because ALOutput::SetListener divides the speed of sound by it: a factor of 2 gives 343.3 / 2 =
// 171.65.
bool ValidListener(const DS3DLISTENER& listener)
{
    return listener.dwSize == sizeof(DS3DLISTENER) && listener.flDistanceFactor > 0.0f &&
           listener.flRolloffFactor >= 0.0f && listener.flDopplerFactor >= 0.0f;
}

}  // namespace

ALPrimaryBuffer::ALPrimaryBuffer(const std::shared_ptr<ALOutput>& output, DWORD flags)
    : m_pOutput(output), m_dwFlags(flags)
{
}

ULONG ALPrimaryBuffer::AddRef()
{
    return ++m_uReferences;
}

ULONG ALPrimaryBuffer::Release()
{
    // Kept in a local because the count is destroyed with the object.
    const ULONG left = --m_uReferences;
    if (left == 0) delete this;
    return left;
}

// Both interfaces share one reference count, and each cast selects the base subobject that matches
// the requested interface. A refused request leaves null in *ppObject and takes no reference.
HRESULT ALPrimaryBuffer::QueryInterface(const GUID& iid, void** ppObject)
{
    if (!ppObject) return DSERR_INVALIDPARAM;
    *ppObject = nullptr;
    if (IsEqualGUID(iid, IID_IDirectSoundBuffer8)) {
        *ppObject = static_cast<IDirectSoundBuffer8*>(this);
    } else if (IsEqualGUID(iid, IID_IDirectSound3DListener8) && (m_dwFlags & DSBCAPS_CTRL3D)) {
        *ppObject = static_cast<IDirectSound3DListener8*>(this);
    } else {
        return DSERR_NOINTERFACE;
    }
    AddRef();
    return DS_OK;
}

HRESULT ALPrimaryBuffer::GetFormat(WAVEFORMATEX* pwfxFormat, DWORD dwSizeAllocated, DWORD* pdwSizeWritten)
{
    if (!pwfxFormat) {
        if (!pdwSizeWritten) return DSERR_INVALIDPARAM;
        *pdwSizeWritten = sizeof(WAVEFORMATEX);
        return DS_OK;
    }
    if (dwSizeAllocated < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
    *pwfxFormat = kOutputFormat;
    if (pdwSizeWritten) *pdwSizeWritten = sizeof(WAVEFORMATEX);
    return DS_OK;
}

HRESULT ALPrimaryBuffer::GetVolume(LONG* plVolume)
{
    if (!plVolume) return DSERR_INVALIDPARAM;
    if (!(m_dwFlags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::recursive_mutex> hold(m_pOutput->GetLock());
    *plVolume = m_pOutput->GetListenerVolume();
    return DS_OK;
}

HRESULT ALPrimaryBuffer::SetVolume(LONG lVolume)
{
    if (!(m_dwFlags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (lVolume < DSBVOLUME_MIN || lVolume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    m_pOutput->SetListenerVolume(lVolume);
    return DS_OK;
}

HRESULT ALPrimaryBuffer::GetStatus(DWORD* pdwStatus)
{
    if (!pdwStatus) return DSERR_INVALIDPARAM;
    // The output mixes all the time.
    *pdwStatus = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
    return DS_OK;
}

HRESULT ALPrimaryBuffer::Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags)
{
    // Nothing is started here; a request without DSBPLAY_LOOPING is refused, in keeping with
    // GetStatus, which reports looping playback.
    return (dwFlags & DSBPLAY_LOOPING) ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT ALPrimaryBuffer::Stop()
{
    return DS_OK;
}

HRESULT ALPrimaryBuffer::Restore()
{
    return DS_OK;
}

HRESULT ALPrimaryBuffer::GetCurrentPosition(DWORD*, DWORD*)
{
    return DSERR_INVALIDCALL;
}

HRESULT ALPrimaryBuffer::GetPan(LONG*)
{
    return DSERR_CONTROLUNAVAIL;
}

HRESULT ALPrimaryBuffer::SetPan(LONG)
{
    return DSERR_CONTROLUNAVAIL;
}

HRESULT ALPrimaryBuffer::GetFrequency(DWORD*)
{
    return DSERR_CONTROLUNAVAIL;
}

HRESULT ALPrimaryBuffer::SetFrequency(DWORD)
{
    return DSERR_CONTROLUNAVAIL;
}

HRESULT ALPrimaryBuffer::Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD)
{
    return DSERR_INVALIDCALL;
}

HRESULT ALPrimaryBuffer::Unlock(void*, DWORD, void*, DWORD)
{
    return DSERR_INVALIDCALL;
}

HRESULT ALPrimaryBuffer::SetCurrentPosition(DWORD)
{
    return DSERR_INVALIDCALL;
}

HRESULT ALPrimaryBuffer::GetAllParameters(DS3DLISTENER* pListener)
{
    if (!pListener) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> hold(m_pOutput->GetLock());
    *pListener = m_pOutput->GetListener();
    return DS_OK;
}

HRESULT ALPrimaryBuffer::SetAllParameters(const DS3DLISTENER* pcListener, DWORD dwApply)
{
    if (!pcListener || !ValidListener(*pcListener)) return DSERR_INVALIDPARAM;
    // Takes effect at once whatever dwApply says, and reapplies the registered 3D buffers, whose
    // roll-off and muting depend on the listener.
    m_pOutput->SetListener(*pcListener);
    return DS_OK;
}

}  // namespace VZR::Platform
