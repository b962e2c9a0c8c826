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

#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformUserFolders.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

namespace VZR::Platform {

namespace {

constexpr int kMinSide = 16;
constexpr int kMovieMaxSide = 8192;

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
    av_strerror(code, text, sizeof(text));
    return std::string(what) + ": " + text;
}

// One queued frame; buffers are reused once the encoder is done with them.
struct QueuedFrame {
    std::vector<uint8_t> pixels;
    bool bottomUp = false;
};

}  // namespace

bool IsMovieKindAvailable(MovieKind kind)
{
    return avcodec_find_encoder(CodecOf(kind)) != nullptr &&
           av_guess_format(ContainerOf(kind), nullptr, nullptr) != nullptr;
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
    int64_t nextPts = 0;
    int64_t framesQueued = 0;

    std::thread worker;
    std::mutex mutex;
    std::condition_variable wake;  // the worker: a frame or the stop
    std::condition_variable room;  // the writer: a free place in the queue
    std::deque<QueuedFrame> queue;
    std::vector<std::vector<uint8_t>> spare;
    bool stopping = false;
    bool failed = false;  // set by either side; the file will not be kept
    std::string failure;

    ~Impl() { FreeCodec(); }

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
        int result = avcodec_send_frame(codec, input);
        if (result < 0) {
            Fail(AvError("encoding a frame", result));
            return false;
        }
        for (;;) {
            result = avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
            if (result < 0) {
                Fail(AvError("receiving a packet", result));
                return false;
            }
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            result = av_interleaved_write_frame(format, packet);
            av_packet_unref(packet);
            if (result < 0) {
                Fail(AvError("writing a packet", result));
                return false;
            }
        }
    }

    bool EncodeFrame(const QueuedFrame& queued)
    {
        if (av_frame_make_writable(frame) < 0) {
            Fail("the frame buffer cannot be written");
            return false;
        }
        const int stride = settings.width * 4;
        const uint8_t* first = queued.pixels.data();
        int sourceStride = stride;
        if (queued.bottomUp) {
            first += static_cast<size_t>(stride) * (settings.height - 1);
            sourceStride = -stride;
        }
        const uint8_t* planes[1] = {first};
        const int strides[1] = {sourceStride};
        sws_scale(scaler, planes, strides, 0, settings.height, frame->data, frame->linesize);
        frame->pts = nextPts++;
        return Encode(frame);
    }

    void Run()
    {
        for (;;) {
            QueuedFrame item;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (queue.empty()) return;  // stopping with nothing left
                item = std::move(queue.front());
                queue.pop_front();
            }
            const bool skip = [this] {
                std::lock_guard<std::mutex> lock(mutex);
                return failed;
            }();
            if (!skip) EncodeFrame(item);
            std::lock_guard<std::mutex> lock(mutex);
            spare.push_back(std::move(item.pixels));
            room.notify_all();
        }
    }

    void FreeCodec()
    {
        if (scaler != nullptr) sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format != nullptr) {
            if (format->pb != nullptr) avio_closep(&format->pb);
            avformat_free_context(format);
        }
        format = nullptr;
        stream = nullptr;
    }

    void RemoveTemporary()
    {
        std::error_code ignored;
        std::filesystem::remove(tempPath, ignored);
    }

    bool OpenCodec(std::string* error)
    {
        auto fail = [&](const std::string& reason) {
            if (error != nullptr) *error = reason;
            FreeCodec();
            RemoveTemporary();
            return false;
        };
        const AVCodec* encoder = avcodec_find_encoder(CodecOf(settings.kind));
        if (encoder == nullptr) return fail("no video encoder for this kind of movie");
        int result = avformat_alloc_output_context2(&format, nullptr, ContainerOf(settings.kind), tempPath.c_str());
        if (result < 0 || format == nullptr) return fail(AvError("making the container", result));
        stream = avformat_new_stream(format, nullptr);
        codec = avcodec_alloc_context3(encoder);
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (stream == nullptr || codec == nullptr || frame == nullptr || packet == nullptr)
            return fail("out of memory");

        const AVRational rate = av_d2q(settings.framesPerSecond, 100000);
        codec->width = settings.width;
        codec->height = settings.height;
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->time_base = av_inv_q(rate);
        codec->framerate = rate;
        codec->bit_rate = settings.bitRate;
        codec->gop_size =
            std::max(1, static_cast<int>(std::lround(settings.keyFrameSeconds * settings.framesPerSecond)));
        codec->max_b_frames = 0;
        if (settings.kind == MovieKind::AviDivx) codec->codec_tag = MKTAG('D', 'I', 'V', 'X');
        if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        result = avcodec_open2(codec, encoder, nullptr);
        if (result < 0) return fail(AvError("opening the video encoder", result));
        result = avcodec_parameters_from_context(stream->codecpar, codec);
        if (result < 0) return fail(AvError("describing the video stream", result));
        stream->time_base = codec->time_base;
        stream->avg_frame_rate = rate;
        stream->r_frame_rate = rate;

        frame->format = codec->pix_fmt;
        frame->width = codec->width;
        frame->height = codec->height;
        if ((result = av_frame_get_buffer(frame, 0)) < 0) return fail(AvError("allocating a frame", result));
        scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_BGR0, settings.width, settings.height,
                                AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (scaler == nullptr) return fail("no colour converter for RGB32 frames");

        if ((result = avio_open(&format->pb, tempPath.c_str(), AVIO_FLAG_WRITE)) < 0)
            return fail(AvError("creating the file", result));
        if ((result = avformat_write_header(format, nullptr)) < 0) return fail(AvError("writing the header", result));
        headerWritten = true;
        return true;
    }
};

MovieFile::MovieFile() = default;

MovieFile::~MovieFile()
{
    if (m_pxImpl != nullptr) Close(nullptr);
}

bool MovieFile::IsOpen() const
{
    return m_pxImpl != nullptr;
}

int64_t MovieFile::GetFramesQueued() const
{
    return m_pxImpl != nullptr ? m_pxImpl->framesQueued : 0;
}

bool MovieFile::Open(const WCHAR* path, const MovieSettings& settings, std::string* error)
{
    if (m_pxImpl != nullptr) Close(nullptr);
    auto reject = [error](const char* reason) {
        if (error != nullptr) *error = reason;
        return false;
    };
    if (path == nullptr || path[0] == 0) return reject("no file name");
    if (settings.width < kMinSide || settings.height < kMinSide || settings.width > kMovieMaxSide ||
        settings.height > kMovieMaxSide || (settings.width & 1) != 0 || (settings.height & 1) != 0)
        return reject("the movie size must be even, 16 to 8192 pixels");
    if (!(settings.framesPerSecond >= 1.0f && settings.framesPerSecond <= 240.0f))
        return reject("the frame rate must be 1 to 240 frames per second");
    if (settings.bitRate <= 0) return reject("the bit rate must be positive");

    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    if (!(impl->settings.keyFrameSeconds > 0.0f)) impl->settings.keyFrameSeconds = 3.0f;
    impl->finalPath = ToNativeWritePath(path);
    impl->tempPath = impl->finalPath + ".part";
    if (!impl->OpenCodec(error)) return false;
    impl->worker = std::thread([raw = impl.get()] { raw->Run(); });
    m_pxImpl = std::move(impl);
    return true;
}

bool MovieFile::WriteFrame(const void* pixels, int width, int height, bool bottomUp)
{
    Impl* impl = m_pxImpl.get();
    if (impl == nullptr || pixels == nullptr || width != impl->settings.width || height != impl->settings.height)
        return false;
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    std::unique_lock<std::mutex> lock(impl->mutex);
    impl->room.wait(lock, [impl] { return impl->failed || static_cast<int>(impl->queue.size()) < kQueueFrames; });
    if (impl->failed) return false;
    QueuedFrame item;
    if (!impl->spare.empty()) {
        item.pixels = std::move(impl->spare.back());
        impl->spare.pop_back();
    }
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
    std::unique_ptr<Impl> impl = std::move(m_pxImpl);
    if (impl == nullptr) {
        if (error != nullptr) *error = "no movie is open";
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        impl->stopping = true;
        impl->wake.notify_all();
    }
    impl->worker.join();
    if (!impl->failed) impl->Encode(nullptr);
    if (!impl->failed) {
        const int result = av_write_trailer(impl->format);
        if (result < 0) impl->Fail(AvError("writing the trailer", result));
    }
    if (impl->format != nullptr && impl->format->pb != nullptr && avio_closep(&impl->format->pb) < 0 && !impl->failed)
        impl->Fail("closing the file");
    impl->FreeCodec();
    if (!impl->failed) {
        std::error_code code;
        std::filesystem::rename(impl->tempPath, impl->finalPath, code);
        if (code) impl->Fail("renaming the finished file: " + code.message());
    }
    if (impl->failed) {
        impl->RemoveTemporary();
        if (error != nullptr) *error = impl->failure;
        return false;
    }
    return true;
}

}  // namespace VZR::Platform
