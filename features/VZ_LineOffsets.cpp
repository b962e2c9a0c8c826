/*
 * Computes the geometry for lines derived from a source line. The functions keep no state: they
 * work from ring points, vectors and lines passed in, and the band pick relies on both lines' own
 * area tests.
 */
#include "features/VZ_LineOffsets.h"

#include <cmath>

#include "features/VZ_Line.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Geometry.h"

namespace VZR::LineOffsets {
VZ_Vector3 Unit(const VZ_Vector3& v)
{
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 0.0f ? VZ_Vector3(v.x / len, v.y / len, v.z / len) : VZ_Vector3(0.0f, 0.0f, 0.0f);
}

VZ_Vector3 AveragedNormal(const VZ_LinePoint& h)
{
    const VZ_Vector3 d1 = Unit(h.Position() - h.prev->Position());
    const VZ_Vector3 d2 = Unit(h.next->Position() - h.Position());
    // Directions (1, 0, 0) and (0, 0, 1) give (-0.71, 0, 0.71). If the ring doubles straight back,
    // the directions cancel and the result is zero.
    return Unit(VZ_Vector3(-(d1.z + d2.z) * 0.5f, 0.0f, (d1.x + d2.x) * 0.5f));
}

float SegmentIntersectParam2D(const VZ_Vector3& E, const VZ_Vector3& D, const VZ_Vector3& G, const VZ_Vector3& K)
{
    const float kx = K.x - G.x, kz = K.z - G.z;
    const float den = D.x * kx + D.z * kz;
    // Not limited to 0..1. E = (2, 0), D = (1, 0), G = (0, 0), K = (10, 0) give 2 / 10 = 0.2.
    if (den != 0.0f) return (D.x * (E.x - G.x) + D.z * (E.z - G.z)) / den;
    const float len2 = kx * kx + kz * kz;
    return len2 > 0.0f ? ((E.x - G.x) * kx + (E.z - G.z) * kz) / len2 : 0.0f;
}

VZ_Line* FindSourceLine(VZ_EntityRegistry* pxRegistry, const VZ_UniqueID& xID, const VZ_Line* pxSelf)
{
    if (xID.IsNull()) return nullptr;
    // Only a line can be a source; an identifier naming anything else leaves the line without.
    VZ_Line* pxLine = dynamic_cast<VZ_Line*>(VZ_EntityRegistry::FindByID(pxRegistry, xID));
    return pxLine != pxSelf ? pxLine : nullptr;
}

bool HitsBandOnGround(const VZ_Line& xBand, const VZ_Line* pxSource, const VZ_Vector3& vOrigin,
                      const VZ_Vector3& vDirection, float* pfT)
{
    VZ_Vector3 vHit;
    float t = 0.0f;
    if (!pxSource || !IntersectRayGround(vOrigin, vDirection, vHit, &t)) return false;
    if (!xBand.ContainsPoint(vHit.x, vHit.z) || pxSource->ContainsPoint(vHit.x, vHit.z)) return false;
    // Written only on a hit.
    if (pfT) *pfT = t;
    return true;
}
}  // namespace VZR::LineOffsets
