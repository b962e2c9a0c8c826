// Loading the built-in sample course through the game's loader, beside a plain read of the
// same file's bytes; and the editor save of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/VZBenchCourse.h"
#include "bench/VZBenchPairing.h"
#include "bench/VZBenchSmoke.h"
#include "platform/VZPlatformText.h"
#include "terrain/VZ_QTNode.h"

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
BENCHMARK(BM_LoadOverPlainRead)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(40));

// The game folder's published sample ("Sample Links.VJP", its grass grid included) loaded as a
// round loads it, paired with a plain read of the whole file.
void BM_ShippedSampleLoadOverPlainRead(benchmark::State& state)
{
    const std::filesystem::path file = Bench::GameDataRoot().parent_path() / "Courses" / "Sample Links.VJP";
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        state.SkipWithError("build the game's content first (build/game/Courses)");
        return;
    }
    Setup& s = Get();
    const std::u16string path = Platform::ToUtf16(file.string());
    std::vector<char> bytes(static_cast<size_t>(size) + 1);
    Bench::Pairing pairing(1.0);
    for (auto _ : state) {
        pairing.Run(
            [&] { benchmark::DoNotOptimize(s.sample.course.LoadFile(path.c_str(), COURSE_KIND_PUBLISHED, false)); },
            [&] {
                std::FILE* f = std::fopen(file.c_str(), "rb");
                size_t n = f ? std::fread(bytes.data(), 1, bytes.size(), f) : 0;
                if (f) std::fclose(f);
                benchmark::DoNotOptimize(n);
            });
    }
    state.counters["file_mib"] = static_cast<double>(size) / (1024.0 * 1024.0);
    pairing.Report(state, "load", "read");
}
BENCHMARK(BM_ShippedSampleLoadOverPlainRead)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(20));

// The forced normal pass as it was: each node's vertices not yet done, last slot first, then its
// children, last first; every vertex found by its own walks of the tree.
void PerVertexNormals(VZ_QTNode* pxNode, std::vector<VZ_QTVertex*>& xDone)
{
    for (int iSlot = 4; iSlot >= 0; --iSlot) {
        VZ_QTVertex* pxVertex = pxNode->m_apxVertices[iSlot];
        if (pxVertex->m_wFlags & VZ_QTV_NORMAL_DONE) continue;
        pxNode->ComputeVertexNormal(iSlot);
        pxVertex->m_wFlags |= VZ_QTV_NORMAL_DONE;
        xDone.push_back(pxVertex);
    }
    if (pxNode->HasChildren())
        for (int i = 3; i >= 0; --i) PerVertexNormals(pxNode->m_apxChildren[i], xDone);
}

// The load's normal pass over the loaded sample's terrain, paired with the per-vertex form it
// replaced; both leave the same bits (the course's load test holds them).
void BM_NormalsPassOverPerVertexForm(benchmark::State& state)
{
    Setup& s = Get();
    if (!s.ok ||
        s.sample.course.LoadFile(s.sample.path.c_str(), COURSE_KIND_PUBLISHED, false) != CourseLoadResult::Ok) {
        state.SkipWithError("sample course not built");
        return;
    }
    VZ_QTNode* pxRoot = s.sample.course.GetTerrain();
    const VZ_AABB xEverything(VZ_Vector3(-1e30f, -1e30f, -1e30f), VZ_Vector3(1e30f, 1e30f, 1e30f));
    std::vector<VZ_QTVertex*> xDone;
    Bench::Pairing pairing(1.0);
    for (auto _ : state) {
        pairing.Run([&] { pxRoot->RefreshNormals(xEverything, true); },
                    [&] {
                        xDone.clear();
                        PerVertexNormals(pxRoot, xDone);
                        for (VZ_QTVertex* pxVertex : xDone)
                            pxVertex->m_wFlags &= static_cast<WORD>(~VZ_QTV_NORMAL_DONE);
                    });
    }
    state.counters["vertices"] = static_cast<double>(xDone.size());
    pairing.Report(state, "pass", "per_vertex");
}
BENCHMARK(BM_NormalsPassOverPerVertexForm)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(200));

void BM_EditorSaveOfTheSampleCourse(benchmark::State& state)
{
    Setup& s = Get();
    const std::u16string saved = Platform::ToUtf16(s.saved);
    s.sample.course.LoadFile(s.sample.path.c_str(), COURSE_KIND_PUBLISHED, false);
    for (auto _ : state) benchmark::DoNotOptimize(s.sample.course.SaveEditorFile(saved.c_str()));
}
BENCHMARK(BM_EditorSaveOfTheSampleCourse)->Unit(benchmark::kMillisecond);
}  // namespace
