// Capsule against a triangle mesh body (placed objects, trees, water markers,
// moving objects, the cup): every candidate triangle near the capsule gives
// up to three contacts (CapsuleTriangleContacts); no face-over-edge clean-up.
// Owner: the world's handler set. Keeps the state of the call in progress; main thread only,
// not re-entrant.
#pragma once

#include "foundation/VZ_Vector3.h"
#include "physics/VZ_CollisionHandler.h"

namespace VZR
{
class VZ_Contact;

class VZ_CapsuleTriMeshCollisionHandler : public VZ_CollisionHandler
{
  public:
    void Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld) override;

  private:
    static void MeshCallback(int iTriangle, void* pUser);
    void TestTriangle(const VZ_Vector3& t0, const VZ_Vector3& t1, const VZ_Vector3& t2);

    VZ_RigidBody* m_pxCapsule = nullptr;
    VZ_RigidBody* m_pxOther = nullptr;
    VZ_PhysicsWorld* m_pxWorld = nullptr;
    VZ_Vector3 m_vLocalFirst{0.0f, 0.0f, 0.0f}; // end points in the other body's frame
    VZ_Vector3 m_vLocalSecond{0.0f, 0.0f, 0.0f};
    float m_fRadius = 0.0f;
    VZ_Contact* m_pxContact = nullptr; // fetched at the first contact of the call
};
} // namespace VZR
