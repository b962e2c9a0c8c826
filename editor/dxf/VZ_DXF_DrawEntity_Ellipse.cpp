/*
 * Copies an ellipse's groups into fields as they arrive, in no required order; a group that is
 * absent leaves its default, so without 41 and 42 the parameters span a full turn.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_Ellipse.h"

#include "editor/dxf/VZ_DXF_Group.h"

namespace VZR {

void VZ_DXF_DrawEntity_Ellipse::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader&)
{
    if (ReadDXFPointGroup(group, 10, m_vCentre) || ReadDXFPointGroup(group, 11, m_vMajorEnd)) return;
    const char* v = group.m_szValue;
    switch (group.m_iCode) {
    case 39:
        m_fThickness = DXFToFloat(v);
        break;
    case 40:
        m_fRatio = DXFToFloat(v);
        break;
    case 41:
        m_fStart = DXFToFloat(v);
        break;
    case 42:
        m_fEnd = DXFToFloat(v);
        break;
    default:
        break;
    }
}

}  // namespace VZR
