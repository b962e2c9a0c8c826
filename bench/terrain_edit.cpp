// One smoothing pass of the editor's height layer over a terrain of about 300,000 vertices (a
// 4096-metre root with 16-metre leaves, its western half refined to 8-metre leaves): every
// vertex reads eight ground heights through the tree's height query, then all changes apply.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/VZBenchSmoke.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_QTTestSupport.h"
#include "terrain/VZ_TerrainSection.h"

using namespace VZR;

namespace {
constexpr float kHalf = 2048.0f;

void Refine(VZ_QTNode* pxNode, int iLevel)
{
    const bool bWest = pxNode->Corner(VZ_QT_NE).x <= 0.0f;
    if (pxNode->m_sLevel >= (bWest ? iLevel + 1 : iLevel)) return;
    if (!pxNode->HasChildren() && !pxNode->Split()) return;
    for (VZ_QTNode* pxChild : pxNode->m_apxChildren) Refine(pxChild, iLevel);
}

void BM_SmoothTerrain(benchmark::State& xState)
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(kHalf);
    Refine(pxRoot, 8);
    size_t uVertices = 0;
    for (const VZ_QTVertex* p : QTTest::DistinctVertices(pxRoot)) {
        VZ_Vector3& v = const_cast<VZ_QTVertex*>(p)->m_vPosition;
        v.y = 20.0f * std::sin(v.x * 0.003f) * std::cos(v.z * 0.002f) + 3.0f * std::sin(v.x * 0.05f + v.z * 0.03f);
        ++uVertices;
    }
    pxRoot->RecomputeHeights();
    VZ_HeightLayer xLayer;
    xLayer.SetTerrain(pxRoot, VZ_AABB(VZ_Vector3(-kHalf, -100, -kHalf), VZ_Vector3(kHalf, 100, kHalf)));
    for (auto _ : xState) xLayer.SmoothTerrain(8.0f, false);
    xState.counters["vertices"] = static_cast<double>(uVertices);
    VZ_TerrainSection::FreeTree(pxRoot);
}
BENCHMARK(BM_SmoothTerrain)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(VZR::Bench::Iterations(5))
    ->Repetitions(VZR::Bench::Repetitions(5));
}  // namespace
