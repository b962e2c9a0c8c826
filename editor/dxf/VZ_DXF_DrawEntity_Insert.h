// INSERT: places a block of the drawing at a position (groups 10/20/30), scaled (41/42/43,
// 1.0 each) and turned (50, in the drawing's angle unit). The block is found by name (group 2)
// as it is read, so it must be defined before; a block that is missing, or that the drawing
// refused because it would reach itself again or nest too deep, gives nothing.
//
// Its geometry is that of every entity of its block, each placed by the INSERT's own placement
// (the placement handed to the INSERT does not combine with it); the block's base point is not
// subtracted. The per-layer forms take only the block entities that lie on the layer (the block
// entities' own layers count; an INSERT among them gives its whole block).
// Columns and rows (70, 71, 44, 45) are kept but not repeated.
// Owner: the drawing or a block. The block is borrowed from the drawing. Thread: main.
#pragma once

#include <string>

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

namespace VZR {

class VZ_DXF_Block;

class VZ_DXF_DrawEntity_Insert : public VZ_DXF_BaseDrawingEntity {
public:
    explicit VZ_DXF_DrawEntity_Insert(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, kInsert) {}

    size_t VGetVertexCount() const override;
    size_t VGetSecondVertexCount() const override;
    void VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const override;
    void VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const override;
    size_t VGetFaceTriangleCount() const override;
    void VEmitFaceTriangles(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement,
                            float drawingScale) const override;
    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    // The segments of the block's entities on the layer, placed by this INSERT.
    size_t CountLayerVertices(const VZ_DXF_Layer* layer) const;
    void EmitLayerLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Layer* layer) const;
    // The face triangles of the block's entities on the layer, placed by this INSERT and scaled
    // about the drawing centre.
    size_t CountLayerFaceTriangles(const VZ_DXF_Layer* layer) const;
    void EmitLayerFaceTriangles(VZ_DXF_PointBuffer& buffer, float drawingScale, const VZ_DXF_Layer* layer) const;

    // Position, scale and rotation (in radians).
    VZ_DXF_Placement GetPlacement() const;

    std::string m_sBlockName;          // 2
    VZ_DXF_Block* m_pBlock = nullptr;  // found by the name; null when missing or refused
    VZ_Vector3 m_vPosition{0, 0, 0};   // 10/20/30
    VZ_Vector3 m_vScale{1, 1, 1};      // 41/42/43
    float m_fRotation = 0.0f;          // 50, drawing angle unit
    int m_iColumns = 0;                // 70
    int m_iRows = 1;                   // 71
    float m_fColumnSpacing = 0.0f;     // 44
    float m_fRowSpacing = 0.0f;        // 45

private:
    using CountFunction = size_t (VZ_DXF_BaseDrawingEntity::*)() const;
    // The sum of a count over the block's entities on the layer.
    size_t SumOnLayer(const VZ_DXF_Layer* layer, CountFunction count) const;
};

}  // namespace VZR
