/*
 * Builds and combines matrices, quaternions, vectors and planes in plain scalar arithmetic. Most
 * matrix builders work out their terms and hand them to one row-by-row writer, and the camera and
 * plane code shares a few small vector helpers. Inputs are read before the output is written,
 * which is what lets a caller pass the same object as both. Nothing is kept between calls. Zero
 * lengths are caught where a vector, quaternion or plane is normalised, but the projection
 * builders divide by their ranges as given.
 */
#include "platform/d3dx/VZD3DXMath.h"

#include <cmath>

namespace {

// Takes the elements row by row: index 12 (m41) lands in m[3][0], so a translation is the last
// four arguments.
void Set(D3DXMATRIX* out, float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
         float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
{
    const float values[16] = {m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44};
    for (int i = 0; i < 16; ++i) out->m[i / 4][i % 4] = values[i];
}

float Dot(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

D3DXVECTOR3 Cross(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

D3DXVECTOR3 Subtract(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z);
}

D3DXVECTOR3 Normalised(const D3DVECTOR& v)
{
    const float length = std::sqrt(Dot(v, v));
    // A zero vector stays zero instead of becoming NaN. Parallel edges or a parallel up vector
    // reach this case through their cross product.
    if (length == 0.0f) return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return D3DXVECTOR3(v.x / length, v.y / length, v.z / length);
}

}  // namespace

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut)
{
    Set(pOut, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2)
{
    // The product is gathered in a local because pOut may be pM1 or pM2, whose elements are still
    // needed for later rows.
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = pM1->m[i][0] * pM2->m[0][j] + pM1->m[i][1] * pM2->m[1][j] + pM1->m[i][2] * pM2->m[2][j] +
                        pM1->m[i][3] * pM2->m[3][j];
    *pOut = r;
    return pOut;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM)
{
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = pM->m[j][i];
    *pOut = r;
    return pOut;
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, float* pDeterminant, const D3DXMATRIX* pM)
{
    // Cofactors from the 2 x 2 minors of the upper and lower row pairs.
    const float(&a)[4][4] = pM->m;
    // The s terms come from rows 0 and 1, the c terms from rows 2 and 3, and each is used several
    // times below. For diag(2, 4, 5, 1), s0 = 8 and c5 = 5, the other products vanish and det =
    // 40; r.m[0][0] is then 4 * 5 / 40 = 0.5.
    const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1], s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3], s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3], s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3], c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2], c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2], c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Written before the test below, so the caller receives the determinant even when no inverse
    // is returned.
    if (pDeterminant != nullptr) *pDeterminant = det;
    if (det == 0.0f || !std::isfinite(det)) return nullptr;
    const float inv = 1.0f / det;
    D3DXMATRIX r;
    r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * inv;
    r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * inv;
    r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * inv;
    r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * inv;
    r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * inv;
    r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * inv;
    r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * inv;
    r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * inv;
    r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * inv;
    r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * inv;
    r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * inv;
    r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * inv;
    r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * inv;
    r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * inv;
    r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * inv;
    r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * inv;
    *pOut = r;
    return pOut;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z)
{
    Set(pOut, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* pOut, float sx, float sy, float sz)
{
    Set(pOut, sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* pOut, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // At a quarter turn c = 0 and s = 1, so row 1 becomes (0, 0, 1): +y goes to +z.
    Set(pOut, 1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* pOut, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // The signs sit the other way from the X and Z versions because the cycle runs z to x: at a
    // quarter turn +z goes to +x, and +x to -z.
    Set(pOut, c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* pOut, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Set(pOut, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* pOut, float yaw, float pitch, float roll)
{
    D3DXMATRIX z, x, y;
    D3DXMatrixRotationZ(&z, roll);
    D3DXMatrixRotationX(&x, pitch);
    D3DXMatrixRotationY(&y, yaw);
    // The angles arrive by value, so pOut can hold the partial product; the second call reads it
    // as an input and relies on the multiply's local result.
    D3DXMatrixMultiply(pOut, &z, &x);
    return D3DXMatrixMultiply(pOut, pOut, &y);
}

D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* pOut, const D3DXQUATERNION* pQ)
{
    // Expects a unit quaternion, as nothing is divided by its length here. With z = w = 0.7071 and
    // x = y = 0, row 0 becomes (0, 1, 0), the same quarter turn as D3DXMatrixRotationZ.
    const float x = pQ->x, y = pQ->y, z = pQ->z, w = pQ->w;
    Set(pOut, 1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0, 2.0f * (x * y - z * w),
        1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0, 2.0f * (x * z + y * w), 2.0f * (y * z - x * w),
        1.0f - 2.0f * (x * x + y * y), 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp)
{
    // The camera axes form the columns, and the last row moves the eye to the origin. With the eye
    // at (0, 0, -5), looking at the origin with y up, the axes are the world's own and the last
    // row is (0, 0, 5), so the origin lies 5 ahead. An eye equal to the target, or an up vector
    // along the view, gives zero axes.
    const D3DXVECTOR3 zaxis = Normalised(Subtract(*pAt, *pEye));
    const D3DXVECTOR3 xaxis = Normalised(Cross(*pUp, zaxis));
    // No normalising needed: zaxis and xaxis are perpendicular and of unit length, so their cross
    // product is too.
    const D3DXVECTOR3 yaxis = Cross(zaxis, xaxis);
    Set(pOut, xaxis.x, yaxis.x, zaxis.x, 0, xaxis.y, yaxis.y, zaxis.y, 0, xaxis.z, yaxis.z, zaxis.z, 0,
        -Dot(xaxis, *pEye), -Dot(yaxis, *pEye), -Dot(zaxis, *pEye), 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fovy, float aspect, float zn, float zf)
{
    const float yScale = 1.0f / std::tan(fovy / 2.0f);
    const float xScale = yScale / aspect;
    // The 1 in row 2 copies view z into w for the later divide. With zn = 1 and zf = 3 the depth
    // terms are 1.5 and -1.5: z = 1 gives 0, z = 3 gives 3 / 3 = 1, and z = 2 gives 1.5 / 2 =
    // 0.75, so depth is not linear. zn and zf must differ.
    Set(pOut, xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
    return pOut;
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* pOut, float w, float h, float zn, float zf)
{
    // Here w stays 1, so depth is linear: (z - zn) / (zf - zn).
    Set(pOut, 2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, 1.0f / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, float l, float r, float b, float t, float zn, float zf)
{
    // The last row shifts the box's centre to the origin. With l = 0, r = 800, b = 600, t = 0, x =
    // 0 maps to -1 and x = 800 to 1, while y = 0 maps to 1 and y = 600 to -1.
    Set(pOut, 2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, 1.0f / (zf - zn), 0, (l + r) / (l - r),
        (t + b) / (b - t), zn / (zn - zf), 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixReflect(D3DXMATRIX* pOut, const D3DXPLANE* pPlane)
{
    D3DXPLANE p;
    D3DXPlaneNormalize(&p, pPlane);
    // Moves a point back by twice its signed distance along the normal. For the plane (0, 1, 0,
    // -2), y = 5 becomes -5 + 4 = -1. A plane with a zero normal normalises to zeros and yields
    // the identity.
    Set(pOut, 1.0f - 2.0f * p.a * p.a, -2.0f * p.a * p.b, -2.0f * p.a * p.c, 0, -2.0f * p.a * p.b,
        1.0f - 2.0f * p.b * p.b, -2.0f * p.b * p.c, 0, -2.0f * p.a * p.c, -2.0f * p.b * p.c, 1.0f - 2.0f * p.c * p.c, 0,
        -2.0f * p.a * p.d, -2.0f * p.b * p.d, -2.0f * p.c * p.d, 1);
    return pOut;
}

D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* pOut, const D3DXMATRIX* pM)
{
    const float(&m)[4][4] = pM->m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    D3DXQUATERNION q;
    // Each branch divides by four times the component it takes from the diagonal, so the choice
    // keeps that component away from zero. A half turn about x, diag(1, -1, -1), has trace -1; the
    // first formula would divide by zero, while the x branch gets s = 4 and q = (1, 0, 0, 0). The
    // matrix must be a pure rotation, without scale.
    if (trace > 0.0f) {
        const float s = 2.0f * std::sqrt(trace + 1.0f);
        q = D3DXQUATERNION((m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s, 0.25f * s);
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        const float s = 2.0f * std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]);
        q = D3DXQUATERNION(0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] - m[2][1]) / s);
    } else if (m[1][1] >= m[2][2]) {
        const float s = 2.0f * std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]);
        q = D3DXQUATERNION((m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[2][0] - m[0][2]) / s);
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]);
        q = D3DXQUATERNION((m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[0][1] - m[1][0]) / s);
    }
    *pOut = q;
    return pOut;
}

D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ1, const D3DXQUATERNION* pQ2)
{
    // The operands are swapped to apply pQ1 first, and copied so that pOut may be either of them.
    const D3DXQUATERNION a = *pQ2, b = *pQ1;  // Hamilton product a * b
    *pOut =
        D3DXQUATERNION(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                       a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
    return pOut;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ)
{
    const float length = std::sqrt(pQ->x * pQ->x + pQ->y * pQ->y + pQ->z * pQ->z + pQ->w * pQ->w);
    if (length == 0.0f) {
        *pOut = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 0.0f);
        return pOut;
    }
    *pOut = D3DXQUATERNION(pQ->x / length, pQ->y / length, pQ->z / length, pQ->w / length);
    return pOut;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ1, const D3DXQUATERNION* pQ2, float t)
{
    // For unit inputs this is the cosine of the angle between them. A quaternion and its negative
    // are the same rotation, so a negative dot is handled by flipping the second weight.
    float dot = pQ1->x * pQ2->x + pQ1->y * pQ2->y + pQ1->z * pQ2->z + pQ1->w * pQ2->w;
    float sign = 1.0f;
    if (dot < 0.0f) {
        dot = -dot;
        sign = -1.0f;  // the shorter way round
    }
    float from = 1.0f - t, to = t;
    // Nearly equal inputs keep the linear weights, since sinTheta would be close to zero; this
    // also keeps a dot rounded above 1 out of acos. Otherwise, at 90 degrees and t = 0.5, both
    // weights are 0.7071.
    if (1.0f - dot > 0.001f) {
        const float theta = std::acos(dot);
        const float sinTheta = std::sin(theta);
        from = std::sin((1.0f - t) * theta) / sinTheta;
        to = std::sin(t * theta) / sinTheta;
    }
    to *= sign;
    *pOut = D3DXQUATERNION(from * pQ1->x + to * pQ2->x, from * pQ1->y + to * pQ2->y, from * pQ1->z + to * pQ2->z,
                           from * pQ1->w + to * pQ2->w);
    return pOut;
}

D3DXVECTOR3* D3DXVec3CatmullRom(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV0, const D3DXVECTOR3* pV1,
                                const D3DXVECTOR3* pV2, const D3DXVECTOR3* pV3, float s)
{
    const float s2 = s * s, s3 = s2 * s;
    auto axis = [&](float p0, float p1, float p2, float p3) {
        // At s = 0 this leaves p1, and at s = 1 the terms cancel down to p2. The slope at p1 is
        // (p2 - p0) / 2, so neighbouring segments join smoothly.
        return 0.5f * (2.0f * p1 + (p2 - p0) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                       (3.0f * p1 - p0 - 3.0f * p2 + p3) * s3);
    };
    *pOut = D3DXVECTOR3(axis(pV0->x, pV1->x, pV2->x, pV3->x), axis(pV0->y, pV1->y, pV2->y, pV3->y),
                        axis(pV0->z, pV1->z, pV2->z, pV3->z));
    return pOut;
}

D3DXVECTOR3* D3DXVec3Hermite(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pT1, const D3DXVECTOR3* pV2,
                             const D3DXVECTOR3* pT2, float s)
{
    const float s2 = s * s, s3 = s2 * s;
    // h1 and h3 weight the end points and sum to 1; h2 and h4 weight the tangents. At s = 0.5 they
    // are 0.5, 0.125, 0.5 and -0.125.
    const float h1 = 2.0f * s3 - 3.0f * s2 + 1.0f, h2 = s3 - 2.0f * s2 + s;
    const float h3 = -2.0f * s3 + 3.0f * s2, h4 = s3 - s2;
    *pOut = D3DXVECTOR3(h1 * pV1->x + h2 * pT1->x + h3 * pV2->x + h4 * pT2->x,
                        h1 * pV1->y + h2 * pT1->y + h3 * pV2->y + h4 * pT2->y,
                        h1 * pV1->z + h2 * pT1->z + h3 * pV2->z + h4 * pT2->z);
    return pOut;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    const float x = pV->x, y = pV->y, z = pV->z;
    const float(&m)[4][4] = pM->m;
    *pOut = D3DXVECTOR4(
        x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0], x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1],
        x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2], x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3]);
    return pOut;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, pV, pM);
    // A w of zero is replaced by 1, so such a point comes back undivided rather than infinite.
    const float w = r.w != 0.0f ? r.w : 1.0f;
    *pOut = D3DXVECTOR3(r.x / w, r.y / w, r.z / w);
    return pOut;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    // The result is not renormalised, so scale in the matrix changes its length.
    const float x = pV->x, y = pV->y, z = pV->z;
    const float(&m)[4][4] = pM->m;
    *pOut = D3DXVECTOR3(x * m[0][0] + y * m[1][0] + z * m[2][0], x * m[0][1] + y * m[1][1] + z * m[2][1],
                        x * m[0][2] + y * m[1][2] + z * m[2][2]);
    return pOut;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2, const D3DXVECTOR3* pV3)
{
    // The order of the points picks the side: (0, 0, 0), (1, 0, 0), (0, 1, 0) give +z, and
    // swapping the last two gives -z. Points on one line give a zero plane.
    const D3DXVECTOR3 normal = Normalised(Cross(Subtract(*pV2, *pV1), Subtract(*pV3, *pV1)));
    *pOut = D3DXPLANE(normal.x, normal.y, normal.z, -Dot(normal, *pV1));
    return pOut;
}

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* pOut, const D3DXPLANE* pP)
{
    // Only the normal sets the length, but d is divided as well so the plane stays put: (0, 2, 0,
    // -4) becomes (0, 1, 0, -2), still y = 2.
    const float length = std::sqrt(pP->a * pP->a + pP->b * pP->b + pP->c * pP->c);
    if (length == 0.0f) {
        *pOut = D3DXPLANE(0.0f, 0.0f, 0.0f, 0.0f);
        return pOut;
    }
    *pOut = D3DXPLANE(pP->a / length, pP->b / length, pP->c / length, pP->d / length);
    return pOut;
}

D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* pOut, const D3DXPLANE* pP, const D3DXMATRIX* pM)
{
    // To move the plane y = 2 up by 3, the inverse transpose has -3 in m[1][3], so (0, 1, 0, -2)
    // becomes (0, 1, 0, -5). The result is not renormalised.
    const float a = pP->a, b = pP->b, c = pP->c, d = pP->d;
    const float(&m)[4][4] = pM->m;
    *pOut = D3DXPLANE(
        a * m[0][0] + b * m[1][0] + c * m[2][0] + d * m[3][0], a * m[0][1] + b * m[1][1] + c * m[2][1] + d * m[3][1],
        a * m[0][2] + b * m[1][2] + c * m[2][2] + d * m[3][2], a * m[0][3] + b * m[1][3] + c * m[2][3] + d * m[3][3]);
    return pOut;
}
