#include "features/VZ_RingEdgeGrid.h"

#include <algorithm>
#include <cmath>

#include "features/VZ_SimpleLine.h"
#include "features/VZ_SimpleLineGeometry.h"

namespace VZR {
namespace {
// Band half-width in millimetres: far beyond the 1.414 mm tolerance and the single-precision
// error of the contact tests, which grows with the segment's length.
double BandMargin(const VZ_RingPoint& a, const VZ_RingPoint& b)
{
    return 16.0 + 1e-4 * (std::fabs(double(b.x) - a.x) + std::fabs(double(b.z) - a.z));
}
}  // namespace

VZ_RingEdgeGrid::VZ_RingEdgeGrid(const VZ_SimpleLine& xFirst, const VZ_SimpleLine& xSecond)
{
    int64_t iMaxX = INT64_MIN, iMaxZ = INT64_MIN;
    m_iMinX = m_iMinZ = INT64_MAX;
    size_t uEdges = 0;
    for (const VZ_SimpleLine* pRing : {&xFirst, &xSecond}) {
        const VZ_SimpleLineNode* n = pRing->GetHead();
        for (UINT i = 0; i < pRing->GetCount(); ++i, n = n->next) {
            m_iMinX = std::min<int64_t>(m_iMinX, n->x);
            m_iMinZ = std::min<int64_t>(m_iMinZ, n->z);
            iMaxX = std::max<int64_t>(iMaxX, n->x);
            iMaxZ = std::max<int64_t>(iMaxZ, n->z);
        }
        uEdges += pRing->GetCount();
    }
    if (uEdges == 0) {
        m_xCells.resize(1);
        return;
    }
    const int iSide = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(uEdges))));
    const int64_t iExtent = std::max<int64_t>(iMaxX - m_iMinX, iMaxZ - m_iMinZ) + 1;
    m_iCellSize = std::max<int64_t>(1, (iExtent + iSide - 1) / iSide);
    m_iColumns = static_cast<int>((iMaxX - m_iMinX) / m_iCellSize) + 1;
    m_iRows = static_cast<int>((iMaxZ - m_iMinZ) / m_iCellSize) + 1;
    m_xCells.resize(static_cast<size_t>(m_iColumns) * m_iRows);
    AddRing(xFirst);
    AddRing(xSecond);
}

void VZ_RingEdgeGrid::AddRing(const VZ_SimpleLine& xRing)
{
    const VZ_SimpleLineNode* n = xRing.GetHead();
    for (UINT i = 0; i < xRing.GetCount(); ++i, n = n->next)
        VisitCells(*n, *n->next, [this, n](size_t uCell) {
            m_xCells[uCell].push_back(n);
            return false;
        });
}

template <class Visit>
bool VZ_RingEdgeGrid::VisitCells(const VZ_RingPoint& a, const VZ_RingPoint& b, Visit&& visit) const
{
    // Row by row: the part of the segment whose z lies in the row's band, widened by the
    // margin, gives the columns. Rows and columns are taken from a's side, so that a search
    // that stops at the first hit meets the edges near a first.
    const double m = BandMargin(a, b);
    const double ax = double(a.x) - m_iMinX, az = double(a.z) - m_iMinZ;
    const double bx = double(b.x) - m_iMinX, bz = double(b.z) - m_iMinZ;
    const double fCell = double(m_iCellSize);
    const int iRow0 = std::max(0, static_cast<int>(std::floor((std::min(az, bz) - m) / fCell)));
    const int iRow1 = std::min(m_iRows - 1, static_cast<int>(std::floor((std::max(az, bz) + m) / fCell)));
    const bool bRowsDown = bz < az, bColumnsDown = bx < ax;
    for (int i = iRow0; i <= iRow1; ++i) {
        const int r = bRowsDown ? iRow0 + iRow1 - i : i;
        const double z0 = r * fCell - m, z1 = (r + 1) * fCell + m;
        double x0, x1;
        if (az == bz) {
            x0 = std::min(ax, bx);
            x1 = std::max(ax, bx);
        } else {
            const double t0 = std::clamp((z0 - az) / (bz - az), 0.0, 1.0);
            const double t1 = std::clamp((z1 - az) / (bz - az), 0.0, 1.0);
            const double xa = ax + (bx - ax) * t0, xb = ax + (bx - ax) * t1;
            x0 = std::min(xa, xb);
            x1 = std::max(xa, xb);
        }
        const int c0 = std::max(0, static_cast<int>(std::floor((x0 - m) / fCell)));
        const int c1 = std::min(m_iColumns - 1, static_cast<int>(std::floor((x1 + m) / fCell)));
        for (int j = c0; j <= c1; ++j)
            if (visit(static_cast<size_t>(r) * m_iColumns + (bColumnsDown ? c0 + c1 - j : j))) return true;
    }
    return false;
}

const VZ_SimpleLineNode* VZ_RingEdgeGrid::FirstHitEdge(const VZ_RingPoint& a, const VZ_RingPoint& b) const
{
    // Most edges near the segment lie wholly to one side of its line. An edge whose ends are
    // both farther to one side than the contact tolerance, with a margin for the single
    // precision of the contact test (below 1e-6 of the largest coordinate difference), can
    // neither cross the segment nor touch it away from the ends, so the test is not needed.
    const int64_t iMaxX = m_iMinX + m_iCellSize * m_iColumns, iMaxZ = m_iMinZ + m_iCellSize * m_iRows;
    const int64_t iSpan = std::max(std::max<int64_t>({iMaxX, a.x, b.x}) - std::min<int64_t>({m_iMinX, a.x, b.x}),
                                   std::max<int64_t>({iMaxZ, a.z, b.z}) - std::min<int64_t>({m_iMinZ, a.z, b.z}));
    const double ux = double(b.x) - a.x, uz = double(b.z) - a.z;
    const double fApart = (3.0 + 1e-5 * double(iSpan)) * std::sqrt(ux * ux + uz * uz);
    auto Side = [&](const VZ_RingPoint& p) { return ux * (double(p.z) - a.z) - uz * (double(p.x) - a.x); };
    const VZ_SimpleLineNode* pHit = nullptr;
    VisitCells(a, b, [&](size_t uCell) {
        for (const VZ_SimpleLineNode* n : m_xCells[uCell]) {
            const double fC = Side(*n), fD = Side(*n->next);
            if ((fC > fApart && fD > fApart) || (fC < -fApart && fD < -fApart)) continue;
            if (SegmentsCrossAwayFromEnds(a, b, *n, *n->next)) {
                pHit = n;
                return true;
            }
        }
        return false;
    });
    return pHit;
}
}  // namespace VZR
