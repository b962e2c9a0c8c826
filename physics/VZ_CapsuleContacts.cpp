/*
 * Measures capsule overlap from points on the axis. Against a triangle it tries both end spheres
 * and then the segment between them, and only fills the caller's array. For two capsules it tests
 * one given pair of axis points and adds a hit straight to the contact record.
 */
#include "physics/VZ_CapsuleContacts.h"

#include "foundation/VZ_Geometry.h"
#include "physics/VZ_Contact.h"
#include "physics/VZ_SphereTriangleTest.h"
#include "physics/VZ_TriangleShape.h"

namespace VZR {
int CapsuleTriangleContacts(const VZ_Vector3& e1, const VZ_Vector3& e2, float r, const VZ_TriangleShape& xTriangle,
                            VZ_CapsuleTriangleContact axOut[3])
{
    int iCount = 0;
    const VZ_Vector3* apEnd[2] = {&e1, &e2};
    for (const VZ_Vector3* pvEnd : apEnd) {
        // The slot is written in place and kept only when iCount moves on, so the next hit reuses
        // the slot of a miss.
        VZ_CapsuleTriangleContact& x = axOut[iCount];
        DWORD dwFeature = 0;
        if (SphereTriangleTest(*pvEnd, r, xTriangle, x.m_vPoint, x.m_vNormal, x.m_fSeparation, dwFeature)) ++iCount;
    }

    const VZ_Vector3& t0 = xTriangle.GetCorner(0);
    const VZ_Vector3& t1 = xTriangle.GetCorner(1);
    const VZ_Vector3& t2 = xTriangle.GetCorner(2);
    VZ_Vector3 n = CrossVector3(t1 - t0, t2 - t0);
    n.Normalise();
    const VZ_Vector3 d = e2 - e1;
    VZ_Vector3 X;
    const float t = IntersectRayPlane(e1, d, t0, n, X);
    if (t == VZ_NO_HIT || t < 0.0f || t > 1.0f) return iCount;
    VZ_Vector3 q = X;
    VZ_Vector3 s = X;
    // Outside the face, q becomes the nearest edge point and s the segment point nearest to q.
    // Inside, both stay at X, so the distance is 0 and the separation is -r.
    if (!PointInTrianglePrism(X, t0, t1, t2, n, 0.0f)) {
        int iFeature = 0;
        ClosestPointOnTriangleEdges(X, t0, t1, t2, q, iFeature);
        ClosestPointOnSegment(e1, e2, q, s);
    }
    const float fDistSq = (s - q).LengthSquared();
    if (fDistSq <= r * r) {
        VZ_CapsuleTriangleContact& x = axOut[iCount++];
        x.m_vPoint = q;
        x.m_vNormal = n;
        x.m_fSeparation = SquareRoot(fDistSq) - r;
    }
    return iCount;
}

void CapsuleCapsulePairContact(VZ_RigidBody* pxA, const VZ_Vector3& vPointA, VZ_RigidBody* pxB,
                               const VZ_Vector3& vPointB, VZ_Contact* pxContact, float S)
{
    VZ_Vector3 vDelta = vPointA - vPointB;
    const float fDistSq = vDelta.LengthSquared();
    if (fDistSq > S * S) return;
    const float fLength = vDelta.Length();
    vDelta.Normalise();
    pxContact->AddPoint(pxA, pxB, vPointB, vDelta, fLength - S, 0);
}
}  // namespace VZR
