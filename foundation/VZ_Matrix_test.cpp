/*
 * Checks the matrix type against hand-computed products, inverses and rotations, together with the
 * vector transforms that consume it. Integer and power-of-two inputs are compared exactly; results
 * that involve trigonometry or division by other numbers go through a tolerance. The cases also
 * pin down the conventions callers depend on: row vectors, left factor first, left-handed turns.
 */
#include "foundation/VZ_Matrix.h"

#include <gtest/gtest.h>

#include "foundation/VZ_Vector3.h"
#include "foundation/VZ_Vector4.h"

namespace VZR {
namespace {
void ExpectNear(const VZ_Matrix& a, const VZ_Matrix& b, float fTolerance)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], fTolerance) << "entry " << r << "," << c;
}

TEST(VZ_Matrix, MultiplyRowVectorsAppliesLeftFirst)
{
    const VZ_Matrix a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const VZ_Matrix b(2, 0, 1, 0, 0, 3, 0, 0, 1, 0, 4, 0, 1, 2, 3, 1);
    VZ_Matrix c;
    VZ_Matrix::Multiply(c, a, b);
    // The first entry is 1 * 2 + 2 * 0 + 3 * 1 + 4 * 1 = 9.
    EXPECT_EQ(c, VZ_Matrix(9, 14, 25, 4, 25, 34, 57, 8, 41, 54, 89, 12, 57, 74, 121, 16));

    // In place, and the translation row moves points after the scaling.
    VZ_Matrix s, t;
    VZ_Matrix::Scaling(s, 2, 3, 4);
    VZ_Matrix::Translation(t, 10, 20, 30);
    // The output is also the left operand. The point (1, 1, 1) is scaled to (2, 3, 4) and then
    // moved to (12, 23, 34); the opposite order would give (22, 63, 124).
    VZ_Matrix::Multiply(s, s, t);
    VZ_Vector3 p;
    VZ_Vector3::TransformCoord(p, VZ_Vector3(1, 1, 1), s);
    EXPECT_EQ(p, VZ_Vector3(12, 23, 34));
}

TEST(VZ_Matrix, TransposeAndIdentity)
{
    const VZ_Matrix a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    VZ_Matrix t;
    VZ_Matrix::Transpose(t, a);
    EXPECT_EQ(t, VZ_Matrix(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
    VZ_Matrix i;
    EXPECT_TRUE(VZ_Matrix::Identity(i).IsIdentity());
    EXPECT_EQ(a * i, a);
}

TEST(VZ_Matrix, InverseOfHandComputedMatrices)
{
    // Scale then translate: exact in binary.
    const VZ_Matrix a(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1);
    VZ_Matrix inv;
    float fDet = 0;
    ASSERT_TRUE(VZ_Matrix::Inverse(inv, &fDet, a));
    // 2 * 4 * 8. The divisions are by a power of two, so the inverse can be compared exactly; its
    // last row is the translation undone after scaling: -1/2, -2/4, -3/8.
    EXPECT_EQ(fDet, 64.0f);
    EXPECT_EQ(inv, VZ_Matrix(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, -0.5f, -0.5f, -0.375f, 1));

    // det 9; inverse = adjugate / 9.
    const VZ_Matrix b(4, 7, 2, 0, 3, 6, 1, 0, 2, 5, 3, 0, 0, 0, 0, 1);
    ASSERT_TRUE(VZ_Matrix::Inverse(inv, &fDet, b));
    // 4 * (18 - 5) - 7 * (9 - 2) + 2 * (15 - 12) = 52 - 49 + 6 = 9.
    EXPECT_FLOAT_EQ(fDet, 9.0f);
    ExpectNear(inv,
               VZ_Matrix(13 / 9.f, -11 / 9.f, -5 / 9.f, 0, -7 / 9.f, 8 / 9.f, 2 / 9.f, 0, 3 / 9.f, -6 / 9.f, 3 / 9.f, 0,
                         0, 0, 0, 1),
               1e-6f);

    // A general matrix times its inverse.
    const VZ_Matrix g(3, -1, 2, 5, 0.5f, 4, -2, 1, 7, 0, 1, -3, 2, 2, -1, 6);
    // The determinant pointer is optional.
    ASSERT_TRUE(VZ_Matrix::Inverse(inv, nullptr, g));
    VZ_Matrix i;
    // This call also fills i, which the next line needs. Both orders are tried, so the result must
    // serve as a right and a left inverse.
    ExpectNear(g * inv, VZ_Matrix::Identity(i), 1e-5f);
    ExpectNear(inv * g, i, 1e-5f);
}

TEST(VZ_Matrix, SingularMatrixHasNoInverse)
{
    // The second row is twice the first, so every minor of the top pair is exactly 0 and the
    // determinant is 0 with no rounding.
    const VZ_Matrix a(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 1, 1);
    // Known contents, and a determinant starting at 1, show that a failed call leaves the matrix
    // alone yet still writes the determinant.
    VZ_Matrix inv(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    const VZ_Matrix before = inv;
    float fDet = 1;
    EXPECT_FALSE(VZ_Matrix::Inverse(inv, &fDet, a));
    EXPECT_EQ(fDet, 0.0f);
    EXPECT_EQ(inv, before);
}

TEST(VZ_Matrix, RotationsFollowTheLeftHandedConvention)
{
    // A float cannot hold pi/2 exactly, so the cosine is about -4e-8, not 0, and the results are
    // compared within a tolerance.
    const float q = VZ_HALF_PI;
    VZ_Matrix m;
    VZ_Vector3 p;
    struct Case {
        // 0, 1 and 2 select the x, y and z axis.
        int iAxis;
        VZ_Vector3 vIn, vOut;
    } const aCases[] = {
        {1, {0, 0, 1}, {1, 0, 0}},                              // yaw: north turns to east
        {1, {1, 0, 0}, {0, 0, -1}}, {0, {0, 1, 0}, {0, 0, 1}},  // pitch: up turns to north
        {0, {0, 0, 1}, {0, -1, 0}}, {2, {1, 0, 0}, {0, 1, 0}},  // roll: east turns to up
        {2, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : aCases) {
        if (c.iAxis == 0) VZ_Matrix::RotationX(m, q);
        if (c.iAxis == 1) VZ_Matrix::RotationY(m, q);
        if (c.iAxis == 2) VZ_Matrix::RotationZ(m, q);
        VZ_Vector3::TransformCoord(p, c.vIn, m);
        EXPECT_NEAR(p.x, c.vOut.x, 1e-6f);
        EXPECT_NEAR(p.y, c.vOut.y, 1e-6f);
        EXPECT_NEAR(p.z, c.vOut.z, 1e-6f);
    }
}

TEST(VZ_Matrix, AxisAndYawPitchRollAgreeWithTheBasicRotations)
{
    VZ_Matrix a, b;
    VZ_Matrix::RotationAxis(a, VZ_Vector3(3, 0, 0), 0.7f);  // axis normalised
    VZ_Matrix::RotationX(b, 0.7f);
    ExpectNear(a, b, 1e-7f);
    VZ_Matrix::RotationAxis(a, VZ_Vector3(0, 0, 0), 0.7f);
    EXPECT_TRUE(a.IsIdentity());

    const float fYaw = 0.3f, fPitch = -0.2f, fRoll = 1.1f;
    VZ_Matrix y, x, z;
    VZ_Matrix::RotationY(y, fYaw);
    VZ_Matrix::RotationX(x, fPitch);
    VZ_Matrix::RotationZ(z, fRoll);
    VZ_Matrix::RotationYawPitchRoll(a, fYaw, fPitch, fRoll);
    // The product reads left to right in order of application: roll, pitch, yaw.
    ExpectNear(a, z * x * y, 1e-6f);
    // A pure rotation keeps volume and handedness.
    EXPECT_NEAR(VZ_Matrix::Determinant(a), 1.0f, 1e-6f);
}

TEST(VZ_Matrix, VectorTransforms)
{
    // The fourth column is not (0, 0, 0, 1), so a division by w would change the first result: w
    // would be 4 + 16 + 36 + 16 = 72.
    const VZ_Matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    VZ_Vector3 p;
    // x' = x m00 + y m10 + z m20 + m30, no division by w.
    EXPECT_EQ(VZ_Vector3::TransformCoord(p, VZ_Vector3(1, 2, 3), m), VZ_Vector3(51, 58, 65));
    // With w = 2 the translation row counts twice: 1 + 10 + 27 + 2 * 13 = 64, against 51 above.
    VZ_Vector4 v;
    EXPECT_EQ(VZ_Vector4::Transform(v, VZ_Vector4(1, 2, 3, 2), m), VZ_Vector4(64, 72, 80, 88));
}
}  // namespace
}  // namespace VZR
