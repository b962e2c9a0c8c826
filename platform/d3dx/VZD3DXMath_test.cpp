// The D3DX maths functions against Direct3D's conventions: row vectors, left-handed frames,
// depth 0 to 1, quaternion products in D3DX's order.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3dx/VZD3DXMath.h"

namespace {

// Single-precision pi, close enough for the tolerances used below.
constexpr float kPi = 3.14159265f;

// Compares all sixteen elements and prints row and column of a mismatch. The default tolerance
// leaves room for the rounding of a few chained float products.
void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float tolerance = 1e-5f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << r << "," << c;
}

// Treats v as a point with w = 1 and divides the result by w, so the same helper serves affine
// matrices and perspective projections.
D3DXVECTOR3 Transform(const D3DXVECTOR3& v, const D3DXMATRIX& m)
{
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

TEST(D3DXMath, RotationsTurnClockwiseSeenFromTheAxisAndComposeLeftToRight)
{
    D3DXMATRIX y, x, t, m;
    D3DXMatrixRotationY(&y, 0.5f);
    const D3DXVECTOR3 north(0, 0, 1);
    // A row vector along +z picks out the third row of the matrix, (sin, 0, cos), so a positive
    // angle turns +z towards +x.
    const D3DXVECTOR3 turned = Transform(north, y);
    EXPECT_NEAR(turned.x, std::sin(0.5f), 1e-6f);
    EXPECT_NEAR(turned.z, std::cos(0.5f), 1e-6f);
    // Rotate first, then translate.
    D3DXMatrixRotationY(&y, kPi / 2);
    D3DXMatrixTranslation(&t, 10, 0, 0);
    D3DXMatrixMultiply(&m, &y, &t);
    const D3DXVECTOR3 moved = Transform(north, m);
    // The quarter turn takes (0, 0, 1) to (1, 0, 0) and the translation adds 10. Multiplied the
    // other way round, the point would end at (1, 0, -10).
    EXPECT_NEAR(moved.x, 11.0f, 1e-5f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-5f);
    // Yaw-pitch-roll is roll, then pitch, then yaw.
    D3DXMATRIX ypr, z, expected;
    D3DXMatrixRotationYawPitchRoll(&ypr, 0.3f, 0.2f, 0.1f);
    D3DXMatrixRotationZ(&z, 0.1f);
    D3DXMatrixRotationX(&x, 0.2f);
    D3DXMatrixRotationY(&y, 0.3f);
    D3DXMatrixMultiply(&expected, &z, &x);
    // The output is also the first input here, so this step also relies on the multiply coping
    // with that overlap.
    D3DXMatrixMultiply(&expected, &expected, &y);
    ExpectMatrixNear(ypr, expected);
}

TEST(D3DXMath, InverseUndoesTheMatrixAndRefusesASingularOne)
{
    D3DXMATRIX a, s, t, m, inverse, product, identity;
    D3DXMatrixRotationYawPitchRoll(&a, 0.7f, -0.4f, 1.1f);
    D3DXMatrixScaling(&s, 2.0f, 0.5f, 3.0f);
    D3DXMatrixTranslation(&t, 4.0f, -5.0f, 6.0f);
    D3DXMatrixMultiply(&m, &s, &a);
    D3DXMatrixMultiply(&m, &m, &t);
    float determinant = 0;
    ASSERT_NE(D3DXMatrixInverse(&inverse, &determinant, &m), nullptr);
    // The scaling alone sets the determinant, 2 * 0.5 * 3 = 3; rotation and translation each
    // contribute a factor of 1.
    EXPECT_NEAR(determinant, 3.0f, 1e-4f);
    D3DXMatrixMultiply(&product, &m, &inverse);
    ExpectMatrixNear(product, *D3DXMatrixIdentity(&identity), 1e-5f);
    // A zero scale on y flattens space and makes the determinant 0, so there is no inverse and
    // null is returned. The determinant pointer is optional, as the null argument shows.
    D3DXMatrixScaling(&s, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(D3DXMatrixInverse(&inverse, nullptr, &s), nullptr);
}

TEST(D3DXMath, QuaternionsMatchTheirMatricesAndMultiplyInD3DXOrder)
{
    D3DXMATRIX a, b, ab, fromQuaternion;
    D3DXMatrixRotationYawPitchRoll(&a, 0.4f, 0.1f, -0.2f);
    D3DXMatrixRotationX(&b, 0.9f);
    D3DXQUATERNION qa, qb, qab;
    D3DXQuaternionRotationMatrix(&qa, &a);
    D3DXQuaternionRotationMatrix(&qb, &b);
    // The comparison goes back through matrices because q and -q stand for the same rotation;
    // comparing components would depend on the sign chosen.
    D3DXMatrixRotationQuaternion(&fromQuaternion, &qa);
    ExpectMatrixNear(fromQuaternion, a);
    // Multiply (qa, qb) is the rotation qa followed by qb: the matrix a * b.
    D3DXQuaternionMultiply(&qab, &qa, &qb);
    D3DXMatrixMultiply(&ab, &a, &b);
    D3DXMatrixRotationQuaternion(&fromQuaternion, &qab);
    ExpectMatrixNear(fromQuaternion, ab);
    // Hamilton: i * j = k, so Multiply(j, i) = k.
    const D3DXQUATERNION i(1, 0, 0, 0), j(0, 1, 0, 0);
    D3DXQUATERNION k;
    D3DXQuaternionMultiply(&k, &j, &i);
    // The swapped call, Multiply(i, j), would give -1 here, so the sign pins down the operand
    // order.
    EXPECT_FLOAT_EQ(k.z, 1.0f);
}

TEST(D3DXMath, SlerpTakesTheShorterArc)
{
    D3DXMATRIX r;
    D3DXQUATERNION from(0, 0, 0, 1), to, half, expected;
    // D3DXMatrixRotationY returns its output pointer, which lets the call be nested.
    D3DXQuaternionRotationMatrix(&to, D3DXMatrixRotationY(&r, 1.0f));
    D3DXQuaternionSlerp(&half, &from, &to, 0.5f);
    D3DXQuaternionRotationMatrix(&expected, D3DXMatrixRotationY(&r, 0.5f));
    // Half of a turn by 1 radian is a turn by 0.5, whose quaternion has y = sin(0.25), about
    // 0.247, and w = cos(0.25), about 0.969.
    EXPECT_NEAR(half.y, expected.y, 1e-6f);
    EXPECT_NEAR(half.w, expected.w, 1e-6f);
    const D3DXQUATERNION negated(-to.x, -to.y, -to.z, -to.w);  // the same rotation
    // The dot product of the two ends is now negative, so slerp has to flip the second end. The
    // positive y expected below also shows that the sign follows the first end.
    D3DXQuaternionSlerp(&half, &from, &negated, 0.5f);
    EXPECT_NEAR(half.y, expected.y, 1e-6f);
    D3DXQUATERNION unit;
    const D3DXQUATERNION long_(0, 3, 0, 4);
    D3DXQuaternionNormalize(&unit, &long_);
    // The length of (0, 3, 0, 4) is 5, so y becomes 3 / 5.
    EXPECT_FLOAT_EQ(unit.y, 0.6f);
}

TEST(D3DXMath, ProjectionsMapTheFrustumToDirect3DClipSpace)
{
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 eye(0, 10, 0), at(0, 10, 5), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // The eye looks along +z without any turn, so the view only subtracts the eye position: (1,
    // 12, 7) becomes (1, 2, 7).
    const D3DXVECTOR3 ahead = Transform(D3DXVECTOR3(1, 12, 7), view);
    EXPECT_NEAR(ahead.x, 1.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 2.0f, 1e-5f);
    EXPECT_NEAR(ahead.z, 7.0f, 1e-5f);
    // The angle is the vertical one: tan(45 degrees) = 1 gives a y scale of 1, and aspect 2 halves
    // the x scale. Depth runs from 0 at z = 1 to 1 at z = 100.
    D3DXMatrixPerspectiveFovLH(&projection, kPi / 2, 2.0f, 1.0f, 100.0f);
    EXPECT_NEAR(Transform(D3DXVECTOR3(0, 0, 1), projection).z, 0.0f, 1e-6f);
    EXPECT_NEAR(Transform(D3DXVECTOR3(0, 0, 100), projection).z, 1.0f, 1e-6f);
    EXPECT_NEAR(Transform(D3DXVECTOR3(0, 10, 10), projection).y, 1.0f, 1e-5f);  // 45 degrees up
    EXPECT_NEAR(Transform(D3DXVECTOR3(20, 0, 10), projection).x, 1.0f, 1e-5f);  // aspect 2
    D3DXMatrixOrthoOffCenterLH(&projection, 2, 6, -1, 3, 0.5f, 10.5f);
    // The right, bottom and far limits of the box together, so each coordinate must land on an
    // edge of clip space.
    const D3DXVECTOR3 corner = Transform(D3DXVECTOR3(6, -1, 10.5f), projection);
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, -1.0f, 1e-6f);
    EXPECT_NEAR(corner.z, 1.0f, 1e-6f);
    D3DXMatrixOrthoLH(&projection, 4, 2, 0, 10);
    // The volume is 4 wide and centred on the axis, so x = 2 is its right edge.
    EXPECT_NEAR(Transform(D3DXVECTOR3(2, 1, 5), projection).x, 1.0f, 1e-6f);
}

TEST(D3DXMath, PlanesAndReflection)
{
    D3DXPLANE plane;
    const D3DXVECTOR3 a(0, 2, 0), b(0, 2, 1), c(1, 2, 0);
    D3DXPlaneFromPoints(&plane, &a, &b, &c);  // (b - a) x (c - a) = +y
    EXPECT_FLOAT_EQ(plane.b, 1.0f);
    // d is minus the dot product of the normal and a point of the plane, here -(1 * 2).
    EXPECT_FLOAT_EQ(plane.d, -2.0f);
    D3DXMATRIX mirror;
    const D3DXPLANE water(0, 2, 0, -6);  // y = 3, not normalised
    D3DXMatrixReflect(&mirror, &water);
    const D3DXVECTOR3 reflected = Transform(D3DXVECTOR3(1, 5, 2), mirror);
    // Mirrored at y = 3, height 5 becomes 2 * 3 - 5 = 1. Without normalising the plane inside
    // D3DXMatrixReflect the result would be off.
    EXPECT_NEAR(reflected.y, 1.0f, 1e-5f);
    EXPECT_NEAR(reflected.x, 1.0f, 1e-5f);
    // A plane moved up by 1: transform by the inverse transpose of the translation.
    D3DXMATRIX move, inverse, inverseTranspose;
    D3DXMatrixTranslation(&move, 0, 1, 0);
    D3DXMatrixInverse(&inverse, nullptr, &move);
    D3DXMatrixTranspose(&inverseTranspose, &inverse);
    D3DXPLANE moved;
    D3DXPlaneTransform(&moved, &plane, &inverseTranspose);
    // The plane y = 2 has become y = 3, and d holds the negated height.
    EXPECT_FLOAT_EQ(moved.d, -3.0f);
}

TEST(D3DXMath, SplinesPassThroughTheirKeys)
{
    // Each key is the one before plus 3 on every axis. The curve runs only between v1 and v2; v0
    // and v3 shape its tangents.
    const D3DXVECTOR3 v0(-2, -1, 0), v1(1, 2, 3), v2(4, 5, 6), v3(7, 8, 9);
    D3DXVECTOR3 out;
    D3DXVec3CatmullRom(&out, &v0, &v1, &v2, &v3, 0.0f);
    EXPECT_FLOAT_EQ(out.y, 2.0f);
    D3DXVec3CatmullRom(&out, &v0, &v1, &v2, &v3, 1.0f);
    EXPECT_FLOAT_EQ(out.z, 6.0f);
    D3DXVec3CatmullRom(&out, &v0, &v1, &v2, &v3, 0.5f);  // evenly spaced keys: a straight line
    EXPECT_FLOAT_EQ(out.x, 2.5f);
    const D3DXVECTOR3 t(0, 0, 0);
    // With zero tangents only the two end points count, and at 0.5 each weighs one half: (1 + 4) /
    // 2 = 2.5.
    D3DXVec3Hermite(&out, &v1, &t, &v2, &t, 0.5f);
    EXPECT_FLOAT_EQ(out.x, 2.5f);
    D3DXVec3Hermite(&out, &v1, &t, &v2, &t, 1.0f);
    EXPECT_FLOAT_EQ(out.y, 5.0f);
}

}  // namespace
