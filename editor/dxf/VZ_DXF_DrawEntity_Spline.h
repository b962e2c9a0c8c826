// SPLINE: a curve through its n control points (groups 10/20/30), drawn as cubic Hermite pieces
// between neighbouring control points with Catmull-Rom-like tangents (the start tangent, groups
// 12/22/32, for the first piece when it is given). It gives 8 segments per piece (none below 2
// control points) and its control points as points (rule B). Knots, fit points, degree and
// tolerances are kept but do not enter the geometry.
//
// Arrays are sized when their counts arrive (72 knots, 73 control points, 74 fit points),
// capped by what the file could still hold; values before their array exists or beyond its
// count are not kept, though the index still advances.
// Owner: the drawing, a block or a HATCH (as a spline edge). Thread: main.
#pragma once

#include <vector>

#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

namespace VZR {

class VZ_DXF_DrawEntity_Spline : public VZ_DXF_BaseDrawingEntity {
public:
    static constexpr int kStepsPerPiece = 8;

    explicit VZ_DXF_DrawEntity_Spline(const VZ_DXF_Document& document) : VZ_DXF_BaseDrawingEntity(document, kSpline) {}

    size_t VGetVertexCount() const override;
    size_t VGetSecondVertexCount() const override { return m_xControlPoints.size(); }
    void VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const override;
    void VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const override;
    void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) override;

    // The point at t (clamped to [0, 1]) of the piece from control point i to i + 1
    // (0 <= i < n - 1).
    VZ_Vector3& EvaluateSegment(VZ_Vector3& out, size_t i, float t) const;

    // Array sizing, as groups 72, 73 and 74 do.
    void AllocateKnots(int count, VZ_DXF_GroupReader& reader);
    void AllocateControlPoints(int count, VZ_DXF_GroupReader& reader);
    void AllocateFitPoints(int count, VZ_DXF_GroupReader& reader);
    void SetKnot(size_t i, float value);
    // Axis 0, 1, 2 of control point i; ignored beyond the array.
    void SetControl(size_t i, int axis, float value);

    int m_iFlags = 0;   // 70
    int m_iDegree = 0;  // 71
    std::vector<float> m_xKnots;
    std::vector<VZ_Vector3> m_xControlPoints;
    std::vector<VZ_Vector3> m_xFitPoints;
    size_t m_uNextKnot = 0, m_uNextControl = 0, m_uNextFit = 0;
    float m_fKnotTolerance = 1e-7f;       // 42
    float m_fControlTolerance = 1e-7f;    // 43
    float m_fFitTolerance = 1e-10f;       // 44
    VZ_Vector3 m_vStartTangent{0, 0, 0};  // 12/22/32
    VZ_Vector3 m_vEndTangent{0, 0, 0};    // 13/23/33
    VZ_Vector3 m_vNormal{0, 0, 0};        // 210/220/230
    int m_iRational = 0;                  // hatch edges only
    int m_iPeriodic = 0;                  // hatch edges only
};

}  // namespace VZR
