/*
 * Measures how far the sphere's centre lies in front of the plane and records one contact, sphere
 * first, unless that distance exceeds the radius.
 */
#include "physics/VZ_SpherePlaneCollisionHandler.h"

#include "physics/VZ_Contact.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_PlaneShape.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_SphereShape.h"

namespace VZR {
void VZ_SpherePlaneCollisionHandler::Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld)
{
    VZ_RigidBody* pxSphere = nullptr;
    VZ_RigidBody* pxPlane = nullptr;
    OrderByShape(pxA, pxB, VZ_SHAPE_SPHERE, &pxSphere, &pxPlane);
    const float r = static_cast<const VZ_SphereShape*>(pxSphere->GetShape())->GetRadius();
    const VZ_PlaneShape* pxShape = static_cast<const VZ_PlaneShape*>(pxPlane->GetShape());
    const VZ_Vector3& n = pxShape->GetNormal();
    const VZ_Vector3& c = pxSphere->GetPositionActual();
    // Negative behind the plane. With s = 0.5 and r = 1 the separation is -0.5, and c - s * n is
    // the centre dropped onto the plane.
    const float s = DotVector3(n, c - pxShape->GetPoint());
    if (r < s) return;
    pxWorld->GetContact(pxSphere, pxPlane)->AddPoint(pxSphere, pxPlane, c - s * n, n, s - r, 0);
}
}  // namespace VZR
