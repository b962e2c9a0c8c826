/*
 * Sorts two bodies into roles by looking at pxA's shape alone, so pxB comes out first even when
 * neither body has the wanted type.
 */
#include "physics/VZ_CollisionHandler.h"

#include "physics/VZ_CollisionShape.h"
#include "physics/VZ_RigidBody.h"

namespace VZR {
void VZ_CollisionHandler::OrderByShape(VZ_RigidBody* pxA, VZ_RigidBody* pxB, int iFirstType, VZ_RigidBody** ppxFirst,
                                       VZ_RigidBody** ppxSecond)
{
    if (pxA->GetShape()->GetType() == iFirstType) {
        *ppxFirst = pxA;
        *ppxSecond = pxB;
        return;
    }
    *ppxFirst = pxB;
    *ppxSecond = pxA;
}
}  // namespace VZR
