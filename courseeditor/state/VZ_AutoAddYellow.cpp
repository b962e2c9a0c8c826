/*
 * Makes the yellow spline from the layer's red one, scaling its control points about the middle of
 * their box by a factor the caller's question supplies.
 */
#include "courseeditor/state/VZ_AutoAddYellow.h"

#include <algorithm>
#include <limits>

#include "courseeditor/state/VZ_EditorContext.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_HeightSpline.h"

namespace VZR {
std::vector<VZ_Vector3> ScaledSplinePoints(const VZ_HeightSpline& xSpline, float fScale)
{
    const int iCount = xSpline.GetControlPointCount();
    std::vector<VZ_Vector3> xPoints;
    xPoints.reserve(static_cast<size_t>(std::max(iCount, 0)));
    // The bounds start inverted so that the first point sets all four.
    float fMinX = std::numeric_limits<float>::max(), fMaxX = -fMinX, fMinZ = fMinX, fMaxZ = -fMinX;
    for (int i = 0; i < iCount; ++i) {
        const VZ_Vector3 v = xSpline.GetControlPoint(i);
        fMinX = std::min(fMinX, v.x);
        fMaxX = std::max(fMaxX, v.x);
        fMinZ = std::min(fMinZ, v.z);
        fMaxZ = std::max(fMaxZ, v.z);
        xPoints.push_back(v);
    }
    // For x from 0 to 20 the centre is 10, so at scale 2 the point at 20 moves to 30.
    const float cx = (fMinX + fMaxX) * 0.5f, cz = (fMinZ + fMaxZ) * 0.5f;
    for (VZ_Vector3& v : xPoints) {
        v.x = cx + (v.x - cx) * fScale;
        v.z = cz + (v.z - cz) * fScale;
    }
    return xPoints;
}

void AddYellowAround(VZ_HeightLayer& xLayer, DWORD dwEditorFlags, const std::function<bool(float&)>& fnAskScale)
{
    const VZ_HeightSpline* pxRed = xLayer.GetSpline(0);
    if (!(dwEditorFlags & EDITOR_AUTO_ADD_YELLOW) || !pxRed || !fnAskScale) return;
    float fScale = kYellowScaleStart;
    if (!fnAskScale(fScale)) return;
    // An answer of 50 becomes 10.
    fScale = std::clamp(fScale, kYellowScaleMinimum, kYellowScaleMaximum);
    xLayer.AddSpline(ScaledSplinePoints(*pxRed, fScale), 1);
    // The scaled points still carry the red spline's heights, which do not fit the ground at their
    // new places.
    xLayer.ReseatSplines();
}
}  // namespace VZR
