// Sphere against a box centred on its body: one contact, measured in the box's frame; overlaps
// smaller than about 0.00035 give none.
// Owner: the world's handler set. Main thread only.
#pragma once

#include "physics/VZ_CollisionHandler.h"

namespace VZR {
class VZ_SphereBoxCollisionHandler : public VZ_CollisionHandler {
public:
    void Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld) override;
};
}  // namespace VZR
