// CIRCLE: a centre (groups 10/20/30) and a radius (40); 24 segments and 25 points, the last
// back at the first up to rounding. The thickness (39) does not enter the geometry.
// Owner: the drawing or a block. Thread: main.
#pragma once

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

namespace VZR {

class VZ_DXF_DrawEntity_Circle : public VZ_DXF_BaseDrawingEntity {
public:
    static constexpr int kSegments = 24;
    static constexpr float kStep = 0.2617994f;  // pi / 12

    explicit VZ_DXF_DrawEntity_Circle(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, kCircle) {}

    size_t VGetVertexCount() const override { return kSegments; }
    size_t VGetSecondVertexCount() const override { return kSegments + 1; }
    void VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const override;
    void VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const override;
    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    VZ_Vector3 m_vCentre{0, 0, 0};
    float m_fThickness = 0.0f;
    float m_fRadius = 0.0f;
};

}  // namespace VZR
