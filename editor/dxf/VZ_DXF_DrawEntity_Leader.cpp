/*
 * Takes a leader's groups one at a time into its fields, trying the points first and the rest by
 * code. The vertex count is the exception: it pulls the vertex values straight from the reader, so
 * they do not pass through the switch.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_Leader.h"

#include <algorithm>
#include <string>

#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_GroupReader.h"

namespace VZR {

void VZ_DXF_DrawEntity_Leader::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader)
{
    if (ReadDXFPointGroup(group, 210, m_vNormal) || ReadDXFPointGroup(group, 211, m_vHorizontal) ||
        ReadDXFPointGroup(group, 212, m_vBlockOffset) || ReadDXFPointGroup(group, 213, m_vAnnotationOffset))
        return;
    const char* v = group.m_szValue;
    switch (group.m_iCode) {
    case 3:
        m_sStyle = v;
        break;
    case 40:
        m_fTextHeight = DXFToFloat(v);
        break;
    case 41:
        m_fTextWidth = DXFToFloat(v);
        break;
    case 71:
    case 72:
    case 73:
    case 74:
    case 75:
        m_aiFlags71To75[group.m_iCode - 71] = DXFToInt(v);
        break;
    case 77:
        m_iColour = DXFToInt(v);
        break;
    case 340:
        // Keeps at most 31 characters; a handle of 40 is cut to its first 31.
        m_sAnnotationHandle.assign(v, std::min<size_t>(std::char_traits<char>::length(v), kHandleSize - 1));
        break;
    case 76: {
        // Sized before reading, with the announced count capped at 9 bytes of file per vertex; a
        // failed read leaves the remaining coordinates at zero.
        m_xVertices.assign(reader.CapCount(DXFToInt(v), 9), VZ_Vector3{0, 0, 0});
        VZ_DXF_Group value;
        for (VZ_Vector3& vertex : m_xVertices)
            for (int axis = 0; axis < 3; ++axis) {
                if (!reader.ReadValue(value)) return;
                vertex[axis] = DXFToFloat(value.m_szValue);
            }
        break;
    }
    default:
        break;
    }
}

}  // namespace VZR
