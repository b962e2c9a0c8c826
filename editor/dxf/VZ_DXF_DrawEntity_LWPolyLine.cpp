/*
 * Keeps a polyline's vertices in an array sized before it is filled, and emits them as joined
 * segments or as single points. Allocate has to run before SetX and SetY, which drop an index
 * outside the array. VReadGroup fills it by m_uNextVertex, whereas a hatch path calls the same
 * three functions with an index of its own.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_LWPolyLine.h"

#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_GroupReader.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"

namespace VZR {

namespace {
// With 300 bytes left, for example, no more than 100 vertices could follow.
constexpr size_t kVertexBytes = 3;  // a vertex needs one group of three bytes at least
}

void VZ_DXF_DrawEntity_LWPolyLine::VEmitLineVertices(VZ_DXF_PointBuffer& buffer,
                                                     const VZ_DXF_Placement& placement) const
{
    // Written as k + 1 < size so that an empty array does not wrap below zero. Four vertices give
    // k = 0, 1, 2: three segments, six points.
    for (size_t k = 0; k + 1 < m_xVertices.size() && !buffer.IsFull(); ++k) {
        buffer.Append(PlaceRuleA({m_xVertices[k].x, m_xVertices[k].y, 0.0f}, placement));
        buffer.Append(PlaceRuleA({m_xVertices[k + 1].x, m_xVertices[k + 1].y, 0.0f}, placement));
    }
}

void VZ_DXF_DrawEntity_LWPolyLine::VEmitSecondVertices(VZ_DXF_PointBuffer* buffer,
                                                       const VZ_DXF_Placement& placement) const
{
    if (!buffer) return;
    for (size_t k = 0; k < m_xVertices.size() && !buffer->IsFull(); ++k)
        buffer->Append(PlaceRuleA({m_xVertices[k].x, m_xVertices[k].y, 0.0f}, placement));
}

void VZ_DXF_DrawEntity_LWPolyLine::Allocate(int count, VZ_DXF_GroupReader& reader)
{
    // Assigning discards earlier vertices and sets all new ones to (0, 0), where those without
    // values stay.
    m_xVertices.assign(reader.CapCount(count, kVertexBytes), VZ_Vector2{0.0f, 0.0f});
}

void VZ_DXF_DrawEntity_LWPolyLine::SetX(size_t i, float x)
{
    if (i < m_xVertices.size()) m_xVertices[i].x = x;
}

void VZ_DXF_DrawEntity_LWPolyLine::SetY(size_t i, float y)
{
    if (i < m_xVertices.size()) m_xVertices[i].y = y;
}

void VZ_DXF_DrawEntity_LWPolyLine::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader)
{
    switch (group.m_iCode) {
    case 90:
        Allocate(DXFToInt(group.m_szValue), reader);
        break;
    case 10:
        SetX(m_uNextVertex, DXFToFloat(group.m_szValue));
        break;
    case 20:
        // The y completes a vertex and moves the index on, so each x must come before its y.
        SetY(m_uNextVertex++, DXFToFloat(group.m_szValue));
        break;
    case 70:
        m_iFlags = DXFToInt(group.m_szValue);
        break;
    case 43:
        m_fWidth = DXFToFloat(group.m_szValue);
        break;
    case 38:
        m_fElevation = DXFToFloat(group.m_szValue);
        break;
    case 39:
        m_fThickness = DXFToFloat(group.m_szValue);
        break;
    default:
        break;
    }
}

}  // namespace VZR
