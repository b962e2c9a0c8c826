// RTEXT: reactive text with its style, position, height, rotation and flags, kept; no geometry.
// Owner: the drawing or a block. Thread: main.
#pragma once

#include <string>

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

namespace VZR {

class VZ_DXF_DrawEntity_RText : public VZ_DXF_BaseDrawingEntity {
public:
    explicit VZ_DXF_DrawEntity_RText(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, kRText) {}

    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    std::string m_sText;              // 1
    std::string m_sStyle;             // 7
    VZ_Vector3 m_vPosition{0, 0, 0};  // 10/20/30
    float m_fHeight = 0.0f;           // 40
    float m_fRotation = 0.0f;         // 50
    int m_iFlags = 0;                 // 70
};

}  // namespace VZR
