// Terrain ground queries and the loading of the terrain section.
//
// A million random GetHeight calls on a terrain of about 300,000 vertices (a 4096-metre root
// refined to 16-metre leaves, with finer patches) against bilinear interpolation on a plain
// height grid of the same vertex spacing, the floor for this query; BM_GetHeightOverGrid and
// BM_GetHeightLocalOverGrid pair them (ratio median and min). Random points over 40 MB of tree
// measure the walk's cache misses; the physics asks near one point again and again
// (BM_GetHeightLocal). BM_PathOverGrid pairs the
// queries of a ball's path (GetHeightAlong from the last leaf, serially, as the ball makes
// them) with the grid at the same points; its last figure is the median ratio of the times.
// Then GetNormal, and reading a section of 300,000 vertices.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/VZBenchPairing.h"
#include "bench/VZBenchSmoke.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "platform/VZPlatformText.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTTestSupport.h"
#include "terrain/VZ_TerrainSection.h"

using namespace VZR;

namespace {
constexpr float kHalf = 2048.0f;
constexpr int kUniformLevel = 8;  // 16-metre leaves, 8-metre vertex spacing
constexpr int kGridSize = 513;    // vertices per side at that spacing
constexpr int kQueries = 1000000;
constexpr int kTargetVertices = 300000;

float Ground(float x, float z)
{
    return 20.0f * std::sin(x * 0.003f) * std::cos(z * 0.002f) + 3.0f * std::sin(x * 0.05f + z * 0.03f);
}

void SplitUniform(VZ_QTNode* pxNode, int iLevels)
{
    if (pxNode->m_sLevel >= iLevels || !pxNode->Split()) return;
    for (VZ_QTNode* pxChild : pxNode->m_apxChildren) SplitUniform(pxChild, iLevels);
}

struct Terrain {
    VZ_QTNode* pxRoot = nullptr;
    size_t uVertices = 0;
    std::vector<float> afGrid;  // kGridSize x kGridSize heights, row by z
    std::vector<float> afX, afZ;

    Terrain()
    {
        pxRoot = QTTest::MakeLeafRoot(kHalf);
        SplitUniform(pxRoot, kUniformLevel);
        std::mt19937 xRandom(42);
        std::uniform_real_distribution<float> xCoord(-kHalf, kHalf);
        // Finer patches, as the editor leaves them, up to the vertex count.
        while ((uVertices = QTTest::DistinctVertices(pxRoot).size()) < kTargetVertices) {
            for (int i = 0; i < 200; ++i)
                pxRoot->SplitAtPointToLevel(xCoord(xRandom), xCoord(xRandom), kUniformLevel + 3);
        }
        QTTest::ForEachNode(pxRoot, [](VZ_QTNode* pxNode) {
            for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices)
                pxVertex->m_vPosition.y = Ground(pxVertex->m_vPosition.x, pxVertex->m_vPosition.z);
        });
        pxRoot->RecomputeHeights();
        pxRoot->RefreshNormals(VZ_AABB(VZ_Vector3(-1e30f, -1e30f, -1e30f), VZ_Vector3(1e30f, 1e30f, 1e30f)), true);

        afGrid.resize(size_t(kGridSize) * kGridSize);
        const float fSpacing = 2.0f * kHalf / float(kGridSize - 1);
        for (int iz = 0; iz < kGridSize; ++iz) {
            for (int ix = 0; ix < kGridSize; ++ix)
                afGrid[size_t(iz) * kGridSize + ix] = Ground(-kHalf + ix * fSpacing, -kHalf + iz * fSpacing);
        }
        afX.resize(kQueries);
        afZ.resize(kQueries);
        for (int i = 0; i < kQueries; ++i) {
            afX[i] = xCoord(xRandom);
            afZ[i] = xCoord(xRandom);
        }
    }
    ~Terrain() { VZ_TerrainSection::FreeTree(pxRoot); }

    float GridHeight(float x, float z) const
    {
        const float fScale = float(kGridSize - 1) / (2.0f * kHalf);
        float fu = (x + kHalf) * fScale;
        float fv = (z + kHalf) * fScale;
        int iu = static_cast<int>(fu);
        int iv = static_cast<int>(fv);
        if (iu >= kGridSize - 1) iu = kGridSize - 2;
        if (iv >= kGridSize - 1) iv = kGridSize - 2;
        fu -= float(iu);
        fv -= float(iv);
        const float* pfRow = &afGrid[size_t(iv) * kGridSize + iu];
        const float fLower = pfRow[0] + (pfRow[1] - pfRow[0]) * fu;
        const float fUpper = pfRow[kGridSize] + (pfRow[kGridSize + 1] - pfRow[kGridSize]) * fu;
        return fLower + (fUpper - fLower) * fv;
    }
};

Terrain& SharedTerrain()
{
    static Terrain s_xTerrain;
    return s_xTerrain;
}

float SumTerrain(const Terrain& xTerrain)
{
    float fSum = 0.0f;
    for (int i = 0; i < kQueries; ++i) fSum += xTerrain.pxRoot->GetHeight(xTerrain.afX[i], xTerrain.afZ[i]);
    return fSum;
}

float SumGrid(const Terrain& xTerrain)
{
    float fSum = 0.0f;
    for (int i = 0; i < kQueries; ++i) fSum += xTerrain.GridHeight(xTerrain.afX[i], xTerrain.afZ[i]);
    return fSum;
}

void BM_GetHeight(benchmark::State& xState)
{
    const Terrain& xTerrain = SharedTerrain();
    for (auto _ : xState) benchmark::DoNotOptimize(SumTerrain(xTerrain));
    xState.SetItemsProcessed(xState.iterations() * kQueries);
    xState.counters["vertices"] = double(xTerrain.uVertices);
}
BENCHMARK(BM_GetHeight)->Unit(benchmark::kMillisecond);

void BM_GridBilinear(benchmark::State& xState)
{
    const Terrain& xTerrain = SharedTerrain();
    for (auto _ : xState) benchmark::DoNotOptimize(SumGrid(xTerrain));
    xState.SetItemsProcessed(xState.iterations() * kQueries);
}
BENCHMARK(BM_GridBilinear)->Unit(benchmark::kMillisecond);

// The physics' pattern: a ball asks about the ground within a couple of metres, again and
// again, so the path down the tree stays in the cache.
void BM_GetHeightLocal(benchmark::State& xState)
{
    const Terrain& xTerrain = SharedTerrain();
    for (auto _ : xState) {
        float fSum = 0.0f;
        for (int i = 0; i < kQueries; ++i)
            fSum += xTerrain.pxRoot->GetHeight(100.0f + xTerrain.afX[i] * 0.001f, -300.0f + xTerrain.afZ[i] * 0.001f);
        benchmark::DoNotOptimize(fSum);
    }
    xState.SetItemsProcessed(xState.iterations() * kQueries);
}
BENCHMARK(BM_GetHeightLocal)->Unit(benchmark::kMillisecond);

// Random points and the physics' local points, each paired with the grid at the same points:
// nanoseconds per call and the per-pair ratio (median, min).
void HeightOverGrid(benchmark::State& xState, float fScale, float fX, float fZ)
{
    const Terrain& xTerrain = SharedTerrain();
    std::vector<float> afX(kQueries), afZ(kQueries);
    for (int i = 0; i < kQueries; ++i) {
        afX[i] = fX + xTerrain.afX[i] * fScale;
        afZ[i] = fZ + xTerrain.afZ[i] * fScale;
    }
    Bench::Pairing xPairing(kQueries);
    for (auto _ : xState) {
        xPairing.Run(
            [&] {
                float fSum = 0.0f;
                for (int i = 0; i < kQueries; ++i) fSum += xTerrain.pxRoot->GetHeight(afX[i], afZ[i]);
                benchmark::DoNotOptimize(fSum);
            },
            [&] {
                float fSum = 0.0f;
                for (int i = 0; i < kQueries; ++i) fSum += xTerrain.GridHeight(afX[i], afZ[i]);
                benchmark::DoNotOptimize(fSum);
            });
    }
    xPairing.Report(xState, "terrain", "grid");
}

void BM_GetHeightOverGrid(benchmark::State& xState)
{
    HeightOverGrid(xState, 1.0f, 0.0f, 0.0f);
}
BENCHMARK(BM_GetHeightOverGrid)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(9));

void BM_GetHeightLocalOverGrid(benchmark::State& xState)
{
    HeightOverGrid(xState, 0.001f, 100.0f, -300.0f);
}
BENCHMARK(BM_GetHeightLocalOverGrid)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(15));

// Points along ball paths: 200 paths of 500 points from random starts and headings, the
// argument's spacing in centimetres (2 rolling, 20 chipping, 70 the fastest substep).
struct PathPoints {
    std::vector<float> afX, afZ;
    explicit PathPoints(float fStep)
    {
        std::mt19937 xRandom(7);
        std::uniform_real_distribution<float> xCoord(-kHalf * 0.9f, kHalf * 0.9f);
        std::uniform_real_distribution<float> xAngle(0.0f, 6.2831853f);
        for (int iPath = 0; iPath < 200; ++iPath) {
            const float x0 = xCoord(xRandom), z0 = xCoord(xRandom), fAngle = xAngle(xRandom);
            const float dx = std::cos(fAngle) * fStep, dz = std::sin(fAngle) * fStep;
            for (int i = 0; i < 500; ++i) {
                afX.push_back(x0 + dx * float(i));
                afZ.push_back(z0 + dz * float(i));
            }
        }
    }
};

// The path's queries from the last leaf (GetHeightAlong) or from the root (GetHeight) against
// the grid at the same points.
void PathOverGrid(benchmark::State& xState, bool bFromRoot)
{
    const Terrain& xTerrain = SharedTerrain();
    const PathPoints xPoints(float(xState.range(0)) * 0.01f);
    const size_t uCount = xPoints.afX.size();
    Bench::Pairing xPairing(static_cast<double>(uCount));
    for (auto _ : xState) {
        xPairing.Run(
            [&] {
                float fSum = 0.0f;
                VZ_QTHeightPath xPath;
                for (size_t i = 0; i < uCount; ++i) {
                    fSum += bFromRoot ? xTerrain.pxRoot->GetHeight(xPoints.afX[i], xPoints.afZ[i])
                                      : xTerrain.pxRoot->GetHeightAlong(xPoints.afX[i], xPoints.afZ[i], xPath);
                }
                benchmark::DoNotOptimize(fSum);
            },
            [&] {
                float fSum = 0.0f;
                for (size_t i = 0; i < uCount; ++i) fSum += xTerrain.GridHeight(xPoints.afX[i], xPoints.afZ[i]);
                benchmark::DoNotOptimize(fSum);
            });
    }
    xState.SetItemsProcessed(xState.iterations() * int64_t(uCount) * 2);
    xPairing.Report(xState, "terrain", "grid");
}

void BM_PathOverGrid(benchmark::State& xState)
{
    PathOverGrid(xState, false);
}
BENCHMARK(BM_PathOverGrid)->Arg(2)->Arg(20)->Arg(70)->Unit(benchmark::kMillisecond);

// The same paths from the root every time, for comparison with the above.
void BM_PathFromRootOverGrid(benchmark::State& xState)
{
    PathOverGrid(xState, true);
}
BENCHMARK(BM_PathFromRootOverGrid)->Arg(2)->Arg(70)->Unit(benchmark::kMillisecond);

void BM_GetNormal(benchmark::State& xState)
{
    const Terrain& xTerrain = SharedTerrain();
    for (auto _ : xState) {
        VZ_Vector3 vSum(0, 0, 0), vNormal(0, 1, 0);
        for (int i = 0; i < kQueries; ++i) {
            xTerrain.pxRoot->GetNormal(xTerrain.afX[i], xTerrain.afZ[i], vNormal);
            vSum += vNormal;
        }
        benchmark::DoNotOptimize(vSum);
    }
    xState.SetItemsProcessed(xState.iterations() * kQueries);
}
BENCHMARK(BM_GetNormal)->Unit(benchmark::kMillisecond);

// Reading the section of the shared terrain: corners, records, variance and every normal.
void BM_LoadSection(benchmark::State& xState)
{
    const Terrain& xTerrain = SharedTerrain();
    const std::string sPath = QTTest::ScratchPath("bench_section.bin");
    const std::vector<BYTE> auBytes = QTTest::SectionBytes(xTerrain.pxRoot, sPath + ".w");
    if (auBytes.empty() || !QTTest::WriteFileBytes(sPath, auBytes.data(), auBytes.size())) {
        xState.SkipWithError("could not write the section");
        return;
    }
    const std::u16string sWide = Platform::ToUtf16(sPath);
    for (auto _ : xState) {
        VZ_FileStream xStream;
        FileSectionHeader xHeader;
        VZ_QTNode* pxRoot = nullptr;
        if (!xStream.OpenRead(sWide.c_str()) || !xHeader.Read(&xStream) ||
            !VZ_TerrainSection::Read(xStream, xHeader.dwLength, nullptr, pxRoot)) {
            xState.SkipWithError("could not read the section");
            break;
        }
        xState.PauseTiming();
        VZ_TerrainSection::FreeTree(pxRoot);
        xState.ResumeTiming();
    }
    std::remove(sPath.c_str());
    xState.counters["vertices"] = double(xTerrain.uVertices);
    xState.counters["bytes"] = double(auBytes.size());
    xState.SetItemsProcessed(xState.iterations() * int64_t(xTerrain.uVertices));
}
BENCHMARK(BM_LoadSection)->Unit(benchmark::kMillisecond);
}  // namespace

// The root walk's prefetching against the same walk without it: the descent GetHeight takes
// (children by the centre comparisons, ties west and south), written here without the
// prefetches, then the leaf's own height (GetHeightNear from a leaf holding the point goes
// straight to its fan). Argument 0: random points, 1: the physics' local points, 2: ball paths
// at 2 cm. A ratio below 1 is the prefetching's gain.
const VZ_QTNode* PlainDescent(const VZ_QTNode* pxRoot, float x, float z)
{
    const VZ_Vector3& vSW = pxRoot->Corner(VZ_QT_SW);
    const VZ_Vector3& vNE = pxRoot->Corner(VZ_QT_NE);
    if (!(x >= vSW.x && x <= vNE.x && z >= vSW.z && z <= vNE.z)) return nullptr;
    const VZ_QTNode* pxNode = pxRoot;
    while (pxNode->HasChildren()) {
        const VZ_Vector3& vC = pxNode->Corner(VZ_QT_CENTRE);
        const float dx = x - vC.x, dz = z - vC.z;
        pxNode = pxNode->m_apxChildren[dx <= 0.0f ? (dz > 0.0f ? 0 : 3) : (dz > 0.0f ? 1 : 2)];
    }
    return pxNode;
}

void BM_RootWalkAgainstPlainDescent(benchmark::State& xState)
{
    const Terrain& xTerrain = SharedTerrain();
    std::vector<float> afX, afZ;
    if (xState.range(0) == 2) {
        const PathPoints xPoints(0.02f);
        afX = xPoints.afX, afZ = xPoints.afZ;
    } else {
        const float fScale = xState.range(0) == 1 ? 0.001f : 1.0f;
        const float fX = xState.range(0) == 1 ? 100.0f : 0.0f, fZ = xState.range(0) == 1 ? -300.0f : 0.0f;
        for (int i = 0; i < kQueries; ++i) {
            afX.push_back(fX + xTerrain.afX[i] * fScale);
            afZ.push_back(fZ + xTerrain.afZ[i] * fScale);
        }
    }
    const size_t uCount = afX.size();
    float fCheck = 0.0f;
    Bench::Pairing xPairing(static_cast<double>(uCount));
    for (auto _ : xState) {
        float fWalk = 0.0f, fPlain = 0.0f;
        xPairing.Run(
            [&] {
                for (size_t i = 0; i < uCount; ++i) fWalk += xTerrain.pxRoot->GetHeight(afX[i], afZ[i]);
                benchmark::DoNotOptimize(fWalk);
            },
            [&] {
                for (size_t i = 0; i < uCount; ++i) {
                    const VZ_QTNode* pxLeaf = PlainDescent(xTerrain.pxRoot, afX[i], afZ[i]);
                    fPlain += pxLeaf ? pxLeaf->GetHeightNear(afX[i], afZ[i]) : 0.0f;
                }
                benchmark::DoNotOptimize(fPlain);
            });
        fCheck = fWalk - fPlain;
    }
    if (fCheck != 0.0f) xState.SkipWithError("the plain descent found other heights");
    xPairing.Report(xState, "walk", "plain");
}
BENCHMARK(BM_RootWalkAgainstPlainDescent)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(VZR::Bench::Iterations(15));
