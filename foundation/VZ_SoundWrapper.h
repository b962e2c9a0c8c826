// VZ_SoundWrapper: one loaded sound of the sound manager, shared by name among its users with
// a reference count, with the details of its wave.
//
// The name is the path (or member name) upper-cased; the name hash is HashWideString of its
// file-name part, which is how sounds of the sound-effect table are found from any path that
// ends in their name. Users raise the count through the manager's loads and lower it
// themselves when they let go; the manager deletes sounds whose count is 0 in ReleaseUnused.
//
// Owner: the sound manager. Main thread. 3D positions are in metres, left-handed, y up.
#pragma once

#include <memory>

#include "VZTypes.h"
#include "foundation/CSound.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_SoundManager;

class VZ_SoundWrapper {
public:
    // manager: whose master factor the sound plays with (borrowed).
    VZ_SoundWrapper(VZ_SoundManager* manager, std::unique_ptr<CSound> sound);
    virtual ~VZ_SoundWrapper();
    VZ_SoundWrapper(const VZ_SoundWrapper&) = delete;
    VZ_SoundWrapper& operator=(const VZ_SoundWrapper&) = delete;

    // See CSound::Play; the buffer that plays or null.
    IDirectSoundBuffer8* Play(DWORD priority, DWORD flags, LONG volume, LONG frequency, LONG pan);
    // Sets the first buffer's position and distances, then plays a buffer with those 3D
    // parameters. The listener position is not used (the listener is set on its own).
    IDirectSoundBuffer8* Play3D(const VZ_Vector3& position, const VZ_Vector3& listenerPosition, float minDistance,
                                float maxDistance, DWORD priority, DWORD flags, LONG frequency);
    void Stop();

    void SetName(const WCHAR* path);
    // The details of the wave: its format and the bytes of wave data.
    void SetWaveDetails(const WAVEFORMATEX& format, DWORD dataBytes);
    // Keeps the wave data and format of a sound made from memory for as long as it lives.
    void KeepMemory(std::unique_ptr<BYTE[]> data, const WAVEFORMATEX& format);

    const WCHAR* GetName() const { return m_szName; }
    DWORD GetNameHash() const { return m_dwNameHash; }
    int GetReferenceCount() const { return m_iReferenceCount; }
    void AddReference() { ++m_iReferenceCount; }
    // Lowers the count; never below 0.
    void ReleaseReference();

    CSound* GetSound() const { return m_pSound.get(); }
    float GetLength() const { return m_fLength; }  // seconds
    int GetSampleRateKHz() const { return m_iSampleRateKHz; }
    int GetBitsPerSample() const { return m_iBitsPerSample; }
    int GetChannels() const { return m_iChannels; }
    DWORD GetFlags() const { return m_dwFlags; }
    DWORD GetSampleRate() const { return m_dwSampleRate; }  // Hz

private:
    VZ_SoundManager* m_pManager;
    WCHAR m_szName[MAX_PATH] = {};
    // Memory data outlives the sound that reads it: the destructor deletes the sound first.
    std::unique_ptr<BYTE[]> m_pOwnedData;
    WAVEFORMATEX m_xOwnedFormat{};
    std::unique_ptr<CSound> m_pSound;
    float m_fLength = 0.0f;
    int m_iSampleRateKHz = 0;
    int m_iBitsPerSample = 0;
    int m_iChannels = 0;
    DWORD m_dwFlags = 0;
    DWORD m_dwSampleRate = 0;
    DWORD m_dwNameHash = 0;
    int m_iReferenceCount = 0;
};

}  // namespace VZR
