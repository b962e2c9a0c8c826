#include "editor/dxf/VZ_DXF_Block.h"

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"

namespace VZR {

VZ_DXF_Block::VZ_DXF_Block() = default;
VZ_DXF_Block::~VZ_DXF_Block() = default;

// Entities that give nothing are passed over without a call, so a block whose nested INSERTs
// come to nothing costs nothing however often it is placed.
void VZ_DXF_Block::EmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const
{
    for (const auto& entity : m_xEntities) {
        if (buffer.IsFull()) return;
        if (entity->VGetVertexCount() > 0) entity->VEmitLineVertices(buffer, placement);
    }
}

void VZ_DXF_Block::EmitSecondVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const
{
    for (const auto& entity : m_xEntities) {
        if (buffer.IsFull()) return;
        if (entity->VGetSecondVertexCount() > 0) entity->VEmitSecondVertices(&buffer, placement);
    }
}

void VZ_DXF_Block::EmitFaceTriangles(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement,
                                     float drawingScale) const
{
    for (const auto& entity : m_xEntities) {
        if (buffer.IsFull()) return;
        if (entity->VGetFaceTriangleCount() > 0) entity->VEmitFaceTriangles(buffer, placement, drawingScale);
    }
}

}  // namespace VZR
