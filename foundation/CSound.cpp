/*
 * Plays one wave through a pool of DirectSound buffers. Both play methods get their buffer from
 * PrepareFreeBuffer, which picks one, restores it if its memory was lost and refills it from the
 * wave data only after such a restore. They then set just the controls named in the creation flags
 * and start the buffer. The wave data therefore has to stay with the object for as long as it may
 * play.
 */
#include "foundation/CSound.h"

#include <cstdlib>
#include <cstring>

#include "platform/VZPlatformThread.h"

namespace VZR {

namespace {

constexpr DWORD kRestoreRetryMs = 10;

LONG ScaledVolume(LONG volume, float masterFactor)
{
    // DirectSound volumes run from -10000 (silence) to 0 (full), so the value is shifted to start
    // at 0, scaled and shifted back. A volume of -2000 with factor 0.5 gives 8000 x 0.5 - 10000 =
    // -6000; factor 0 gives -10000 for every volume.
    return static_cast<LONG>(static_cast<float>(volume + 10000) * masterFactor - 10000.0f);
}

}  // namespace

CSound::CSound(std::vector<Platform::ComRef<IDirectSoundBuffer8>> buffers, DWORD bufferSize,
               std::unique_ptr<VZ_WaveFile> waveFile, DWORD creationFlags)
    : m_xBuffers(std::move(buffers)), m_dwBufferSize(bufferSize), m_pWaveFile(std::move(waveFile)),
      m_dwCreationFlags(creationFlags)
{
}

CSound::~CSound()
{
    // A buffer still referenced elsewhere would play on if it were merely released.
    Stop();
}

IDirectSoundBuffer8* CSound::GetBuffer(DWORD index) const
{
    return index < m_xBuffers.size() ? m_xBuffers[index].Get() : nullptr;
}

IDirectSound3DBuffer8* CSound::Get3DBuffer(DWORD index) const
{
    IDirectSoundBuffer8* buffer = GetBuffer(index);
    if (!buffer) return nullptr;
    IDirectSound3DBuffer8* buffer3D = nullptr;
    if (FAILED(buffer->QueryInterface(IID_IDirectSound3DBuffer8, reinterpret_cast<void**>(&buffer3D)))) return nullptr;
    return buffer3D;
}

HRESULT CSound::RestoreBuffer(IDirectSoundBuffer8* buffer, bool* wasRestored)
{
    // Cleared first, so that the early returns leave a defined answer.
    if (wasRestored) *wasRestored = false;
    if (!buffer) return E_INVALIDARG;
    DWORD status = 0;
    const HRESULT hr = buffer->GetStatus(&status);
    if (FAILED(hr)) return hr;
    // Only lost memory goes on to the loop, which blocks the calling thread for as long as Restore
    // reports the memory still lost.
    if (!(status & DSBSTATUS_BUFFERLOST)) return S_OK;
    while (buffer->Restore() == DSERR_BUFFERLOST) Platform::SleepMilliseconds(kRestoreRetryMs);
    if (wasRestored) *wasRestored = true;
    return S_OK;
}

HRESULT CSound::FillBufferWithSound(IDirectSoundBuffer8* buffer, bool repeat)
{
    if (!buffer || !m_pWaveFile) return E_INVALIDARG;
    HRESULT hr = RestoreBuffer(buffer, nullptr);
    if (FAILED(hr)) return hr;
    void* region = nullptr;
    DWORD regionBytes = 0;
    // Locking from offset 0 over the whole size cannot wrap around the end, so the second region
    // is not asked for.
    hr = buffer->Lock(0, m_dwBufferSize, &region, &regionBytes, nullptr, nullptr, 0);
    if (FAILED(hr)) return hr;

    BYTE* bytes = static_cast<BYTE*>(region);
    // An earlier fill may have left the read position at the end of the data.
    m_pWaveFile->ResetFile();
    DWORD read = 0;
    m_pWaveFile->Read(bytes, regionBytes, &read);
    const WAVEFORMATEX* format = m_pWaveFile->GetFormat();
    // 8-bit samples are unsigned and rest at 128; wider ones are signed and rest at 0.
    const BYTE silence = (format && format->wBitsPerSample == 8) ? 128 : 0;
    // Handled apart from the repeat case, because a wave that yields nothing would keep the loop
    // below from ever advancing.
    if (read == 0) {
        std::memset(bytes, silence, regionBytes);
    } else if (read < regionBytes && !repeat) {
        std::memset(bytes + read, silence, regionBytes - read);
    } else {
        // With 1000 bytes to fill and 400 bytes of data, the reads add 400, 400 and 200. A first
        // read that filled the region skips the loop.
        while (read < regionBytes) {
            m_pWaveFile->ResetFile();
            DWORD more = 0;
            m_pWaveFile->Read(bytes + read, regionBytes - read, &more);
            read += more;
        }
    }
    return buffer->Unlock(region, regionBytes, nullptr, 0);
}

IDirectSoundBuffer8* CSound::GetFreeBuffer()
{
    // Also keeps the modulo below from dividing by zero.
    if (m_xBuffers.empty()) return nullptr;
    for (const auto& buffer : m_xBuffers) {
        DWORD status = 0;
        // A buffer whose status cannot be read counts as busy.
        if (SUCCEEDED(buffer->GetStatus(&status)) && !(status & DSBSTATUS_PLAYING)) return buffer.Get();
    }
    // Taking a busy buffer interrupts the sound it is playing.
    return m_xBuffers[static_cast<size_t>(std::rand()) % m_xBuffers.size()].Get();
}

IDirectSoundBuffer8* CSound::PrepareFreeBuffer()
{
    IDirectSoundBuffer8* buffer = GetFreeBuffer();
    if (!buffer) return nullptr;
    bool restored = false;
    if (FAILED(RestoreBuffer(buffer, &restored))) return nullptr;
    // Restore brings back the memory but not its contents, so the data is written again before the
    // buffer is used.
    if (restored && FAILED(FillBufferWithSound(buffer, false))) return nullptr;
    return buffer;
}

IDirectSoundBuffer8* CSound::Play(DWORD priority, DWORD flags, LONG volume, LONG frequency, LONG pan,
                                  float masterFactor)
{
    IDirectSoundBuffer8* buffer = PrepareFreeBuffer();
    if (!buffer) return nullptr;
    if (m_dwCreationFlags & DSBCAPS_CTRLVOLUME) buffer->SetVolume(ScaledVolume(volume, masterFactor));
    if (frequency != -1 && (m_dwCreationFlags & DSBCAPS_CTRLFREQUENCY)) {
        // Returns to the wave's own rate first. A request of 0 equals DSBFREQUENCY_ORIGINAL, so it
        // ends at that rate too.
        buffer->SetFrequency(DSBFREQUENCY_ORIGINAL);
        buffer->SetFrequency(static_cast<DWORD>(frequency));
    }
    if (m_dwCreationFlags & DSBCAPS_CTRLPAN) buffer->SetPan(pan);
    buffer->SetCurrentPosition(0);
    return SUCCEEDED(buffer->Play(0, priority, flags)) ? buffer : nullptr;
}

IDirectSoundBuffer8* CSound::Play3D(const DS3DBUFFER& parameters, DWORD priority, DWORD flags, LONG frequency,
                                    float masterFactor)
{
    IDirectSoundBuffer8* buffer = PrepareFreeBuffer();
    if (!buffer) return nullptr;
    if (frequency != 0 && (m_dwCreationFlags & DSBCAPS_CTRLFREQUENCY))
        buffer->SetFrequency(static_cast<DWORD>(frequency));
    // Scaled in a copy, as the caller's parameters are const.
    DS3DBUFFER scaled = parameters;
    if (m_dwCreationFlags & DSBCAPS_CTRLVOLUME) {
        buffer->SetVolume(ScaledVolume(0, masterFactor));
        // The distances shrink with the volume: at factor 0.5 a minimum distance of 10 becomes 5,
        // so the sound starts to fade closer to its source.
        scaled.flMinDistance *= masterFactor;
        scaled.flMaxDistance *= masterFactor;
    }
    IDirectSound3DBuffer8* buffer3D = nullptr;
    // Without a 3D interface the buffer still plays, only without a position.
    if (SUCCEEDED(buffer->QueryInterface(IID_IDirectSound3DBuffer8, reinterpret_cast<void**>(&buffer3D)))) {
        buffer3D->SetAllParameters(&scaled, DS3D_IMMEDIATE);
        // Gives back the reference that QueryInterface added.
        buffer3D->Release();
    }
    return SUCCEEDED(buffer->Play(0, priority, flags)) ? buffer : nullptr;
}

void CSound::Stop()
{
    for (const auto& buffer : m_xBuffers) {
        if (buffer) buffer->Stop();
    }
}

bool CSound::IsSoundPlaying()
{
    for (const auto& buffer : m_xBuffers) {
        DWORD status = 0;
        if (buffer && SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING)) return true;
    }
    return false;
}

}  // namespace VZR
