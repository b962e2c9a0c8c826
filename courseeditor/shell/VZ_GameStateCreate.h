// VZ_GameStateCreate: the course editor as one state of the front end's state machine. It owns
// an inner machine that runs one editor mode at a time (Surface, Height), the editor menu bar
// with its command routing, the view word (m_uFlags: objects, water, trees and hole numbers
// shown at the start), the current mode, and the keys that work in every mode: Ctrl+Z and Ctrl+Y
// (one step per press, on release), F5 (the application's save, while editing is unlocked), F2
// and F3.
//
// Entering starts in the Surface mode with empty undo histories and keeps the view word of the
// last visit. While editing is locked (the course's edit password) the editing rows hide and
// the modes ignore the mouse. One object, made with the program. Main thread only.
#pragma once

#include <cstdint>

#include "courseeditor/hotkeys/VZ_HotKeyTable.h"
#include "courseeditor/sky/VZ_CreateStateSky.h"
#include "courseeditor/sky/VZ_CreateStateTest.h"
#include "courseeditor/shell/VZ_CreateStateModes.h"
#include "courseeditor/state/VZ_EditorMenus.h"
#include "courseeditor/state/VZ_EditorShell.h"
#include "courseeditor/undo/UndoActionsHeight.h"
#include "foundation/BaseGameStateMachine.h"

namespace VZR {
class VZ_HeightLayer;
class VZ_HybridHeightSplineFactory;
class VZ_UI_Menu;
class VZ_UI_MenuItem;

class VZ_GameStateCreate : public BaseGameState, public IVZ_EditorShell {
public:
    VZ_GameStateCreate();
    ~VZ_GameStateCreate() override;

    // The course and the editor's registry; the state fills in its own words.
    void SetContext(const VZ_EditorContext& xContext);
    void SetHooks(const VZ_EditorHooks& xHooks) { m_xHooks = xHooks; }
    const VZ_EditorHooks& GetHooks() const override { return m_xHooks; }

    void VEnter() override;
    void VUpdate(float fDt) override;
    void VRender() override;
    void VSuspend() override {}
    void VResume() override {}
    void VExit() override;

    // ---- Menus --------------------------------------------------------------------------------
    void VBuildMenu();
    // The application's hook first, then the editor's row of the command table.
    void VOnMenuCommand(int iCommand);
    // Quit without the application: the owning machine goes back to the state before.
    void ReturnToPreviousState();
    void UpdateMenus();
    void ShowMenuBar(bool bShow) override;
    VZ_UI_Menu* GetMenuBar() const { return m_pxMenuBar; }
    // The row of that command, or null.
    VZ_UI_MenuItem* FindRow(int iCommand) const;
    static void OnEditorMenuItem(int iCommand, void* pData);
    bool HasPopupCommand(EditorMenu eMenu, int iCommand) const override;
    void RunPopupCommand(EditorMenu eMenu, int iCommand) override;

    // ---- Keys and modes -----------------------------------------------------------------------
    void HandleUndoKeys() override;
    void HandleFunctionKeys() override;
    // The keys released this frame, in precedence order: at most one of F5, F2, F3 acts.
    void ApplyFunctionKeys(bool bF5, bool bF2, bool bF3);
    void SetMode(int iMode);
    void ResetCamera() override;
    void SetEditorSelection(VZ_Entity* pxEntity);
    bool IsCourseBeingRead() const;

    uint32_t m_uFlags = EDITOR_FLAGS_AT_START;
    int m_iMode = EDITOR_MODE_NONE;
    int m_iChanged = 0;

    VZ_CreateStateSurface& GetSurface() { return m_xSurface; }
    VZ_CreateStateHeight& GetHeight() { return m_xHeight; }
    VZ_CreateStateSky& GetSky() { return m_xSky; }
    VZ_CreateStateTest& GetWalkThrough() { return m_xTest; }
    BaseGameStateMachine& GetInnerMachine() override { return m_xMachine; }
    const VZ_EditorContext& GetContext() const override { return m_xContext; }
    // The placement hot keys; the table lives as long as this state, through every visit.
    VZ_HotKeyContext& GetHotKeys() { return m_xHotKeys; }

private:
    void DeleteMenuBar();
    void InstallHeightLayer();
    void DropOwnHeightLayer();

    VZ_EditorContext m_xContext;
    VZ_EditorHooks m_xHooks;
    VZ_HotKeyTable m_xHotKeyTable;
    VZ_HotKeyContext m_xHotKeys;
    VZ_UI_Menu* m_pxMenuBar = nullptr;  // owned
    bool m_bMenuBarShown = false;
    VZ_UI_MenuItem* m_pxFileItem = nullptr;
    VZ_UI_MenuItem* m_pxEditItem = nullptr;
    VZ_UI_MenuItem* m_pxToolsItem = nullptr;
    VZ_UI_MenuItem* m_pxViewItem = nullptr;
    BaseGameStateMachine m_xMachine;
    VZ_CreateStateSurface m_xSurface{this};
    VZ_CreateStateHeight m_xHeight{this};
    VZ_CreateStateSky m_xSky{this};
    VZ_CreateStateTest m_xTest{this};
    std::unique_ptr<VZ_EditorHeightSplineHistory> m_pxSplineHistory;
    VZ_HeightLayer* m_pxHistoryLayer = nullptr;  // the layer the history is installed on
    // Made when the program has no height layer of its own.
    std::unique_ptr<VZ_HybridHeightSplineFactory> m_pxSplineFactory;
    std::unique_ptr<VZ_HeightLayer> m_pxOwnLayer;
};
}  // namespace VZR
