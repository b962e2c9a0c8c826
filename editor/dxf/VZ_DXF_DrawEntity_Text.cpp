/*
 * Gathers the fields of a single text: a group either belongs to one of two points or is matched
 * by its code, and a repeated code replaces the earlier value.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_Text.h"

#include "editor/dxf/VZ_DXF_Group.h"

namespace VZR {

void VZ_DXF_DrawEntity_Text::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader&)
{
    if (ReadDXFPointGroup(group, 10, m_vInsertion) || ReadDXFPointGroup(group, 11, m_vAlignment)) return;
    const char* v = group.m_szValue;
    switch (group.m_iCode) {
    case 1:
        m_sText = v;
        break;
    case 7:
        m_sStyle = v;
        break;
    case 39:
        m_fThickness = DXFToFloat(v);
        break;
    case 40:
        m_fHeight = DXFToFloat(v);
        break;
    // The width factor stays 1 when this group is absent, unlike the other numbers, which start at
    // 0.
    case 41:
        m_fWidthFactor = DXFToFloat(v);
        break;
    case 50:
        m_fRotation = DXFToFloat(v);
        break;
    case 51:
        m_fOblique = DXFToFloat(v);
        break;
    case 71:
        m_iGeneration = DXFToInt(v);
        break;
    case 72:
        m_iHorizontalJustify = DXFToInt(v);
        break;
    case 74:
        m_iVerticalJustify = DXFToInt(v);
        break;
    default:
        break;
    }
}

}  // namespace VZR
