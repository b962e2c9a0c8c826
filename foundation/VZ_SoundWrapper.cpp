/*
 * Plays one CSound for its users, passing the manager's current master factor with each play, and
 * keeps the name, wave details and reference count beside it. SetName, SetWaveDetails and
 * KeepMemory are separate steps after construction. Without a sound, both play calls return null
 * and Stop does nothing.
 */
#include "foundation/VZ_SoundWrapper.h"

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_SoundManager.h"
#include "platform/VZPlatformText.h"

namespace VZR {

VZ_SoundWrapper::VZ_SoundWrapper(VZ_SoundManager* manager, std::unique_ptr<CSound> sound)
    : m_pManager(manager), m_pSound(std::move(sound))
{
    if (m_pSound) m_dwFlags = m_pSound->GetCreationFlags();
}

VZ_SoundWrapper::~VZ_SoundWrapper()
{
    m_pSound.reset();
}

IDirectSoundBuffer8* VZ_SoundWrapper::Play(DWORD priority, DWORD flags, LONG volume, LONG frequency, LONG pan)
{
    if (!m_pSound) return nullptr;
    return m_pSound->Play(priority, flags, volume, frequency, pan, m_pManager->GetMasterFactor());
}

IDirectSoundBuffer8* VZ_SoundWrapper::Play3D(const VZ_Vector3& position, const VZ_Vector3& listenerPosition,
                                             float minDistance, float maxDistance, DWORD priority, DWORD flags,
                                             LONG frequency)
{
    if (!m_pSound) return nullptr;
    IDirectSound3DBuffer8* first = m_pSound->Get3DBuffer(0);
    if (!first) return nullptr;
    // The current parameters are read first because SetAllParameters writes the whole structure:
    // cone, velocity and mode keep their values while position and distances change.
    DS3DBUFFER parameters{};
    parameters.dwSize = sizeof(DS3DBUFFER);
    first->GetAllParameters(&parameters);
    parameters.vPosition = D3DVECTOR{position.x, position.y, position.z};
    parameters.flMinDistance = minDistance;
    parameters.flMaxDistance = maxDistance;
    first->SetAllParameters(&parameters, DS3D_IMMEDIATE);
    first->Release();
    return m_pSound->Play3D(parameters, priority, flags, frequency, m_pManager->GetMasterFactor());
}

void VZ_SoundWrapper::Stop()
{
    if (m_pSound) m_pSound->Stop();
}

void VZ_SoundWrapper::SetName(const WCHAR* path)
{
    if (!path) return;
    // Upper-casing comes before hashing, so names that differ only in case get the same hash.
    Platform::WideCopy(m_szName, MAX_PATH, path);
    Platform::WideUpperInPlace(m_szName);
    WCHAR fileName[MAX_PATH];
    GetFileNameFromPath(fileName, m_szName);
    m_dwNameHash = HashWideString(fileName);
}

void VZ_SoundWrapper::SetWaveDetails(const WAVEFORMATEX& format, DWORD dataBytes)
{
    // For example, 88200 bytes at 44100 bytes per second last 2 seconds; a byte rate of 0 gives
    // length 0 instead of a division by zero.
    m_fLength =
        format.nAvgBytesPerSec ? static_cast<float>(dataBytes) / static_cast<float>(format.nAvgBytesPerSec) : 0.0f;
    // Rounded down to whole kilohertz: 22050 Hz gives 22, while m_dwSampleRate keeps the exact
    // rate.
    m_iSampleRateKHz = static_cast<int>(format.nSamplesPerSec / 1000);
    m_iBitsPerSample = format.wBitsPerSample;
    m_iChannels = format.nChannels;
    m_dwSampleRate = format.nSamplesPerSec;
}

void VZ_SoundWrapper::KeepMemory(std::unique_ptr<BYTE[]> data, const WAVEFORMATEX& format)
{
    m_pOwnedData = std::move(data);
    m_xOwnedFormat = format;
}

void VZ_SoundWrapper::ReleaseReference()
{
    if (m_iReferenceCount > 0) --m_iReferenceCount;
}

}  // namespace VZR
