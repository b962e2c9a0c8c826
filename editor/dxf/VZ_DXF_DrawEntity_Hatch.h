// HATCH: a filled or patterned area. Its boundary paths are read into edges (line, circular
// arc, elliptic arc and spline edges, or a polyline path as an LWPOLYLINE), whose segments are
// the hatch's segments; elliptic edges give none, and the hatch gives no points. The pattern
// definition lines are read past and not kept.
//
// The nested path and edge groups are taken in order without looking at their codes, except
// that a group 0 always ends the hatch: a damaged path never swallows the records after it.
// Owner: the drawing or a block; the hatch owns its edges. Thread: main.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

namespace VZR {

class VZ_DXF_DrawEntity_Hatch : public VZ_DXF_BaseDrawingEntity {
public:
    explicit VZ_DXF_DrawEntity_Hatch(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, kHatch) {}
    ~VZ_DXF_DrawEntity_Hatch() override;

    size_t VGetVertexCount() const override;
    void VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const override;
    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    std::string m_sPattern;            // 2
    VZ_Vector3 m_vElevation{0, 0, 0};  // 10/20/30
    float m_fPatternScale = 0.0f;      // 41
    float m_fPatternAngle = 0.0f;      // 52
    int m_iSolid = 0;                  // 70
    int m_iAssociative = 0;            // 71
    int m_iStyle = 0;                  // 75
    int m_iPatternType = 0;            // 76
    int m_iSeedCount = 0;              // 98
    std::vector<std::unique_ptr<VZ_DXF_BaseDrawingEntity>> m_xEdges;

private:
    void ReadPatternLines(int count, VZ_DXF_GroupReader& reader);
    void ReadBoundaryPaths(int count, VZ_DXF_GroupReader& reader);
    bool ReadPolylinePath(VZ_DXF_GroupReader& reader);
    bool ReadEdgePath(VZ_DXF_GroupReader& reader);
    bool ReadEdge(int type, VZ_DXF_GroupReader& reader);
};

}  // namespace VZR
