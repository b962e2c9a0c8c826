/*
 * Measures a sphere against one triangle: a cheap reject on the plane distance, then the nearest
 * point on the face or, when the centre projects outside it, on the three edges. That point gives
 * the separation and the normal. The outputs are written only on a hit, so check the result before
 * reading them.
 */
#include "physics/VZ_SphereTriangleTest.h"

#include "physics/VZ_ContactPoint.h"
#include "physics/VZ_TriangleShape.h"

namespace VZR {
bool PointInTriangleFace(const VZ_Vector3& x, const VZ_Vector3& t0, const VZ_Vector3& t1, const VZ_Vector3& t2,
                         const VZ_Vector3& n)
{
    // E x n points out of the triangle when n follows its winding, so inside points give three
    // values <= 0, and a point on an edge counts as inside.
    const float w0 = DotVector3(x - t0, CrossVector3(t1 - t0, n));
    const float w1 = DotVector3(x - t1, CrossVector3(t2 - t1, n));
    const float w2 = DotVector3(x - t2, CrossVector3(t0 - t2, n));
    return (w0 > 0.0f && w1 > 0.0f && w2 > 0.0f) || (w0 <= 0.0f && w1 <= 0.0f && w2 <= 0.0f);
}

float ClosestPointOnSegmentSq(const VZ_Vector3& a, const VZ_Vector3& b, const VZ_Vector3& p, VZ_Vector3& vNearest)
{
    const VZ_Vector3 ab = b - a;
    const float t = DotVector3(ab, p - a);
    if (t <= 0.0f) {
        vNearest = a;
    } else {
        const float L = ab.LengthSquared();
        // L cannot be 0 in the division: equal ends give t = 0 and have already taken a.
        vNearest = t < L ? a + (t / L) * ab : b;
    }
    return (p - vNearest).LengthSquared();
}

bool SphereTriangleTest(const VZ_Vector3& c, float r, const VZ_TriangleShape& xTriangle, VZ_Vector3& vPoint,
                        VZ_Vector3& vNormal, float& fSeparation, DWORD& dwFeature)
{
    const VZ_Vector3& t0 = xTriangle.GetCorner(0);
    const VZ_Vector3& t1 = xTriangle.GetCorner(1);
    const VZ_Vector3& t2 = xTriangle.GetCorner(2);
    VZ_Vector3 n = CrossVector3(t1 - t0, t2 - t0);
    n.Normalise();
    const float s = DotVector3(n, c - t0);
    if ((s < 0.0f ? -s : s) > 2.0f * r) return false;

    VZ_Vector3 q;
    DWORD dwFound = VZ_FEATURE_FACE;
    if (PointInTriangleFace(c, t0, t1, t2, n)) {
        q = c - n * s;
    } else {
        const VZ_Vector3* apCorner[4] = {&t0, &t1, &t2, &t0};
        // Starting at r * r means only an edge strictly nearer than the radius is taken.
        float fBest = r * r;
        bool bTaken = false;
        for (int i = 0; i < 3; ++i) {
            VZ_Vector3 vNearest;
            const float fDistSq = ClosestPointOnSegmentSq(*apCorner[i], *apCorner[i + 1], c, vNearest);
            if (fDistSq < fBest) {
                fBest = fDistSq;
                q = vNearest;
                bTaken = true;
            }
        }
        if (!bTaken) return false;
        dwFound = VZ_FEATURE_EDGE;
    }

    VZ_Vector3 d = c - q;
    if (!(d.LengthSquared() < r * r)) return false;
    const float fLength = d.Length();
    // In front of the plane d cannot be zero. On the face it is zero, and behind it d points away
    // from the front, so n is used instead.
    if (s > 0.0f) {
        d.Normalise();
        vNormal = d;
    } else {
        vNormal = n;
    }
    vPoint = q;
    fSeparation = fLength - r;
    dwFeature = dwFound;
    return true;
}
}  // namespace VZR
