/*
 * Reads a curve's values and turns its control points into line segments. The count groups size
 * the arrays and the value groups then fill them through running indices, so each count must come
 * before its values. VGetVertexCount and VEmitLineVertices work from the same number of pieces,
 * with EvaluateSegment giving the points along a piece and Hermite doing the blending.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_Spline.h"

#include <algorithm>

#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_GroupReader.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"

namespace VZR {

namespace {

// File size assumed per group when CapCount limits an announced count; a point needs three groups,
// hence 9 bytes.
constexpr size_t kGroupBytes = 3;

// Cubic Hermite from p0 with tangent t0 (s = 0) to p1 with tangent t1 (s = 1).
VZ_Vector3 Hermite(const VZ_Vector3& p0, const VZ_Vector3& t0, const VZ_Vector3& p1, const VZ_Vector3& t1, float s)
{
    // At s = 0 the weights are 1, 0, 0, 0 and at s = 1 they are 0, 0, 1, 0, so a piece meets both
    // its control points; at s = 0.5 they are 0.5, 0.125, 0.5 and -0.125.
    const float s2 = s * s, s3 = s2 * s;
    const float h1 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h2 = s3 - 2.0f * s2 + s;
    const float h3 = -2.0f * s3 + 3.0f * s2;
    const float h4 = s3 - s2;
    return p0 * h1 + t0 * h2 + p1 * h3 + t1 * h4;
}

}  // namespace

size_t VZ_DXF_DrawEntity_Spline::VGetVertexCount() const
{
    const size_t n = m_xControlPoints.size();
    // Five control points make 4 pieces and 32 segments; testing n first keeps n - 1 from wrapping
    // at zero.
    return n < 2 ? 0 : kStepsPerPiece * (n - 1);
}

VZ_Vector3& VZ_DXF_DrawEntity_Spline::EvaluateSegment(VZ_Vector3& out, size_t i, float t) const
{
    const size_t n = m_xControlPoints.size();
    t = std::clamp(t, 0.0f, 1.0f);
    const std::vector<VZ_Vector3>& p = m_xControlPoints;
    VZ_Vector3 t0, t1;
    // A squared length of 0.0001 is a length of 0.01; a shorter tangent, such as the zero default,
    // counts as not given.
    if (i == 0 && m_vStartTangent.LengthSquared() > 0.0001f) t0 = m_vStartTangent;
    else t0 = (p[std::min(i + 2, n - 1)] - p[i]) * 0.5f;
    if (i + 1 == n && m_vEndTangent.LengthSquared() > 0.0001f) t1 = m_vEndTangent;
    else t1 = (p[i + 1] - p[i >= 2 ? i - 2 : 0]) * 0.5f;
    out = Hermite(p[i], t0, p[i + 1], t1, t);
    return out;
}

void VZ_DXF_DrawEntity_Spline::VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const
{
    const size_t n = m_xControlPoints.size();
    if (n < 2) return;
    for (size_t i = 0; i + 1 < n && !buffer.IsFull(); ++i)
        for (int step = 0; step < kStepsPerPiece; ++step) {
            VZ_Vector3 a, b;
            // The 0.125 is 1 / kStepsPerPiece and must change with it. Step 7 runs from 0.875 to
            // 1, where the next piece begins.
            EvaluateSegment(a, i, step * 0.125f);
            EvaluateSegment(b, i, step * 0.125f + 0.125f);
            buffer.Append(PlaceRuleA(a, placement));
            buffer.Append(PlaceRuleA(b, placement));
        }
}

void VZ_DXF_DrawEntity_Spline::VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const
{
    if (!buffer) return;
    for (size_t i = 0; i < m_xControlPoints.size() && !buffer->IsFull(); ++i)
        buffer->Append(PlaceRuleB(m_xControlPoints[i], placement));
}

void VZ_DXF_DrawEntity_Spline::AllocateKnots(int count, VZ_DXF_GroupReader& reader)
{
    // Replaces the whole array with zeros, so knots whose values do not arrive read as 0.
    m_xKnots.assign(reader.CapCount(count, kGroupBytes), 0.0f);
}

void VZ_DXF_DrawEntity_Spline::AllocateControlPoints(int count, VZ_DXF_GroupReader& reader)
{
    m_xControlPoints.assign(reader.CapCount(count, 3 * kGroupBytes), VZ_Vector3{0, 0, 0});
}

void VZ_DXF_DrawEntity_Spline::AllocateFitPoints(int count, VZ_DXF_GroupReader& reader)
{
    m_xFitPoints.assign(reader.CapCount(count, 3 * kGroupBytes), VZ_Vector3{0, 0, 0});
}

void VZ_DXF_DrawEntity_Spline::SetKnot(size_t i, float value)
{
    if (i < m_xKnots.size()) m_xKnots[i] = value;
}

void VZ_DXF_DrawEntity_Spline::SetControl(size_t i, int axis, float value)
{
    if (i < m_xControlPoints.size()) m_xControlPoints[i][axis] = value;
}

void VZ_DXF_DrawEntity_Spline::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader)
{
    if (ReadDXFPointGroup(group, 12, m_vStartTangent) || ReadDXFPointGroup(group, 13, m_vEndTangent) ||
        ReadDXFPointGroup(group, 210, m_vNormal))
        return;
    const char* v = group.m_szValue;
    switch (group.m_iCode) {
    case 70:
        m_iFlags = DXFToInt(v);
        break;
    case 71:
        m_iDegree = DXFToInt(v);
        break;
    case 72:
        AllocateKnots(DXFToInt(v), reader);
        break;
    case 73:
        AllocateControlPoints(DXFToInt(v), reader);
        break;
    case 74:
        AllocateFitPoints(DXFToInt(v), reader);
        break;
    case 40:
        SetKnot(m_uNextKnot++, DXFToFloat(v));
        break;
    case 10:
        SetControl(m_uNextControl, 0, DXFToFloat(v));
        break;
    case 20:
        SetControl(m_uNextControl, 1, DXFToFloat(v));
        break;
    case 30:
        // Only the z group moves on to the next point, so x and y must come before it.
        SetControl(m_uNextControl++, 2, DXFToFloat(v));
        break;
    case 11:
    case 21:
    case 31: {
        // For code 31 this is (31 - 11) / 10 = 2, the z that completes a fit point.
        const int axis = (group.m_iCode - 11) / 10;
        if (m_uNextFit < m_xFitPoints.size()) m_xFitPoints[m_uNextFit][axis] = DXFToFloat(v);
        if (axis == 2) ++m_uNextFit;
        break;
    }
    case 42:
        m_fKnotTolerance = DXFToFloat(v);
        break;
    case 43:
        m_fControlTolerance = DXFToFloat(v);
        break;
    case 44:
        m_fFitTolerance = DXFToFloat(v);
        break;
    default:
        break;
    }
}

}  // namespace VZR
