/*
 * Draws a circle as an arc that starts at angle 0 and takes 24 fixed steps, through the functions
 * it shares with the arc. No sweep has to be worked out, as 24 steps of pi / 12 make one full turn
 * whatever the radius.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_Circle.h"

#include "editor/dxf/VZ_DXF_DrawEntity_Arc.h"
#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"

namespace VZR {

void VZ_DXF_DrawEntity_Circle::VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const
{
    EmitDXFArcSegments(*this, buffer, placement, m_vCentre, m_fRadius, 0.0f, kStep, kSegments);
}

void VZ_DXF_DrawEntity_Circle::VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const
{
    if (buffer) EmitDXFArcPoints(*this, *buffer, placement, m_vCentre, m_fRadius, 0.0f, kStep, kSegments);
}

void VZ_DXF_DrawEntity_Circle::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader&)
{
    if (ReadDXFPointGroup(group, 10, m_vCentre)) return;
    if (group.m_iCode == 39) m_fThickness = DXFToFloat(group.m_szValue);
    else if (group.m_iCode == 40) m_fRadius = DXFToFloat(group.m_szValue);
}

}  // namespace VZR
