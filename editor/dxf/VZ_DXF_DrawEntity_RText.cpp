/*
 * Copies the groups of one text entity into its fields, the position first and then the single
 * values by code.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_RText.h"

#include "editor/dxf/VZ_DXF_Group.h"

namespace VZR {

void VZ_DXF_DrawEntity_RText::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader&)
{
    // A group taken as part of the position needs no further look.
    if (ReadDXFPointGroup(group, 10, m_vPosition)) return;
    const char* v = group.m_szValue;
    switch (group.m_iCode) {
    case 1:
        m_sText = v;
        break;
    case 7:
        m_sStyle = v;
        break;
    case 40:
        m_fHeight = DXFToFloat(v);
        break;
    case 50:
        m_fRotation = DXFToFloat(v);
        break;
    case 70:
        m_iFlags = DXFToInt(v);
        break;
    default:
        break;
    }
}

}  // namespace VZR
