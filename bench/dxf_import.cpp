// DXF import: reading a course routing drawing of 100k entities (hole outlines, spot heights
// and an 80k-face ground mesh) with its layer geometry, and the face mesh's quadtree and height
// queries that the terrain's height import runs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_DrawingWriter.h"
#include "editor/dxf/VZ_DXF_Group.h"
#include "platform/VZPlatformText.h"

using namespace VZR;

namespace {

constexpr int kHoles = 18;
constexpr int kGroundCells = 200;  // 80000 faces
// What is left of the 100,000 entities after 80,000 faces (two per ground cell) and five for each
// of the 18 holes: 100000 - 80000 - 90 = 19910. It goes negative once kGroundCells reaches 224,
// whose faces alone number 100,352.
constexpr int kSpotHeights = 100000 - 2 * kGroundCells * kGroundCells - 5 * kHoles;

// The drawing, written once per run and removed at exit.
class DrawingFile {
public:
    // The process id in the name keeps runs going on at the same time from sharing one drawing.
    DrawingFile()
        : m_xPath(std::filesystem::temp_directory_path() / ("vz_bench_dxf_" + std::to_string(::getpid()) + ".DXF"))
    {
        DXFTest::SampleRouting routing;
        routing.holes = kHoles;
        routing.groundCells = kGroundCells;
        routing.spotHeights = kSpotHeights;
        const std::string text = DXFTest::WriteSampleRouting(routing);
        m_uBytes = text.size();
        // Binary mode stops newline translation, so the file's size agrees with m_uBytes on every
        // platform.
        std::FILE* f = std::fopen(m_xPath.c_str(), "wb");
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        m_sPath = Platform::ToUtf16(m_xPath.string());
    }
    ~DrawingFile() { std::filesystem::remove(m_xPath); }
    const WCHAR* Path() const { return m_sPath.c_str(); }
    size_t Bytes() const { return m_uBytes; }

private:
    std::filesystem::path m_xPath;
    std::u16string m_sPath;
    size_t m_uBytes = 0;
};

const DrawingFile& Drawing()
{
    // Built on the first call and destroyed at program exit. The import benchmark and GroundMesh
    // both ask for it outside the timed loops, so writing the drawing is not measured.
    static const DrawingFile file;
    return file;
}

void BM_ImportDrawing100kEntities(benchmark::State& state)
{
    const DrawingFile& file = Drawing();
    size_t entities = 0;
    for (auto _ : state) {
        // A new document each pass makes Import start from nothing; its destruction is timed too.
        VZ_DXF_Document document;
        if (!document.Import(file.Path())) state.SkipWithError("the drawing could not be read");
        entities = document.m_xEntities.size();
        benchmark::DoNotOptimize(document.m_xLayers.data());
    }
    state.counters["entities"] = double(entities);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.Bytes()));
}
BENCHMARK(BM_ImportDrawing100kEntities)->Unit(benchmark::kMillisecond);

std::unique_ptr<VZ_DXF_FaceMesh> GroundMesh()
{
    VZ_DXF_Document document;
    if (!document.Import(Drawing().Path())) return nullptr;
    // The document dies on return while the mesh lives on, so the mesh must keep nothing that
    // points into it.
    return document.BuildFaceMesh(*document.FindLayer(DXFNameKey("GROUND")));
}

void BM_FaceMeshQuadTree80kFaces(benchmark::State& state)
{
    std::unique_ptr<VZ_DXF_FaceMesh> mesh = GroundMesh();
    if (!mesh) return state.SkipWithError("no ground mesh");
    for (auto _ : state) {
        // Freeing in the same pass lets the next build start without a tree, so the time covers
        // both halves.
        mesh->BuildQuadTree();
        mesh->FreeQuadTree();
    }
}
BENCHMARK(BM_FaceMeshQuadTree80kFaces)->Unit(benchmark::kMillisecond);

// Heights at 10k points spread over the mesh, as the terrain asks them vertex by vertex.
void BM_FaceMeshHeights(benchmark::State& state)
{
    std::unique_ptr<VZ_DXF_FaceMesh> mesh = GroundMesh();
    if (!mesh) return state.SkipWithError("no ground mesh");
    mesh->BuildQuadTree();
    const VZ_AABB& box = mesh->GetBox();
    for (auto _ : state) {
        float sum = 0.0f;
        // The half-step offset samples cell centres: i = 0 falls at 0.5% of the box's width and i
        // = 99 at 99.5%, so no query sits on its edge.
        for (int j = 0; j < 100; ++j)
            for (int i = 0; i < 100; ++i)
                sum += mesh->GetHeight(box.m_vMin.x + (box.m_vMax.x - box.m_vMin.x) * (i + 0.5f) / 100.0f,
                                       box.m_vMin.z + (box.m_vMax.z - box.m_vMin.z) * (j + 0.5f) / 100.0f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}
BENCHMARK(BM_FaceMeshHeights)->Unit(benchmark::kMicrosecond);

}  // namespace
