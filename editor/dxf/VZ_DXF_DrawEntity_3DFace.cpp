/*
 * Reads a face of three or four corners and emits it as single points or as triangles. The corners
 * are collected group by group, and VFinishReading must then set the corner count on which both
 * emitters rely.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_3DFace.h"

#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"

namespace VZR {

void VZ_DXF_DrawEntity_3DFace::VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const
{
    if (!buffer) return;
    for (int c = 0; c < m_iCornerCount; ++c) buffer->Append(PlaceRuleB(m_avCorners[c], placement));
}

void VZ_DXF_DrawEntity_3DFace::VEmitFaceTriangles(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement,
                                                  float drawingScale) const
{
    // A whole triangle or nothing, so a full buffer never leaves a part of one.
    const int triangles = m_iCornerCount == 4 ? 2 : 1;
    // The triangles fan out from corner 0: the first is 0, 1, 2 and the second, for four corners,
    // 0, 2, 3.
    for (int t = 0; t < triangles; ++t) {
        if (buffer.GetCapacity() - buffer.GetCount() < 3) return;
        buffer.Append(PlaceFace(m_avCorners[0], placement, drawingScale));
        buffer.Append(PlaceFace(m_avCorners[t + 1], placement, drawingScale));
        buffer.Append(PlaceFace(m_avCorners[t + 2], placement, drawingScale));
    }
}

void VZ_DXF_DrawEntity_3DFace::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader&)
{
    for (int c = 0; c < 4; ++c)
        if (ReadDXFPointGroup(group, 10 + c, m_avCorners[c])) return;
}

void VZ_DXF_DrawEntity_3DFace::VFinishReading()
{
    const VZ_Vector3& fourth = m_avCorners[3];
    // A fourth corner equal to the first or third adds no area, so corners A, B, C, C make a
    // triangle.
    m_iCornerCount = (fourth == m_avCorners[0] || fourth == m_avCorners[2]) ? 3 : 4;
}

}  // namespace VZR
