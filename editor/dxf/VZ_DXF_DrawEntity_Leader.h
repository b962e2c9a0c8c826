// LEADER: an annotation leader: its style and layout values, and its vertices, announced by
// group 76 and read at once as the next three groups per vertex (x, y, z) whatever their
// codes, up to a group 0, which always ends the leader. Kept; no geometry. Owner: the drawing or a block. Thread: main.
#pragma once

#include <string>
#include <vector>

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

namespace VZR {

class VZ_DXF_DrawEntity_Leader : public VZ_DXF_BaseDrawingEntity {
public:
    static constexpr int kHandleSize = 32;

    explicit VZ_DXF_DrawEntity_Leader(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, kLeader) {}

    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    std::string m_sStyle;                      // 3
    float m_fTextHeight = 0.0f;                // 40
    float m_fTextWidth = 0.0f;                 // 41
    int m_aiFlags71To75[5] = {0, 0, 3, 0, 0};  // 71 to 75 (73 defaults to 3)
    int m_iColour = 0;                         // 77
    std::vector<VZ_Vector3> m_xVertices;       // 76 and the groups after it
    VZ_Vector3 m_vNormal{0, 0, 0};             // 210/220/230
    VZ_Vector3 m_vHorizontal{0, 0, 0};         // 211/221/231
    VZ_Vector3 m_vBlockOffset{0, 0, 0};        // 212/222/232
    VZ_Vector3 m_vAnnotationOffset{0, 0, 0};   // 213/223/233
    std::string m_sAnnotationHandle;           // 340, 31 characters
};

}  // namespace VZR
