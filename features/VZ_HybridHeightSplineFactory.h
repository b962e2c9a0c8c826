// VZ_HybridHeightSplineFactory: makes the editor height layer's splines as closed hybrid lines
// (VZ_HybridHeightSpline). The course features install one into the height layer, which lies
// below them and cannot make a line itself. Borrows the registry; main thread only.
#pragma once

#include "features/VZ_HybridHeightSpline.h"

namespace VZR {
class VZ_HybridHeightSplineFactory final : public VZ_HeightSplineFactory {
public:
    explicit VZ_HybridHeightSplineFactory(VZ_EntityRegistry* pxRegistry = nullptr) : m_pxRegistry(pxRegistry) {}

    std::unique_ptr<VZ_HeightSpline> FromPoints(const std::vector<VZ_Vector3>& xPoints) override;
    // The outline a border line draws around the spline's curve at the width, reduced to
    // control points of a new hybrid; null when the spline is not a hybrid one or the border
    // comes out with fewer than three points.
    std::unique_ptr<VZ_HeightSpline> BorderAround(const VZ_HeightSpline& xSpline, float fWidth) override;

private:
    VZ_EntityRegistry* m_pxRegistry;
};
}  // namespace VZR
