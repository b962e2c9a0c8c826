/*
 * Sorts the groups of a paragraph text into fields, trying the two points before the single-value
 * codes; unlisted codes are ignored.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_MText.h"

#include "editor/dxf/VZ_DXF_Group.h"

namespace VZR {

void VZ_DXF_DrawEntity_MText::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader&)
{
    if (ReadDXFPointGroup(group, 10, m_vInsertion) || ReadDXFPointGroup(group, 11, m_vDirection)) return;
    const char* v = group.m_szValue;
    switch (group.m_iCode) {
    case 1:
    case 3:
        // Each chunk is appended, so a text spread over several groups keeps them all, while the
        // other fields hold the last value read.
        m_xChunks.emplace_back(v);
        break;
    case 7:
        m_sStyle = v;
        break;
    case 40:
        m_fHeight = DXFToFloat(v);
        break;
    case 41:
        m_fReferenceWidth = DXFToFloat(v);
        break;
    case 50:
        m_fRotation = DXFToFloat(v);
        break;
    case 71:
        m_iAttachment = DXFToInt(v);
        break;
    case 72:
        m_iDrawingDirection = DXFToInt(v);
        break;
    default:
        break;
    }
}

}  // namespace VZR
