// Cutting the sample course down to one hole for a game sent by mail: the hole's box, then the
// crop (boundary, terrain merge, lines, entities, other holes, purge). Each iteration starts
// from a fresh load, which is not timed.
#include <benchmark/benchmark.h>

#include "VZBenchCourse.h"
#include "bench/VZBenchSmoke.h"
#include "course/VZ_PlayMailCourse.h"

using namespace VZR;

namespace {

void BM_CropSampleToOneHole(benchmark::State& state)
{
    Bench::SampleCourseFile sample("vz-bench-playmail");
    if (!sample.Publish()) {
        state.SkipWithError("the sample course was not published");
        return;
    }
    VZ_Course2 course;
    for (auto _ : state) {
        state.PauseTiming();
        course.Reset();
        const bool loaded = course.LoadFile(sample.path.c_str(), COURSE_KIND_PUBLISHED, true) == CourseLoadResult::Ok;
        state.ResumeTiming();
        VZ_AABB box;
        if (!loaded || !PlayMailCourseBounds(course, box, 1)) {
            state.SkipWithError("hole 1 has no box");
            return;
        }
        PlayMailCropCourse(course, 1, box);
        benchmark::DoNotOptimize(course.GetLines().size());
    }
    state.counters["lines_left"] = double(course.GetLines().size());
}
BENCHMARK(BM_CropSampleToOneHole)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(10));

}  // namespace
