/*
 * Stores a location and thickness from the groups, and hands the location to a point buffer
 * through one routine shared by both emit methods.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_Point.h"

#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"

namespace VZR {

void VZ_DXF_DrawEntity_Point::VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const
{
    const VZ_Vector3 p = PlaceRuleA(m_vLocation, placement);
    buffer.Append(p);
    buffer.Append(p);
}

void VZ_DXF_DrawEntity_Point::VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const
{
    // Does nothing without a buffer; otherwise emits the two points that VGetSecondVertexCount
    // announces.
    if (buffer) VEmitLineVertices(*buffer, placement);
}

void VZ_DXF_DrawEntity_Point::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader&)
{
    if (ReadDXFPointGroup(group, 10, m_vLocation)) return;
    if (group.m_iCode == 39) m_fThickness = DXFToFloat(group.m_szValue);
}

}  // namespace VZR
