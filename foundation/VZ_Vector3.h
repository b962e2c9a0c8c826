// Three-float vector: positions, directions and extents in metres, y up, left-handed (+x east,
// +z north).
//
// A plain value type (12 bytes, no padding) that records and arrays hold directly; any thread.
// Default construction leaves the components undefined; VZ_Vector3{} is (0, 0, 0).
// The static operations write into an output that is also returned, so the output may be one of
// the inputs. Everything is inline: these sit in the inner loops of terrain, physics and picking.
#pragma once

#include <type_traits>

#include "foundation/VZ_Maths.h"
#include "foundation/VZ_Matrix.h"

namespace VZR {
struct VZ_Vector3 {
    float x, y, z;

    VZ_Vector3() = default;
    constexpr VZ_Vector3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    // Component by axis number 0, 1, 2.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    static VZ_Vector3& Add(VZ_Vector3& out, const VZ_Vector3& a, const VZ_Vector3& b)
    {
        out.x = a.x + b.x;
        out.y = a.y + b.y;
        out.z = a.z + b.z;
        return out;
    }

    static VZ_Vector3& Subtract(VZ_Vector3& out, const VZ_Vector3& a, const VZ_Vector3& b)
    {
        out.x = a.x - b.x;
        out.y = a.y - b.y;
        out.z = a.z - b.z;
        return out;
    }

    // s * v.
    static VZ_Vector3& Scale(VZ_Vector3& out, const VZ_Vector3& v, float s)
    {
        out.x = s * v.x;
        out.y = s * v.y;
        out.z = s * v.z;
        return out;
    }

    // v * (1 / s): one division, three products.
    static VZ_Vector3& DivideBy(VZ_Vector3& out, const VZ_Vector3& v, float s)
    {
        const float fInv = 1.0f / s;
        out.x = v.x * fInv;
        out.y = v.y * fInv;
        out.z = v.z * fInv;
        return out;
    }

    static VZ_Vector3& Cross(VZ_Vector3& out, const VZ_Vector3& a, const VZ_Vector3& b)
    {
        const float fX = a.y * b.z - a.z * b.y;
        const float fY = a.z * b.x - a.x * b.z;
        const float fZ = a.x * b.y - a.y * b.x;
        out.x = fX;
        out.y = fY;
        out.z = fZ;
        return out;
    }

    // p * M with the translation row, no division by w.
    static VZ_Vector3& TransformCoord(VZ_Vector3& out, const VZ_Vector3& p, const VZ_Matrix& m)
    {
        const float fX = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
        const float fY = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
        const float fZ = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
        out.x = fX;
        out.y = fY;
        out.z = fZ;
        return out;
    }

    // p * M without the translation row (a direction turned by the matrix).
    static VZ_Vector3& TransformNormal(VZ_Vector3& out, const VZ_Vector3& p, const VZ_Matrix& m)
    {
        const float fX = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0];
        const float fY = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1];
        const float fZ = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2];
        out.x = fX;
        out.y = fY;
        out.z = fZ;
        return out;
    }

    // All components exactly equal / any component differs.
    static bool Equals(const VZ_Vector3& a, const VZ_Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    static bool NotEquals(const VZ_Vector3& a, const VZ_Vector3& b) { return a.x != b.x || a.y != b.y || a.z != b.z; }

    void ScaleInPlace(float s)
    {
        x *= s;
        y *= s;
        z *= s;
    }

    float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return SquareRoot(LengthSquared()); }

    // Normalises in place and returns the former length; a zero vector is left unchanged and
    // gives 0.
    float Normalise()
    {
        const float fLength = Length();
        if (fLength != 0.0f) ScaleInPlace(1.0f / fLength);
        return fLength;
    }

    VZ_Vector3 operator+(const VZ_Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    VZ_Vector3 operator-(const VZ_Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    VZ_Vector3 operator-() const { return {-x, -y, -z}; }
    VZ_Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    VZ_Vector3& operator+=(const VZ_Vector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    VZ_Vector3& operator-=(const VZ_Vector3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    VZ_Vector3& operator*=(float s)
    {
        ScaleInPlace(s);
        return *this;
    }
    bool operator==(const VZ_Vector3& o) const { return Equals(*this, o); }
    bool operator!=(const VZ_Vector3& o) const { return NotEquals(*this, o); }
};

static_assert(std::is_trivially_copyable_v<VZ_Vector3> && std::is_trivially_default_constructible_v<VZ_Vector3>,
              "held in records, pools and arrays");
static_assert(sizeof(VZ_Vector3) == 12, "three packed floats");

inline VZ_Vector3 operator*(float s, const VZ_Vector3& v)
{
    return {s * v.x, s * v.y, s * v.z};
}

inline float DotVector3(const VZ_Vector3& a, const VZ_Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline VZ_Vector3& ScaleVector3(VZ_Vector3& out, const VZ_Vector3& v, float s)
{
    return VZ_Vector3::Scale(out, v, s);
}

inline VZ_Vector3 CrossVector3(const VZ_Vector3& a, const VZ_Vector3& b)
{
    VZ_Vector3 out;
    return VZ_Vector3::Cross(out, a, b);
}

// Unit normal of the triangle a, b, c: ((b - a) x (c - b)) normalised (zero for a degenerate
// triangle). Corners running clockwise on the map (x east, z north) give an upward normal.
inline VZ_Vector3& TriangleNormal(VZ_Vector3& out, const VZ_Vector3& a, const VZ_Vector3& b, const VZ_Vector3& c)
{
    VZ_Vector3::Cross(out, b - a, c - b);
    out.Normalise();
    return out;
}
}  // namespace VZR
