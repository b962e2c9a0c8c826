// The editor's plans: "Create Base Texture" (the sample course's 2048 x 2048 top view drawn on
// the headless device and written as a bitmap) and the DXF window's "Import Mesh" (a ground of
// about 100,000 faces laid over a new 2-km course: the face mesh built, the terrain refined
// under it and given its heights). The grid on a 4-km course at 1 m is bench/editor_grid.cpp.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/VZBenchCourse.h"
#include "bench/VZBenchSmoke.h"
#include "course/VZ_Course2.h"
#include "courseeditor/plans/VZ_EditorCourseOverlay.h"
#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_DrawingWriter.h"
#include "editor/dxf/VZ_DXF_FaceMesh.h"
#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_TerrainImport.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "terrain/VZ_QTNode.h"

namespace {
using namespace VZR;

void BM_TopView2048Written(benchmark::State& state)
{
    Bench::GameSampleCourse sample("vz-bench-topview", 800, 600);
    if (!sample.Load(state)) return;
    const std::string picture = sample.scratch.Join("Top View.BMP");
    for (auto _ : state)
        if (!SaveCourseOverviewImage(sample.Course(), Platform::ToUtf16(picture)))
            state.SkipWithError("the top view was not written");
    std::error_code error;
    const auto bytes = std::filesystem::file_size(picture, error);
    state.counters["MB"] = error ? 0.0 : static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_TopView2048Written)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(5));

// The routing drawing with a 2-km ground of 224 x 224 cells, two faces a cell (100,352 faces).
std::unique_ptr<VZ_DXF_Document> GroundDrawing(const std::string& folder)
{
    DXFTest::SampleRouting routing;
    routing.size = 2000.0;
    routing.groundCells = 224;
    routing.spotHeights = 0;
    const std::string path = folder + "/Ground.DXF";
    std::ofstream(path, std::ios::binary) << DXFTest::WriteSampleRouting(routing);
    auto drawing = std::make_unique<VZ_DXF_Document>();
    if (!drawing->Import(Platform::ToUtf16(path).c_str())) return nullptr;
    return drawing;
}

void BM_ImportMesh100kFacesOn2KmCourse(benchmark::State& state)
{
    TestSupport::ScopedTempFolder scratch("vz-bench-importmesh");
    const std::unique_ptr<VZ_DXF_Document> drawing = GroundDrawing(scratch.Path());
    const VZ_DXF_Layer* ground = drawing ? drawing->FindLayer(DXFNameKey("GROUND")) : nullptr;
    if (ground == nullptr) return state.SkipWithError("the drawing could not be read");
    CreateEntityDestroyCallbacks();
    size_t faces = 0;
    float offBy = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        auto course = std::make_unique<VZ_Course2>();
        course->m_fCourseWidth = 2000.0f;
        course->m_fCourseDepth = 2000.0f;
        course->CreateEmpty();
        course->UpdateWorldBounds();
        state.ResumeTiming();
        // As the window's button does it: the drawing, read centred on the origin, lies on the course.
        std::unique_ptr<VZ_DXF_FaceMesh> mesh = drawing->BuildFaceMesh(*ground);
        if (!mesh || course->GetTerrain() == nullptr) return state.SkipWithError("no mesh or no terrain");
        ImportDXFTerrainHeights(*course->GetTerrain(), course->GetBounds(), *mesh, 0.0f, 0.0f);
        state.PauseTiming();
        faces = mesh->GetTriangleCount();
        // The ground in the course's middle has the drawing's height there.
        mesh->BuildQuadTree();
        offBy = course->GetTerrain()->GetHeight(0.0f, 0.0f) - mesh->GetHeight(0.0f, 0.0f);
        mesh.reset();
        course->Reset();
        course.reset();
        state.ResumeTiming();
    }
    state.counters["faces"] = static_cast<double>(faces);
    state.counters["centre_off_m"] = offBy;
    FreeEntityDestroyCallbacks();
}
BENCHMARK(BM_ImportMesh100kFacesOn2KmCourse)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(3));

}  // namespace
