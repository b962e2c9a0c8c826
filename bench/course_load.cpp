// Loading the built-in sample course through the game's loader, beside a plain read of the
// same file's bytes; and the editor save of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/VZBenchCourse.h"
#include "bench/VZBenchPairing.h"
#include "platform/VZPlatformText.h"

using namespace VZR;

namespace {
struct Setup {
    Bench::SampleCourseFile sample{"vz-bench-course"};
    std::string saved = sample.scratch.Join("Bench_saved.VJ2");
    bool ok = sample.Publish();
};

Setup& Get()
{
    static Setup s;
    return s;
}

void BM_LoadSampleCourse(benchmark::State& state)
{
    Setup& s = Get();
    if (!s.ok) {
        state.SkipWithError("sample course not built");
        return;
    }
    for (auto _ : state) {
        const CourseLoadResult result = s.sample.course.LoadFile(s.sample.path.c_str(), COURSE_KIND_PUBLISHED, false);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LoadSampleCourse)->Unit(benchmark::kMillisecond);

void BM_PlainReadOfTheSameFile(benchmark::State& state)
{
    Setup& s = Get();
    std::vector<char> bytes(1 << 22);
    for (auto _ : state) {
        std::FILE* f = std::fopen(s.sample.file.c_str(), "rb");
        size_t n = f ? std::fread(bytes.data(), 1, bytes.size(), f) : 0;
        if (f) std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
    (void)s;
}
BENCHMARK(BM_PlainReadOfTheSameFile)->Unit(benchmark::kMillisecond);

// The load paired with a plain read of the same file in every iteration: the per-pair ratio
// (median and min) is the load's cost over the bytes' own.
void BM_LoadOverPlainRead(benchmark::State& state)
{
    Setup& s = Get();
    if (!s.ok) {
        state.SkipWithError("sample course not built");
        return;
    }
    std::vector<char> bytes(1 << 22);
    Bench::Pairing pairing(1.0);
    for (auto _ : state) {
        pairing.Run(
            [&] {
                benchmark::DoNotOptimize(s.sample.course.LoadFile(s.sample.path.c_str(), COURSE_KIND_PUBLISHED, false));
            },
            [&] {
                std::FILE* f = std::fopen(s.sample.file.c_str(), "rb");
                size_t n = f ? std::fread(bytes.data(), 1, bytes.size(), f) : 0;
                if (f) std::fclose(f);
                benchmark::DoNotOptimize(n);
            });
    }
    pairing.Report(state, "load", "read");
}
BENCHMARK(BM_LoadOverPlainRead)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_EditorSaveOfTheSampleCourse(benchmark::State& state)
{
    Setup& s = Get();
    const std::u16string saved = Platform::ToUtf16(s.saved);
    s.sample.course.LoadFile(s.sample.path.c_str(), COURSE_KIND_PUBLISHED, false);
    for (auto _ : state) benchmark::DoNotOptimize(s.sample.course.SaveEditorFile(saved.c_str()));
}
BENCHMARK(BM_EditorSaveOfTheSampleCourse)->Unit(benchmark::kMillisecond);
} // namespace
