// The height layer's splines: the two slots, the selection they make, the simplification inside
// and outside the first spline, and noise pressed into or around the selection.
#include <algorithm>
#include <cmath>

#include "terrain/VZ_HeightBrushGrid.h"
#include "terrain/VZ_HeightLayer.h"

namespace VZR {
namespace {
// The role follows the slot, not the spline: SetSpline, PlaceSpline and SwapSplines all set it
// again, so a spline that changes slots never keeps its old role.
constexpr int kRoleFirst = 3;
constexpr int kRoleSecond = 4;

// A null spline gives the default-constructed box. Callers add it to another box or test it with
// IsEmptyX, so a missing second spline needs no branch of its own.
VZ_AABB SplineBox(const VZ_HeightSpline* pxSpline)
{
    VZ_AABB xBox;
    if (pxSpline) pxSpline->GetPointBounds(xBox);
    return xBox;
}
}  // namespace

// Only raises the flag. A run of point changes therefore costs one reselection, made when an edit
// next calls EnsureSelection.
void VZ_HeightLayer::OnSplineChanged()
{
    if (s_pxGlobal) s_pxGlobal->m_bSplinesChanged = true;
}

void VZ_HeightLayer::DropSpline(int iSlot, bool bRecord)
{
    VZ_HeightSpline* pxSpline = m_apxSplines[iSlot];
    if (!pxSpline) return;
    // The slot is emptied before the spline is handed on, so a history callback that looks at the
    // layer no longer finds it there.
    m_apxSplines[iSlot] = nullptr;
    // Ownership ends here either way: the history takes the spline, or it is deleted at once and
    // outside pointers to it dangle.
    if (bRecord && m_pxHistory) m_pxHistory->OnSplineDeleted(pxSpline, iSlot);
    else delete pxSpline;
    m_bSplinesChanged = true;
}

void VZ_HeightLayer::SetSpline(int iSlot, VZ_HeightSpline* pxSpline)
{
    iSlot &= 1;
    // Setting the spline already in the slot must do nothing: DropSpline would give it away or
    // delete it, and the slot would then hold a pointer the layer no longer owns.
    if (pxSpline && pxSpline == m_apxSplines[iSlot]) return;
    DropSpline(iSlot, true);
    m_apxSplines[iSlot] = pxSpline;
    if (pxSpline) {
        pxSpline->SetRole(iSlot == 0 ? kRoleFirst : kRoleSecond);
        // Told after the drop above, so the history sees the deletion of the old spline before the
        // addition of the new one.
        if (m_pxHistory) m_pxHistory->OnSplineAdded(pxSpline, iSlot);
    }
    m_bSplinesChanged = true;
}

void VZ_HeightLayer::DeleteSpline(VZ_HeightSpline* pxSpline)
{
    if (!pxSpline) return;
    for (int iSlot = 0; iSlot < 2; ++iSlot) {
        if (m_apxSplines[iSlot] == pxSpline) DropSpline(iSlot, true);
    }
}

VZ_HeightSpline* VZ_HeightLayer::TakeSpline(int iSlot)
{
    iSlot &= 1;
    VZ_HeightSpline* pxSpline = m_apxSplines[iSlot];
    m_apxSplines[iSlot] = nullptr;
    // The caller now owns the spline. Taking from an empty slot changes nothing, so it asks for no
    // reselection.
    if (pxSpline) m_bSplinesChanged = true;
    return pxSpline;
}

void VZ_HeightLayer::PlaceSpline(int iSlot, VZ_HeightSpline* pxSpline)
{
    iSlot &= 1;
    if (pxSpline && pxSpline == m_apxSplines[iSlot]) return;
    // False keeps the history out of it: this is the route the undo itself uses, and recording
    // here would log the undo as a new edit.
    DropSpline(iSlot, false);
    m_apxSplines[iSlot] = pxSpline;
    if (pxSpline) pxSpline->SetRole(iSlot == 0 ? kRoleFirst : kRoleSecond);
    m_bSplinesChanged = true;
}

void VZ_HeightLayer::SwapSplines()
{
    // Works with one slot empty too. A lone first spline becomes the second, and the next
    // selection is then empty, since nothing is selected without a first.
    std::swap(m_apxSplines[0], m_apxSplines[1]);
    if (m_apxSplines[0]) m_apxSplines[0]->SetRole(kRoleFirst);
    if (m_apxSplines[1]) m_apxSplines[1]->SetRole(kRoleSecond);
    m_bSplinesChanged = true;
}

void VZ_HeightLayer::ReseatSplines()
{
    if (!m_pxRoot) return;
    // Only heights move: the selection the splines made still holds.
    const bool bChanged = m_bSplinesChanged;
    for (VZ_HeightSpline* pxSpline : m_apxSplines) {
        if (!pxSpline) continue;
        const int n = pxSpline->GetControlPointCount();
        for (int i = 0; i < n; ++i) {
            VZ_Vector3 v = pxSpline->GetControlPoint(i);
            v.y = m_pxRoot->GetHeight(v.x, v.z);
            pxSpline->SetControlPoint(i, v);
        }
        pxSpline->Rebuild();
    }
    // Puts back the value from before the loop, so change callbacks run by the calls above cause
    // no reselection, while one already pending stays pending.
    m_bSplinesChanged = bChanged;
}

void VZ_HeightLayer::SetSeated(int iSlot, std::unique_ptr<VZ_HeightSpline> pxSpline)
{
    // The spline goes into its slot first because ReseatSplines works on the slots. A null one
    // just empties the slot.
    SetSpline(iSlot, pxSpline.release());
    ReseatSplines();
    m_bSplinesChanged = true;
}

void VZ_HeightLayer::AddSpline(const std::vector<VZ_Vector3>& xPoints, int iSlot)
{
    if (!m_pxFactory) return;
    iSlot &= 1;
    std::unique_ptr<VZ_HeightSpline> pxSpline = xPoints.empty() ? nullptr : m_pxFactory->FromPoints(xPoints);
    // Read before release() empties the pointer. The follow-up below must not run when the slot
    // was only emptied.
    const bool bMade = pxSpline != nullptr;
    SetSpline(iSlot, pxSpline.release());  // the old one to the history even when no new one came
    if (bMade && iSlot == 0 && m_fnFirstFollowUp) m_fnFirstFollowUp();
}

void VZ_HeightLayer::AddSplineFromRecord(const std::vector<VZ_Vector3>& xPoints)
{
    if (!m_pxFactory) return;
    SetSeated(0, xPoints.empty() ? nullptr : m_pxFactory->FromPoints(xPoints));
}

void VZ_HeightLayer::SetSecondSplineFrom(const std::vector<VZ_Vector3>& xPoints)
{
    if (!m_pxFactory) return;
    SetSeated(1, xPoints.empty() ? nullptr : m_pxFactory->FromPoints(xPoints));
}

void VZ_HeightLayer::BorderFromSpline(float fWidth)
{
    // A zero or negative width would lay the band on or inside the first spline.
    if (!m_pxFactory || !m_apxSplines[0] || !(fWidth > 0.0f)) return;
    std::unique_ptr<VZ_HeightSpline> pxBorder = m_pxFactory->BorderAround(*m_apxSplines[0], fWidth);
    // When no border could be made the second slot keeps its spline, unlike SetSecondSplineFrom,
    // which empties it.
    if (pxBorder) SetSeated(1, std::move(pxBorder));
}

void VZ_HeightLayer::EnsureSelection()
{
    if (m_bSplinesChanged) SelectBySplines(m_iFalloff);
}

// Every metre along each segment between consecutive control points (the closing one
// included), down to the level.
void VZ_HeightLayer::RefineAlongSpline(const VZ_HeightSpline& xSpline, int iLevel)
{
    const int iCount = xSpline.GetControlPointCount();
    for (int i = 0; i < iCount; ++i) {
        const VZ_Vector3 a = xSpline.GetControlPoint(i);
        const VZ_Vector3 b = xSpline.GetControlPoint((i + 1) % iCount);
        const float s = std::hypot(b.x - a.x, b.z - a.z);
        // The cap keeps the conversion to int in range for very long segments.
        const int n = static_cast<int>(std::min(s, 1.0e6f));
        m_pxRoot->SplitAtPointToLevel(a.x, a.z, iLevel);
        for (int k = 1; k <= n + 1; ++k) {
            // Dividing by n + 2 keeps the inner points strictly between the ends and less than a
            // metre apart: a 10.5 m segment has n = 10, so 11 points at twelfths, 0.875 m apart.
            const float f = static_cast<float>(k) / static_cast<float>(n + 2);
            m_pxRoot->SplitAtPointToLevel(a.x + (b.x - a.x) * f, a.z + (b.z - a.z) * f, iLevel);
        }
        m_pxRoot->SplitAtPointToLevel(b.x, b.z, iLevel);
    }
}

float VZ_HeightLayer::BandPositionOf(const VZ_Vector3& vPoint) const
{
    const VZ_HeightSpline* pxFirst = m_apxSplines[0];
    const VZ_HeightSpline* pxSecond = m_apxSplines[1];
    if (!pxFirst || !pxSecond) return 1.0f;
    const VZ_Vector2 a(vPoint.x, vPoint.z);
    auto Dot = [](const VZ_Vector2& u, const VZ_Vector2& v) { return u.x * v.x + u.y * v.y; };
    // Along the ray from the nearest point of one spline through the point to the other.
    auto Across = [&](const VZ_HeightSpline& xFrom, const VZ_HeightSpline& xTo, float& t) {
        VZ_Vector2 p;
        xFrom.NearestPoint(a, p);
        const VZ_Vector2 d(a.x - p.x, a.y - p.y);
        // The point lies on the spline itself, so there is no direction to cast a ray in.
        if (d.x == 0.0f && d.y == 0.0f) return false;
        VZ_Vector2 q;
        if (!xTo.IntersectRay(p, d, q)) return false;
        const VZ_Vector2 pq(q.x - p.x, q.y - p.y);
        const float fLengthSq = Dot(pq, pq);
        if (!(fLengthSq > 0.0f)) return false;
        // The share of the way from p to q at which the point lies. With p at (0, 0), the point at
        // (3, 0) and q at (12, 0) it is 36 / 144 = 0.25.
        t = Dot(d, pq) / fLengthSq;
        return true;
    };
    float t1 = 0.0f, w = 0.0f;
    const bool bFirst = Across(*pxFirst, *pxSecond, t1);
    const bool bSecond = Across(*pxSecond, *pxFirst, w);
    // w counts from the second spline, so it is turned round to count from the first. With t1 =
    // 0.25 and w = 0.65, t2 is 0.35 and the result is the mean, 0.30.
    const float t2 = 1.0f - std::clamp(w, 0.0f, 1.0f);
    if (bFirst && bSecond) return (std::clamp(t1, 0.0f, 1.0f) + t2) * 0.5f;
    if (bSecond) return t2;
    if (bFirst) return std::clamp(t1, 0.0f, 1.0f);
    // A point on the first spline: the ray from it has no direction, the other gives 0.
    return 1.0f;
}

void VZ_HeightLayer::SelectBySplines(int iFalloff)
{
    SelectBySplinesWith(iFalloff, true);
}

void VZ_HeightLayer::SelectBySplinesWith(int iFalloff, bool bRunPass)
{
    m_iFalloff = iFalloff;
    // Must come before the refinement below, which the simplification could otherwise merge away
    // again. The lists are tested before ClearMarks empties them.
    ClearMarks(bRunPass && (!m_xFirst.empty() || !m_xSecond.empty()));
    VZ_HeightSpline* pxFirst = m_apxSplines[0];
    VZ_HeightSpline* pxSecond = m_apxSplines[1];
    // Leaves the lists empty and the changed flag as it was, so a pending reselection is tried
    // again at the next edit.
    if (!m_pxRoot || !pxFirst) return;
    if (pxFirst->GetWinding() == 2) pxFirst->Reverse();
    if (pxSecond && pxSecond->GetWinding() == 2) pxSecond->Reverse();
    const VZ_AABB xFirstBox = SplineBox(pxFirst);
    const VZ_AABB xSecondBox = SplineBox(pxSecond);
    VZ_AABB xBox = xFirstBox;
    xBox.AddBox(xSecondBox);

    // Leaves about a twelfth of the spline's radius wide, two levels finer still.
    const float fRootWidth = m_pxRoot->GetWidth();
    auto Level = [&](const VZ_AABB& xSplineBox) {
        const float r = xSplineBox.IsEmptyX() ? 0.0f : xSplineBox.GetHalfExtents().Length();
        // For half extents (30, 0, 40) r is 50, so the size asked for is 100 / 24, about 4.2 m,
        // before the two extra levels.
        return VZ_QTNode::LevelsForSize(2.0f * r / 24.0f, fRootWidth) + 2;
    };
    // Refined before collecting, so that the vertices the splits create along the outlines can
    // enter the lists.
    RefineAlongSpline(*pxFirst, Level(xFirstBox));
    if (pxSecond) RefineAlongSpline(*pxSecond, Level(xSecondBox));

    const VZ_QTNode::LineTest fnFirst = [pxFirst](const VZ_Vector3& p) { return pxFirst->ContainsPoint(p.x, p.z); };
    const VZ_QTNode::LineTest fnSecond = [pxSecond](const VZ_Vector3& p) { return pxSecond->ContainsPoint(p.x, p.z); };
    const BandPosition fnBand = [this](const VZ_Vector3& p) { return BandPositionOf(p); };
    // Without a second spline the null pointer keeps fnSecond, which would dereference null, from
    // being called.
    SelectByLines(fnFirst, xFirstBox, pxSecond ? &fnSecond : nullptr, xSecondBox, fnBand, iFalloff);
    // Collecting may have needed no pass; the marks are fresh either way.
    m_pxRoot->RefreshNormals(xBox, false);
    // Cleared after the reversals above, whose change callback could otherwise make the next edit
    // select again.
    m_bSplinesChanged = false;
    Refresh();
}

void VZ_HeightLayer::SelectBySplinesIfBoth(int iFalloff)
{
    if (m_apxSplines[0] && m_apxSplines[1]) SelectBySplines(iFalloff);
}

// Uses m_pxRoot unchecked, so the caller must have made sure there is a terrain.
void VZ_HeightLayer::RunSplinePass(bool bInside)
{
    VZ_HeightSpline* pxFirst = m_apxSplines[0];
    if (!pxFirst) return;
    const VZ_AABB xBox = SplineBox(pxFirst);
    const VZ_QTNode::LineTest fnInside = [pxFirst](const VZ_Vector3& p) { return pxFirst->ContainsPoint(p.x, p.z); };
    const int iLevel = m_pxRoot->GetMaxLevel();
    m_pxRoot->RecomputeHeights();
    if (bInside) m_pxRoot->MarkMergeableInLine(m_fPendingThreshold, iLevel, fnInside, xBox);
    else m_pxRoot->MarkMergeableOutsideLine(m_fPendingThreshold, iLevel, fnInside, xBox);
    m_pxRoot->TryMerge();
    m_pxRoot->RecomputeHeights();
    // Merging outside the spline can alter ground anywhere on the course, so that pass refreshes
    // the whole course box.
    m_pxRoot->RefreshNormals(bInside ? xBox : m_xCourseBox, false);
    ReseatSplines();
    Refresh();
    m_bTerrainChanged = true;
}

void VZ_HeightLayer::NoiseInSplines(float fMagnitude, float fFrequency)
{
    if (!m_pxRoot || !m_apxSplines[0]) return;
    VZ_AABB xBox = SplineBox(m_apxSplines[0]);
    xBox.AddBox(SplineBox(m_apxSplines[1]));
    EnsureSelection();
    VZ_HeightBrushGrid xGrid;
    xGrid.Build(xBox, 2.0f, nullptr, true, fMagnitude, fFrequency);
    // Vertices the refinement makes inside the splines belong to the selection too: without
    // them the noise would reach only the vertices that were there before. They are collected
    // again without the simplification that clearing a selection runs, which would merge the
    // still flat refinement away.
    if (m_pxRoot->ApplyHeightGrid(xGrid, 0.1f) > 0) SelectBySplinesWith(m_iFalloff, false);
    // Works from the marks, so it has to follow the reselection above.
    ApplyHeightGridToMarked(*m_pxRoot, xGrid);
    xGrid.Release();
    ReseatSplines();
    Refresh();
    m_bTerrainChanged = true;
}

void VZ_HeightLayer::NoiseOutsideSplines(float fMagnitude, float fFrequency)
{
    if (!m_pxRoot) return;
    EnsureSelection();
    VZ_HeightBrushGrid xGrid;
    xGrid.Build(FirstLineBox(), 2.0f, nullptr, true, fMagnitude, fFrequency);
    // Reselecting matters here for the opposite reason: a new vertex inside the first spline that
    // is not in the list would count as outside and take the noise.
    if (m_pxRoot->ApplyHeightGrid(xGrid, 0.1f) > 0) SelectBySplinesWith(m_iFalloff, false);
    ApplyHeightGridOutsideMarked(*m_pxRoot, xGrid);
    xGrid.Release();
    // The ground under the control points may have moved, so they are seated again once the
    // heights are final.
    ReseatSplines();
    Refresh();
    m_bTerrainChanged = true;
}
}  // namespace VZR
