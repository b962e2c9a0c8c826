// The sphere-against-triangle measure that the sphere and capsule handlers share, with its two
// helpers. Centre and triangle are in one frame (the frame of the body that holds the triangle);
// the outputs are in that frame. Units: world units. The triangle must have non-zero area (the
// collision mesh refuses degenerate triangles; terrain fans have positive area). Any thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_TriangleShape;

// True when the sphere touches the triangle: the nearest point of the triangle (on the face,
// feature 0, or on an edge or corner, feature 1), the normal towards the centre (the face
// normal when the centre lies on or behind the face), and the separation |centre - point| - r.
// No contact at a distance of exactly r.
bool SphereTriangleTest(const VZ_Vector3& vCentre, float fRadius, const VZ_TriangleShape& xTriangle, VZ_Vector3& vPoint,
                        VZ_Vector3& vNormal, float& fSeparation, DWORD& dwFeature);

// True when the point lies inside the triangle's three edge planes: (x - S) . (E x n) all > 0
// or all <= 0.
bool PointInTriangleFace(const VZ_Vector3& x, const VZ_Vector3& t0, const VZ_Vector3& t1, const VZ_Vector3& t2,
                         const VZ_Vector3& n);

// Squared distance from p to the segment a-b; the nearest point goes to vNearest.
float ClosestPointOnSegmentSq(const VZ_Vector3& a, const VZ_Vector3& b, const VZ_Vector3& p, VZ_Vector3& vNearest);
}  // namespace VZR
