// The grass of a 1 km x 1 km course: rough over all of it, nine fairways and greens on top
// without grass. Building its grass grid (65 x 65 samples of five area probes in every 32-unit
// cell: the slowest step of loading a course without a stored grid), and one frame of the grass
// at the highest detail at 800 x 600 on the headless device, seen from eye height at a fairway's
// edge (the grass archive and effects from the game's working folder, build/game/Sys).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/VZBenchPairing.h"
#include "bench/VZBenchSmoke.h"
#include "bench/VZBenchSupport.h"
#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_WaterManager.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineTreeLinks.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Random.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "scenery/grass/VZ_Grass.h"
#include "terrain/VZ_QTHeightPath.h"
#include "terrain/VZ_QTNode.h"
#include "tools/vzcourse/VZSampleCourse.h"

namespace {

using namespace VZR;

// Times building, reading back and drawing a VZ_Grass over two courses. Each course struct fills a
// VZ_Course2 with lines and puts them into an entity quadtree; the benchmarks hand that tree and
// the course's terrain to the grass. OneKilometreCourse makes its lines through Polygon, Fairway
// and Circle, while SampleCourse leaves them to BuildSampleCourse and keeps a null tree when that
// fails. The tree refers to lines and links held by its struct, so the struct must outlive the
// grass calls that use the tree.
VZ_Line* Polygon(VZ_Course2& course, const std::vector<VZ_Vector3>& points, bool grass)
{
    auto* line = new VZ_Line(course.GetRegistry(), 1, 1);
    line->m_iDrawable = 0;
    line->m_iRole = 0;
    for (const VZ_Vector3& p : points) line->AddPoint(p);
    // Comes after the last AddPoint, so that the line is rebuilt from its full outline.
    line->Rebuild(0);
    // This flag alone sets rough apart from fairway and green; the heights and densities below are
    // the same for both.
    line->m_iGrassEnabled = grass ? 1 : 0;
    line->m_fGrassMinHeight = 0.3f;
    line->m_fGrassMaxHeight = 0.5f;
    line->m_fGrassMinDensity = 0.7f;
    line->m_fGrassMaxDensity = 1.0f;
    course.AddEntity(line);
    return line;
}

// A fairway: a wavy strip of 64 points each side, 30 m wide, from one point to another.
std::vector<VZ_Vector3> Fairway(float x0, float z0, float x1, float z1)
{
    std::vector<VZ_Vector3> left, right;
    const float dx = x1 - x0, dz = z1 - z0, len = std::sqrt(dx * dx + dz * dz);
    // The unit normal to the strip's direction, used to step out to both sides. The two ends must
    // differ, as len divides here.
    const float nx = -dz / len, nz = dx / len;
    // Both ends are included, which gives 65 points a side and a ring of 130.
    for (int i = 0; i <= 64; ++i) {
        const float t = static_cast<float>(i) / 64.0f;
        // The angle runs from 0 to 9 radians, nearly one and a half waves, and the half width
        // swings between about 12 and 18.
        const float half = 15.0f + 3.0f * std::sin(t * 9.0f);
        const float x = x0 + dx * t, z = z0 + dz * t;
        left.push_back({x + nx * half, 0.0f, z + nz * half});
        right.push_back({x - nx * half, 0.0f, z - nz * half});
    }
    std::vector<VZ_Vector3> ring(left.begin(), left.end());
    // The right side goes in backwards, so the outline runs up one side and down the other; in
    // forward order it would cross itself.
    ring.insert(ring.end(), right.rbegin(), right.rend());
    return ring;
}

std::vector<VZ_Vector3> Circle(float cx, float cz, float r)
{
    std::vector<VZ_Vector3> ring;
    // Points lie 7.5 degrees apart, and the first is not repeated at the end.
    for (int i = 0; i < 48; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 48.0f;
        ring.push_back({cx + r * std::cos(a), 0.0f, cz + r * std::sin(a)});
    }
    return ring;
}

struct OneKilometreCourse {
    VZ_Course2 course;
    VZ_LineTreeLinks links;
    VZ_EntityQuadTree* tree = nullptr;

    OneKilometreCourse()
    {
        // CreateEmpty takes no size, so the course's fields are set before it runs.
        course.m_fCourseWidth = 1000.0f;
        course.m_fCourseDepth = 1000.0f;
        course.CreateEmpty();
        Polygon(course, {{-500, 0, -500}, {500, 0, -500}, {500, 0, 500}, {-500, 0, 500}}, true);  // the rough
        for (int h = 0; h < 9; ++h) {
            const float x = -400.0f + 100.0f * static_cast<float>(h);
            // Neighbouring holes run in opposite directions, each 720 long. Hole 1 has x -300 and
            // goes from z 380 to -340, with its green centred at (-278, -380), past the far end of
            // the fairway.
            const float z0 = h % 2 == 0 ? -420.0f : 380.0f, z1 = h % 2 == 0 ? 300.0f : -340.0f;
            Polygon(course, Fairway(x, z0, x + 20.0f, z1), false);
            Polygon(course, Circle(x + 22.0f, z1 + (h % 2 == 0 ? 40.0f : -40.0f), 16.0f), false);  // the green
        }
        VZ_AABB box;
        course.GetTerrain()->GetBounds(box);
        tree = AllocSpatialNode();
        tree->SetSquare(box.m_vMin.x, box.m_vMin.z, box.m_vMax.x, box.m_vMax.z);
        tree->SetLinks(&links);
        // Course boundary lines stay out of the tree, so a lookup cannot return one as the surface
        // under a point.
        for (VZ_Line* line : course.GetLines())
            if (line->m_iRole != LINE_ROLE_COURSE_BOUNDARY) tree->AddMain(line);
        tree->Subdivide(32.0f);
    }
    // Runs before the course and links are destroyed, while what the nodes refer to still exists.
    ~OneKilometreCourse() { FreeSpatialNode(tree); }
};

void BM_GrassGridOneKilometre(benchmark::State& state)
{
    OneKilometreCourse c;
    VZ_Grass grass;
    // Seeded after the course is made, so each repetition enters the build with the same random
    // state.
    SeedRandom(1);
    int withGrass = 0;
    for (auto _ : state) {
        grass.BuildGrid(c.tree, c.course.GetTerrain());
        benchmark::ClobberMemory();
    }
    // Counted after the timed loop. A cell without samples grows no grass, and the grid has as
    // many rows as columns.
    for (int r = 0; r < grass.GetCellsAcross(); ++r)
        for (int col = 0; col < grass.GetCellsAcross(); ++col) withGrass += grass.GetCell(col, r)->m_pxSamples ? 1 : 0;
    state.counters["cells"] = grass.GetCellsAcross() * grass.GetCellsAcross();
    state.counters["cells with grass"] = withGrass;
}
BENCHMARK(BM_GrassGridOneKilometre)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(VZR::Bench::Repetitions(3));

// The sample course built by the course tool, with its line tree for the grass.
struct SampleCourse {
    // Members are destroyed in reverse order, so the course goes first, while the water, the
    // library and the default template still exist.
    VZ_GolfTemplate defaultTemplate;
    VZ_GolfTemplateLibrary library;
    VZ_WaterManager water;
    VZ_Course2 course;
    VZ_LineTreeLinks links;
    VZ_EntityQuadTree* tree = nullptr;

    SampleCourse()
    {
        library.Initialise(&defaultTemplate,
                           Platform::ToUtf16(std::string(VZ_SOURCE_ROOT) + "/data/Templates/Golf").c_str());
        // An early return leaves tree null, which is how the benchmarks and the destructor learn
        // that there is no course.
        if (!BuildSampleCourse(course)) return;
        VZ_AABB box;
        course.GetTerrain()->GetBounds(box);
        tree = AllocSpatialNode();
        tree->SetSquare(box.m_vMin.x, box.m_vMin.z, box.m_vMax.x, box.m_vMax.z);
        tree->SetLinks(&links);
        for (VZ_Line* line : course.GetLines()) tree->AddMain(line);
        tree->Subdivide(VZ_Grass::kCellSize);
    }
    ~SampleCourse()
    {
        if (tree != nullptr) FreeSpatialNode(tree);
    }
};

// The sample course's grid at a round start: built from its areas (the published sample stores
// none), paired with reading the same grid from a file, which is what a stored grid costs.
void BM_GrassGridSampleCourse(benchmark::State& state)
{
    SampleCourse c;
    TestSupport::ScopedTempFolder scratch("vz-bench-grass");
    if (!scratch.IsMade() || c.tree == nullptr) {
        state.SkipWithError("the sample course was not built");
        return;
    }
    // Two separate grids, so that reading never replaces the one being built.
    VZ_Grass built, read;
    SeedRandom(1);
    // This untimed build supplies the grid that is written to the file.
    built.BuildGrid(c.tree, c.course.GetTerrain());
    const std::u16string file = Platform::ToUtf16(scratch.Join("grid.bin"));
    DWORD bytes = 0;
    {
        VZ_FileStream out;
        // Close belongs to the check because it commits the temporary file under its final name;
        // until it succeeds there may be nothing to read back.
        if (!out.OpenWrite(file.c_str()) || !built.WriteGrid(&out) || !out.Close()) {
            state.SkipWithError("the grid was not written");
            return;
        }
    }
    Bench::Pairing pairing(1.0);
    for (auto _ : state) {
        pairing.Run([&] { built.BuildGrid(c.tree, c.course.GetTerrain()); },
                    [&] {
                        VZ_FileStream in;
                        // If the file does not open, bytes keeps its 0, and the "grid bytes"
                        // counter shows it.
                        if (in.OpenRead(file.c_str())) {
                            bytes = in.GetFileSize();
                            read.ReadGrid(&in, bytes, c.course.GetTerrain());
                        }
                    });
    }
    state.counters["cells"] = built.GetCellsAcross() * built.GetCellsAcross();
    state.counters["grid bytes"] = bytes;
    pairing.Report(state, "build", "read");
}
BENCHMARK(BM_GrassGridSampleCourse)->Unit(benchmark::kSecond)->Iterations(VZR::Bench::Iterations(5));

// The same build paired with the least any build does: the ground height of every sample of
// the cells that grow grass, in the builder's order along one path.
void BM_GrassGridSampleCourseOverHeights(benchmark::State& state)
{
    SampleCourse c;
    if (c.tree == nullptr) {
        state.SkipWithError("the sample course was not built");
        return;
    }
    VZ_QTNode* terrain = c.course.GetTerrain();
    VZ_Grass grass;
    SeedRandom(1);
    grass.BuildGrid(c.tree, terrain);
    // Gathered once before timing, so the floor below pays for height lookups and not for finding
    // the cells. Cell (3, 2) starts 3 cell sizes along x and 2 along z from the grid's minimum
    // corner.
    std::vector<std::pair<float, float>> corners;  // of the cells with grass
    for (int r = 0; r < grass.GetCellsAcross(); ++r)
        for (int col = 0; col < grass.GetCellsAcross(); ++col)
            if (grass.GetCell(col, r)->m_pxSamples)
                corners.emplace_back(grass.GetGridMinX() + VZ_Grass::kCellSize * static_cast<float>(col),
                                     grass.GetGridMinZ() + VZ_Grass::kCellSize * static_cast<float>(r));
    float sum = 0.0f;
    Bench::Pairing pairing(1.0);
    for (auto _ : state) {
        pairing.Run([&] { grass.BuildGrid(c.tree, terrain); },
                    [&] {
                        // A fresh path for each run, then shared by all its samples, so each
                        // lookup can follow on from its neighbour. Samples stand 0.5 apart: with
                        // 65 in a row the last is 32 units in, on the next cell's edge, and a cell
                        // takes 4225 lookups.
                        VZ_QTHeightPath path;
                        constexpr int n = VZ_GrassSample::kPerRow;
                        for (const auto& [x0, z0] : corners)
                            for (int j = 0; j < n; ++j)
                                for (int i = 0; i < n; ++i)
                                    sum += terrain->GetHeightAlong(x0 + 0.5f * static_cast<float>(i),
                                                                   z0 + 0.5f * static_cast<float>(j), path);
                        // Using the sum keeps the compiler from dropping the lookups.
                        benchmark::DoNotOptimize(sum);
                    });
    }
    state.counters["cells with grass"] = static_cast<double>(corners.size());
    pairing.Report(state, "build", "heights");
}
BENCHMARK(BM_GrassGridSampleCourseOverHeights)->Unit(benchmark::kSecond)->Iterations(VZR::Bench::Iterations(7));

constexpr UINT kWidth = 800;
constexpr UINT kHeight = 600;

void BM_GrassFrameHighestDetail(benchmark::State& state)
{
    Bench::HeadlessSource source(kWidth, kHeight);
    if (!Bench::StartRendering(state, source, "Weeds.QXV")) return;
    {
        // This inner scope makes the grass and the course go before StopRendering takes the device
        // down.
        OneKilometreCourse c;
        VZ_Grass grass;
        grass.SetDetail(1.0f);
        const std::u16string archive = std::u16string(GetDataRootFolder()) + u"/Weeds.QXV";
        grass.Initialise(archive.c_str(), c.tree, c.course.GetTerrain());
        // A failed load is reported without returning, so that Release and StopRendering below
        // still run.
        if (!grass.IsInitialised() || grass.GetBlades().empty()) {
            state.SkipWithError("the grass did not load");
        } else {
            // Standing in the rough just off the first fairway, looking along it.
            const VZ_SceneCamera camera =
                VZ_SceneCamera::LookAt({-420.0f, 1.7f, -200.0f}, {-400.0f, 0.0f, -150.0f}, 0.9f,
                                       static_cast<float>(kWidth) / kHeight, 0.1f, 2000.0f);
            // Set once, as the view stays the same in every frame. At z -200 the first fairway's
            // near edge lies at about x -410, so the eye at x -420 stands some 10 units outside
            // it.
            SetSceneCamera(camera);
            SetSceneLightDirection({0.4f, -0.7f, 0.5f});
            IDirect3DDevice9* device = source.device;
            for (auto _ : state) {
                device->BeginScene();
                // Depth is cleared along with the colour; otherwise the last frame's depths could
                // hide this frame's grass.
                device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF9DBFDFu, 1.0f, 0);
                grass.Update();
                grass.Render();
                device->EndScene();
                // Drawing calls only queue work, so the wait is inside the loop to make the time
                // include the drawing itself.
                Bench::WaitForGpu(device, kWidth, kHeight);
            }
            // Read before Release, while the grass still holds the figures of its last frame.
            state.counters["slice quads"] = grass.GetSliceQuadCount();
            state.counters["blade samples"] = static_cast<double>(grass.GetBladeInstances().size());
            state.counters["batches"] = grass.GetSliceDrawCount();
        }
        // Reached after a failed load as well, and placed while both the device and the tree are
        // still alive.
        grass.Release();
    }
    Bench::StopRendering(source);
}
BENCHMARK(BM_GrassFrameHighestDetail)->Unit(benchmark::kMillisecond)->Repetitions(VZR::Bench::Repetitions(3));

}  // namespace
