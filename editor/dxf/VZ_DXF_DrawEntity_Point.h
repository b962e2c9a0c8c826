// POINT: a location (groups 10/20/30), given once placed and emitted twice: as its one
// (zero-length) segment and as its two points. Spot heights of a survey come as points.
// The thickness (39) is kept. Owner: the drawing or a block. Thread: main.
#pragma once

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

namespace VZR {

class VZ_DXF_DrawEntity_Point : public VZ_DXF_BaseDrawingEntity {
public:
    explicit VZ_DXF_DrawEntity_Point(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, kPoint) {}

    size_t VGetVertexCount() const override { return 1; }
    size_t VGetSecondVertexCount() const override { return 2; }
    void VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const override;
    void VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const override;
    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    VZ_Vector3 m_vLocation{0, 0, 0};
    float m_fThickness = 0.0f;
};

}  // namespace VZR
