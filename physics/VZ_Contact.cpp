/*
 * Keeps up to four contact points for a pair of bodies. A new point is stored in both bodies'
 * local frames, then replaces a nearby old point, takes a free slot or pushes out the slot whose
 * loss costs least. Refresh later carries the local points along with the bodies and drops those
 * that have separated or slid apart. Points are matched in A's frame, so the bodies must be passed
 * in the same order every time.
 */
#include "physics/VZ_Contact.h"

#include <cstring>

#include "physics/VZ_BodyFrame.h"
#include "physics/VZ_RigidBody.h"

namespace VZR {
namespace {
// Serves both to match a new point with an old one and to limit sideways drift in Refresh.
constexpr float kNearSq = 0.0004f;       // 0.02 world units, squared
constexpr float kBreakDistance = 0.02f;  // along the normal

float CrossLengthSq(const VZ_Vector3& a, const VZ_Vector3& b)
{
    return CrossVector3(a, b).LengthSquared();
}
}  // namespace

void VZ_Contact::Reset(VZ_RigidBody* pxA, VZ_RigidBody* pxB)
{
    m_iPointCount = 0;
    for (VZ_ContactPoint& xPoint : m_axPoints) {
        std::memset(&xPoint.m_axTangent, 0, sizeof(xPoint.m_axTangent));
        xPoint.m_bSetUp = false;
    }
    m_pxBodyA = pxA;
    m_pxBodyB = pxB;
}

void VZ_Contact::AddPoint(VZ_RigidBody* pxA, VZ_RigidBody* pxB, const VZ_Vector3& vPoint, const VZ_Vector3& vNormal,
                          float fSeparation, DWORD dwFeature)
{
    VZ_ContactPoint xNew;
    // Clears the solver's fields too, so a point with no predecessor starts with no impulse.
    std::memset(&xNew, 0, sizeof(xNew));
    xNew.m_vNormal = vNormal;
    xNew.m_fSeparation = fSeparation;
    xNew.m_dwFeature = dwFeature;
    // With an upward normal and a separation of -0.1, a point on B at height 0 puts A's point at
    // -0.1, inside B.
    const VZ_Vector3 vPointA = vPoint + vNormal * fSeparation;
    xNew.m_vLocalA = PointToLocal(vPointA, pxA->GetPositionActual(), pxA->GetOrientation());
    xNew.m_vLocalB = PointToLocal(vPoint, pxB->GetPositionActual(), pxB->GetOrientation());

    const int iNear = FindNearPoint(xNew);
    if (iNear >= 0) {
        // Has to be copied before the slot is overwritten, or the accumulated impulse would be
        // lost.
        xNew.m_fNormalImpulse = m_axPoints[iNear].m_fNormalImpulse;  // warm start
        m_axPoints[iNear] = xNew;
        return;
    }
    if (m_iPointCount < kMaxPoints) {
        m_axPoints[m_iPointCount++] = xNew;
        return;
    }
    m_axPoints[ChooseReplacement(xNew)] = xNew;
}

int VZ_Contact::FindNearPoint(const VZ_ContactPoint& xCandidate) const
{
    int iBest = -1;
    // Starting from the limit with a strict comparison leaves out a point at exactly 0.02.
    float fBest = kNearSq;
    for (int i = 0; i < m_iPointCount; ++i) {
        const float fDistSq = (m_axPoints[i].m_vLocalA - xCandidate.m_vLocalA).LengthSquared();
        if (fDistSq < fBest) {
            fBest = fDistSq;
            iBest = i;
        }
    }
    return iBest;
}

int VZ_Contact::ChooseReplacement(const VZ_ContactPoint& xCandidate) const
{
    // iDeepest stays -1 when no stored point is deeper than the candidate; then all four slots
    // compete.
    float fMin = xCandidate.m_fSeparation;
    int iDeepest = -1;
    for (int i = 0; i < kMaxPoints; ++i) {
        if (m_axPoints[i].m_fSeparation < fMin) {
            fMin = m_axPoints[i].m_fSeparation;
            iDeepest = i;
        }
    }
    const VZ_Vector3& N = xCandidate.m_vLocalA;
    const VZ_Vector3& P0 = m_axPoints[0].m_vLocalA;
    const VZ_Vector3& P1 = m_axPoints[1].m_vLocalA;
    const VZ_Vector3& P2 = m_axPoints[2].m_vLocalA;
    const VZ_Vector3& P3 = m_axPoints[3].m_vLocalA;
    float afScore[kMaxPoints];
    // Each score is the squared cross product of the diagonals of the quadrilateral left if N took
    // that slot, which grows with its area. For a unit square the diagonals give 2, so the score
    // is 4. The deepest point's slot scores 0 and loses to any positive score.
    afScore[0] = iDeepest == 0 ? 0.0f : CrossLengthSq(N - P1, P3 - P2);
    afScore[1] = iDeepest == 1 ? 0.0f : CrossLengthSq(N - P0, P3 - P2);
    afScore[2] = iDeepest == 2 ? 0.0f : CrossLengthSq(N - P0, P3 - P1);
    afScore[3] = iDeepest == 3 ? 0.0f : CrossLengthSq(N - P0, P2 - P1);
    int iBest = 0;
    for (int i = 1; i < kMaxPoints; ++i)
        if (afScore[i] > afScore[iBest]) iBest = i;
    return iBest;
}

void VZ_Contact::RemovePoint(int iIndex)
{
    const int iLast = m_iPointCount - 1;
    if (iIndex != iLast) m_axPoints[iIndex] = m_axPoints[iLast];
    m_iPointCount = iLast;
}

void VZ_Contact::RemovePointsWithFeature(DWORD dwFeature)
{
    // Runs downwards because RemovePoint fills the gap with the last point, which has then already
    // been checked.
    for (int i = m_iPointCount - 1; i >= 0; --i)
        if (m_axPoints[i].m_dwFeature == dwFeature) RemovePoint(i);
}

void VZ_Contact::Refresh()
{
    VZ_RigidBody* A = m_pxBodyA;
    VZ_RigidBody* B = m_pxBodyB;
    // One active body wakes its partner only while points exist; static bodies are left as they
    // are.
    if (m_iPointCount > 0 && (A->GetMotionType() == VZ_MOTION_ACTIVE || B->GetMotionType() == VZ_MOTION_ACTIVE)) {
        if (!A->HasBodyFlag(VZ_BODY_STATIC)) A->SetMotionTypeDirect(VZ_MOTION_ACTIVE);
        if (!B->HasBodyFlag(VZ_BODY_STATIC)) B->SetMotionTypeDirect(VZ_MOTION_ACTIVE);
    }
    if (A->GetMotionType() == VZ_MOTION_ASLEEP && B->GetMotionType() == VZ_MOTION_ASLEEP) {
        for (int i = m_iPointCount - 1; i >= 0; --i) RemovePoint(i);
        return;
    }
    for (int i = m_iPointCount - 1; i >= 0; --i) {
        VZ_ContactPoint& x = m_axPoints[i];
        x.m_vWorldA = PointToWorld(x.m_vLocalA, A->GetPositionActual(), A->GetOrientation());
        x.m_vWorldB = PointToWorld(x.m_vLocalB, B->GetPositionActual(), B->GetOrientation());
        // The normal stays as the handler gave it in world space; only the two points follow the
        // bodies.
        x.m_fSeparation = DotVector3(x.m_vNormal, x.m_vWorldA - x.m_vWorldB);
    }
    for (int i = m_iPointCount - 1; i >= 0; --i) {
        const VZ_ContactPoint& x = m_axPoints[i];
        if (x.m_fSeparation > kBreakDistance) {
            RemovePoint(i);
            continue;
        }
        // Takes out the gap along the normal, leaving the sideways drift. With an upward normal,
        // A's point at (0.03, 0.01, 0) and B's at the origin, the gap of 0.01 passes, but the
        // drift squared is 0.0009, above 0.0004, so the point goes.
        const VZ_Vector3 q = x.m_vWorldA - x.m_vNormal * x.m_fSeparation;
        if ((q - x.m_vWorldB).LengthSquared() > kNearSq) RemovePoint(i);
    }
}
}  // namespace VZR
