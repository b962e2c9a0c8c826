// VZ_HeightTools: the Height mode's panels (the fall-off panel, then the height slider) as
// top-level items of the UI manager while the mode runs, the wheel steps through the slider,
// and the question which height spline a newly drawn one replaces. Owned by the Height mode.
// Main thread.
#pragma once

#include <vector>

#include "courseeditor/heighttools/VZ_CreateHeightMenuCommands.h"
#include "courseeditor/heighttools/VZ_UI_HeightSliderDlg.h"

namespace VZR {
class VZ_HeightTools {
public:
    VZ_HeightTools() = default;
    VZ_HeightTools(const VZ_HeightTools&) = delete;
    VZ_HeightTools& operator=(const VZ_HeightTools&) = delete;
    ~VZ_HeightTools() { Close(); }

    void Open(const VZ_EditorHooks* pxHooks);
    void Close();
    VZ_UI_HeightSliderDlg* GetSlider() const { return m_pxSlider; }
    VZ_UI_FallOffDlg* GetFallOff() const { return m_pxFallOff; }
    // One wheel step up (> 0) or down (< 0) through the slider; false without one.
    bool WheelStep(int iDirection);
    // A new height spline through the points: the red one while there is none, else the yellow
    // one while there is none, else the slot the user chooses (nothing on Cancel or no choice).
    static void AddDrawnSpline(const std::vector<VZ_Vector3>& xPoints);
    // The replace question run modally: 0 red, 1 yellow, -1 neither or Cancel.
    static int AskWhichSpline();
    // The Height popup's own commands (the Height mode opens the popup).
    VZ_CreateHeightMenuCommands& GetCommands() { return m_xCommands; }

private:
    VZ_CreateHeightMenuCommands m_xCommands;
    VZ_UI_HeightSliderDlg* m_pxSlider = nullptr;  // owned while open
    VZ_UI_FallOffDlg* m_pxFallOff = nullptr;      // owned while open
};
}  // namespace VZR
