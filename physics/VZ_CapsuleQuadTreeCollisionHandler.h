// Capsule against the terrain quadtree body: every candidate triangle near the capsule gives
// up to three contacts (CapsuleTriangleContacts); no face-over-edge clean-up.
// Owner: the world's handler set. Keeps the state of the call in progress; main thread only,
// not re-entrant.
#pragma once

#include "foundation/VZ_Vector3.h"
#include "physics/VZ_CapsuleTriangleBatch.h"
#include "physics/VZ_CollisionHandler.h"

namespace VZR {
class VZ_CapsuleQuadTreeCollisionHandler : public VZ_CollisionHandler {
public:
    void Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld) override;

private:
    static void TerrainCallback(const VZ_Vector3& t0, const VZ_Vector3& t1, const VZ_Vector3& t2, void* pUser);

    VZ_CapsuleTriangleBatch m_xBatch;
};
}  // namespace VZR
