/*
 * Finds the first touch of a moving sphere by following its centre line in the body's frame.
 * SetMove must come first; TestBody then picks a path by shape type. Meshes and terrain hand
 * candidate triangles through static callbacks to TriangleStep, which keeps the earliest hit in
 * the caller's result, while a single triangle is measured directly. A triangle counts when the
 * line moves against its normal, crosses its plane within the time limits and passes within the
 * radius.
 */
#include "physics/VZ_SweptSphereTest.h"

#include "foundation/VZ_Geometry.h"
#include "physics/VZ_BodyFrame.h"
#include "foundation/VZ_CollisionMesh.h"
#include "physics/VZ_QuadTreeShape.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_TriMeshShape.h"
#include "physics/VZ_TriangleShape.h"

namespace VZR {
namespace {
// The path a-b crosses the triangle's plane at X. The triangle's point q nearest to the path
// (X itself when X lies inside the triangle) and the gap g = distance - radius; false when the
// path passes farther than the radius from q.
bool PathTouchesTriangle(const VZ_Vector3& a, const VZ_Vector3& b, const VZ_Vector3& X, const VZ_Vector3& t0,
                         const VZ_Vector3& t1, const VZ_Vector3& t2, const VZ_Vector3& n, float fRadius, VZ_Vector3& q,
                         float& g)
{
    VZ_Vector3 s;
    // A crossing inside the triangle means the centre itself goes through, so the distance is 0
    // and the gap is -radius.
    if (PointInTrianglePrism(X, t0, t1, t2, n, 0.0f)) {
        q = X;
        s = X;
    } else {
        int iFeature = 0;
        // Two steps: q is the edge point nearest to the crossing X, then s is the path point
        // nearest to q. On a slanting path s differs from X, and the smaller distance from s is
        // the one that decides.
        ClosestPointOnTriangleEdges(X, t0, t1, t2, q, iFeature);
        ClosestPointOnSegment(a, b, q, s);
    }
    const float fDistSq = (s - q).LengthSquared();
    if (fDistSq > fRadius * fRadius) return false;
    g = SquareRoot(fDistSq) - fRadius;
    return true;
}
}  // namespace

void VZ_SweptSphereTest::SetMove(const VZ_Vector3& vStart, const VZ_Vector3& vEnd, float fRadius, float fMinFraction,
                                 float fRadiusFraction)
{
    m_vStart = vStart;
    m_vEnd = vEnd;
    m_fRadius = fRadius;
    m_fMinFraction = fMinFraction;
    m_fRadiusFraction = fRadiusFraction;
    m_fLength = (vEnd - vStart).Length();
    m_fMaxFraction = 1.0f + (fRadius * 0.5f) / m_fLength;
}

bool VZ_SweptSphereTest::TestBody(VZ_RigidBody* pxBody, VZ_SweptHit& xHit)
{
    const VZ_CollisionShape* pxShape = pxBody->GetShape();
    if (pxShape == nullptr) return false;
    switch (pxShape->GetType()) {
    case VZ_SHAPE_TRIMESH:
        return TestTriangles(pxBody, xHit, VARIANT_MESH);
    case VZ_SHAPE_QUADTREE:
        return TestTriangles(pxBody, xHit, VARIANT_QUADTREE);
    case VZ_SHAPE_TRIANGLE:
        return TestSingleTriangle(pxBody, xHit);
    default:
        return false;
    }
}

// The callbacks receive only a user pointer, so everything TriangleStep needs is put into members
// before the query starts.
bool VZ_SweptSphereTest::TestTriangles(VZ_RigidBody* pxBody, VZ_SweptHit& xHit, Variant eVariant)
{
    const VZ_Vector3& vPosition = pxBody->GetPositionActual();
    const VZ_Matrix& R = pxBody->GetOrientation();
    m_vLocalStart = PointToLocal(m_vStart, vPosition, R);
    m_vLocalEnd = PointToLocal(m_vEnd, vPosition, R);
    m_pxBody = pxBody;
    m_pxShape = pxBody->GetShape();
    m_pxResult = &xHit;
    m_eVariant = eVariant;
    // Serves as the bound that hits have to beat. It is overwritten even when nothing is hit, so
    // callers must go by the return value.
    xHit.m_fFraction = 1.0f;

    VZ_Vector3 vMin;
    VZ_Vector3 vMax;
    for (int i = 0; i < 3; ++i) {
        // The box covers the sphere along the whole move: the smaller and larger coordinate of
        // both ends, grown by the radius.
        vMin[i] = (m_vLocalStart[i] < m_vLocalEnd[i] ? m_vLocalStart[i] : m_vLocalEnd[i]) - m_fRadius;
        vMax[i] = (m_vLocalStart[i] > m_vLocalEnd[i] ? m_vLocalStart[i] : m_vLocalEnd[i]) + m_fRadius;
    }
    if (eVariant == VARIANT_MESH)
        static_cast<const VZ_TriMeshShape*>(m_pxShape)->QueryBox(vMin, vMax, &MeshCallback, this);
    else static_cast<const VZ_QuadTreeShape*>(m_pxShape)->QueryTriangles(vMin, vMax, &QuadTreeCallback, this);
    // The result belongs to the caller, so the pointer is not kept after the query.
    m_pxResult = nullptr;
    return xHit.m_fFraction < 1.0f;
}

void VZ_SweptSphereTest::MeshCallback(int iTriangle, void* pUser)
{
    VZ_SweptSphereTest* pxThis = static_cast<VZ_SweptSphereTest*>(pUser);
    const VZ_CollisionTriangle& t =
        static_cast<const VZ_TriMeshShape*>(pxThis->m_pxShape)->GetMesh()->GetTriangle(iTriangle);
    pxThis->TriangleStep(t.m_avCorner[0], t.m_avCorner[1], t.m_avCorner[2]);
}

void VZ_SweptSphereTest::QuadTreeCallback(const VZ_Vector3& t0, const VZ_Vector3& t1, const VZ_Vector3& t2, void* pUser)
{
    static_cast<VZ_SweptSphereTest*>(pUser)->TriangleStep(t0, t1, t2);
}

void VZ_SweptSphereTest::TriangleStep(const VZ_Vector3& t0, const VZ_Vector3& t1, const VZ_Vector3& t2)
{
    const VZ_Vector3& a = m_vLocalStart;
    const VZ_Vector3& b = m_vLocalEnd;
    const VZ_Vector3 m = b - a;
    VZ_Vector3 n = CrossVector3(t1 - t0, t2 - t1);
    n.Normalise();
    if (DotVector3(n, m) >= 0.0f) return;  // only moves against the face count
    VZ_Vector3 X;
    // The ray direction is the whole move, not a unit vector, so t is already a fraction of the
    // move.
    float t = IntersectRayPlane(a, m, t0, n, X);
    if (t == VZ_NO_HIT || t < 0.0f || t > m_fMaxFraction) return;

    VZ_Vector3 q;
    float g = 0.0f;
    if (!PathTouchesTriangle(a, b, X, t0, t1, t2, n, m_fRadius, q, g)) return;

    // Back the time off to where the sphere overlaps the triangle by only 0.01.
    if (m_eVariant == VARIANT_QUADTREE) {
        if (!(m_pxResult->m_fFraction > t && t > m_fMinFraction)) return;
        if (g < -0.01f) {
            t = t - (-g - 0.01f) / m_fLength;
            if (t < m_fMinFraction) t = m_fMinFraction;
        }
    } else {
        if (g < -0.01f) t = t - (-g - 0.01f) / m_fLength;
        if (!(m_pxResult->m_fFraction > t && t > m_fMinFraction)) return;
    }

    const VZ_Matrix& R = m_pxBody->GetOrientation();
    // The gap from before backing off: -radius for a path through the face, even though the stored
    // time leaves an overlap of 0.01.
    m_pxResult->m_fDistance = g;
    m_pxResult->m_vPoint = PointToWorld(q, m_pxBody->GetPositionActual(), R);
    m_pxResult->m_vNormal = DirectionToWorld(n, R);
    m_pxResult->m_fFraction = t;
}

// Reports the plain crossing time, with no backing off and no minimum fraction. For radius 2,
// length 20 and a crossing at 0.5 it gives 0.5, where a mesh gives 0.4005. Without a hit xHit
// stays untouched.
bool VZ_SweptSphereTest::TestSingleTriangle(VZ_RigidBody* pxBody, VZ_SweptHit& xHit)
{
    const VZ_TriangleShape* pxTriangle = static_cast<const VZ_TriangleShape*>(pxBody->GetShape());
    const VZ_Vector3& vPosition = pxBody->GetPositionActual();
    const VZ_Matrix& R = pxBody->GetOrientation();
    const VZ_Vector3 a = PointToLocal(m_vStart, vPosition, R);
    const VZ_Vector3 b = PointToLocal(m_vEnd, vPosition, R);
    const VZ_Vector3& t0 = pxTriangle->GetCorner(0);
    const VZ_Vector3& t1 = pxTriangle->GetCorner(1);
    const VZ_Vector3& t2 = pxTriangle->GetCorner(2);
    const VZ_Vector3 m = b - a;
    VZ_Vector3 n = CrossVector3(t1 - t0, t2 - t0);
    n.Normalise();
    if (DotVector3(n, m) >= 0.0f) return false;
    VZ_Vector3 X;
    const float t = IntersectRayPlane(a, m, t0, n, X);
    if (t == VZ_NO_HIT || t < 0.0f || t > 1.0f) return false;
    VZ_Vector3 q;
    float g = 0.0f;
    if (!PathTouchesTriangle(a, b, X, t0, t1, t2, n, m_fRadius, q, g)) return false;
    xHit.m_fDistance = g;
    xHit.m_vPoint = PointToWorld(q, vPosition, R);
    xHit.m_vNormal = DirectionToWorld(n, R);
    xHit.m_fFraction = t;
    return true;
}
}  // namespace VZR
