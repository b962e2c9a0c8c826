// LWPOLYLINE: a light-weight polyline of n two-dimensional vertices at z = 0, announced by
// group 90 and filled by groups 10 (x) and 20 (y, which moves to the next vertex). It gives
// n - 1 segments joining each vertex to the next and its n vertices as points; the closed flag,
// widths, elevation and bulges do not enter the geometry. Values beyond the announced count, or
// before it, are not kept; the count itself is capped by what the file could still hold.
// Owner: the drawing, a block or a HATCH (as a polyline boundary path). Thread: main.
#pragma once

#include <vector>

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"
#include "foundation/VZ_Vector2.h"

namespace VZR {

class VZ_DXF_DrawEntity_LWPolyLine : public VZ_DXF_BaseDrawingEntity {
public:
    explicit VZ_DXF_DrawEntity_LWPolyLine(const VZ_DXF_Document& document)
        : VZ_DXF_BaseDrawingEntity(document, kLWPolyLine)
    {
    }

    size_t VGetVertexCount() const override { return m_xVertices.empty() ? 0 : m_xVertices.size() - 1; }
    size_t VGetSecondVertexCount() const override { return m_xVertices.size(); }
    void VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const override;
    void VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const override;
    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    // Sizes the vertex array (all at 0, 0) for an announced count, capped by the reader.
    void Allocate(int count, VZ_DXF_GroupReader& reader);
    // x or y of the vertex i; ignored beyond the array.
    void SetX(size_t i, float x);
    void SetY(size_t i, float y);

    std::vector<VZ_Vector2> m_xVertices;  // (x, y) in drawing units
    size_t m_uNextVertex = 0;
    int m_iFlags = 0;           // group 70 (1: closed)
    float m_fWidth = 0.0f;      // group 43
    float m_fElevation = 0.0f;  // group 38
    float m_fThickness = 0.0f;  // group 39
};

}  // namespace VZR
