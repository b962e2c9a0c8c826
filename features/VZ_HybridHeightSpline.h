// VZ_HybridHeightSpline: a height spline of the editor's height layer made of a closed hybrid
// line: the layer's view of the line (VZ_HeightSpline) over the line itself.
//
// The line is made for the purpose: closed and filled, smooth through its control points, its
// changes reported to the height layer (VZ_HeightLayer::OnSplineChanged) so that the layer
// reselects before its next edit. Owns the line. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "features/VZ_Hybrid.h"
#include "terrain/VZ_HeightSpline.h"

namespace VZR {
class VZ_HybridHeightSpline final : public VZ_HeightSpline {
public:
    // A spline through the points (x and z; a line of fewer than three points gets points
    // inserted midway along its longest segments until it has three); null without points.
    static std::unique_ptr<VZ_HybridHeightSpline> FromPoints(VZ_EntityRegistry* pxRegistry,
                                                             const std::vector<VZ_Vector3>& xPoints);
    explicit VZ_HybridHeightSpline(std::unique_ptr<VZ_Hybrid> pxLine);

    VZ_Hybrid& GetLine() { return *m_pxLine; }
    const VZ_Hybrid& GetLine() const { return *m_pxLine; }

    bool ContainsPoint(float x, float z) const override { return m_pxLine->ContainsPoint(x, z); }
    void GetPointBounds(VZ_AABB& xBox) const override { m_pxLine->GetPointBounds(xBox); }
    int GetWinding() const override { return m_pxLine->GetWinding(); }
    void Reverse() override;
    float NearestPoint(const VZ_Vector2& vPoint, VZ_Vector2& vNearest) const override
    {
        return m_pxLine->NearestPoint(vPoint, vNearest);
    }
    bool IntersectRay(const VZ_Vector2& vOrigin, const VZ_Vector2& vDirection, VZ_Vector2& vHit) const override;
    int GetControlPointCount() const override { return static_cast<int>(m_pxLine->GetControlPointCount()); }
    VZ_Vector3 GetControlPoint(int i) const override;
    void SetControlPoint(int i, const VZ_Vector3& vPosition) override;
    void Rebuild() override { m_pxLine->Rebuild(0); }
    void SetRole(int iRole) override { m_pxLine->m_iRole = iRole; }
    bool HitTestRay(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float& fDistance) override;
    // The outline over the ground, red for the first spline, yellow for the second.
    void Render(int iPass) override;

private:
    std::unique_ptr<VZ_Hybrid> m_pxLine;
};
}  // namespace VZR
