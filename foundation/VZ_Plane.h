// Plane (a, b, c, d).
//
// A point p lies inside (on the positive side) when a*p.x + b*p.y + c*p.z + d >= 0. Frustum and
// box planes point their normals inwards. Plain values; any thread.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {
struct VZ_Plane {
    float a, b, c, d;

    VZ_Plane() = default;
    constexpr VZ_Plane(float fA, float fB, float fC, float fD) : a(fA), b(fB), c(fC), d(fD) {}

    VZ_Vector3 Normal() const { return {a, b, c}; }

    // Signed value at a point (a distance when the normal has unit length).
    float Value(const VZ_Vector3& p) const { return a * p.x + b * p.y + c * p.z + d; }

    // The plane through three points with the unit normal (p1 - p0) x (p2 - p0); a degenerate
    // triangle gives the zero normal.
    static VZ_Plane FromPoints(const VZ_Vector3& p0, const VZ_Vector3& p1, const VZ_Vector3& p2)
    {
        VZ_Vector3 n = CrossVector3(p1 - p0, p2 - p0);
        n.Normalise();
        return {n.x, n.y, n.z, -DotVector3(n, p0)};
    }

    // The plane through a point with a normal (taken as given).
    static VZ_Plane FromPointNormal(const VZ_Vector3& p, const VZ_Vector3& n)
    {
        return {n.x, n.y, n.z, -DotVector3(n, p)};
    }

    VZ_Plane Reversed() const { return {-a, -b, -c, -d}; }
};
}  // namespace VZR
