// Cutting painted areas: ear clipping and boolean operations on outlines of a few thousand
// points, as the course does when it turns areas, water and holes into meshes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "features/VZ_AreaTestShapes.h"
#include "features/VZ_OutlinePolygon.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_TriangleList.h"

namespace {
using namespace VZR;
using namespace VZR::AreaTest;

// A wavy outline of n points about 200 m across, winding 1, in millimetres.
Points Outline(int n, INT cx, INT cz, uint32_t uSeed)
{
    // A generator seeded afresh on every call makes the outline depend on n, centre and seed
    // alone, so repeated runs cut the same shape.
    Random xRandom(uSeed);
    return RandomStar(xRandom, cx, cz, 80000, 100000, n);
}

// Shared body of the two ring triangulation benchmarks. Both reach it with seed 1, so at equal n
// they cut the same outline and differ in iTakeFirstEar alone. The ring is filled anew in each
// pass because the cut may use it up; that filling is part of the time.
void RingTriangulate(benchmark::State& state, INT iTakeFirstEar)
{
    const Points xShape = Outline(static_cast<int>(state.range(0)), 0, 0, 1);
    for (auto _ : state) {
        VZ_SimpleLine xRing;
        Fill(xRing, xShape);
        VZ_TriangleList xList;
        VZ_SimpleLine::Triangulate(xRing, xList, iTakeFirstEar);
        benchmark::DoNotOptimize(xList.GetCount());
    }
    // Items are outline points: 10 passes over 2000 points count as 20,000, so the rate can be
    // compared between sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RingTriangulateShortestDiagonal(benchmark::State& state)
{
    RingTriangulate(state, 0);
}
BENCHMARK(BM_RingTriangulateShortestDiagonal)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_RingTriangulateFirstEar(benchmark::State& state)
{
    RingTriangulate(state, 1);
}
BENCHMARK(BM_RingTriangulateFirstEar)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// Seed 2 gives another outline than the ring benchmarks use, so their times are not for the same
// shape. The polygon is converted to metres once, untimed; each pass then triangulates its own
// copy, and the copying is timed.
void BM_OutlinePolygonTriangulate(benchmark::State& state)
{
    const Points xShape = Outline(static_cast<int>(state.range(0)), 0, 0, 2);
    VZ_OutlinePolygon xSource;
    for (const VZ_RingPoint& p : xShape) xSource.AddVertex(VZ_Vector3(RingToMetres(p.x), 0.0f, RingToMetres(p.z)));
    for (auto _ : state) {
        VZ_OutlinePolygon xPolygon;
        xPolygon.CopyFrom(xSource);
        VZ_OutlineTriangleSet xSet;
        xPolygon.Triangulate(xSet);
        benchmark::DoNotOptimize(xSet.m_xTriangles.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OutlinePolygonTriangulate)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// 500 to 8,000 points, with the fitted order of the curve.
void Curve(benchmark::internal::Benchmark* pxBench)
{
    for (int n : {500, 1000, 2000, 4000, 8000}) pxBench->Arg(n);
    // The fit needs the size of each run, so a benchmark registered through Curve has to call
    // SetComplexityN.
    pxBench->Complexity(benchmark::oAuto)->Unit(benchmark::kMillisecond);
}

// The centres lie 60 m and 30 m apart on the two axes, about 67 m in all, while the radii run from
// 80 to 100 m. The outlines therefore overlap widely, yet each reaches beyond the other, so their
// edges cross and neither simply contains the other.
void BM_RingIntersect(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Points A = Outline(n, 0, 0, 3), B = Outline(n, 60000, 30000, 4);
    VZ_SimpleLine xOther;
    Fill(xOther, B);
    bool bDone = false;
    for (auto _ : state) {
        // Intersect leaves its result in the ring it is called on, so A is refilled for each pass;
        // xOther is only the argument and is filled once.
        VZ_SimpleLine xRing;
        Fill(xRing, A);
        bDone = xRing.Intersect(xOther);
        benchmark::DoNotOptimize(xRing.GetCount());
    }
    // 0 where the work budget ended the operation: the ring was left as it was.
    state.counters["finished"] = bDone ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_RingIntersect)->Apply(Curve);

// The hole reaches at most 10 + 40 = 50 m from the outline's centre, well within its least radius
// of 80 m, so it is cut from the inside and doesn't cross the edge. It is reversed to wind against
// the outline, and has a quarter of its points: 125 for n = 500.
void BM_RingClipHole(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Points A = Outline(n, 0, 0, 5);
    Random xRandom(6);
    const Points H = Reversed(RandomStar(xRandom, 10000, 0, 20000, 40000, n / 4));
    VZ_SimpleLine xHole;
    Fill(xHole, H);
    for (auto _ : state) {
        VZ_SimpleLine xRing;
        Fill(xRing, A);
        xRing.Clip(xHole);
        benchmark::DoNotOptimize(xRing.GetPieceCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_RingClipHole)->Apply(Curve);

// An outline of n points with ten holes of n / 10 points cut out.
void BM_RingProcessHoles(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Points A = Outline(n, 0, 0, 7);
    // One generator runs on through all ten holes, so each gets a shape of its own.
    Random xRandom(8);
    std::vector<Points> xHoles;
    // Two rows of five centres: i = 7 gives x = -60000 + 2 * 30000 = 0 and z = 1 * 40000 - 20000 =
    // 20000. Centres are at least 30 m apart and radii at most 12 m, so holes never touch; the
    // farthest reaches about 63 + 12 = 75 m, still inside the outline's 80 m.
    for (int i = 0; i < 10; ++i)
        xHoles.push_back(RandomStar(xRandom, -60000 + (i % 5) * 30000, (i / 5) * 40000 - 20000, 4000, 12000, n / 10));
    for (auto _ : state) {
        VZ_SimpleLine xRing;
        Fill(xRing, A);
        for (const Points& h : xHoles) {
            VZ_SimpleLine xHole;
            Fill(xHole, h);
            xRing.AddHole(xHole);
        }
        VZ_SimpleLine::ProcessHoles(xRing);
        benchmark::DoNotOptimize(xRing.GetPieceCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_RingProcessHoles)->Apply(Curve);

// An area outline cut by a terrain grid of 2 m triangles under it.
void BM_ClipOutlinePolygons(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Random xRandom(9);
    const Points xShape = RandomStar(xRandom, 0, 0, 15000, 20000, n);
    std::vector<VZ_OutlineTriangle> xTriangles;
    // 20 x 20 cells of 2 m span -20 to 20 m on both axes, 800 triangles in all, enough to lie
    // under the whole outline with its largest radius of 20 m.
    for (int gx = -10; gx < 10; ++gx)
        for (int gz = -10; gz < 10; ++gz) {
            auto Corner = [](float x, float z) {
                VZ_OutlineVertex v{};
                v.position = VZ_Vector3(x, 0.0f, z);
                v.normal = VZ_Vector3(0.0f, 1.0f, 0.0f);
                return v;
            };
            const float x0 = gx * 2.0f, z0 = gz * 2.0f;
            // Both triangles share the diagonal from (x0, z0 + 2) to (x0 + 2, z0) and wind the
            // same way, so the cell is covered without gap or overlap.
            xTriangles.push_back({{Corner(x0, z0), Corner(x0, z0 + 2), Corner(x0 + 2, z0)}});
            xTriangles.push_back({{Corner(x0 + 2, z0), Corner(x0, z0 + 2), Corner(x0 + 2, z0 + 2)}});
        }
    for (auto _ : state) {
        // The clipping works on the list it is given, so the polygon is rebuilt from the ring
        // points in each pass, within the timing; the terrain triangles are shared by all passes.
        VZ_OutlinePolygonList xPieces;
        xPieces.push_back(std::make_unique<VZ_OutlinePolygon>());
        for (const VZ_RingPoint& p : xShape)
            xPieces.back()->AddVertex(VZ_Vector3(RingToMetres(p.x), 0.0f, RingToMetres(p.z)));
        VZ_OutlineTriangleSet xSet;
        ClipOutlinePolygons(xPieces, xTriangles, &xSet, true);
        benchmark::DoNotOptimize(xSet.m_xTriangles.size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ClipOutlinePolygons)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
}  // namespace
