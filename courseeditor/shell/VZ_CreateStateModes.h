// The editor's two working modes, sub-states of the editor's inner machine:
//
// VZ_CreateStateSurface shows the course as a plan on the ground plane: the space bar draws a
// stroke that becomes a line of the chosen kind (VZSplineTypeRequester), the left button drags
// lines, control points and objects, the right button opens the popup, and whatever is under
// the mouse is selected.
//
// VZ_CreateStateHeight works on the terrain: the space bar draws a height spline (the first
// becomes the red one, the second the yellow one), the left button drags over the terrain, B
// (on release) builds a border of an asked width along the red spline.
//
// Both run the editor's function keys each frame and its undo keys while nothing is grabbed;
// while editing is locked they ignore the mouse. Owned by the editor state. Main thread.
#pragma once

#include <memory>

#include "courseeditor/heighttools/VZ_CameraMarkerObj.h"
#include "courseeditor/heighttools/VZ_HeightTools.h"
#include "courseeditor/measure/VZ_EditorGrid.h"
#include "courseeditor/plans/VZ_EditorCourseOverlay.h"
#include "courseeditor/plans/VZ_UI_DXF.h"
#include "courseeditor/state/VZ_CreateStateSurfaceHeight.h"
#include "courseeditor/state/VZ_EditorGround.h"

namespace VZR {
class VZ_CreateSurfaceMenuCommands;
class VZ_GameStateCreate;

class VZ_CreateStateSurface : public VZ_CreateStateSurfaceHeight {
public:
    explicit VZ_CreateStateSurface(VZ_GameStateCreate* pxEditor);
    ~VZ_CreateStateSurface() override;
    void VEnter() override;
    void VUpdate(float fDt) override;
    void VRender() override;
    void VExit() override;

    void HandleMouse();
    void StartStroke();
    void FinishStroke();
    void EndStroke();
    void CreateFromStroke(int iType);
    // The line drawing of the Surface mode: every line's area over everything else.
    void RenderLines();
    // Asks which kind of line the stroke becomes (the spline type requester, run modally); false
    // on Cancel.
    virtual bool AskSplineType(int& iType);
    bool AskWidth(int iTitle, float& fWidth) override;
    // The right-click menu for what lies under the mouse; shown only with a visible item.
    void OpenSurfacePopupMenu();
    // The right-click menu shows only items with a row in the editor's command table. An item:
    // the application's object hook first, then the table's rows the Surface popup reaches.
    static void OnPopupItem(int iCommand, void* pData);
    void ExecuteCommand(int iCommand, VZ_Entity* pxEntity);
    // The popup's commands on the line under it (each recorded for Undo where it changes the
    // course): Lock and Unlock, live turning and scaling, a border or blend added, the width of
    // a border or blend, a blend's mask, a water line's colour, the line moved above or below a
    // line picked next.
    void LockEntity(VZ_Entity& xEntity, bool bLock);
    void TransformLine(VZ_Entity& xEntity, bool bRotate);
    void AddBorderOrBlend(VZ_Entity& xEntity, bool bBorder);
    void ChangeLineWidth(int iCommand, VZ_Entity& xEntity);
    void ChangeBlendMask(VZ_Entity& xEntity);
    void ChangeWaterColour(VZ_Entity& xEntity);
    void MoveLine(VZ_Entity& xEntity, bool bAbove);
    // The commands on placed things (made on first use; tests may put their own).
    VZ_CreateSurfaceMenuCommands& GetCommands();
    void SetCommands(std::unique_ptr<VZ_CreateSurfaceMenuCommands> pxCommands);
    // Letting go of a number key places that key's object under the mouse.
    void PlaceHotKeyObjects();
    // The measuring aids: built on entering, released and stopped on leaving.
    VZ_EditorGrid& GetGrid() { return m_xGrid; }
    VZ_TapeMeasure& GetTape() { return m_xTape; }
    // The course's overlay picture, under the areas while its View tick is on.
    VZ_EditorCourseOverlay& GetCourseOverlay() { return m_xCourseOverlay; }
    // The drawing import window; closed on leaving the mode.
    VZ_EditorDxfTool& GetDxfTool() { return m_xDxfTool; }

private:
    VZ_GameStateCreate* m_pxEditor;
    VZ_Entity* m_pxPopupEntity = nullptr;
    VZ_EditorGrid m_xGrid;
    VZ_TapeMeasure m_xTape{&m_xContext};
    VZ_EditorCourseOverlay m_xCourseOverlay;
    VZ_EditorDxfTool m_xDxfTool;
    std::unique_ptr<VZ_CreateSurfaceMenuCommands> m_pxCommands;
};

class VZ_CreateStateHeight : public VZ_CreateStateSurfaceHeight {
public:
    explicit VZ_CreateStateHeight(VZ_GameStateCreate* pxEditor);
    ~VZ_CreateStateHeight() override;
    void VEnter() override;
    void VUpdate(float fDt) override;
    void VRender() override;
    void VExit() override;
    void HandleMouse();
    // The width of a border the height layer builds along the red spline (the yellow one's
    // place), asked in the application's distance unit; nothing without a red spline.
    void AskSplineWidth();
    VZ_Freehand* GetHeightStroke() const { return GetStroke(); }
    // The terrain height under the mouse is shown beside it this frame (the mouse rested over
    // the terrain for more than a second).
    bool IsHeightReadoutShown() const { return m_bHeightReadout; }
    VZ_HeightTools& GetTools() { return m_xTools; }
    // The commands the Height popup shares with the Surface one, on this mode's selection.
    VZ_CreateSurfaceMenuCommands& GetSharedCommands();
    // The right-click menu at the mouse, for the camera marker or else what lies under the
    // mouse, and the terrain point the mouse ray meets (or none). It shows only items with a row
    // in the editor's command table; an item runs the Height popup's rows, then the shared ones.
    void OpenHeightPopupMenu();
    void OpenHeightPopupMenu(VZ_Entity* pxEntity, const VZ_Vector3* pvPoint);

private:
    static void OnPopupItem(int iCommand, void* pData);
    void FinishHeightStroke();
    void RenderHeightReadout();
    bool m_bHeightReadout = false;
    VZ_GameStateCreate* m_pxEditor;
    VZ_HeightTools m_xTools;
    VZ_Entity* m_pxPopupEntity = nullptr;
    std::unique_ptr<VZ_CreateSurfaceMenuCommands> m_pxShared;
    // The ground through the height layer's terrain texture, made on entering and dropped on
    // leaving.
    VZ_EditorGround m_xGround;
};
}  // namespace VZR
