// VZ_Hybrid: queries along the curve. The whole-curve parameter runs from 0 at the start to 1 at
// the end, segment k of n covering [k / n, (k + 1) / n]; an open curve continues straight
// beyond its ends, 1000 m of extension making one unit. The queries read the drawn points of
// the last Rebuild and, per control point, how many drawn points its segment made.
#include "features/VZ_Hybrid.h"

#include "foundation/VZ_Geometry.h"

namespace VZR {
namespace {
// ProjectOnExtension clamps to 0..1 over this length, so a projected parameter stays between -1
// and 2; ExtensionAt scales by it without a limit.
constexpr float kExtensionLength = 1000.0f;

inline float HybridClamp01(float t)
{
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}
}  // namespace

// Measures vPoint against the straight lines between neighbouring drawn points and keeps the
// closest hit, so the result lies on the drawn line, not on the exact curve. With no segments or
// no drawn points it returns 1e30 and leaves the outputs untouched; callers test for that value
// first.
float VZ_Hybrid::NearestPointOnCurve(const VZ_Vector3& vPoint, VZ_Vector3* pvNearest, float* pfDistance,
                                     VZ_LineControlPt** ppxControlPoint, float* pfLocal) const
{
    const UINT n = SegmentCount();
    if (n == 0 || !m_pxFirstPoint) return 1e30f;
    const float fInvN = 1.0f / static_cast<float>(n);
    float fBestSq = 0.0f, fBestWhole = 1e30f;
    bool bHaveBest = false;
    const VZ_LinePoint* p = m_pxFirstPoint;
    VZ_LineControlPt* c = m_pxFirstControlPoint;
    for (UINT k = 0; k < n; ++k, c = c->m_pxNext) {
        const INT m = c->m_iCurvePointCount;
        const float fInvM = m > 0 ? 1.0f / static_cast<float>(m) : 0.0f;
        // p runs on from one control point to the next without a reset, so the stored counts must
        // belong to the same Rebuild as the drawn points.
        for (INT i = 0; i < m; ++i, p = p->next) {
            const VZ_Vector3 a = p->Position(), b = p->next->Position();
            VZ_Vector3 vOn = a;
            float t = 0.0f;
            // Two drawn points in one place give no line to project on, so a itself is the
            // candidate with t = 0.
            if (a != b) {
                t = ClosestPointOnLine(a, b, vPoint, vOn);
                if (t < 0.0f) {
                    t = 0.0f;
                    vOn = a;
                } else if (t > 1.0f) {
                    t = 1.0f;
                    vOn = b;
                }
            }
            const float fDistSq = (vOn - vPoint).LengthSquared();
            // Only a strictly smaller distance replaces the best, so on a tie the earlier line
            // stays.
            if (bHaveBest && !(fDistSq < fBestSq)) continue;
            bHaveBest = true;
            fBestSq = fDistSq;
            // With n = 4, k = 1, m = 8, i = 2 and t = 0.5, fLocal is 2.5 / 8 = 0.3125 and the
            // whole parameter 0.3125 / 4 + 1 / 4 = 0.328125.
            const float fFrom = static_cast<float>(i) * fInvM, fTo = static_cast<float>(i + 1) * fInvM;
            const float fLocal = fFrom + (fTo - fFrom) * t;
            fBestWhole = HybridClamp01(fLocal * fInvN + static_cast<float>(k) * fInvN);
            if (pvNearest) *pvNearest = vOn;
            if (pfDistance) *pfDistance = SquareRoot(fDistSq);
            if (ppxControlPoint) *ppxControlPoint = c;
            if (pfLocal) *pfLocal = fLocal;
        }
    }
    return fBestWhole;
}

// The direction points outwards, from the neighbouring drawn point through the end. With fewer
// than two drawn points there is no direction and both outputs stay as they were.
bool VZ_Hybrid::EndExtension(bool bAtEnd, VZ_Vector3& vEnd, VZ_Vector3& vDirection) const
{
    if (m_uPointCount < 2) return false;
    const VZ_LinePoint* e = bAtEnd ? m_pxLastPoint : m_pxFirstPoint;
    const VZ_LinePoint* q = bAtEnd ? e->prev : e->next;
    vEnd = e->Position();
    vDirection = vEnd - q->Position();
    vDirection.Normalise();
    return true;
}

// A point beside the extension 250 m past the end gives s = 0.25 and returns 1.25; 250 m before
// the start returns -0.25. Anything behind the end clamps to s = 0, the end itself.
float VZ_Hybrid::ProjectOnExtension(const VZ_Vector3& vPoint, bool bAtEnd, VZ_Vector3* pvNearest,
                                    VZ_Vector3* pvPerpendicular, VZ_Vector3* pvDirection) const
{
    VZ_Vector3 e, d;
    if (!EndExtension(bAtEnd, e, d)) return bAtEnd ? 1.0f : 0.0f;
    float s = 0.0f;
    VZ_Vector3 vOn = e;
    if (d != VZ_Vector3(0.0f, 0.0f, 0.0f))
        s = HybridClamp01(ClosestPointOnLine(e, e + d * kExtensionLength, vPoint, vOn));
    if (pvNearest) *pvNearest = e + d * (kExtensionLength * s);
    // A quarter turn in the XZ plane: direction (1, 0, 0) gives (0, 0, 1). The height part is
    // dropped, so a sloping direction gives a vector shorter than 1.
    if (pvPerpendicular) *pvPerpendicular = VZ_Vector3(-d.z, 0.0f, d.x);
    if (pvDirection) *pvDirection = d;
    return bAtEnd ? 1.0f + s : -s;
}

float VZ_Hybrid::ProjectPoint(const VZ_Vector3& vPoint, VZ_Vector3* pvNearest, VZ_Vector3* pvPerpendicular)
{
    return ProjectPointFrame(vPoint, pvNearest, pvPerpendicular, nullptr);
}

float VZ_Hybrid::ProjectPointFrame(const VZ_Vector3& vPoint, VZ_Vector3* pvNearest, VZ_Vector3* pvPerpendicular,
                                   VZ_Vector3* pvTangent)
{
    VZ_LineControlPt* pxControl = nullptr;
    float fLocal = 0.0f;
    VZ_Vector3 vNearest;
    const float x = NearestPointOnCurve(vPoint, &vNearest, nullptr, &pxControl, &fLocal);
    if (x >= 1e30f || !pxControl) return 0.0f;
    if (pvTangent) *pvTangent = EvaluateTangent(pxControl, fLocal);
    // On a closed curve 0 and 1 are ordinary places where the ring joins, so just an open one goes
    // on to the extension. The tangent above is the curve's own in both cases.
    if (!m_iClosed && (x == 0.0f || x == 1.0f))
        return ProjectOnExtension(vPoint, x == 1.0f, pvNearest, pvPerpendicular, nullptr);
    if (pvNearest) *pvNearest = vNearest;
    if (pvPerpendicular) *pvPerpendicular = EvaluatePerpendicular(pxControl, fLocal);
    return x;
}

float VZ_Hybrid::ProjectPointHeading(const VZ_Vector3& vPoint, VZ_Vector3* pvNearest, float* pfHeading)
{
    VZ_LineControlPt* pxControl = nullptr;
    float fLocal = 0.0f;
    VZ_Vector3 vNearest;
    const float x = NearestPointOnCurve(vPoint, &vNearest, nullptr, &pxControl, &fLocal);
    if (x >= 1e30f || !pxControl) return 0.0f;
    if (x <= 0.0f || x >= 1.0f) {
        // Starts as zero because ProjectOnExtension leaves it alone when there are fewer than two
        // drawn points.
        VZ_Vector3 d(0.0f, 0.0f, 0.0f);
        const float fParameter = ProjectOnExtension(vPoint, x >= 1.0f, pvNearest, nullptr, &d);
        if (pfHeading) *pfHeading = HeadingOf(d);
        return fParameter;
    }
    if (pvNearest) *pvNearest = vNearest;
    if (pfHeading) *pfHeading = HeadingOf(EvaluateTangent(pxControl, fLocal));
    return x;
}

// Splits a whole-curve parameter into a control point and a local one: with n = 4, x = 0.6 gives k
// = 2, a rest of 0.1 and t = 0.4.
bool VZ_Hybrid::SegmentAt(float x, const VZ_LineControlPt** ppxControl, float* pfT) const
{
    const UINT n = SegmentCount();
    if (n == 0) return false;
    const float fN = static_cast<float>(n);
    // An x below 0 lands on the start of the first segment. An x of 1 or more wraps through the
    // modulo below: with four segments and four control points, 1.25 gives k = 5, control point 1,
    // t = 0.
    INT k = static_cast<INT>(x * fN);
    if (k < 0) k = 0;
    const float fRest = x - static_cast<float>(k) / fN;
    *pfT = (fRest > 0.0f ? fRest : 0.0f) * fN;
    *ppxControl = ControlPointAt(static_cast<UINT>(k) % m_uControlPointCount);
    return true;
}

bool VZ_Hybrid::ExtensionAt(float x, VZ_Vector3* pvPoint, VZ_Vector3& vDirection) const
{
    VZ_Vector3 e;
    if (!EndExtension(x >= 1.0f, e, vDirection)) return false;
    const float l = x >= 1.0f ? x - 1.0f : -x;
    if (pvPoint) *pvPoint = e + vDirection * (kExtensionLength * l);
    return true;
}

// An open curve uses its segments strictly between 0 and 1 and the extension elsewhere, while a
// closed one goes to SegmentAt for any x. Outputs stay untouched when there is nothing to
// evaluate.
void VZ_Hybrid::EvaluateAt(VZ_Vector3* pvPoint, VZ_Vector3* pvPerpendicular, float x)
{
    const VZ_LineControlPt* c = nullptr;
    float t = 0.0f;
    if (m_iClosed || (x > 0.0f && x < 1.0f)) {
        if (!SegmentAt(x, &c, &t)) return;
        if (pvPoint) *pvPoint = EvaluateCurve(c, t);
        if (pvPerpendicular) *pvPerpendicular = EvaluatePerpendicular(c, t);
        return;
    }
    VZ_Vector3 d;
    if (ExtensionAt(x, pvPoint, d) && pvPerpendicular) *pvPerpendicular = VZ_Vector3(-d.z, 0.0f, d.x);
}

void VZ_Hybrid::EvaluateHeadingAt(VZ_Vector3* pvPoint, float* pfHeading, float x)
{
    const VZ_LineControlPt* c = nullptr;
    float t = 0.0f;
    if (x > 0.0f && x < 1.0f) {
        if (!SegmentAt(x, &c, &t)) return;
        if (pvPoint) *pvPoint = EvaluateCurve(c, t);
        if (pfHeading) *pfHeading = HeadingOf(EvaluateTangent(c, t));
        return;
    }
    VZ_Vector3 d;
    if (SegmentCount() > 0 && ExtensionAt(x, pvPoint, d) && pfHeading) *pfHeading = HeadingOf(d);
}

VZ_Vector3 VZ_Hybrid::TangentAtNearestPoint(const VZ_Vector3& vPoint) const
{
    VZ_LineControlPt* pxControl = nullptr;
    float fLocal = 0.0f;
    if (NearestPointOnCurve(vPoint, nullptr, nullptr, &pxControl, &fLocal) >= 1e30f || !pxControl)
        return VZ_Vector3(0.0f, 0.0f, 0.0f);
    return EvaluateTangent(pxControl, fLocal);
}
}  // namespace VZR
