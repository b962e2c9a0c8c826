/*
 * Collects the mesh triangles near a sphere and passes them to a batch that measures them; Begin,
 * the box query and End must run in that order.
 */
#include "physics/VZ_SphereTriMeshCollisionHandler.h"

#include "foundation/VZ_CollisionMesh.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_TriMeshShape.h"

namespace VZR {
void VZ_SphereTriMeshCollisionHandler::Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld)
{
    VZ_RigidBody* pxSphere = nullptr;
    VZ_RigidBody* pxOther = nullptr;
    OrderByShape(pxA, pxB, VZ_SHAPE_SPHERE, &pxSphere, &pxOther);
    VZ_Vector3 vMin;
    VZ_Vector3 vMax;
    // Begin fills in the query box and stores the bodies, which the callback needs to find the
    // mesh again.
    m_xBatch.Begin(pxSphere, pxOther, pxWorld, vMin, vMax);
    static_cast<const VZ_TriMeshShape*>(pxOther->GetShape())->QueryBox(vMin, vMax, &MeshCallback, this);
    m_xBatch.End();
}

void VZ_SphereTriMeshCollisionHandler::MeshCallback(int iTriangle, void* pUser)
{
    // pUser is the handler passed to QueryBox.
    VZ_SphereTriangleBatch& xBatch = static_cast<VZ_SphereTriMeshCollisionHandler*>(pUser)->m_xBatch;
    const VZ_CollisionTriangle& t =
        static_cast<const VZ_TriMeshShape*>(xBatch.GetOther()->GetShape())->GetMesh()->GetTriangle(iTriangle);
    xBatch.TestTriangle(t.m_avCorner[0], t.m_avCorner[1], t.m_avCorner[2]);
}
}  // namespace VZR
