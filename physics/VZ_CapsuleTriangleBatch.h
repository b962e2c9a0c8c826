// One capsule against the many triangles of one other body (the terrain quadtree or a triangle
// mesh), for the handlers that gather candidate triangles by box. Begin places the capsule in
// the other body's frame and gives the box to query; each candidate triangle goes to
// TestTriangle, which adds up to three contacts (CapsuleTriangleContacts) with no face-over-edge
// clean-up; End closes the call. The contact record is fetched at the first contact only.
// Owner: the handler that uses it. Main thread only, not re-entrant.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Contact;
class VZ_PhysicsWorld;
class VZ_RigidBody;

class VZ_CapsuleTriangleBatch {
public:
    // The query box comes back in pxOther's frame: both end points grown by the radius.
    void Begin(VZ_RigidBody* pxCapsule, VZ_RigidBody* pxOther, VZ_PhysicsWorld* pxWorld, VZ_Vector3& vMin,
               VZ_Vector3& vMax);
    // A triangle in the other body's frame.
    void TestTriangle(const VZ_Vector3& t0, const VZ_Vector3& t1, const VZ_Vector3& t2);
    void End();

    VZ_RigidBody* GetOther() const { return m_pxOther; }

private:
    VZ_RigidBody* m_pxCapsule = nullptr;
    VZ_RigidBody* m_pxOther = nullptr;
    VZ_PhysicsWorld* m_pxWorld = nullptr;
    VZ_Vector3 m_vLocalFirst{0.0f, 0.0f, 0.0f};  // end points in the other body's frame
    VZ_Vector3 m_vLocalSecond{0.0f, 0.0f, 0.0f};
    float m_fRadius = 0.0f;
    VZ_Contact* m_pxContact = nullptr;  // fetched at the first contact of the call
};
}  // namespace VZR
