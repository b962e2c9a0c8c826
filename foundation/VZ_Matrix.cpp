/*
 * Builds the rotation matrices from the deterministic Sine and Cosine, and computes the
 * determinant and the inverse from one shared set of 2 x 2 minors. The rotation builders write
 * their result to out and return it, so a call can stand inside an expression. Each row of a
 * rotation is the image of one basis vector, which is the quickest way to check a sign.
 */
#include "foundation/VZ_Matrix.h"

#include <cmath>

#include "foundation/VZ_Maths.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
VZ_Matrix& VZ_Matrix::RotationX(VZ_Matrix& out, float fAngle)
{
    const float c = Cosine(fAngle);
    const float s = Sine(fAngle);
    out = VZ_Matrix(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

// The minus sign sits in the first row, unlike in RotationX and RotationZ, because the positive
// turn about y takes z to x: at 90 degrees row 2 becomes (1, 0, 0).
VZ_Matrix& VZ_Matrix::RotationY(VZ_Matrix& out, float fAngle)
{
    const float c = Cosine(fAngle);
    const float s = Sine(fAngle);
    out = VZ_Matrix(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

VZ_Matrix& VZ_Matrix::RotationZ(VZ_Matrix& out, float fAngle)
{
    const float c = Cosine(fAngle);
    const float s = Sine(fAngle);
    out = VZ_Matrix(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

VZ_Matrix& VZ_Matrix::RotationAxis(VZ_Matrix& out, const VZ_Vector3& xAxis, float fAngle)
{
    VZ_Vector3 n = xAxis;
    // Works on the copy, so the caller's axis keeps its length. The test keeps a zero axis, which
    // has no direction, out of the formula below.
    if (n.Normalise() == 0.0f) return Identity(out);
    const float c = Cosine(fAngle);
    const float s = Sine(fAngle);
    const float t = 1.0f - c;
    // For the axis (1, 0, 0) the first entry is t + c = 1 and the middle rows become (0, c, s) and
    // (0, -s, c), the same as RotationX.
    out = VZ_Matrix(t * n.x * n.x + c, t * n.x * n.y + s * n.z, t * n.x * n.z - s * n.y, 0, t * n.x * n.y - s * n.z,
                    t * n.y * n.y + c, t * n.y * n.z + s * n.x, 0, t * n.x * n.z + s * n.y, t * n.y * n.z - s * n.x,
                    t * n.z * n.z + c, 0, 0, 0, 0, 1);
    return out;
}

VZ_Matrix& VZ_Matrix::RotationYawPitchRoll(VZ_Matrix& out, float fYaw, float fPitch, float fRoll)
{
    const float cy = Cosine(fYaw), sy = Sine(fYaw);
    const float cp = Cosine(fPitch), sp = Sine(fPitch);
    const float cr = Cosine(fRoll), sr = Sine(fRoll);
    // Rz(roll) * Rx(pitch) * Ry(yaw) multiplied out.
    out = VZ_Matrix(cr * cy + sr * sp * sy, sr * cp, sr * sp * cy - cr * sy, 0, cr * sp * sy - sr * cy, cr * cp,
                    sr * sy + cr * sp * cy, 0, cp * sy, -sp, cp * cy, 0, 0, 0, 0, 1);
    return out;
}

namespace {
// The twelve 2 x 2 minors of the top and bottom row pairs, from which the determinant and every
// cofactor follow (Laplace expansion by complementary minors).
struct Minors {
    // Indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13 and 23, in both sets.
    float s0, s1, s2, s3, s4, s5;  // rows 0 and 1
    float c0, c1, c2, c3, c4, c5;  // rows 2 and 3

    explicit Minors(const VZ_Matrix& a)
    {
        const auto& m = a.m;
        s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
        s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
        s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
        s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
        s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
        s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
        c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
        c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
        c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
        c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
        c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
        c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    }

    // Each top minor meets the bottom minor of the two columns it leaves out, so the indices add
    // up to 5: s0 (columns 01) goes with c5 (columns 23).
    float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};
}  // namespace

float VZ_Matrix::Determinant(const VZ_Matrix& a)
{
    return Minors(a).Determinant();
}

bool VZ_Matrix::Inverse(VZ_Matrix& out, float* pfDeterminant, const VZ_Matrix& a)
{
    const Minors k(a);
    const float fDet = k.Determinant();
    // Written before the test, so the caller gets the value on failure too.
    if (pfDeterminant) *pfDeterminant = fDet;
    if (fDet == 0.0f || !std::isfinite(fDet)) return false;
    const float d = 1.0f / fDet;
    const auto& m = a.m;
    // Built apart from out, since out may be the same matrix as a, whose entries are read until
    // the last line.
    VZ_Matrix r;
    // Every entry is a cofactor with rows and columns exchanged, over the determinant. The first
    // two columns of the result use the bottom minors, the last two the top ones. For scaling (2,
    // 4, 8) with translation (1, 2, 3), r.m[3][0] has c1 = 0 * 3 - 1 * 8 = -8, giving 4 * -8 / 64
    // = -0.5.
    r.m[0][0] = (m[1][1] * k.c5 - m[1][2] * k.c4 + m[1][3] * k.c3) * d;
    r.m[0][1] = (-m[0][1] * k.c5 + m[0][2] * k.c4 - m[0][3] * k.c3) * d;
    r.m[0][2] = (m[3][1] * k.s5 - m[3][2] * k.s4 + m[3][3] * k.s3) * d;
    r.m[0][3] = (-m[2][1] * k.s5 + m[2][2] * k.s4 - m[2][3] * k.s3) * d;

    r.m[1][0] = (-m[1][0] * k.c5 + m[1][2] * k.c2 - m[1][3] * k.c1) * d;
    r.m[1][1] = (m[0][0] * k.c5 - m[0][2] * k.c2 + m[0][3] * k.c1) * d;
    r.m[1][2] = (-m[3][0] * k.s5 + m[3][2] * k.s2 - m[3][3] * k.s1) * d;
    r.m[1][3] = (m[2][0] * k.s5 - m[2][2] * k.s2 + m[2][3] * k.s1) * d;

    r.m[2][0] = (m[1][0] * k.c4 - m[1][1] * k.c2 + m[1][3] * k.c0) * d;
    r.m[2][1] = (-m[0][0] * k.c4 + m[0][1] * k.c2 - m[0][3] * k.c0) * d;
    r.m[2][2] = (m[3][0] * k.s4 - m[3][1] * k.s2 + m[3][3] * k.s0) * d;
    r.m[2][3] = (-m[2][0] * k.s4 + m[2][1] * k.s2 - m[2][3] * k.s0) * d;

    r.m[3][0] = (-m[1][0] * k.c3 + m[1][1] * k.c1 - m[1][2] * k.c0) * d;
    r.m[3][1] = (m[0][0] * k.c3 - m[0][1] * k.c1 + m[0][2] * k.c0) * d;
    r.m[3][2] = (-m[3][0] * k.s3 + m[3][1] * k.s1 - m[3][2] * k.s0) * d;
    r.m[3][3] = (m[2][0] * k.s3 - m[2][1] * k.s1 + m[2][2] * k.s0) * d;
    out = r;
    return true;
}
}  // namespace VZR
