/*
 * Compares the distance between two sphere centres with the sum of the radii and records one
 * contact when they touch or overlap.
 */
#include "physics/VZ_SphereSphereCollisionHandler.h"

#include "physics/VZ_Contact.h"
#include "physics/VZ_PhysicsMaths.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_SphereShape.h"

namespace VZR {
void VZ_SphereSphereCollisionHandler::Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld)
{
    if (pxA->GetShape()->GetType() != VZ_SHAPE_SPHERE || pxB->GetShape()->GetType() != VZ_SHAPE_SPHERE) return;
    const float ra = static_cast<const VZ_SphereShape*>(pxA->GetShape())->GetRadius();
    const float rb = static_cast<const VZ_SphereShape*>(pxB->GetShape())->GetRadius();
    const VZ_Vector3 d = pxA->GetPositionActual() - pxB->GetPositionActual();
    const float L = d.Length();
    const float R = ra + rb;
    if (R < L) return;
    // Nearly coincident centres give no dependable direction, and dividing by a zero length would
    // spoil the normal, so a fixed one is used up to 0.0001.
    const VZ_Vector3 vNormal = L > 0.0001f ? DivideVector(d, L) : VZ_Vector3(0.0f, 1.0f, 0.0f);
    const VZ_Vector3 vPoint = pxB->GetPositionActual() + rb * vNormal;
    pxWorld->GetContact(pxA, pxB)->AddPoint(pxA, pxB, vPoint, vNormal, L - R, 0);
}
}  // namespace VZR
