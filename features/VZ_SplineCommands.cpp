/*
 * Applies the spline edits to whatever the shared target points at. The four corner commands go
 * through one template, which checks both pointers, runs a small lambda, rebuilds the spline and
 * clears the target, so the target must be set again before the next of them. The two insertion
 * commands read the same target but leave it set.
 */
#include "features/VZ_SplineCommands.h"

#include <vector>

#include "features/VZ_Hybrid.h"

namespace VZR {
namespace {
// Runs a corner command on the target and clears it.
template <class Action> void CornerCommand(Action xAction)
{
    SplineCommandTarget& x = GetSplineCommandTarget();
    if (x.m_pxSpline && x.m_pxControlPoint) {
        xAction(*x.m_pxSpline, *x.m_pxControlPoint);
        x.m_pxSpline->Rebuild(0);
    }
    // Reached even when one pointer was null, so a half-set target does not outlive the call.
    x.m_pxSpline = nullptr;
    x.m_pxControlPoint = nullptr;
}

void SetAllCorners(VZ_Hybrid& xSpline, INT iCorner)
{
    VZ_LineControlPt* p = xSpline.GetFirstControlPoint();
    // Steps by the count and not to a null link, so it makes no difference whether the last point
    // links back to the first.
    for (UINT i = 0; i < xSpline.GetControlPointCount(); ++i, p = p->m_pxNext) p->m_iCorner = iCorner;
}
}  // namespace

SplineCommandTarget& GetSplineCommandTarget()
{
    static SplineCommandTarget s_xTarget;
    return s_xTarget;
}

void OnMakeSelectedPointCorner()
{
    CornerCommand([](VZ_Hybrid&, VZ_LineControlPt& xPoint) { xPoint.m_iCorner = 1; });
}

void OnMakeSelectedPointSmooth()
{
    CornerCommand([](VZ_Hybrid&, VZ_LineControlPt& xPoint) { xPoint.m_iCorner = 0; });
}

void OnMakeAllPointsCorner()
{
    CornerCommand([](VZ_Hybrid& xSpline, VZ_LineControlPt&) { SetAllCorners(xSpline, 1); });
}

void OnMakeAllPointsSmooth()
{
    CornerCommand([](VZ_Hybrid& xSpline, VZ_LineControlPt&) { SetAllCorners(xSpline, 0); });
}

void OnInsertPointAfterSelected()
{
    SplineCommandTarget& x = GetSplineCommandTarget();
    if (!x.m_pxSpline || !x.m_pxControlPoint || x.m_pxControlPoint->m_pxOwner != x.m_pxSpline) return;
    x.m_pxSpline->InsertControlPointAfter(x.m_pxControlPoint, x.m_pxSpline->EvaluateCurve(x.m_pxControlPoint, 0.5f));
    x.m_pxSpline->Rebuild(0);
}

void OnSubdivideAllSegments()
{
    VZ_Hybrid* pxSpline = GetSplineCommandTarget().m_pxSpline;
    if (!pxSpline) return;
    // Every middle first, from the unchanged curve; then the insertions.
    const UINT uSegments = pxSpline->SegmentCount();
    std::vector<VZ_LineControlPt*> xStarts;
    std::vector<VZ_Vector3> xMiddles;
    VZ_LineControlPt* p = pxSpline->GetFirstControlPoint();
    for (UINT i = 0; i < uSegments; ++i, p = p->m_pxNext) {
        xStarts.push_back(p);
        xMiddles.push_back(pxSpline->EvaluateCurve(p, 0.5f));
    }
    // Pairs each start with its own middle: three segments give three insertions, followed by a
    // single Rebuild.
    for (size_t i = 0; i < xStarts.size(); ++i) pxSpline->InsertControlPointAfter(xStarts[i], xMiddles[i]);
    pxSpline->Rebuild(0);
}
}  // namespace VZR
