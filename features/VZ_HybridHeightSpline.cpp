/*
 * Builds a closed, filled hybrid from a list of points and adapts it to the spline interface of
 * the height layer. FromPoints pads the list to three points, copies it into control points and
 * rebuilds the line before the wrapper exists, so the change callback, which the constructor
 * installs, does not see that first build. Later changes of the line reach the layer through that
 * callback. The other methods forward to the owned line.
 */
#include "features/VZ_HybridHeightSpline.h"

#include <cmath>

#include "features/VZ_LineControlPt.h"
#include "render/VZ_Rendering.h"
#include "terrain/VZ_HeightLayer.h"

namespace VZR {
namespace {
void ReportChange(VZ_Line*, DWORD)
{
    VZ_HeightLayer::OnSplineChanged();
}
}  // namespace

std::unique_ptr<VZ_HybridHeightSpline> VZ_HybridHeightSpline::FromPoints(VZ_EntityRegistry* pxRegistry,
                                                                         const std::vector<VZ_Vector3>& xPoints)
{
    if (xPoints.empty()) return nullptr;
    std::vector<VZ_Vector3> xRing = xPoints;
    // A spline needs three points to enclose anything: split the longest segment (the closing
    // one included) until there are three.
    while (xRing.size() < 3) {
        size_t uLongest = 0;
        // Starting below zero lets a segment of length 0 win, so a single point is repeated in
        // place. The strict comparison keeps the first of equal segments: (0, 0, 0) and (10, 0, 0)
        // tie at 10, and (5, 0, 0) goes in at index 1.
        float fLongest = -1.0f;
        for (size_t i = 0; i < xRing.size(); ++i) {
            const VZ_Vector3& a = xRing[i];
            const VZ_Vector3& b = xRing[(i + 1) % xRing.size()];
            const float f = std::hypot(b.x - a.x, b.z - a.z);
            if (f > fLongest) fLongest = f, uLongest = i;
        }
        const VZ_Vector3 a = xRing[uLongest];
        const VZ_Vector3 b = xRing[(uLongest + 1) % xRing.size()];
        xRing.insert(xRing.begin() + static_cast<std::ptrdiff_t>(uLongest) + 1, (a + b) * 0.5f);
    }
    auto pxLine = std::make_unique<VZ_Hybrid>(pxRegistry);
    pxLine->m_iClosed = 1;
    pxLine->m_iFilled = 1;
    pxLine->m_uSegmentSteps = 8;
    if (!pxLine->AddControlPoints(static_cast<UINT>(xRing.size()))) return nullptr;
    VZ_LineControlPt* c = pxLine->GetFirstControlPoint();
    for (const VZ_Vector3& v : xRing) {
        c->SetPosition(v);
        c = c->m_pxNext;
    }
    pxLine->Rebuild(0);
    return std::make_unique<VZ_HybridHeightSpline>(std::move(pxLine));
}

VZ_HybridHeightSpline::VZ_HybridHeightSpline(std::unique_ptr<VZ_Hybrid> pxLine) : m_pxLine(std::move(pxLine))
{
    m_pxLine->SetChangeCallback(&ReportChange, 0);
}

void VZ_HybridHeightSpline::Reverse()
{
    m_pxLine->Reverse();  // the same area: the selection stands
}

bool VZ_HybridHeightSpline::IntersectRay(const VZ_Vector2& vOrigin, const VZ_Vector2& vDirection,
                                         VZ_Vector2& vHit) const
{
    float fLimit = 1.0e30f;
    return m_pxLine->IntersectSegment(vOrigin, vDirection, &fLimit, vHit);
}

bool VZ_HybridHeightSpline::HitTestRay(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float& fDistance)
{
    float t = 0.0f;
    // fDistance is written on a hit only; the test also resets the line's pick state.
    if (!m_pxLine->RayIntersect(vOrigin, vDirection, &t, 0)) return false;
    fDistance = t;
    return true;
}

void VZ_HybridHeightSpline::Render(int)
{
    constexpr int kRoleFirst = 3;
    VZ_Rendering::SetWorldIdentity();
    m_pxLine->RenderArea(LINE_DRAW_OUTLINE, m_pxLine->m_iRole == kRoleFirst ? 0xffff2020 : 0xffffe020);
}

VZ_Vector3 VZ_HybridHeightSpline::GetControlPoint(int i) const
{
    const VZ_LineControlPt* c = m_pxLine->ControlPointAt(static_cast<UINT>(i));
    // A missing point reads as the origin, which the caller cannot tell from a real point there.
    return c ? c->GetPosition() : VZ_Vector3(0.0f, 0.0f, 0.0f);
}

void VZ_HybridHeightSpline::SetControlPoint(int i, const VZ_Vector3& vPosition)
{
    // The drawn points follow at the next Rebuild, so several points can be moved before one
    // resampling.
    if (VZ_LineControlPt* c = m_pxLine->ControlPointAt(static_cast<UINT>(i))) c->SetPosition(vPosition);
}
}  // namespace VZR
