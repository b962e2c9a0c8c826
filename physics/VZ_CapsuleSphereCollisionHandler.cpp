#include "physics/VZ_CapsuleSphereCollisionHandler.h"

#include "physics/VZ_CapsuleShape.h"
#include "physics/VZ_Contact.h"
#include "physics/VZ_PhysicsMaths.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_SphereShape.h"

namespace VZR {
void VZ_CapsuleSphereCollisionHandler::Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld)
{
    VZ_RigidBody* pxCapsule = nullptr;
    VZ_RigidBody* pxSphere = nullptr;
    OrderByShape(pxA, pxB, VZ_SHAPE_CAPSULE, &pxCapsule, &pxSphere);
    const VZ_CapsuleShape* pxShape = static_cast<const VZ_CapsuleShape*>(pxCapsule->GetShape());
    const float rs = static_cast<const VZ_SphereShape*>(pxSphere->GetShape())->GetRadius();
    VZ_Vector3 e2;
    VZ_Vector3 e1;
    pxShape->GetEndPoints(pxCapsule->GetPositionActual(), pxCapsule->GetOrientation(), e2, e1);
    const VZ_Vector3& c = pxSphere->GetPositionActual();

    const VZ_Vector3 d = e2 - e1;
    float t = DotVector3(d, c - e1) / d.LengthSquared();
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const VZ_Vector3 X = e1 + t * d;
    const VZ_Vector3 v = X - c;
    const float S = pxShape->GetRadius() + rs;
    if (v.LengthSquared() > S * S) return;
    const float fLength = v.Length();
    // Rounding leaves a centre on the axis a tiny offset of either sign: below this share of
    // the reach it gives no direction.
    if (fLength > S * 1.0e-4f) {
        const VZ_Vector3 vNormal = DivideVector(v, fLength);
        pxWorld->GetContact(pxCapsule, pxSphere)
            ->AddPoint(pxCapsule, pxSphere, c + rs * vNormal, vNormal, fLength - S, 0);
        return;
    }
    // The sphere's centre lies on the segment (a ball sitting on its tee peg): no direction
    // across the axis exists. The way out is along the axis through the nearer end, so the
    // normal points from the sphere towards the capsule's centre along the axis and the depth
    // runs to that end's cap.
    const float fSegment = d.Length();
    const float fAlong = t > 0.5f ? 1.0f - t : t;
    VZ_Vector3 vNormal = fSegment > 0.0f ? DivideVector(d, fSegment) : VZ_Vector3(0.0f, 1.0f, 0.0f);
    if (t > 0.5f) vNormal = -vNormal;
    pxWorld->GetContact(pxCapsule, pxSphere)
        ->AddPoint(pxCapsule, pxSphere, c + rs * vNormal, vNormal, -(fSegment * fAlong + S), 0);
}
}  // namespace VZR
