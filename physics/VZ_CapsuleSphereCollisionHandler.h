// Capsule against sphere: one contact on the sphere's surface facing the nearest axis point.
// Owner: the world's handler set. Main thread only.
#pragma once

#include "physics/VZ_CollisionHandler.h"

namespace VZR {
class VZ_CapsuleSphereCollisionHandler : public VZ_CollisionHandler {
public:
    void Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld) override;
};
}  // namespace VZR
