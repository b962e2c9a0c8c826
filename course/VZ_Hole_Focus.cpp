// The hole's guide line and the areas that focus play on the hole (the mini map's frame).
#include <algorithm>
#include <cmath>

#include "course/VZ_Hole.h"
#include "features/VZ_Freehand.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_LinePoint.h"
#include "features/VZ_LineServices.h"

namespace VZR {
namespace {

// Turns a hole's tees, shot markers and pins or green into a flat guide line, and turns that line,
// the pin or the green into closed areas that frame the hole. The flat points are gathered first
// and compared with those of the last build; only a change makes a new spline with its length and
// midpoint. The label position and the band both fetch the line through GetGuideLine, so they work
// on current points. Each area passes through a temporary freehand stroke before it becomes a line
// the caller owns.
constexpr float kPinAreaRadius = 45.72f;  // 50 yards
constexpr float kGreenlessRadius = 5.0f;
constexpr DWORD kBandFlags = 0x1E0;  // band, square ends, concave points dropped, kept inside

VZ_HybridParams AreaParams(DWORD dwFlags, INT iRole, INT iDropNear)
{
    VZ_HybridParams xParams;
    xParams.m_iClosed = 1;
    xParams.m_iFilled = 1;
    xParams.m_uSegmentSteps = 8;
    xParams.m_dwFlags = dwFlags;
    xParams.m_iRole = iRole;
    xParams.m_iCanAddRemove = 0;
    xParams.m_iCanMove = 1;
    xParams.m_iDropNearSamples = iDropNear;
    xParams.m_iDrawable = 1;
    return xParams;
}

// A stroke through the points, spaced and simplified as it grows, turned counter-clockwise
// when asked.
void Stroke(VZ_Freehand& xStroke, const std::vector<VZ_Vector3>& xPoints, bool bCounterClockwise)
{
    for (const VZ_Vector3& v : xPoints) xStroke.AddStrokePoint(v, 0, 0, 1);
    if (bCounterClockwise && xStroke.GetWinding() == 2) xStroke.Reverse();
}

// The corners lie on a circle of radius r: the diagonal ones are offset by r times the cosine of
// 45 degrees on both axes. With r = 45.72 that is about 32.33 m in x and in z.
std::unique_ptr<VZ_Line> OctagonArea(const VZ_Vector3& c, float r)
{
    const float d = r * 0.70710677f;
    const std::vector<VZ_Vector3> xPoints{{c.x + r, c.y, c.z},     {c.x + d, c.y, c.z - d}, {c.x, c.y, c.z - r},
                                          {c.x - d, c.y, c.z - d}, {c.x - r, c.y, c.z},     {c.x - d, c.y, c.z + d},
                                          {c.x, c.y, c.z + r},     {c.x + d, c.y, c.z + d}};
    VZ_Freehand xStroke(nullptr, FREEHAND_NO_SPACING);
    Stroke(xStroke, xPoints, true);
    return std::make_unique<VZ_Hybrid>(nullptr, xStroke, AreaParams(0x82, 0, 1));
}

}  // namespace

std::vector<VZ_Vector3> VZ_Hole::GuideLinePoints() const
{
    std::vector<VZ_Vector3> xPoints;
    const bool bHasTee = std::any_of(m_xTees.begin(), m_xTees.end(), [](const TeeRecord& t) { return t.pxTeeBox; });
    if (!bHasTee || (m_xPins.empty() && !m_pxGreen)) return xPoints;
    const VZ_Vector3 vTee = AverageTeePosition();
    xPoints.emplace_back(vTee.x, 0.0f, vTee.z);
    // Counting indices in the outer loop puts the markers in index order however the vector is
    // sorted. The first record with an index wins, and an index at or above the number of markers
    // is not reached.
    for (INT i = 0; i < static_cast<INT>(m_xShotMarkers.size()); ++i)
        for (const ShotMarkerRecord& m : m_xShotMarkers)
            if (m.iIndex == i) {
                xPoints.emplace_back(m.vPosition.x, 0.0f, m.vPosition.z);
                break;
            }
    const VZ_Vector3 vEnd = m_xPins.empty() ? m_pxGreen->GetCentroid() : AveragePinPosition();
    xPoints.emplace_back(vEnd.x, 0.0f, vEnd.z);
    return xPoints;
}

void VZ_Hole::RebuildGuideLine() const
{
    const std::vector<VZ_Vector3> xPoints = GuideLinePoints();
    // Length and midpoint keep their last values here, so they may be read only while the line
    // exists.
    if (xPoints.empty()) {
        m_pxGuideLine.reset();
        m_xGuideLinePoints.clear();
        return;
    }
    // Heights are left out because GuideLinePoints sets them to zero. Returning here keeps the
    // line object, so a pointer from GetGuideLine holds until a point moves in x or z or the
    // number of points changes.
    if (m_pxGuideLine && xPoints.size() == m_xGuideLinePoints.size() &&
        std::equal(xPoints.begin(), xPoints.end(), m_xGuideLinePoints.begin(),
                   [](const VZ_Vector3& a, const VZ_Vector3& b) { return a.x == b.x && a.z == b.z; }))
        return;
    m_pxGuideLine = OpenLineThrough(xPoints);
    m_xGuideLinePoints = xPoints;
    m_fGuideLength = m_pxGuideLine->GetLength();
    m_vGuideMidpoint = m_pxGuideLine->PointAtDistance(m_fGuideLength * 0.5f);
}

const VZ_Hybrid* VZ_Hole::GetGuideLine() const
{
    RebuildGuideLine();
    return m_pxGuideLine.get();
}

bool VZ_Hole::GetLabelPosition(VZ_Vector3& vOut) const
{
    if (GetGuideLine()) {
        vOut = m_vGuideMidpoint;
        return true;
    }
    // Without a guide line either the tees or the end are missing, so at most one of the two is
    // added and fParts ends at 0 or 1.
    VZ_Vector3 vSum(0.0f, 0.0f, 0.0f);
    float fParts = 0.0f;
    if (!m_xPins.empty() || m_pxGreen) {
        vSum = m_xPins.empty() ? m_pxGreen->GetCentroid() : AveragePinPosition();
        fParts = 1.0f;
    }
    if (std::any_of(m_xTees.begin(), m_xTees.end(), [](const TeeRecord& t) { return t.pxTeeBox; })) {
        vSum = vSum + AverageTeePosition();
        fParts += 1.0f;
    }
    if (fParts == 0.0f) return false;
    vOut = vSum * (1.0f / fParts);
    return true;
}

std::unique_ptr<VZ_Line> VZ_Hole::BuildFocusArea(INT iKind) const
{
    const bool bHasPin = m_iCurrentPin >= 0 && m_iCurrentPin < static_cast<INT>(m_xPins.size());
    const VZ_Vector3 vPin = bHasPin ? m_xPins[static_cast<size_t>(m_iCurrentPin)].vPosition : VZ_Vector3(0, 0, 0);
    if (iKind == 1) return OctagonArea(vPin, kPinAreaRadius);
    if (iKind == 2) {
        if (!m_pxGreen) return OctagonArea(vPin, kGreenlessRadius);
        std::vector<VZ_Vector3> xPoints;
        const VZ_LinePoint* p = m_pxGreen->GetFirstPoint();
        // The walk ends at the point count or at a null link, whichever comes first, so a list
        // linked into a ring ends too.
        for (UINT i = 0; i < m_pxGreen->GetPointCount() && p; ++i, p = p->next) xPoints.emplace_back(p->x, p->y, p->z);
        VZ_Freehand xStroke(nullptr, FREEHAND_NO_SPACING);
        Stroke(xStroke, xPoints, true);
        return std::make_unique<VZ_Hybrid>(nullptr, xStroke, AreaParams(0, 5, 0));
    }

    const VZ_Hybrid* pxGuide = GetGuideLine();
    if (!pxGuide || pxGuide->GetPointCount() == 0) return nullptr;
    const VZ_Line* pxBoundary = LineServices().m_pfnCourseBoundary ? LineServices().m_pfnCourseBoundary() : nullptr;
    std::vector<VZ_Vector3> xInside;
    const VZ_LinePoint* p = pxGuide->GetFirstPoint();
    // Without a boundary every point counts as inside. Points outside are dropped, and the stroke
    // joins the remaining neighbours directly.
    for (UINT i = 0; i < pxGuide->GetPointCount() && p; ++i, p = p->next)
        if (!pxBoundary || pxBoundary->ContainsPoint(p->x, p->z)) xInside.emplace_back(p->x, p->y, p->z);
    VZ_Freehand xStroke(nullptr, FREEHAND_NO_SPACING);
    Stroke(xStroke, xInside, false);
    // Counted on the stroke rather than on xInside, since the stroke may simplify its points away.
    if (xStroke.GetPointCount() < 2) return nullptr;
    VZ_HybridParams xParams = AreaParams(kBandFlags, 0, 1);
    xParams.m_iClosed = 0;  // the band closes itself
    // The width spans both sides: with nothing farther than the 20 m floor the half width is 50 m
    // and the band 100 m wide.
    xParams.m_fBandWidth = 2.0f * GetFocusBandHalfWidth(xStroke);
    return std::make_unique<VZ_Hybrid>(nullptr, xStroke, xParams);
}

}  // namespace VZR
