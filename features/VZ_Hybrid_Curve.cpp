// VZ_Hybrid: the curve through the control points, its sampling into drawn points, and the ray
// test by which the editor picks control points and curve segments.
#include "features/VZ_Hybrid.h"

#include "foundation/VZ_Geometry.h"

namespace VZR {
namespace {
// The four Catmull-Rom points of the segment that starts at P1; open ends repeat.
struct SegmentPoints {
    VZ_Vector3 p0, p1, p2, p3;
};

// The control points form a ring, so the neighbours are read first and the wrap is undone
// afterwards for an open curve. With open points A, B, C the segment at A uses A, A, B, C and the
// one at B uses A, B, C, C. Without this the ends would bend towards the opposite end of the line.
SegmentPoints PointsOf(const VZ_LineControlPt* pxP1, const VZ_LineControlPt* pxFirst, INT iClosed)
{
    SegmentPoints s;
    s.p1 = pxP1->GetPosition();
    s.p0 = pxP1->m_pxPrev->GetPosition();
    s.p2 = pxP1->m_pxNext->GetPosition();
    s.p3 = pxP1->m_pxNext->m_pxNext->GetPosition();
    if (iClosed) return s;
    const VZ_LineControlPt* pxLast = pxFirst->m_pxPrev;
    if (pxP1 == pxFirst) s.p0 = s.p1;
    if (pxP1 == pxLast) {
        s.p2 = s.p3 = s.p1;
    } else if (pxP1->m_pxNext == pxLast) {
        s.p3 = s.p2;
    }
    return s;
}

inline float Clamp01(float t)
{
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

bool RayMeetsBox(const VZ_AABB& xBox, const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection)
{
    const VZ_Vector3& a = xBox.m_vMin;
    const VZ_Vector3& b = xBox.m_vMax;
    // An origin inside the box counts as a hit without asking the box's own ray test.
    const bool bInside = a.x <= vOrigin.x && vOrigin.x <= b.x && a.y <= vOrigin.y && vOrigin.y <= b.y &&
                         a.z <= vOrigin.z && vOrigin.z <= b.z;
    return bInside || xBox.IntersectRay(vOrigin, vDirection);
}
}  // namespace

VZ_Vector3 VZ_Hybrid::EvaluateCurve(const VZ_LineControlPt* pxP1, float t) const
{
    t = Clamp01(t);
    const SegmentPoints s = PointsOf(pxP1, m_pxFirstControlPoint, m_iClosed);
    const float t2 = t * t, t3 = t2 * t;
    // Gives p1 at t = 0 and p2 at t = 1. At t = 0.5 it is (9 p1 + 9 p2 - p0 - p3) / 16: with outer
    // points at 0 and inner ones at 10 that is 11.25, so the curve can bulge past its control
    // points. The corner flag is not looked at here; callers handle straight segments themselves.
    return (s.p1 * 2.0f + (s.p2 - s.p0) * t + (s.p0 * 2.0f - s.p1 * 5.0f + s.p2 * 4.0f - s.p3) * t2 +
            (s.p1 * 3.0f - s.p0 - s.p2 * 3.0f + s.p3) * t3) *
           0.5f;
}

VZ_Vector3 VZ_Hybrid::EvaluateTangent(const VZ_LineControlPt* pxP1, float t) const
{
    t = Clamp01(t);
    const SegmentPoints s = PointsOf(pxP1, m_pxFirstControlPoint, m_iClosed);
    const float t2 = t * t;
    // Derivative of EvaluateCurve by t, not normalised: (p2 - p0) / 2 at the start and (p3 - p1) /
    // 2 at the end, so neighbouring smooth segments meet without a kink.
    return (s.p0 * (-3.0f * t2 + 4.0f * t - 1.0f) + s.p1 * (9.0f * t2 - 10.0f * t) +
            s.p2 * (-9.0f * t2 + 8.0f * t + 1.0f) + s.p3 * (3.0f * t2 - 2.0f * t)) *
           0.5f;
}

VZ_Vector3 VZ_Hybrid::EvaluatePerpendicular(const VZ_LineControlPt* pxP1, float t) const
{
    VZ_Vector3 v = EvaluateTangent(pxP1, t);
    // The height takes part in the normalising, so the result has unit length only where the curve
    // runs level: a tangent of (0.6, 0.8, 0) gives (0, 0, 0.6).
    v.Normalise();
    return VZ_Vector3(-v.z, 0.0f, v.x);
}

float HeadingOf(const VZ_Vector3& vVector)
{
    VZ_Vector2 d(vVector.x, vVector.z);
    NormaliseVector2(d);
    // The arc cosine of the z share gives 0 to pi, and the sign of x picks the side: (-1, 0, 0)
    // gives -pi/2, while straight back along -z gives +pi.
    const float fAngle = SafeAcos(d.y);
    return d.x < 0.0f ? -fAngle : fAngle;
}

// --- Rebuild ----------------------------------------------------------------------------------------------

void VZ_Hybrid::Rebuild(INT iFlag)
{
    // The control points' links refer to the drawn points cleared here, so the loop resets them
    // all, even where no segment starts. Each segment adds its start and inner samples but not its
    // end, which the next segment supplies. Two open smooth segments at 8 steps with nothing
    // dropped make 8 + 8 + 1 = 17 points, with index ranges 0 to 8 and 8 to 16, end excluded.
    VZ_Line::ClearPoints();
    const UINT uSegments = SegmentCount();
    VZ_LineControlPt* c = m_pxFirstControlPoint;
    for (UINT k = 0; k < m_uControlPointCount; ++k, c = c->m_pxNext) {
        c->m_iCurvePointCount = 0;
        c->m_iFirstCurveIndex = c->m_iEndCurveIndex = -1;
        c->m_pxFirstCurvePoint = nullptr;
        if (k >= uSegments) continue;
        c->m_iFirstCurveIndex = static_cast<INT>(m_uPointCount);
        if (c->m_iCorner) {
            c->m_pxFirstCurvePoint = AddPoint(c->GetPosition());
            if (c->m_pxFirstCurvePoint) ++c->m_iCurvePointCount;
        } else {
            VZ_LinePoint* pxLast = AddPoint(EvaluateCurve(c, 0.0f));
            c->m_pxFirstCurvePoint = pxLast;
            if (pxLast) ++c->m_iCurvePointCount;
            // A step count read from a file is bounded here: the record keeps its value.
            const UINT uSteps = m_uSegmentSteps < kMaxSegmentSteps ? m_uSegmentSteps : kMaxSegmentSteps;
            // A step count of 0 or 1 leaves just the start point, so the segment is drawn
            // straight.
            for (UINT i = 1; i < uSteps; ++i) {
                const VZ_Vector3 s = EvaluateCurve(c, static_cast<float>(i) / static_cast<float>(uSteps));
                // Measured from the last kept sample, so short steps add up: at 0.04 m spacing on
                // a straight run, 0.04 and 0.08 are dropped and 0.12 is kept.
                if (m_iDropNearSamples && pxLast && (s - pxLast->Position()).LengthSquared() <= kNearSampleSq) continue;
                VZ_LinePoint* pxAdded = AddPoint(s);
                if (!pxAdded) break;
                pxLast = pxAdded;
                ++c->m_iCurvePointCount;
            }
        }
        c->m_iEndCurveIndex = static_cast<INT>(m_uPointCount);
    }
    // The point before the first in the ring is the last one, which closes off the final segment
    // of an open curve.
    if (!m_iClosed && m_pxFirstControlPoint) AddPoint(m_pxFirstControlPoint->m_pxPrev->GetPosition());
    VZ_Line::Rebuild(iFlag);
    // Dependents are told last, so that they read the finished points.
    NotifyDependents(LINE_NOTIFY_REBUILT, this, nullptr);
}

// --- Picking ---------------------------------------------------------------------------------------------

VZ_Entity* VZ_Hybrid::RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag)
{
    // Cleared before any early return, so a miss leaves no pick from an earlier ray. Handles are
    // tried first, then, depending on the role, either the pieces of the curve or the ground.
    m_iPointPicked = 0;
    m_pxPickedControlPoint = nullptr;
    VZ_AABB xGrown = m_xBounds;
    xGrown.m_vMin.x -= 6.0f;
    xGrown.m_vMin.z -= 6.0f;
    xGrown.m_vMax.x += 6.0f;
    xGrown.m_vMax.z += 6.0f;
    if (!RayMeetsBox(xGrown, vOrigin, vDirection)) return nullptr;
    if (!IsLocked()) {
        VZ_LineControlPt* c = m_pxFirstControlPoint;
        for (UINT i = 0; i < m_uControlPointCount; ++i, c = c->m_pxNext) {
            // The first handle hit in ring order wins, not the nearest.
            if (VZ_Entity* pxHit = c->RayIntersect(vOrigin, vDirection, pfT, iFlag)) return pxHit;
        }
    }
    if (m_iRole >= LINE_ROLE_RAISED_POINTS && m_iRole <= LINE_ROLE_FINE_STEP) {
        // The cylinder test wants a unit direction; its parameter is scaled back.
        VZ_Vector3 vUnit = vDirection;
        const float fLength = vUnit.Normalise();
        if (fLength == 0.0f) return nullptr;
        VZ_Entity* pxResult = nullptr;
        const UINT uSegments = SegmentCount();
        VZ_LineControlPt* c = m_pxFirstControlPoint;
        for (UINT k = 0; k < uSegments; ++k, c = c->m_pxNext) {
            const float h = ControlPointHandleSize(c->GetPosition());
            VZ_AABB xBox;
            xBox.AddPoint(c->GetPosition());
            xBox.AddPoint(c->m_pxNext->GetPosition());
            xBox.m_vMin -= VZ_Vector3(h, h, h);
            xBox.m_vMax += VZ_Vector3(h, h, h);
            if (!RayMeetsBox(xBox, vOrigin, vDirection)) continue;
            auto TestPiece = [&](const VZ_Vector3& a, const VZ_Vector3& b) {
                VZ_Vector3 vAxis = b - a;
                const float fPiece = vAxis.Length();
                // A piece between coincident points has no axis for the cylinder.
                if (fPiece == 0.0f) return;
                float t = 0.0f;
                if (!IntersectRayCylinder(vOrigin, vUnit, &t, (a + b) * 0.5f, vAxis, fPiece, h)) return;
                m_pxPickedControlPoint = c;
                m_iPointPicked = 1;
                m_vPickPosition = vOrigin + vUnit * t;
                // With a direction of length 2 and a hit 10 m away, t is 10 and the caller gets 5,
                // which fits its own unscaled direction.
                if (pfT) *pfT = t / fLength;
                pxResult = this;
            };
            // A corner holds one drawn point, so its straight run is tested between the control
            // points; the same serves when no drawn point was recorded.
            if (c->m_iCorner || !c->m_pxFirstCurvePoint) {
                TestPiece(c->GetPosition(), c->m_pxNext->GetPosition());
            } else {
                const VZ_LinePoint* p = c->m_pxFirstCurvePoint;
                // There are as many pieces as samples: the last one ends on the next segment's
                // first point, or on the closing point of an open curve.
                for (INT i = 0; i < c->m_iCurvePointCount; ++i, p = p->next)
                    TestPiece(p->Position(), p->next->Position());
            }
        }
        // Lines of these roles are hit by handle or curve only; the ground inside them does not
        // count.
        return pxResult;
    }
    VZ_Vector3 vGround;
    float t = 0.0f;
    if (!IntersectRayGround(vOrigin, vDirection, vGround, &t)) return nullptr;
    if (!IsLocked()) {
        VZ_Vector3 vNearest;
        float fDistance = 0.0f;
        VZ_LineControlPt* pxControl = nullptr;
        // A result of 1e30 means there are no segments. Otherwise the curve is picked when the
        // ground point lies closer to it than the handle size there.
        if (NearestPointOnCurve(vGround, &vNearest, &fDistance, &pxControl, nullptr) < 1e30f && pxControl &&
            ControlPointHandleSize(vNearest) > fDistance) {
            m_pxPickedControlPoint = pxControl;
            m_iPointPicked = 1;
            m_vPickPosition = vNearest;
            if (pfT) *pfT = t;
            return this;
        }
    }
    // An area hit leaves the picked control point null, which tells it apart from a hit on the
    // curve.
    if (ContainsPointXZ(vGround)) {
        if (pfT) *pfT = t;
        return this;
    }
    return nullptr;
}
}  // namespace VZR
