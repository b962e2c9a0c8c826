#include "features/VZ_RingContainment.h"

#include <algorithm>

#include "features/VZ_SimpleLine.h"
#include "features/VZ_SimpleLineGeometry.h"

namespace VZR {
VZ_RingContainment::VZ_RingContainment(const VZ_SimpleLine& xRing) : m_bClosed(xRing.m_iClosed != 0)
{
    const UINT uCount = xRing.GetCount();
    if (!m_bClosed || uCount == 0) return;
    std::vector<Edge> xAll;
    xAll.reserve(uCount);
    m_iMinZ = INT64_MAX;
    m_iMaxZ = INT64_MIN;
    const VZ_SimpleLineNode* n = xRing.GetHead();
    for (UINT i = 0; i < uCount; ++i, n = n->next) {
        xAll.push_back({*n, *n->next});
        m_iMinZ = std::min<int64_t>(m_iMinZ, n->z);
        m_iMaxZ = std::max<int64_t>(m_iMaxZ, n->z);
    }
    // Bands of about two edges each where edges are short in z; where they are long (a ring
    // zigzagging across z), taller bands, so that an edge is filed in a few bands on average
    // and the filing stays within a few times the edge count.
    int64_t iSpan = 0;
    for (const Edge& e : xAll) iSpan += e.p.z > e.q.z ? int64_t(e.p.z) - e.q.z : int64_t(e.q.z) - e.p.z;
    const int64_t iBands = std::max<int64_t>(1, uCount / 2);
    m_iBandHeight = std::max<int64_t>({1, (m_iMaxZ - m_iMinZ) / iBands + 1, iSpan / (2 * int64_t(uCount)) + 1});
    const size_t uBands = size_t((m_iMaxZ - m_iMinZ) / m_iBandHeight + 1);
    auto Band = [this](int64_t z) { return size_t((z - m_iMinZ) / m_iBandHeight); };
    std::vector<UINT> xCounts(uBands + 1, 0);
    for (const Edge& e : xAll)
        for (size_t b = Band(std::min(e.p.z, e.q.z)); b <= Band(std::max(e.p.z, e.q.z)); ++b) ++xCounts[b];
    m_xBandStart.assign(uBands + 1, 0);
    UINT uTotal = 0;
    for (size_t b = 0; b <= uBands; ++b) {
        m_xBandStart[b] = uTotal;
        uTotal += xCounts[b];
    }
    m_xEdges.resize(uTotal);
    std::vector<UINT> xFill(m_xBandStart.begin(), m_xBandStart.end());
    for (const Edge& e : xAll)
        for (size_t b = Band(std::min(e.p.z, e.q.z)); b <= Band(std::max(e.p.z, e.q.z)); ++b) m_xEdges[xFill[b]++] = e;
}

bool VZ_RingContainment::Contains(INT x, INT z) const
{
    // Outside the ring's z range no edge spans the point.
    if (!m_bClosed || z < m_iMinZ || z > m_iMaxZ) return false;
    const size_t b = size_t((z - m_iMinZ) / m_iBandHeight);
    bool bInside = false;
    for (UINT i = m_xBandStart[b]; i < m_xBandStart[b + 1]; ++i)
        bInside ^= RingEdgeFlips(m_xEdges[i].p, m_xEdges[i].q, x, z);
    return bInside;
}
}  // namespace VZR
