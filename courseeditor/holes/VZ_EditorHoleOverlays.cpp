/*
 * Gathers each hole's label, label position and guide line, then draws them. Collecting does no
 * drawing, so it can be checked without a camera. The entries borrow their hole and guide line
 * from the course, and rendering collects afresh on each call instead of keeping them.
 */
#include "courseeditor/holes/VZ_EditorHoleOverlays.h"

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_LinePoint.h"
#include "courseeditor/measure/VZ_EditorGrid.h"
#include "play/camera/VZ_Camera.h"
#include "platform/VZDirectX.h"

namespace VZR {
namespace {
constexpr INT kLabelCapacity = 16;
}  // namespace

std::vector<VZ_HoleOverlay> CollectHoleOverlays(const VZ_Course2& xCourse)
{
    std::vector<VZ_HoleOverlay> xOverlays;
    for (const auto& pxHole : xCourse.GetHoles()) {
        // This reference holds only until the next emplace_back, which may move the entries.
        VZ_HoleOverlay& x = xOverlays.emplace_back();
        x.pxHole = pxHole.get();
        WCHAR szLabel[kLabelCapacity] = {};
        pxHole->GetLabel(kLabelCapacity, szLabel);
        x.sLabel = szLabel;
        x.bHasLabel = pxHole->GetLabelPosition(x.vLabel);
        x.pxGuideLine = pxHole->GetGuideLine();
    }
    return xOverlays;
}

void RenderHoleOverlays(const VZ_Course2& xCourse, const VZ_Camera& xCamera)
{
    std::vector<VZ_Vector3> xPoints;
    for (const VZ_HoleOverlay& x : CollectHoleOverlays(xCourse)) {
        VZ_Vector3 vScreen;
        // The screen position is read only after the projection succeeded.
        if (x.bHasLabel && xCamera.WorldToScreen(x.vLabel, &vScreen) && vScreen.z > 0.0f)
            DrawEditorLabel(vScreen.x, vScreen.y, x.sLabel.c_str());
        if (!x.pxGuideLine) continue;
        xPoints.clear();
        const VZ_LinePoint* p = x.pxGuideLine->GetFirstPoint();
        // Ends at the point count or a null link, whichever comes first.
        for (UINT i = 0; i < x.pxGuideLine->GetPointCount() && p; ++i, p = p->next)
            xPoints.emplace_back(p->x, p->y, p->z);
        DrawEditorLines(D3DPT_LINESTRIP, xPoints.data(), static_cast<UINT>(xPoints.size()), kHoleGuideLineColour);
    }
}
}  // namespace VZR
