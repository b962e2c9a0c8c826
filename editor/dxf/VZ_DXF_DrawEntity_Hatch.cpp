/*
 * Reads a hatch's nested boundary groups into one flat list of edge entities, then counts and
 * emits segments by asking each edge in turn. VReadGroup stores the plain groups itself; on 78 and
 * 91 it hands the reader to functions that consume the whole run of groups that follows. In the
 * path functions false means that reading cannot go on and ends the remaining paths too, while
 * GiveBack returns a group that was read one too far. The list keeps file order but does not mark
 * where one path ends and the next begins.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_Hatch.h"

#include "editor/dxf/VZ_DXF_DrawEntity_Arc.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Ellipse.h"
#include "editor/dxf/VZ_DXF_DrawEntity_LWPolyLine.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Line.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Spline.h"
#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_GroupReader.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"

namespace VZR {

namespace {

// The next count values as floats; false when they ran out.
bool ReadFloats(VZ_DXF_GroupReader& reader, float* values, int count)
{
    // Values are taken by position, without a look at their codes. On failure the array may be
    // partly filled, so line, arc and ellipse edges are created only after this returned true.
    VZ_DXF_Group group;
    for (int i = 0; i < count; ++i) {
        if (!reader.ReadValue(group)) return false;
        values[i] = DXFToFloat(group.m_szValue);
    }
    return true;
}

}  // namespace

VZ_DXF_DrawEntity_Hatch::~VZ_DXF_DrawEntity_Hatch() = default;

size_t VZ_DXF_DrawEntity_Hatch::VGetVertexCount() const
{
    size_t count = 0;
    for (const auto& edge : m_xEdges) count = AddDXFCounts(count, edge->VGetVertexCount());
    return count;
}

void VZ_DXF_DrawEntity_Hatch::VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const
{
    // The edges get the hatch's own placement unchanged; m_vElevation is not added to them.
    for (const auto& edge : m_xEdges) {
        if (buffer.IsFull()) return;
        edge->VEmitLineVertices(buffer, placement);
    }
}

void VZ_DXF_DrawEntity_Hatch::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader)
{
    if (ReadDXFPointGroup(group, 10, m_vElevation)) return;
    const char* v = group.m_szValue;
    switch (group.m_iCode) {
    case 2:
        m_sPattern = v;
        break;
    case 41:
        m_fPatternScale = DXFToFloat(v);
        break;
    case 52:
        m_fPatternAngle = DXFToFloat(v);
        break;
    case 70:
        m_iSolid = DXFToInt(v);
        break;
    case 71:
        m_iAssociative = DXFToInt(v);
        break;
    case 75:
        m_iStyle = DXFToInt(v);
        break;
    case 76:
        m_iPatternType = DXFToInt(v);
        break;
    case 98:
        m_iSeedCount = DXFToInt(v);
        break;
    case 78:
        ReadPatternLines(DXFToInt(v), reader);
        break;
    case 91:
        ReadBoundaryPaths(DXFToInt(v), reader);
        break;
    default:
        break;
    }
}

void VZ_DXF_DrawEntity_Hatch::ReadPatternLines(int count, VZ_DXF_GroupReader& reader)
{
    // A pattern line is six values, the sixth being its dash count, followed by that many dash
    // values. With a count of 2, eight groups are consumed for the line. After the inner loop the
    // group still holds the sixth value, which is why it can be read from there.
    VZ_DXF_Group group;
    for (int line = 0; line < count; ++line) {
        for (int i = 0; i < 6; ++i)
            if (!reader.ReadValue(group)) return;
        const int dashes = DXFToInt(group.m_szValue);
        for (int i = 0; i < dashes; ++i)
            if (!reader.ReadValue(group)) return;
    }
}

void VZ_DXF_DrawEntity_Hatch::ReadBoundaryPaths(int count, VZ_DXF_GroupReader& reader)
{
    VZ_DXF_Group group;
    for (int path = 0; path < count; ++path) {
        if (!reader.ReadValue(group)) return;
        // Without a group 92 the flags stay 0 and the path is read as an edge path; the group is
        // given back so that ReadEdgePath sees it first.
        int flags = 0;
        if (group.m_iCode == 92) flags = DXFToInt(group.m_szValue);
        else reader.GiveBack();
        // Bit 2 selects the form: flags of 3 mean a polyline path, flags of 1 or 16 a list of
        // edges.
        if (!((flags & 2) ? ReadPolylinePath(reader) : ReadEdgePath(reader))) return;
        // Source-object references after the path are passed over.
        for (;;) {
            // The first group that is neither 97 nor 330 belongs to the next path or to
            // VReadGroup, so it has to go back.
            if (!reader.ReadValue(group)) return;
            if (group.m_iCode != 97 && group.m_iCode != 330) {
                reader.GiveBack();
                break;
            }
        }
    }
}

bool VZ_DXF_DrawEntity_Hatch::ReadPolylinePath(VZ_DXF_GroupReader& reader)
{
    auto edge = std::make_unique<VZ_DXF_DrawEntity_LWPolyLine>(m_xDocument);
    // The reference stays valid after the move below, since the vector takes over the pointer and
    // the polyline itself does not move. As the list owns it before any vertex is read, a path cut
    // short still leaves its polyline there.
    VZ_DXF_DrawEntity_LWPolyLine& polyline = *edge;
    m_xEdges.push_back(std::move(edge));
    VZ_DXF_Group group;
    size_t i = 0;
    while (reader.ReadValue(group)) {
        switch (group.m_iCode) {
        case 93:
            polyline.Allocate(DXFToInt(group.m_szValue), reader);
            break;
        case 73:
            // Any value other than zero becomes 1, the closed bit of the polyline's flags.
            polyline.m_iFlags = DXFToInt(group.m_szValue) != 0 ? 1 : 0;
            break;
        case 10:
            polyline.SetX(i, DXFToFloat(group.m_szValue));
            break;
        case 20:
            polyline.SetY(i, DXFToFloat(group.m_szValue));
            // The y of the last announced vertex ends the path: with three vertices that is i = 2.
            // Adding to i instead of subtracting from the size avoids an unsigned wrap on an empty
            // array.
            if (i + 1 == polyline.m_xVertices.size()) return true;
            ++i;
            break;
        default:
            break;
        }
    }
    return false;
}

bool VZ_DXF_DrawEntity_Hatch::ReadEdgePath(VZ_DXF_GroupReader& reader)
{
    VZ_DXF_Group group;
    if (!reader.ReadValue(group)) return false;
    // Without the edge count the position within the path is unknown, so false stops the reading
    // of all further paths.
    if (group.m_iCode != 93) return false;
    const int edges = DXFToInt(group.m_szValue);
    for (int e = 0; e < edges; ++e) {
        if (!reader.ReadValue(group)) return false;
        if (group.m_iCode != 72) {
            // The path holds fewer edges than it announced: its edges end here, the paths go on.
            reader.GiveBack();
            return true;
        }
        if (!ReadEdge(DXFToInt(group.m_szValue), reader)) return false;
    }
    return true;
}

bool VZ_DXF_DrawEntity_Hatch::ReadEdge(int type, VZ_DXF_GroupReader& reader)
{
    // Eight values are the most that an edge read through this array needs at once, for the
    // ellipse.
    float f[8];
    switch (type) {
    case 1: {
        // The order is start x, start y, end x, end y. Edges are flat, so z is set to 0 here and
        // in the other cases.
        if (!ReadFloats(reader, f, 4)) return false;
        auto line = std::make_unique<VZ_DXF_DrawEntity_Line>(m_xDocument);
        line->m_vStart = {f[0], f[1], 0.0f};
        line->m_vEnd = {f[2], f[3], 0.0f};
        m_xEdges.push_back(std::move(line));
        return true;
    }
    case 2: {
        // The order is centre x and y, radius, start angle, end angle, counter-clockwise flag. The
        // angles stay in the drawing's unit, as GetSweep converts them later.
        if (!ReadFloats(reader, f, 6)) return false;
        auto arc = std::make_unique<VZ_DXF_DrawEntity_Arc>(m_xDocument);
        arc->m_vCentre = {f[0], f[1], 0.0f};
        arc->m_fRadius = f[2];
        arc->m_fStartAngle = f[3];
        arc->m_fEndAngle = f[4];
        arc->m_iCounterClockwise = f[5] != 0.0f ? 1 : 0;
        m_xEdges.push_back(std::move(arc));
        return true;
    }
    case 3: {
        // The order is centre x and y, major axis end x and y, ratio, start, end,
        // counter-clockwise flag.
        if (!ReadFloats(reader, f, 8)) return false;
        auto ellipse = std::make_unique<VZ_DXF_DrawEntity_Ellipse>(m_xDocument);
        ellipse->m_vCentre = {f[0], f[1], 0.0f};
        ellipse->m_vMajorEnd = {f[2], f[3], 0.0f};
        ellipse->m_fRatio = f[4];
        ellipse->m_fStart = f[5];
        ellipse->m_fEnd = f[6];
        ellipse->m_iCounterClockwise = f[7] != 0.0f ? 1 : 0;
        m_xEdges.push_back(std::move(ellipse));
        return true;
    }
    case 4: {
        VZ_DXF_Group group;
        // Degree, rational flag, periodic flag, knot count and control point count, in that order.
        // Both counts must be known before the arrays can be sized.
        int header[5];
        for (int& value : header) {
            if (!reader.ReadValue(group)) return false;
            value = DXFToInt(group.m_szValue);
        }
        auto spline = std::make_unique<VZ_DXF_DrawEntity_Spline>(m_xDocument);
        VZ_DXF_DrawEntity_Spline& s = *spline;
        m_xEdges.push_back(std::move(spline));
        s.m_iDegree = header[0];
        s.m_iRational = header[1];
        s.m_iPeriodic = header[2];
        s.AllocateKnots(header[3], reader);
        s.AllocateControlPoints(header[4], reader);
        // The loops run to the sizes the arrays really got, not to the counts in the header, so
        // the index stays within them.
        for (size_t k = 0; k < s.m_xKnots.size(); ++k) {
            if (!reader.ReadValue(group)) return false;
            s.SetKnot(k, DXFToFloat(group.m_szValue));
        }
        for (size_t c = 0; c < s.m_xControlPoints.size(); ++c) {
            if (!ReadFloats(reader, f, 2)) return false;
            s.SetControl(c, 0, f[0]);
            s.SetControl(c, 1, f[1]);
        }
        if (!reader.ReadValue(group)) return false;
        if (group.m_iCode != 42) reader.GiveBack();
        return true;
    }
    default:
        return true;  // an edge of another type reads nothing further
    }
}

}  // namespace VZR
