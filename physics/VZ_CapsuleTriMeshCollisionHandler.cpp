/*
 * Collides a capsule with a mesh body by querying the mesh with the capsule's box and passing the
 * triangles found to the batch. Begin must run before the query, because the callback reads the
 * other body from the batch.
 */
#include "physics/VZ_CapsuleTriMeshCollisionHandler.h"

#include "foundation/VZ_CollisionMesh.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_TriMeshShape.h"

namespace VZR {
void VZ_CapsuleTriMeshCollisionHandler::Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld)
{
    VZ_RigidBody* pxCapsule = nullptr;
    VZ_RigidBody* pxOther = nullptr;
    OrderByShape(pxA, pxB, VZ_SHAPE_CAPSULE, &pxCapsule, &pxOther);
    VZ_Vector3 vMin;
    VZ_Vector3 vMax;
    m_xBatch.Begin(pxCapsule, pxOther, pxWorld, vMin, vMax);
    static_cast<const VZ_TriMeshShape*>(pxOther->GetShape())->QueryBox(vMin, vMax, &MeshCallback, this);
    m_xBatch.End();
}

void VZ_CapsuleTriMeshCollisionHandler::MeshCallback(int iTriangle, void* pUser)
{
    VZ_CapsuleTriangleBatch& xBatch = static_cast<VZ_CapsuleTriMeshCollisionHandler*>(pUser)->m_xBatch;
    // The query hands over only an index, so the corners are looked up in the mesh. They are
    // already in the mesh body's frame, as TestTriangle expects.
    const VZ_CollisionTriangle& t =
        static_cast<const VZ_TriMeshShape*>(xBatch.GetOther()->GetShape())->GetMesh()->GetTriangle(iTriangle);
    xBatch.TestTriangle(t.m_avCorner[0], t.m_avCorner[1], t.m_avCorner[2]);
}
}  // namespace VZR
