// A pairwise collision handler: measures two bodies' shapes against each other and adds contact
// points to the pair's contact record in the world (VZ_PhysicsWorld::GetContact).
//
// Conventions every handler keeps: it finds out which body holds which shape from the type
// codes, so either argument order gives the same result; the first body is the sphere, capsule
// or box, the second the other shape (sphere against sphere and capsule against capsule keep
// the world's order). A contact is (point on the second body, unit normal from the second body
// towards the first, separation along it, negative when overlapping, feature), recorded in the
// record (first body, second body).
//
// Owner: the world's handler set. Main thread only; handlers that keep call state in the object
// are not re-entrant.
#pragma once

namespace VZR {
class VZ_PhysicsWorld;
class VZ_RigidBody;

class VZ_CollisionHandler {
public:
    virtual ~VZ_CollisionHandler() = default;
    virtual void Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld) = 0;

protected:
    // Names the two bodies by role: *ppxFirst gets the one whose shape has the type.
    static void OrderByShape(VZ_RigidBody* pxA, VZ_RigidBody* pxB, int iFirstType, VZ_RigidBody** ppxFirst,
                             VZ_RigidBody** ppxSecond);
};
}  // namespace VZR
