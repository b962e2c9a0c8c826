/*
 * Runs two modal pointing panels in which the user chooses a line of the course with the mouse.
 * Each frame VUpdate first tests for a cancelling right click, then gets a ray from the caller's
 * callback and turns it into a line; a left release closes the panel through VOnOk. One panel goes
 * by way of the terrain: it picks the ground point, looks straight down on it and copies the line
 * found there into a working line, which VDraw shows. The other sends the ray at the course itself
 * and reports the result through a callback.
 */
#include "courseeditor/heighttools/VZ_UI_HeightGetShapeDlg.h"

#include <algorithm>

#include "course/VZ_Course2.h"
#include "features/VZ_InteractiveLine.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineControlPt.h"
#include "features/VZ_LinePoint.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "play/camera/VZ_Camera.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_QTNode.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {
constexpr int kGetShapeText = 220, kCancelText = 221, kMoveAboveText = 222, kMoveBelowText = 223;
}

VZ_UI_HintPanel::VZ_UI_HintPanel(int iFirstText, int iSecondText)
    : VZ_UI_EditorHintDlg({iFirstText, iSecondText}, 0.08138033f)
{
    state |= kNoTint;
}

bool VZ_UI_HintPanel::CancelledByRightClick()
{
    VZ_Mouse& xMouse = GetMouse();
    if (xMouse.DoesInterfaceHoldMouse() || !xMouse.WasRightButtonReleased()) return false;
    // VOnCancel has already run when true is returned, so a caller must leave VUpdate with 1 at
    // once and not cancel again.
    VOnCancel();
    return true;
}

VZ_UI_HeightGetShapeDlg::VZ_UI_HeightGetShapeDlg(VZ_Course2* pxCourse, VZ_HeightLayer* pxLayer, MouseRay fnMouseRay)
    : VZ_UI_HintPanel(kGetShapeText, kCancelText), m_pxCourse(pxCourse), m_pxLayer(pxLayer),
      m_fnMouseRay(std::move(fnMouseRay)), m_pxWorking(std::make_unique<VZ_Line>(nullptr, 1, 0))
{
}

VZ_UI_HeightGetShapeDlg::~VZ_UI_HeightGetShapeDlg() = default;

VZ_Line* VZ_UI_HeightGetShapeDlg::ShapeAt(const VZ_Vector3& vGround)
{
    // Both results are emptied before the first early return, so a miss leaves neither a picked
    // line nor an outline for VDraw.
    m_pxPicked = nullptr;
    m_pxWorking->ClearPoints();
    if (!m_pxCourse) return nullptr;
    float t = 1e30f;
    // The ray starts at height 1 and points straight down, so only x and z of the ground point
    // count: (30, 12, 40) is tested from (30, 1, 40).
    VZ_Entity* pxHit =
        m_pxCourse->RayIntersect(VZ_Vector3(vGround.x, 1.0f, vGround.z), VZ_Vector3(0.0f, -1.0f, 0.0f), &t, 0);
    if (!pxHit) return nullptr;
    VZ_Line* pxLine = nullptr;
    switch (pxHit->GetType()) {
    case VZ_ENTITY_TYPE_LINE_CONTROL_POINT:
        pxLine = static_cast<VZ_LineControlPt*>(pxHit)->m_pxOwner;
        break;
    case VZ_ENTITY_TYPE_BORDER:
    case VZ_ENTITY_TYPE_HYBRID:
    case VZ_ENTITY_TYPE_WATER_LINE:
        pxLine = static_cast<VZ_Line*>(pxHit);
        break;
    default:
        return nullptr;
    }
    if (!pxLine || !pxLine->m_iClosed || pxLine->m_iRole == 1) return nullptr;
    m_pxPicked = pxLine;
    const VZ_QTNode* pxTerrain = m_pxCourse->GetTerrain();
    const VZ_LinePoint* pxFirst = pxLine->GetFirstPoint();
    // The points of a closed line form a ring, so the walk ends when next comes back to the first
    // point, which is thus added once. Each point takes the terrain's height at its own x and z,
    // or 0 without a terrain.
    for (const VZ_LinePoint* p = pxFirst; p; p = p->next == pxFirst ? nullptr : p->next)
        m_pxWorking->AddPoint(VZ_Vector3(p->x, pxTerrain ? pxTerrain->GetHeight(p->x, p->z) : 0.0f, p->z));
    m_pxWorking->Rebuild(1);
    return pxLine;
}

int VZ_UI_HeightGetShapeDlg::VUpdate()
{
    VZ_Mouse& xMouse = GetMouse();
    if (CancelledByRightClick()) {
        xMouse.ResetState();
        return 1;
    }
    // Cleared here as well as in ShapeAt: when the ray or the terrain pick fails, the return below
    // comes before ShapeAt, and last frame's outline would stay on screen.
    m_pxPicked = nullptr;
    m_pxWorking->ClearPoints();
    // The Height mode stands while the panel runs modally: the view and the trees move on here.
    UpdateSceneBehind(true);
    // A pass left waiting runs here as in the Height mode; an idle frame skips it.
    if (m_pxLayer && (m_pxLayer->GetMegaTexture() || m_pxLayer->GetPendingPass() != 0)) m_pxLayer->ReapplyEdit();
    VZ_Vector3 vOrigin, vDirection, vGround;
    if (!m_pxLayer || !m_fnMouseRay || !m_fnMouseRay(vOrigin, vDirection) ||
        !m_pxLayer->PickTerrain(vOrigin, vDirection, vGround))
        return 0;
    if (!ShapeAt(vGround)) return 0;
    if (xMouse.WasLeftButtonReleased()) {
        VOnOk();
        return 1;
    }
    return 0;
}

void VZ_UI_HeightGetShapeDlg::VDraw(int active, int layer)
{
    VZ_UI_DlgOkCancel::VDraw(active, layer);
    if (!m_pxWorking->GetFirstPoint()) return;
    VZ_Rendering::SetWorldIdentity();
    // The outline lies on the ground it was draped over: a nearer near plane pulls its depth
    // in front of the terrain's.
    VZ_Camera* pxCamera = VZ_Camera::GetCurrent();
    if (pxCamera) pxCamera->SetProjection(kOutlineNearOffset, 0.0f);
    m_pxWorking->RenderArea(0x11, 0xffffffffu);
    // The offset holds for this one draw only; left in place, it would also shift the depth of
    // what is drawn later with this camera.
    if (pxCamera) pxCamera->SetProjection(0.0f, 0.0f);
}
// ---- Pick line ----------------------------------------------------------------------------------

VZ_UI_PickLineDlg::VZ_UI_PickLineDlg(VZ_Course2* pxCourse, int iFlags, MouseRay fnMouseRay, Select fnSelect)
    : VZ_UI_HintPanel((iFlags & kMoveAbove) ? kMoveAboveText : kMoveBelowText, kCancelText), m_pxCourse(pxCourse),
      m_iFlags(iFlags), m_fnMouseRay(std::move(fnMouseRay)), m_fnSelect(std::move(fnSelect))
{
}

VZ_Line* VZ_UI_PickLineDlg::LineAlong(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection) const
{
    if (!m_pxCourse) return nullptr;
    float t = 1e30f;
    VZ_Entity* pxHit = m_pxCourse->RayIntersect(vOrigin, vDirection, &t, 0);
    if (!pxHit) return nullptr;
    switch (pxHit->GetType()) {
    case VZ_ENTITY_TYPE_BORDER:
    case VZ_ENTITY_TYPE_HYBRID:
    case VZ_ENTITY_TYPE_OVERLAY:
    case VZ_ENTITY_TYPE_WATER_LINE:
        break;
    default:
        return nullptr;
    }
    // The cast is valid because the switch lets only line types through. A control point gives
    // null here, whereas ShapeAt takes its owner.
    auto* pxLine = static_cast<VZ_Line*>(pxHit);
    return (m_iFlags & kAllowRoleOne) || pxLine->m_iRole != 1 ? pxLine : nullptr;
}

int VZ_UI_PickLineDlg::VUpdate()
{
    if (CancelledByRightClick()) return 1;
    if (VZ_Camera* pxCamera = VZ_Camera::GetCurrent()) pxCamera->Update();
    VZ_Vector3 vOrigin, vDirection;
    VZ_Line* pxLine = m_fnMouseRay && m_fnMouseRay(vOrigin, vDirection) ? LineAlong(vOrigin, vDirection) : nullptr;
    // Called with null too, so the highlight goes as soon as the mouse leaves the line.
    if (m_fnSelect) m_fnSelect(pxLine);
    VZ_Mouse& xMouse = GetMouse();
    if (!pxLine || xMouse.DoesInterfaceHoldMouse() || !xMouse.WasLeftButtonReleased()) return 0;
    // Set only by an accepted click, so GetPicked stays null after a cancel.
    m_pxPicked = pxLine;
    VOnOk();
    return 1;
}
}  // namespace VZR
