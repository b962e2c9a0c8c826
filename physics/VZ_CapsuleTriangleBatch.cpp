/*
 * Moves the capsule into the other body's frame once, so the triangles can be tested as they are
 * stored, and turns only the contacts found back into world space. Begin sets up the state that
 * TestTriangle relies on, and End drops the contact record.
 */
#include "physics/VZ_CapsuleTriangleBatch.h"

#include "foundation/VZ_AABB.h"
#include "physics/VZ_BodyFrame.h"
#include "physics/VZ_CapsuleContacts.h"
#include "physics/VZ_CapsuleShape.h"
#include "physics/VZ_Contact.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_TriangleShape.h"

namespace VZR {
void VZ_CapsuleTriangleBatch::Begin(VZ_RigidBody* pxCapsule, VZ_RigidBody* pxOther, VZ_PhysicsWorld* pxWorld,
                                    VZ_Vector3& vMin, VZ_Vector3& vMax)
{
    m_pxCapsule = pxCapsule;
    m_pxOther = pxOther;
    m_pxWorld = pxWorld;
    const VZ_CapsuleShape* pxShape = static_cast<const VZ_CapsuleShape*>(m_pxCapsule->GetShape());
    m_fRadius = pxShape->GetRadius();
    VZ_Vector3 e2;
    VZ_Vector3 e1;
    pxShape->GetEndPoints(m_pxCapsule->GetPositionActual(), m_pxCapsule->GetOrientation(), e2, e1);
    const VZ_Vector3& vPosition = m_pxOther->GetPositionActual();
    const VZ_Matrix& R = m_pxOther->GetOrientation();
    m_vLocalFirst = PointToLocal(e1, vPosition, R);
    m_vLocalSecond = PointToLocal(e2, vPosition, R);
    // A record left from another pair must not receive this pair's points.
    m_pxContact = nullptr;

    const VZ_Vector3 r(m_fRadius, m_fRadius, m_fRadius);
    VZ_AABB xBox;
    // Either end may be the lower one on an axis, so both are added with -r and +r. Ends at x = -1
    // and 1 with radius 0.1 span -1.1 to 1.1.
    xBox.AddPoint(m_vLocalFirst - r);
    xBox.AddPoint(m_vLocalSecond - r);
    xBox.AddPoint(m_vLocalFirst + r);
    xBox.AddPoint(m_vLocalSecond + r);
    vMin = xBox.m_vMin;
    vMax = xBox.m_vMax;
}

void VZ_CapsuleTriangleBatch::TestTriangle(const VZ_Vector3& t0, const VZ_Vector3& t1, const VZ_Vector3& t2)
{
    const VZ_TriangleShape xTriangle(t0, t1, t2);
    VZ_CapsuleTriangleContact axContacts[3];
    const int iCount = CapsuleTriangleContacts(m_vLocalFirst, m_vLocalSecond, m_fRadius, xTriangle, axContacts);
    // Leaving here keeps a pair that never touches from asking the world for a record.
    if (iCount == 0) return;
    const VZ_Vector3& vPosition = m_pxOther->GetPositionActual();
    const VZ_Matrix& R = m_pxOther->GetOrientation();
    if (m_pxContact == nullptr) m_pxContact = m_pxWorld->GetContact(m_pxCapsule, m_pxOther);
    // Points need rotation and position, normals rotation only. The separation is a length and
    // carries over unchanged.
    for (int i = 0; i < iCount; ++i)
        m_pxContact->AddPoint(m_pxCapsule, m_pxOther, PointToWorld(axContacts[i].m_vPoint, vPosition, R),
                              DirectionToWorld(axContacts[i].m_vNormal, R), axContacts[i].m_fSeparation, 0);
}

void VZ_CapsuleTriangleBatch::End()
{
    m_pxContact = nullptr;
}
}  // namespace VZR
