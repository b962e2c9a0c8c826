// The height slider's work over a selection of about 300,000 terrain vertices: a knob drag of 60
// frames (the heights recorded at the press, the selection moved every frame, the changed
// heights kept at the release), and the Undo that puts them back.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_TerrainSection.h"

namespace {
using namespace VZR;

void SplitTo(VZ_QTNode* pxNode, int iLevel)
{
    if (pxNode->m_sLevel >= iLevel || !pxNode->Split()) return;
    for (VZ_QTNode* pxChild : pxNode->m_apxChildren) SplitTo(pxChild, iLevel);
}

// A 2-km terrain of 4-metre leaves (about 525,000 vertices); the red line a circle of 760 m, the
// yellow one of 880 m round it.
struct SlopedGround {
    SlopedGround()
    {
        pxRoot = VZ_QTNode::NewNode();
        const VZ_Vector3 a[5] = {{-1024, 0, 1024}, {1024, 0, 1024}, {1024, 0, -1024}, {-1024, 0, -1024}, {0, 0, 0}};
        for (int i = 0; i < 5; ++i) pxRoot->m_apxVertices[i] = VZ_QTNode::NewVertex(a[i]);
        SplitTo(pxRoot, 9);
        xLayer.SetTerrain(pxRoot, VZ_AABB(VZ_Vector3(-1024, -100, -1024), VZ_Vector3(1024, 100, 1024)));
        auto Distance = [](const VZ_Vector3& p) { return std::hypot(p.x, p.z); };
        const VZ_QTNode::LineTest fnRed = [=](const VZ_Vector3& p) { return Distance(p) < 760.0f; };
        const VZ_QTNode::LineTest fnYellow = [=](const VZ_Vector3& p) { return Distance(p) < 880.0f; };
        xLayer.SelectByLines(
            fnRed, VZ_AABB(VZ_Vector3(-760, -100, -760), VZ_Vector3(760, 100, 760)), &fnYellow,
            VZ_AABB(VZ_Vector3(-880, -100, -880), VZ_Vector3(880, 100, 880)),
            [=](const VZ_Vector3& p) { return (Distance(p) - 760.0f) / 120.0f; }, VZ_HeightLayer::FALLOFF_SQUARE);
    }
    ~SlopedGround()
    {
        xLayer.ClearMarks(false);
        VZ_TerrainSection::FreeTree(pxRoot);
    }
    VZ_QTNode* pxRoot = nullptr;
    VZ_HeightLayer xLayer;
};

void BM_KnobDrag60FramesThenUndo(benchmark::State& state)
{
    SlopedGround xGround;
    state.counters["selected"] =
        static_cast<double>(xGround.xLayer.GetFirstList().size() + xGround.xLayer.GetSecondList().size());
    for (auto _ : state) {
        std::vector<VZ_HeightLayer::HeightChange> xRecord = xGround.xLayer.SnapshotSelectionHeights();
        for (int i = 0; i < 60; ++i) xGround.xLayer.RaiseSelection(0.25f);
        VZ_HeightLayer::KeepChanged(xRecord);
        xGround.xLayer.RestoreHeights(xRecord, true);
        benchmark::DoNotOptimize(xRecord.data());
    }
}
BENCHMARK(BM_KnobDrag60FramesThenUndo)->Unit(benchmark::kMillisecond);

void BM_UndoOfADrag(benchmark::State& state)
{
    SlopedGround xGround;
    std::vector<VZ_HeightLayer::HeightChange> xRecord = xGround.xLayer.SnapshotSelectionHeights();
    xGround.xLayer.RaiseSelection(15.0f);
    VZ_HeightLayer::KeepChanged(xRecord);
    bool bOld = true;
    for (auto _ : state) {
        xGround.xLayer.RestoreHeights(xRecord, bOld);
        bOld = !bOld;
    }
    state.counters["changed"] = static_cast<double>(xRecord.size());
}
BENCHMARK(BM_UndoOfADrag)->Unit(benchmark::kMillisecond);
}  // namespace
