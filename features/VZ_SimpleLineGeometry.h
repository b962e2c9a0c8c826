// Predicates and small constructions on the integer points of exact rings (VZ_SimpleLine).
//
// Points are in millimetres. The tolerances are in metres, applied after conversion:
// a point is near a segment's line when it lies closer than 0.001414 m to it, two points
// coincide when their squared distance is below 1.999396e-6 m^2 (at most 1 mm apart along one
// axis). Everything that decides a side of a line (windings, proper crossings, lying within a
// segment) is computed exactly on the integers, so that no coordinate size can flip a sign.
// Main thread only (no state; any thread in practice).
#pragma once

#include <cstdint>

#include "VZTypes.h"
#include "features/VZ_RingPoint.h"
#include "features/VZ_SimpleLineNode.h"

namespace VZR {
class VZ_SimpleLine;
class VZ_TriangleList;

// Codes of ClassifySegmentContact (segment AB meeting segment CD).
enum : INT {
    RING_CONTACT_A_ON_C = 0,
    RING_CONTACT_A_ON_D = 1,
    RING_CONTACT_B_ON_C = 2,
    RING_CONTACT_B_ON_D = 3,
    RING_CONTACT_A_WITHIN = 4,  // A lies within CD
    RING_CONTACT_B_WITHIN = 5,
    RING_CONTACT_C_WITHIN = 6,  // C lies within AB
    RING_CONTACT_D_WITHIN = 7,
    RING_CONTACT_CROSSING = 8,  // proper crossing, point returned
    RING_CONTACT_NONE = 9,
};

// 0 for three points on one line, 1 when the sign of
// (b.z - c.z) a.x + (c.z - a.z) b.x + (a.z - b.z) c.x is negative, 2 when positive.
INT TriangleWinding(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& c);

// True when a node of the ring other than the nodes a, b and c (compared as nodes, not as
// points) lies inside or on the triangle a, b, c of the given winding: none of the windings
// (b, a, m), (a, c, m), (c, b, m) equals that winding.
bool TriangleHoldsNode(const VZ_SimpleLineNode* a, const VZ_SimpleLineNode* b, const VZ_SimpleLineNode* c,
                       const VZ_SimpleLine& ring, INT iWinding);

// Whether the ring edge p -> q flips the inside state of (x, z) in the crossing count of
// VZ_SimpleLine::ContainsPoint: the edge spans z (its lower end included) and passes on the
// counted side. Exact.
inline bool RingEdgeFlips(const VZ_RingPoint& p, const VZ_RingPoint& q, INT x, INT z)
{
    const __int128 lhs = static_cast<__int128>(static_cast<int64_t>(q.z) - p.z) * (static_cast<int64_t>(x) - p.x);
    const __int128 rhs = static_cast<__int128>(static_cast<int64_t>(z) - p.z) * (static_cast<int64_t>(q.x) - p.x);
    if (z < q.z) return z >= p.z && lhs <= rhs;
    return z < p.z && lhs >= rhs;
}

// Squared distance in square metres, single precision.
float SquaredDistance(const VZ_RingPoint& p, const VZ_RingPoint& q);

// Any contact of segments AB and CD within the tolerances, shared end points included.
bool SegmentsTouch(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& c, const VZ_RingPoint& d);

// Contact away from the end points: an end point counts only when it is near the other line,
// lies within the other segment and coincides with neither of its ends.
bool SegmentsCrossAwayFromEnds(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& c,
                               const VZ_RingPoint& d);

// True when SegmentsCrossAwayFromEnds(a, p, c, d) holds for every point p of the box lo..hi,
// proven for the whole box at once: every such a -> p crosses c -> d, and each of the four end
// points lies farther from the other segment's line than the contact tolerance and the
// single-precision error of its test. False when that cannot be shown, not only when some
// a -> p misses c -> d.
bool SegmentsFromPointCrossSurely(const VZ_RingPoint& a, const VZ_RingPoint& lo, const VZ_RingPoint& hi,
                                  const VZ_RingPoint& c, const VZ_RingPoint& d);

// Describes how AB meets CD with up to two RING_CONTACT_* codes (unused slots hold
// RING_CONTACT_NONE); a proper crossing writes its point. Returns the number of codes.
INT ClassifySegmentContact(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& c, const VZ_RingPoint& d,
                           INT aiCodes[2], VZ_RingPoint& xPoint);

// True when AB crosses some edge of the ring that holds pStart away from the edges' ends
// (walked once around from pStart).
bool SegmentHitsRing(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_SimpleLineNode* pStart);

// Appends the triangle (p0, p1, p2) at height 0, converted to metres.
void AddGroundTriangle(VZ_TriangleList& xList, const VZ_RingPoint& p0, const VZ_RingPoint& p1, const VZ_RingPoint& p2);

// --- Shared pieces of the contact geometry ------------------------------------------------

// Which end points lie near the other segment's line; all false when the integer boxes of the
// two segments are apart by more than one unit.
struct VZ_SegmentNearness {
    bool bApart;
    bool bANearCD, bBNearCD, bCNearAB, bDNearAB;
    bool AnyNear() const { return bANearCD || bBNearCD || bCNearAB || bDNearAB; }
};

VZ_SegmentNearness MeasureSegmentNearness(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& c,
                                          const VZ_RingPoint& d);

// At most 1 mm apart along one axis (squared distance below 1.999396e-6 m^2).
bool RingPointsCoincide(const VZ_RingPoint& p, const VZ_RingPoint& q);

// (p - c).(d - c) >= 0 and |d - c|^2 >= |p - c|^2, exactly.
bool RingPointWithin(const VZ_RingPoint& p, const VZ_RingPoint& c, const VZ_RingPoint& d);

// Proper crossing of AB and CD (parallel segments never cross); the point is rounded to the
// nearest millimetre.
bool RingProperCrossing(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& c, const VZ_RingPoint& d,
                        VZ_RingPoint& xPoint);

// Exact squared distance in square millimetres, for comparisons.
unsigned __int128 RingSquaredDistanceExact(const VZ_RingPoint& p, const VZ_RingPoint& q);
}  // namespace VZR
