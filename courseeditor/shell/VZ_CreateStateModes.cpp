/*
 * Runs the course editor's two editing modes, the flat surface plan and the height ground. On
 * entry each mode sets its camera state, its mode flag and its overlays, and its exit takes them
 * down again. Between the two, an update turns keys and mouse into one action per frame: a Space
 * stroke, a drag, a popup or a hover selection. Popup choices come back through a static callback,
 * which packs the remembered entity and the command objects into a call for the shared command
 * table. Both modes reach hooks, undo keys and each other through the owning editor, and draw in a
 * fixed order, because later layers cover earlier ones.
 */
#include "courseeditor/shell/VZ_CreateStateModes.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "course/VZ_Course2.h"
#include "features/VZ_Freehand.h"
#include "features/VZ_PlacedServices.h"
#include "courseeditor/commands/VZ_CreateMenuCommands.h"
#include "courseeditor/holes/VZ_EditorHoleOverlays.h"
#include "courseeditor/plans/VZ_UI_BlueprintDlg.h"
#include "courseeditor/sky/VZ_CreateStateSky.h"
#include "courseeditor/state/VZ_AutoAddYellow.h"
#include "courseeditor/state/VZSplineTypeRequester.h"
#include "courseeditor/heighttools/VZ_UI_HeightGetShapeDlg.h"
#include "courseeditor/lines/VZ_LineEdits.h"
#include "courseeditor/lines/VZ_LineOrder.h"
#include "courseeditor/lines/VZ_LineTransform.h"
#include "courseeditor/vegetation/VZ_StrokeFills.h"
#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"
#include "courseeditor/state/VZ_EditorGround.h"
#include "courseeditor/state/VZ_EditorTrees.h"
#include "courseeditor/undo/UndoActionsEntity.h"
#include "courseeditor/undo/UndoActionsLine.h"
#include "courseeditor/undo/UndoActionsObject.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/widgets/VZ_UI_MenuItem.h"
#include "courseeditor/shell/VZ_EditorCommandTable.h"
#include "courseeditor/shell/VZ_GameStateCreate.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Mouse.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "play/camera/VZCameraStatesEditor.h"
#include "play/camera/VZ_Camera.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "terrain/VZ_HeightLayer.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_NumberRequester.h"

namespace VZR {
namespace {
// Falls back to the global mouse when the context carries none, so callers always get a reference
// and need no null test.
VZ_Mouse& ModesMouseOf(const VZ_EditorContext& x)
{
    return x.m_pxMouse ? *x.m_pxMouse : GetMouse();
}

// The largest DWORD, used as the upper end of a time window so that no recorded mouse move is too
// late for it.
constexpr DWORD kAnyTime = ~DWORD{0};

// True just in the frame where the key goes down: it compares this frame's state with the previous
// one, so holding the key doesn't start a second stroke.
bool SpacePressed(const VZ_EditorContext& x)
{
    return x.IsKeyDown(Platform::DIK_SPACE) && !x.WasKeyDown(Platform::DIK_SPACE);
}
bool SpaceReleased(const VZ_EditorContext& x)
{
    return !x.IsKeyDown(Platform::DIK_SPACE) && x.WasKeyDown(Platform::DIK_SPACE);
}

// A context without a camera is left alone, so a mode can be entered before there is a view.
void EnterCameraState(const VZ_EditorContext& x, BaseGameState& xState)
{
    if (VZ_Camera* pxCamera = x.GetCamera()) pxCamera->SetState(&xState);
}

constexpr int kModesScaleTitle = 49;  // "Scale"

bool KeyReleased(const VZ_EditorContext& x, int iCode)
{
    return x.WasKeyDown(iCode) && !x.IsKeyDown(iCode);
}

// Has the plain function signature the popup filter takes as a pointer. A row counts as usable
// when the surface table has an entry for its command number.
bool HasSurfaceCommand(int iCommand)
{
    return FindPopupCommand(EditorMenu::SurfacePopup, iCommand) != nullptr;
}

bool HasHeightCommand(int iCommand)
{
    return FindPopupCommand(EditorMenu::HeightPopup, iCommand) != nullptr;
}

// The editor's number requester (style 636), run modally; false on Cancel.
bool AskNumber(int iTitle, float fMinimum, float fMaximum, float& fValue)
{
    // fValue goes in twice, as the starting value and as the place for the result, so the caller
    // must set it before asking.
    return RunEditorNumberRequester(iTitle, fValue, fMinimum, fMaximum, 0, 636, fValue);
}
}  // namespace

// ---- Surface ----------------------------------------------------------------------------------

VZ_CreateStateSurface::VZ_CreateStateSurface(VZ_GameStateCreate* pxEditor) : m_pxEditor(pxEditor) {}
VZ_CreateStateSurface::~VZ_CreateStateSurface() = default;

// Builds the command object on first use, then hands it the current course and the height state on
// each call. Fetch it through here rather than keeping a pointer: after a course change a kept one
// would still work on the earlier course until the next call.
VZ_CreateSurfaceMenuCommands& VZ_CreateStateSurface::GetCommands()
{
    if (!m_pxCommands) m_pxCommands = std::make_unique<VZ_CreateSurfaceMenuCommands>(*this, m_xContext.m_pxCourse);
    m_pxCommands->SetCourse(m_xContext.m_pxCourse);
    m_pxCommands->SetHeightMode(m_pxEditor ? &m_pxEditor->GetHeight() : nullptr);
    return *m_pxCommands;
}

// Takes ownership and replaces the present commands. Passing null is allowed: the next GetCommands
// then builds the default object.
void VZ_CreateStateSurface::SetCommands(std::unique_ptr<VZ_CreateSurfaceMenuCommands> pxCommands)
{
    m_pxCommands = std::move(pxCommands);
}

// The course is laid flat before the grid, the blueprint and the overlay are set up from it. The
// base class enters first and, in VExit, leaves last.
void VZ_CreateStateSurface::VEnter()
{
    VZ_CreateStateSurfaceHeight::VEnter();
    EnterCameraState(m_xContext, VZCameraStateCreateSurface::Instance());
    PlacedServices().m_bEditorSurfaceMode = true;
    if (m_xContext.m_pxCourse) m_xContext.m_pxCourse->FlattenForSurfaceMode();
    m_xGrid.Rebuild(m_xContext.m_pxCourse);
    EnterBlueprintMode(VZ_BluePrint::Global(), m_xContext.m_pxCourse);
    m_xCourseOverlay.Initialise(m_xContext.m_pxCourse);
}

// Undoes VEnter and also ends what the user may have left running, the tape and the DXF window.
// The lines go back onto the ground before the base class exits, while the context's course is
// still at hand.
void VZ_CreateStateSurface::VExit()
{
    PlacedServices().m_bEditorSurfaceMode = false;
    m_xTape.Stop();
    m_xGrid.Release();
    LeaveBlueprintMode(VZ_BluePrint::Global());
    m_xCourseOverlay.Release();
    m_xDxfTool.Close();
    if (m_xContext.m_pxCourse) m_xContext.m_pxCourse->DrapeForHeightMode();
    VZ_CreateStateSurfaceHeight::VExit();
}

void VZ_CreateStateSurface::VUpdate(float fDt)
{
    // A course loaded, made new or reset meanwhile stands on its ground: the plan lays it flat.
    if (m_xContext.m_pxCourse) m_xContext.m_pxCourse->FlattenForSurfaceMode();
    m_pxEditor->HandleFunctionKeys();
    // Undo waits while an entity is grabbed, since a step taken in mid-drag could change or remove
    // the very entity the mouse is moving.
    if (!m_pxGrabbed) m_pxEditor->HandleUndoKeys();
    HandleMouse();
    PlaceHotKeyObjects();
    UpdateEditorTrees(m_xContext, fDt);
}

// Places the object assigned to a number key where the mouse meets the ground. It acts on the
// key's release, so a key held down gives one object and not one per frame.
void VZ_CreateStateSurface::PlaceHotKeyObjects()
{
    if (!VZ_GameStateCreate::IsEditingUnlocked() || m_pxStroke || m_pxGrabbed) return;
    VZ_HotKeyContext& xKeys = m_pxEditor->GetHotKeys();
    for (int i = 0; i < VZ_HotKeyTable::kKeys; ++i) {
        // Counts on the digit row having consecutive key codes: i = 0 is the 1 key, i = 2 the 3
        // key.
        if (!KeyReleased(m_xContext, Platform::DIK_1 + i)) continue;
        const char16_t* pszFile = xKeys.GetObjectFile(i);
        VZ_Vector3 vGround;
        // An unassigned key, a mouse off the ground or a missing course skips this key alone; the
        // loop still looks at the others.
        if (!pszFile || !*pszFile || !MouseGroundPoint(0, vGround) || !m_xContext.m_pxCourse) continue;
        VZ_Entity* pxEntity =
            GetCommands().PlaceObjectFromFile(m_xContext.m_pxCourse->GetRegistry(), vGround, nullptr, pszFile,
                                              xKeys.IsRandomised(i) != 0, xKeys.GetMinScale(i), xKeys.GetMaxScale(i));
        // Recorded only when an entity really came back, so a file that gives none leaves no empty
        // undo step.
        if (pxEntity) PushUndoAction(new UndoActionAddObject(pxEntity));
    }
}

// One chain of cases in which the first match takes the frame. The tape comes first, then the
// Space stroke, then the buttons, and hovering is what remains. Changing the order changes which
// action wins when two happen in the same frame.
void VZ_CreateStateSurface::HandleMouse()
{
    // Measuring changes nothing: the tape works on a locked course too.
    if (m_xTape.VUpdate() || !VZ_GameStateCreate::IsEditingUnlocked()) return;
    if (SpacePressed(m_xContext)) {
        StartStroke();
        return;
    }
    // While a stroke exists the mouse buttons are ignored, so drawing can't also start a drag or
    // open the popup.
    if (m_pxStroke) {
        if (SpaceReleased(m_xContext)) EndStroke();
        else if (m_xContext.IsKeyDown(Platform::DIK_SPACE)) ExtendStrokeAlongPath(0, kAnyTime);
        return;
    }
    VZ_Mouse& xMouse = ModesMouseOf(m_xContext);
    // While the interface holds the mouse (a menu under it) its buttons are not the editor's.
    const bool bInterface = xMouse.DoesInterfaceHoldMouse();
    // Tested before the interface cases and without asking bInterface: a drag that ends over a
    // menu must still be finished, or the entity would stay grabbed.
    if (xMouse.WasLeftButtonReleased() && m_pxGrabbed) {
        // The drag ends where the button went up: a slow frame takes the last moves with it.
        if (m_pxGrabbed->IsEditable()) DragUpdate(1, 0, true);
        m_bCarrying = false;
        FinishDrag();
    } else if (!bInterface && xMouse.WasLeftButtonPressed()) {
        StartDrag(0);
    } else if (m_pxGrabbed && m_pxGrabbed->IsEditable()) {
        DragUpdate(1, 0);
    } else if (!bInterface && xMouse.WasRightButtonReleased()) {
        OpenSurfacePopupMenu();
    } else if (bInterface) {
        // Over the interface nothing in the course stays highlighted, so a hover mark doesn't
        // linger under a menu.
        Select(nullptr);
    } else {
        Select(PickForDrag(0, 0));
    }
}

// Builds the right-click menu in steps: find the entity and the ground point, store the point in
// the commands, tell the application, then filter and extend the rows. If the mouse gives no ray,
// no menu opens.
void VZ_CreateStateSurface::OpenSurfacePopupMenu()
{
    ShowMouseCursor();
    LeaveCapturedMouse();
    // Where the button went up: a slow frame can also take the moves after it.
    VZ_Vector3 vOrigin, vDirection;
    if (!m_xContext.MouseRay(vOrigin, vDirection, true)) return;
    VZ_Entity* pxEntity = PickAlongRay(vOrigin, vDirection);
    // Where the click meets the ground: the commands and the application's hooks act there.
    VZ_Vector3 vPick;
    const bool bPick = MouseGroundPoint(0, vPick, true);
    // Must come before the hook below, which receives a pointer to the position stored in the
    // commands.
    GetCommands().SetPick(bPick, vPick);
    const VZ_EditorHooks& xHooks = m_pxEditor->GetHooks();
    if (xHooks.pfnPopupOpened) xHooks.pfnPopupOpened(bPick ? &GetCommands().GetPickPosition() : nullptr);
    auto* pxPopup =
        new VZ_CreateSurfacePopupMenu(pxEntity, GetGroupCount(), GetCommands().HasClipboard(), &OnPopupItem, this);
    // The filter runs before the application adds its rows, so those are not hidden for lacking an
    // entry in the editor's own table.
    ShowOnlyItemsWithCommands(*pxPopup, &HasSurfaceCommand);
    if (xHooks.pfnBuildSurfacePopup) xHooks.pfnBuildSurfacePopup(pxPopup, &OnPopupItem, this);
    if (xHooks.pfnShowSurfacePopupItems) xHooks.pfnShowSurfacePopupItems(pxPopup, pxEntity);
    // The entity is remembered only if the popup opened; OnPopupItem reads it when a row is
    // chosen.
    if (OpenPopupAt(pxPopup, m_xContext.GetPressX(), m_xContext.GetPressY())) m_pxPopupEntity = pxEntity;
}

// The application's hook sees the command first. A nonzero answer means it has dealt with it, and
// the editor's own command is not run. The position is passed as null when the click missed the
// ground.
void VZ_CreateStateSurface::OnPopupItem(int iCommand, void* pData)
{
    auto* pxThis = static_cast<VZ_CreateStateSurface*>(pData);
    VZ_Entity* pxEntity = pxThis->m_pxPopupEntity;
    const VZ_EditorHooks& xHooks = pxThis->m_pxEditor->GetHooks();
    VZ_CreateSurfaceMenuCommands& xCommands = pxThis->GetCommands();
    const int iPicked = xCommands.IsPickValid() ? 1 : 0;
    if (xHooks.pfnOnObjectCommand &&
        xHooks.pfnOnObjectCommand(iCommand, pxEntity, iPicked, iPicked ? &xCommands.GetPickPosition() : nullptr))
        return;
    pxThis->ExecuteCommand(iCommand, pxEntity);
}

// Packs the call for the command table and drops the remembered entity afterwards. The entity
// travels as a parameter, so the command doesn't depend on the member.
void VZ_CreateStateSurface::ExecuteCommand(int iCommand, VZ_Entity* pxEntity)
{
    VZ_EditorCommandCall xCall;
    xCall.iCommand = iCommand;
    xCall.pxSurface = this;
    xCall.pxCommands = &GetCommands();
    xCall.pxEntity = pxEntity;
    RunPopupCommand(EditorMenu::SurfacePopup, xCall);
    m_pxPopupEntity = nullptr;
}

// The flag is changed here and the undo action is told which way it went, 1 for lock and 0 for
// unlock.
void VZ_CreateStateSurface::LockEntity(VZ_Entity& xEntity, bool bLock)
{
    if (bLock) xEntity.AddFlags(VZ_ENTITY_LOCKED);
    else xEntity.ClearFlags(VZ_ENTITY_LOCKED);
    PushUndoAction(new UndoActionLockUnlockEntity(&xEntity, bLock ? 1 : 0));
}

// Rotates or scales a line while the user moves the value, with each change passed to xLive.Step.
// Entities that give no transform target are ignored.
void VZ_CreateStateSurface::TransformLine(VZ_Entity& xEntity, bool bRotate)
{
    VZ_Hybrid* pxLine = LineTransformTarget(&xEntity);
    if (!pxLine) return;
    VZ_LiveLineTransform xLive(*pxLine, bRotate ? VZ_LiveLineTransform::kRotate : VZ_LiveLineTransform::kScale);
    // The neutral start for each kind: 0 within -180 to 180 for a rotation, factor 1 within 0.1 to
    // 10 for a scale. The line doesn't jump when the requester opens.
    float fValue = bRotate ? 0.0f : 1.0f;
    const bool bOk = GetCommands().VEditLive(bRotate ? 48 : 49, bRotate ? -180.0f : 0.1f, bRotate ? 180.0f : 10.0f,
                                             fValue, [&](float f) { xLive.Step(f); });
    // Applies the accepted value once more, so the line stands at exactly that value even if the
    // last live step was a different one.
    if (bOk) xLive.Step(fValue);
    // Finish learns whether the user accepted and may return null. In that case there is neither
    // an undo step nor a mark in m_piLinesAdded.
    if (UndoAction* pxAction = xLive.Finish(bOk)) {
        PushUndoAction(pxAction);
        if (m_xContext.m_piLinesAdded) *m_xContext.m_piLinesAdded = 1;
    }
}

void VZ_CreateStateSurface::AddBorderOrBlend(VZ_Entity& xEntity, bool bBorder)
{
    VZ_Course2* pxCourse = m_xContext.m_pxCourse;
    // The type test guards the cast below: an entity of another type must not be treated as a
    // VZ_Line.
    if (!pxCourse || !VZ_Line::IsLineType(xEntity.GetType())) return;
    auto& xLine = static_cast<VZ_Line&>(xEntity);
    RecordNewLine(bBorder ? AddLineBorder(*pxCourse, xLine) : AddLineBlend(*pxCourse, xLine));
}

// EditLineWidth decides title and limits, and this lambda lends it the mode's live requester, so
// the width shows on the line while the value is being changed.
void VZ_CreateStateSurface::ChangeLineWidth(int iCommand, VZ_Entity& xEntity)
{
    EditLineWidth(
        iCommand, &xEntity,
        [this](int iTitle, float fMinimum, float fMaximum, float& fValue, const std::function<void(float)>& fnApply) {
            return GetCommands().VEditLive(iTitle, fMinimum, fMaximum, fValue, fnApply);
        });
}

void VZ_CreateStateSurface::ChangeBlendMask(VZ_Entity& xEntity)
{
    ChangeBlendLineMask(&xEntity, [this](const std::u16string& sCurrent, std::u16string& sName) {
        return GetCommands().VChooseTexture(sCurrent, sName);
    });
}

void VZ_CreateStateSurface::ChangeWaterColour(VZ_Entity& xEntity)
{
    ChangeWaterLineColour(&xEntity, [](DWORD& dwColour) {
        return RunWaterColourRequester(PopupCmd::ChangeColour, dwColour, 0xff000309);
    });
}

// Lets the user pick a second line in a modal dialog and moves this one directly above or below it
// in the drawing order. The dialog gets two callbacks, one for the mouse ray and one that
// highlights the line under the mouse.
void VZ_CreateStateSurface::MoveLine(VZ_Entity& xEntity, bool bAbove)
{
    VZ_Course2* pxCourse = m_xContext.m_pxCourse;
    if (!pxCourse || !VZ_Line::IsLineType(xEntity.GetType())) return;
    auto* pxLine = static_cast<VZ_Line*>(&xEntity);
    VZ_UI_PickLineDlg xDialog(
        pxCourse, bAbove ? VZ_UI_PickLineDlg::kMoveAbove : VZ_UI_PickLineDlg::kMoveBelow,
        [this](VZ_Vector3& vOrigin, VZ_Vector3& vDirection) { return m_xContext.MouseRay(vOrigin, vDirection); },
        [this](VZ_Entity* pxUnder) { Select(pxUnder); });
    GetUIManager().Push(&xDialog);
    GetUIManager().RunModal(&xDialog);
    // The dialog is a local object, so the manager must let go of it before this method returns.
    GetUIManager().Remove(&xDialog);
    // Clears the highlight left by the dialog's callback, on OK and on Cancel alike.
    Select(nullptr);
    VZ_Line* pxPicked = xDialog.GetPicked();
    // Picking the line itself changes nothing, as a line can't be placed above or below itself.
    if (xDialog.ok && pxPicked && pxPicked != pxLine) {
        if (bAbove) MoveLineAbove(*pxCourse, *pxLine, *pxPicked);
        else MoveLineBelow(*pxCourse, *pxLine, *pxPicked);
    }
}

void VZ_CreateStateSurface::StartStroke()
{
    ClearGroup();
    BeginStroke();
    // From where the mouse was when the key went down, through the moves after it.
    ExtendStrokeAlongPath(m_xContext.GetKeyTime(Platform::DIK_SPACE), kAnyTime);
}

// Drops the grab and carry state along with the stroke, so the next frame's mouse chain doesn't
// take up an old drag.
void VZ_CreateStateSurface::EndStroke()
{
    FinishStroke();
    m_pxGrabbed = nullptr;
    m_bCarrying = false;
}

// Turns the finished stroke into something the user chooses, and deletes it on each way out.
void VZ_CreateStateSurface::FinishStroke()
{
    if (!m_pxStroke) return;
    ExtendStrokeAlongPath(0, m_xContext.GetKeyTime(Platform::DIK_SPACE));  // on to where the key went up
    // Fewer than three points enclose no area: a stroke of two is deleted without a question being
    // asked.
    if (m_pxStroke->GetPointCount() < 3) {
        DeleteStroke();
        return;
    }
    ClearGroup();
    int iType = -1;
    if (AskSplineType(iType)) CreateFromStroke(iType);
    DeleteStroke();
}

// The result is the type number. 0 is a real choice (select inside the stroke), so Cancel is told
// apart by a negative number and not by zero.
bool VZ_CreateStateSurface::AskSplineType(int& iType)
{
    VZSplineTypeRequester xDialog;
    GetUIManager().Push(&xDialog);
    GetUIManager().RunModal(&xDialog);
    GetUIManager().Remove(&xDialog);
    iType = xDialog.GetResult();
    return iType >= 0;
}

bool VZ_CreateStateSurface::AskWidth(int iTitle, float& fWidth)
{
    return AskNumber(iTitle, 0.01f, 50.0f, fWidth);
}

// Closed shapes normalise the stroke first, while types 2, 7 and 10 use it as it was drawn. A
// number without a case of its own goes to the stroke fills, so a new type needs a case here or an
// entry there.
void VZ_CreateStateSurface::CreateFromStroke(int iType)
{
    if (!m_pxStroke) return;
    VZ_Freehand& xStroke = *m_pxStroke;
    switch (iType) {
    case 0:
        NormaliseStroke(true);
        // The old group goes first, so the result holds just what lies in this stroke.
        ClearGroup();
        SelectInStroke(xStroke);
        break;
    case 1:
        NormaliseStroke(false);
        CreateClosedShape(xStroke);
        break;
    case 2:
        CreateOpenShape(xStroke);
        break;
    case 3:
        NormaliseStroke(false);
        // An overlay is an ordinary closed shape whose type is changed afterwards. Creation may
        // return null, hence the test.
        if (VZ_Line* pxLine = CreateClosedShape(xStroke)) pxLine->SetType(VZ_ENTITY_TYPE_OVERLAY);
        break;
    case 4:
        NormaliseStroke(false);
        CreateWater(xStroke);
        break;
    case 7:
        CreateFlyByPath(xStroke);
        break;
    case 10:
        CreateCartPath(xStroke);
        break;
    default:
        RunStrokeFill(iType, xStroke, m_xContext.m_pxCourse ? m_xContext.m_pxCourse->GetRegistry() : nullptr);
        break;
    }
}

// Draws the lines' areas over one another. It needs nothing but the context, because the height
// mode also calls it when it has no ground to show, without this mode being entered.
void VZ_CreateStateSurface::RenderLines()
{
    VZ_Course2* pxCourse = m_xContext.m_pxCourse;
    if (!pxCourse || !VZ_Rendering::GetDevice()) return;
    // With the depth test always passing, lines in the same plane cover each other by their order
    // in the course's list, the later one on top. The old function is put back below so that
    // objects drawn next are tested as usual.
    const DWORD dwZFunc = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    D3DXMATRIX xIdentity;
    D3DXMatrixIdentity(&xIdentity);
    pxDevice->SetTransform(D3DTS_WORLD, &xIdentity);
    if (const VZ_Camera* pxCamera = m_xContext.GetCamera()) {
        pxDevice->SetTransform(D3DTS_VIEW, &pxCamera->GetView());
        pxDevice->SetTransform(D3DTS_PROJECTION, &pxCamera->GetProjection());
    }
    // Gives 7 normally and 5 with the wireframe flag on: the wireframe view drops the bit of value
    // 2.
    const DWORD dwFlags = 5 | ((m_xContext.GetFlags() & EDITOR_WIREFRAME) ? 0 : 2);
    for (VZ_Line* pxLine : pxCourse->GetLines()) pxLine->RenderArea(dwFlags, 0xff000000);
    VZ_Rendering::SetZFunc(dwZFunc);
    const VZ_Camera* pxCamera = m_xContext.GetCamera();
    if (pxCamera && (m_xContext.GetFlags() & EDITOR_HOLE_NUMBERS)) RenderHoleOverlays(*pxCourse, *pxCamera);
}

// Draws from the bottom up: the course overlay, the lines, the grid, the objects, then the
// editor's own entities, the stroke and the tools. The blueprint comes last and is refreshed just
// before, so changes made in this frame already show.
void VZ_CreateStateSurface::VRender()
{
    if (m_xContext.GetFlags() & EDITOR_COURSE_OVERLAY) m_xCourseOverlay.Draw(m_xContext.m_pxCourse);
    RenderLines();
    m_xGrid.Render(m_xContext.m_pxCourse);
    if (m_xContext.m_pxCourse && (m_xContext.GetFlags() & EDITOR_SHOW_OBJECTS))
        m_xContext.m_pxCourse->GetRegistry()->RenderAll(0);
    if (m_xContext.m_pxEditorRegistry) m_xContext.m_pxEditorRegistry->RenderAll(0);
    if (m_pxStroke) m_pxStroke->RenderArea(17, 0xffffffff);
    RenderEditorTrees(m_xContext);
    if (const VZ_Camera* pxCamera = m_xContext.GetCamera()) m_xDxfTool.RenderOverlay(pxCamera->GetPosition().y);
    m_xTape.VDraw(1, 0x60);
    VZ_BluePrint::Global().RefreshIfDirty();
    VZ_BluePrint::Global().Draw();
}

// ---- Height -----------------------------------------------------------------------------------

void VZ_CreateStateHeight::VEnter()
{
    // The ground and the tools are opened before the commands are fetched from the tools and given
    // their course, marker model and mouse ray.
    VZ_CreateStateSurfaceHeight::VEnter();
    EnterCameraState(m_xContext, VZCameraStateCreateHeight::Instance());
    m_xGround.Open(m_xContext.m_pxCourse, m_xContext.GetCamera());
    PlacedServices().m_bEditorHeightMode = true;
    m_xTools.Open(&m_pxEditor->GetHooks());
    const VZ_EditorHooks& xHooks = m_pxEditor->GetHooks();
    m_xTools.GetCommands().SetCourse(m_xContext.m_pxCourse);
    // Both arguments may be null: the model when the application supplies none, the terrain when
    // no course is loaded.
    m_xTools.GetCommands().SetMarkerPlace(xHooks.pfnCameraModel ? xHooks.pfnCameraModel() : nullptr,
                                          m_xContext.m_pxCourse ? m_xContext.m_pxCourse->GetTerrain() : nullptr);
    m_xTools.GetCommands().SetMouseRay([this](VZ_Vector3& o, VZ_Vector3& d) { return m_xContext.MouseRay(o, d); });
    EnterBlueprintMode(VZ_BluePrint::Global(), m_xContext.m_pxCourse);
}

VZ_CreateStateHeight::VZ_CreateStateHeight(VZ_GameStateCreate* pxEditor) : m_pxEditor(pxEditor) {}
VZ_CreateStateHeight::~VZ_CreateStateHeight() = default;

// A second set of surface commands, bound to this state, for the popup rows both modes share. Here
// SetHeightMode receives the surface state, so each mode's commands know the other mode.
VZ_CreateSurfaceMenuCommands& VZ_CreateStateHeight::GetSharedCommands()
{
    if (!m_pxShared) m_pxShared = std::make_unique<VZ_CreateSurfaceMenuCommands>(*this, m_xContext.m_pxCourse);
    m_pxShared->SetCourse(m_xContext.m_pxCourse);
    m_pxShared->SetHeightMode(m_pxEditor ? &m_pxEditor->GetSurface() : nullptr);
    return *m_pxShared;
}

// Takes things down in roughly the reverse order of VEnter: the tools close before the ground they
// work on, and the base class exits last.
void VZ_CreateStateHeight::VExit()
{
    LeaveBlueprintMode(VZ_BluePrint::Global());
    m_xTools.Close();
    m_xGround.Close(m_xContext.m_pxCourse);
    PlacedServices().m_bEditorHeightMode = false;
    VZ_CreateStateSurfaceHeight::VExit();
}

void VZ_CreateStateHeight::VUpdate(float fDt)
{
    m_pxEditor->HandleFunctionKeys();
    if (!m_pxGrabbed) m_pxEditor->HandleUndoKeys();
    HandleMouse();
    // What the popup's commands left pending (the simplify passes) runs with the ground's step.
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    // Refresh comes before the layer takes the overlay; the other way round the ground would show
    // last frame's blueprint.
    VZ_BluePrint::Global().RefreshIfDirty();
    if (pxLayer) pxLayer->SetBlueprint(VZ_BluePrint::Global().GetTerrainOverlay());
    VZ_EditorGround::Follow(m_xContext.GetCamera());
    // C walks from the camera marker; B builds a border along the red spline. Both stay with a
    // locked course.
    if (KeyReleased(m_xContext, Platform::DIK_C)) m_xTools.GetCommands().ToggleFirstPerson(m_xContext.GetCamera());
    else if (KeyReleased(m_xContext, Platform::DIK_B)) AskSplineWidth();
    UpdateEditorTrees(m_xContext, fDt);
}

// Asks for a width and builds a border along the spline in slot 0. Without a height layer or that
// spline the key does nothing.
void VZ_CreateStateHeight::AskSplineWidth()
{
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    if (!pxLayer || !pxLayer->GetSpline(0)) return;
    float fWidth = 10.0f;
    if (!AskNumber(224, 1.0f, 100.0f, fWidth)) return;
    const VZ_EditorHooks& xHooks = m_pxEditor->GetHooks();
    // The number typed counts as yards when the application measures in yards, and is turned into
    // metres here: 10 becomes 9.144. The limits of 1 and 100 apply to the typed number, before the
    // conversion.
    if (xHooks.pfnDistancesInYards && xHooks.pfnDistancesInYards()) fWidth *= 0.9144f;
    pxLayer->BorderFromSpline(fWidth);
}

// As in the surface mode, the first matching case takes the frame. The wheel case has an empty
// body on purpose: WheelStep does its work inside the condition, and true just stops the later
// cases. It gets the difference of the turns, so three forwards and one backwards give 2.
void VZ_CreateStateHeight::HandleMouse()
{
    // Cleared up front and set again only in the hover case, so the readout vanishes during
    // strokes, drags and walking.
    m_bHeightReadout = false;
    if (!VZ_GameStateCreate::IsEditingUnlocked() || VZ_CreateHeightMenuCommands::IsWalking(m_xContext.GetCamera()))
        return;
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    if (m_pxStroke) {
        // Looks at the key's state and not at its change: once Space is found up the stroke is
        // finished, even if the frame of the release was missed.
        if (m_xContext.IsKeyDown(Platform::DIK_SPACE)) {
            VZ_Vector3 h;
            if (MouseGroundPoint(1, h)) m_pxStroke->AddStrokePoint(h, 0, 0, 1);
        } else {
            FinishHeightStroke();
        }
        return;
    }
    VZ_Mouse& xMouse = ModesMouseOf(m_xContext);
    if (xMouse.WasLeftButtonReleased() && m_pxGrabbed) {
        if (m_pxGrabbed->IsEditable()) DragUpdate(1, 1, true);
        FinishDrag();
    } else if (m_pxGrabbed && m_pxGrabbed->IsEditable()) {
        DragUpdate(1, 1);
    } else if (SpacePressed(m_xContext) && pxLayer) {
        // The stroke lives in the editor's registry, not the course's. It stays open while being
        // drawn; FinishHeightStroke closes it.
        m_pxStroke = std::make_unique<VZ_Freehand>(m_xContext.m_pxEditorRegistry, FREEHAND_CAMERA_DISTANCE);
        m_pxStroke->ClearFlags(VZ_ENTITY_HIDDEN);
        m_pxStroke->m_iClosed = 0;
        VZ_Vector3 h;
        if (MouseGroundPoint(1, h)) m_pxStroke->AddStrokePoint(h, 0, 0, 1);
    } else if (xMouse.WasLeftButtonPressed()) {
        VZ_Entity* p = PickUnderMouse(1, 1, true);
        // Pressing on empty ground or on something locked against editing clears the group instead
        // of starting a drag.
        if (p && p->IsEditable()) StartDrag(1);
        else ClearGroup();
    } else if (!xMouse.DoesInterfaceHoldMouse() &&
               m_xTools.WheelStep(xMouse.WasWheelTurnedForwards() - xMouse.WasWheelTurnedBackwards())) {
    } else if (xMouse.WasRightButtonReleased()) {
        OpenHeightPopupMenu();
    } else {
        Select(PickUnderMouse(1, 1));
        // The height appears only after the mouse has rested for longer than 1.0, and not while
        // the interface holds it.
        m_bHeightReadout = !xMouse.DoesInterfaceHoldMouse() && GetMouseIdleTime() > 1.0f;
    }
}

void VZ_CreateStateHeight::OpenHeightPopupMenu()
{
    // Where the button went up: a slow frame can also take the moves after it.
    VZ_Vector3 vPoint;
    const bool bHit = MouseGroundPoint(1, vPoint, true);
    VZ_Vector3 vOrigin, vDirection;
    VZ_Entity* pxMarker = m_xContext.MouseRay(vOrigin, vDirection, true)
                              ? m_xTools.GetCommands().PickMarker(vOrigin, vDirection)
                              : nullptr;
    // The camera marker wins over an entity at the same place. A click that missed the ground is
    // passed on as null, not as a made-up point.
    OpenHeightPopupMenu(pxMarker ? pxMarker : PickUnderMouse(0, 1, true), bHit ? &vPoint : nullptr);
}

void VZ_CreateStateHeight::OpenHeightPopupMenu(VZ_Entity* pxEntity, const VZ_Vector3* pvPoint)
{
    VZ_CreateHeightMenuCommands& xCommands = m_xTools.GetCommands();
    xCommands.SetPickedPoint(pvPoint);
    // The zero vector is just a filler for the reference; the false before it tells the commands
    // that no point was picked.
    GetSharedCommands().SetPick(pvPoint != nullptr, pvPoint ? *pvPoint : VZ_Vector3(0, 0, 0));
    auto* pxPopup =
        new VZ_CreateHeightPopupMenu(pxEntity, pvPoint, xCommands.GetMarker() != nullptr, &OnPopupItem, this);
    ShowOnlyItemsWithCommands(*pxPopup, &HasHeightCommand);
    if (OpenPopupAt(pxPopup, m_xContext.GetPressX(), m_xContext.GetPressY())) m_pxPopupEntity = pxEntity;
}

// Unlike the surface mode, no hook is asked first: the command goes straight to the height table.
void VZ_CreateStateHeight::OnPopupItem(int iCommand, void* pData)
{
    auto* pxThis = static_cast<VZ_CreateStateHeight*>(pData);
    VZ_EditorCommandCall xCall;
    xCall.iCommand = iCommand;
    xCall.pxHeight = &pxThis->m_xTools.GetCommands();
    xCall.pxCommands = &pxThis->GetSharedCommands();
    xCall.pxEntity = pxThis->m_pxPopupEntity;
    // The call already holds its own copy, so the member can be cleared first and no pointer stays
    // behind if the command removes the entity.
    pxThis->m_pxPopupEntity = nullptr;
    RunPopupCommand(EditorMenu::HeightPopup, xCall);
}

// Makes a closed height spline from the drawn stroke. With fewer than three points, or no layer,
// nothing is added, but the stroke is still deleted.
void VZ_CreateStateHeight::FinishHeightStroke()
{
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    if (pxLayer && m_pxStroke && m_pxStroke->GetPointCount() >= 3) {
        m_pxStroke->m_iClosed = 1;
        // Rebuilt as a closed shape before the winding is read. A winding of 2 is then reversed,
        // so AddDrawnSpline doesn't receive points in that direction.
        m_pxStroke->Rebuild(0);
        if (m_pxStroke->GetWinding() == 2) m_pxStroke->Reverse();
        std::vector<VZ_Vector3> xPoints;
        const VZ_LinePoint* p = m_pxStroke->GetFirstPoint();
        // Limited by the point count as well as by null, so a list linked back to its first point
        // wouldn't be walked forever.
        for (UINT i = 0; i < m_pxStroke->GetPointCount() && p; ++i, p = p->next) xPoints.push_back(p->Position());
        // A new red spline brings its yellow one while the "Auto Add Yellow" tick is on.
        pxLayer->SetFirstSplineFollowUp([this, pxLayer] {
            AddYellowAround(*pxLayer, m_xContext.GetFlags(), [this](float& fScale) {
                return m_xTools.GetCommands().AskNumber(kModesScaleTitle, fScale, kYellowScaleMinimum,
                                                        kYellowScaleMaximum, 0, fScale);
            });
        });
        VZ_HeightTools::AddDrawnSpline(xPoints);
        // The follow-up is set for this one call. Left in place, it would also answer splines
        // added in other ways, and keep hold of this state.
        pxLayer->SetFirstSplineFollowUp(nullptr);
    }
    DeleteStroke();
}

// Aims the ground at the camera, then draws sky, ground, splines and entities in that order, with
// the height text last so that nothing drawn here covers it.
void VZ_CreateStateHeight::VRender()
{
    // The ground through the layer's terrain texture; without one (no terrain to show, or no
    // terrain effect), the course's plan, so the splines are drawn over what they enclose.
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    VZ_EditorGround::Aim(m_xContext.GetCamera());
    // Walking, the eye sees the horizon: the sky behind the ground.
    if (VZ_CreateHeightMenuCommands::IsWalking(m_xContext.GetCamera())) {
        const VZ_EditorHooks& xHooks = m_pxEditor->GetHooks();
        VZ_CreateStateSky::RenderWorldSky(xHooks.pfnSky ? xHooks.pfnSky() : nullptr,
                                          xHooks.pfnPanorama ? xHooks.pfnPanorama() : nullptr);
    }
    if (!VZ_EditorGround::Render((m_xContext.GetFlags() & EDITOR_WIREFRAME) != 0))
        m_pxEditor->GetSurface().RenderLines();
    if (pxLayer && VZ_Rendering::GetDevice()) {
        // The splines ignore depth, otherwise hills in front would hide parts of them. The old
        // function is restored before the trees and objects.
        const DWORD dwZFunc = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
        for (int iSlot = 0; iSlot < 2; ++iSlot)
            if (VZ_HeightSpline* pxSpline = pxLayer->GetSpline(iSlot)) pxSpline->Render(0);
        VZ_Rendering::SetZFunc(dwZFunc);
    }
    RenderEditorTrees(m_xContext);
    if (VZ_Course2* pxCourse = m_xContext.m_pxCourse) {
        // With the objects hidden the water markers still show while "Show Water" is on.
        if (m_xContext.GetFlags() & EDITOR_SHOW_OBJECTS) pxCourse->GetRegistry()->RenderAll(0);
        else if (m_xContext.GetFlags() & EDITOR_SHOW_WATER)
            if (VZ_EntityRegistry* pxWater =
                    pxCourse->GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_WATER_MARKER, false))
                pxWater->RenderAll(0);
    }
    if (m_xContext.m_pxEditorRegistry) m_xContext.m_pxEditorRegistry->RenderAll(0);
    if (m_pxStroke) m_pxStroke->RenderArea(17, 0xff000000);
    if (VZ_Entity* pxMarker = m_xTools.GetCommands().GetMarker()) pxMarker->Render(0);
    if (m_bHeightReadout) RenderHeightReadout();
}

// Writes the ground height beside the mouse; off the ground it draws nothing.
void VZ_CreateStateHeight::RenderHeightReadout()
{
    VZ_Vector3 vGround;
    if (!MouseGroundPoint(1, vGround)) return;
    constexpr int kDistanceFlags = 23;
    const VZ_EditorHooks& xHooks = m_pxEditor->GetHooks();
    std::u16string sText;
    if (xHooks.pfnFormatDistance) {
        // The formatter may return null, which leaves the text empty and must not reach the
        // string's assignment.
        if (const WCHAR* psz = xHooks.pfnFormatDistance(vGround.y, kDistanceFlags)) sText = psz;
    } else {
        char acText[32];
        // Without a formatter the height is shown in metres with two decimals: 12.346 reads "12.35
        // m".
        std::snprintf(acText, sizeof acText, "%.2f m", static_cast<double>(vGround.y));
        sText = Platform::ToUtf16(acText);
    }
    // Set 8 to the right of the mouse position, so the cursor doesn't cover the first digits.
    VZ_Rendering::DrawText(nullptr, m_xContext.GetMouseX() + 8.0f, m_xContext.GetMouseY(), 0xffffffff, 0, sText.c_str(),
                           1, 0xffffffff, VZ_Rendering::GetDefaultFont(), 1.0f, 1.0f);
}
}  // namespace VZR
