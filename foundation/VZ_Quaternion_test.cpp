/*
 * Checks the quaternion functions against rotation matrices built directly by VZ_Matrix. Results
 * are mostly turned back into matrices before comparing, because q and -q give the same matrix and
 * the sign a conversion picks then does not matter.
 */
#include "foundation/VZ_Quaternion.h"

#include <gtest/gtest.h>

#include "foundation/VZ_Vector3.h"

namespace VZR {
namespace {
void ExpectMatrixNear(const VZ_Matrix& a, const VZ_Matrix& b, float fTolerance)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], fTolerance) << r << "," << c;
}

TEST(QuaternionTest, MatrixRoundTripOverEveryBranch)
{
    // Rotations whose trace or largest diagonal element picks each branch of the conversion.
    VZ_Matrix axRotations[5];
    VZ_Matrix::RotationY(axRotations[0], 0.3f);
    // A turn of 3.0 about one axis has trace 1 + 2cos(3) = -0.98 and a diagonal element of 1 on
    // that axis, so these three pick the x, y and z branches in turn.
    VZ_Matrix::RotationX(axRotations[1], 3.0f);
    VZ_Matrix::RotationY(axRotations[2], 3.0f);
    VZ_Matrix::RotationZ(axRotations[3], 3.0f);
    VZ_Matrix::RotationYawPitchRoll(axRotations[4], 1.1f, -0.7f, 2.9f);
    for (const VZ_Matrix& xRotation : axRotations) {
        VZ_Quaternion q;
        QuaternionRotationMatrix(q, xRotation);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        VZ_Matrix xBack;
        MatrixRotationQuaternion(xBack, q);
        ExpectMatrixNear(xBack, xRotation, 1e-5f);
    }
}

TEST(QuaternionTest, MultiplyIsTheFirstRotationFollowedByTheSecond)
{
    VZ_Matrix xA, xB;
    VZ_Matrix::RotationX(xA, 0.4f);
    VZ_Matrix::RotationY(xB, 1.2f);
    VZ_Quaternion qA, qB, qAB;
    QuaternionRotationMatrix(qA, xA);
    QuaternionRotationMatrix(qB, xB);
    QuaternionMultiply(qAB, qA, qB);
    VZ_Matrix xFromQuaternion;
    MatrixRotationQuaternion(xFromQuaternion, qAB);
    // With row vectors xA * xB applies xA first, matching the argument order of
    // QuaternionMultiply.
    ExpectMatrixNear(xFromQuaternion, xA * xB, 1e-5f);
}

TEST(QuaternionTest, SlerpHitsItsEndsAndTakesTheShortArc)
{
    VZ_Matrix xA, xB;
    VZ_Matrix::RotationY(xA, 0.2f);
    VZ_Matrix::RotationY(xB, 1.4f);
    VZ_Quaternion qA, qB, q;
    QuaternionRotationMatrix(qA, xA);
    QuaternionRotationMatrix(qB, xB);
    // Exact equality holds because t = 0 uses weights of exactly 1 and 0.
    EXPECT_EQ(QuaternionSlerp(q, qA, qB, 0.0f), qA);
    QuaternionSlerp(q, qA, qB, 0.5f);
    VZ_Matrix xMid, xExpected;
    MatrixRotationQuaternion(xMid, q);
    // Halfway between 0.2 and 1.4 about one axis is 0.8. The quaternions are 0.6 apart, dot
    // product 0.825, so the sine weights are used rather than the linear ones.
    VZ_Matrix::RotationY(xExpected, 0.8f);
    ExpectMatrixNear(xMid, xExpected, 1e-5f);
    // -qB is the same rotation: the blend must not go the long way round.
    const VZ_Quaternion qNegB(-qB.x, -qB.y, -qB.z, -qB.w);
    QuaternionSlerp(q, qA, qNegB, 0.5f);
    MatrixRotationQuaternion(xMid, q);
    ExpectMatrixNear(xMid, xExpected, 1e-5f);
    // Equal rotations come back exactly.
    EXPECT_EQ(QuaternionSlerp(q, qA, qA, 0.37f), qA);
}

TEST(QuaternionTest, NormalizeLeavesZeroAlone)
{
    VZ_Quaternion q(0, 0, 0, 0);
    // Input and output are the same object here, so this also covers normalising in place.
    EXPECT_EQ(QuaternionNormalize(q, q), VZ_Quaternion(0, 0, 0, 0));
    QuaternionNormalize(q, VZ_Quaternion(0, 3, 0, 4));
    EXPECT_FLOAT_EQ(q.y, 0.6f);
    EXPECT_FLOAT_EQ(q.w, 0.8f);
}
}  // namespace
}  // namespace VZR
