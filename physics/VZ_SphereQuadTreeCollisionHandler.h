// Sphere against the terrain quadtree body: every candidate triangle near the sphere is
// measured with SphereTriangleTest, and face contacts win over edge contacts, so a ball
// rolling across the seams between triangles is not kicked by the inner edges.
// Owner: the world's handler set. Keeps the state of the call in progress; main thread only,
// not re-entrant.
#pragma once

#include "foundation/VZ_Vector3.h"
#include "physics/VZ_CollisionHandler.h"
#include "physics/VZ_SphereTriangleBatch.h"

namespace VZR {
class VZ_SphereQuadTreeCollisionHandler : public VZ_CollisionHandler {
public:
    void Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld) override;

private:
    static void TerrainCallback(const VZ_Vector3& t0, const VZ_Vector3& t1, const VZ_Vector3& t2, void* pUser);

    VZ_SphereTriangleBatch m_xBatch;
};
}  // namespace VZR
