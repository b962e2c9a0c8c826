/*
 * Turns an overlap between a sphere body and a one-triangle body into a single contact point. The
 * sphere's centre is moved into the triangle body's frame and measured there by
 * SphereTriangleTest. The point and normal are then turned back to world space for the contact.
 */
#include "physics/VZ_SphereTriangleCollisionHandler.h"

#include "physics/VZ_BodyFrame.h"
#include "physics/VZ_Contact.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_SphereShape.h"
#include "physics/VZ_SphereTriangleTest.h"
#include "physics/VZ_TriangleShape.h"

namespace VZR {
void VZ_SphereTriangleCollisionHandler::Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld)
{
    VZ_RigidBody* pxSphere = nullptr;
    VZ_RigidBody* pxTriangle = nullptr;
    OrderByShape(pxA, pxB, VZ_SHAPE_SPHERE, &pxSphere, &pxTriangle);
    const float r = static_cast<const VZ_SphereShape*>(pxSphere->GetShape())->GetRadius();
    const VZ_Vector3& vPosition = pxTriangle->GetPositionActual();
    const VZ_Matrix& R = pxTriangle->GetOrientation();
    const VZ_Vector3 c = PointToLocal(pxSphere->GetPositionActual(), vPosition, R);

    VZ_Vector3 vPoint;
    VZ_Vector3 vNormal;
    float fSeparation = 0.0f;
    DWORD dwFeature = 0;
    if (!SphereTriangleTest(c, r, *static_cast<const VZ_TriangleShape*>(pxTriangle->GetShape()), vPoint, vNormal,
                            fSeparation, dwFeature))
        return;
    // The contact record is requested only after a hit. The measured dwFeature is dropped: a touch
    // on an edge is stored as VZ_FEATURE_FACE too.
    pxWorld->GetContact(pxSphere, pxTriangle)
        ->AddPoint(pxSphere, pxTriangle, PointToWorld(vPoint, vPosition, R), DirectionToWorld(vNormal, R), fSeparation,
                   VZ_FEATURE_FACE);
}
}  // namespace VZR
