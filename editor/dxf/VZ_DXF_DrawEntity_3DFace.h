// 3DFACE: a face of three or four corners (groups 10/20/30 to 13/23/33): a fourth corner equal
// to the first or the third (all coordinates exactly) makes a triangle. Its corners are its
// points (rule B); as the height surface it gives one triangle, or two for four corners (the
// first corner with the second and third, then with the third and fourth), so each face keeps
// its own triangles. A layer holding a three-cornered face is a height layer.
// Owner: the drawing or a block. Thread: main.
#pragma once

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

namespace VZR {

class VZ_DXF_DrawEntity_3DFace : public VZ_DXF_BaseDrawingEntity {
public:
    explicit VZ_DXF_DrawEntity_3DFace(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, k3DFace) {}

    size_t VGetSecondVertexCount() const override { return static_cast<size_t>(m_iCornerCount); }
    void VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const override;
    size_t VGetFaceTriangleCount() const override { return m_iCornerCount == 4 ? 2 : 1; }
    void VEmitFaceTriangles(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement,
                            float drawingScale) const override;
    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;
    void VFinishReading() override;

    bool IsTriangle() const { return m_iCornerCount == 3; }

    VZ_Vector3 m_avCorners[4] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    int m_iCornerCount = 4;
};

}  // namespace VZR
