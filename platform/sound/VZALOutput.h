// The process's one OpenAL output (device and context), shared by the DirectSound and music
// stand-ins and opened while any of their objects lives. Internal to platform/.
//
// Opening: the system's default device; when none opens, or under VZ_HEADLESS=1 unless the
// environment picks an OpenAL output (ALSOFT_DRIVERS or ALSOFT_CONF), the null output. OpenAL
// Soft chooses its backend once per process, so its own null backend cannot take over after
// another backend failed to open a device: the null output is its loopback device instead,
// mixed in real time by a thread of the output and thrown away, so sources advance, end and
// report their positions as on a sound card. A fallback after a failed device is kept for
// DirectSoundFellBackToNullOutput (IDirectSound8.h).
//
// The output's lock guards the state of every buffer, the listener and the buffers' list;
// OpenAL's own calls are thread-safe. Any thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/sound/IDirectSound8.h"
#include "platform/sound/VZDSoundRecords.h"

namespace VZR::Platform {

class ALSoundBuffer;

class ALOutput {
public:
    // The open output, opening it when none is; null when OpenAL can make no device at all.
    static std::shared_ptr<ALOutput> Acquire();
    // The open output, or null; opens none.
    static std::shared_ptr<ALOutput> Current();
    // True once the default device failed to open and the null output took its place.
    static bool FellBackToNullOutput();

    ~ALOutput();
    ALOutput(const ALOutput&) = delete;
    ALOutput& operator=(const ALOutput&) = delete;

    bool IsNullOutput() const { return m_bNullOutput; }
    std::recursive_mutex& GetLock() { return m_xLock; }

    // Under the lock. Listener values in DirectSound's frame.
    const DS3DLISTENER& GetListener() const { return m_xListener; }
    void SetListener(const DS3DLISTENER& listener);
    LONG GetListenerVolume() const { return m_lListenerVolume; }
    void SetListenerVolume(LONG volume);

    // Under the lock: 3D buffers follow the listener's roll-off and muting distance.
    void Register3DBuffer(ALSoundBuffer* buffer);
    void Unregister3DBuffer(ALSoundBuffer* buffer);

    // Under the lock, just after the buffer's source started playing: where in the mix it starts.
    void RecordStart(const IDirectSoundBuffer8* buffer, ALuint source);
    std::vector<DirectSoundStart> TakeStarts();

private:
    ALOutput() = default;
    bool OpenDefaultDevice();
    bool OpenNullOutput();
    // Creates the context on the open device and makes it current; on failure closes the device.
    bool MakeCurrentContext(const ALCint* attributes);
    void MixNullOutput();

    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    bool m_bNullOutput = false;
    std::thread m_xMixer;  // the null output's real-time mixer
    std::mutex m_xMixerLock;
    std::condition_variable m_xMixerWake;
    bool m_bMixerStop = false;

    std::recursive_mutex m_xLock;
    DS3DLISTENER m_xListener{};
    LONG m_lListenerVolume = DSBVOLUME_MAX;
    std::vector<ALSoundBuffer*> m_x3DBuffers;
    std::deque<DirectSoundStart> m_xStarts;
};

}  // namespace VZR::Platform
