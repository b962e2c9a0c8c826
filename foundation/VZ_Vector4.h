// Four-float vector (x, y, z, w): homogeneous points and the rows of a matrix.
// A plain value; any thread. Default construction leaves the components undefined.
#pragma once

#include <type_traits>

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
struct VZ_Vector4 {
    float x, y, z, w;

    VZ_Vector4() = default;
    constexpr VZ_Vector4(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}
    constexpr VZ_Vector4(const VZ_Vector3& v, float fW) : x(v.x), y(v.y), z(v.z), w(fW) {}

    // v * M over all four rows. out may be v.
    static VZ_Vector4& Transform(VZ_Vector4& out, const VZ_Vector4& v, const VZ_Matrix& m)
    {
        float r[4];
        for (int j = 0; j < 4; ++j) r[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + v.w * m.m[3][j];
        out = VZ_Vector4(r[0], r[1], r[2], r[3]);
        return out;
    }

    bool operator==(const VZ_Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const VZ_Vector4& o) const { return !(*this == o); }
};

static_assert(std::is_trivially_copyable_v<VZ_Vector4> && std::is_trivially_default_constructible_v<VZ_Vector4>,
              "held in records, pools and arrays");
static_assert(sizeof(VZ_Vector4) == 16, "four packed floats");
}  // namespace VZR
