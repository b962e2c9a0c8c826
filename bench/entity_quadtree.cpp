// Point-in-area lookups through the entity quadtree's line tree: the question the ball, the
// golfer, the camera and the HUD ask every frame (which surface lies under (x, z)).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_EntityQuadTreeLinks.h"
#include "foundation/VZ_Random.h"

namespace {
using namespace VZR;

// Times FindSurfaceAt at random points, and the building of the tree it searches. LineTree owns
// the areas, the links and the root node. It scatters the rings, adds them to the root and splits
// it. A lookup reaches a ring through RingLinks::LineContainsPoint, which hands the point to
// RingArea::ContainsPoint, while the other links give neutral answers for flat ground without
// child nodes.
constexpr float kCourseSize = 2048.0f;

// A closed ring of points with the crossing-number test of the course lines.
class RingArea : public VZ_Entity {
public:
    RingArea(float fX, float fZ, float fRadius, int iPoints)
    {
        for (int i = 0; i < iPoints; ++i) {
            const float fAngle = 6.2831853f * static_cast<float>(i) / static_cast<float>(iPoints);
            // Each radius is 60 to 100 percent of fRadius, which makes the ring uneven, but the
            // angle only grows, so its edges do not cross.
            const float fR = fRadius * RandomFloat(0.6f, 1.0f);
            m_avRing.emplace_back(fX + fR * std::cos(fAngle), fZ + fR * std::sin(fAngle));
            m_xBounds.AddPoint(VZ_Vector3(m_avRing.back().x, 0.0f, m_avRing.back().y));
        }
    }

    bool ContainsPoint(float x, float z) const
    {
        if (!m_xBounds.ContainsPoint2D(x, z)) return false;
        unsigned uCrossings = 0;
        for (size_t i = 0; i < m_avRing.size(); ++i) {
            const VZ_Vector2& p = m_avRing[i];
            const VZ_Vector2& q = m_avRing[(i + 1) % m_avRing.size()];
            // An end exactly at z counts as not below it, so a corner at that height keeps the
            // right parity; edges of constant z are skipped, so the next line cannot divide by
            // zero.
            if ((p.y < z) == (q.y < z) || x > std::fmax(p.x, q.x)) continue;
            // With p (0, 0), q (10, 10) and z 5 the edge is met at x 5: a point at x 3 counts it,
            // one at x 7 does not.
            if (x <= p.x + (z - p.y) * (q.x - p.x) / (q.y - p.y)) ++uCrossings;
        }
        return (uCrossings & 1) != 0;
    }

private:
    // The y of a corner holds its world z.
    std::vector<VZ_Vector2> m_avRing;
};

class RingLinks : public VZ_EntityQuadTreeLinks {
public:
    bool LineContainsPoint(VZ_Entity* pxLine, float x, float z) const override
    {
        // The cast holds because LineTree adds nothing but RingArea to the tree.
        return static_cast<RingArea*>(pxLine)->ContainsPoint(x, z);
    }
    int GetPlacedKind(VZ_Entity*) const override { return 0; }
    void AddTreeToList(VZ_Entity*, int) const override {}
    int GetTreeExclusion(VZ_Entity*) const override { return 0; }
    VZ_Vector3 GetModelPosition(VZ_Entity* pxMoving) const override { return pxMoving->GetPosition(); }
    VZ_QTNode* GetTerrainChild(VZ_QTNode*, int) const override { return nullptr; }
    void GetTerrainHeightRange(VZ_QTNode*, float* pfMin, float* pfMax) const override { *pfMin = *pfMax = 0.0f; }
};

// A course-sized square covered by a base area and iAreas smaller rings on top of it.
struct LineTree {
    explicit LineTree(int iAreas)
    {
        SeedRandom(77);
        m_apxAreas.push_back(std::make_unique<RingArea>(kCourseSize * 0.5f, kCourseSize * 0.5f, kCourseSize, 8));
        for (int i = 0; i < iAreas; ++i)
            m_apxAreas.push_back(std::make_unique<RingArea>(
                RandomFloat(0.0f, kCourseSize), RandomFloat(0.0f, kCourseSize), RandomFloat(5.0f, 60.0f), 24));
        m_pxRoot = AllocSpatialNode();
        m_pxRoot->SetSquare(0.0f, 0.0f, kCourseSize, kCourseSize);
        m_pxRoot->SetLinks(&m_xLinks);
        for (auto& pxArea : m_apxAreas) m_pxRoot->AddMain(pxArea.get());
        m_pxRoot->Subdivide(16.0f);
    }
    // The nodes were given raw pointers to the areas and links; this body runs before those
    // members are destroyed.
    ~LineTree() { FreeSpatialNode(m_pxRoot); }

    RingLinks m_xLinks;
    std::vector<std::unique_ptr<RingArea>> m_apxAreas;
    VZ_EntityQuadTree* m_pxRoot;
};

void BM_FindSurfaceAt(benchmark::State& state)
{
    LineTree xTree(static_cast<int>(state.range(0)));
    std::vector<VZ_Vector3> avPoints(4096);
    for (VZ_Vector3& v : avPoints) v = VZ_Vector3(RandomFloat(0.0f, kCourseSize), 0.0f, RandomFloat(0.0f, kCourseSize));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(xTree.m_pxRoot->FindSurfaceAt(avPoints[i], false));
        // The mask wraps 4095 + 1 back to 0, so the point count must stay a power of two.
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindSurfaceAt)->Arg(1000)->Arg(4000);

void BM_BuildLineTree(benchmark::State& state)
{
    for (auto _ : state) {
        // The tree dies inside the loop, so the time covers making the rings and freeing the nodes
        // too.
        LineTree xTree(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(xTree.m_pxRoot);
    }
}
BENCHMARK(BM_BuildLineTree)->Arg(4000)->Unit(benchmark::kMillisecond);
}  // namespace
