/*
 * Runs the course editor as one front-end state and binds its menus, modes, undo histories and
 * height layer together. Entering builds the menu bar, queues the Surface mode in the inner
 * machine and installs the undo and reset hooks; each update then runs the current mode, and
 * leaving takes the hooks down again. Menu choices go to the application's hook first and then to
 * the editor's command table. The flag word, the mode and the changed counter are shared by
 * address with the modes, the menu ticks and the undo stack, so this object must outlive their use
 * of them.
 */
#include "courseeditor/shell/VZ_GameStateCreate.h"

#include "courseeditor/commands/VZ_CreateMenuCommands.h"
#include "courseeditor/shell/VZ_EditorCommandTable.h"
#include "courseeditor/hotkeys/VZ_UI_HotKeyAssignments.h"
#include "courseeditor/hotkeys/VZ_UI_HotKeyDlg.h"

#include "course/VZ_Course2.h"
#include "features/VZ_HybridHeightSplineFactory.h"
#include "features/VZ_PlacedServices.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "play/camera/VZCameraStatesEditor.h"
#include "play/camera/VZ_Camera.h"
#include "terrain/VZ_HeightLayer.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {
// Ties a toggle row of the menu bar to one bit of m_uFlags. iBit is a bit number, not a mask: 8
// for ShowTrees means 1 << 8, or 0x100.
struct TickBinding {
    int iCommand;
    int iBit;
};
constexpr TickBinding kTicks[] = {
    {EditorCmd::ShowObjects, 0},   {EditorCmd::ShowTrees, 8},         {EditorCmd::ShowWater, 1},
    {EditorCmd::HotKeys, 2},       {EditorCmd::Wireframe, 6},         {EditorCmd::TapeMeasure, 5},
    {EditorCmd::AutoAddYellow, 7}, {EditorCmd::ViewCourseOverlay, 9}, {EditorCmd::HoleNumbers, 10}};

// True only in the frame where a key that was down is up, so holding a key does nothing and one
// press gives one action.
bool CreateKeyReleased(const VZ_EditorContext& x, int iCode)
{
    return x.WasKeyDown(iCode) && !x.IsKeyDown(iCode);
}

void ShowRows(VZ_UI_Menu* pxMenu, std::initializer_list<int> xRows, bool bShow)
{
    for (int iRow : xRows) pxMenu->ShowItem(iRow, bShow);
}
}  // namespace

VZ_GameStateCreate::VZ_GameStateCreate() = default;

VZ_GameStateCreate::~VZ_GameStateCreate()
{
    DeleteMenuBar();
}

void VZ_GameStateCreate::SetContext(const VZ_EditorContext& xContext)
{
    // The caller's context is copied first and its three state pointers are then aimed at this
    // object's members. Doing it the other way round would overwrite them, and the modes must get
    // the completed copy.
    m_xContext = xContext;
    m_xContext.m_pdwFlags = reinterpret_cast<DWORD*>(&m_uFlags);
    m_xContext.m_piMode = &m_iMode;
    m_xContext.m_piLinesAdded = &m_iChanged;
    m_xSurface.SetContext(m_xContext);
    m_xHeight.SetContext(m_xContext);
}

// ---- Entering and leaving ------------------------------------------------------------------------

void VZ_GameStateCreate::VEnter()
{
    // The table is a member of this state, so the key assignments survive from one visit to the
    // next.
    m_xHotKeys.SetTable(&m_xHotKeyTable);
    // Set before VBuildMenu, because UpdateMenus chooses the Tools and View rows by m_iMode.
    m_iMode = EDITOR_MODE_SURFACE;
    m_xMachine.SetPendingState(&m_xSurface);
    VBuildMenu();
    ShowMenuBar(true);
    ShowMouseCursor();
    LeaveCapturedMouse();
    if (VZ_UndoStack* pxStack = VZ_UndoStack::Get()) {
        // The stack gets the addresses, not the values, so it follows later mode changes without
        // being told. ClearAll then drops any steps left from before this visit.
        pxStack->SetModeSource(&m_iMode);
        pxStack->SetChangedFlag(&m_iChanged);
        pxStack->ClearAll();
    }
    InstallHeightLayer();
    // A course reset or load while editing empties the histories too, drops the editor's own
    // height layer with the terrain it worked on (the Height mode makes it again) and, with every
    // entity gone, clears the changed flag.
    if (m_xContext.m_pxCourse)
        m_xContext.m_pxCourse->SetResetListener([this] {
            m_iChanged = 0;
            if (VZ_UndoStack* pxUndo = VZ_UndoStack::Get()) pxUndo->ClearAll();
            DropOwnHeightLayer();
        });
    PlacedServices().m_bEditorActive = true;
}

// While a course is being read (its progress bar runs frames) the editor neither updates nor
// draws it.
bool VZ_GameStateCreate::IsCourseBeingRead() const
{
    return m_xContext.m_pxCourse && m_xContext.m_pxCourse->IsLoading();
}

void VZ_GameStateCreate::VUpdate(float fDt)
{
    if (IsCourseBeingRead()) return;
    // The water markers draw and pick themselves while the "Show Water" tick is on.
    PlacedServices().m_bShowWaterMarkers = (m_uFlags & EDITOR_SHOW_WATER) != 0;
    m_xMachine.Update(fDt);
    // Synchronised after the mode's update, so a panel bit changed during that update takes effect
    // in the same frame.
    SyncHotKeyPanel(m_xHotKeys, (m_uFlags & EDITOR_HOT_KEY_PANEL) != 0);
}

void VZ_GameStateCreate::VRender()
{
    if (!IsCourseBeingRead()) m_xMachine.Render();
}

void VZ_GameStateCreate::VExit()
{
    // The mode leaves first, while the menu bar, the undo stack's hooks and the height layer it
    // may use are still in place.
    m_xMachine.ExitTopState();
    if (VZ_UndoStack* pxStack = VZ_UndoStack::Get()) {
        pxStack->ClearAll();
        pxStack->SetChangedFlag(nullptr);
    }
    // The program's own height layer outlives the visit, so it must let go of the history before
    // the history is destroyed on the next line.
    if (VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal()) pxLayer->SetSplineHistory(nullptr);
    m_pxSplineHistory.reset();
    m_pxHistoryLayer = nullptr;
    DropOwnHeightLayer();
    // Only the panel bit is cleared; the other view bits stay as they are for the next visit.
    m_uFlags &= ~EDITOR_HOT_KEY_PANEL;
    SyncHotKeyPanel(m_xHotKeys, false);
    m_xSurface.GetCommands().ClearClipboard();
    if (m_xContext.m_pxCourse) m_xContext.m_pxCourse->SetResetListener(nullptr);
    DeleteMenuBar();
    PlacedServices().m_bEditorActive = false;
    PlacedServices().m_bShowWaterMarkers = true;
}

// ---- Menus ------------------------------------------------------------------------------------

void VZ_GameStateCreate::DeleteMenuBar()
{
    // The UI manager holds the bar by pointer, so the bar is taken out before it is deleted. With
    // no bar this does nothing, which lets VExit and the destructor both call it.
    ShowMenuBar(false);
    delete m_pxMenuBar;
    m_pxMenuBar = nullptr;
    // These point at rows inside the deleted bar and would dangle.
    m_pxFileItem = m_pxEditItem = m_pxToolsItem = m_pxViewItem = nullptr;
}

void VZ_GameStateCreate::ShowMenuBar(bool bShow)
{
    // The shown flag keeps the bar from being added or removed twice.
    if (!m_pxMenuBar || bShow == m_bMenuBarShown) return;
    if (bShow) GetUIManager().AddItem(m_pxMenuBar);
    else GetUIManager().Remove(m_pxMenuBar);
    m_bMenuBarShown = bShow;
}

VZ_UI_MenuItem* VZ_GameStateCreate::FindRow(int iCommand) const
{
    return m_pxMenuBar ? m_pxMenuBar->FindItem(iCommand) : nullptr;
}

// Replaces any earlier bar. The new one starts outside the UI manager, and VEnter adds it with
// ShowMenuBar(true).
void VZ_GameStateCreate::VBuildMenu()
{
    DeleteMenuBar();
    m_pxMenuBar = new VZ_UI_Menu(EditorMenuBarDescription(), &OnEditorMenuItem, this);
    // After "Options", the row that names the object the editor has picked (the application's
    // pointed-object hook answers), across the rest of the bar.
    m_pxMenuBar->Layout();
    if (const VZ_UI_MenuItem* pxOptions = FindRow(EditorCmd::Options)) {
        // The space right of "Options" less a margin of 2/128 of the screen. On a screen 1024 wide
        // with "Options" ending at 400, that is 1024 - 400 - 16 = 608. If nothing is left, the row
        // is not added.
        const float fWidth = UI::ScreenWidth() - (pxOptions->x + pxOptions->w) - 2.0f * UI::ScreenWidth() / 128.0f;
        if (fWidth > 0.0f) m_pxMenuBar->AddItem(new VZ_UI_MenuItem_Info(fWidth));
    }
    // Runs before the rows are looked up and the visibility is set, so rows the application adds
    // are covered by both.
    if (m_xHooks.pfnBuildMenuBar) m_xHooks.pfnBuildMenuBar(m_pxMenuBar, &OnEditorMenuItem, this);
    m_pxFileItem = FindRow(EditorCmd::File);
    m_pxEditItem = FindRow(EditorCmd::Edit);
    m_pxToolsItem = FindRow(EditorCmd::Tools);
    m_pxViewItem = FindRow(EditorCmd::View);
    for (const TickBinding& xTick : kTicks)
        if (auto* pxToggle = dynamic_cast<VZ_UI_MenuItem_Toggle*>(FindRow(xTick.iCommand)))
            pxToggle->BindBit(&m_uFlags, xTick.iBit);
    UpdateMenus();
    if (m_xHooks.pfnUpdateOptionsMenu) m_xHooks.pfnUpdateOptionsMenu(m_pxMenuBar);
}

// Recomputes the rows from the lock, the mode and the hooks. Each submenu is first reset with
// ShowAll and then adjusted, so the result does not depend on what was shown before. Call it after
// any change to m_iMode or the lock.
void VZ_GameStateCreate::UpdateMenus()
{
    if (!m_pxMenuBar) return;
    const bool bUnlocked = IsEditingUnlocked();
    if (m_pxFileItem && m_pxFileItem->submenu) {
        VZ_UI_Menu* pxFile = m_pxFileItem->submenu;
        pxFile->ShowAll(true);
        // Save needs both the unlocked course and a save hook; Publish needs only the lock open.
        // Unlocked without the hook, Save is hidden here and Publish is not.
        if (!bUnlocked || !m_xHooks.pfnEditorSave) ShowRows(pxFile, {EditorCmd::Save}, false);
        if (!bUnlocked) ShowRows(pxFile, {EditorCmd::Publish}, false);
        if (m_xHooks.pfnUpdateOptionsMenu) m_xHooks.pfnUpdateOptionsMenu(m_pxMenuBar);
    }
    if (m_pxEditItem && m_pxEditItem->submenu) {
        VZ_UI_Menu* pxEdit = m_pxEditItem->submenu;
        pxEdit->ShowAll(bUnlocked);
        // The inverse of the other Edit rows: the password entry is offered only while editing is
        // locked.
        pxEdit->ShowItem(EditorCmd::EnterPassword, !bUnlocked);
        // Asked again because ShowAll has just overwritten the visibility of any rows the
        // application put in Edit.
        if (m_xHooks.pfnUpdateOptionsMenu) m_xHooks.pfnUpdateOptionsMenu(m_pxMenuBar);
    }
    if (m_pxToolsItem && m_pxToolsItem->submenu) {
        VZ_UI_Menu* pxTools = m_pxToolsItem->submenu;
        pxTools->ShowAll(false);
        if (bUnlocked) {
            if (m_iMode == EDITOR_MODE_SURFACE)
                ShowRows(pxTools,
                         {EditorCmd::TapeMeasure, EditorCmd::Grid, EditorCmd::BlueprintTool, EditorCmd::CourseOverlay,
                          EditorCmd::Dxf},
                         true);
            else if (m_iMode == EDITOR_MODE_HEIGHT)
                ShowRows(pxTools, {EditorCmd::BlueprintTool, EditorCmd::AutoAddYellow}, true);
            // Called only while unlocked, so a locked course keeps all of Tools hidden, the
            // application's rows included.
            if (m_xHooks.pfnUpdateToolsMenu) m_xHooks.pfnUpdateToolsMenu(pxTools);
        }
    }
    if (m_pxViewItem && m_pxViewItem->submenu) {
        VZ_UI_Menu* pxView = m_pxViewItem->submenu;
        pxView->ShowAll(false);
        ShowRows(pxView,
                 {EditorCmd::ResetCamera, EditorCmd::HotKeys, EditorCmd::ShowObjects, EditorCmd::ShowTrees,
                  EditorCmd::ShowWater, EditorCmd::HoleNumbers},
                 true);
        if (m_iMode == EDITOR_MODE_SURFACE || m_iMode == EDITOR_MODE_HEIGHT)
            pxView->ShowItem(EditorCmd::Wireframe, true);
        pxView->ShowItem(EditorCmd::ViewCourseOverlay, m_iMode == EDITOR_MODE_SURFACE);
        if (m_xHooks.pfnUpdateViewMenu) m_xHooks.pfnUpdateViewMenu(pxView);
    }
    // Without the application's hook, the items only the application carries out (those with no
    // editor row: "Test" plays the hole through the hook and otherwise walks the course).
    if (!m_xHooks.pfnOnMenuBarCommand) {
        // Comes after the passes above, since their ShowAll calls would bring these rows back.
        const VZ_UI_MenuDescription& xTable = EditorMenuBarDescription();
        for (int i = 0; i < xTable.CountRows(); ++i) {
            const VZ_UI_MenuRowDescription& xItem = xTable.rows[i];
            const bool bCommand =
                xItem.kind == VZ_UI_MenuRowDescription::kRow || xItem.kind == VZ_UI_MenuRowDescription::kToggle;
            if (bCommand && !FindEditorCommand(EditorMenu::MenuBar, xItem.id, {EditorBy::Editor}))
                m_pxMenuBar->ShowItem(xItem.id, false);
        }
    }
    // Each submenu laid out again; a submenu with nothing to show hides its bar item.
    for (VZ_UI_MenuItem* pxRow : m_pxMenuBar->GetRows()) {
        if (!pxRow->submenu) continue;
        pxRow->submenu->Layout();
        // In the Sky mode, for instance, no Tools row is switched on above, so "Tools" leaves the
        // bar unless the hook shows one.
        pxRow->SetVisible(pxRow->submenu->HasVisibleItems());
    }
    m_pxMenuBar->Layout();
}

void VZ_GameStateCreate::OnEditorMenuItem(int iCommand, void* pData)
{
    // pData is the this pointer handed over in VBuildMenu. The class has two bases, so the cast
    // must name exactly this type and not one of them.
    static_cast<VZ_GameStateCreate*>(pData)->VOnMenuCommand(iCommand);
}

bool VZ_GameStateCreate::HasPopupCommand(EditorMenu eMenu, int iCommand) const
{
    return FindPopupCommand(eMenu, iCommand) != nullptr;
}

void VZ_GameStateCreate::RunPopupCommand(EditorMenu eMenu, int iCommand)
{
    VZ_EditorCommandCall xCall;
    xCall.iCommand = iCommand;
    xCall.pxEditor = this;
    xCall.pxSky = &m_xSky;
    // The qualifier is needed: the member of the same name would otherwise hide the free function.
    VZR::RunPopupCommand(eMenu, xCall);
}

// The application's hook sees the command first; what it does not take runs from the editor's
// table.
void VZ_GameStateCreate::VOnMenuCommand(int iCommand)
{
    if (m_xHooks.pfnOnMenuBarCommand && m_xHooks.pfnOnMenuBarCommand(iCommand)) return;
    VZ_EditorCommandCall xCall;
    xCall.iCommand = iCommand;
    xCall.pxEditor = this;
    RunEditorCommand(EditorMenu::MenuBar, {EditorBy::Editor}, xCall);
}

void VZ_GameStateCreate::ReturnToPreviousState()
{
    if (m_pMachine) m_pMachine->ReturnToPreviousState();
}

// The height layer of the program when there is one; else the editor's own over the course's
// terrain. It reports the splines it adds and drops as undo actions while the editor runs.
void VZ_GameStateCreate::InstallHeightLayer()
{
    VZ_Course2* pxCourse = m_xContext.m_pxCourse;
    // Terrain and boundary are both required, since the layer is set up over the boundary's
    // bounds. Without them no layer is made.
    if (!VZ_HeightLayer::GetGlobal() && pxCourse && pxCourse->GetTerrain() && pxCourse->GetBoundary()) {
        VZ_AABB xBox;
        pxCourse->GetBoundary()->GetPointBounds(xBox);
        m_pxSplineFactory = std::make_unique<VZ_HybridHeightSplineFactory>(m_xContext.m_pxEditorRegistry);
        m_pxOwnLayer = std::make_unique<VZ_HeightLayer>();
        m_pxOwnLayer->SetTerrain(pxCourse->GetTerrain(), xBox);
        // Looks the boundary up on each call, so a replaced boundary line is followed; with none,
        // the box is left as it came in.
        m_pxOwnLayer->SetFirstLineBounds([pxCourse](VZ_AABB& xLineBox) {
            if (VZ_Line* pxLine = pxCourse->GetBoundary()) pxLine->GetPointBounds(xLineBox);
        });
        m_pxOwnLayer->SetSplineFactory(m_pxSplineFactory.get());
    }
    // Read again because a layer made just above registers itself as the global one.
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    if (!pxLayer || (m_pxSplineHistory && m_pxHistoryLayer == pxLayer)) return;
    m_pxHistoryLayer = pxLayer;
    m_pxSplineHistory = std::make_unique<VZ_EditorHeightSplineHistory>(pxLayer);
    pxLayer->SetSplineHistory(m_pxSplineHistory.get());
}

void VZ_GameStateCreate::DropOwnHeightLayer()
{
    if (!m_pxOwnLayer) return;
    // Detached first, so that splines dropped during destruction are not recorded as undo steps.
    m_pxOwnLayer->SetSplineHistory(nullptr);
    // The layer holds a raw pointer to the factory, so it must go before the factory.
    m_pxOwnLayer.reset();
    m_pxSplineFactory.reset();
}

void VZ_GameStateCreate::SetMode(int iMode)
{
    // Done before the switch is queued, so the Height mode finds its layer on entry, also after a
    // course reset dropped the earlier one.
    if (iMode == EDITOR_MODE_HEIGHT) InstallHeightLayer();
    m_iMode = iMode;
    if (iMode == EDITOR_MODE_HEIGHT) m_xMachine.SetPendingState(&m_xHeight);
    else if (iMode == EDITOR_MODE_SKY) m_xMachine.SetPendingState(&m_xSky);
    else m_xMachine.SetPendingState(&m_xSurface);
    UpdateMenus();
}

void VZ_GameStateCreate::ResetCamera()
{
    VZ_Camera* pxCamera = m_xContext.GetCamera();
    if (!pxCamera) return;
    if (m_iMode == EDITOR_MODE_SURFACE) pxCamera->SetState(&VZCameraStateCreateSurface::Instance());
    else if (m_iMode == EDITOR_MODE_HEIGHT) pxCamera->SetState(&VZCameraStateCreateHeight::Instance());
    else if (m_iMode == EDITOR_MODE_SKY) pxCamera->SetState(&VZCameraStateCreateSky::Instance());
}

void VZ_GameStateCreate::SetEditorSelection(VZ_Entity* pxEntity)
{
    // Both modes get the same selection, whichever is running. The casts give the braced list one
    // common pointer type.
    for (VZ_CreateStateSurfaceHeight* pxMode : {static_cast<VZ_CreateStateSurfaceHeight*>(&m_xSurface),
                                                static_cast<VZ_CreateStateSurfaceHeight*>(&m_xHeight)}) {
        if (pxEntity) pxMode->Select(pxEntity);
        else pxMode->ClearSelection();
    }
}

// ---- Keys -------------------------------------------------------------------------------------

void VZ_GameStateCreate::HandleUndoKeys()
{
    VZ_UndoStack* pxStack = VZ_UndoStack::Get();
    const bool bCtrl = m_xContext.IsCtrlDown();
    const struct {
        int iKey;
        uint32_t uLatch;
        bool bRedo;
    } axKeys[] = {{Platform::DIK_Z, EDITOR_UNDO_LATCH, false}, {Platform::DIK_Y, EDITOR_REDO_LATCH, true}};
    for (const auto& k : axKeys) {
        // While the chord is held only the latch is set. The first frame in which either key is up
        // clears the latch and takes one step: Ctrl+Z held for five frames and then released
        // undoes once. With no undo stack the latch is still cleared.
        if (bCtrl && m_xContext.IsKeyDown(k.iKey)) {
            m_uFlags |= k.uLatch;
        } else if (m_uFlags & k.uLatch) {
            m_uFlags &= ~k.uLatch;
            if (pxStack) k.bRedo ? pxStack->Redo() : pxStack->Undo();
        }
    }
}

void VZ_GameStateCreate::HandleFunctionKeys()
{
    ApplyFunctionKeys(CreateKeyReleased(m_xContext, Platform::DIK_F5), CreateKeyReleased(m_xContext, Platform::DIK_F2),
                      CreateKeyReleased(m_xContext, Platform::DIK_F3));
}

void VZ_GameStateCreate::ApplyFunctionKeys(bool bF5, bool bF2, bool bF3)
{
    // The chain lets one key act per frame, and F5 uses up its turn even when locked or without a
    // save hook: F5 and F3 released together never toggle the panel.
    if (bF5) {
        if (IsEditingUnlocked() && m_xHooks.pfnEditorSave) m_xHooks.pfnEditorSave();
    } else if (bF2) {
        RunHotKeyDialog(m_xHotKeys, [this](const std::u16string& sCurrent, std::u16string& sChosen) {
            // Starts the file chooser from the key's current object.
            sChosen = sCurrent;
            return m_xSurface.GetCommands().VChooseObjectFile(u"", sChosen);
        });
    } else if (bF3) {
        if (auto* pxToggle = dynamic_cast<VZ_UI_MenuItem_Toggle*>(FindRow(EditorCmd::HotKeys))) {
            // Toggling flips the bound bit before the command runs, so the command sees the new
            // state.
            pxToggle->Toggle();
            VOnMenuCommand(EditorCmd::HotKeys);
        } else {
            // With no toggle row to go through, the bit is flipped directly and the next panel
            // sync acts on it.
            m_uFlags ^= EDITOR_HOT_KEY_PANEL;
        }
    }
}

}  // namespace VZR
