// Two-float vector for work on the ground plane.
//
// In ground-plane use x holds the world x and y holds the world z (metres). A plain value; any
// thread. Default construction leaves the components undefined; VZ_Vector2{} is (0, 0).
#pragma once

#include <type_traits>

#include "foundation/VZ_Maths.h"

namespace VZR {
struct VZ_Vector2 {
    float x, y;

    VZ_Vector2() = default;
    constexpr VZ_Vector2(float fX, float fY) : x(fX), y(fY) {}

    static bool Equals(const VZ_Vector2& a, const VZ_Vector2& b) { return a.x == b.x && a.y == b.y; }
    static bool NotEquals(const VZ_Vector2& a, const VZ_Vector2& b) { return a.x != b.x || a.y != b.y; }

    VZ_Vector2 operator+(const VZ_Vector2& o) const { return {x + o.x, y + o.y}; }
    VZ_Vector2 operator-(const VZ_Vector2& o) const { return {x - o.x, y - o.y}; }
    VZ_Vector2 operator-() const { return {-x, -y}; }
    VZ_Vector2 operator*(float s) const { return {x * s, y * s}; }
    VZ_Vector2& operator+=(const VZ_Vector2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    VZ_Vector2& operator-=(const VZ_Vector2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    VZ_Vector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    bool operator==(const VZ_Vector2& o) const { return Equals(*this, o); }
    bool operator!=(const VZ_Vector2& o) const { return NotEquals(*this, o); }
};

static_assert(std::is_trivially_copyable_v<VZ_Vector2> && std::is_trivially_default_constructible_v<VZ_Vector2>,
              "held in records, pools and arrays");

inline VZ_Vector2 operator*(float s, const VZ_Vector2& v)
{
    return {s * v.x, s * v.y};
}

inline float DotVector2(const VZ_Vector2& a, const VZ_Vector2& b)
{
    return a.x * b.x + a.y * b.y;
}

// 2D cross product a.x * b.y - a.y * b.x: positive when b lies counter-clockwise of a.
inline float CrossVector2(const VZ_Vector2& a, const VZ_Vector2& b)
{
    return a.x * b.y - a.y * b.x;
}

inline float LengthVector2(const VZ_Vector2& v)
{
    return SquareRoot(v.x * v.x + v.y * v.y);
}

// Normalises in place and returns the former length; a zero vector stays zero and gives 0.
inline float NormaliseVector2(VZ_Vector2& v)
{
    const float fLength = LengthVector2(v);
    if (fLength != 0.0f) {
        const float fInv = 1.0f / fLength;
        v.x *= fInv;
        v.y *= fInv;
    }
    return fLength;
}

// Rotates in place by an angle in radians: (x cos a - y sin a, x sin a + y cos a).
inline void RotateVector2(VZ_Vector2& v, float fAngle)
{
    const float c = Cosine(fAngle);
    const float s = Sine(fAngle);
    const float fX = v.x * c - v.y * s;
    v.y = v.x * s + v.y * c;
    v.x = fX;
}

// Angle from a to b in radians: acos of (a normalised) . b clamped to [-1, 1], negative when
// the cross product a x b is negative. b is expected to be of unit length.
inline float SignedAngle2D(const VZ_Vector2& a, const VZ_Vector2& b)
{
    VZ_Vector2 xUnit = a;
    NormaliseVector2(xUnit);
    const float fAngle = SafeAcos(DotVector2(xUnit, b));
    return CrossVector2(a, b) < 0.0f ? -fAngle : fAngle;
}
}  // namespace VZR
