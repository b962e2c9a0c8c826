/*
 * Collides a capsule with the terrain by letting the quadtree call back with triangles for the
 * capsule's query box. The batch carries the state between these calls, so Begin must run before
 * the query and End after it.
 */
#include "physics/VZ_CapsuleQuadTreeCollisionHandler.h"

#include "physics/VZ_QuadTreeShape.h"
#include "physics/VZ_RigidBody.h"

namespace VZR {
void VZ_CapsuleQuadTreeCollisionHandler::Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld)
{
    VZ_RigidBody* pxCapsule = nullptr;
    VZ_RigidBody* pxOther = nullptr;
    OrderByShape(pxA, pxB, VZ_SHAPE_CAPSULE, &pxCapsule, &pxOther);
    VZ_Vector3 vMin;
    VZ_Vector3 vMax;
    m_xBatch.Begin(pxCapsule, pxOther, pxWorld, vMin, vMax);
    static_cast<const VZ_QuadTreeShape*>(pxOther->GetShape())->QueryTriangles(vMin, vMax, &TerrainCallback, this);
    m_xBatch.End();
}

void VZ_CapsuleQuadTreeCollisionHandler::TerrainCallback(const VZ_Vector3& t0, const VZ_Vector3& t1,
                                                         const VZ_Vector3& t2, void* pUser)
{
    // pUser is the handler that Collide passed as this.
    static_cast<VZ_CapsuleQuadTreeCollisionHandler*>(pUser)->m_xBatch.TestTriangle(t0, t1, t2);
}
}  // namespace VZR
