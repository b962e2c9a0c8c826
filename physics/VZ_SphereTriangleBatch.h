// One sphere against the many triangles of one other body (the terrain quadtree or a triangle
// mesh), for the handlers that gather candidate triangles by box. Begin places the centre in
// the other body's frame and gives the box to query; each candidate triangle goes to
// TestTriangle (SphereTriangleTest); End lets face contacts win over edge contacts, so a ball
// rolling across the seams between triangles is not kicked by the inner edges. The contact
// record is fetched at the first contact only.
// Owner: the handler that uses it. Main thread only, not re-entrant.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Contact;
class VZ_PhysicsWorld;
class VZ_RigidBody;

class VZ_SphereTriangleBatch {
public:
    // The query box comes back in pxOther's frame: the centre grown by the radius.
    void Begin(VZ_RigidBody* pxSphere, VZ_RigidBody* pxOther, VZ_PhysicsWorld* pxWorld, VZ_Vector3& vMin,
               VZ_Vector3& vMax);
    // A triangle in the other body's frame.
    void TestTriangle(const VZ_Vector3& t0, const VZ_Vector3& t1, const VZ_Vector3& t2);
    // Where both face and edge or corner points were found, drops the edge points.
    void End();

    VZ_RigidBody* GetOther() const { return m_pxOther; }

private:
    VZ_RigidBody* m_pxSphere = nullptr;
    VZ_RigidBody* m_pxOther = nullptr;
    VZ_PhysicsWorld* m_pxWorld = nullptr;
    VZ_Vector3 m_vLocalCentre{0.0f, 0.0f, 0.0f};  // in the other body's frame
    float m_fRadius = 0.0f;
    VZ_Contact* m_pxContact = nullptr;  // fetched at the first contact of the call
};
}  // namespace VZR
