/*
 * Stores corners and thickness as their groups arrive, in whatever order.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_Solid.h"

#include "editor/dxf/VZ_DXF_Group.h"

namespace VZR {

void VZ_DXF_DrawEntity_Solid::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader&)
{
    // Corner c takes codes 10 + c, 20 + c and 30 + c; code 22 is the y of corner 2.
    for (int c = 0; c < 4; ++c)
        if (ReadDXFPointGroup(group, 10 + c, m_avCorners[c])) return;
    if (group.m_iCode == 39) m_fThickness = DXFToFloat(group.m_szValue);
}

}  // namespace VZR
