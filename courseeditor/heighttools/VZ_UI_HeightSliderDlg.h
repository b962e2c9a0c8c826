// The Height mode's terrain tools beside the view: the height slider, a thin bar at the right
// edge whose knob, dragged, raises or lowers the terrain inside the red height spline (and,
// weighted by the fall-off curve, between the red and the yellow one); the fall-off panel, four
// picture buttons that choose that curve; and the question which spline a new one replaces.
//
// The slider and the panel live as long as the Height mode, as top-level items of the UI
// manager; each is inert and invisible while the height layer lacks the spline it works on.
// A drag records one undo action with the exact heights it changed (none when nothing
// changed). Distances follow the editor's one units source (metres, or yards when the
// application shows yards). The fall-off type is the height layer's own setting. Main thread.
#pragma once

#include <vector>

#include "courseeditor/state/VZ_EditorMenus.h"
#include "terrain/VZ_HeightLayer.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {
class VZ_UI_HeightSliderDlg : public VZ_UI_DlgOkCancel {
public:
    // The hooks give the units and the distance text; null: metres.
    explicit VZ_UI_HeightSliderDlg(const VZ_EditorHooks* pxHooks);
    int VUpdate() override;
    void VDraw(int active, int layer) override;

    // Moves the selection by the distance (metres) with the current fall-off; with undo, records
    // the heights it changed as one action.
    void ApplyHeightChange(float fMetres, int iPushUndo);
    // 100 -> 10 -> 1 -> 100 (metres or yards).
    void CycleRange();
    float GetRangeMetres() const;
    // One wheel step of the Height mode: 0.1 m (0.1 yd in yards) up or down, recorded.
    void WheelStep(int iDirection);

    float GetKnobPosition() const { return m_fKnob; }
    bool IsDragging() const { return m_iDragging != 0; }
    int GetRangeIndex() const { return m_iRange; }
    float GetAccumulatedChange() const { return m_fAccumulated; }

    struct Geometry {
        float fLeft, fTop, fRight, fBottom, fMiddle, fKnobW, fKnobH, fKnobCentre;
    };
    Geometry ComputeGeometry() const;

private:
    bool InYards() const;
    // Whether (x, y) is on the knob; the cursor's place when none is given.
    bool MouseOnKnob(const Geometry& g) const;
    bool OnKnob(const Geometry& g, float fX, float fY) const;
    void EndDrag();
    // The knob to the mouse height my (screen pixels), the heights changed to match.
    void MoveKnob(const Geometry& g, float my);
    void DrawLabel(float fY, float fMetres, int iFlags, int iLayer) const;

    const VZ_EditorHooks* m_pxHooks;
    float m_fKnob = 0.0f;
    int m_iDragging = 0;
    int m_iRange = 0;
    static constexpr float kRanges[3] = {100.0f, 10.0f, 1.0f};
    float m_fAccumulated = 0.0f;
    float m_fGrabOffset = 0.0f;                           // mouse y minus the knob's centre when the drag began
    std::vector<VZ_HeightLayer::HeightChange> m_xRecord;  // the selection's heights at the drag's start
};

class VZ_UI_FallOffDlg : public VZ_UI_DlgOkCancel {
public:
    VZ_UI_FallOffDlg();
    int VUpdate() override;
    void VDraw(int active, int layer) override;
    int m_aiButtons[4] = {};
};

// Which spline a new one replaces: 0 the red (selection), 1 the yellow (fall-off), 2 neither.
class VZ_UI_HeightSplineDlg : public VZ_UI_DlgOkCancel {
public:
    VZ_UI_HeightSplineDlg();
    int VOnOk() override;
    int GetResult() const { return m_iResult; }
    int m_aiTicks[2] = {1, 0};

private:
    int m_iResult = 2;
};
}  // namespace VZR
