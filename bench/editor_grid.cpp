// The editor grid's lines on a 4-km course at a 1-m spacing (4,001 lines each way), built from
// the course's box.
#include <benchmark/benchmark.h>

#include "course/VZ_Course2.h"
#include "features/VZ_Hybrid.h"
#include "courseeditor/measure/VZ_EditorGrid.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"

namespace {
using namespace VZR;

void BM_GridOn4KmCourseAt1m(benchmark::State& state)
{
    // The callbacks must outlast the course, so the inner block ends the course's life before they
    // are freed.
    CreateEntityDestroyCallbacks();
    {
        VZ_Course2 xCourse;
        VZ_HybridParams xParams;
        xParams.m_uControlPointCount = 4;
        xParams.m_vCornerA = VZ_Vector3(-2000, 0, -2000);
        xParams.m_vCornerB = VZ_Vector3(2000, 0, 2000);
        xParams.m_dwFlags = 4;
        xParams.m_iClosed = 1;
        xCourse.AddEntity(new VZ_Hybrid(xCourse.GetRegistry(), xParams));
        VZ_EditorGrid xGrid;
        for (auto _ : state) {
            // Releasing first makes each Build start from an empty grid, and puts the release of
            // the previous one in the measured time.
            xGrid.Release();
            xGrid.Build(1.0f, &xCourse);
            benchmark::DoNotOptimize(xGrid.GetSegments().data());
        }
        // The points come in pairs, two to a segment, hence the halving.
        state.counters["segments"] = static_cast<double>(xGrid.GetSegments().size() / 2);
        xCourse.Reset();
    }
    FreeEntityDestroyCallbacks();
}
BENCHMARK(BM_GridOn4KmCourseAt1m)->Unit(benchmark::kMicrosecond);
}  // namespace
