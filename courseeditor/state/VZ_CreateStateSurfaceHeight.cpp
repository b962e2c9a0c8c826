/*
 * Handles picking, dragging and freehand strokes in the course editor, and turns finished strokes
 * into lines of the course. A drag runs from StartDrag through DragUpdate to EndDrag or
 * FinishDrag, which builds the undo action from the state saved at the start. Selection, group and
 * grabbed entity are plain pointers, so a destroy callback, registered from VEnter to VExit, drops
 * them when their entities go. A stroke grows from BeginStroke on, and the Create methods build a
 * line from it with settings chosen by kind.
 */
#include "courseeditor/state/VZ_CreateStateSurfaceHeight.h"

#include <algorithm>

#include "course/VZ_Course2.h"
#include "features/VZ_Arrows3D.h"
#include "features/VZ_Border.h"
#include "features/VZ_Freehand.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_LineControlPt.h"
#include "features/VZ_PlacedEntity.h"
#include "features/VZ_WaterLine.h"
#include "courseeditor/undo/UndoActionsEntity.h"
#include "courseeditor/undo/UndoActionsLine.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Geometry.h"
#include "play/camera/VZ_Camera.h"
#include "render/VZ_Rendering.h"
#include "terrain/VZ_HeightLayer.h"

namespace VZR {
namespace {
constexpr float kHeightFar = 1e30f;

// The types whose control points are saved before and after a drag, so that Undo can put each
// point back.
bool IsSpline(const VZ_Entity* pxEntity)
{
    const INT iType = pxEntity->GetType();
    return iType == VZ_ENTITY_TYPE_HYBRID || iType == VZ_ENTITY_TYPE_OVERLAY || iType == VZ_ENTITY_TYPE_WATER_LINE;
}

// Null for a null entity, for anything but a control point, and for a control point without an
// owner. OnEntityDestroyed relies on the last case.
VZ_InteractiveLine* OwnerOf(VZ_Entity* pxEntity)
{
    if (!pxEntity || pxEntity->GetType() != VZ_ENTITY_TYPE_LINE_CONTROL_POINT) return nullptr;
    return static_cast<VZ_LineControlPt*>(pxEntity)->m_pxOwner;
}

bool IsHeightRole(INT iRole)
{
    return iRole == LINE_ROLE_SELECTION_SPLINE || iRole == LINE_ROLE_FALLOFF_SPLINE;
}
}  // namespace

VZ_CreateStateSurfaceHeight::VZ_CreateStateSurfaceHeight() = default;

// The callback was registered with this object's address, so it must be withdrawn even if VExit
// was never called.
VZ_CreateStateSurfaceHeight::~VZ_CreateStateSurfaceHeight()
{
    if (m_bListening) RemoveEntityDestroyCallback(&OnEntityDestroyed, this);
    m_bListening = false;
}

void VZ_CreateStateSurfaceHeight::VEnter()
{
    // The flag prevents a second registration on a repeated VEnter, and takes the call's result so
    // that only a registration that was made is removed.
    if (!m_bListening) m_bListening = AddEntityDestroyCallback(&OnEntityDestroyed, this);
}

void VZ_CreateStateSurfaceHeight::VExit()
{
    DeleteStroke();
    // Deletions go unheard from here on (a course loaded in the other mode or outside the editor).
    DeleteGizmo();
    ClearGroup();
    ClearSelection();
    m_pxGrabbed = nullptr;
    m_bCarrying = false;
    // Comes last because the clearing above writes flags through pointers that the callback keeps
    // up to date.
    if (m_bListening) RemoveEntityDestroyCallback(&OnEntityDestroyed, this);
    m_bListening = false;
}

// ---- Selection and picking ----------------------------------------------------------------------

VZ_Entity* VZ_CreateStateSurfaceHeight::Select(VZ_Entity* pxEntity)
{
    // At most one entity is selected: the old one loses its flag before the new one gets it, and
    // null only clears.
    ClearSelection();
    if (pxEntity) {
        m_pxSelected = pxEntity;
        pxEntity->AddFlags(VZ_ENTITY_SELECTED);
    }
    return pxEntity;
}

void VZ_CreateStateSurfaceHeight::ClearSelection()
{
    if (m_pxSelected) m_pxSelected->ClearFlags(VZ_ENTITY_SELECTED);
    m_pxSelected = nullptr;
}

VZ_Entity* VZ_CreateStateSurfaceHeight::PickAlongRay(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection)
{
    if (!m_xContext.m_pxCourse) return nullptr;
    return m_xContext.m_pxCourse->PickEntity(vOrigin, vDirection, 0, 0, m_xContext.GetFlags(),
                                             m_xContext.m_pxEditorRegistry);
}

VZ_Entity* VZ_CreateStateSurfaceHeight::PickUnderMouse(int iSkipLocked, int iHeightRules, bool bAtPress)
{
    VZ_Vector3 vOrigin, vDirection;
    if (!m_xContext.m_pxCourse || !m_xContext.MouseRay(vOrigin, vDirection, bAtPress)) return nullptr;
    return m_xContext.m_pxCourse->PickEntity(vOrigin, vDirection, iSkipLocked, iHeightRules, m_xContext.GetFlags(),
                                             m_xContext.m_pxEditorRegistry);
}

VZ_Entity* VZ_CreateStateSurfaceHeight::PickForDrag(int iSkipLocked, int iHeightRules, bool bAtPress)
{
    VZ_Vector3 vOrigin, vDirection;
    if (!m_xContext.MouseRay(vOrigin, vDirection, bAtPress)) return nullptr;
    float t = kHeightFar;
    // The gizmo is tried before the course and wins even over a nearer entity, since t is not
    // compared with anything. It can also be picked with no course set.
    if (m_pxGizmo && m_pxGizmo->RayIntersect(vOrigin, vDirection, &t, 0)) return m_pxGizmo.get();
    if (!m_xContext.m_pxCourse) return nullptr;
    return m_xContext.m_pxCourse->PickEntity(vOrigin, vDirection, iSkipLocked, iHeightRules, m_xContext.GetFlags(),
                                             m_xContext.m_pxEditorRegistry);
}

bool VZ_CreateStateSurfaceHeight::MouseGroundPoint(int iHeightRules, VZ_Vector3& vPoint, bool bAtPress) const
{
    if (bAtPress) return GroundPointAt(m_xContext.GetPressX(), m_xContext.GetPressY(), iHeightRules, vPoint);
    return GroundPointAt(m_xContext.GetMouseX(), m_xContext.GetMouseY(), iHeightRules, vPoint);
}

// Nonzero height rules take the point on the height layer's terrain, otherwise on the ground.
// Returns false with no camera, no layer when one is needed, or a ray that hits nothing; the point
// is then not to be used.
bool VZ_CreateStateSurfaceHeight::GroundPointAt(float fX, float fY, int iHeightRules, VZ_Vector3& vPoint) const
{
    const VZ_Camera* pxCamera = m_xContext.GetCamera();
    if (!pxCamera) return false;
    VZ_Vector3 vOrigin, vDirection;
    pxCamera->ScreenToWorldRay(fX, fY, &vOrigin, &vDirection);
    if (iHeightRules) {
        VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
        return pxLayer && pxLayer->PickTerrain(vOrigin, vDirection, vPoint);
    }
    return IntersectRayGround(vOrigin, vDirection, vPoint);
}

// ---- Dragging -----------------------------------------------------------------------------------

void VZ_CreateStateSurfaceHeight::DeleteGizmo()
{
    m_pxGizmo.reset();
}

// Removes the gizmo only if it belongs to this entity, so one on another point stays.
void VZ_CreateStateSurfaceHeight::ReleaseGizmoFor(VZ_Entity* pxEntity)
{
    if (m_pxGizmo && m_pxGizmo->GetTarget() == pxEntity) DeleteGizmo();
}

// The picked flag mirrors membership. AddToGroup skips whatever carries it, so the flag and the
// list must be cleared together.
void VZ_CreateStateSurfaceHeight::ClearGroup()
{
    for (VZ_Entity* pxEntity : m_xGroup) pxEntity->ClearFlags(VZ_ENTITY_PICKED);
    m_xGroup.clear();
}

void VZ_CreateStateSurfaceHeight::MoveGroup(const VZ_Vector3& vDisplacement)
{
    for (VZ_Entity* pxEntity : m_xGroup) pxEntity->Move(vDisplacement);
}

void VZ_CreateStateSurfaceHeight::AddToGroup(VZ_Entity* pxEntity, int iAllowGizmo)
{
    if (!pxEntity || pxEntity->HasFlags(VZ_ENTITY_PICKED)) return;
    m_xGroup.push_back(pxEntity);
    pxEntity->AddFlags(VZ_ENTITY_PICKED);
    // The gizmo serves a single point only, so a second member takes it away.
    if (m_xGroup.size() > 1) {
        DeleteGizmo();
        return;
    }
    VZ_InteractiveLine* pxOwner = OwnerOf(pxEntity);
    // Only control points of lines with the raised-points role get arrows, such as those of a path
    // from CreateFlyByPath.
    if (iAllowGizmo && !m_pxGizmo && pxOwner && pxOwner->m_iRole == LINE_ROLE_RAISED_POINTS)
        m_pxGizmo = std::make_unique<VZ_Arrows3D>(pxEntity, m_xContext.m_pxEditorRegistry);
}

// Lets an entity follow the mouse without being pressed first; null ends that.
void VZ_CreateStateSurfaceHeight::SetCarrying(VZ_Entity* pxEntity)
{
    m_pxGrabbed = pxEntity;
    m_bCarrying = pxEntity != nullptr;
    // With no last point, the first plain DragUpdate measures from the entity's own position. An
    // entity at x = 5 with the mouse at x = 30 moves by 25 and so lands under the mouse.
    m_bHaveLastPoint = false;
    if (pxEntity) m_vGrabbedStart = pxEntity->GetPosition();
}

void VZ_CreateStateSurfaceHeight::StartDrag(int iHeightRules)
{
    // While carrying, a press picks nothing new and only moves what is carried.
    if (m_bCarrying) {
        if (m_pxGrabbed) DragUpdate(1, iHeightRules);
        return;
    }
    // The press takes what lies where it was made; the moves after it in the same frame are the
    // drag's, which starts from there.
    VZ_Entity* p = PickForDrag(1, iHeightRules, true);
    // A locked spline or border counts as empty ground, so pressing on it also clears the group
    // and the gizmo.
    if (p && (p->GetType() == VZ_ENTITY_TYPE_HYBRID || p->GetType() == VZ_ENTITY_TYPE_BORDER) && p->IsLocked())
        p = nullptr;
    m_bHaveLastPoint = MouseGroundPoint(iHeightRules, m_vLastGround, true);
    VZ_Entity* pxBefore = m_pxGrabbed;
    m_pxGrabbed = p;
    if (!p) {
        ClearGroup();
        DeleteGizmo();
        return;
    }
    // A press on a member keeps the group so that it can be dragged whole, and Ctrl keeps it so
    // that it can grow.
    if (!p->HasFlags(VZ_ENTITY_PICKED) && !m_xContext.IsCtrlDown()) {
        ClearGroup();
        // When the gizmo itself was pressed it must stay, because p points to it.
        if (p != m_pxGizmo.get()) DeleteGizmo();
    }
    AddToGroup(p, 1);
    // The start from which EndDrag measures the displacement. EndDrag resets the grabbed entity,
    // so the next drag sets it afresh.
    if (p != pxBefore) m_vDragStart = iHeightRules ? m_vLastGround : p->GetPosition();
    // The exact starting state, so that Undo gives it back to the last bit.
    m_vGrabbedStart = p->GetPosition();
    m_xGrabbedPoints.clear();
    if (IsSpline(p)) m_xGrabbedPoints = SnapshotControlPoints(*static_cast<VZ_InteractiveLine*>(p));
    m_fLastMouseY = m_xContext.GetPressY();
}

// Works in three ways: under the height rules the entity is put at the terrain point, a grabbed
// gizmo moves its target, and otherwise the entity or its group shifts by the mouse's way over the
// ground. With bAtRelease the position comes from the context's press coordinates, not the current
// mouse.
void VZ_CreateStateSurfaceHeight::DragUpdate(int iMoveGroup, int iHeightRules, bool bAtRelease)
{
    if (!m_pxGrabbed) return;
    if (iHeightRules) {
        VZ_Vector3 h;
        // A ray that misses leaves everything as it was, and the next hit continues from the last
        // good point.
        if (!MouseGroundPoint(1, h, bAtRelease)) return;
        // A click without a move leaves the point where it was taken.
        if (bAtRelease && m_bHaveLastPoint && (h - m_vLastGround).LengthSquared() == 0.0f) return;
        m_pxGrabbed->SetPosition(h);
        const VZ_Vector3 d = h - m_vLastGround;
        m_vLastGround = h;
        if (VZ_InteractiveLine* pxOwner = OwnerOf(m_pxGrabbed)) {
            // Lines with these roles are rebuilt from their points, so moving one point alone
            // would leave the line out of date.
            if (IsHeightRole(pxOwner->m_iRole) || pxOwner->m_iRole == LINE_ROLE_FINE_STEP) pxOwner->Rebuild(0);
        } else if (m_pxGrabbed->GetType() == VZ_ENTITY_TYPE_HYBRID && d.LengthSquared() > 0.0f) {
            // A whole spline is shifted by the step since the last update, so d must be taken
            // before m_vLastGround is overwritten.
            MoveSplineOverTerrain(*static_cast<VZ_InteractiveLine*>(m_pxGrabbed), d,
                                  m_xContext.m_pxCourse ? m_xContext.m_pxCourse->GetTerrain() : nullptr);
        }
        return;
    }
    if (m_pxGizmo && m_pxGrabbed == m_pxGizmo.get()) {
        VZ_Vector3 vOrigin, vDirection;
        if (!m_xContext.MouseRay(vOrigin, vDirection, bAtRelease)) return;
        const float fMouseY = bAtRelease ? m_xContext.GetPressY() : m_xContext.GetMouseY();
        // Vertical movement as a fraction of the screen height.
        const float fHeight = std::max(1.0f, static_cast<float>(VZ_Rendering::GetBackBufferDesc().Height));
        // Using a fraction makes the drag independent of resolution: 54 pixels on a screen 1080
        // high give 0.05. The lower limit of 1 avoids a division by zero.
        m_pxGizmo->DragArrowsTarget((fMouseY - m_fLastMouseY) / fHeight, vOrigin, vDirection);
        m_fLastMouseY = fMouseY;
        return;
    }
    VZ_Vector3 h;
    if (!MouseGroundPoint(0, h, bAtRelease)) return;
    const VZ_Vector3 d = m_bHaveLastPoint ? h - m_vLastGround : h - m_pxGrabbed->GetPosition();
    // StartDrag has put the grabbed entity into the group, so moving the group moves it too;
    // moving both would count the step twice.
    if (iMoveGroup && !m_xGroup.empty()) MoveGroup(d);
    else m_pxGrabbed->Move(d);
    m_vLastGround = h;
    m_bHaveLastPoint = true;
}

void VZ_CreateStateSurfaceHeight::EndDrag()
{
    if (!m_pxGrabbed) return;
    VZ_Entity* pxGrabbed = m_pxGrabbed;
    // Cleared at once, so the early returns below also leave nothing grabbed and a second EndDrag
    // does nothing.
    m_pxGrabbed = nullptr;
    if (m_pxGizmo && pxGrabbed == m_pxGizmo.get()) pxGrabbed = m_pxGizmo->GetTarget();  // the point it moved
    if (!pxGrabbed) return;
    m_vDragEnd = m_xContext.GetMode() == EDITOR_MODE_HEIGHT ? m_vLastGround : pxGrabbed->GetPosition();
    const VZ_Vector3 vDisplacement = m_vDragEnd - m_vDragStart;
    if (pxGrabbed->GetType() == VZ_ENTITY_TYPE_LINE_CONTROL_POINT) {
        VZ_InteractiveLine* pxOwner = OwnerOf(pxGrabbed);
        if (!pxOwner) return;
        // The displacement comes from the point's own saved position, not from the ground points
        // under the mouse.
        PushUndoAction(new UndoActionMoveControlPoint(pxOwner, static_cast<VZ_LineControlPt*>(pxGrabbed),
                                                      pxGrabbed->GetPosition() - m_vGrabbedStart));
        return;
    }
    // The action starts with the plain displacement. Splines add their points from before and
    // after, and entities that are no line type add both positions.
    auto* pxAction = new UndoActionMoveEntity(pxGrabbed, m_xContext.m_pxCourse, vDisplacement);
    if (IsSpline(pxGrabbed) && !m_xGrabbedPoints.empty())
        pxAction->SetControlPoints(std::move(m_xGrabbedPoints),
                                   SnapshotControlPoints(*static_cast<VZ_InteractiveLine*>(pxGrabbed)));
    else if (!VZ_Line::IsLineType(pxGrabbed->GetType()))
        pxAction->SetPositions(m_vGrabbedStart, pxGrabbed->GetPosition());
    // A moved-from vector has no promised content, and other branches do not move it at all, so it
    // is emptied for the next drag.
    m_xGrabbedPoints.clear();
    PushUndoAction(pxAction);
}

// EndDrag leaves m_bCarrying set, and StartDrag does nothing while it is set with nothing grabbed.
// Ending a carry must therefore go through here.
void VZ_CreateStateSurfaceHeight::FinishDrag()
{
    EndDrag();
    m_bCarrying = false;
}

// Called for every destroyed entity, with the state that registered as pState; entities the state
// does not hold change nothing.
void VZ_CreateStateSurfaceHeight::OnEntityDestroyed(VZ_Entity* pxEntity, void* pState)
{
    auto* pxThis = static_cast<VZ_CreateStateSurfaceHeight*>(pState);
    // A deleted line gives its control points back to the pool (ownerless, not deleted): they
    // go with it.
    auto Gone = [pxEntity](VZ_Entity* p) {
        return p == pxEntity || (p && p->GetType() == VZ_ENTITY_TYPE_LINE_CONTROL_POINT &&
                                 (OwnerOf(p) == nullptr || OwnerOf(p) == pxEntity));
    };
    if (Gone(pxThis->m_pxGrabbed)) pxThis->m_pxGrabbed = nullptr;
    if (pxThis->m_pxGizmo && Gone(pxThis->m_pxGizmo->GetTarget())) pxThis->DeleteGizmo();
    auto& xGroup = pxThis->m_xGroup;
    // Points that went back to the pool still exist. If they kept the flag, AddToGroup would
    // refuse them when they are used again. The entity being destroyed is not written to.
    for (VZ_Entity* p : xGroup)
        if (p != pxEntity && Gone(p)) p->ClearFlags(VZ_ENTITY_PICKED);
    // Must follow the loop above, because remove_if leaves the tail of the list in an unspecified
    // state.
    xGroup.erase(std::remove_if(xGroup.begin(), xGroup.end(), Gone), xGroup.end());
    if (Gone(pxThis->m_pxSelected)) {
        if (pxThis->m_pxSelected != pxEntity) pxThis->m_pxSelected->ClearFlags(VZ_ENTITY_SELECTED);
        pxThis->m_pxSelected = nullptr;
    }
}

// ---- Strokes ------------------------------------------------------------------------------------

void VZ_CreateStateSurfaceHeight::DeleteStroke()
{
    m_pxStroke.reset();
}

// A stroke still open from before is thrown away. The new one starts unclosed; NormaliseStroke
// closes it if asked.
void VZ_CreateStateSurfaceHeight::BeginStroke()
{
    DeleteStroke();
    m_pxStroke = std::make_unique<VZ_Freehand>(m_xContext.m_pxEditorRegistry, FREEHAND_CAMERA_HEIGHT);
    m_pxStroke->ClearFlags(VZ_ENTITY_HIDDEN);
    m_pxStroke->m_iClosed = 0;
    m_pxStroke->m_iDrawable = 0;
}

void VZ_CreateStateSurfaceHeight::ExtendStroke()
{
    VZ_Vector3 h;
    if (!m_pxStroke || !MouseGroundPoint(0, h)) return;
    VZ_Line* pxBoundary = m_xContext.m_pxCourse ? m_xContext.m_pxCourse->GetBoundary() : nullptr;
    // Points outside the course boundary are left out, while the last ground point still follows
    // the mouse. Without a boundary each ground hit is taken.
    if (!pxBoundary || pxBoundary->ContainsPointXZ(h)) m_pxStroke->AddStrokePoint(h, 0, 0, 1);
    m_vLastGround = h;
    m_bHaveLastPoint = true;
}

// Adds the mouse positions recorded between the two times, both included, so that a fast stroke
// keeps its shape between frames.
void VZ_CreateStateSurfaceHeight::ExtendStrokeAlongPath(DWORD dwFrom, DWORD dwTo)
{
    if (!m_pxStroke) return;
    VZ_Line* pxBoundary = m_xContext.m_pxCourse ? m_xContext.m_pxCourse->GetBoundary() : nullptr;
    bool bMoved = false;
    for (const VZ_Mouse::PathPoint& xAt : m_xContext.GetMousePath()) {
        if (xAt.dwTime < dwFrom || xAt.dwTime > dwTo) continue;
        // Set before the ground test, so a path that misses the ground is not replaced by the
        // current mouse position.
        bMoved = true;
        VZ_Vector3 h;
        if (!GroundPointAt(static_cast<float>(xAt.iX), static_cast<float>(xAt.iY), 0, h)) continue;
        if (!pxBoundary || pxBoundary->ContainsPointXZ(h)) m_pxStroke->AddStrokePoint(h, 0, 0, 1);
        m_vLastGround = h;
        m_bHaveLastPoint = true;
    }
    // With no recorded position in the time span, the current mouse position is used instead.
    if (!bMoved) ExtendStroke();
}

void VZ_CreateStateSurfaceHeight::NormaliseStroke(bool bClose)
{
    if (!m_pxStroke) return;
    // Strokes with the other winding are turned round, so that lines made from them run the same
    // way whichever way they were drawn.
    if (m_pxStroke->GetWinding() == 2) m_pxStroke->Reverse();
    if (bClose) m_pxStroke->m_iClosed = 1;
}

// Starts from the parameters' defaults and sets what differs by kind; the settings after the
// switch apply to every kind.
VZ_HybridParams VZ_CreateStateSurfaceHeight::LineSettingsFor(LineKind eKind, float fWidth)
{
    VZ_HybridParams x;  // closed 0, bits 1/2/3 = 0/1/0, steps 8, role 9, drop 1, last 1
    switch (eKind) {
    case LINE_CLOSED_SHAPE:
        x.m_iClosed = 1, x.m_iCanAddRemove = 1, x.m_iCanMove = 1, x.m_uSegmentSteps = 8, x.m_iFilled = 1;
        break;
    case LINE_OPEN_SHAPE:
        x.m_iClosed = 1, x.m_iCanAddRemove = 1, x.m_iCanMove = 1, x.m_uSegmentSteps = 3, x.m_iFilled = 1;
        // The band flag and width make a closed, filled strip out of an open stroke: a width of 4
        // puts 2 on each side.
        x.m_dwFlags = HYBRID_MAKE_BAND, x.m_fBandWidth = fWidth;
        break;
    case LINE_CART_PATH:
        // The centre line stays open and unfilled; CreateCartPath gives it a border of the same
        // width.
        x.m_iClosed = 0, x.m_iCanAddRemove = 1, x.m_iCanMove = 1, x.m_uSegmentSteps = 3, x.m_iFilled = 0;
        x.m_dwFlags = 2, x.m_fBandWidth = fWidth;
        break;
    case LINE_FLY_BY:
        x.m_iClosed = 0, x.m_iCanAddRemove = 1, x.m_iCanMove = 1, x.m_uSegmentSteps = 8, x.m_iFilled = 0;
        // This role is what lets AddToGroup put arrows on the path's points.
        x.m_iRole = LINE_ROLE_RAISED_POINTS;
        break;
    }
    x.m_iDropNearSamples = 1;
    x.m_iDrawable = 1;
    return x;
}

// Builds the line and adds it to the course, but records nothing; the callers push the undo
// action. Null without a course.
VZ_Line* VZ_CreateStateSurfaceHeight::AddStrokeLine(VZ_Freehand& xStroke, const VZ_HybridParams& xParams,
                                                    bool bRoleZero)
{
    VZ_Course2* pxCourse = m_xContext.m_pxCourse;
    if (!pxCourse) return nullptr;
    auto* pxLine = new VZ_Hybrid(pxCourse->GetRegistry(), xStroke, xParams);
    pxCourse->AddEntity(pxLine);
    if (bRoleZero) pxLine->m_iRole = LINE_ROLE_DERIVED_SHAPE;
    return pxLine;
}

// Passes null through, so the Create methods can hand over the result of AddStrokeLine unchecked.
VZ_Line* VZ_CreateStateSurfaceHeight::RecordNewLine(VZ_Line* pxLine)
{
    if (!pxLine) return nullptr;
    PushUndoAction(new UndoActionAddLine(m_xContext.m_pxCourse, pxLine));
    if (m_xContext.m_piLinesAdded) *m_xContext.m_piLinesAdded = 1;
    return pxLine;
}

VZ_Line* VZ_CreateStateSurfaceHeight::CreateClosedShape(VZ_Freehand& xStroke)
{
    return RecordNewLine(AddStrokeLine(xStroke, LineSettingsFor(LINE_CLOSED_SHAPE, 0.0f), true));
}

VZ_Line* VZ_CreateStateSurfaceHeight::CreateWater(VZ_Freehand& xStroke)
{
    VZ_Course2* pxCourse = m_xContext.m_pxCourse;
    if (!pxCourse) return nullptr;
    // Water has a class of its own, so it cannot go through AddStrokeLine, which makes a
    // VZ_Hybrid.
    auto* pxLine = new VZ_WaterLine(pxCourse->GetRegistry(), xStroke, LineSettingsFor(LINE_CLOSED_SHAPE, 0.0f));
    pxCourse->AddEntity(pxLine);
    return RecordNewLine(pxLine);
}

VZ_Line* VZ_CreateStateSurfaceHeight::CreateOpenShape(VZ_Freehand& xStroke)
{
    float fWidth = 1.0f;
    // Asked before anything is built, so a refusal leaves the course and the history untouched.
    if (!AskWidth(42, fWidth)) return nullptr;
    // The band puts half the width on each side of the stroke.
    return RecordNewLine(AddStrokeLine(xStroke, LineSettingsFor(LINE_OPEN_SHAPE, fWidth), true));
}

VZ_Line* VZ_CreateStateSurfaceHeight::CreateCartPath(VZ_Freehand& xStroke)
{
    float fWidth = 1.0f;
    if (!AskWidth(394, fWidth)) return nullptr;
    VZ_Line* pxCentre = AddStrokeLine(xStroke, LineSettingsFor(LINE_CART_PATH, fWidth), true);
    if (!pxCentre) return nullptr;
    VZ_Course2* pxCourse = m_xContext.m_pxCourse;
    // The border is made from the centre line, so that line must exist first; it is then placed
    // before the line in the course's order.
    auto* pxBorder = new VZ_Border(pxCourse->GetRegistry(), pxCentre, fWidth);
    pxCourse->AddEntity(pxBorder);
    pxCourse->MoveEntityBefore(pxBorder, pxCentre);
    // One action for the centre line and its border: they come and go together.
    PushUndoAction(new UndoActionAddLine(pxCourse, pxCentre));
    if (m_xContext.m_piLinesAdded) *m_xContext.m_piLinesAdded = 1;
    return pxCentre;
}

VZ_Line* VZ_CreateStateSurfaceHeight::CreateFlyByPath(VZ_Freehand& xStroke)
{
    // Passing false keeps the role from the settings, which the other stroke lines replace with
    // the derived-shape one.
    VZ_Line* pxLine = AddStrokeLine(xStroke, LineSettingsFor(LINE_FLY_BY, 0.0f), false);
    // Pushed directly and not through RecordNewLine, so the lines-added marker stays as it was.
    if (pxLine) PushUndoAction(new UndoActionAddLine(m_xContext.m_pxCourse, pxLine));
    return pxLine;
}

// Adds to the group without clearing it, so objects picked earlier stay in it.
void VZ_CreateStateSurfaceHeight::SelectInStroke(VZ_Freehand& xStroke)
{
    VZ_Course2* pxCourse = m_xContext.m_pxCourse;
    VZ_EntityRegistry* pxPlaced =
        pxCourse ? pxCourse->GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false) : nullptr;
    if (!pxPlaced) return;
    for (VZ_Entity* pxEntity : pxPlaced->GetEntities()) {
        const INT iKind = PlacedKindOf(pxEntity);
        const bool bKind = iKind == PLACED_OBJ3D || iKind == PLACED_TREE || iKind == PLACED_OBJ2D ||
                           iKind == PLACED_GRASS_OBJECT || iKind == PLACED_GRASS_TREE;
        // Only the object's position in x and z counts: a tree whose crown reaches into the stroke
        // but whose position lies outside is not taken.
        if (bKind && xStroke.ContainsPoint(pxEntity->GetPosition().x, pxEntity->GetPosition().z))
            AddToGroup(pxEntity, 1);
    }
}

// Agrees without touching the width, so both callers go on with their starting value of 1; a
// result of false would make them create nothing.
bool VZ_CreateStateSurfaceHeight::AskWidth(int, float&)
{
    return true;
}
}  // namespace VZR
