// ELLIPSE: a centre, the end of the major axis relative to it, the axis ratio and the start
// and end parameters, kept; no geometry (also as a HATCH's elliptic edge, which adds its
// counter-clockwise flag). Owner: the drawing, a block or a HATCH. Thread: main.
#pragma once

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

namespace VZR {

class VZ_DXF_DrawEntity_Ellipse : public VZ_DXF_BaseDrawingEntity {
public:
    explicit VZ_DXF_DrawEntity_Ellipse(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, kEllipse)
    {
    }

    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    VZ_Vector3 m_vCentre{0, 0, 0};    // 10/20/30
    VZ_Vector3 m_vMajorEnd{0, 0, 0};  // 11/21/31
    float m_fThickness = 0.0f;        // 39
    float m_fRatio = 1.0f;            // 40
    float m_fStart = 0.0f;            // 41
    float m_fEnd = 6.2831855f;        // 42
    int m_iCounterClockwise = 0;      // hatch edges only
};

}  // namespace VZR
