// Recording cost: 60 frames of 1280 x 720 written into a Windows Media file (WMV2 in ASF)
// through the movie stand-in, from the first frame handed over to the finished file. The
// frames are a moving gradient, so the encoder has real motion to code.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/VZBenchSmoke.h"
#include "platform/movie/VZMovieFile.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 60;

// Builds 0xAARRGGBB pixels with full alpha. Red follows x and moves 4 pixels per index, green
// follows y and moves 2, and blue is a fixed pattern of x ^ y. For x = 10, y = 20 and index 3, red
// is 22, green 26 and blue 30 >> 3 = 3, giving 0xFF161A03.
std::vector<uint32_t> Frame(int index)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[static_cast<size_t>(y) * kWidth + x] =
                0xFF000000u | static_cast<uint32_t>((x + 4 * index) & 0xFF) << 16 |
                static_cast<uint32_t>((y + 2 * index) & 0xFF) << 8 | static_cast<uint32_t>(((x ^ y) >> 3) & 0xFF);
    return pixels;
}

void BM_EncodeSixtyFramesOf720p(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("vz_bench_movie_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string native = (folder / "bench.wmv").string();
    // Widens the path byte by byte, which gives the same path in UTF-16 as long as it is plain
    // ASCII.
    const std::u16string path(native.begin(), native.end());
    std::vector<std::vector<uint32_t>> frames;
    // The pictures are made before the timed loop so that only the recording is measured. The 60
    // frames cycle through these eight, so frame 9 shows picture 1 again.
    for (int i = 0; i < 8; ++i) frames.push_back(Frame(i));
    VZR::Platform::MovieSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.framesPerSecond = 30.0f;
    settings.bitRate = 1310720 + 31457280 / 2;
    for (auto _ : state) {
        VZR::Platform::MovieFile movie;
        std::string error;
        if (!movie.Open(path.c_str(), settings, &error)) {
            state.SkipWithError(error.c_str());
            // Leaves the loop instead of returning, so that the folder is still removed below.
            break;
        }
        for (int i = 0; i < kFrames; ++i)
            movie.WriteFrame(frames[static_cast<size_t>(i % 8)].data(), kWidth, kHeight, true);
        // Closing belongs to the timed part, and a failure here voids the run just as a failed
        // Open does.
        if (!movie.Close(&error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    // With kIsRate the library divides the total by the measured time: 3 iterations that take 2
    // seconds give 180 / 2 = 90 frames per second.
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
    fs::remove_all(folder);
}
BENCHMARK(BM_EncodeSixtyFramesOf720p)->Unit(benchmark::kMillisecond)->Repetitions(VZR::Bench::Repetitions(3));

}  // namespace
