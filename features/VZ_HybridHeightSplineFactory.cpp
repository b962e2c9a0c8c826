#include "features/VZ_HybridHeightSplineFactory.h"

#include "features/VZ_Border.h"
#include "features/VZ_HybridParams.h"
#include "foundation/VZ_AABB.h"

namespace VZR {
std::unique_ptr<VZ_HeightSpline> VZ_HybridHeightSplineFactory::FromPoints(const std::vector<VZ_Vector3>& xPoints)
{
    return VZ_HybridHeightSpline::FromPoints(m_pxRegistry, xPoints);
}

std::unique_ptr<VZ_HeightSpline> VZ_HybridHeightSplineFactory::BorderAround(const VZ_HeightSpline& xSpline,
                                                                            float fWidth)
{
    const auto* pxSource = dynamic_cast<const VZ_HybridHeightSpline*>(&xSpline);
    if (!pxSource || !(fWidth > 0.0f)) return nullptr;
    // The border pushes a closed line out on one side of its direction: of the two windings,
    // take the one whose outline grows (an inward border of a spline drawn the other way round
    // would lay the band inside the area).
    VZ_Hybrid xSource(nullptr, pxSource->GetLine());
    VZ_AABB xSourceBox;
    xSource.GetPointBounds(xSourceBox);
    auto Outward = [&](const VZ_Border& xBorder) {
        VZ_AABB xBox;
        xBorder.GetPointBounds(xBox);
        return xBorder.GetPointCount() >= 3 && xBox.m_vMax.x > xSourceBox.m_vMax.x;
    };
    // The border only reads its source while it is rebuilt here; it lets go of it when it goes.
    auto pxBorder = std::make_unique<VZ_Border>(nullptr, &xSource, fWidth);
    if (!Outward(*pxBorder)) {
        pxBorder.reset();
        xSource.Reverse();
        pxBorder = std::make_unique<VZ_Border>(nullptr, &xSource, fWidth);
        if (!Outward(*pxBorder)) return nullptr;
    }
    const VZ_Border& xBorder = *pxBorder;
    VZ_HybridParams xParams;
    xParams.m_iClosed = 1;
    xParams.m_iFilled = 1;
    xParams.m_iCanAddRemove = 1;
    xParams.m_uSegmentSteps = 8;
    auto pxLine = std::make_unique<VZ_Hybrid>(m_pxRegistry, xBorder, xParams);
    if (pxLine->GetControlPointCount() < 3) return nullptr;
    pxLine->Rebuild(0);
    return std::make_unique<VZ_HybridHeightSpline>(std::move(pxLine));
}
}  // namespace VZR
