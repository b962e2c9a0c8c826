// Capsule against a triangle mesh body (placed objects, trees, water markers,
// moving objects, the cup): every candidate triangle near the capsule gives
// up to three contacts (CapsuleTriangleContacts); no face-over-edge clean-up.
// Owner: the world's handler set. Keeps the state of the call in progress; main thread only,
// not re-entrant.
#pragma once

#include "physics/VZ_CapsuleTriangleBatch.h"
#include "physics/VZ_CollisionHandler.h"

namespace VZR {
class VZ_CapsuleTriMeshCollisionHandler : public VZ_CollisionHandler {
public:
    void Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld) override;

private:
    static void MeshCallback(int iTriangle, void* pUser);

    VZ_CapsuleTriangleBatch m_xBatch;
};
}  // namespace VZR
