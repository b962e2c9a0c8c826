// Axis-aligned box in world units (metres), the bounds of every entity, node and mesh.
//
// Layout: min (3 floats) then max (3 floats), 24 bytes. The empty box has min +1e30 and max
// -1e30 on every axis, so adding any point makes the box that point. A box whose min x exceeds
// its max x counts as empty for the tests that check it; the other operations apply their
// formula to whatever the box holds. A default-constructed box is empty.
//
// Corners are numbered 0..7: bit 0 takes max x, bit 1 max y, bit 2 max z (0 is min, 7 is max).
// Faces are numbered 0..5: min z, max z, min x, max x, max y, min y.
// A plain value; any thread.
#pragma once

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Plane.h"
#include "foundation/VZ_Vector2.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
inline constexpr float VZ_AABB_EMPTY = 1e30f;

class VZ_AABB {
public:
    VZ_Vector3 m_vMin;
    VZ_Vector3 m_vMax;

    constexpr VZ_AABB()
        : m_vMin(VZ_AABB_EMPTY, VZ_AABB_EMPTY, VZ_AABB_EMPTY), m_vMax(-VZ_AABB_EMPTY, -VZ_AABB_EMPTY, -VZ_AABB_EMPTY)
    {
    }
    constexpr VZ_AABB(const VZ_Vector3& vMin, const VZ_Vector3& vMax) : m_vMin(vMin), m_vMax(vMax) {}

    void Reset()
    {
        m_vMin = VZ_Vector3(VZ_AABB_EMPTY, VZ_AABB_EMPTY, VZ_AABB_EMPTY);
        m_vMax = VZ_Vector3(-VZ_AABB_EMPTY, -VZ_AABB_EMPTY, -VZ_AABB_EMPTY);
    }
    void SetEmpty() { Reset(); }

    bool IsEmptyX() const { return m_vMin.x > m_vMax.x; }

    void AddPoint(const VZ_Vector3& p)
    {
        if (p.x < m_vMin.x) m_vMin.x = p.x;
        if (p.y < m_vMin.y) m_vMin.y = p.y;
        if (p.z < m_vMin.z) m_vMin.z = p.z;
        if (p.x > m_vMax.x) m_vMax.x = p.x;
        if (p.y > m_vMax.y) m_vMax.y = p.y;
        if (p.z > m_vMax.z) m_vMax.z = p.z;
    }

    void AddBox(const VZ_AABB& o)
    {
        if (o.m_vMin.x < m_vMin.x) m_vMin.x = o.m_vMin.x;
        if (o.m_vMin.y < m_vMin.y) m_vMin.y = o.m_vMin.y;
        if (o.m_vMin.z < m_vMin.z) m_vMin.z = o.m_vMin.z;
        if (o.m_vMax.x > m_vMax.x) m_vMax.x = o.m_vMax.x;
        if (o.m_vMax.y > m_vMax.y) m_vMax.y = o.m_vMax.y;
        if (o.m_vMax.z > m_vMax.z) m_vMax.z = o.m_vMax.z;
    }

    // Larger of the mins, smaller of the maxes; the box may become empty.
    void Intersect(const VZ_AABB& o)
    {
        if (o.m_vMin.x > m_vMin.x) m_vMin.x = o.m_vMin.x;
        if (o.m_vMin.y > m_vMin.y) m_vMin.y = o.m_vMin.y;
        if (o.m_vMin.z > m_vMin.z) m_vMin.z = o.m_vMin.z;
        if (o.m_vMax.x < m_vMax.x) m_vMax.x = o.m_vMax.x;
        if (o.m_vMax.y < m_vMax.y) m_vMax.y = o.m_vMax.y;
        if (o.m_vMax.z < m_vMax.z) m_vMax.z = o.m_vMax.z;
    }

    VZ_Vector3 GetCentre() const
    {
        return {(m_vMin.x + m_vMax.x) * 0.5f, (m_vMin.y + m_vMax.y) * 0.5f, (m_vMin.z + m_vMax.z) * 0.5f};
    }
    VZ_Vector3 GetHalfExtents() const
    {
        return {(m_vMax.x - m_vMin.x) * 0.5f, (m_vMax.y - m_vMin.y) * 0.5f, (m_vMax.z - m_vMin.z) * 0.5f};
    }
    // Half the length of the diagonal.
    float GetRadius() const { return (m_vMax - m_vMin).Length() * 0.5f; }

    void Translate(const VZ_Vector3& vOffset)
    {
        m_vMin += vOffset;
        m_vMax += vOffset;
    }

    void Scale(float fFactor)
    {
        m_vMin.ScaleInPlace(fFactor);
        m_vMax.ScaleInPlace(fFactor);
    }

    void MultiplyComponents(const VZ_Vector3& v)
    {
        m_vMin = VZ_Vector3(m_vMin.x * v.x, m_vMin.y * v.y, m_vMin.z * v.z);
        m_vMax = VZ_Vector3(m_vMax.x * v.x, m_vMax.y * v.y, m_vMax.z * v.z);
    }

    // Moves min and max towards (factor < 1) or away from (factor > 1) the centre.
    void ScaleAboutCentre(float fFactor)
    {
        const VZ_Vector3 c = GetCentre();
        m_vMin = c + (m_vMin - c) * fFactor;
        m_vMax = c + (m_vMax - c) * fFactor;
    }

    // min = point + factors * (min - point), likewise max, component by component.
    void ScaleAboutPoint(const VZ_Vector3& p, const VZ_Vector3& f)
    {
        m_vMin = VZ_Vector3(p.x + f.x * (m_vMin.x - p.x), p.y + f.y * (m_vMin.y - p.y), p.z + f.z * (m_vMin.z - p.z));
        m_vMax = VZ_Vector3(p.x + f.x * (m_vMax.x - p.x), p.y + f.y * (m_vMax.y - p.y), p.z + f.z * (m_vMax.z - p.z));
    }

    // Edges included; an empty box contains nothing.
    bool ContainsPoint(const VZ_Vector3& p) const
    {
        return p.x >= m_vMin.x && p.x <= m_vMax.x && p.y >= m_vMin.y && p.y <= m_vMax.y && p.z >= m_vMin.z &&
               p.z <= m_vMax.z;
    }
    bool ContainsXZ(const VZ_Vector3& p) const { return ContainsPoint2D(p.x, p.z); }
    bool ContainsPoint2D(float x, float z) const
    {
        return x >= m_vMin.x && x <= m_vMax.x && z >= m_vMin.z && z <= m_vMax.z;
    }
    // An (x, z) pair in a ground-plane vector.
    bool ContainsPoint2D(const VZ_Vector2& xz) const { return ContainsPoint2D(xz.x, xz.y); }

    // Touching boxes overlap.
    bool Overlaps(const VZ_AABB& o) const;

    void GetCorners(VZ_Vector3 avCorners[8]) const
    {
        for (int i = 0; i < 8; ++i)
            avCorners[i] =
                VZ_Vector3((i & 1) ? m_vMax.x : m_vMin.x, (i & 2) ? m_vMax.y : m_vMin.y, (i & 4) ? m_vMax.z : m_vMin.z);
    }

    // The six face planes of the box grown by 0.01, normals inwards, in face order.
    void GetPlanes(VZ_Plane axPlanes[6]) const;

    // Slab test. False for an empty box and when the origin lies inside the box (callers that
    // need a hit from inside test ContainsPoint first). On a hit the ray parameter (in units of
    // the direction's length) goes to pfT when given.
    bool IntersectRay(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT = nullptr) const;
    // The same over the x and z range; the vectors hold (x, z).
    bool IntersectRayXZ(const VZ_Vector2& vOrigin, const VZ_Vector2& vDirection, float* pfT = nullptr) const;
    // Either end inside, or the ray from start towards end hits within [0, 1].
    bool IntersectSegment(const VZ_Vector3& vStart, const VZ_Vector3& vEnd) const;

    // Replaces the box by the axis-aligned box around it turned by a matrix without translation,
    // then moved by the offset. (A translation row in the matrix is added once, with the centre.)
    void TransformBy(const VZ_Vector3& vOffset, const VZ_Matrix& xMatrix);
    // The same with the rotation of the angles (pitch, yaw, roll) = (x, y, z) in radians.
    void RotateBy(const VZ_Vector3& vOffset, const VZ_Vector3& vAngles);
};

static_assert(sizeof(VZ_AABB) == 24, "min then max, six floats");

// Overlap (touching counts) of boxes given as separate min and max points.
inline bool AABBsOverlap(const VZ_Vector3& vMinA, const VZ_Vector3& vMaxA, const VZ_Vector3& vMinB,
                         const VZ_Vector3& vMaxB)
{
    return !(vMinA.x > vMaxB.x || vMaxA.x < vMinB.x || vMinA.y > vMaxB.y || vMaxA.y < vMinB.y || vMinA.z > vMaxB.z ||
             vMaxA.z < vMinB.z);
}

inline bool VZ_AABB::Overlaps(const VZ_AABB& o) const
{
    return AABBsOverlap(m_vMin, m_vMax, o.m_vMin, o.m_vMax);
}

// Overlap in x and z only.
inline bool BoxesOverlap2D(const VZ_AABB& a, const VZ_AABB& b)
{
    return !(a.m_vMin.x > b.m_vMax.x || a.m_vMax.x < b.m_vMin.x || a.m_vMin.z > b.m_vMax.z || a.m_vMax.z < b.m_vMin.z);
}
}  // namespace VZR
