#include "foundation/VZ_AABB.h"

#include <cmath>

namespace VZR {
namespace {
// Slab test over N axes, shared by the 3D and the ground-plane versions.
template <int N>
bool IntersectSlabs(const float* afMin, const float* afMax, const float* afOrigin, const float* afDir, float* pfT)
{
    bool bInside = true;
    float afCandidate[N];
    for (int i = 0; i < N; ++i) {
        afCandidate[i] = -1.0f;
        if (afOrigin[i] < afMin[i]) {
            bInside = false;
            if (afDir[i] != 0.0f) afCandidate[i] = (afMin[i] - afOrigin[i]) / afDir[i];
        } else if (afOrigin[i] > afMax[i]) {
            bInside = false;
            if (afDir[i] != 0.0f) afCandidate[i] = (afMax[i] - afOrigin[i]) / afDir[i];
        }
    }
    if (bInside) return false;

    int iAxis = 0;
    for (int i = 1; i < N; ++i)
        if (afCandidate[i] > afCandidate[iAxis]) iAxis = i;
    const float t = afCandidate[iAxis];
    if (t < 0.0f) return false;
    for (int i = 0; i < N; ++i) {
        if (i == iAxis) continue;
        const float fHit = afOrigin[i] + t * afDir[i];
        if (fHit < afMin[i] || fHit > afMax[i]) return false;
    }
    if (pfT) *pfT = t;
    return true;
}
}  // namespace

bool VZ_AABB::IntersectRay(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT) const
{
    if (IsEmptyX()) return false;
    const float afMin[3] = {m_vMin.x, m_vMin.y, m_vMin.z};
    const float afMax[3] = {m_vMax.x, m_vMax.y, m_vMax.z};
    const float afOrigin[3] = {vOrigin.x, vOrigin.y, vOrigin.z};
    const float afDir[3] = {vDirection.x, vDirection.y, vDirection.z};
    return IntersectSlabs<3>(afMin, afMax, afOrigin, afDir, pfT);
}

bool VZ_AABB::IntersectRayXZ(const VZ_Vector2& vOrigin, const VZ_Vector2& vDirection, float* pfT) const
{
    if (IsEmptyX()) return false;
    const float afMin[2] = {m_vMin.x, m_vMin.z};
    const float afMax[2] = {m_vMax.x, m_vMax.z};
    const float afOrigin[2] = {vOrigin.x, vOrigin.y};
    const float afDir[2] = {vDirection.x, vDirection.y};
    return IntersectSlabs<2>(afMin, afMax, afOrigin, afDir, pfT);
}

bool VZ_AABB::IntersectSegment(const VZ_Vector3& vStart, const VZ_Vector3& vEnd) const
{
    if (ContainsPoint(vStart) || ContainsPoint(vEnd)) return true;
    float t = 0.0f;
    return IntersectRay(vStart, vEnd - vStart, &t) && t >= 0.0f && t <= 1.0f;
}

void VZ_AABB::GetPlanes(VZ_Plane axPlanes[6]) const
{
    VZ_AABB xGrown = *this;
    const VZ_Vector3 vGrow(0.01f, 0.01f, 0.01f);
    xGrown.m_vMin -= vGrow;
    xGrown.m_vMax += vGrow;
    VZ_Vector3 c[8];
    xGrown.GetCorners(c);
    // Three corners of each face, ordered so that (c1 - c0) x (c2 - c0) points into the box.
    axPlanes[0] = VZ_Plane::FromPoints(c[0], c[1], c[2]);  // min z
    axPlanes[1] = VZ_Plane::FromPoints(c[4], c[6], c[5]);  // max z
    axPlanes[2] = VZ_Plane::FromPoints(c[0], c[2], c[4]);  // min x
    axPlanes[3] = VZ_Plane::FromPoints(c[1], c[5], c[3]);  // max x
    axPlanes[4] = VZ_Plane::FromPoints(c[2], c[3], c[6]);  // max y
    axPlanes[5] = VZ_Plane::FromPoints(c[0], c[4], c[1]);  // min y
}

void VZ_AABB::TransformBy(const VZ_Vector3& vOffset, const VZ_Matrix& xMatrix)
{
    const VZ_Vector3 h = GetHalfExtents();
    VZ_Vector3 vCentre;
    VZ_Vector3::TransformCoord(vCentre, GetCentre(), xMatrix);
    for (int j = 0; j < 3; ++j) {
        // The turned corner offset farthest along world axis j: each half extent taken with the
        // sign of its matrix entry in column j, so every product is non-negative.
        float fReach = 0.0f;
        for (int i = 0; i < 3; ++i) fReach += std::fabs(h[i] * xMatrix.m[i][j]);
        m_vMin[j] = vCentre[j] - fReach + vOffset[j];
        m_vMax[j] = vCentre[j] + fReach + vOffset[j];
    }
}

void VZ_AABB::RotateBy(const VZ_Vector3& vOffset, const VZ_Vector3& vAngles)
{
    VZ_Matrix xRotation;
    VZ_Matrix::RotationYawPitchRoll(xRotation, vAngles.y, vAngles.x, vAngles.z);
    TransformBy(vOffset, xRotation);
}
}  // namespace VZR
