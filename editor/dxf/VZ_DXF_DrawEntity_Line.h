// LINE: one segment from start to end (groups 10/20/30 and 11/21/31); two points.
// Owner: the drawing, a block or a HATCH (as a line edge). Thread: main.
#pragma once

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

namespace VZR {

class VZ_DXF_DrawEntity_Line : public VZ_DXF_BaseDrawingEntity {
public:
    explicit VZ_DXF_DrawEntity_Line(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, kLine) {}

    size_t VGetVertexCount() const override { return 1; }
    size_t VGetSecondVertexCount() const override { return 2; }
    void VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const override;
    void VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const override;
    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    VZ_Vector3 m_vStart{0, 0, 0};
    VZ_Vector3 m_vEnd{0, 0, 0};
};

}  // namespace VZR
