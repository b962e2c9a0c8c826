// Geometry tests shared by the physics, the editor's picking, the terrain, the area geometry and
// the renderer: rays, segments, triangles, spheres, cylinders, planes and frustums.
//
// Units are metres, y up, left-handed; ground-plane functions take VZ_Vector2 holding (x, z).
// Ray parameters are in units of the direction's length (directions need not be unit length
// unless a function says so). The tolerances are part of each function's contract: callers on
// different machines must get the same answers. Nothing allocates; any thread.
#pragma once

#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Plane.h"
#include "foundation/VZ_PlaneList.h"
#include "foundation/VZ_Vector2.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
// Returned by the ray tests that give a parameter when they miss.
inline constexpr float VZ_NO_HIT = 1e30f;

// (x, y, z) -> (r, polar angle from +y, azimuth): polar = acos(y / r) clamped, azimuth =
// asin(z / sqrt(x^2 + z^2)) clamped, pi - azimuth when x < 0. Where an angle is undefined (r = 0,
// or a point on the y axis) it is 0.
VZ_Vector3& CartesianToSpherical(VZ_Vector3& out, const VZ_Vector3& p);
// (r, polar, azimuth) -> (r sin polar cos azimuth, r cos polar, r sin polar sin azimuth).
VZ_Vector3& SphericalToVector(VZ_Vector3& out, float fRadius, float fPolar, float fAzimuth);

// The ray against the plane y = 0 or y = height. False when the direction's y is 0 or the
// parameter is negative; otherwise the point and (when given) the parameter.
bool IntersectRayGround(const VZ_Vector3& vOrigin, const VZ_Vector3& vDir, VZ_Vector3& vPoint, float* pfT = nullptr);
bool IntersectRayHorizontalPlane(const VZ_Vector3& vOrigin, const VZ_Vector3& vDir, VZ_Vector3& vPoint, float fHeight,
                                 float* pfT = nullptr);

// t = n.(p0 - origin) / n.dir; VZ_NO_HIT (point untouched) when n.dir is 0. The point is written
// for negative t too.
float IntersectRayPlane(const VZ_Vector3& vOrigin, const VZ_Vector3& vDir, const VZ_Vector3& vPlanePoint,
                        const VZ_Vector3& vNormal, VZ_Vector3& vPoint);

// Two-sided Moller-Trumbore with a tolerance of 0.001 on the barycentric limits; a miss when
// |det| < 0.00001. t is written on a hit and may be negative (behind the origin).
bool IntersectRayTriangle(const VZ_Vector3& vOrigin, const VZ_Vector3& vDir, const VZ_Vector3& v0, const VZ_Vector3& v1,
                          const VZ_Vector3& v2, float& fT);

// The smaller root, negative when the origin is inside; VZ_NO_HIT on a miss.
float IntersectRaySphere(const VZ_Vector3& vOrigin, const VZ_Vector3& vDir, const VZ_Vector3& vCentre, float fRadius);

// A capped cylinder of the given length centred on centre along the axis (normalised here).
// The direction must have unit length: its axial component decides the parallel and
// perpendicular cases. The smallest hit parameter goes to pfT when given.
bool IntersectRayCylinder(const VZ_Vector3& vOrigin, const VZ_Vector3& vDir, float* pfT, const VZ_Vector3& vCentre,
                          const VZ_Vector3& vAxis, float fLength, float fRadius);

// Ray (t >= 0) against a segment (parameter in [0, 1]) on the ground plane. False when they are
// parallel. On a hit the ray parameter and the point origin + t * direction.
bool IntersectRaySegment2D(const VZ_Vector2& vOrigin, const VZ_Vector2& vDir, const VZ_Vector2& vStart,
                           const VZ_Vector2& vEnd, float& fT, VZ_Vector2& vPoint);

// How two ground-plane segments a and b meet.
enum VZ_SegmentMeeting {
    VZ_SEGMENTS_CROSS = 1,      // proper crossing inside both
    VZ_SEGMENTS_IDENTICAL = 2,  // same end points, either order
    VZ_SEGMENTS_OVERLAP = 3,    // collinear with a partial overlap (point 0, 0)
    VZ_SEGMENTS_TOUCH = 4,      // meet at an end point; see m_iEndCode
};

struct VZ_SegmentIntersection {
    VZ_Vector2 m_vPoint;  // (x, z) of the meeting
    int m_iKind;          // VZ_SegmentMeeting
    bool m_bA0OnB, m_bA1OnB, m_bB0OnA, m_bB1OnA;
    int m_iCount;  // number of the four flags set
    // For a touch: 1 a0 = b0, 2 a0 = b1, 3 a1 = b0, 4 a1 = b1, 5 a0 inside b, 6 a1 inside b,
    // 7 b0 inside a, 8 b1 inside a.
    int m_iEndCode;
};

// False when the segments do not meet; otherwise true with the record filled.
bool IntersectSegments2D(const VZ_Vector2& a0, const VZ_Vector2& a1, const VZ_Vector2& b0, const VZ_Vector2& b1,
                         VZ_SegmentIntersection& xResult);

// p equals a or b, or lies exactly on the line through them within the segment.
bool PointOnSegment2D(const VZ_Vector2& p, const VZ_Vector2& a, const VZ_Vector2& b);

// Projection of p on the line through a and b: returns t, writes a + t (b - a). The segment
// version clamps t to [0, 1]. a and b must differ.
float ClosestPointOnLine(const VZ_Vector3& a, const VZ_Vector3& b, const VZ_Vector3& p, VZ_Vector3& vPoint);
float ClosestPointOnLine2D(const VZ_Vector2& a, const VZ_Vector2& b, const VZ_Vector2& p, VZ_Vector2& vPoint);
float ClosestPointOnSegment(const VZ_Vector3& a, const VZ_Vector3& b, const VZ_Vector3& p, VZ_Vector3& vPoint);

// Nearest point to p on the edges of the triangle a, b, c. The feature: 0, 1, 2 for the corners
// a, b, c; 3, 4, 5 for the inside of the edges ab, bc, ca.
VZ_Vector3& ClosestPointOnTriangleEdges(const VZ_Vector3& p, const VZ_Vector3& a, const VZ_Vector3& b,
                                        const VZ_Vector3& c, VZ_Vector3& vPoint, int& iFeature);

// Counter-clockwise triangle (cross products >= 0); points on an edge are inside.
bool PointInTriangle2D(const VZ_Vector2& p, const VZ_Vector2& a, const VZ_Vector2& b, const VZ_Vector2& c);

// For each edge s -> e of the triangle, (p - s) . ((e - s) x direction) <= tolerance.
bool PointInTrianglePrism(const VZ_Vector3& p, const VZ_Vector3& v0, const VZ_Vector3& v1, const VZ_Vector3& v2,
                          const VZ_Vector3& vDir, float fTolerance);

// Cuts a triangle with a plane; writes 0 to 3 points (a segment's two points in no fixed order;
// three for a triangle lying in the plane) and returns their number.
int IntersectPlaneTriangle(const VZ_Vector3& vPlanePoint, const VZ_Vector3& vNormal, const VZ_Vector3& v0,
                           const VZ_Vector3& v1, const VZ_Vector3& v2, VZ_Vector3 avPoints[3]);

enum VZ_BoxClass {
    VZ_BOX_OUTSIDE = 0,
    VZ_BOX_INSIDE = 1,
    VZ_BOX_CROSSING = 2,
};

// A box (centre, half extents) against inward-facing planes: outside as soon as one plane has
// it wholly behind; crossing when some plane cuts it; otherwise inside. Touching from inside is
// inside.
int ClassifyBoxFrustum(const VZ_Plane axPlanes[6], const VZ_Vector3& vCentre, const VZ_Vector3& vHalf);
int ClassifyBoxPlanes(const VZ_PlaneList& xPlanes, const VZ_Vector3& vCentre, const VZ_Vector3& vHalf);

// Planes of the volume a frustum sweeps along the light: the frustum planes (in face order)
// whose normals point against the light, then one plane per silhouette edge through the edge
// and the light direction, facing the inside point. The corners are numbered as box corners.
void BuildLightSweptPlanes(const VZ_Plane axFrustum[6], const VZ_Vector3& vInside, const VZ_Vector3 avCorners[8],
                           const VZ_Vector3& vLightDir, VZ_PlaneList& xOut);
}  // namespace VZR
