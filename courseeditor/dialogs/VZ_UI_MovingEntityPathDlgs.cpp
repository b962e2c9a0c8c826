/*
 * Three modal tools that work on one moving entity, each doing its frame's work in VUpdateTool.
 * Creating gathers ground points into a freehand stroke and converts it to a path; editing picks
 * control points and leaves group, selection and moves to the Surface state; the preview steps the
 * entity along its path. Editing and preview finish their work in their destructors, so the entity
 * and the state, held by reference, must outlive the dialogs.
 */
#include "courseeditor/dialogs/VZ_UI_MovingEntityPathDlgs.h"

#include <algorithm>

#include "course/VZ_Course2.h"
#include "features/VZ_Arrows3D.h"
#include "features/VZ_Freehand.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_LineControlPt.h"
#include "features/VZ_MovingEntity.h"
#include "courseeditor/state/VZ_CreateStateSurfaceHeight.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "render/VZ_Rendering.h"

namespace VZR {
namespace {
enum : int { kCreateText = 251, kPreviewText = 254, kEditText = 256 };
constexpr float kPanelHeight = 0.08138033f;
constexpr float kPathFar = 1e30f;
}  // namespace

// ---- Create Path --------------------------------------------------------------------------------

VZ_UI_MovingEntityCreatePathDlg::VZ_UI_MovingEntityCreatePathDlg(VZ_MovingEntity& xEntity,
                                                                 const VZ_EditorContext& xContext)
    : VZ_UI_EditorHintDlg({kCreateText, kEscapeText}, kPanelHeight), m_xEntity(xEntity), m_xContext(xContext)
{
    // Space still held from before the panel opened starts no stroke.
    m_bSpaceWasDown = m_xContext.IsKeyDown(Platform::DIK_SPACE);
}

// Defined here, where VZ_Freehand is a complete type, because the unique_ptr member has to delete
// it.
VZ_UI_MovingEntityCreatePathDlg::~VZ_UI_MovingEntityCreatePathDlg() = default;

int VZ_UI_MovingEntityCreatePathDlg::VUpdateTool()
{
    const bool bSpace = m_xContext.IsKeyDown(Platform::DIK_SPACE);
    const bool bWas = m_bSpaceWasDown;
    m_bSpaceWasDown = bSpace;
    // Press, hold and release in turn. Hold and release also need a stroke, so a Space that was
    // down at opening does nothing until it is let go and pressed again.
    if (bSpace && !bWas) BeginStroke();
    else if (bSpace && m_pxStroke) AddStrokePoint();
    else if (!bSpace && bWas && m_pxStroke) FinishPath();
    return 0;
}

void VZ_UI_MovingEntityCreatePathDlg::StartStroke()
{
    m_pxStroke = std::make_unique<VZ_Freehand>(m_xContext.m_pxEditorRegistry, FREEHAND_CAMERA_HEIGHT);
    m_pxStroke->ClearFlags(VZ_ENTITY_HIDDEN);
    m_pxStroke->m_iClosed = 0;
    m_pxStroke->m_iDrawable = 0;
}

void VZ_UI_MovingEntityCreatePathDlg::AddStrokePoint()
{
    VZ_Vector3 vOrigin, vDirection, h;
    // A ray that misses the ground adds nothing, and the stroke simply goes on with the next point
    // that counts.
    if (!m_pxStroke || !m_xContext.MouseRay(vOrigin, vDirection) || !IntersectRayGround(vOrigin, vDirection, h)) return;
    VZ_Line* pxBoundary = m_xContext.m_pxCourse ? m_xContext.m_pxCourse->GetBoundary() : nullptr;
    // Without a course or a boundary, every ground point is accepted.
    if (pxBoundary && !pxBoundary->ContainsPointXZ(h)) return;
    m_pxStroke->AddStrokePoint(h, 0, 0, 1);
    m_vLastPoint = h;
    m_iPointAdded = 1;
}

void VZ_UI_MovingEntityCreatePathDlg::BeginStroke()
{
    // The stroke exists even if its first point is refused, so a press outside the boundary can
    // still go on to draw inside it.
    StartStroke();
    AddStrokePoint();
}

void VZ_UI_MovingEntityCreatePathDlg::FinishPath()
{
    if (!m_pxStroke) return;
    if (m_pxStroke->GetPointCount() < 3) {
        // Too short for a loop: dropped, and the user may draw again.
        m_pxStroke.reset();
        return;
    }
    // Every path runs the same way round.
    if (m_pxStroke->GetWinding() == 2) m_pxStroke->Reverse();
    VZ_HybridParams xParams =
        VZ_CreateStateSurfaceHeight::LineSettingsFor(VZ_CreateStateSurfaceHeight::LINE_CLOSED_SHAPE, 0.0f);
    xParams.m_iFilled = 0;
    // The path is built from the stroke, which therefore has to stay alive until after this line.
    auto* pxPath = new VZ_Hybrid(nullptr, *m_pxStroke, xParams);
    pxPath->m_iRole = LINE_ROLE_MOVING_PATH;
    m_xEntity.SetPath(pxPath);
    m_pxStroke.reset();
    VZ_UI_DlgOkCancel::VOnOk();
    GetMouse().ResetState();
}

// ---- Edit Path ----------------------------------------------------------------------------------

VZ_UI_MovingEntityEditPathDlg::VZ_UI_MovingEntityEditPathDlg(VZ_MovingEntity& xEntity,
                                                             VZ_CreateStateSurfaceHeight& xState)
    : VZ_UI_EditorHintDlg({kEditText, kEscapeText}, kPanelHeight), m_xEntity(xEntity), m_xState(xState)
{
    xEntity.MarkDirty();
    m_fLastMouseY = xState.GetContext().GetMouseY();
}

// Runs however the dialog ends, so the clean-up does not depend on the Escape path.
VZ_UI_MovingEntityEditPathDlg::~VZ_UI_MovingEntityEditPathDlg()
{
    // The points belong to the path: the Surface mode must not keep them picked or selected.
    m_xState.ClearGroup();
    m_xState.ClearSelection();
    m_xEntity.OnPathEdited();
    DeleteGizmo();
}

void VZ_UI_MovingEntityEditPathDlg::DeleteGizmo()
{
    // m_pxGrabbed does not own what it points at. Left on a deleted gizmo, it would be dragged in
    // the next frame.
    if (m_pxGrabbed && m_pxGrabbed == m_pxGizmo.get()) m_pxGrabbed = nullptr;
    m_pxGizmo.reset();
}

VZ_Entity* VZ_UI_MovingEntityEditPathDlg::PickUnderMouse(bool bAtPress) const
{
    VZ_Vector3 vOrigin, vDirection;
    if (!m_xState.GetContext().MouseRay(vOrigin, vDirection, bAtPress)) return nullptr;
    float t = kPathFar;
    // The gizmo is asked first and wins even over a control point nearer to the eye, since the two
    // distances are not compared.
    if (m_pxGizmo)
        if (VZ_Entity* pxHit = m_pxGizmo->RayIntersect(vOrigin, vDirection, &t, 0)) return pxHit;
    VZ_Hybrid* pxPath = m_xEntity.GetPath();
    if (!pxPath) return nullptr;
    // Set back to far, because the gizmo test was given the same variable to write to.
    t = kPathFar;
    VZ_Entity* pxHit = pxPath->RayIntersect(vOrigin, vDirection, &t, 0);
    // A hit on any other part of the path counts as no hit.
    return pxHit && pxHit->GetType() == VZ_ENTITY_TYPE_LINE_CONTROL_POINT ? pxHit : nullptr;
}

int VZ_UI_MovingEntityEditPathDlg::VUpdateTool()
{
    const VZ_EditorContext& xContext = m_xState.GetContext();
    VZ_Mouse& xMouse = GetMouse();
    // The mouse's own edges: a press and release that fell between two frames count as both.
    const bool bPressed = xMouse.WasLeftButtonPressed(), bReleased = xMouse.WasLeftButtonReleased();
    VZ_Vector3 vOrigin, vDirection, q;
    const bool bRay = xContext.MouseRay(vOrigin, vDirection);
    const bool bGround = bRay && IntersectRayGround(vOrigin, vDirection, q);
    const float fMouseY = xContext.GetMouseY();
    const float fLastMouseY = m_fLastMouseY;
    m_fLastMouseY = fMouseY;
    if (!xMouse.DoesInterfaceHoldMouse()) {
        // Comes before the press. A click within one frame with nothing held skips this and takes
        // a point below, which then follows the mouse; the next such click ends here, letting go
        // without taking anything.
        if (bReleased && m_pxGrabbed) {
            m_pxGrabbed = nullptr;
            return 0;
        }
        if (bPressed) {
            // The press takes what lies where it was made, and the drag starts there: a slow
            // frame can also take the moves after it.
            VZ_Entity* pxPicked = PickUnderMouse(true);
            VZ_Vector3 vPressOrigin, vPressDirection;
            m_bDragStartValid = xContext.MouseRay(vPressOrigin, vPressDirection, true) &&
                                IntersectRayGround(vPressOrigin, vPressDirection, m_vDragStart);
            // Replaces the cursor height stored above, so the next frame's gizmo drag includes the
            // movement made since the press.
            m_fLastMouseY = xContext.GetPressY();
            m_pxGrabbed = pxPicked;
            if (!pxPicked) {
                m_xState.ClearGroup();
                DeleteGizmo();
                return 0;
            }
            // Pressing an object already picked keeps the group, so any member can carry the rest;
            // Ctrl keeps it while adding another.
            if (!pxPicked->HasFlags(VZ_ENTITY_PICKED) && !xContext.IsCtrlDown()) {
                m_xState.ClearGroup();
                // The gizmo may itself be what was picked, and deleting it would leave pxPicked
                // dangling for the calls below.
                if (pxPicked != m_pxGizmo.get()) DeleteGizmo();
            }
            m_xState.AddToGroup(pxPicked, 1);
            if (pxPicked->GetType() == VZ_ENTITY_TYPE_LINE_CONTROL_POINT) {
                // At most one gizmo: the one held before goes first.
                DeleteGizmo();
                // The grab survives the DeleteGizmo above, as it is on the control point and not
                // on the old gizmo.
                m_pxGizmo = std::make_unique<VZ_Arrows3D>(pxPicked, nullptr);
            }
            return 0;
        }
    }
    if (m_pxGrabbed) {
        if (m_pxGrabbed == m_pxGizmo.get()) {
            if (!bRay) return 0;
            // Vertical movement as a fraction of the screen height.
            const float fHeight = std::max(1.0f, static_cast<float>(VZ_Rendering::GetBackBufferDesc().Height));
            // A move from 300 to 350 on a back buffer 1000 high gives 0.05. The lower limit of 1
            // keeps a zero height from dividing.
            m_pxGizmo->DragArrowsTarget((fMouseY - fLastMouseY) / fHeight, vOrigin, vDirection);
            return 0;
        }
        // With the cursor off the ground the drag start stays put, so the next ground hit makes up
        // the whole distance.
        if (!bGround) return 0;
        // The step since the last frame, not since the press: from (20, 0, 20) to (23, 0, 21) it
        // is (3, 0, 1), and the next is measured from (23, 0, 21). If the press missed the ground,
        // the first step is taken from the grabbed object's own position.
        const VZ_Vector3 d = m_bDragStartValid ? q - m_vDragStart : q - m_pxGrabbed->GetPosition();
        if (m_xState.GetGroupCount() > 0) m_xState.MoveGroup(d);
        else m_pxGrabbed->Move(d);
        m_vDragStart = q;
        m_bDragStartValid = true;
        return 0;
    }
    // Reached only with nothing held: the selection follows whatever lies under the cursor, and
    // null is passed when there is nothing.
    m_xState.Select(PickUnderMouse());
    return 0;
}

void VZ_UI_MovingEntityEditPathDlg::VDraw(int active, int layer)
{
    if (m_pxGizmo) m_pxGizmo->Render(0);
    VZ_UI_EditorHintDlg::VDraw(active, layer);
}

// ---- Preview ------------------------------------------------------------------------------------

VZ_UI_PreviewMovingObjDlg::VZ_UI_PreviewMovingObjDlg(VZ_MovingEntity& xEntity)
    : VZ_UI_EditorHintDlg({kPreviewText, kEscapeText}, kPanelHeight), m_xEntity(xEntity)
{
    xEntity.StartMoving(0);
}

VZ_UI_PreviewMovingObjDlg::~VZ_UI_PreviewMovingObjDlg()
{
    // Pairs with StartMoving in the constructor, so the run ends with the dialog, whichever way it
    // closes.
    m_xEntity.StopMoving();
}

int VZ_UI_PreviewMovingObjDlg::VUpdateTool()
{
    // Steps by the frame's time, so the run does not depend on the frame rate.
    m_xEntity.PreviewStep(VZ_GameClock::GetFrameTime());
    return 0;
}

void VZ_UI_PreviewMovingObjDlg::VDraw(int active, int layer)
{
    VZ_UI_EditorHintDlg::VDraw(active, layer);
    // While it moves the object's own editor drawing shows nothing.
    m_xEntity.RenderModel(0);
}
}  // namespace VZR
