// VZ_WaterMarker: the water area around the marker traced from the terrain at the level.
#include <memory>

#include "features/VZ_Line.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_WaterCell.h"
#include "features/VZ_WaterContours.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_Log.h"

namespace VZR {
namespace {
// Finer grids show the shore better but cost the square of their resolution.
constexpr float kMinContourStep = 0.5f;
constexpr float kFrameMargin = 10.0f;
constexpr int kCellDepth = 3;

VZ_Line* NewOutline(const std::vector<VZ_Vector3>& avPoints)
{
    auto* pxLine = new VZ_Line(nullptr, 1, 0);
    for (const VZ_Vector3& v : avPoints) pxLine->AddPoint(v);
    return pxLine;
}

bool WaterOverlapXZ(const VZ_AABB& a, const VZ_AABB& b)
{
    return a.m_vMin.x <= b.m_vMax.x && a.m_vMax.x >= b.m_vMin.x && a.m_vMin.z <= b.m_vMax.z && a.m_vMax.z >= b.m_vMin.z;
}
}  // namespace

bool VZ_WaterMarker::RebuildAgainstTerrain()
{
    if (m_iOutlineFixed) return true;
    DeleteOutlines();
    const VZ_PlacedServices& xServices = PlacedServices();
    const VZ_AABB& xCourse = xServices.m_xCourseBox;
    float fGround = 0.0f;
    if (!xServices.m_pfnTerrainHeight || xCourse.IsEmptyX() ||
        !xServices.m_pfnTerrainHeight(m_vPosition.x, m_vPosition.z, &fGround)) {
        LogMessage(u"Water marker: no terrain under the marker; no water traced\n");
        UpdateBounds();
        return false;
    }

    // Contours of the ground at the level, each a closed line of winding 1.
    auto fnHeight = [&](float x, float z) {
        float h = 0.0f;
        return xServices.m_pfnTerrainHeight(x, z, &h) ? h : m_fLevel;
    };
    const float fStep = VZ_WaterContours::StepFor(xCourse, kMinContourStep);
    const auto aavContours = VZ_WaterContours::Trace(fnHeight, xCourse, m_fLevel, fStep);
    if (aavContours.empty()) {
        // Without a shore the frame alone would flood the whole course.
        LogMessage(u"Water marker: the ground nowhere crosses the water level; no water traced\n");
        UpdateBounds();
        return false;
    }
    for (const auto& avRing : aavContours) {
        VZ_Line* pxLine = NewOutline(avRing);
        if (pxLine->GetWinding() == 2) pxLine->Reverse();
        pxLine->RemoveNotches(2.0f);
        pxLine->Rebuild(1);
        m_apxOutlines.push_back(pxLine);
    }
    // The frame beyond the course closes water that reaches its edge.
    const VZ_Vector3& lo = xCourse.m_vMin;
    const VZ_Vector3& hi = xCourse.m_vMax;
    VZ_Line* pxFrame = NewOutline({{lo.x - kFrameMargin, m_fLevel, lo.z - kFrameMargin},
                                   {lo.x - kFrameMargin, m_fLevel, hi.z + kFrameMargin},
                                   {hi.x + kFrameMargin, m_fLevel, hi.z + kFrameMargin},
                                   {hi.x + kFrameMargin, m_fLevel, lo.z - kFrameMargin}});
    pxFrame->Rebuild(1);
    m_apxOutlines.push_back(pxFrame);

    // The innermost contour around the marker.
    VZ_Line* pxShore = nullptr;
    for (VZ_Line* pxLine : m_apxOutlines)
        if (pxLine->ContainsPoint(m_vPosition.x, m_vPosition.z) &&
            (!pxShore || RelateLineAreas(*pxShore, *pxLine) == 3))
            pxShore = pxLine;
    if (!pxShore) {
        LogMessage(u"Water marker: no contour at the level encloses the marker; no water traced\n");
        // The raw contours are not water: they go too.
        DeleteOutlines();
        UpdateBounds();
        return false;
    }

    // The contours inside it are its islands; the rest go.
    std::vector<VZ_Line*> apxIslands;
    for (VZ_Line* pxLine : m_apxOutlines) {
        if (pxLine == pxShore) continue;
        if (WaterOverlapXZ(pxShore->GetOwnBounds(), pxLine->GetOwnBounds()) && pxShore->GetAreaRelation(*pxLine) == 3)
            apxIslands.push_back(pxLine);
        else delete pxLine;
    }
    m_apxOutlines.clear();

    auto pxRoot = std::make_unique<WaterCell>(pxShore->GetOwnBounds());
    pxRoot->BuildSquare();
    pxRoot->m_pxRing = std::make_unique<VZ_SimpleLine>(*pxShore);
    for (VZ_Line* pxIsland : apxIslands) pxRoot->AddIsland(*pxIsland);
    pxRoot->Subdivide(kCellDepth);
    pxRoot->ComputeAreas();
    delete pxShore;
    for (VZ_Line* pxIsland : apxIslands) delete pxIsland;

    const float fHeight = xServices.m_bEditorActive && xServices.m_bEditorSurfaceMode ? 0.0f : m_fLevel;
    pxRoot->ToLines(m_apxOutlines, fHeight);
    UpdateBounds();
    return !m_apxOutlines.empty();
}
}  // namespace VZR
