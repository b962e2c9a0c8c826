// TEXT, and the ATTDEF and ATTRIB records read as texts: one line of text with its style,
// insertion and alignment points and layout values, kept; no geometry.
// Owner: the drawing or a block. Thread: main.
#pragma once

#include <string>

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

namespace VZR {

class VZ_DXF_DrawEntity_Text : public VZ_DXF_BaseDrawingEntity {
public:
    explicit VZ_DXF_DrawEntity_Text(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, kText) {}

    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    std::string m_sText;               // group 1
    std::string m_sStyle;              // group 7
    VZ_Vector3 m_vInsertion{0, 0, 0};  // groups 10/20/30
    VZ_Vector3 m_vAlignment{0, 0, 0};  // groups 11/21/31
    float m_fThickness = 0.0f;         // 39
    float m_fHeight = 0.0f;            // 40
    float m_fWidthFactor = 1.0f;       // 41
    float m_fRotation = 0.0f;          // 50
    float m_fOblique = 0.0f;           // 51
    int m_iGeneration = 0;             // 71
    int m_iHorizontalJustify = 0;      // 72
    int m_iVerticalJustify = 0;        // 74
};

}  // namespace VZR
