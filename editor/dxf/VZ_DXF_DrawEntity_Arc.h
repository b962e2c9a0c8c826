// ARC: a circular arc about a centre (groups 10/20/30) of a radius (40) from a start angle (50)
// counter-clockwise to an end angle (51), in the drawing's angle unit ($DIMAUNIT). It gives 10
// segments and 11 points from start to end whatever its size; an end below the start is taken
// one or more turns later, so 350 to 10 degrees sweeps 20 degrees through 0.
// The thickness (39) does not enter the geometry. Owner: the drawing, a block or a HATCH (as an
// arc edge, which also has its counter-clockwise flag). Thread: main.
#pragma once

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

namespace VZR {

class VZ_DXF_DrawEntity_Arc : public VZ_DXF_BaseDrawingEntity {
public:
    static constexpr int kSegments = 10;

    explicit VZ_DXF_DrawEntity_Arc(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, kArc) {}

    size_t VGetVertexCount() const override { return kSegments; }
    size_t VGetSecondVertexCount() const override { return kSegments + 1; }
    void VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const override;
    void VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const override;
    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    // Start and end in radians, the end moved past the start by whole turns.
    void GetSweep(float& start, float& end) const;

    VZ_Vector3 m_vCentre{0, 0, 0};
    float m_fThickness = 0.0f;
    float m_fRadius = 0.0f;
    float m_fStartAngle = 0.0f;  // drawing angle unit
    float m_fEndAngle = 0.0f;
    int m_iCounterClockwise = 0;  // hatch edges only
};

// The sweep of count steps from start by step about the centre, placed by rule A: count
// segments (the second end of each turned from the first by the step), or count + 1 points
// (from the offset (r, 0) turned by start, each next one turned by the step).
void EmitDXFArcPoints(const VZ_DXF_BaseDrawingEntity& entity, VZ_DXF_PointBuffer& buffer,
                      const VZ_DXF_Placement& placement, const VZ_Vector3& centre, float radius, float start,
                      float step, int count);
void EmitDXFArcSegments(const VZ_DXF_BaseDrawingEntity& entity, VZ_DXF_PointBuffer& buffer,
                        const VZ_DXF_Placement& placement, const VZ_Vector3& centre, float radius, float start,
                        float step, int count);

}  // namespace VZR
