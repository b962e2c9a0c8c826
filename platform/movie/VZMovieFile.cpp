/*
 * Records RGB32 frames into a movie file, encoding on a worker thread with FFmpeg libraries loaded
 * at run time. Open checks the settings, prepares encoder and container under a temporary name and
 * starts the worker. WriteFrame copies pixels into a bounded queue, from which the worker
 * converts, encodes and writes them. Close lets the worker finish the queue, drains the encoder,
 * completes the file and gives it its final name. The mutex guards queue, spare buffers and
 * failure state; the FFmpeg objects have no lock, so other threads may touch them only before the
 * worker starts or after it is joined.
 */
#include "platform/movie/VZMovieFile.h"

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <dlfcn.h>

#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformUserFolders.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/macros.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

namespace VZR::Platform {

namespace {

// FFmpeg's libraries, opened at the first movie (or the first question about one) rather than
// linked into every program: with their codecs' libraries they are over a hundred shared objects
// that each program would otherwise load and relocate at its start, though few ever record.
#define VZ_FFMPEG_FUNCTIONS(X)                                                                                         \
    X(util, av_d2q)                                                                                                    \
    X(util, av_frame_alloc)                                                                                            \
    X(util, av_frame_free)                                                                                             \
    X(util, av_frame_get_buffer)                                                                                       \
    X(util, av_frame_make_writable)                                                                                    \
    X(util, av_strerror)                                                                                               \
    X(codec, av_packet_alloc)                                                                                          \
    X(codec, av_packet_free)                                                                                           \
    X(codec, av_packet_rescale_ts)                                                                                     \
    X(codec, av_packet_unref)                                                                                          \
    X(codec, avcodec_alloc_context3)                                                                                   \
    X(codec, avcodec_find_encoder)                                                                                     \
    X(codec, avcodec_free_context)                                                                                     \
    X(codec, avcodec_open2)                                                                                            \
    X(codec, avcodec_parameters_from_context)                                                                          \
    X(codec, avcodec_receive_packet)                                                                                   \
    X(codec, avcodec_send_frame)                                                                                       \
    X(scale, sws_freeContext)                                                                                          \
    X(scale, sws_getContext)                                                                                           \
    X(scale, sws_scale)                                                                                                \
    X(format, av_guess_format)                                                                                         \
    X(format, av_interleaved_write_frame)                                                                              \
    X(format, av_write_trailer)                                                                                        \
    X(format, avformat_alloc_output_context2)                                                                          \
    X(format, avformat_free_context)                                                                                   \
    X(format, avformat_new_stream)                                                                                     \
    X(format, avformat_write_header)                                                                                   \
    X(format, avio_closep)                                                                                             \
    X(format, avio_open)

// The function list is expanded twice, once into member pointers and once into their lookups, so a
// new FFmpeg call needs just one new entry there. Each pointer takes its type from the FFmpeg
// header, and the :: in front of the name picks the global function over the member of the same
// name.
struct FfmpegLibraries {
    // True only when all four libraries opened and every listed function was found; one missing
    // name makes the whole set unusable.
    bool loaded = false;
#define VZ_FFMPEG_MEMBER(library, name) decltype(&::name) name = nullptr;
    VZ_FFMPEG_FUNCTIONS(VZ_FFMPEG_MEMBER)
#undef VZ_FFMPEG_MEMBER

    FfmpegLibraries()
    {
        // Each by the name of the major version the headers describe, as the linker records it;
        // they stay loaded for the program's life.
        void* util = dlopen("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        void* scale = dlopen("libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        void* codec = dlopen("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        void* format = dlopen("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        if (util == nullptr || scale == nullptr || codec == nullptr || format == nullptr) return;
        loaded = true;
// The first argument names the local handle to search: X(codec, avcodec_open2) becomes a dlsym on
// codec for "avcodec_open2". The result is accumulated, so a later success cannot hide an earlier
// miss.
#define VZ_FFMPEG_FIND(library, name)                                                                                  \
    name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                                                 \
    loaded = loaded && name != nullptr;
        VZ_FFMPEG_FUNCTIONS(VZ_FFMPEG_FIND)
#undef VZ_FFMPEG_FIND
    }
};
#undef VZ_FFMPEG_FUNCTIONS

// The libraries' functions; only called once FfmpegLoaded() said yes.
const FfmpegLibraries& Ffmpeg()
{
    // Constructed at the first call, and the language makes other threads wait until that is done.
    // A failed load is therefore remembered too and not tried again.
    static const FfmpegLibraries libraries;
    return libraries;
}
bool FfmpegLoaded()
{
    return Ffmpeg().loaded;
}

// The rejection text in Open spells out both limits, so a change here must be made there as well.
constexpr int kMinSide = 16;
constexpr int kMovieMaxSide = 8192;

// Any kind other than WindowsMedia becomes MPEG-4, and ContainerOf puts the same kinds into AVI.
// The two functions must stay in step, since the container has to accept the codec.
AVCodecID CodecOf(MovieKind kind)
{
    return kind == MovieKind::WindowsMedia ? AV_CODEC_ID_WMV2 : AV_CODEC_ID_MPEG4;
}
const char* ContainerOf(MovieKind kind)
{
    return kind == MovieKind::WindowsMedia ? "asf" : "avi";
}

std::string AvError(const char* what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Ffmpeg().av_strerror(code, text, sizeof(text));
    return std::string(what) + ": " + text;
}

// One queued frame; buffers are reused once the encoder is done with them.
struct QueuedFrame {
    // Four bytes a pixel, rows packed without padding.
    std::vector<uint8_t> pixels;
    // True when the first row in pixels is the lowest row of the picture.
    bool bottomUp = false;
};

}  // namespace

// The load check comes first because the function pointers are null without it. The encoder is
// only looked up, not opened, so Open can still fail for particular settings.
bool IsMovieKindAvailable(MovieKind kind)
{
    return FfmpegLoaded() && Ffmpeg().avcodec_find_encoder(CodecOf(kind)) != nullptr &&
           Ffmpeg().av_guess_format(ContainerOf(kind), nullptr, nullptr) != nullptr;
}

struct MovieFile::Impl {
    std::string finalPath, tempPath;  // native
    MovieSettings settings;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool headerWritten = false;
    // Counted in frames, because the codec's time base is the length of one frame.
    int64_t nextPts = 0;
    // Counts frames accepted into the queue, including any the worker later drops after a failure.
    int64_t framesQueued = 0;

    std::thread worker;
    std::mutex mutex;
    std::condition_variable wake;  // the worker: a frame or the stop
    std::condition_variable room;  // the writer: a free place in the queue
    std::deque<QueuedFrame> queue;
    // Pixel buffers the worker has finished with, which WriteFrame takes back to avoid a large
    // allocation for every frame.
    std::vector<std::vector<uint8_t>> spare;
    bool stopping = false;
    bool failed = false;  // set by either side; the file will not be kept
    std::string failure;

    // The worker must already be joined here, as it uses these objects and a std::thread destroyed
    // while joinable ends the program.
    ~Impl() { FreeCodec(); }

    // Keeps the first reason, since later errors are often just its consequences. It wakes a
    // WriteFrame blocked on a full queue so that it can return false. The mutex is not recursive,
    // so callers must not hold it.
    void Fail(const std::string& reason)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!failed) failure = reason;
        failed = true;
        room.notify_all();
    }

    // Sends a frame (or null to drain) and writes every packet the encoder hands back.
    bool Encode(AVFrame* input)
    {
        // The worker calls this for each frame; Close calls it with null once the worker is
        // joined.
        int result = Ffmpeg().avcodec_send_frame(codec, input);
        if (result < 0) {
            Fail(AvError("encoding a frame", result));
            return false;
        }
        for (;;) {
            result = Ffmpeg().avcodec_receive_packet(codec, packet);
            // Both are normal ends: EAGAIN means the encoder wants another frame first, EOF that a
            // drain is complete. One frame may thus yield no packet or several.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
            if (result < 0) {
                Fail(AvError("receiving a packet", result));
                return false;
            }
            // The container may replace the stream's time base when its header is written, so
            // times must be converted. With a codec base of 1/30 and a stream base of 1/1000, time
            // 15 becomes 500.
            Ffmpeg().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            result = Ffmpeg().av_interleaved_write_frame(format, packet);
            Ffmpeg().av_packet_unref(packet);
            if (result < 0) {
                Fail(AvError("writing a packet", result));
                return false;
            }
        }
    }

    bool EncodeFrame(const QueuedFrame& queued)
    {
        // The encoder may still hold a reference to the buffer sent last time. This gives the
        // frame a buffer of its own in that case, so the conversion below cannot overwrite a
        // picture still in use.
        if (Ffmpeg().av_frame_make_writable(frame) < 0) {
            Fail("the frame buffer cannot be written");
            return false;
        }
        const int stride = settings.width * 4;
        const uint8_t* first = queued.pixels.data();
        int sourceStride = stride;
        // Turns the picture over without a copy by starting at the last row and stepping
        // backwards. At 640 by 480 the stride is 2560, so reading starts at byte 1226240 with a
        // stride of -2560.
        if (queued.bottomUp) {
            first += static_cast<size_t>(stride) * (settings.height - 1);
            sourceStride = -stride;
        }
        const uint8_t* planes[1] = {first};
        const int strides[1] = {sourceStride};
        Ffmpeg().sws_scale(scaler, planes, strides, 0, settings.height, frame->data, frame->linesize);
        // Time follows the frame count, not the clock: at 30 frames per second, number 60 is shown
        // at 2 seconds however late it was written.
        frame->pts = nextPts++;
        return Encode(frame);
    }

    // The lock is held only to take a frame and to return its buffer, not during encoding, so the
    // writer can go on filling the queue meanwhile.
    void Run()
    {
        for (;;) {
            QueuedFrame item;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // The condition is tested before sleeping, so a frame or stop announced earlier is
                // not missed. Frames still queued at the stop are encoded before the loop ends.
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (queue.empty()) return;  // stopping with nothing left
                item = std::move(queue.front());
                queue.pop_front();
            }
            // After a failure the remaining frames are still taken out, but not encoded, so the
            // queue empties quickly and Close can join.
            const bool skip = [this] {
                std::lock_guard<std::mutex> lock(mutex);
                return failed;
            }();
            if (!skip) EncodeFrame(item);
            std::lock_guard<std::mutex> lock(mutex);
            // The place in the queue came free when the frame was taken, but a waiting writer is
            // woken only now, when it also finds a buffer to reuse. The frame being encoded
            // therefore comes on top of the kQueueFrames waiting ones.
            spare.push_back(std::move(item.pixels));
            room.notify_all();
        }
    }

    // Can be called repeatedly and on a half-built set, as every pointer is null after being freed
    // and FFmpeg's free functions accept null. The stream belongs to the format context and is
    // only cleared.
    void FreeCodec()
    {
        if (scaler != nullptr) Ffmpeg().sws_freeContext(scaler);
        scaler = nullptr;
        Ffmpeg().av_frame_free(&frame);
        Ffmpeg().av_packet_free(&packet);
        Ffmpeg().avcodec_free_context(&codec);
        if (format != nullptr) {
            // The context does not close its file when freed, so this must come first.
            if (format->pb != nullptr) Ffmpeg().avio_closep(&format->pb);
            Ffmpeg().avformat_free_context(format);
        }
        format = nullptr;
        stream = nullptr;
    }

    void RemoveTemporary()
    {
        // The file may not exist yet when an early step fails, so the error is of no interest.
        std::error_code ignored;
        std::filesystem::remove(tempPath, ignored);
    }

    // Runs on the opening thread before there is a worker, which is why errors go straight to the
    // caller's string instead of through Fail.
    bool OpenCodec(std::string* error)
    {
        auto fail = [&](const std::string& reason) {
            if (error != nullptr) *error = reason;
            FreeCodec();
            RemoveTemporary();
            return false;
        };
        const AVCodec* encoder = Ffmpeg().avcodec_find_encoder(CodecOf(settings.kind));
        if (encoder == nullptr) return fail("no video encoder for this kind of movie");
        int result =
            Ffmpeg().avformat_alloc_output_context2(&format, nullptr, ContainerOf(settings.kind), tempPath.c_str());
        if (result < 0 || format == nullptr) return fail(AvError("making the container", result));
        stream = Ffmpeg().avformat_new_stream(format, nullptr);
        codec = Ffmpeg().avcodec_alloc_context3(encoder);
        frame = Ffmpeg().av_frame_alloc();
        packet = Ffmpeg().av_packet_alloc();
        if (stream == nullptr || codec == nullptr || frame == nullptr || packet == nullptr)
            return fail("out of memory");

        // The rate becomes a fraction and its inverse the time base: 12.5 gives 25/2, so one tick
        // is 2/25 of a second, exactly one frame.
        const AVRational rate = Ffmpeg().av_d2q(settings.framesPerSecond, 100000);
        codec->width = settings.width;
        codec->height = settings.height;
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->time_base = av_inv_q(rate);
        codec->framerate = rate;
        codec->bit_rate = settings.bitRate;
        // Key frame distance in frames: 3 seconds at 30 per second gives 90. Very short intervals
        // round to 0, which is raised to 1.
        codec->gop_size =
            std::max(1, static_cast<int>(std::lround(settings.keyFrameSeconds * settings.framesPerSecond)));
        // Without B-frames no frame depends on a later one, so packets come out in the order the
        // frames went in.
        codec->max_b_frames = 0;
        // Changes the four-character code by which players choose a decoder, not the encoding. It
        // must be set before the parameters are copied to the stream.
        if (settings.kind == MovieKind::AviDivx) codec->codec_tag = MKTAG('D', 'I', 'V', 'X');
        // Such containers keep the codec's headers once in the file header instead of in the key
        // frames. The encoder reads the flag when it is opened, so it must be set before that.
        if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        result = Ffmpeg().avcodec_open2(codec, encoder, nullptr);
        if (result < 0) return fail(AvError("opening the video encoder", result));
        // Must follow the opening, which is when the encoder produces the header data copied here.
        result = Ffmpeg().avcodec_parameters_from_context(stream->codecpar, codec);
        if (result < 0) return fail(AvError("describing the video stream", result));
        stream->time_base = codec->time_base;
        stream->avg_frame_rate = rate;
        stream->r_frame_rate = rate;

        frame->format = codec->pix_fmt;
        frame->width = codec->width;
        frame->height = codec->height;
        // Allocates by the format and size set just above, so those must come first.
        if ((result = Ffmpeg().av_frame_get_buffer(frame, 0)) < 0) return fail(AvError("allocating a frame", result));
        // Source and target sizes are equal, so only the colour format changes. BGR0 is blue,
        // green, red and an unused byte in memory.
        scaler = Ffmpeg().sws_getContext(settings.width, settings.height, AV_PIX_FMT_BGR0, settings.width,
                                         settings.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (scaler == nullptr) return fail("no colour converter for RGB32 frames");

        // The file is created only after encoder, frame and converter are ready, so unsupported
        // settings fail without touching the disk.
        if ((result = Ffmpeg().avio_open(&format->pb, tempPath.c_str(), AVIO_FLAG_WRITE)) < 0)
            return fail(AvError("creating the file", result));
        if ((result = Ffmpeg().avformat_write_header(format, nullptr)) < 0)
            return fail(AvError("writing the header", result));
        headerWritten = true;
        return true;
    }
};

MovieFile::MovieFile() = default;

MovieFile::~MovieFile()
{
    // A movie still open is finished and kept, not discarded, but a failure at this point goes
    // unreported.
    if (m_pxImpl != nullptr) Close(nullptr);
}

bool MovieFile::IsOpen() const
{
    return m_pxImpl != nullptr;
}

int64_t MovieFile::GetFramesQueued() const
{
    // Falls back to 0 once the movie is closed, so a caller who wants the total must ask before
    // Close.
    return m_pxImpl != nullptr ? m_pxImpl->framesQueued : 0;
}

bool MovieFile::Open(const WCHAR* path, const MovieSettings& settings, std::string* error)
{
    // Comes before the checks, so a movie in progress is ended even if the new request is then
    // rejected.
    if (m_pxImpl != nullptr) Close(nullptr);
    auto reject = [error](const char* reason) {
        if (error != nullptr) *error = reason;
        return false;
    };
    if (path == nullptr || path[0] == 0) return reject("no file name");
    // YUV420P stores one colour sample for each 2 by 2 block of pixels, hence the even sides.
    if (settings.width < kMinSide || settings.height < kMinSide || settings.width > kMovieMaxSide ||
        settings.height > kMovieMaxSide || (settings.width & 1) != 0 || (settings.height & 1) != 0)
        return reject("the movie size must be even, 16 to 8192 pixels");
    // Written as a negated range so that NaN, which fails every comparison, is rejected too.
    if (!(settings.framesPerSecond >= 1.0f && settings.framesPerSecond <= 240.0f))
        return reject("the frame rate must be 1 to 240 frames per second");
    if (settings.bitRate <= 0) return reject("the bit rate must be positive");
    if (!FfmpegLoaded()) return reject("the FFmpeg libraries cannot be loaded");

    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    // Zero, negative and NaN intervals all fall back to 3 seconds.
    if (!(impl->settings.keyFrameSeconds > 0.0f)) impl->settings.keyFrameSeconds = 3.0f;
    impl->finalPath = ToNativeWritePath(path);
    // The temporary file lies in the same folder, so the final rename stays within one file
    // system. An earlier movie of that name is left alone until the new one is complete.
    impl->tempPath = impl->finalPath + ".part";
    if (!impl->OpenCodec(error)) return false;
    // The raw pointer stays valid when the unique_ptr is moved below, since the Impl itself does
    // not move, and Close joins the worker before destroying it.
    impl->worker = std::thread([raw = impl.get()] { raw->Run(); });
    m_pxImpl = std::move(impl);
    return true;
}

bool MovieFile::WriteFrame(const void* pixels, int width, int height, bool bottomUp)
{
    Impl* impl = m_pxImpl.get();
    // A wrong size refuses this frame only; the movie stays open and is not marked as failed.
    if (impl == nullptr || pixels == nullptr || width != impl->settings.width || height != impl->settings.height)
        return false;
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    std::unique_lock<std::mutex> lock(impl->mutex);
    // A full queue blocks the caller rather than dropping a frame, so a slow encoder slows the
    // recording down but leaves no gaps. A failure also ends the wait.
    impl->room.wait(lock, [impl] { return impl->failed || static_cast<int>(impl->queue.size()) < kQueueFrames; });
    if (impl->failed) return false;
    QueuedFrame item;
    if (!impl->spare.empty()) {
        item.pixels = std::move(impl->spare.back());
        impl->spare.pop_back();
    }
    // The copy is made unlocked so that the worker is not held up by it. With a single writing
    // thread the free place cannot vanish meanwhile, because the worker only takes frames out.
    lock.unlock();
    item.pixels.resize(bytes);
    std::memcpy(item.pixels.data(), pixels, bytes);
    item.bottomUp = bottomUp;
    lock.lock();
    impl->queue.push_back(std::move(item));
    ++impl->framesQueued;
    impl->wake.notify_one();
    return true;
}

bool MovieFile::Close(std::string* error)
{
    // The movie counts as closed from here on, whatever the outcome, and the Impl is destroyed on
    // every return.
    std::unique_ptr<Impl> impl = std::move(m_pxImpl);
    if (impl == nullptr) {
        if (error != nullptr) *error = "no movie is open";
        return false;
    }
    {
        // Set under the lock so that the worker cannot check the flag, miss the change and then
        // sleep through the notification.
        std::lock_guard<std::mutex> lock(impl->mutex);
        impl->stopping = true;
        impl->wake.notify_all();
    }
    // After the join no other thread uses the Impl, so failed can be read below without the lock.
    impl->worker.join();
    // Null asks the encoder for the packets it still holds, which must be written before the
    // trailer.
    if (!impl->failed) impl->Encode(nullptr);
    if (!impl->failed) {
        const int result = Ffmpeg().av_write_trailer(impl->format);
        if (result < 0) impl->Fail(AvError("writing the trailer", result));
    }
    // Closed here rather than left to FreeCodec because closing flushes buffered data, and an
    // error such as a full disk may show only now. The pointer is null afterwards, so FreeCodec
    // does not close it again.
    if (impl->format != nullptr && impl->format->pb != nullptr && Ffmpeg().avio_closep(&impl->format->pb) < 0 &&
        !impl->failed)
        impl->Fail("closing the file");
    impl->FreeCodec();
    if (!impl->failed) {
        std::error_code code;
        // Only a completely written and closed file gets the final name, replacing any file
        // already there.
        std::filesystem::rename(impl->tempPath, impl->finalPath, code);
        if (code) impl->Fail("renaming the finished file: " + code.message());
    }
    // Also reached when the rename failed; the partial file is removed and the first recorded
    // reason handed back.
    if (impl->failed) {
        impl->RemoveTemporary();
        if (error != nullptr) *error = impl->failure;
        return false;
    }
    return true;
}

}  // namespace VZR::Platform
