// Movies written through the stand-in and read back with FFmpeg's own demuxer and decoder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/movie/VZMovieFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace VZR::Platform {
namespace {

namespace fs = std::filesystem;

struct Probed {
    bool ok = false;
    int width = 0, height = 0;
    double frameRate = 0.0;
    int frames = 0;
    AVCodecID codec = AV_CODEC_ID_NONE;
    uint32_t tag = 0;
    std::string container;
};

// Opens, probes and decodes every frame of the file.
Probed Probe(const std::string& path)
{
    Probed out;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return out;
    if (avformat_find_stream_info(format, nullptr) < 0 || format->nb_streams != 1) {
        avformat_close_input(&format);
        return out;
    }
    AVStream* stream = format->streams[0];
    out.container = format->iformat->name;
    out.codec = stream->codecpar->codec_id;
    out.tag = stream->codecpar->codec_tag;
    out.width = stream->codecpar->width;
    out.height = stream->codecpar->height;
    out.frameRate = av_q2d(stream->r_frame_rate);
    const AVCodec* decoder = avcodec_find_decoder(out.codec);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, stream->codecpar);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool ok = decoder != nullptr && avcodec_open2(codec, decoder, nullptr) >= 0;
    auto drain = [&] {
        while (avcodec_receive_frame(codec, frame) == 0) ++out.frames;
    };
    while (ok && av_read_frame(format, packet) >= 0) {
        if (avcodec_send_packet(codec, packet) < 0) ok = false;
        av_packet_unref(packet);
        drain();
    }
    avcodec_send_packet(codec, nullptr);
    drain();
    out.ok = ok;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return out;
}

class MovieFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("vzmovie_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    std::u16string Game(const std::string& name) const
    {
        const std::string native = (root / name).string();
        return std::u16string(native.begin(), native.end());
    }

    // A moving gradient, bottom row first.
    static std::vector<uint32_t> Picture(int width, int height, int index)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * width + x] = 0xFF000000u |
                                                             (static_cast<uint32_t>((x + index * 8) & 0xFF) << 16) |
                                                             (static_cast<uint32_t>(y & 0xFF) << 8) | 0x40u;
        return pixels;
    }

    fs::path root;
};

TEST_F(MovieFileTest, WindowsMediaAndAviDecodeWithTheirSizeRateAndFrames)
{
    const struct {
        MovieKind kind;
        const char* name;
        float fps;
        AVCodecID codec;
        const char* container;
    } cases[] = {{MovieKind::WindowsMedia, "take.wmv", 25.0f, AV_CODEC_ID_WMV2, "asf"},
                 {MovieKind::AviDivx, "take.avi", 30.0f, AV_CODEC_ID_MPEG4, "avi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(IsMovieKindAvailable(c.kind));
        MovieSettings settings;
        settings.kind = c.kind;
        settings.width = 160;
        settings.height = 96;
        settings.framesPerSecond = c.fps;
        settings.bitRate = 1310720;
        MovieFile movie;
        std::string error;
        const std::u16string path = Game(c.name);
        ASSERT_TRUE(movie.Open(path.c_str(), settings, &error)) << error;
        // Nothing under the final name while it is being written.
        EXPECT_FALSE(fs::exists(root / c.name));
        for (int i = 0; i < 12; ++i) {
            const std::vector<uint32_t> picture = Picture(160, 96, i);
            ASSERT_TRUE(movie.WriteFrame(picture.data(), 160, 96, true));
        }
        EXPECT_FALSE(movie.WriteFrame(Picture(80, 96, 0).data(), 80, 96, true)) << "a frame of another size";
        EXPECT_EQ(movie.GetFramesQueued(), 12);
        ASSERT_TRUE(movie.Close(&error)) << error;
        EXPECT_FALSE(fs::exists(root / (std::string(c.name) + ".part")));

        const Probed probed = Probe((root / c.name).string());
        ASSERT_TRUE(probed.ok);
        EXPECT_EQ(probed.container.find(c.container), 0u) << probed.container;
        EXPECT_EQ(probed.codec, c.codec);
        EXPECT_EQ(probed.width, 160);
        EXPECT_EQ(probed.height, 96);
        EXPECT_NEAR(probed.frameRate, c.fps, 0.01);
        EXPECT_EQ(probed.frames, 12);
        if (c.kind == MovieKind::AviDivx) {
            EXPECT_EQ(probed.tag, MKTAG('D', 'I', 'V', 'X'));
        }
    }
}

TEST_F(MovieFileTest, BadSettingsAndUnwritablePlacesLeaveNoFile)
{
    MovieSettings good;
    good.width = 64;
    good.height = 64;
    good.bitRate = 1000000;
    const struct {
        const char* what;
        int width, height;
        float fps;
        int64_t bitRate;
        const char* file;
    } cases[] = {
        {"odd width", 63, 64, 30.0f, 1000000, "a.wmv"},    {"too small", 8, 8, 30.0f, 1000000, "a.wmv"},
        {"no frame rate", 64, 64, 0.0f, 1000000, "a.wmv"}, {"not a number", 64, 64, NAN, 1000000, "a.wmv"},
        {"no bit rate", 64, 64, 30.0f, 0, "a.wmv"},        {"missing folder", 64, 64, 30.0f, 1000000, "missing/a.wmv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MovieSettings settings = good;
        settings.width = c.width;
        settings.height = c.height;
        settings.framesPerSecond = c.fps;
        settings.bitRate = c.bitRate;
        MovieFile movie;
        std::string error;
        const std::u16string path = Game(c.file);
        EXPECT_FALSE(movie.Open(path.c_str(), settings, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(movie.IsOpen());
        EXPECT_FALSE(movie.WriteFrame(Picture(64, 64, 0).data(), 64, 64, false));
    }
    EXPECT_TRUE(fs::is_empty(root));
}

TEST_F(MovieFileTest, AFileThatCannotBeFinishedIsRemoved)
{
    MovieSettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.bitRate = 1000000;
    MovieFile movie;
    const std::u16string path = Game("gone.wmv");
    ASSERT_TRUE(movie.Open(path.c_str(), settings, nullptr));
    ASSERT_TRUE(movie.WriteFrame(Picture(64, 64, 0).data(), 64, 64, false));
    // The final name is taken by a folder: the rename fails and the written file goes.
    fs::create_directories(root / "gone.wmv" / "inside");
    std::string error;
    EXPECT_FALSE(movie.Close(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(root / "gone.wmv.part"));
    EXPECT_TRUE(fs::is_directory(root / "gone.wmv"));
}

}  // namespace
}  // namespace VZR::Platform
