#include "features/VZ_WaterContours.h"

#include <algorithm>
#include <cmath>

namespace VZR {
namespace {
struct Segment {
    int iStartEdge, iEndEdge;
    VZ_Vector3 vStart;
    bool bUsed;
};
}  // namespace

float VZ_WaterContours::StepFor(const VZ_AABB& xBox, float fMinStep)
{
    const float fSide = std::max(xBox.m_vMax.x - xBox.m_vMin.x, xBox.m_vMax.z - xBox.m_vMin.z);
    return std::max(fMinStep, fSide / static_cast<float>(kMaxCellsPerSide));
}

std::vector<std::vector<VZ_Vector3>> VZ_WaterContours::Trace(const std::function<float(float, float)>& fnHeight,
                                                             const VZ_AABB& xBox, float fLevel, float fStep)
{
    std::vector<std::vector<VZ_Vector3>> axRings;
    if (xBox.IsEmptyX() || !(fStep > 0.0f) || !fnHeight) return axRings;
    const int iInnerX =
        std::min(kMaxCellsPerSide, static_cast<int>(std::ceil((xBox.m_vMax.x - xBox.m_vMin.x) / fStep)));
    const int iInnerZ =
        std::min(kMaxCellsPerSide, static_cast<int>(std::ceil((xBox.m_vMax.z - xBox.m_vMin.z) / fStep)));
    // Samples from one step outside the box to one step beyond it; the outer ring is dry.
    const int NX = iInnerX + 3, NZ = iInnerZ + 3;
    const float x0 = xBox.m_vMin.x - fStep, z0 = xBox.m_vMin.z - fStep;
    constexpr float kDry = 1e-3f;
    std::vector<float> af(static_cast<size_t>(NX) * NZ, kDry);
    bool bWet = false, bDry = false;
    for (int j = 1; j + 1 < NZ; ++j)
        for (int i = 1; i + 1 < NX; ++i) {
            const float f = fnHeight(x0 + i * fStep, z0 + j * fStep) - fLevel;
            // A sample exactly at the level counts as dry; NaN as dry too.
            af[static_cast<size_t>(j) * NX + i] = f < 0.0f ? f : std::max(f, kDry);
            (f < 0.0f ? bWet : bDry) = true;
        }
    if (!bWet) return axRings;

    auto F = [&](int i, int j) { return af[static_cast<size_t>(j) * NX + i]; };
    auto Position = [&](int i, int j) { return VZ_Vector3(x0 + i * fStep, fLevel, z0 + j * fStep); };
    // Edge ids: 2 (j NX + i) for (i, j)-(i+1, j), that + 1 for (i, j)-(i, j+1).
    auto Crossing = [&](int i0, int j0, int i1, int j1) {
        const float f0 = F(i0, j0), f1 = F(i1, j1);
        const float t = f0 / (f0 - f1);
        const VZ_Vector3 a = Position(i0, j0), b = Position(i1, j1);
        return VZ_Vector3(a.x + t * (b.x - a.x), fLevel, a.z + t * (b.z - a.z));
    };

    std::vector<Segment> axSegments;
    std::vector<int> aiByStart(static_cast<size_t>(2) * NX * NZ, -1);
    for (int j = 0; j + 1 < NZ; ++j)
        for (int i = 0; i + 1 < NX; ++i) {
            // Corners around the cell and its edges between them, in one turning order.
            const int ci[4] = {i, i + 1, i + 1, i}, cj[4] = {j, j, j + 1, j + 1};
            const int edge[4] = {2 * (j * NX + i), 2 * (j * NX + i + 1) + 1, 2 * ((j + 1) * NX + i),
                                 2 * (j * NX + i) + 1};
            bool wet[4];
            for (int k = 0; k < 4; ++k) wet[k] = F(ci[k], cj[k]) < 0.0f;
            int aiEntry[2], aiExit[2], nEntry = 0, nExit = 0;
            for (int k = 0; k < 4 && nEntry < 2 && nExit < 2; ++k) {
                const int n = (k + 1) & 3;
                if (!wet[k] && wet[n]) aiEntry[nEntry++] = k;
                else if (wet[k] && !wet[n]) aiExit[nExit++] = k;
            }
            if (nEntry == 0) continue;
            auto add = [&](int kEntry, int kExit) {
                Segment s;
                s.iStartEdge = edge[kEntry];
                s.iEndEdge = edge[kExit];
                s.vStart = Crossing(ci[kEntry], cj[kEntry], ci[(kEntry + 1) & 3], cj[(kEntry + 1) & 3]);
                s.bUsed = false;
                aiByStart[static_cast<size_t>(s.iStartEdge)] = static_cast<int>(axSegments.size());
                axSegments.push_back(s);
            };
            // Each entry pairs with the exit that follows it (wet corners cut off), or, in a
            // saddle whose centre is wet, with the exit before it (dry corners cut off).
            auto following = [&](int kEntry) {
                for (int d = 1; d < 4; ++d)
                    for (int e = 0; e < nExit; ++e)
                        if (aiExit[e] == ((kEntry + d) & 3)) return aiExit[e];
                return aiExit[0];
            };
            auto preceding = [&](int kEntry) {
                for (int d = 1; d < 4; ++d)
                    for (int e = 0; e < nExit; ++e)
                        if (aiExit[e] == ((kEntry - d) & 3)) return aiExit[e];
                return aiExit[0];
            };
            const bool bSaddleWet =
                nEntry == 2 && (F(i, j) + F(i + 1, j) + F(i + 1, j + 1) + F(i, j + 1)) * 0.25f < 0.0f;
            for (int e = 0; e < nEntry; ++e)
                add(aiEntry[e], bSaddleWet ? preceding(aiEntry[e]) : following(aiEntry[e]));
        }

    for (size_t s = 0; s < axSegments.size(); ++s) {
        if (axSegments[s].bUsed) continue;
        std::vector<VZ_Vector3> ring;
        int k = static_cast<int>(s);
        // Every segment is visited once; a ring that fails to close is dropped.
        bool bClosed = false;
        while (k >= 0 && !axSegments[static_cast<size_t>(k)].bUsed) {
            Segment& x = axSegments[static_cast<size_t>(k)];
            x.bUsed = true;
            ring.push_back(x.vStart);
            k = aiByStart[static_cast<size_t>(x.iEndEdge)];
            bClosed = k == static_cast<int>(s);
        }
        if (bClosed && ring.size() >= 3) axRings.push_back(std::move(ring));
    }
    return axRings;
}
}  // namespace VZR
