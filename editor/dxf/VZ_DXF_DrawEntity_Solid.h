// SOLID: four corners (groups 10/20/30 to 13/23/33) and a thickness (39), kept; no geometry.
// Owner: the drawing or a block. Thread: main.
#pragma once

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

namespace VZR {

class VZ_DXF_DrawEntity_Solid : public VZ_DXF_BaseDrawingEntity {
public:
    explicit VZ_DXF_DrawEntity_Solid(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, kSolid) {}

    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    VZ_Vector3 m_avCorners[4] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    float m_fThickness = 0.0f;
};

}  // namespace VZR
