/*
 * Opens the DirectSound device and builds sounds on it. Initialise has to succeed first, since the
 * listener and sound calls fail without a device. Create and CreateFromMemory differ only in how
 * they open the wave and in the volume step; both hand the wave to CreateBuffers, which makes the
 * buffers, moves them with the wave into a CSound and has that sound fill them.
 */
#include "foundation/VZ_DirectSound.h"

#include <vector>

namespace VZR {

VZ_DirectSound::~VZ_DirectSound() = default;

HRESULT VZ_DirectSound::Initialise(HWND window, DWORD cooperativeLevel)
{
    ReleaseDevice();
    HRESULT hr = DirectSoundCreate8(nullptr, m_pDirectSound.Out(), nullptr);
    if (FAILED(hr)) return hr;
    hr = m_pDirectSound->SetCooperativeLevel(window, cooperativeLevel);
    // A device whose cooperative level was refused is not kept, so a held device is one that
    // Initialise completed.
    if (FAILED(hr)) ReleaseDevice();
    return hr;
}

void VZ_DirectSound::ReleaseDevice()
{
    m_pDirectSound.Reset();
}

HRESULT VZ_DirectSound::Get3DListenerInterface(IDirectSound3DListener8** listener)
{
    if (!listener) return E_INVALIDARG;
    *listener = nullptr;
    if (!m_pDirectSound) return E_FAIL;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(DSBUFFERDESC);
    desc.dwFlags = DSBCAPS_CTRL3D | DSBCAPS_PRIMARYBUFFER;
    // This reference to the primary buffer ends with the function; the listener obtained by
    // QueryInterface carries a reference of its own.
    Platform::ComRef<IDirectSoundBuffer8> primary;
    HRESULT hr = m_pDirectSound->CreateSoundBuffer(&desc, primary.Out(), nullptr);
    if (FAILED(hr)) return hr;
    return primary->QueryInterface(IID_IDirectSound3DListener8, reinterpret_cast<void**>(listener));
}

HRESULT VZ_DirectSound::Create(std::unique_ptr<CSound>* sound, const WCHAR* path, DWORD creationFlags,
                               const GUID& algorithm, DWORD count)
{
    if (!sound || !path) return E_INVALIDARG;
    auto wave = std::make_unique<VZ_WaveFile>();
    // Whatever code the wave reader gives, the caller sees E_FAIL.
    if (FAILED(wave->Open(path))) return E_FAIL;
    return CreateBuffers(sound, std::move(wave), creationFlags, algorithm, count, true);
}

HRESULT VZ_DirectSound::CreateFromMemory(std::unique_ptr<CSound>* sound, const BYTE* data, DWORD size,
                                         const WAVEFORMATEX* format, DWORD creationFlags, const GUID& algorithm,
                                         DWORD count)
{
    if (!sound || !data || !format) return E_INVALIDARG;
    auto wave = std::make_unique<VZ_WaveFile>();
    if (FAILED(wave->OpenFromMemory(data, size, format))) return E_FAIL;
    return CreateBuffers(sound, std::move(wave), creationFlags, algorithm, count, false);
}

HRESULT VZ_DirectSound::CreateBuffers(std::unique_ptr<CSound>* sound, std::unique_ptr<VZ_WaveFile> wave,
                                      DWORD creationFlags, const GUID& algorithm, DWORD count, bool lowerDuplicates)
{
    if (!m_pDirectSound) return E_FAIL;
    if (wave->GetSize() == 0) return E_FAIL;
    // A sound needs a buffer to hold its wave, whatever count the caller asked for.
    if (count < 1) count = 1;

    // The description stores only a pointer to the format, so this copy has to live until the last
    // CreateSoundBuffer call below.
    WAVEFORMATEX format = *wave->GetFormat();
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(DSBUFFERDESC);
    desc.dwFlags = creationFlags;
    desc.dwBufferBytes = wave->GetSize();
    desc.lpwfxFormat = &format;
    desc.guid3DAlgorithm = algorithm;

    std::vector<Platform::ComRef<IDirectSoundBuffer8>> buffers(count);
    const HRESULT created = m_pDirectSound->CreateSoundBuffer(&desc, buffers[0].Out(), nullptr);
    // DS_NO_VIRTUALIZATION passes as a success; any other success code but DS_OK is turned into
    // E_FAIL, so that the caller cannot take it for a made sound.
    if (created != DS_OK && created != DS_NO_VIRTUALIZATION) return FAILED(created) ? created : E_FAIL;
    for (DWORD i = 1; i < count; ++i) {
        // DirectSound cannot duplicate a buffer that has effects control, so those are created one
        // by one from the same description.
        HRESULT hr = (creationFlags & DSBCAPS_CTRLFX)
                         ? m_pDirectSound->CreateSoundBuffer(&desc, buffers[i].Out(), nullptr)
                         : m_pDirectSound->DuplicateSoundBuffer(buffers[0].Get(), buffers[i].Out());
        // Nothing has been written to *sound yet, so the caller's pointer keeps its old value on
        // this path.
        if (FAILED(hr)) return hr;
        if (lowerDuplicates && !(creationFlags & DSBCAPS_CTRLFX)) {
            LONG volume = 0;
            // Volumes are in hundredths of a decibel: a duplicate that reports 0 is set to -1.
            if (SUCCEEDED(buffers[i]->GetVolume(&volume))) buffers[i]->SetVolume(volume - 1);
        }
    }
    const DWORD size = desc.dwBufferBytes;
    *sound = std::make_unique<CSound>(std::move(buffers), size, std::move(wave), creationFlags);
    // Duplicates share the first buffer's data; buffers made on their own need filling too.
    const DWORD filledCount = (creationFlags & DSBCAPS_CTRLFX) ? count : 1;
    for (DWORD i = 0; i < filledCount; ++i) {
        const HRESULT filled = (*sound)->FillBufferWithSound((*sound)->GetBuffer(i), false);
        if (FAILED(filled)) {
            sound->reset();
            return filled;
        }
    }
    // Returning the first buffer's code instead of S_OK lets DS_NO_VIRTUALIZATION reach the
    // caller.
    return created;
}

}  // namespace VZR
