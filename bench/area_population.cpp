// The area population law: a 500 m square forest at 2 m spacing (63,001 cells), and the play
// start of the sample course with grass objects on every closed line inside its boundary (scattered from each
// line's seed; the removal at play end untimed).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "VZBenchCourse.h"
#include "VZBenchSupport.h"
#include "features/VZ_AreaPopulation.h"
#include "features/VZ_Line.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_StoredName.h"
#include "foundation/VZ_EntityRegistry.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_ModelTestSupport.h"
#include "render/VZ_ModelWriter.h"
#include "tools/vzcourse/VZSampleCourse.h"

namespace VZR {
namespace {
void BM_ForestFill500m(benchmark::State& state)
{
    VZ_Model xModel;  // the law reads only the placed model's box
    xModel.m_xBounds = VZ_AABB(VZ_Vector3(-1, 0, -1), VZ_Vector3(1, 6, 1));
    // The benchmark keeps a reference of its own, so the count doesn't fall to nothing when the
    // registry drops the placed objects; xModel is a local and must not be freed through its
    // count. It is also declared before the registry, and so outlives it.
    xModel.AddReference();
    VZ_SimpleLine xSquare(1);
    // Corners are in millimetres: 500000 is 500 m.
    for (auto [x, z] : {std::pair{0, 0}, {500000, 0}, {500000, 500000}, {0, 500000}}) xSquare.AddPoint(x, z);
    VZ_EntityRegistry xRegistry(0);
    VZ_PopulateParams x;
    x.pxOutline = &xSquare;
    x.pxRegistry = &xRegistry;
    x.pxModel = &xModel;
    x.pszModelName = u"Tree.VQ2";
    // Equal limits leave no spread in the spacing: 500 / 2 = 250 steps make 251 positions a side,
    // and 251 x 251 = 63,001.
    x.fSpacingMin = x.fSpacingMax = 2.0f;
    x.iUseRunningGenerator = 0;
    x.iSeed = 7;
    int iMade = 0;
    for (auto _ : state) {
        iMade = PopulateArea(x);
        state.PauseTiming();
        // Emptied after each pass, so every fill starts from the same empty registry.
        xRegistry.Clear();
        state.ResumeTiming();
    }
    // The count of the last pass, not a sum over passes.
    state.counters["objects"] = iMade;
}
BENCHMARK(BM_ForestFill500m)->Unit(benchmark::kMillisecond);

void BM_SampleCourseGrassObjectsAtPlayStart(benchmark::State& state)
{
    Bench::HeadlessSource source{64, 64};
    Bench::SampleCourseFile sample("vz-bench-population");
    if (!Bench::StartInterfaceScreen(source)) {
        // Stopped on the failed start too, so every way out of the benchmark ends the screen.
        Bench::StopInterfaceScreen(source);
        state.SkipWithError("no headless device");
        return;
    }
    {
        // The inner block ends the manager's life before the screen is stopped below, while
        // sample, declared outside, lives on; hence the Reset at the block's end.
        VZ_ModelManager xModels;
        const std::vector<BYTE> image = VZ_ModelWriter::WriteContainer(ModelTest::Cube());
        VZ_Model* pxTuft = xModels.LoadFromImage(u"Objects\\Tuft.VQ2", nullptr, image.data(), image.size(), 0);
        sample.library.Initialise(&sample.defaultTemplate,
                                  Platform::ToUtf16(std::string(VZ_SOURCE_ROOT) + "/data/Templates/Golf").c_str());
        if (!pxTuft || !BuildSampleCourse(sample.course)) {
            state.SkipWithError("no sample course");
        } else {
            // Held across the passes, so the tuft stays in use between the removal of one pass's
            // objects and the next start.
            pxTuft->AddReference();
            int iSeed = 1;
            for (VZ_Line* pxLine : sample.course.GetLines()) {
                // Open lines and the boundary are passed over before a seed is taken, so the
                // chosen lines get 1, 2, 3 and so on without gaps.
                if (!pxLine->m_iClosed || pxLine == sample.course.GetBoundary()) continue;
                pxLine->m_iGrassObjectsEnabled = 1;
                StoredName::Copy(pxLine->m_szGrassObjectPath, u"Tuft.VQ2");
                pxLine->m_fGrassObjectMinSpacing = 3.0f;
                pxLine->m_fGrassObjectMaxSpacing = 6.0f;
                pxLine->m_iGrassObjectSeed = iSeed++;
            }
            int iMade = 0;
            for (auto _ : state) {
                iMade = sample.course.StartLineDecorations();
                state.PauseTiming();
                // Each start has to find the course without decorations, or later passes would not
                // repeat the first one's work.
                sample.course.StopLineDecorations();
                state.ResumeTiming();
            }
            state.counters["objects"] = iMade;
            pxTuft->ReleaseReference();
        }
        sample.course.Reset();  // its objects give their models back while the manager lives
    }
    Bench::StopInterfaceScreen(source);
}
BENCHMARK(BM_SampleCourseGrassObjectsAtPlayStart)->Unit(benchmark::kMillisecond);
}  // namespace
}  // namespace VZR
