// VZ_SimpleLine::ContainsPoint for many points against one large ring: the ring's edges filed
// in bands of z, so a point is tested only against the edges whose z range meets its band.
// An edge that does not span a point's z never flips its state, so the answer is the same bit
// for bit.
//
// Owner: the caller; it copies the points, so the ring may change or go afterwards (the answers
// stay those of the ring as it was). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "VZTypes.h"
#include "features/VZ_RingPoint.h"

namespace VZR {
class VZ_SimpleLine;

class VZ_RingContainment {
public:
    explicit VZ_RingContainment(const VZ_SimpleLine& xRing);
    bool Contains(INT x, INT z) const;

private:
    struct Edge {
        VZ_RingPoint p, q;
    };
    bool m_bClosed = false;
    int64_t m_iMinZ = 0, m_iMaxZ = -1, m_iBandHeight = 1;
    std::vector<UINT> m_xBandStart;  // per band, into m_xEdges; one more at the end
    std::vector<Edge> m_xEdges;
};
}  // namespace VZR
