/*
 * Reduces two capsules to their axis segments and compares distances between points on them with
 * the sum of the radii. The angle between the axes picks the path: close to parallel, the ends are
 * projected on the other segment, otherwise the closest points are solved for directly. In both
 * paths the normal runs from the second body towards the first.
 */
#include "physics/VZ_CapsuleCapsuleCollisionHandler.h"

#include "physics/VZ_CapsuleContacts.h"
#include "physics/VZ_CapsuleShape.h"
#include "physics/VZ_Contact.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"

namespace VZR {
namespace {
float ClampTo(float f, float fMax)
{
    return f < 0.0f ? 0.0f : (f > fMax ? fMax : f);
}
}  // namespace

void VZ_CapsuleCapsuleCollisionHandler::Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld)
{
    const VZ_CapsuleShape* pxShapeA = static_cast<const VZ_CapsuleShape*>(pxA->GetShape());
    const VZ_CapsuleShape* pxShapeB = static_cast<const VZ_CapsuleShape*>(pxB->GetShape());
    VZ_Vector3 A1, A2, B1, B2;
    pxShapeA->GetEndPoints(pxA->GetPositionActual(), pxA->GetOrientation(), A2, A1);
    pxShapeB->GetEndPoints(pxB->GetPositionActual(), pxB->GetOrientation(), B2, B1);
    const float LA = pxShapeA->GetSegmentLength();
    const float LB = pxShapeB->GetSegmentLength();
    const float S = pxShapeA->GetRadius() + pxShapeB->GetRadius();

    VZ_Vector3 u = A2 - A1;
    u.Normalise();
    VZ_Vector3 w = B2 - B1;
    w.Normalise();
    const VZ_Vector3 r0 = A1 - B1;
    const float a = DotVector3(u, u);
    const float b = DotVector3(u, w);
    const float c = DotVector3(w, w);
    const float d = DotVector3(u, r0);
    const float e = DotVector3(w, r0);
    // With u and w of unit length this is the squared sine of the angle between the axes: 1 at
    // right angles, 0 when parallel, where the divisions further down would break.
    const float D = a * c - b * b;

    if (D < 0.1f) {
        // Nearly parallel: project each capsule's ends on the other's axis.
        VZ_Contact* pxContact = pxWorld->GetContact(pxA, pxB);
        const VZ_Vector3 dA = A2 - A1;
        // dA keeps its full length, so dividing by LA squared gives a fraction of the segment, 0
        // at A1 and 1 at A2.
        const float t1 = ClampTo(DotVector3(dA, B1 - A1) / (LA * LA), 1.0f);
        const float t2 = ClampTo(DotVector3(dA, B2 - A1) / (LA * LA), 1.0f);
        CapsuleCapsulePairContact(pxA, A1 + t1 * dA, pxB, B1, pxContact, S);
        if (t1 != t2) CapsuleCapsulePairContact(pxA, A1 + t2 * dA, pxB, B2, pxContact, S);
        const VZ_Vector3 dB = B2 - B1;
        const float s1 = ClampTo(DotVector3(dB, A1 - B1) / (LB * LB), 1.0f);
        const float s2 = ClampTo(DotVector3(dB, A2 - B1) / (LB * LB), 1.0f);
        CapsuleCapsulePairContact(pxA, A1, pxB, B1 + s1 * dB, pxContact, S);
        if (s1 != s2) CapsuleCapsulePairContact(pxA, A2, pxB, B1 + s2 * dB, pxContact, S);
        return;
    }

    // Distances along unit directions here, so the upper limits are the segment lengths rather
    // than 1.
    const float sA = ClampTo((b * e - c * d) / D, LA);
    const float sB = ClampTo((a * e - b * d) / D, LB);
    const VZ_Vector3 pA = A1 + sA * u;
    const VZ_Vector3 pB = B1 + sB * w;
    VZ_Vector3 vDelta = pA - pB;
    if (vDelta.LengthSquared() > S * S) return;
    const float fLength = vDelta.Length();
    vDelta.Normalise();
    // fLength was taken before vDelta was normalised. Axes 0.15 apart with radii of 0.1 give 0.15
    // - 0.2 = -0.05.
    pxWorld->GetContact(pxA, pxB)->AddPoint(pxA, pxB, pB, vDelta, fLength - S, 0);
}
}  // namespace VZR
