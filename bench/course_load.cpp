// Loading the built-in sample course through the game's loader, beside a plain read of the
// same file's bytes; and the editor save of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_WaterManager.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "tools/vzcourse/VZSampleCourse.h"

using namespace VZR;

namespace {
struct Setup {
    TestSupport::ScopedTempFolder scratch{"vz-bench-course"};  // removed with the files at exit
    std::string file = scratch.Join("Bench.VJP");
    std::string saved = scratch.Join("Bench_saved.VJ2");
    VZ_GolfTemplate defaultTemplate;
    VZ_GolfTemplateLibrary library;
    VZ_WaterManager water;
    VZ_Course2 course;
    std::u16string path;
    bool ok = false;

    Setup()
    {
        library.Initialise(&defaultTemplate,
                           Platform::ToUtf16(std::string(VZ_SOURCE_ROOT) + "/data/Templates/Golf").c_str());
        path = Platform::ToUtf16(file);
        ok = scratch.IsMade() && BuildSampleCourse(course) && course.PublishFile(path.c_str(), 512, 0);
    }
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
        const CourseLoadResult result = s.course.LoadFile(s.path.c_str(), COURSE_KIND_PUBLISHED, false);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LoadSampleCourse)->Unit(benchmark::kMillisecond);

void BM_PlainReadOfTheSameFile(benchmark::State& state)
{
    Setup& s = Get();
    std::vector<char> bytes(1 << 22);
    for (auto _ : state) {
        std::FILE* f = std::fopen(s.file.c_str(), "rb");
        size_t n = f ? std::fread(bytes.data(), 1, bytes.size(), f) : 0;
        if (f) std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
    (void)s;
}
BENCHMARK(BM_PlainReadOfTheSameFile)->Unit(benchmark::kMillisecond);

void BM_EditorSaveOfTheSampleCourse(benchmark::State& state)
{
    Setup& s = Get();
    const std::u16string saved = Platform::ToUtf16(s.saved);
    s.course.LoadFile(s.path.c_str(), COURSE_KIND_PUBLISHED, false);
    for (auto _ : state) benchmark::DoNotOptimize(s.course.SaveEditorFile(saved.c_str()));
}
BENCHMARK(BM_EditorSaveOfTheSampleCourse)->Unit(benchmark::kMillisecond);
} // namespace
