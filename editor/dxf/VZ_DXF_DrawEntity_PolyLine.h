// POLYLINE: a polyline whose vertices follow it as VERTEX records up to a SEQEND. It gives a
// segment from each vertex to the next and its vertices as points, with their x, y and z;
// widths, bulges and flags are kept but do not enter the geometry. A file that ends inside the
// vertices keeps those read so far.
// Owner: the drawing or a block. Thread: main.
#pragma once

#include <vector>

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"
#include "editor/dxf/VZ_DXF_Vertex.h"

namespace VZR {

class VZ_DXF_DrawEntity_PolyLine : public VZ_DXF_BaseDrawingEntity {
public:
    explicit VZ_DXF_DrawEntity_PolyLine(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, kPolyLine)
    {
    }

    size_t VGetVertexCount() const override { return m_xVertices.empty() ? 0 : m_xVertices.size() - 1; }
    size_t VGetSecondVertexCount() const override { return m_xVertices.size(); }
    void VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const override;
    void VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const override;
    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;
    // Reads the VERTEX records when the group is one, and consumes the SEQEND that ends them;
    // any other record is given back.
    void VReadFollowing(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    VZ_Vector3 m_vElevation{0, 0, 0};  // 10/20/30
    float m_fThickness = 0.0f;         // 39
    int m_iFlags = 0;                  // 70
    float m_fStartWidth = 0.0f;        // 40
    float m_fEndWidth = 0.0f;          // 41
    int m_iMeshCountM = 0;             // 71
    int m_iMeshCountN = 0;             // 72
    int m_iSmoothDensity = 0;          // 73 and 74, both into this field
    int m_iCurveType = 0;              // 75
    std::vector<VZ_DXF_Vertex> m_xVertices;

private:
    static void ReadVertexGroup(const VZ_DXF_Group& group, VZ_DXF_Vertex& vertex);
};

}  // namespace VZR
