/*
 * Finds where a box touches or penetrates a plane. The box's eight corners are turned into world
 * space and measured against the plane, and up to four of those on or behind it become contact
 * points between the two bodies. A box wholly in front leaves before a contact is requested.
 */
#include "physics/VZ_BoxPlaneCollisionHandler.h"

#include "physics/VZ_BodyFrame.h"
#include "physics/VZ_BoxShape.h"
#include "physics/VZ_Contact.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_PlaneShape.h"
#include "physics/VZ_RigidBody.h"

namespace VZR {
void VZ_BoxPlaneCollisionHandler::Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld)
{
    VZ_RigidBody* pxBox = nullptr;
    VZ_RigidBody* pxPlane = nullptr;
    OrderByShape(pxA, pxB, VZ_SHAPE_BOX, &pxBox, &pxPlane);
    const VZ_Vector3& h = static_cast<const VZ_BoxShape*>(pxBox->GetShape())->GetHalfExtents();
    const VZ_PlaneShape* pxShape = static_cast<const VZ_PlaneShape*>(pxPlane->GetShape());
    const VZ_Vector3& n = pxShape->GetNormal();
    const VZ_Vector3& p = pxShape->GetPoint();

    VZ_Vector3 avCorner[4];
    float afDistance[4];
    int iFilled = 0;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i flips one axis: i = 5 gives (-h.x, h.y, -h.z).
        const VZ_Vector3 vLocal((i & 1) ? -h.x : h.x, (i & 2) ? -h.y : h.y, (i & 4) ? -h.z : h.z);
        const VZ_Vector3 k = PointToWorld(vLocal, pxBox->GetPositionActual(), pxBox->GetOrientation());
        const float g = DotVector3(n, k - p);
        // A corner exactly on the plane, at distance 0, still counts.
        if (g > 0.0f) continue;
        int iSlot = iFilled;
        if (iFilled < 4) {
            ++iFilled;
        } else {
            // Later corners overwrite the slot with the largest stored distance.
            iSlot = 0;
            for (int j = 1; j < 4; ++j)
                if (afDistance[j] > afDistance[iSlot]) iSlot = j;
        }
        avCorner[iSlot] = k;
        afDistance[iSlot] = g;
    }
    if (iFilled == 0) return;
    VZ_Contact* pxContact = pxWorld->GetContact(pxBox, pxPlane);
    // Distances here are zero or negative, so subtracting distance times normal lifts the corner
    // onto the plane: at -0.1 it moves 0.1 along a unit normal.
    for (int i = 0; i < iFilled; ++i)
        pxContact->AddPoint(pxBox, pxPlane, avCorner[i] - afDistance[i] * n, n, afDistance[i], 0);
}
}  // namespace VZR
