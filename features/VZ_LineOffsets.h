// Helpers shared by the lines derived from another line (border and blend line): averaged edge
// normals at a ring point, the crossing of two offset lines, the source link after loading and
// the ground pick of the band.
// Metres, y up. Thread: any.
#pragma once

#include "features/VZ_LinePoint.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_EntityRegistry;
class VZ_Line;
class VZ_UniqueID;
}  // namespace VZR

namespace VZR::LineOffsets {
// unit(v); the zero vector stays zero.
VZ_Vector3 Unit(const VZ_Vector3& v);
// The outward normal at a point of a closed ring: the average of the normals of its two edges
// (3D edge directions d1, d2; n = unit(-(d1.z + d2.z) / 2, 0, (d1.x + d2.x) / 2)).
VZ_Vector3 AveragedNormal(const VZ_LinePoint& xPoint);
// Parameter t where the line G->K meets the line through E with normal D (x and z only); the
// projection of E on G->K when the two are parallel.
float SegmentIntersectParam2D(const VZ_Vector3& E, const VZ_Vector3& D, const VZ_Vector3& G, const VZ_Vector3& K);
// The source line a stored identifier names after loading: null for the null identifier, an
// identifier no line has, or the derived line itself.
VZ_Line* FindSourceLine(VZ_EntityRegistry* pxRegistry, const VZ_UniqueID& xID, const VZ_Line* pxSelf);
// The ray's ground hit lies inside the derived band and, with a source, outside the source's
// area; t along the ray on a hit. No source, no hit.
bool HitsBandOnGround(const VZ_Line& xBand, const VZ_Line* pxSource, const VZ_Vector3& vOrigin,
                      const VZ_Vector3& vDirection, float* pfT);
// a - tol < b < a + tol.
inline bool WithinTolerance(float a, float b, float tol)
{
    return a - tol < b && b < a + tol;
}
}  // namespace VZR::LineOffsets
