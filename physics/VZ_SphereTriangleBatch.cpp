#include "physics/VZ_SphereTriangleBatch.h"

#include "physics/VZ_BodyFrame.h"
#include "physics/VZ_Contact.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_SphereShape.h"
#include "physics/VZ_SphereTriangleTest.h"
#include "physics/VZ_TriangleShape.h"

namespace VZR {
void VZ_SphereTriangleBatch::Begin(VZ_RigidBody* pxSphere, VZ_RigidBody* pxOther, VZ_PhysicsWorld* pxWorld,
                                   VZ_Vector3& vMin, VZ_Vector3& vMax)
{
    m_pxSphere = pxSphere;
    m_pxOther = pxOther;
    m_pxWorld = pxWorld;
    m_fRadius = static_cast<const VZ_SphereShape*>(m_pxSphere->GetShape())->GetRadius();
    m_vLocalCentre =
        PointToLocal(m_pxSphere->GetPositionActual(), m_pxOther->GetPositionActual(), m_pxOther->GetOrientation());
    m_pxContact = nullptr;
    const VZ_Vector3 r(m_fRadius, m_fRadius, m_fRadius);
    vMin = m_vLocalCentre - r;
    vMax = m_vLocalCentre + r;
}

void VZ_SphereTriangleBatch::TestTriangle(const VZ_Vector3& t0, const VZ_Vector3& t1, const VZ_Vector3& t2)
{
    // Every point the test can touch lies in the triangle's box (to within its rounding): with the
    // centre farther than the radius outside that box on an axis, the test can only say no. Twice
    // the radius leaves the rounding far behind; a centre that is not a number is tested as ever.
    const float fReach = 2.0f * m_fRadius;
    for (int i = 0; i < 3; ++i) {
        const float a = t0[i], b = t1[i], c = t2[i];
        const float fLow = a < b ? (a < c ? a : c) : (b < c ? b : c);
        const float fHigh = a > b ? (a > c ? a : c) : (b > c ? b : c);
        if (m_vLocalCentre[i] - fReach > fHigh || m_vLocalCentre[i] + fReach < fLow) return;
    }
    const VZ_TriangleShape xTriangle(t0, t1, t2);
    VZ_Vector3 vPoint;
    VZ_Vector3 vNormal;
    float fSeparation = 0.0f;
    DWORD dwFeature = 0;
    if (!SphereTriangleTest(m_vLocalCentre, m_fRadius, xTriangle, vPoint, vNormal, fSeparation, dwFeature)) return;
    const VZ_Matrix& R = m_pxOther->GetOrientation();
    if (m_pxContact == nullptr) m_pxContact = m_pxWorld->GetContact(m_pxSphere, m_pxOther);
    m_pxContact->AddPoint(m_pxSphere, m_pxOther, PointToWorld(vPoint, m_pxOther->GetPositionActual(), R),
                          DirectionToWorld(vNormal, R), fSeparation, dwFeature);
}

void VZ_SphereTriangleBatch::End()
{
    if (m_pxContact != nullptr) {
        bool bFace = false;
        bool bOther = false;
        for (int i = 0; i < m_pxContact->GetPointCount(); ++i) {
            if (m_pxContact->GetPoint(i).m_dwFeature == VZ_FEATURE_FACE) bFace = true;
            else bOther = true;
        }
        if (bFace && bOther) m_pxContact->RemovePointsWithFeature(VZ_FEATURE_EDGE);
    }
    m_pxContact = nullptr;
}
}  // namespace VZR
