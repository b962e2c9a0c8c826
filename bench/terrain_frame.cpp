// The per-frame terrain work on a 2-kilometre course seen from a player walking down a hole:
// the render quadtree rebuilt from the terrain (level of detail, balancing, culling), its
// leaves written ring by ring for the seven clip-map levels and the world texture, and the
// clip-map levels moved with the camera (the strips each move uncovers). The device side (the
// strip paints and the draws) is left to the device benchmarks: this is the CPU's share.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/VZBenchSmoke.h"
#include "terrain/VZ_MegaTexture.h"
#include "terrain/VZ_QTTestSupport.h"
#include "terrain/VZ_RenderQTNode.h"
#include "terrain/VZ_TerrainSection.h"

using namespace VZR;

namespace {
constexpr float kHalf = 1024.0f;

class CountSink : public VZ_TerrainVertexSink {
public:
    void Append(const VZ_TriMeshVertex* pxVertices, int iCount) override
    {
        uVertices += static_cast<size_t>(iCount);
        benchmark::DoNotOptimize(pxVertices);
    }
    size_t uVertices = 0;
};

void SplitTo(VZ_QTNode* pxNode, int iLevel)
{
    if (pxNode->m_sLevel >= iLevel || !pxNode->Split()) return;
    for (VZ_QTNode* pxChild : pxNode->m_apxChildren) SplitTo(pxChild, iLevel);
}

void BM_TerrainFrame(benchmark::State& xState)
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(kHalf);
    SplitTo(pxRoot, 8);  // 8-metre leaves
    for (const VZ_QTVertex* p : QTTest::DistinctVertices(pxRoot)) {
        VZ_Vector3& v = const_cast<VZ_QTVertex*>(p)->m_vPosition;
        v.y = 12.0f * std::sin(v.x * 0.004f) * std::cos(v.z * 0.003f) + 2.0f * std::sin(v.x * 0.04f + v.z * 0.03f);
    }
    pxRoot->RecomputeHeights();

    std::vector<VZ_MegaTexture::Level> xLevels(VZ_MegaTexture::kMaxLevels);
    for (int i = 0; i < VZ_MegaTexture::kMaxLevels; ++i) {
        xLevels[i].fExtent = VZ_MegaTexture::kLevelExtents[i];
        xLevels[i].fHalfExtent = xLevels[i].fExtent * 0.5f;
        VZ_MegaTexture::SetBoxes(xLevels[i]);
    }
    std::vector<VZ_AABB> xAreas(xLevels.size()), xSafes(xLevels.size());
    const VZ_AABB xCourse(VZ_Vector3(-kHalf, 0, -kHalf), VZ_Vector3(kHalf, 0, kHalf));
    std::vector<VZ_MegaTextureStrip> xStrips;
    size_t uStrips = 0, uVertices = 0, uLeaves = 0;
    float z = -600.0f;
    for (auto _ : xState) {
        // The player walks 1.5 m a frame down the hole, looking ahead.
        z += 1.5f;
        const VZ_Vector3 vEye(20.0f, 10.0f, z);
        VZ_RenderQTView xView;
        xView.vViewpoint = vEye;
        xView.xAreaBox = xCourse;
        // Forward-facing half space and a wide cone: a frustum looking towards +z.
        xView.axFrustum[0] = VZ_Plane(0.0f, 0.0f, 1.0f, -vEye.z + 0.5f);
        xView.axFrustum[1] = VZ_Plane(0.0f, 0.0f, -1.0f, vEye.z + 3000.0f);
        xView.axFrustum[2] = VZ_Plane(0.7071f, 0.0f, 0.7071f, -(0.7071f * vEye.x + 0.7071f * vEye.z));
        xView.axFrustum[3] = VZ_Plane(-0.7071f, 0.0f, 0.7071f, -(-0.7071f * vEye.x + 0.7071f * vEye.z));
        xView.axFrustum[4] = VZ_Plane(0.0f, 1.0f, 0.0f, 1000.0f);
        xView.axFrustum[5] = VZ_Plane(0.0f, -1.0f, 0.0f, 1000.0f);
        xView.fNearSplitDistance = 60.0f;
        xView.fDetailThreshold = 40.0f;
        xView.fViewDistance = 3000.0f;
        RenderQTBanks().Reset();
        VZ_RenderQTNode* pxTree = RenderQTBanks().Allocate();
        pxTree->ResetAsRoot(pxRoot);
        pxTree->Update(xView, false, false);
        for (size_t i = 0; i < xLevels.size(); ++i) {
            VZ_MegaTexture::MoveLevel(xLevels[i], vEye.x, vEye.z, 1024, xStrips);
            uStrips += xStrips.size();
            xAreas[i] = xLevels[i].xAreaBox;
            xSafes[i] = xLevels[i].xSafeBox;
        }
        VZ_RenderQTRings xRings;
        xRings.iLevelCount = static_cast<int>(xLevels.size());
        xRings.pxAreaBoxes = xAreas.data();
        xRings.pxSafeBoxes = xSafes.data();
        xRings.pxFrustum = xView.axFrustum;
        CountSink xSink;
        for (int i = 0; i <= xRings.iLevelCount; ++i) pxTree->WriteRing(i, false, xRings, xCourse, xSink);
        uVertices += xSink.uVertices;
        uLeaves += static_cast<size_t>(pxTree->CountVisibleLeaves());
        if (z > 600.0f) z = -600.0f;
    }
    xState.counters["leaves"] = benchmark::Counter(static_cast<double>(uLeaves), benchmark::Counter::kAvgIterations);
    xState.counters["vertices"] =
        benchmark::Counter(static_cast<double>(uVertices), benchmark::Counter::kAvgIterations);
    xState.counters["strips"] = benchmark::Counter(static_cast<double>(uStrips), benchmark::Counter::kAvgIterations);
    RenderQTBanks().Reset();
    VZ_TerrainSection::FreeTree(pxRoot);
}
BENCHMARK(BM_TerrainFrame)->Unit(benchmark::kMicrosecond)->Repetitions(VZR::Bench::Repetitions(5));
}  // namespace
