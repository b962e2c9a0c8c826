/*
 * Measures a capsule against a triangle in the triangle's own frame, so the geometry test needs no
 * placement. The capsule's end points are taken in world space, moved into that frame and tested,
 * and each contact found is turned back into world space for the pair's record. The capsule is
 * body A there, whichever order the caller used.
 */
#include "physics/VZ_CapsuleTriangleCollisionHandler.h"

#include "physics/VZ_BodyFrame.h"
#include "physics/VZ_CapsuleContacts.h"
#include "physics/VZ_CapsuleShape.h"
#include "physics/VZ_Contact.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_TriangleShape.h"

namespace VZR {
void VZ_CapsuleTriangleCollisionHandler::Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld)
{
    VZ_RigidBody* pxCapsule = nullptr;
    VZ_RigidBody* pxTriangle = nullptr;
    OrderByShape(pxA, pxB, VZ_SHAPE_CAPSULE, &pxCapsule, &pxTriangle);
    const VZ_CapsuleShape* pxShape = static_cast<const VZ_CapsuleShape*>(pxCapsule->GetShape());
    VZ_Vector3 e2;
    VZ_Vector3 e1;
    // The end at local +y comes out first, so e2 stands before e1.
    pxShape->GetEndPoints(pxCapsule->GetPositionActual(), pxCapsule->GetOrientation(), e2, e1);
    const VZ_Vector3& vPosition = pxTriangle->GetPositionActual();
    const VZ_Matrix& R = pxTriangle->GetOrientation();

    VZ_CapsuleTriangleContact axContacts[3];
    const int iCount =
        CapsuleTriangleContacts(PointToLocal(e1, vPosition, R), PointToLocal(e2, vPosition, R), pxShape->GetRadius(),
                                *static_cast<const VZ_TriangleShape*>(pxTriangle->GetShape()), axContacts);
    // Leaving here means a miss never asks the world for a record.
    if (iCount == 0) return;
    VZ_Contact* pxContact = pxWorld->GetContact(pxCapsule, pxTriangle);
    for (int i = 0; i < iCount; ++i)
        pxContact->AddPoint(pxCapsule, pxTriangle, PointToWorld(axContacts[i].m_vPoint, vPosition, R),
                            DirectionToWorld(axContacts[i].m_vNormal, R), axContacts[i].m_fSeparation, 0);
}
}  // namespace VZR
