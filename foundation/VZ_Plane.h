// Planes (a, b, c, d) and ordered lists of them.
//
// A point p lies inside (on the positive side) when a*p.x + b*p.y + c*p.z + d >= 0. Frustum and
// box planes point their normals inwards. Plain values; any thread.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR
{
struct VZ_Plane
{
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

// An ordered list of planes in the caller's storage: the shadow volume of a frustum swept along
// the light needs at most 6 face planes and 12 silhouette edges.
class VZ_PlaneList
{
  public:
    static constexpr int kCapacity = 18;

    int Count() const { return m_iCount; }
    const VZ_Plane& operator[](int i) const { return m_axPlanes[i]; }
    const VZ_Plane* begin() const { return m_axPlanes; }
    const VZ_Plane* end() const { return m_axPlanes + m_iCount; }
    void Clear() { m_iCount = 0; }

    // False (the list unchanged) when full.
    bool Append(const VZ_Plane& xPlane)
    {
        if (m_iCount >= kCapacity)
            return false;
        m_axPlanes[m_iCount++] = xPlane;
        return true;
    }

  private:
    VZ_Plane m_axPlanes[kCapacity];
    int m_iCount = 0;
};
} // namespace VZR
