// VZ_HeightTools: the Height mode's panels (the fall-off panel, then the height slider) as
// top-level items of the UI manager while the mode runs, the wheel steps through the slider,
// and the question which height spline a newly drawn one replaces. Owned by the Height mode.
// Main thread.
#pragma once

#include <functional>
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
    // The right-click menu for the entity under the mouse (or none) and the terrain point the
    // mouse ray met (or null), at the mouse; its rows run the Height commands.
    void OpenPopup(VZ_Entity* pxEntity, const VZ_Vector3* pvPoint, float fMouseX, float fMouseY);
    VZ_CreateHeightMenuCommands& GetCommands() { return m_xCommands; }
    // The commands both modes share (objects: height, rotation, scale, duplicate, delete, zoom),
    // which get every row the Height commands do not take.
    void SetSharedCommands(std::function<void(int, VZ_Entity*)> fnShared) { m_fnShared = std::move(fnShared); }

private:
    static void OnPopupItem(int iCommand, void* pData);

    VZ_CreateHeightMenuCommands m_xCommands;
    std::function<void(int, VZ_Entity*)> m_fnShared;
    VZ_Entity* m_pxPopupEntity = nullptr;
    VZ_UI_HeightSliderDlg* m_pxSlider = nullptr;  // owned while open
    VZ_UI_FallOffDlg* m_pxFallOff = nullptr;      // owned while open
};
}  // namespace VZR
