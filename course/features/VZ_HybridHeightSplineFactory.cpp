/*
 * Creates height splines backed by hybrid lines, either directly from points or as a closed,
 * filled border around an existing spline; BorderAround returns null when no border can be made.
 */
#include "course/features/VZ_HybridHeightSplineFactory.h"

#include "course/features/VZ_Border.h"
#include "course/features/VZ_HybridParams.h"

namespace VZR {
std::unique_ptr<VZ_HeightSpline> VZ_HybridHeightSplineFactory::FromPoints(const std::vector<VZ_Vector3>& xPoints)
{
    return VZ_HybridHeightSpline::FromPoints(m_pxRegistry, xPoints);
}

std::unique_ptr<VZ_HeightSpline> VZ_HybridHeightSplineFactory::BorderAround(const VZ_HeightSpline& xSpline,
                                                                            float fWidth)
{
    const auto* pxSource = dynamic_cast<const VZ_HybridHeightSpline*>(&xSpline);
    // Only a hybrid spline has the line needed here. The negated test also turns away a NaN width,
    // which "fWidth <= 0" would let through.
    if (!pxSource || !(fWidth > 0.0f)) return nullptr;
    // The border only reads its source while it is rebuilt here; it lets go of it when it goes.
    VZ_Border xBorder(nullptr, const_cast<VZ_Hybrid*>(&pxSource->GetLine()), fWidth);
    if (xBorder.GetPointCount() < 3) return nullptr;
    VZ_HybridParams xParams;
    xParams.m_iClosed = 1;
    xParams.m_iFilled = 1;
    xParams.m_iCanAddRemove = 1;
    xParams.m_uSegmentSteps = 8;
    auto pxLine = std::make_unique<VZ_Hybrid>(m_pxRegistry, xBorder, xParams);
    // Checked again on the finished line, since fewer than three control points enclose no area.
    if (pxLine->GetControlPointCount() < 3) return nullptr;
    pxLine->Rebuild(0);
    return std::make_unique<VZ_HybridHeightSpline>(std::move(pxLine));
}
} // namespace VZR
