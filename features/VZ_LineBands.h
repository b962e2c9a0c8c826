// The segments of a closed line's ring filed in bands of z, for VZ_Line::ContainsPoint: a
// point's crossing test visits only the segments filed in its band, where the plain test walks
// the whole ring. A segment that does not span the point's z never counts a crossing, and each
// segment filed keeps its ends in ring order, so the count keeps its parity and the answer is
// the same bit for bit, on vertices, on edges and between them.
//
// Owner: the line, which fills it at its first test after a change of points and clears it on
// every change. It copies the points. Main thread only.
#pragma once

#include <vector>

#include "VZTypes.h"

namespace VZR {
struct VZ_LinePoint;

class VZ_LineBands {
public:
    // Where the segment (x0, z0)-(x1, z1), which crosses the row z, meets it: each step rounded
    // to single precision (the build never contracts or widens), so every caller gets the same
    // bits.
    static float CrossingX(float x0, float z0, float x1, float z1, float z)
    {
        const float fProduct = (z - z0) * (x1 - x0);
        const float fQuotient = fProduct / (z1 - z0);
        return x0 + fQuotient;
    }
    // Whether the ray from (x, z) toward +x counts the segment from (x0, z0) to (x1, z1): the
    // segment spans z (one end below it, the other not) and the point lies at or left of both
    // the crossing and the segment's greater x.
    static bool CountsCrossing(float x0, float z0, float x1, float z1, float x, float z)
    {
        if ((z0 < z) == (z1 < z)) return false;
        if (x > (x0 < x1 ? x1 : x0)) return false;
        return x <= CrossingX(x0, z0, x1, z1, z);
    }

    bool IsFilled() const { return m_eState == State::Filled; }
    bool IsCleared() const { return m_eState == State::Cleared; }
    // Files the ring of uCount points from pxFirst. A ring with a coordinate that is not finite
    // is not filed (IsFilled stays false until Clear) and its owner walks the ring instead.
    void Fill(const VZ_LinePoint* pxFirst, UINT uCount);
    void Clear();
    // Whether the ray from the point toward +x counts an odd number of the ring's segments;
    // only while filled.
    bool OddCrossings(float x, float z) const;

private:
    struct Segment {
        float fX0, fZ0, fX1, fZ1;
    };
    enum class State {
        Cleared,
        Filled,
        Unfiled,  // a coordinate is not finite
    };
    size_t Band(float z) const;

    State m_eState = State::Cleared;
    float m_fMinZ = 0.0f, m_fMaxZ = 0.0f;  // the ring's z range
    float m_fBandsPerMetre = 0.0f;
    size_t m_uBands = 1;
    std::vector<UINT> m_xBandStart;  // per band, into m_xSegments; one more at the end
    std::vector<Segment> m_xSegments;
};
}  // namespace VZR
