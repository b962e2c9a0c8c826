// Course lines: the area test under the ball (a line's ContainsPoint and the line tree's
// FindSurfaceAt over a 500-point outline) and the editor's drag of a control point on a spline
// of 1600 drawn points, which checks the outline for self-crossings before and after.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineTreeLinks.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_Random.h"

namespace {
using namespace VZR;

// A wobbly closed outline of n points about (cx, cz).
std::unique_ptr<VZ_Line> Outline(float cx, float cz, float fRadius, int n)
{
    auto px = std::make_unique<VZ_Line>(nullptr, 1, 1);
    px->m_iDrawable = 0;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const float r = fRadius * (0.8f + 0.2f * std::sin(7.0f * a));
        px->AddPoint(VZ_Vector3(cx + r * std::cos(a), 0.0f, cz + r * std::sin(a)));
    }
    px->Rebuild(0);
    return px;
}

std::vector<VZ_Vector2> QueryPoints(float fMin, float fMax)
{
    SeedRandom(5);
    std::vector<VZ_Vector2> xPoints(4096);
    for (VZ_Vector2& p : xPoints) p = VZ_Vector2(RandomFloat(fMin, fMax), RandomFloat(fMin, fMax));
    return xPoints;
}

void BM_ContainsPoint500(benchmark::State& state)
{
    auto pxArea = Outline(0.0f, 0.0f, 50.0f, 500);
    const std::vector<VZ_Vector2> xPoints = QueryPoints(-55.0f, 55.0f);
    size_t i = 0;
    for (auto _ : state) {
        const VZ_Vector2& p = xPoints[i++ & 4095];
        benchmark::DoNotOptimize(pxArea->ContainsPoint(p.x, p.y));
    }
}
BENCHMARK(BM_ContainsPoint500);

// A 500-point green over the rough of a 256 m square; queries over the green's box, where
// every leaf holds both lines and the test runs.
void BM_FindSurfaceAt500(benchmark::State& state)
{
    auto pxRough = Outline(128.0f, 128.0f, 200.0f, 8);
    auto pxGreen = Outline(128.0f, 128.0f, 50.0f, 500);
    VZ_LineTreeLinks xLinks;
    VZ_EntityQuadTree* pxRoot = AllocSpatialNode();
    pxRoot->SetSquare(0.0f, 0.0f, 256.0f, 256.0f);
    pxRoot->SetLinks(&xLinks);
    pxRoot->AddMain(pxRough.get());
    pxRoot->AddMain(pxGreen.get());
    pxRoot->Subdivide(32.0f);
    std::vector<VZ_Vector2> xPoints = QueryPoints(78.0f, 178.0f);
    size_t i = 0;
    for (auto _ : state) {
        const VZ_Vector2& p = xPoints[i++ & 4095];
        benchmark::DoNotOptimize(pxRoot->FindSurfaceAt(VZ_Vector3(p.x, 0.0f, p.y), false));
    }
    FreeSpatialNode(pxRoot);
}
BENCHMARK(BM_FindSurfaceAt500);

// 200 smooth control points, 8 steps each: 1600 drawn points; one drag there and back per
// iteration (two moves, each with two crossing checks and a rebuild).
void BM_ControlPointDrag1600(benchmark::State& state)
{
    VZ_Hybrid xSpline(nullptr);
    xSpline.m_iClosed = 1;
    xSpline.m_iFilled = 1;
    xSpline.m_iDrawable = 0;
    xSpline.m_iDropNearSamples = 0;
    xSpline.m_uSegmentSteps = 8;
    xSpline.AddControlPoints(200);
    for (UINT i = 0; i < 200; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 200.0f;
        xSpline.ControlPointAt(i)->SetPosition(VZ_Vector3(300.0f * std::cos(a), 0.0f, 200.0f * std::sin(a)));
    }
    xSpline.Rebuild(0);
    VZ_LineControlPt* pxPoint = xSpline.ControlPointAt(50);
    for (auto _ : state) {
        pxPoint->Move(VZ_Vector3(0.5f, 0.0f, 0.25f));
        pxPoint->Move(VZ_Vector3(-0.5f, 0.0f, -0.25f));
    }
    state.counters["drawn points"] = static_cast<double>(xSpline.GetPointCount());
}
BENCHMARK(BM_ControlPointDrag1600)->Unit(benchmark::kMillisecond);
}  // namespace
