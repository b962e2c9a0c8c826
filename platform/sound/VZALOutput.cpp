#include "platform/sound/VZALOutput.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>
#include <alsa/asoundlib.h>

#include "platform/VZPlatformSystem.h"
#include "platform/sound/VZALConvert.h"
#include "platform/sound/VZALSoundBuffer.h"

namespace VZR::Platform {

namespace {

constexpr ALCint kNullOutputRate = 44100;
constexpr ALCsizei kNullMixFrames = 1024;
constexpr auto kNullMixPeriod = std::chrono::milliseconds(10);
// After a stall (a debugger, a suspended process) the mixer catches up at most one second.
constexpr INT64 kNullMaxCatchUpFrames = kNullOutputRate;
// Every DirectSound buffer is a source; the effect table alone keeps 300 of them (75 sounds of
// 4 buffers), past OpenAL Soft's default of 256.
constexpr ALCint kMonoSources = 1024;
constexpr ALCint kStereoSources = 256;
// Speed of sound in metres per second, which DirectSound's distance factor scales.
constexpr float kSpeedOfSound = 343.3f;
constexpr size_t kStartsKept = 1024;

// Recursive: an output that fails to open is destroyed inside Acquire, and its destructor
// takes the lock too.
std::recursive_mutex s_xOpenLock;
std::weak_ptr<ALOutput> s_xCurrent;
std::atomic<bool> s_bFallbackReported{false};

bool EnvironmentIs(const char* name, const char* value)
{
    const char* text = std::getenv(name);
    return text && std::strcmp(text, value) == 0;
}

bool EnvironmentSet(const char* name)
{
    const char* text = std::getenv(name);
    return text && *text;
}

// Tests run headless and need no sound card, unless they pick an OpenAL output themselves
// (the wave-file writer that checks what was mixed).
bool UseNullOutputAtOnce()
{
    return EnvironmentIs("VZ_HEADLESS", "1") && !EnvironmentSet("ALSOFT_DRIVERS") && !EnvironmentSet("ALSOFT_CONF");
}

}  // namespace

std::shared_ptr<ALOutput> ALOutput::Acquire()
{
    std::lock_guard<std::recursive_mutex> hold(s_xOpenLock);
    if (std::shared_ptr<ALOutput> current = s_xCurrent.lock()) return current;

    std::shared_ptr<ALOutput> output(new ALOutput());
    const bool nullAtOnce = UseNullOutputAtOnce();
    if (nullAtOnce || !output->OpenDefaultDevice()) {
        if (!output->OpenNullOutput()) return nullptr;
        // The game logs this itself (DirectSoundFellBackToNullOutput).
        if (!nullAtOnce) s_bFallbackReported = true;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    output->m_xListener.dwSize = sizeof(DS3DLISTENER);
    output->m_xListener.vOrientFront = D3DVECTOR{0.0f, 0.0f, 1.0f};
    output->m_xListener.vOrientTop = D3DVECTOR{0.0f, 1.0f, 0.0f};
    output->m_xListener.flDistanceFactor = DS3D_DEFAULTDISTANCEFACTOR;
    output->m_xListener.flRolloffFactor = DS3D_DEFAULTROLLOFFFACTOR;
    output->m_xListener.flDopplerFactor = DS3D_DEFAULTDOPPLERFACTOR;
    output->SetListener(output->m_xListener);
    s_xCurrent = output;
    return output;
}

std::shared_ptr<ALOutput> ALOutput::Current()
{
    std::lock_guard<std::recursive_mutex> hold(s_xOpenLock);
    return s_xCurrent.lock();
}

bool ALOutput::FellBackToNullOutput()
{
    return s_bFallbackReported;
}

bool ALOutput::MakeCurrentContext(const ALCint* attributes)
{
    m_pContext = alcCreateContext(m_pDevice, attributes);
    if (m_pContext && alcMakeContextCurrent(m_pContext)) return true;
    if (m_pContext) alcDestroyContext(m_pContext);
    alcCloseDevice(m_pDevice);
    m_pContext = nullptr;
    m_pDevice = nullptr;
    return false;
}

// The sound libraries' own complaints about a missing card (ALSA's configuration errors,
// OpenAL's backend errors) would land on the user's terminal: the game reports the fallback
// in its log instead.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

bool ALOutput::OpenDefaultDevice()
{
    snd_lib_error_set_handler(IgnoreAlsaError);
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);  // a level the user set stays
    m_pDevice = alcOpenDevice(nullptr);
    if (!m_pDevice) return false;
    const ALCint attributes[] = {ALC_MONO_SOURCES, kMonoSources, ALC_STEREO_SOURCES, kStereoSources, 0};
    return MakeCurrentContext(attributes);
}

bool ALOutput::OpenNullOutput()
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    m_pDevice = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!m_pDevice) return false;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 kNullOutputRate,
                                 ALC_MONO_SOURCES,
                                 kMonoSources,
                                 ALC_STEREO_SOURCES,
                                 kStereoSources,
                                 0};
    if (!MakeCurrentContext(attributes)) return false;
    m_bNullOutput = true;
    m_xMixer = std::thread([this] { MixNullOutput(); });
    return true;
}

void ALOutput::MixNullOutput()
{
    using Clock = std::chrono::steady_clock;
    std::vector<ALshort> scratch(static_cast<size_t>(kNullMixFrames) * 2);
    const Clock::time_point start = Clock::now();
    INT64 mixed = 0;
    std::unique_lock<std::mutex> hold(m_xMixerLock);
    while (!m_bMixerStop) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const INT64 due = static_cast<INT64>(elapsed * kNullOutputRate);
        mixed = std::max(mixed, due - kNullMaxCatchUpFrames);
        hold.unlock();
        while (mixed < due) {
            const ALCsizei frames = static_cast<ALCsizei>(std::min<INT64>(kNullMixFrames, due - mixed));
            alcRenderSamplesSOFT(m_pDevice, scratch.data(), frames);
            mixed += frames;
        }
        hold.lock();
        m_xMixerWake.wait_for(hold, kNullMixPeriod, [this] { return m_bMixerStop; });
    }
}

ALOutput::~ALOutput()
{
    if (m_xMixer.joinable()) {
        {
            std::lock_guard<std::mutex> hold(m_xMixerLock);
            m_bMixerStop = true;
        }
        m_xMixerWake.notify_all();
        m_xMixer.join();
    }
    // A new output may already have been opened on another thread: leave its context current.
    std::lock_guard<std::recursive_mutex> hold(s_xOpenLock);
    if (m_pContext && alcGetCurrentContext() == m_pContext) alcMakeContextCurrent(nullptr);
    if (m_pContext) alcDestroyContext(m_pContext);
    if (m_pDevice) alcCloseDevice(m_pDevice);
}

void ALOutput::SetListener(const DS3DLISTENER& listener)
{
    std::lock_guard<std::recursive_mutex> hold(m_xLock);
    m_xListener = listener;
    const ALVector position = ToALVector(listener.vPosition);
    const ALVector velocity = ToALVector(listener.vVelocity);
    const ALVector front = ToALVector(listener.vOrientFront);
    const ALVector top = ToALVector(listener.vOrientTop);
    const ALfloat orientation[6] = {front.v[0], front.v[1], front.v[2], top.v[0], top.v[1], top.v[2]};
    alListenerfv(AL_POSITION, position.v);
    alListenerfv(AL_VELOCITY, velocity.v);
    alListenerfv(AL_ORIENTATION, orientation);
    alDopplerFactor(listener.flDopplerFactor);
    alSpeedOfSound(kSpeedOfSound / listener.flDistanceFactor);
    for (ALSoundBuffer* buffer : m_x3DBuffers) buffer->Apply3DLocked();
}

void ALOutput::SetListenerVolume(LONG volume)
{
    std::lock_guard<std::recursive_mutex> hold(m_xLock);
    m_lListenerVolume = volume;
    alListenerf(AL_GAIN, VolumeToGain(volume));
}

void ALOutput::Register3DBuffer(ALSoundBuffer* buffer)
{
    m_x3DBuffers.push_back(buffer);
}

void ALOutput::Unregister3DBuffer(ALSoundBuffer* buffer)
{
    m_x3DBuffers.erase(std::remove(m_x3DBuffers.begin(), m_x3DBuffers.end(), buffer), m_x3DBuffers.end());
}

void ALOutput::RecordStart(const IDirectSoundBuffer8* buffer, ALuint source)
{
    // Read once the play took effect: the source's offset and the device clock come together,
    // so the start is the clock less what the mixer already played of it. (On a loaded machine a
    // clock read just before the play was up to 175 ms early: the play took effect that much
    // later.)
    long long start = 0;
    if (alIsExtensionPresent("AL_SOFT_source_latency")) {
        ALint64SOFT offsetAndClock[2] = {0, 0};
        alGetSourcei64vSOFT(source, AL_SAMPLE_OFFSET_CLOCK_SOFT, offsetAndClock);
        ALint data = 0, rate = 0;
        ALfloat pitch = 1.0f;
        alGetSourcei(source, AL_BUFFER, &data);
        if (data != 0) alGetBufferi(static_cast<ALuint>(data), AL_FREQUENCY, &rate);
        alGetSourcef(source, AL_PITCH, &pitch);
        const double played =
            rate > 0 && pitch > 0.0f ? static_cast<double>(offsetAndClock[0]) / 4294967296.0 / (rate * pitch) : 0.0;
        start = offsetAndClock[1] - static_cast<long long>(played * 1e9);
    } else if (alcIsExtensionPresent(m_pDevice, "ALC_SOFT_device_clock")) {
        ALCint64SOFT clock = 0;
        alcGetInteger64vSOFT(m_pDevice, ALC_DEVICE_CLOCK_SOFT, 1, &clock);
        start = static_cast<long long>(clock);
    }
    if (m_xStarts.size() == kStartsKept) m_xStarts.pop_front();
    m_xStarts.push_back(DirectSoundStart{buffer, start});
}

std::vector<DirectSoundStart> ALOutput::TakeStarts()
{
    std::lock_guard<std::recursive_mutex> hold(m_xLock);
    std::vector<DirectSoundStart> taken(m_xStarts.begin(), m_xStarts.end());
    m_xStarts.clear();
    return taken;
}

}  // namespace VZR::Platform
