/*
 * Plays DirectSound sound buffers through OpenAL, one source to a buffer, with the samples held in
 * an ALSoundData. Bytes written between Lock and Unlock are uploaded by Unlock, and the source
 * takes up the current OpenAL buffer at the next Play or SetCurrentPosition. Volume, pan and 3D
 * settings are kept in DirectSound's units and converted when an Apply method writes them to the
 * source; the output also calls Apply3DLocked when its listener changes. Methods ending in Locked
 * expect the caller to hold the output's recursive lock.
 */
#include "platform/sound/VZALSoundBuffer.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/sound/VZALConvert.h"
#include "platform/sound/VZALOutput.h"
#include "platform/sound/VZALSoundData.h"

namespace VZR::Platform {

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;

DS3DBUFFER Default3DParameters()
{
    DS3DBUFFER parameters{};
    parameters.dwSize = sizeof(DS3DBUFFER);
    parameters.dwInsideConeAngle = DS3D_DEFAULTCONEANGLE;
    parameters.dwOutsideConeAngle = DS3D_DEFAULTCONEANGLE;
    parameters.vConeOrientation = D3DVECTOR{0.0f, 0.0f, 1.0f};
    // Full volume outside the cone means no loss there, so the cone stays inaudible until a caller
    // changes it.
    parameters.lConeOutsideVolume = DSBVOLUME_MAX;
    parameters.flMinDistance = DS3D_DEFAULTMINDISTANCE;
    parameters.flMaxDistance = DS3D_DEFAULTMAXDISTANCE;
    parameters.dwMode = DS3DMODE_NORMAL;
    return parameters;
}

bool Valid3DParameters(const DS3DBUFFER& p)
{
    if (p.dwSize != sizeof(DS3DBUFFER)) return false;
    // Negated comparisons, so that NaN is refused along with negative or reversed distances. Equal
    // minimum and maximum distances pass.
    if (!(p.flMinDistance >= 0.0f) || !(p.flMaxDistance >= p.flMinDistance)) return false;
    if (p.dwInsideConeAngle > 360 || p.dwOutsideConeAngle > 360 || p.dwInsideConeAngle > p.dwOutsideConeAngle)
        return false;
    if (p.lConeOutsideVolume < DSBVOLUME_MIN || p.lConeOutsideVolume > DSBVOLUME_MAX) return false;
    return p.dwMode <= DS3DMODE_DISABLE;
}

}  // namespace

// Makes the source first, so that running out of sources returns DSERR_OUTOFMEMORY with no object
// built and *buffer untouched. The settings are then pushed to the source before the caller sees
// the buffer.
HRESULT ALSoundBuffer::Create(const std::shared_ptr<ALOutput>& output, DWORD flags,
                              const std::shared_ptr<ALSoundData>& data, IDirectSoundBuffer8** buffer)
{
    Hold hold(output->GetLock());
    ALuint source = 0;
    // Clears an error left by an earlier call, so that the check below sees only the result of
    // alGenSources.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return DSERR_OUTOFMEMORY;
    auto* created = new ALSoundBuffer(output, flags, data, source);
    if (created->Is3D()) {
        // The output keeps a raw pointer, which the destructor must take out again.
        output->Register3DBuffer(created);
        created->Apply3DLocked();
    } else {
        // Without 3D control the source sits relative to the listener with no roll-off: its
        // position then serves only to pan, and moving the listener does not change how it sounds.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        created->ApplyPanLocked();
        created->ApplyGainLocked();
    }
    *buffer = created;
    return DS_OK;
}

ALSoundBuffer::ALSoundBuffer(const std::shared_ptr<ALOutput>& output, DWORD flags,
                             const std::shared_ptr<ALSoundData>& data, ALuint source)
    : m_pOutput(output), m_pData(data), m_dwFlags(flags), m_uSource(source), m_x3D(Default3DParameters())
{
}

// Unregisters under the lock, so that SetListener cannot reach a half-destroyed buffer. The lock
// is released before the members go, so m_pOutput still keeps the mutex and the context alive
// here.
ALSoundBuffer::~ALSoundBuffer()
{
    Hold hold(m_pOutput->GetLock());
    if (Is3D()) m_pOutput->Unregister3DBuffer(this);
    alSourceStop(m_uSource);
    // Detached because OpenAL refuses to delete a buffer that a source still uses, and the sound
    // data may outlive this source or go right after it.
    alSourcei(m_uSource, AL_BUFFER, 0);
    alDeleteSources(1, &m_uSource);
}

ULONG ALSoundBuffer::AddRef()
{
    return ++m_uReferences;
}

ULONG ALSoundBuffer::Release()
{
    const ULONG left = --m_uReferences;
    if (left == 0) delete this;
    return left;
}

HRESULT ALSoundBuffer::QueryInterface(const GUID& iid, void** ppObject)
{
    if (!ppObject) return DSERR_INVALIDPARAM;
    *ppObject = nullptr;
    if (IsEqualGUID(iid, IID_IDirectSoundBuffer8)) {
        *ppObject = static_cast<IDirectSoundBuffer8*>(this);
    } else if (IsEqualGUID(iid, IID_IDirectSound3DBuffer8) && Is3D()) {
        *ppObject = static_cast<IDirectSound3DBuffer8*>(this);
    } else {
        return DSERR_NOINTERFACE;
    }
    AddRef();
    return DS_OK;
}

// --- Data -----------------------------------------------------------------------------------

bool ALSoundBuffer::AttachLatestDataLocked()
{
    // Uploads only when the data has no OpenAL buffer yet, as when Play comes before any Unlock.
    if (!m_pData->GetBuffer() && !m_pData->Upload()) return false;
    const ALuint latest = m_pData->GetBuffer();
    if (m_uAttached == latest) return true;
    // OpenAL refuses a new AL_BUFFER on a playing or paused source. Stopping also drops the old
    // offset, so changed data starts from the beginning.
    alSourceStop(m_uSource);
    alSourcei(m_uSource, AL_BUFFER, static_cast<ALint>(latest));
    m_uAttached = latest;
    return true;
}

// Hands out pointers straight into the sound data. A range that runs past the end is split in two:
// with 1000 bytes, offset 900 and length 300, the first part is 100 bytes at 900 and the second
// 200 bytes at 0.
HRESULT ALSoundBuffer::Lock(DWORD dwOffset, DWORD dwBytes, void** ppvAudioPtr1, DWORD* pdwAudioBytes1,
                            void** ppvAudioPtr2, DWORD* pdwAudioBytes2, DWORD dwFlags)
{
    if (!ppvAudioPtr1 || !pdwAudioBytes1) return DSERR_INVALIDPARAM;
    Hold hold(m_pOutput->GetLock());
    const DWORD size = m_pData->GetSize();
    if (dwFlags & DSBLOCK_ENTIREBUFFER) {
        dwOffset = 0;
        dwBytes = size;
    } else if (dwFlags & DSBLOCK_FROMWRITECURSOR) {
        DWORD play = 0;
        // Takes the output's lock a second time, which works because it is recursive. Only the
        // write cursor is used, and it replaces the caller's offset.
        GetCurrentPosition(&play, &dwOffset);
    }
    // Also refuses empty data, since no offset is below a size of 0.
    if (dwOffset >= size || dwBytes == 0 || dwBytes > size) return DSERR_INVALIDPARAM;
    const DWORD first = std::min(dwBytes, size - dwOffset);
    // A range that wraps needs somewhere to report its second part; one that does not may leave
    // those pointers null.
    if (first < dwBytes && (!ppvAudioPtr2 || !pdwAudioBytes2)) return DSERR_INVALIDPARAM;
    *ppvAudioPtr1 = m_pData->GetBytes() + dwOffset;
    *pdwAudioBytes1 = first;
    if (ppvAudioPtr2) *ppvAudioPtr2 = first < dwBytes ? m_pData->GetBytes() : nullptr;
    if (pdwAudioBytes2) *pdwAudioBytes2 = dwBytes - first;
    m_bLocked = true;
    return DS_OK;
}

HRESULT ALSoundBuffer::Unlock(void* pvAudioPtr1, DWORD dwAudioBytes1, void* pvAudioPtr2, DWORD dwAudioBytes2)
{
    Hold hold(m_pOutput->GetLock());
    const BYTE* begin = m_pData->GetBytes();
    const BYTE* end = begin + m_pData->GetSize();
    // Null passes, so a caller can hand back the empty second part of a Lock that did not wrap.
    // The length is compared with the room left after the pointer, which avoids overflow in an
    // addition.
    const auto inside = [begin, end](const void* pointer, DWORD bytes) {
        const BYTE* p = static_cast<const BYTE*>(pointer);
        return !p || (p >= begin && p <= end && bytes <= static_cast<size_t>(end - p));
    };
    if (!m_bLocked || !inside(pvAudioPtr1, dwAudioBytes1) || !inside(pvAudioPtr2, dwAudioBytes2)) {
        return DSERR_INVALIDPARAM;
    }
    m_bLocked = false;
    // The byte counts serve only the check above; Upload is given no range. The lock flag is
    // already cleared, so after a failed upload a new Lock is needed before the next Unlock.
    return m_pData->Upload() ? DS_OK : DSERR_OUTOFMEMORY;
}

HRESULT ALSoundBuffer::Restore()
{
    return DS_OK;
}

HRESULT ALSoundBuffer::GetFormat(WAVEFORMATEX* pwfxFormat, DWORD dwSizeAllocated, DWORD* pdwSizeWritten)
{
    const DWORD size = sizeof(WAVEFORMATEX);
    if (!pwfxFormat) {
        if (!pdwSizeWritten) return DSERR_INVALIDPARAM;
        *pdwSizeWritten = size;
        return DS_OK;
    }
    // A short destination gets as much of the format as fits, and the size written reports that
    // shorter length.
    const DWORD copied = std::min(dwSizeAllocated, size);
    std::memcpy(pwfxFormat, &m_pData->GetFormat(), copied);
    if (pdwSizeWritten) *pdwSizeWritten = copied;
    return DS_OK;
}

// --- Playing --------------------------------------------------------------------------------

HRESULT ALSoundBuffer::Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags)
{
    Hold hold(m_pOutput->GetLock());
    // Comes before the state is read: attaching a different buffer stops the source, so a sound
    // still playing old data restarts with the new.
    if (!AttachLatestDataLocked()) return DSERR_OUTOFMEMORY;
    alSourcei(m_uSource, AL_LOOPING, (dwFlags & DSBPLAY_LOOPING) ? AL_TRUE : AL_FALSE);
    ALint state = AL_INITIAL;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &state);
    // A buffer already playing keeps its position and only takes the new looping flag; no second
    // start is recorded. RecordStart must follow alSourcePlay because it reads the offset of the
    // running source.
    if (state != AL_PLAYING) {
        alSourcePlay(m_uSource);
        m_pOutput->RecordStart(this, m_uSource);
    }
    return DS_OK;
}

HRESULT ALSoundBuffer::Stop()
{
    Hold hold(m_pOutput->GetLock());
    ALint state = AL_INITIAL;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &state);
    // Pausing keeps the offset, so the next Play resumes here, as DirectSound does; alSourceStop
    // would rewind.
    if (state == AL_PLAYING) alSourcePause(m_uSource);
    return DS_OK;
}

HRESULT ALSoundBuffer::GetStatus(DWORD* pdwStatus)
{
    if (!pdwStatus) return DSERR_INVALIDPARAM;
    Hold hold(m_pOutput->GetLock());
    ALint state = AL_INITIAL;
    ALint looping = AL_FALSE;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &state);
    alGetSourcei(m_uSource, AL_LOOPING, &looping);
    *pdwStatus = 0;
    // A paused or finished source reports 0, even if its looping flag is still set.
    if (state == AL_PLAYING) *pdwStatus = DSBSTATUS_PLAYING | (looping ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT ALSoundBuffer::GetCurrentPosition(DWORD* pdwCurrentPlayCursor, DWORD* pdwCurrentWriteCursor)
{
    Hold hold(m_pOutput->GetLock());
    ALint offset = 0;
    if (m_uAttached) alGetSourcei(m_uSource, AL_BYTE_OFFSET, &offset);
    // The play and write cursors are reported as the same position, wrapped to stay below the data
    // size.
    const DWORD position = static_cast<DWORD>(std::max(offset, 0)) % m_pData->GetSize();
    if (pdwCurrentPlayCursor) *pdwCurrentPlayCursor = position;
    if (pdwCurrentWriteCursor) *pdwCurrentWriteCursor = position;
    return DS_OK;
}

HRESULT ALSoundBuffer::SetCurrentPosition(DWORD dwNewPosition)
{
    Hold hold(m_pOutput->GetLock());
    if (dwNewPosition >= m_pData->GetSize()) return DSERR_INVALIDPARAM;
    if (!AttachLatestDataLocked()) return DSERR_OUTOFMEMORY;
    const DWORD block = m_pData->GetFormat().nBlockAlign;
    // Rounded down to a whole sample frame: with a block of 4 bytes, 4099 becomes 4096.
    alSourcei(m_uSource, AL_BYTE_OFFSET, static_cast<ALint>(dwNewPosition - dwNewPosition % block));
    return DS_OK;
}

// --- Volume, pan, frequency -------------------------------------------------------------------

HRESULT ALSoundBuffer::GetVolume(LONG* plVolume)
{
    if (!plVolume) return DSERR_INVALIDPARAM;
    if (!Has(DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    Hold hold(m_pOutput->GetLock());
    *plVolume = m_lVolume;
    return DS_OK;
}

HRESULT ALSoundBuffer::SetVolume(LONG lVolume)
{
    if (!Has(DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (lVolume < DSBVOLUME_MIN || lVolume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    Hold hold(m_pOutput->GetLock());
    m_lVolume = lVolume;
    ApplyGainLocked();
    return DS_OK;
}

HRESULT ALSoundBuffer::GetPan(LONG* plPan)
{
    if (!plPan) return DSERR_INVALIDPARAM;
    if (!Has(DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    Hold hold(m_pOutput->GetLock());
    *plPan = m_lPan;
    return DS_OK;
}

HRESULT ALSoundBuffer::SetPan(LONG lPan)
{
    if (!Has(DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (lPan < DSBPAN_LEFT || lPan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    Hold hold(m_pOutput->GetLock());
    m_lPan = lPan;
    ApplyPanLocked();
    return DS_OK;
}

HRESULT ALSoundBuffer::GetFrequency(DWORD* pdwFrequency)
{
    if (!pdwFrequency) return DSERR_INVALIDPARAM;
    if (!Has(DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    Hold hold(m_pOutput->GetLock());
    *pdwFrequency = m_dwFrequency == DSBFREQUENCY_ORIGINAL ? m_pData->GetFormat().nSamplesPerSec : m_dwFrequency;
    return DS_OK;
}

HRESULT ALSoundBuffer::SetFrequency(DWORD dwFrequency)
{
    if (!Has(DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    // DSBFREQUENCY_ORIGINAL is let through ahead of the range check, as it is a request for the
    // data's own rate and not a rate itself.
    if (dwFrequency != DSBFREQUENCY_ORIGINAL && (dwFrequency < DSBFREQUENCY_MIN || dwFrequency > DSBFREQUENCY_MAX)) {
        return DSERR_INVALIDPARAM;
    }
    Hold hold(m_pOutput->GetLock());
    m_dwFrequency = dwFrequency;
    const DWORD rate = m_pData->GetFormat().nSamplesPerSec;
    // OpenAL has no playback rate, only a factor on the data's own: 44100 asked of 22050 Hz data
    // gives a pitch of 2.0.
    const float pitch = dwFrequency == DSBFREQUENCY_ORIGINAL ? 1.0f : static_cast<float>(dwFrequency) / rate;
    alSourcef(m_uSource, AL_PITCH, pitch);
    return DS_OK;
}

void ALSoundBuffer::ApplyPanLocked()
{
    // A 3D source's position belongs to Apply3DLocked, so the pan value is stored but has no
    // effect on it.
    if (Is3D()) return;
    const ALVector position = PanToALPosition(m_lPan);
    alSourcefv(m_uSource, AL_POSITION, position.v);
}

void ALSoundBuffer::ApplyGainLocked()
{
    float gain = VolumeToGain(m_lVolume);
    // OpenAL's clamped distance model stops attenuating at the maximum distance but does not
    // silence the source, so muting is done through the gain. With a maximum of 50, a source 60
    // away gets gain 0, while one at exactly 50 is still heard.
    if (Is3D() && Has(DSBCAPS_MUTE3DATMAXDISTANCE) && m_x3D.dwMode != DS3DMODE_DISABLE) {
        const D3DVECTOR origin{0.0f, 0.0f, 0.0f};
        // A head-relative position is already measured from the listener, so its distance is taken
        // from the origin.
        const D3DVECTOR& listener = m_x3D.dwMode == DS3DMODE_HEADRELATIVE ? origin : m_pOutput->GetListener().vPosition;
        if (Distance(m_x3D.vPosition, listener) > m_x3D.flMaxDistance) gain = 0.0f;
    }
    alSourcef(m_uSource, AL_GAIN, gain);
}

// --- 3D ---------------------------------------------------------------------------------------

void ALSoundBuffer::Apply3DLocked()
{
    if (!Is3D()) return;
    const bool disabled = m_x3D.dwMode == DS3DMODE_DISABLE;
    const ALVector position = disabled ? ALVector{{0.0f, 0.0f, 0.0f}} : ToALVector(m_x3D.vPosition);
    const ALVector velocity = disabled ? ALVector{{0.0f, 0.0f, 0.0f}} : ToALVector(m_x3D.vVelocity);
    const ALVector direction = ToALVector(m_x3D.vConeOrientation);
    // Normal mode uses world coordinates. Head-relative and disabled modes are both relative to
    // the listener; disabled also has zero position, velocity and roll-off, which puts the sound
    // at the listener with no distance loss.
    alSourcei(m_uSource, AL_SOURCE_RELATIVE, m_x3D.dwMode == DS3DMODE_NORMAL ? AL_FALSE : AL_TRUE);
    alSourcefv(m_uSource, AL_POSITION, position.v);
    alSourcefv(m_uSource, AL_VELOCITY, velocity.v);
    alSourcefv(m_uSource, AL_DIRECTION, direction.v);
    alSourcef(m_uSource, AL_CONE_INNER_ANGLE, static_cast<float>(m_x3D.dwInsideConeAngle));
    alSourcef(m_uSource, AL_CONE_OUTER_ANGLE, static_cast<float>(m_x3D.dwOutsideConeAngle));
    alSourcef(m_uSource, AL_CONE_OUTER_GAIN, VolumeToGain(m_x3D.lConeOutsideVolume));
    alSourcef(m_uSource, AL_REFERENCE_DISTANCE, m_x3D.flMinDistance);
    alSourcef(m_uSource, AL_MAX_DISTANCE, m_x3D.flMaxDistance);
    // DirectSound keeps roll-off on the listener but OpenAL on each source, which is why
    // SetListener has to reapply the 3D buffers.
    alSourcef(m_uSource, AL_ROLLOFF_FACTOR, disabled ? 0.0f : m_pOutput->GetListener().flRolloffFactor);
    // The position or maximum distance may have changed, and the muting depends on both.
    ApplyGainLocked();
}

HRESULT ALSoundBuffer::GetAllParameters(DS3DBUFFER* pDs3dBuffer)
{
    if (!pDs3dBuffer) return DSERR_INVALIDPARAM;
    Hold hold(m_pOutput->GetLock());
    *pDs3dBuffer = m_x3D;
    return DS_OK;
}

HRESULT ALSoundBuffer::SetAllParameters(const DS3DBUFFER* pcDs3dBuffer, DWORD dwApply)
{
    if (!pcDs3dBuffer || !Valid3DParameters(*pcDs3dBuffer)) return DSERR_INVALIDPARAM;
    Hold hold(m_pOutput->GetLock());
    m_x3D = *pcDs3dBuffer;
    // Applied at once; dwApply is not consulted here or in the other 3D setters, so no change
    // waits for a later commit.
    Apply3DLocked();
    return DS_OK;
}

HRESULT ALSoundBuffer::GetPosition(D3DVECTOR* pvPosition)
{
    if (!pvPosition) return DSERR_INVALIDPARAM;
    Hold hold(m_pOutput->GetLock());
    *pvPosition = m_x3D.vPosition;
    return DS_OK;
}

HRESULT ALSoundBuffer::SetPosition(float x, float y, float z, DWORD dwApply)
{
    Hold hold(m_pOutput->GetLock());
    m_x3D.vPosition = D3DVECTOR{x, y, z};
    Apply3DLocked();
    return DS_OK;
}

HRESULT ALSoundBuffer::SetMinDistance(float flMinDistance, DWORD dwApply)
{
    Hold hold(m_pOutput->GetLock());
    // The limit is the current maximum, so order matters when raising both: to go from 1 and 10 to
    // 20 and 50, set the maximum first.
    if (!(flMinDistance >= 0.0f) || flMinDistance > m_x3D.flMaxDistance) return DSERR_INVALIDPARAM;
    m_x3D.flMinDistance = flMinDistance;
    Apply3DLocked();
    return DS_OK;
}

HRESULT ALSoundBuffer::SetMaxDistance(float flMaxDistance, DWORD dwApply)
{
    Hold hold(m_pOutput->GetLock());
    if (!(flMaxDistance >= m_x3D.flMinDistance)) return DSERR_INVALIDPARAM;
    m_x3D.flMaxDistance = flMaxDistance;
    Apply3DLocked();
    return DS_OK;
}

}  // namespace VZR::Platform
