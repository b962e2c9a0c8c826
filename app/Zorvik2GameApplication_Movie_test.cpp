// The movie recording's size, rate and quality choices and the free file name beside an
// existing movie.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Zorvik2GameApplication.h"

namespace VZR {
namespace {

// Table-driven check of the static helpers that turn a window size and the option indices into
// recording settings; no application object is started.
TEST(MovieRecording, SizesRatesAndQualities)
{
    // Kind 0 keeps the window's size but fits it inside 1920 x 1080 with its shape kept: 3840 x
    // 1200 is halved to 1920 x 600, and 1000 x 2000 is limited by height to 540 x 1080. Kinds 1
    // and 2 give a half and a quarter. Odd results become even, as 1023 x 767 does at 1022 x 766.
    const struct {
        int windowWidth, windowHeight, kind, width, height;
    } sizes[] = {
        {1280, 720, 0, 1280, 720},  {1280, 720, 1, 640, 360},   {1280, 720, 2, 320, 180}, {2560, 1440, 0, 1920, 1080},
        {3840, 1200, 0, 1920, 600}, {1000, 2000, 0, 540, 1080}, {1366, 768, 2, 342, 192},  // 341.5 rounds to 342
        {1023, 767, 0, 1022, 766},
    };
    for (const auto& c : sizes) {
        int width = 0, height = 0;
        Zorvik2GameApplication::ComputeMovieSize(c.windowWidth, c.windowHeight, c.kind, width, height);
        EXPECT_EQ(width, c.width) << c.windowWidth << "x" << c.windowHeight << " kind " << c.kind;
        EXPECT_EQ(height, c.height) << c.windowWidth << "x" << c.windowHeight << " kind " << c.kind;
        EXPECT_EQ(width % 2, 0);
        EXPECT_EQ(height % 2, 0);
    }
    EXPECT_EQ(Zorvik2GameApplication::MovieFrameRate(0), 24.0f);
    EXPECT_EQ(Zorvik2GameApplication::MovieFrameRate(1), 25.0f);
    EXPECT_EQ(Zorvik2GameApplication::MovieFrameRate(2), 30.0f);
    EXPECT_EQ(Zorvik2GameApplication::MovieFrameRate(3), 60.0f);
    EXPECT_EQ(Zorvik2GameApplication::MovieQuality(0), 0.0f);
    EXPECT_EQ(Zorvik2GameApplication::MovieQuality(1), 0.5f);
    EXPECT_EQ(Zorvik2GameApplication::MovieQuality(2), 1.0f);
}

TEST(MovieRecording, AnExistingMovieIsNeverReplaced)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("vz_movie_names_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    for (const char* taken : {"Replay.wmv", "Replay_02.WMV"}) std::fclose(std::fopen((root / taken).c_str(), "wb"));
    auto wide = [](const fs::path& p) {
        const std::string s = p.string();
        return std::u16string(s.begin(), s.end());
    };
    // The zero fill supplies the terminator, since u16string::copy writes none.
    WCHAR path[MAX_PATH] = {};
    std::u16string given = wide(root / "Replay.wmv");
    given.copy(path, given.size());
    ASSERT_TRUE(Zorvik2GameApplication::FindFreeMoviePath(path));
    // The path is rewritten in place. "Replay_02.WMV" counts as taken, so the number moves on to
    // 03.
    EXPECT_TRUE(std::u16string(path).ends_with(u"Replay_03.WMV"));
    // A free name is kept as it is.
    WCHAR fresh[MAX_PATH] = {};
    given = wide(root / "Fresh.wmv");
    given.copy(fresh, given.size());
    ASSERT_TRUE(Zorvik2GameApplication::FindFreeMoviePath(fresh));
    EXPECT_EQ(std::u16string(fresh), given);
    fs::remove_all(root);
}

}  // namespace
}  // namespace VZR
