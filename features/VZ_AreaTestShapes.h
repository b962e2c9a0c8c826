// Shapes and region checks shared by the area geometry tests (tests only).
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "features/VZ_SimpleLine.h"
#include "features/VZ_TriangleList.h"

namespace VZR::AreaTest {
using Points = std::vector<VZ_RingPoint>;

inline void Fill(VZ_SimpleLine& xRing, const Points& xPoints)
{
    for (const VZ_RingPoint& p : xPoints) xRing.AddPoint(p);
}

inline Points PointsOf(const VZ_SimpleLine& xRing)
{
    Points xPoints;
    const VZ_SimpleLineNode* n = xRing.GetHead();
    for (UINT i = 0; i < xRing.GetCount(); ++i, n = n->next) xPoints.push_back(*n);
    return xPoints;
}

// Axis-aligned rectangle of winding 1: (x0, z0), (x0, z1), (x1, z1), (x1, z0).
inline Points Rectangle(INT x0, INT z0, INT x1, INT z1)
{
    return {{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}};
}

inline Points Reversed(Points xPoints)
{
    return Points(xPoints.rbegin(), xPoints.rend());
}

// Twice the signed area, in mm^2 (negative for winding 1).
inline double TwiceSignedArea(const Points& xPoints)
{
    double dSum = 0.0;
    for (size_t i = 0; i < xPoints.size(); ++i) {
        const VZ_RingPoint& a = xPoints[i];
        const VZ_RingPoint& b = xPoints[(i + 1) % xPoints.size()];
        dSum += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
    }
    return dSum;  // equal to the rings' sum of x * (next.z - prev.z)
}

// Fixed small generator so that the cases are the same everywhere.
class Random {
public:
    explicit Random(uint32_t uSeed) : m_uState(uSeed) {}
    uint32_t Next()
    {
        m_uState = m_uState * 1664525u + 1013904223u;
        return m_uState >> 8;
    }
    // In [lo, hi].
    INT Range(INT lo, INT hi) { return lo + static_cast<INT>(Next() % static_cast<uint32_t>(hi - lo + 1)); }

private:
    uint32_t m_uState;
};

// A simple star-shaped polygon of winding 1 around a centre.
inline Points RandomStar(Random& xRandom, INT cx, INT cz, INT iMinRadius, INT iMaxRadius, int iCount)
{
    std::vector<double> xAngles;
    for (int i = 0; i < iCount; ++i)
        xAngles.push_back((i + 0.1 + 0.8 * (xRandom.Next() % 1000) / 1000.0) * 6.283185307179586 / iCount);
    Points xPoints;
    for (double a : xAngles) {
        const double r = xRandom.Range(iMinRadius, iMaxRadius);
        const VZ_RingPoint p{cx + static_cast<INT>(std::lround(r * std::cos(a))),
                             cz + static_cast<INT>(std::lround(r * std::sin(a)))};
        if (xPoints.empty() || !SamePoint(xPoints.back(), p)) xPoints.push_back(p);
    }
    return TwiceSignedArea(xPoints) < 0.0 ? xPoints : Reversed(xPoints);
}

// Distance from a point to a segment, in mm.
inline double DistanceToSegment(double px, double pz, const VZ_RingPoint& a, const VZ_RingPoint& b)
{
    const double dx = static_cast<double>(b.x) - a.x, dz = static_cast<double>(b.z) - a.z;
    const double wx = px - a.x, wz = pz - a.z;
    const double dd = dx * dx + dz * dz;
    double t = dd > 0.0 ? (wx * dx + wz * dz) / dd : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    const double ex = wx - t * dx, ez = wz - t * dz;
    return std::sqrt(ex * ex + ez * ez);
}

inline double DistanceToRing(double px, double pz, const Points& xRing)
{
    double d = 1e300;
    for (size_t i = 0; i < xRing.size(); ++i)
        d = std::min(d, DistanceToSegment(px, pz, xRing[i], xRing[(i + 1) % xRing.size()]));
    return d;
}

// Every ring of a result with three points or more: the ring itself and its pieces, down the
// levels.
inline void CollectAreas(const VZ_SimpleLine& xRing, std::vector<const VZ_SimpleLine*>& xAreas)
{
    if (xRing.GetCount() >= 3) xAreas.push_back(&xRing);
    for (size_t i = 0; i < xRing.GetPieceCount(); ++i) CollectAreas(*xRing.GetPiece(i), xAreas);
}

inline double TriangleListArea(const VZ_TriangleList& xList)
{
    double dSum = 0.0;
    for (const VZ_TriangleRecord* t = xList.GetFirst(); t; t = t->next) {
        const VZ_Vector3* c = t->corners;
        dSum += 0.5 * ((static_cast<double>(c[1].x) - c[0].x) * (static_cast<double>(c[2].z) - c[0].z) -
                       (static_cast<double>(c[1].z) - c[0].z) * (static_cast<double>(c[2].x) - c[0].x));
    }
    return dSum;
}
}  // namespace VZR::AreaTest
