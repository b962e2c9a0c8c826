/*
 * Draws a block through its INSERT by passing counts and emissions on with a placement built from
 * position, scale and rotation. The whole-block forms call the block's own functions, while the
 * per-layer forms walk its entities here and pick those on the layer. Everything rests on
 * m_pBlock, set when group 2 is read: while it is null, counts are 0 and nothing is emitted.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_Insert.h"

#include "editor/dxf/VZ_DXF_Block.h"
#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"

namespace VZR {

VZ_DXF_Placement VZ_DXF_DrawEntity_Insert::GetPlacement() const
{
    // Built anew on each call, so a change to the fields takes effect at once. The rotation stays
    // in the drawing's unit in the field and becomes radians only here.
    return VZ_DXF_Placement(m_vPosition, m_vScale, ToRadians(m_fRotation));
}

size_t VZ_DXF_DrawEntity_Insert::VGetVertexCount() const
{
    // This counts segments, not points; each segment later puts two points into the buffer.
    return m_pBlock ? m_pBlock->CountLineVertices() : 0;
}

size_t VZ_DXF_DrawEntity_Insert::VGetSecondVertexCount() const
{
    return m_pBlock ? m_pBlock->CountSecondVertices() : 0;
}

size_t VZ_DXF_DrawEntity_Insert::VGetFaceTriangleCount() const
{
    return m_pBlock ? m_pBlock->CountFaceTriangles() : 0;
}

void VZ_DXF_DrawEntity_Insert::VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement&) const
{
    if (m_pBlock) m_pBlock->EmitLineVertices(buffer, GetPlacement());
}

void VZ_DXF_DrawEntity_Insert::VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement&) const
{
    if (m_pBlock && buffer) m_pBlock->EmitSecondVertices(*buffer, GetPlacement());
}

void VZ_DXF_DrawEntity_Insert::VEmitFaceTriangles(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement&,
                                                  float drawingScale) const
{
    if (m_pBlock) m_pBlock->EmitFaceTriangles(buffer, GetPlacement(), drawingScale);
}

size_t VZ_DXF_DrawEntity_Insert::SumOnLayer(const VZ_DXF_Layer* layer, CountFunction count) const
{
    size_t sum = 0;
    if (!m_pBlock) return 0;
    // The layer is matched by pointer, not by name. The member pointer still calls each entity's
    // own override: polylines of 4 and 3 vertices on the layer give 3 + 2 = 5 segments, and one on
    // another layer adds nothing.
    for (const auto& entity : m_pBlock->m_xEntities)
        if (entity->m_pLayer == layer) sum = AddDXFCounts(sum, ((*entity).*count)());
    return sum;
}

size_t VZ_DXF_DrawEntity_Insert::CountLayerVertices(const VZ_DXF_Layer* layer) const
{
    return SumOnLayer(layer, &VZ_DXF_BaseDrawingEntity::VGetVertexCount);
}

void VZ_DXF_DrawEntity_Insert::EmitLayerLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Layer* layer) const
{
    if (!m_pBlock) return;
    // One placement serves all entities, as it depends on this INSERT alone.
    const VZ_DXF_Placement placement = GetPlacement();
    for (const auto& entity : m_pBlock->m_xEntities) {
        if (buffer.IsFull()) return;
        // The layer test must stay the same as in SumOnLayer, or the emitted segments no longer
        // match the count from CountLayerVertices.
        if (entity->m_pLayer == layer && entity->VGetVertexCount() > 0) entity->VEmitLineVertices(buffer, placement);
    }
}

size_t VZ_DXF_DrawEntity_Insert::CountLayerFaceTriangles(const VZ_DXF_Layer* layer) const
{
    return SumOnLayer(layer, &VZ_DXF_BaseDrawingEntity::VGetFaceTriangleCount);
}

void VZ_DXF_DrawEntity_Insert::EmitLayerFaceTriangles(VZ_DXF_PointBuffer& buffer, float drawingScale,
                                                      const VZ_DXF_Layer* layer) const
{
    if (!m_pBlock) return;
    const VZ_DXF_Placement placement = GetPlacement();
    for (const auto& entity : m_pBlock->m_xEntities) {
        if (buffer.IsFull()) return;
        // Pairs with CountLayerFaceTriangles in the same way; entities without triangles are not
        // asked to emit.
        if (entity->m_pLayer == layer && entity->VGetFaceTriangleCount() > 0)
            entity->VEmitFaceTriangles(buffer, placement, drawingScale);
    }
}

void VZ_DXF_DrawEntity_Insert::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader&)
{
    if (ReadDXFPointGroup(group, 10, m_vPosition)) return;
    const char* v = group.m_szValue;
    switch (group.m_iCode) {
    case 2:
        m_sBlockName = v;
        // The lookup goes by the key made from the name, while m_sBlockName keeps the text as
        // read. A further group 2 replaces both name and block.
        m_pBlock = m_xDocument.FindBlock(DXFNameKey(v));
        break;
    case 41:
        m_vScale.x = DXFToFloat(v);
        break;
    case 42:
        m_vScale.y = DXFToFloat(v);
        break;
    case 43:
        m_vScale.z = DXFToFloat(v);
        break;
    case 50:
        m_fRotation = DXFToFloat(v);
        break;
    case 70:
        m_iColumns = DXFToInt(v);
        break;
    case 71:
        m_iRows = DXFToInt(v);
        break;
    case 44:
        m_fColumnSpacing = DXFToFloat(v);
        break;
    case 45:
        m_fRowSpacing = DXFToFloat(v);
        break;
    default:
        break;
    }
}

}  // namespace VZR
