/*
 * Converts rotations between matrix and quaternion form, and multiplies, normalises and
 * interpolates quaternions. The two conversions are inverses of one another: the sums and
 * differences that one reads out of the matrix are those the other writes into it, so a sign
 * changed in one must change in the other. All five functions write their result to out and return
 * it, so calls can be nested. They keep no state.
 */
#include "foundation/VZ_Quaternion.h"

#include "foundation/VZ_Maths.h"

namespace VZR {
VZ_Quaternion& QuaternionRotationMatrix(VZ_Quaternion& out, const VZ_Matrix& xM)
{
    const float(&m)[4][4] = xM.m;
    const float fTrace = m[0][0] + m[1][1] + m[2][2];
    VZ_Quaternion q;
    // The trace of a rotation matrix is 4w² - 1, so the root here is 2w and s becomes 1 / (4w). A
    // turn of 0.3 about Y has trace 2.91, giving w = 0.989, the cosine of 0.15.
    if (fTrace > 0.0f) {
        float s = SquareRoot(fTrace + 1.0f);
        q.w = s * 0.5f;
        s = 0.5f / s;
        q.x = (m[1][2] - m[2][1]) * s;
        q.y = (m[2][0] - m[0][2]) * s;
        q.z = (m[0][1] - m[1][0]) * s;
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        // With the trace at or below 0, w² is at most 1/4, so the largest of x², y² and z² is at
        // least 1/4. Choosing the largest diagonal element therefore keeps the root's argument at
        // 1 or more, and the division stays well conditioned.
        float s = SquareRoot(1.0f + m[0][0] - m[1][1] - m[2][2]);
        q.x = s * 0.5f;
        s = 0.5f / s;
        q.y = (m[0][1] + m[1][0]) * s;
        q.z = (m[0][2] + m[2][0]) * s;
        q.w = (m[1][2] - m[2][1]) * s;
    } else if (m[1][1] >= m[2][2]) {
        float s = SquareRoot(1.0f + m[1][1] - m[0][0] - m[2][2]);
        q.y = s * 0.5f;
        s = 0.5f / s;
        q.x = (m[0][1] + m[1][0]) * s;
        q.z = (m[1][2] + m[2][1]) * s;
        q.w = (m[2][0] - m[0][2]) * s;
    } else {
        float s = SquareRoot(1.0f + m[2][2] - m[0][0] - m[1][1]);
        q.z = s * 0.5f;
        s = 0.5f / s;
        q.x = (m[0][2] + m[2][0]) * s;
        q.y = (m[1][2] + m[2][1]) * s;
        q.w = (m[0][1] - m[1][0]) * s;
    }
    out = q;
    return out;
}

VZ_Matrix& MatrixRotationQuaternion(VZ_Matrix& out, const VZ_Quaternion& q)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    out = VZ_Matrix(1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f,  //
                    2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f,  //
                    2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f,  //
                    0.0f, 0.0f, 0.0f, 1.0f);
    return out;
}

VZ_Quaternion& QuaternionMultiply(VZ_Quaternion& out, const VZ_Quaternion& a, const VZ_Quaternion& b)
{
    // Hamilton product p (x) q with p = b and q = a.
    const VZ_Quaternion& p = b;
    const VZ_Quaternion& q = a;
    // r is complete before out is written, which is what lets out be a or b. Two quarter turns
    // about Y, (0, 0.707, 0, 0.707) twice, give y = 0.5 + 0.5 and w = 0.5 - 0.5, a half turn.
    const VZ_Quaternion r(p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,  //
                          p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,  //
                          p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w,  //
                          p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
    out = r;
    return out;
}

VZ_Quaternion& QuaternionNormalize(VZ_Quaternion& out, const VZ_Quaternion& q)
{
    const float fLength = SquareRoot(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (fLength == 0.0f) {
        out = q;
        return out;
    }
    const float fInv = 1.0f / fLength;
    out = VZ_Quaternion(q.x * fInv, q.y * fInv, q.z * fInv, q.w * fInv);
    return out;
}

VZ_Quaternion& QuaternionSlerp(VZ_Quaternion& out, const VZ_Quaternion& a, const VZ_Quaternion& b, float t)
{
    if (a == b) {
        // A body at rest keeps its exact orientation.
        out = a;
        return out;
    }
    float fDot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float fSignB = 1.0f;
    if (fDot < 0.0f) {
        fDot = -fDot;
        fSignB = -1.0f;
    }
    // These linear weights stand when the dot product is 0.999 or more, where the sine divisor
    // would be small.
    float fScaleA = 1.0f - t;
    float fScaleB = t;
    // At either end the weights below are exactly 1 and 0 (the sine of 0 is 0, a sine over itself
    // is 1): the end point comes without the arc's trigonometry, bit for bit the same.
    if (t == 0.0f || t == 1.0f) fScaleA = t == 0.0f ? 1.0f : 0.0f, fScaleB = t == 0.0f ? 0.0f : 1.0f;
    else if (1.0f - fDot > 0.001f) {
        const float fTheta = SafeAcos(fDot);
        // Divisions, not a shared reciprocal: t = 0 and t = 1 then give the end points exactly.
        const float fSin = Sine(fTheta);
        fScaleA = Sine((1.0f - t) * fTheta) / fSin;
        fScaleB = Sine(t * fTheta) / fSin;
    }
    // Negating b's weight blends towards -b, the same rotation on the nearer side. At t = 1 the
    // result is then -b, not b component by component.
    fScaleB *= fSignB;
    out = VZ_Quaternion(fScaleA * a.x + fScaleB * b.x, fScaleA * a.y + fScaleB * b.y, fScaleA * a.z + fScaleB * b.z,
                        fScaleA * a.w + fScaleB * b.w);
    return out;
}
}  // namespace VZR
