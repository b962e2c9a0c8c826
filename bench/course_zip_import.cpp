// Handing courses on and bringing older ones in: "Save And Zip" of the built-in sample course
// beside zlib deflating the same bytes at level 6 in memory, and the import of an older course
// file of 500 splines and a height grid of a million samples.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/VZBenchCourse.h"
#include "bench/VZBenchSmoke.h"
#include "course/VZ_OldCourseFixture.h"
#include "foundation/VZ_FileStream.h"
#include "platform/VZPlatformText.h"

using namespace VZR;

namespace {
// Publishes the sample course, points the courses folder at the scratch folder, saves the course
// there as Bench.VJ2 and reads that file back into memory. Both zip benchmarks use the one
// instance that Zip() holds; ok stays true only when the publish and the save have both succeeded.
struct ZipSetup {
    Bench::SampleCourseFile sample{"vz-bench-zip"};
    std::vector<BYTE> bytes;
    bool ok = false;
    ZipSetup()
    {
        ok = sample.Publish();
        VZ_Course2::SetCoursesFolder(Platform::ToUtf16(sample.scratch.Path()).c_str());
        const std::u16string editor = Platform::ToUtf16(sample.scratch.Join("Bench.VJ2"));
        ok = ok && sample.course.SaveEditorFile(editor.c_str());
        if (std::FILE* f = std::fopen(sample.scratch.Join("Bench.VJ2").c_str(), "rb")) {
            bytes.resize(1 << 26);
            // fread runs first, against the full 64 MiB buffer (1 << 26), and its count then
            // shrinks the vector to the bytes really read.
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
            std::fclose(f);
        }
    }
};

// The static is built on the first call, so publishing and saving happen once and stay outside the
// timed loops.
ZipSetup& Zip()
{
    static ZipSetup s;
    return s;
}

void BM_SaveAndZipSampleCourse(benchmark::State& state)
{
    ZipSetup& s = Zip();
    if (!s.ok) {
        state.SkipWithError("sample course not built");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(s.sample.course.ZipResources());
    // The rate is counted over the saved file's size, as in the zlib benchmark, so the two figures
    // can be set side by side.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.bytes.size()));
}
BENCHMARK(BM_SaveAndZipSampleCourse)->Unit(benchmark::kMillisecond);

void BM_ZlibLevel6OfTheSameBytes(benchmark::State& state)
{
    ZipSetup& s = Zip();
    std::vector<Bytef> out(compressBound(uLong(s.bytes.size())));
    for (auto _ : state) {
        // compress2 takes the room available in n and returns the compressed length in it, so n
        // must be set again before each call.
        uLongf n = uLongf(out.size());
        benchmark::DoNotOptimize(compress2(out.data(), &n, s.bytes.data(), uLong(s.bytes.size()), 6));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.bytes.size()));
}
BENCHMARK(BM_ZlibLevel6OfTheSameBytes)->Unit(benchmark::kMillisecond);

// 500 spline areas on a course of 1998 m square with a grid of 1000 by 1000 samples (2 m).
struct ImportSetup {
    // Declared first because path's initialiser calls scratch.Join, and members are built in
    // declaration order.
    TestSupport::ScopedTempFolder scratch{"vz-bench-import"};
    VZ_GolfTemplate defaultTemplate;
    VZ_GolfTemplateLibrary library;
    VZ_WaterManager water;
    std::u16string path = Platform::ToUtf16(scratch.Join("Big.VZC"));
    ImportSetup()
    {
        library.Initialise(&defaultTemplate, u"");
        OldFixture::Course c;
        OldFixture::Spline plot;
        plot.kind = 3;
        plot.own = 1;
        plot.points = OldFixture::Box(0, 0, 1998, 1998);
        c.splines.push_back(plot);
        // With the plot this makes 500 splines. The kinds cycle through 21, 22 and 23, and own
        // runs from 2 to 500, clear of the plot's 1.
        for (int i = 0; i < 499; ++i) {
            OldFixture::Spline s;
            s.kind = 21 + i % 3;
            s.own = 2 + i;
            // Rows of 45 boxes, 40 apart in x and 80 in z. The last, i = 498, has column 3 and row
            // 11, so it starts at (140, 920).
            const float x = 40.0f * float(i % 45) + 20.0f, z = 80.0f * float(i / 45) + 40.0f;
            s.points = OldFixture::Box(x, z, x + 30.0f, z + 60.0f);
            c.splines.push_back(s);
        }
        c.grid.lowest = -20.0f;
        c.grid.highest = 40.0f;
        c.grid.spacing = 2.0f;
        // 1000 samples at a spacing of 2 span 999 * 2 = 1998, the plot's side.
        c.grid.samples.resize(1000 * 1000);
        // Samples stay within 30000 plus or minus 12000, so 18000 to 42000, and fit in uint16_t
        // without wrapping.
        for (int z = 0; z < 1000; ++z)
            for (int x = 0; x < 1000; ++x)
                c.grid.samples[size_t(z) * 1000 + size_t(x)] =
                    uint16_t(30000.0 + 12000.0 * std::sin(x * 0.01) * std::cos(z * 0.013));
        const OldFixture::Bytes bytes = OldFixture::Write(c);
        if (std::FILE* f = std::fopen(scratch.Join("Big.VZC").c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
};

void BM_ImportOlderCourse500SplinesMillionSamples(benchmark::State& state)
{
    // Static, so the big file is built and written once even if the library calls this function
    // again.
    static ImportSetup s;
    VZ_Course2 course;
    for (auto _ : state) benchmark::DoNotOptimize(course.ImportOldCourseFromFile(s.path.c_str()));
    course.Reset();
}
BENCHMARK(BM_ImportOlderCourse500SplinesMillionSamples)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(VZR::Bench::Iterations(2));
}  // namespace
