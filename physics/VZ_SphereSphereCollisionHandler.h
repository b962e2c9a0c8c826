// Sphere against sphere, in the world's order: one contact on the second sphere's surface
// (touching at exactly the radius sum counts; coincident centres use the normal (0, 1, 0)).
// Owner: the world's handler set. Main thread only.
#pragma once

#include "physics/VZ_CollisionHandler.h"

namespace VZR {
class VZ_SphereSphereCollisionHandler : public VZ_CollisionHandler {
public:
    void Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld) override;
};
}  // namespace VZR
