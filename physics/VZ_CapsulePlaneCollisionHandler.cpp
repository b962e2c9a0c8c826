/*
 * Measures the height of both end centres over the plane and makes at most one contact from them.
 * Which ends are nearer than the radius decides whether it sits under the middle, under one end or
 * is left out. The contact point lies on the plane and the normal is the plane's own.
 */
#include "physics/VZ_CapsulePlaneCollisionHandler.h"

#include "physics/VZ_CapsuleShape.h"
#include "physics/VZ_Contact.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_PlaneShape.h"
#include "physics/VZ_RigidBody.h"

namespace VZR {
void VZ_CapsulePlaneCollisionHandler::Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld)
{
    VZ_RigidBody* pxCapsule = nullptr;
    VZ_RigidBody* pxPlane = nullptr;
    OrderByShape(pxA, pxB, VZ_SHAPE_CAPSULE, &pxCapsule, &pxPlane);
    const VZ_CapsuleShape* pxShape = static_cast<const VZ_CapsuleShape*>(pxCapsule->GetShape());
    const float r = pxShape->GetRadius();
    VZ_Vector3 e2;
    VZ_Vector3 e1;
    pxShape->GetEndPoints(pxCapsule->GetPositionActual(), pxCapsule->GetOrientation(), e2, e1);
    const VZ_Vector3& n = static_cast<const VZ_PlaneShape*>(pxPlane->GetShape())->GetNormal();
    const VZ_Vector3& P = pxPlane->GetPositionActual();
    // Signed heights: an end behind the plane is negative and so still counts as touching.
    const float s1 = DotVector3(n, e1 - P);
    const float s2 = DotVector3(n, e2 - P);

    VZ_Vector3 vPoint;
    float fSeparation = 0.0f;
    // Heights 0.02 and 0.06 with radius 0.1 give a middle height of 0.04 and a separation of
    // -0.06. A height equal to r makes no contact.
    if (s1 < r && s2 < r) {
        const VZ_Vector3 M = (e1 + e2) * 0.5f;
        const float fHeight = DotVector3(n, M - P);
        vPoint = M - n * fHeight;
        fSeparation = fHeight - r;
    } else if (s1 < r) {
        vPoint = e1 - s1 * n;
        fSeparation = s1 - r;
    } else if (s2 < r) {
        vPoint = e2 - s2 * n;
        fSeparation = s2 - r;
    } else {
        return;
    }
    pxWorld->GetContact(pxCapsule, pxPlane)->AddPoint(pxCapsule, pxPlane, vPoint, n, fSeparation, 0);
}
}  // namespace VZR
