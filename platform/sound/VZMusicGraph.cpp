/*
 * Streams a compressed music file: mpg123 decodes it to 16-bit samples, which pass through a short
 * queue of buffers on one OpenAL source. A feeder thread takes back played buffers and refills
 * them, while the public methods work on the same stream under the same lock. RenderFile must
 * succeed before running, stopping, seeking or asking for times, which otherwise return E_FAIL;
 * the volume may be set earlier. The playing position is worked out from the file frame at which
 * the oldest queued block starts.
 */
#include "platform/sound/VZMusicGraph.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <AL/al.h>
#include <mpg123.h>

#include "platform/VZPlatformFiles.h"
#include "platform/sound/VZALConvert.h"
#include "platform/sound/VZALOutput.h"

namespace VZR::Platform {

namespace {

// Four blocks of 190 ms hold about 760 ms of sound. The feeder looks every 20 ms, so it can be
// late by many periods before the source runs dry.
constexpr int kQueueBuffers = 4;
constexpr long kBlockMilliseconds = 190;
constexpr auto kFeedPeriod = std::chrono::milliseconds(20);
// Times are in units of 100 ns: 1.5 s is 15000000.
constexpr LONGLONG kMediaUnitsPerSecond = 10000000;

void InitialiseDecoderLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

// The decoder, the OpenAL source with its queue of buffers, and the thread that keeps the
// queue filled. Every member below the lock is guarded by it.
struct MusicGraph::Stream {
    // One queued buffer and the stretch of the file it holds, counted in sample frames, so that an
    // offset in the queue can be turned into a place in the file.
    struct Block {
        ALuint buffer;
        INT64 firstFrame;
        INT64 frames;
    };

    std::shared_ptr<ALOutput> output;
    std::thread feeder;
    std::condition_variable wake;

    mutable std::mutex lock;
    bool stopFeeder = false;
    mpg123_handle* decoder = nullptr;
    bool rendered = false;
    long rate = 0;
    int channels = 0;
    INT64 totalFrames = 0;
    INT64 decodedFrames = 0;  // the next frame to decode
    bool endOfStream = false;
    bool running = false;
    LONG volume = 0;
    ALuint source = 0;
    ALuint buffers[kQueueBuffers] = {};
    // Once the file is open, a buffer is either here or in the source's queue.
    std::vector<ALuint> freeBuffers;
    std::deque<Block> queued;  // mirrors the source's queue, oldest first
    std::vector<short> pcm;

    ~Stream();
    bool Open(const std::string& nativePath);
    void Feed();
    void ReclaimPlayed();
    bool DecodeInto(ALuint buffer);
    void Restart(INT64 frame);
    INT64 PlayedFrames();
    void FeedLoop();
};

// The flag is set under the lock so the feeder cannot miss it between its test and its wait. The
// join comes after the lock is dropped, because the feeder needs the lock to leave its loop. The
// source goes before the buffers, since OpenAL does not delete a buffer that a source still holds.
MusicGraph::Stream::~Stream()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        stopFeeder = true;
    }
    wake.notify_all();
    if (feeder.joinable()) feeder.join();
    if (source) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    }
    if (buffers[0]) alDeleteBuffers(kQueueBuffers, buffers);
    if (decoder) mpg123_delete(decoder);
}

// Called with the lock held. A failure once the decoder exists leaves it in place for the
// destructor, and RenderFile then refuses another try.
bool MusicGraph::Stream::Open(const std::string& nativePath)
{
    InitialiseDecoderLibrary();
    int error = MPG123_OK;
    decoder = mpg123_new(nullptr, &error);
    if (!decoder) return false;
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    if (mpg123_open(decoder, nativePath.c_str()) != MPG123_OK) return false;
    int encoding = 0;
    if (mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK) return false;
    if (rate <= 0 || (channels != 1 && channels != 2)) return false;
    // One output format for the whole file: 16-bit at the file's own rate and channels.
    mpg123_format_none(decoder);
    if (mpg123_format(decoder, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) return false;
    // Scanning reads through the whole file, so the length below is counted and not estimated from
    // the first frames.
    if (mpg123_scan(decoder) != MPG123_OK) return false;
    const off_t length = mpg123_length(decoder);
    if (length <= 0) return false;
    totalFrames = length;
    // At 44100 Hz in stereo this is 8379 frames, or 16758 samples.
    pcm.resize(static_cast<size_t>(rate * kBlockMilliseconds / 1000) * static_cast<size_t>(channels));

    alGetError();
    alGenSources(1, &source);
    alGenBuffers(kQueueBuffers, buffers);
    if (alGetError() != AL_NO_ERROR) return false;
    const ALfloat origin[3] = {0.0f, 0.0f, 0.0f};
    // Placed on the listener and without rolloff, the music keeps its level wherever the listener
    // moves.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcefv(source, AL_POSITION, origin);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(source, AL_GAIN, VolumeToGain(volume));
    // Fills the queue ahead of time; nothing sounds yet because running is still false.
    Restart(0);
    return true;
}

// Fills one block, queues it and returns true. With no whole frame left it marks the end and
// returns false, leaving the buffer unqueued.
bool MusicGraph::Stream::DecodeInto(ALuint buffer)
{
    const size_t capacity = pcm.size() * sizeof(short);
    size_t filled = 0;
    while (filled < capacity) {
        size_t done = 0;
        const int result =
            mpg123_read(decoder, reinterpret_cast<unsigned char*>(pcm.data()) + filled, capacity - filled, &done);
        // Counted before the result is looked at, because the last read can deliver bytes together
        // with its end code.
        filled += done;
        // mpg123 also announces the format before the first samples, so this result alone must not
        // end the loop.
        if (result == MPG123_NEW_FORMAT) {
            long newRate = 0;
            int newChannels = 0;
            int encoding = 0;
            mpg123_getformat(decoder, &newRate, &newChannels, &encoding);
            // A stream that changes its format part-way is played up to the change.
            if (newRate != rate || newChannels != channels) break;
        } else if (result != MPG123_OK || done == 0) {
            break;
        }
    }
    const size_t frameBytes = sizeof(short) * static_cast<size_t>(channels);
    const INT64 frames = static_cast<INT64>(filled / frameBytes);
    if (frames == 0) {
        endOfStream = true;
        return false;
    }
    const ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(frames * static_cast<INT64>(frameBytes)),
                 static_cast<ALsizei>(rate));
    alSourceQueueBuffers(source, 1, &buffer);
    // With blocks of 8379 frames from the start of the file, firstFrame runs 0, 8379, 16758.
    queued.push_back(Block{buffer, decodedFrames, frames});
    decodedFrames += frames;
    return true;
}

void MusicGraph::Stream::ReclaimPlayed()
{
    ALint state = AL_INITIAL;
    // The state is read before the count. If it says stopped, all queued buffers are already
    // processed and the loop takes them all; read the other way round, a buffer finishing in
    // between could stay queued and be played again after the rewind.
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !queued.empty(); --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        queued.pop_front();
        freeBuffers.push_back(buffer);
    }
    // A source that ran dry goes back to its initial state, so that buffers queued from now
    // on do not count as already played.
    if (state == AL_STOPPED) alSourceRewind(source);
}

// Called with the lock held, by the feeder, Run and Restart. Played buffers are taken back first
// so they can be refilled in the same pass.
void MusicGraph::Stream::Feed()
{
    ReclaimPlayed();
    while (!freeBuffers.empty() && !endOfStream) {
        // The buffer leaves the free list only once it is queued, so at the end of the file it
        // stays free for a later seek.
        if (!DecodeInto(freeBuffers.back())) break;
        freeBuffers.pop_back();
    }
    if (!running || queued.empty()) return;
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Covers a first start, a resume after Stop and a source that ran dry.
    if (state != AL_PLAYING) alSourcePlay(source);
}

// Drops everything queued and goes on from the given frame, keeping the running or stopped state.
void MusicGraph::Stream::Restart(INT64 frame)
{
    alSourceStop(source);
    alSourceRewind(source);
    // Detaches the whole queue at once, which OpenAL allows only on a source that is not playing
    // or paused. After this all the buffers are free.
    alSourcei(source, AL_BUFFER, 0);
    queued.clear();
    freeBuffers.assign(buffers, buffers + kQueueBuffers);
    if (frame >= totalFrames) {
        // At the end: nothing more to hear, whatever the decoder still holds.
        decodedFrames = totalFrames;
        endOfStream = true;
        return;
    }
    const off_t reached = mpg123_seek(decoder, static_cast<off_t>(frame), SEEK_SET);
    // The decoder reports the frame it really reached, and positions count from there. A failed
    // seek is treated as the end of the stream.
    decodedFrames = reached >= 0 ? static_cast<INT64>(reached) : frame;
    endOfStream = reached < 0;
    Feed();
}

INT64 MusicGraph::Stream::PlayedFrames()
{
    ReclaimPlayed();
    // Once everything decoded has played, the stream stands at its end even when the decoder
    // delivered a few frames fewer than the length it announced.
    if (queued.empty()) return endOfStream ? totalFrames : std::min(decodedFrames, totalFrames);
    ALint state = AL_INITIAL;
    ALint offset = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // The offset counts from the head of the queue, so it is added to the front block's first
    // frame: 16758 plus 1000 gives 17758. It stays right if the source has just moved into the
    // next block, as the blocks follow on without gaps.
    if (state == AL_PLAYING || state == AL_PAUSED) alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    return std::min(queued.front().firstFrame + std::max(offset, 0), totalFrames);
}

void MusicGraph::Stream::FeedLoop()
{
    std::unique_lock<std::mutex> hold(lock);
    while (!stopFeeder) {
        if (rendered && running) Feed();
        // The wait gives up the lock, which lets the public methods in between passes; only the
        // destructor cuts it short.
        wake.wait_for(hold, kFeedPeriod, [this] { return stopFeeder; });
    }
}

// --- MusicGraph -------------------------------------------------------------------------------

MusicGraph::MusicGraph() : m_pStream(std::make_unique<Stream>()) {}

// Defined here, where Stream is a complete type, as deleting it requires.
MusicGraph::~MusicGraph() = default;

std::unique_ptr<MusicGraph> MusicGraph::Create()
{
    std::shared_ptr<ALOutput> output = ALOutput::Acquire();
    if (!output) return nullptr;
    std::unique_ptr<MusicGraph> graph(new MusicGraph());
    graph->m_pStream->output = output;
    Stream* stream = graph->m_pStream.get();
    // Started after the output is set. The plain pointer stays valid because Stream's destructor
    // joins the thread.
    stream->feeder = std::thread([stream] { stream->FeedLoop(); });
    return graph;
}

HRESULT MusicGraph::RenderFile(const WCHAR* path)
{
    if (!path || !*path) return E_INVALIDARG;
    std::lock_guard<std::mutex> hold(m_pStream->lock);
    // A graph takes one file in its life.
    if (m_pStream->rendered || m_pStream->decoder) return E_FAIL;
    if (!IsFile(path)) return E_FAIL;
    if (!m_pStream->Open(ToNativePath(path))) return E_FAIL;
    m_pStream->rendered = true;
    return S_OK;
}

HRESULT MusicGraph::Run()
{
    std::lock_guard<std::mutex> hold(m_pStream->lock);
    if (!m_pStream->rendered) return E_FAIL;
    m_pStream->running = true;
    // Starts the sound at once instead of at the feeder's next pass.
    m_pStream->Feed();
    return S_OK;
}

HRESULT MusicGraph::Stop()
{
    std::lock_guard<std::mutex> hold(m_pStream->lock);
    if (!m_pStream->rendered) return E_FAIL;
    m_pStream->running = false;
    ALint state = AL_INITIAL;
    alGetSourcei(m_pStream->source, AL_SOURCE_STATE, &state);
    // Pausing keeps the queue and the offset, so Run carries on from the same spot.
    if (state == AL_PLAYING) alSourcePause(m_pStream->source);
    return S_OK;
}

// Tells whether Run was called last, not whether sound is heard: it stays true after the file has
// played out.
bool MusicGraph::IsRunning() const
{
    std::lock_guard<std::mutex> hold(m_pStream->lock);
    return m_pStream->running;
}

HRESULT MusicGraph::SetVolume(LONG volume)
{
    if (volume < -10000 || volume > 0) return E_INVALIDARG;
    std::lock_guard<std::mutex> hold(m_pStream->lock);
    // Kept even when there is no source yet; Open applies it when it makes one.
    m_pStream->volume = volume;
    if (m_pStream->source) alSourcef(m_pStream->source, AL_GAIN, VolumeToGain(volume));
    return S_OK;
}

HRESULT MusicGraph::GetVolume(LONG* volume) const
{
    if (!volume) return E_POINTER;
    std::lock_guard<std::mutex> hold(m_pStream->lock);
    *volume = m_pStream->volume;
    return S_OK;
}

// For example, 441000 frames at 44100 Hz give 100000000 units. Open has made sure that the rate is
// above zero.
HRESULT MusicGraph::GetDuration(LONGLONG* duration) const
{
    if (!duration) return E_POINTER;
    std::lock_guard<std::mutex> hold(m_pStream->lock);
    if (!m_pStream->rendered) return E_FAIL;
    *duration = m_pStream->totalFrames * kMediaUnitsPerSecond / m_pStream->rate;
    return S_OK;
}

HRESULT MusicGraph::GetCurrentPosition(LONGLONG* position) const
{
    if (!position) return E_POINTER;
    std::lock_guard<std::mutex> hold(m_pStream->lock);
    if (!m_pStream->rendered) return E_FAIL;
    *position = m_pStream->PlayedFrames() * kMediaUnitsPerSecond / m_pStream->rate;
    return S_OK;
}

HRESULT MusicGraph::SetCurrentPosition(LONGLONG position)
{
    std::lock_guard<std::mutex> hold(m_pStream->lock);
    if (!m_pStream->rendered) return E_FAIL;
    const LONGLONG duration = m_pStream->totalFrames * kMediaUnitsPerSecond / m_pStream->rate;
    const LONGLONG clamped = std::clamp<LONGLONG>(position, 0, duration);
    // The end is mapped directly because rounding down twice would miss it: 100000 frames at 44100
    // Hz last 22675736 units, which convert back to frame 99999.
    const INT64 frame = clamped >= duration ? m_pStream->totalFrames : clamped * m_pStream->rate / kMediaUnitsPerSecond;
    m_pStream->Restart(frame);
    return S_OK;
}

}  // namespace VZR::Platform
