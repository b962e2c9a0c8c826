// Sphere against a triangle mesh body (placed objects, trees, water markers,
// moving objects, the cup): every candidate triangle near the sphere is
// measured with SphereTriangleTest, and face contacts win over edge contacts, so a ball
// rolling across the seams between triangles is not kicked by the inner edges.
// Owner: the world's handler set. Keeps the state of the call in progress; main thread only,
// not re-entrant.
#pragma once

#include "physics/VZ_CollisionHandler.h"
#include "physics/VZ_SphereTriangleBatch.h"

namespace VZR {
class VZ_SphereTriMeshCollisionHandler : public VZ_CollisionHandler {
public:
    void Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld) override;

private:
    static void MeshCallback(int iTriangle, void* pUser);

    VZ_SphereTriangleBatch m_xBatch;
};
}  // namespace VZR
