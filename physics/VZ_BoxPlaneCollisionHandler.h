// Box against a plane (the plane shape's point and normal): up to four of the box corners on
// or behind the plane.
// Owner: the world's handler set. Main thread only.
#pragma once

#include "physics/VZ_CollisionHandler.h"

namespace VZR {
class VZ_BoxPlaneCollisionHandler : public VZ_CollisionHandler {
public:
    void Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld) override;
};
}  // namespace VZR
