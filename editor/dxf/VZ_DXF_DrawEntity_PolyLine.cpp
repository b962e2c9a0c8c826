/*
 * Builds a polyline in two stages and turns it into points. VReadGroup takes the groups of the
 * entity itself, then VReadFollowing takes the vertex records after it, using ReadVertexGroup for
 * the groups inside a record. The emit methods walk the resulting vertex list, so they yield
 * nothing until those records have been read.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_PolyLine.h"

#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_GroupReader.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"

namespace VZR {

void VZ_DXF_DrawEntity_PolyLine::VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const
{
    // Written as k + 1 < size because size() - 1 would wrap round on an empty list. Four vertices
    // give segments 0-1, 1-2 and 2-3, six points in all, since each inner vertex is appended
    // twice.
    for (size_t k = 0; k + 1 < m_xVertices.size() && !buffer.IsFull(); ++k) {
        const VZ_DXF_Vertex& a = m_xVertices[k];
        const VZ_DXF_Vertex& b = m_xVertices[k + 1];
        buffer.Append(PlaceRuleA({a.x, a.y, a.z}, placement));
        buffer.Append(PlaceRuleA({b.x, b.y, b.z}, placement));
    }
}

void VZ_DXF_DrawEntity_PolyLine::VEmitSecondVertices(VZ_DXF_PointBuffer* buffer,
                                                     const VZ_DXF_Placement& placement) const
{
    if (!buffer) return;
    for (size_t k = 0; k < m_xVertices.size() && !buffer->IsFull(); ++k) {
        const VZ_DXF_Vertex& v = m_xVertices[k];
        buffer->Append(PlaceRuleA({v.x, v.y, v.z}, placement));
    }
}

void VZ_DXF_DrawEntity_PolyLine::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader&)
{
    if (ReadDXFPointGroup(group, 10, m_vElevation)) return;
    const char* v = group.m_szValue;
    switch (group.m_iCode) {
    case 39:
        m_fThickness = DXFToFloat(v);
        break;
    case 70:
        m_iFlags = DXFToInt(v);
        break;
    case 40:
        m_fStartWidth = DXFToFloat(v);
        break;
    case 41:
        m_fEndWidth = DXFToFloat(v);
        break;
    case 71:
        m_iMeshCountM = DXFToInt(v);
        break;
    case 72:
        m_iMeshCountN = DXFToInt(v);
        break;
    case 73:
    case 74:
        m_iSmoothDensity = DXFToInt(v);
        break;
    case 75:
        m_iCurveType = DXFToInt(v);
        break;
    default:
        break;
    }
}

// Codes 10, 40, 41 and 70 to 74 go to other fields here than in VReadGroup, so a vertex's groups
// must not be passed to that method.
void VZ_DXF_DrawEntity_PolyLine::ReadVertexGroup(const VZ_DXF_Group& group, VZ_DXF_Vertex& vertex)
{
    const char* v = group.m_szValue;
    switch (group.m_iCode) {
    case 10:
        vertex.x = DXFToFloat(v);
        break;
    case 20:
        vertex.y = DXFToFloat(v);
        break;
    case 30:
        vertex.z = DXFToFloat(v);
        break;
    case 40:
        vertex.m_fStartWidth = DXFToFloat(v);
        break;
    case 41:
        vertex.m_fEndWidth = DXFToFloat(v);
        break;
    case 42:
        vertex.m_fBulge = DXFToFloat(v);
        break;
    case 50:
        vertex.m_fTangent = DXFToFloat(v);
        break;
    case 70:
        vertex.m_iFlags = DXFToInt(v);
        break;
    case 71:
    case 72:
    case 73:
    case 74:
        vertex.m_aiMeshIndices[group.m_iCode - 71] = DXFToInt(v);
        break;
    default:
        break;  // the vertex's own layer, handle and the rest
    }
}

void VZ_DXF_DrawEntity_PolyLine::VReadFollowing(const VZ_DXF_Group& first, VZ_DXF_GroupReader& reader)
{
    VZ_DXF_Group group = first;
    while (group.IsRecord("VERTEX")) {
        // The reference stays valid because nothing is added to the list until the next record
        // starts.
        VZ_DXF_Vertex& vertex = m_xVertices.emplace_back();
        for (;;) {
            if (!reader.Read(group)) return;  // the file ends inside the vertices
            // A group 0 starts the next record and stays in group for the loop test above.
            if (group.m_iCode == 0) break;
            ReadVertexGroup(group, vertex);
        }
    }
    // Here group is the first record that is not a VERTEX; giving it back lets it be read again as
    // a record of its own.
    if (!group.IsRecord("SEQEND")) reader.GiveBack();
}

}  // namespace VZR
