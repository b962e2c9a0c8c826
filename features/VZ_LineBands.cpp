#include "features/VZ_LineBands.h"

#include <algorithm>
#include <cmath>

#include "features/VZ_LinePoint.h"

namespace VZR {
void VZ_LineBands::Clear()
{
    m_eState = State::Cleared;
    m_xBandStart.clear();
    m_xSegments.clear();
}

size_t VZ_LineBands::Band(float z) const
{
    // Rounding keeps the step monotonic in z, so a segment filed from the band of its lower
    // end to that of its higher end is found from any z it spans.
    const float fBand = (z - m_fMinZ) * m_fBandsPerMetre;
    return fBand < static_cast<float>(m_uBands) ? static_cast<size_t>(fBand) : m_uBands - 1;
}

void VZ_LineBands::Fill(const VZ_LinePoint* pxFirst, UINT uCount)
{
    Clear();
    m_eState = State::Unfiled;
    std::vector<Segment> xAll;
    xAll.reserve(uCount);
    m_fMinZ = INFINITY;
    m_fMaxZ = -INFINITY;
    double dSpan = 0.0;
    const VZ_LinePoint* p = pxFirst;
    for (UINT i = 0; i < uCount; ++i, p = p->next) {
        if (!std::isfinite(p->x) || !std::isfinite(p->z)) return;
        const VZ_LinePoint* q = p->next;
        m_fMinZ = std::min(m_fMinZ, p->z);
        m_fMaxZ = std::max(m_fMaxZ, p->z);
        // A level segment spans no row.
        if (p->z != q->z) {
            xAll.push_back({p->x, p->z, q->x, q->z});
            dSpan += std::fabs(static_cast<double>(q->z) - p->z);
        }
    }
    // Bands of about two segments each where segments are short in z; where they are long,
    // taller bands, so that a segment is filed in a few bands on average.
    const double dRange = static_cast<double>(m_fMaxZ) - m_fMinZ;
    double dBands = std::max(1.0, std::floor(uCount / 2.0));
    if (dSpan > 0.0) dBands = std::min(dBands, std::floor(dRange * 2.0 * uCount / dSpan));
    // One band where the range or its step does not fit a float (the step of a band must
    // never make a NaN).
    const float fPerMetre = static_cast<float>(dBands / dRange);
    m_uBands = 1;
    m_fBandsPerMetre = 0.0f;
    if (dBands >= 2.0 && std::isfinite(static_cast<float>(dRange)) && std::isfinite(fPerMetre)) {
        m_uBands = static_cast<size_t>(dBands);
        m_fBandsPerMetre = fPerMetre;
    }
    std::vector<UINT> xCounts(m_uBands, 0);
    for (const Segment& s : xAll)
        for (size_t b = Band(std::min(s.fZ0, s.fZ1)), e = Band(std::max(s.fZ0, s.fZ1)); b <= e; ++b) ++xCounts[b];
    m_xBandStart.assign(m_uBands + 1, 0);
    UINT uTotal = 0;
    for (size_t b = 0; b < m_uBands; ++b) {
        m_xBandStart[b] = uTotal;
        uTotal += xCounts[b];
    }
    m_xBandStart[m_uBands] = uTotal;
    m_xSegments.resize(uTotal);
    std::vector<UINT> xFill(m_xBandStart.begin(), m_xBandStart.end() - 1);
    for (const Segment& s : xAll)
        for (size_t b = Band(std::min(s.fZ0, s.fZ1)), e = Band(std::max(s.fZ0, s.fZ1)); b <= e; ++b)
            m_xSegments[xFill[b]++] = s;
    m_eState = State::Filled;
}

bool VZ_LineBands::OddCrossings(float x, float z) const
{
    // A segment spans z when its lower end is below z and its higher end not, so nothing
    // outside (min, max] of the ring's z is spanned.
    if (!(m_fMinZ < z && z <= m_fMaxZ)) return false;
    const size_t b = Band(z);
    bool bOdd = false;
    for (UINT i = m_xBandStart[b]; i < m_xBandStart[b + 1]; ++i) {
        const Segment& s = m_xSegments[i];
        bOdd ^= CountsCrossing(s.fX0, s.fZ0, s.fX1, s.fZ1, x, z);
    }
    return bOdd;
}
}  // namespace VZR
