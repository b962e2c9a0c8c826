// Capsule against capsule, in the world's order: nearly parallel axes (within about 18.4
// degrees) give up to four end-projection points, others one closest-point pair. The points
// lie on the second capsule's axis, not its surface.
// Owner: the world's handler set. Main thread only.
#pragma once

#include "physics/VZ_CollisionHandler.h"

namespace VZR {
class VZ_CapsuleCapsuleCollisionHandler : public VZ_CollisionHandler {
public:
    void Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld) override;
};
}  // namespace VZR
