#include "platform/sound/VZALDirectSound.h"

#include <new>

#include "platform/sound/VZALOutput.h"
#include "platform/sound/VZALPrimaryBuffer.h"
#include "platform/sound/VZALSoundBuffer.h"
#include "platform/sound/VZALSoundData.h"

namespace VZR::Platform {

ALDirectSound::ALDirectSound(const std::shared_ptr<ALOutput>& output) : m_pOutput(output) {}

ULONG ALDirectSound::AddRef()
{
    return ++m_uReferences;
}

ULONG ALDirectSound::Release()
{
    const ULONG left = --m_uReferences;
    if (left == 0) delete this;
    return left;
}

HRESULT ALDirectSound::CreateSoundBuffer(const DSBUFFERDESC* pcDSBufferDesc, IDirectSoundBuffer8** ppDSBuffer,
                                         void* pUnkOuter)
{
    if (!ppDSBuffer) return DSERR_INVALIDPARAM;
    *ppDSBuffer = nullptr;
    if (!pcDSBufferDesc || pcDSBufferDesc->dwSize != sizeof(DSBUFFERDESC) || pUnkOuter) return DSERR_INVALIDPARAM;
    const DSBUFFERDESC& desc = *pcDSBufferDesc;

    if (desc.dwFlags & DSBCAPS_PRIMARYBUFFER) {
        if (desc.dwBufferBytes != 0 || desc.lpwfxFormat) return DSERR_INVALIDPARAM;
        *ppDSBuffer = new (std::nothrow) ALPrimaryBuffer(m_pOutput, desc.dwFlags);
        return *ppDSBuffer ? DS_OK : DSERR_OUTOFMEMORY;
    }

    if (!desc.lpwfxFormat) return DSERR_INVALIDPARAM;
    if (desc.dwBufferBytes < DSBSIZE_MIN || desc.dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    const WAVEFORMATEX& format = *desc.lpwfxFormat;
    if (!ALSoundData::FormatIsPlayable(format)) return DSERR_BADFORMAT;
    // OpenAL places only single-channel sources in space, as DirectSound does.
    if ((desc.dwFlags & DSBCAPS_CTRL3D) && format.nChannels != 1) return DSERR_INVALIDPARAM;
    if ((desc.dwFlags & DSBCAPS_CTRL3D) && (desc.dwFlags & DSBCAPS_CTRLPAN)) return DSERR_INVALIDPARAM;

    std::shared_ptr<ALSoundData> data;
    try {
        data = std::make_shared<ALSoundData>(format, desc.dwBufferBytes);
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    return ALSoundBuffer::Create(m_pOutput, desc.dwFlags, data, ppDSBuffer);
}

HRESULT ALDirectSound::DuplicateSoundBuffer(IDirectSoundBuffer8* pDSBufferOriginal,
                                            IDirectSoundBuffer8** ppDSBufferDuplicate)
{
    if (!ppDSBufferDuplicate) return DSERR_INVALIDPARAM;
    *ppDSBufferDuplicate = nullptr;
    auto* original = dynamic_cast<ALSoundBuffer*>(pDSBufferOriginal);
    if (!original) return DSERR_INVALIDCALL;
    return ALSoundBuffer::Create(m_pOutput, original->GetFlags(), original->GetData(), ppDSBufferDuplicate);
}

HRESULT ALDirectSound::SetCooperativeLevel(HWND hwnd, DWORD dwLevel)
{
    return (dwLevel >= DSSCL_NORMAL && dwLevel <= DSSCL_WRITEPRIMARY) ? DS_OK : DSERR_INVALIDPARAM;
}

}  // namespace VZR::Platform

HRESULT DirectSoundCreate8(const GUID* pcGuidDevice, IDirectSound8** ppDS8, void* pUnkOuter)
{
    if (!ppDS8) return DSERR_INVALIDPARAM;
    *ppDS8 = nullptr;
    if (pcGuidDevice || pUnkOuter) return DSERR_INVALIDPARAM;
    std::shared_ptr<VZR::Platform::ALOutput> output = VZR::Platform::ALOutput::Acquire();
    if (!output) return DSERR_NODRIVER;
    *ppDS8 = new (std::nothrow) VZR::Platform::ALDirectSound(output);
    return *ppDS8 ? DS_OK : DSERR_OUTOFMEMORY;
}

bool DirectSoundFellBackToNullOutput()
{
    return VZR::Platform::ALOutput::FellBackToNullOutput();
}

std::vector<DirectSoundStart> DirectSoundTakeStarts()
{
    std::shared_ptr<VZR::Platform::ALOutput> output = VZR::Platform::ALOutput::Current();
    return output ? output->TakeStarts() : std::vector<DirectSoundStart>{};
}
