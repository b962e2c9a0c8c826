/*
 * Collects scaled triangles for collision shapes and finds the nearest ray hit over such a list.
 * AddTri stores and bounds the same scaled corners, so list and box stay in step. RayHitTriangles
 * works on any triangle array and applies its own scale.
 */
#include "foundation/VZ_CollisionMesh.h"

#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Log.h"

namespace VZR {
VZ_CollisionMesh::VZ_CollisionMesh(int iCapacity, float fScale) : m_fScale(fScale)
{
    // A negative count cast to size_t would ask for a huge block.
    if (iCapacity > 0) m_axTriangles.reserve(static_cast<size_t>(iCapacity));
}

bool VZ_CollisionMesh::AddTri(const VZ_CollisionTriangle& xTriangle)
{
    VZ_CollisionTriangle xScaled;
    for (int i = 0; i < 3; ++i) xScaled.m_avCorner[i] = xTriangle.m_avCorner[i] * m_fScale;
    const VZ_Vector3& a = xScaled.m_avCorner[0];
    const VZ_Vector3& b = xScaled.m_avCorner[1];
    const VZ_Vector3& c = xScaled.m_avCorner[2];
    // Compared after scaling, and before anything is stored, so a rejected triangle leaves the
    // bounds untouched.
    if (VZ_Vector3::Equals(b, a) || VZ_Vector3::Equals(b, c) || VZ_Vector3::Equals(a, c)) {
        LogMessage(u"Degenerate Tri passed to VZ_CollisionMesh::AddTri\n");
        return false;
    }
    m_axTriangles.push_back(xScaled);
    m_xBounds.AddPoint(a);
    m_xBounds.AddPoint(b);
    m_xBounds.AddPoint(c);
    return true;
}

int RayHitTriangles(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection,
                    const std::vector<VZ_CollisionTriangle>* paxTriangles, const VZ_Vector3& vScale, float* pfNearest)
{
    if (paxTriangles == nullptr) return 0;
    float fBest = VZ_NO_HIT;
    int iHit = 0;
    for (const VZ_CollisionTriangle& xTriangle : *paxTriangles) {
        VZ_Vector3 av[3];
        for (int i = 0; i < 3; ++i) {
            const VZ_Vector3& p = xTriangle.m_avCorner[i];
            av[i] = VZ_Vector3(p.x * vScale.x, p.y * vScale.y, p.z * vScale.z);
        }
        float t = 0.0f;
        // A negative t lies behind the origin; t = 0 still counts as a hit.
        if (!IntersectRayTriangle(vOrigin, vDirection, av[0], av[1], av[2], t) || t < 0.0f) continue;
        iHit = 1;
        if (t < fBest) fBest = t;
    }
    // Written on a miss too, so callers must check the return value or compare with VZ_NO_HIT.
    if (pfNearest != nullptr) *pfNearest = fBest;
    return iHit;
}
}  // namespace VZR
