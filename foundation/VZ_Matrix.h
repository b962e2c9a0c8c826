// 4 x 4 float matrix in the layout of the Direct3D maths library.
//
// Row-major, m[row][column]; points are row vectors multiplied from the left (p' = p * M), so
// the translation is the fourth row and A * B applies A first. Rotations follow the left-handed,
// y-up frame: a positive angle turns clockwise seen from the positive end of the axis towards
// the origin (RotationY(+90 deg) takes +z to +x, north to east).
// A plain value (64 bytes); any thread. Default construction leaves the entries undefined.
// Multiply, transpose and the small builders are inline; the inverse and the rotation builders
// that need trigonometry live in VZ_Matrix.cpp.
#pragma once

#include <type_traits>

namespace VZR {
struct VZ_Vector3;

struct VZ_Matrix {
    float m[4][4];

    VZ_Matrix() = default;
    constexpr VZ_Matrix(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
                        float f31, float f32, float f33, float f34, float f41, float f42, float f43, float f44)
        : m{{f11, f12, f13, f14}, {f21, f22, f23, f24}, {f31, f32, f33, f34}, {f41, f42, f43, f44}}
    {
    }

    float operator()(int iRow, int iColumn) const { return m[iRow][iColumn]; }
    float& operator()(int iRow, int iColumn) { return m[iRow][iColumn]; }

    static VZ_Matrix& Identity(VZ_Matrix& out)
    {
        out = VZ_Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
        return out;
    }

    bool IsIdentity() const
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
        return true;
    }

    // out = a * b (a applied first). out may be a or b. Each entry sums its four products in
    // column order, so the result is the same however the compiler vectorises it.
    static VZ_Matrix& Multiply(VZ_Matrix& out, const VZ_Matrix& a, const VZ_Matrix& b)
    {
        VZ_Matrix r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                r.m[i][j] =
                    a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        out = r;
        return out;
    }

    static VZ_Matrix& Transpose(VZ_Matrix& out, const VZ_Matrix& a)
    {
        VZ_Matrix r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[j][i];
        out = r;
        return out;
    }

    static VZ_Matrix& Translation(VZ_Matrix& out, float x, float y, float z)
    {
        out = VZ_Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
        return out;
    }

    static VZ_Matrix& Scaling(VZ_Matrix& out, float x, float y, float z)
    {
        out = VZ_Matrix(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
        return out;
    }

    // Rotations by an angle in radians about the x, y and z axes.
    static VZ_Matrix& RotationX(VZ_Matrix& out, float fAngle);
    static VZ_Matrix& RotationY(VZ_Matrix& out, float fAngle);
    static VZ_Matrix& RotationZ(VZ_Matrix& out, float fAngle);
    // About an axis through the origin (normalised here; a zero axis gives the identity).
    static VZ_Matrix& RotationAxis(VZ_Matrix& out, const VZ_Vector3& xAxis, float fAngle);
    // Roll about z, then pitch about x, then yaw about y: RotationZ(roll) * RotationX(pitch) *
    // RotationY(yaw).
    static VZ_Matrix& RotationYawPitchRoll(VZ_Matrix& out, float fYaw, float fPitch, float fRoll);

    static float Determinant(const VZ_Matrix& a);
    // General inverse by cofactors. Returns false (out untouched) when the determinant is 0 or
    // not finite. The determinant is written to pfDeterminant when given.
    static bool Inverse(VZ_Matrix& out, float* pfDeterminant, const VZ_Matrix& a);

    bool operator==(const VZ_Matrix& o) const
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (m[r][c] != o.m[r][c]) return false;
        return true;
    }
    bool operator!=(const VZ_Matrix& o) const { return !(*this == o); }
};

static_assert(std::is_trivially_copyable_v<VZ_Matrix> && std::is_trivially_default_constructible_v<VZ_Matrix>,
              "held in records, pools and arrays");
static_assert(sizeof(VZ_Matrix) == 64, "sixteen packed floats");

inline VZ_Matrix operator*(const VZ_Matrix& a, const VZ_Matrix& b)
{
    VZ_Matrix r;
    return VZ_Matrix::Multiply(r, a, b);
}
}  // namespace VZR
