// MTEXT: a paragraph of text in chunks (groups 1 and 3, kept in file order as separate texts)
// with its style, insertion point, direction and layout values, kept; no geometry.
// Owner: the drawing or a block. Thread: main.
#pragma once

#include <string>
#include <vector>

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

namespace VZR {

class VZ_DXF_DrawEntity_MText : public VZ_DXF_BaseDrawingEntity {
public:
    explicit VZ_DXF_DrawEntity_MText(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, kMText) {}

    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    std::vector<std::string> m_xChunks;  // groups 1 and 3
    std::string m_sStyle;                // 7
    VZ_Vector3 m_vInsertion{0, 0, 0};    // 10/20/30
    VZ_Vector3 m_vDirection{1, 0, 0};    // 11/21/31
    float m_fHeight = 0.0f;              // 40
    float m_fReferenceWidth = 0.0f;      // 41
    float m_fRotation = 0.0f;            // 50
    int m_iAttachment = 0;               // 71
    int m_iDrawingDirection = 0;         // 72
};

}  // namespace VZR
