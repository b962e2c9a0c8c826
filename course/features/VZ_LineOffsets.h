// Small ground-plane helpers shared by the lines derived from another line (border and blend
// line): averaged edge normals at a ring point and the crossing of two offset lines.
// Metres, y up. Thread: any.
#pragma once

#include "course/features/VZ_LinePoint.h"
#include "foundation/VZ_Vector3.h"

namespace VZR::LineOffsets {
// unit(v); the zero vector stays zero.
VZ_Vector3 Unit(const VZ_Vector3& v);
// The outward normal at a point of a closed ring: the average of the normals of its two edges
// (3D edge directions d1, d2; n = unit(-(d1.z + d2.z) / 2, 0, (d1.x + d2.x) / 2)).
VZ_Vector3 AveragedNormal(const VZ_LinePoint& xPoint);
// Parameter t where the line G->K meets the line through E with normal D (x and z only); the
// projection of E on G->K when the two are parallel.
float SegmentIntersectParam2D(const VZ_Vector3& E, const VZ_Vector3& D, const VZ_Vector3& G, const VZ_Vector3& K);
// a - tol < b < a + tol.
inline bool WithinTolerance(float a, float b, float tol)
{
    return a - tol < b && b < a + tol;
}
} // namespace VZR::LineOffsets
