/*
 * Filters and stores one triangle at a time, widening the bounds only for triangles that pass.
 */
#include "features/VZ_OutlineTriangleSet.h"

namespace VZR {
void VZ_OutlineTriangleSet::AddTriangle(const VZ_OutlineVertex& a, const VZ_OutlineVertex& b, const VZ_OutlineVertex& c)
{
    if (VZ_Vector3::Equals(a.position, b.position) || VZ_Vector3::Equals(b.position, c.position) ||
        VZ_Vector3::Equals(c.position, a.position))
        return;
    VZ_Vector3 vCross;
    VZ_Vector3::Cross(vCross, b.position - a.position, c.position - a.position);
    // Catches distinct corners lying on one line: (0,0,0), (1,0,0), (2,0,0) give a zero cross
    // product.
    if (vCross.Length() * 0.5f == 0.0f) return;
    m_xTriangles.push_back(VZ_OutlineTriangle{{a, b, c}});
    m_xBounds.AddPoint(a.position);
    m_xBounds.AddPoint(b.position);
    m_xBounds.AddPoint(c.position);
}
}  // namespace VZR
