/*
 * Fills a segment's two ends from its groups and appends them, placed, to a point buffer; both
 * emit methods give the same two points.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_Line.h"

#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"

namespace VZR {

void VZ_DXF_DrawEntity_Line::VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const
{
    buffer.Append(PlaceRuleA(m_vStart, placement));
    buffer.Append(PlaceRuleA(m_vEnd, placement));
}

void VZ_DXF_DrawEntity_Line::VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const
{
    // A null buffer is accepted and emits nothing.
    if (buffer) VEmitLineVertices(*buffer, placement);
}

void VZ_DXF_DrawEntity_Line::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader&)
{
    if (!ReadDXFPointGroup(group, 10, m_vStart)) ReadDXFPointGroup(group, 11, m_vEnd);
}

}  // namespace VZR
