/*
 * Runs the modal tools for a fly-by path: editing its camera keys, moving its fixed target and
 * previewing the flight. A key stores a time along the line, from which FlyByKeyPoint derives
 * where the camera stands, while its vPosition is the point the camera looks at. Both editing
 * dialogs turn the mouse ray into a point on the plane y = 0 and share VZ_FlyByTargetDrag to move
 * the target marker. In the key editor, VUpdateTool picks with PickCamera, moves things through
 * DragTo and gives the whole frame to the popup while one is open. The preview borrows the current
 * camera and the shared fly-by state, and hands both back in its destructor.
 */
#include "courseeditor/holes/VZ_UI_FlyByDialogs.h"

#include <algorithm>

#include "course/VZ_FlyByPath.h"
#include "features/VZ_EditorMarker.h"
#include "features/VZ_Hybrid.h"
#include "courseeditor/heighttools/VZ_CameraMarkerObj.h"
#include "courseeditor/holes/VZ_ShotMarker.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "play/camera/VZCameraStateFlyBy.h"
#include "play/camera/VZ_GolfCam.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuDescription.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {
enum : int {
    kOrientationText1 = 1001014,
    kOrientationText2 = 1001015,
    kOrientationText3 = 1001018,
    kStaticTargetText = 1001016,
    kFlyByPreviewText = 1001006,
    kToolsTitle = 6,
};
constexpr float kFlyByPanelHeight = 0.08138033f, kOrientationPanelHeight = 0.14138032f;
// How near (metres) the mouse ray must pass a camera to pick it when no model gives its size.
constexpr float kCameraPickRadius = 2.0f;
// The target marker's size.
constexpr float kTargetSize = 1.5f;

using Row = VZ_UI_MenuRowDescription;
// The menu carries both rows; OpenPopup hides them and shows the one that fits what was clicked.
const Row kCameraPopupRows[] = {
    {Row::kRow, VZ_UI_EditFlyByCamOriDlg::kAddCamera, nullptr, 0, VZ_UI_EditFlyByCamOriDlg::kAddCamera},
    {Row::kRow, VZ_UI_EditFlyByCamOriDlg::kDelete, nullptr, 0, VZ_UI_EditFlyByCamOriDlg::kDelete},
    {Row::kEnd, 0, nullptr, 0, 0},
};
const VZ_UI_MenuDescription kCameraPopup = {
    0.0f, 0.0f, kToolsTitle, nullptr, 1, kCameraPopupRows, sizeof(kCameraPopupRows) / sizeof(kCameraPopupRows[0])};

// Turns a point into a key time. A result of 1e30 or more means that no nearest point was found
// and gives the start of the line; otherwise the time is held to 0..1, so 1.03 becomes 1.
float CurveTime(const VZ_Hybrid& xLine, const VZ_Vector3& vPoint)
{
    const float t = xLine.NearestPointOnCurve(vPoint, nullptr, nullptr, nullptr, nullptr);
    return t < 1e30f ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

// EvaluateAt is not const, hence the cast. It also delivers a side vector, which is not needed
// here.
VZ_Vector3 FlyByKeyPoint(const VZ_Hybrid& xLine, float fTime)
{
    VZ_Vector3 vPoint(0.0f, 0.0f, 0.0f), vSide(0.0f, 0.0f, 0.0f);
    const_cast<VZ_Hybrid&>(xLine).EvaluateAt(&vPoint, &vSide, fTime);
    return vPoint;
}

// ---- Target marker ---------------------------------------------------------------------------------

VZ_FlyByTargetDrag::VZ_FlyByTargetDrag(const VZ_Vector3& vTarget)
    : m_pxMarker(std::make_unique<VZ_ShotMarker>(nullptr, vTarget, nullptr))
{
    // Hits uses this same scale as its pick radius, so changing the size also changes how easily
    // the marker is grabbed.
    m_pxMarker->SetUniformScale(kTargetSize);
}

// Defined here because the unique_ptr needs the complete VZ_ShotMarker, which the header only
// declares.
VZ_FlyByTargetDrag::~VZ_FlyByTargetDrag() = default;

bool VZ_FlyByTargetDrag::Hits(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection) const
{
    return IntersectRaySphere(vOrigin, vDirection, m_pxMarker->GetPosition(), m_pxMarker->GetScale().x) != VZ_NO_HIT;
}

// Solves origin.y + t * direction.y = 0. From a height of 20 with direction (0.6, -0.8, 0), t is
// 25 and the point lies 15 further along x. A level ray, or one that meets the plane behind its
// origin, returns false and leaves vOut untouched.
bool VZ_FlyByTargetDrag::Ground(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, VZ_Vector3& vOut)
{
    if (vDirection.y == 0.0f) return false;
    const float t = -vOrigin.y / vDirection.y;
    if (t < 0.0f) return false;
    vOut = vOrigin + vDirection * t;
    // Removes the rounding left by the multiplication, so the point is exactly on the plane.
    vOut.y = 0.0f;
    return true;
}

void VZ_FlyByTargetDrag::Grab(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection)
{
    m_bGrabbed = true;
    // If the ray misses the ground there is no starting point, and the first Drag measures from
    // the marker's own position instead.
    m_bHaveLast = Ground(vOrigin, vDirection, m_vLast);
}

void VZ_FlyByTargetDrag::Drag(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection)
{
    VZ_Vector3 h;
    if (!m_bGrabbed || !Ground(vOrigin, vDirection, h)) return;
    // Only the mouse's movement is applied, so a marker gripped off its centre does not jump: from
    // ground point (10, 0, 5) to (12, 0, 4) it shifts by (2, 0, -1).
    VZ_Vector3 d = h - (m_bHaveLast ? m_vLast : m_pxMarker->GetPosition());
    d.y = 0.0f;  // moved over the plan, at its own height
    m_pxMarker->SetPosition(m_pxMarker->GetPosition() + d);
    m_vLast = h;
    m_bHaveLast = true;
}

void VZ_FlyByTargetDrag::Draw()
{
    m_pxMarker->Render(0);
}

// ---- Camera keys -----------------------------------------------------------------------------------

VZ_UI_EditFlyByCamOriDlg::VZ_UI_EditFlyByCamOriDlg(VZ_FlyByPath& xPath, VZ_Hybrid& xLine, VZ_Model* pxCameraModel,
                                                   const VZ_EditorContext& xContext)
    : VZ_UI_EditorHintDlg({kOrientationText1, kOrientationText2, kOrientationText3, kEscapeText},
                          kOrientationPanelHeight),
      m_xPath(xPath), m_xLine(xLine), m_xContext(xContext), m_xTarget(xPath.m_vLookAt),
      m_pxCamera(std::make_unique<VZ_CameraMarkerObj>(nullptr, pxCameraModel, nullptr))
{
    // The line stays where it is while its cameras are edited.
    m_bWasLocked = xLine.IsLocked();
    // The lock state must be read before this, because the destructor clears the flag only if the
    // line was unlocked on arrival.
    xLine.AddFlags(VZ_ENTITY_LOCKED);
}

VZ_UI_EditFlyByCamOriDlg::~VZ_UI_EditFlyByCamOriDlg()
{
    if (!m_bWasLocked) m_xLine.ClearFlags(VZ_ENTITY_LOCKED);
}

// Tests the target first, then the cameras, then the line, and returns the first that is hit. It
// also updates m_iHoveredKey, except on a target hit, which leaves it as it was. The target counts
// only while a key is being edited, as VDraw shows it only then. Where cameras overlap, the
// earliest key in the path wins, not the one nearest the viewer.
VZ_UI_EditFlyByCamOriDlg::Hit VZ_UI_EditFlyByCamOriDlg::PickCamera(const VZ_Vector3& vOrigin,
                                                                   const VZ_Vector3& vDirection)
{
    if (m_iEditedKey >= 0 && m_xTarget.Hits(vOrigin, vDirection)) return Hit::Target;
    m_iHoveredKey = -1;
    // The model can enlarge the pick radius but not shrink it: a bounds radius of 3 gives 3, one
    // of 0.8 still gives 2.
    const float fRadius =
        m_pxCamera->GetModel() ? std::max(kCameraPickRadius, m_pxCamera->GetBounds().GetRadius()) : kCameraPickRadius;
    for (size_t i = 0; i < m_xPath.m_xKeys.size(); ++i) {
        const VZ_Vector3 p = FlyByKeyPoint(m_xLine, m_xPath.m_xKeys[i].fTime);
        if (IntersectRaySphere(vOrigin, vDirection, p, fRadius) != VZ_NO_HIT) {
            m_iHoveredKey = static_cast<int>(i);
            return Hit::Key;
        }
    }
    // The line itself: the plan point under the mouse near its curve.
    VZ_Vector3 h, vNearest;
    float fDistance = 1e30f;
    if (VZ_FlyByTargetDrag::Ground(vOrigin, vDirection, h) &&
        m_xLine.NearestPointOnCurve(h, &vNearest, &fDistance, nullptr, nullptr) < 1e30f) {
        // Height is left out because h lies on the plane while the line may run above it. The
        // limit is twice the pick radius, 4 metres: offsets of 3 and 2 give 13, within 16.
        const float dx = vNearest.x - h.x, dz = vNearest.z - h.z;
        if (dx * dx + dz * dz <= kCameraPickRadius * kCameraPickRadius * 4.0f) return Hit::Line;
    }
    return Hit::None;
}

// Moves a key by removing it and adding it again, so that AddKey finds its place in the time
// order. If key 0 at 0.2 is moved to 0.7 past another at 0.5, it becomes key 1, and the edited and
// hovered indices that pointed to it follow. An index out of range, including -1, is ignored.
void VZ_UI_EditFlyByCamOriDlg::SetKeyTime(int iKey, float fTime)
{
    if (iKey < 0 || iKey >= static_cast<int>(m_xPath.m_xKeys.size())) return;
    // This has to be a copy: RemoveKey takes the entry away, and its look-at point and iWord are
    // put back afterwards.
    const VZ_FlyByKey xKey = m_xPath.m_xKeys[static_cast<size_t>(iKey)];
    m_xPath.RemoveKey(static_cast<size_t>(iKey));
    const size_t uAt = m_xPath.AddKey(fTime);
    m_xPath.m_xKeys[uAt].vPosition = xKey.vPosition;
    m_xPath.m_xKeys[uAt].iWord = xKey.iWord;
    if (m_iEditedKey == iKey) m_iEditedKey = static_cast<int>(uAt);
    if (m_iHoveredKey == iKey) m_iHoveredKey = static_cast<int>(uAt);
}

void VZ_UI_EditFlyByCamOriDlg::OpenPopup(Hit eHit)
{
    m_pxPopup = std::make_unique<VZ_UI_Menu>(kCameraPopup, &OnPopupItem, this);
    m_pxPopup->ShowAll(false);
    m_pxPopup->ShowItem(eHit == Hit::Key ? kDelete : kAddCamera, true);
    // The key is remembered separately for OnPopupItem; -1 means that the menu was opened on the
    // line.
    m_iPopupKey = eHit == Hit::Key ? m_iHoveredKey : -1;
    VZ_Vector3 o, d;
    // The ground point is taken now, since the mouse will have moved to a row by the time "Add
    // Camera" is chosen. If the ray finds no ground, the origin is used.
    if (!m_xContext.MouseRay(o, d) || !VZ_FlyByTargetDrag::Ground(o, d, m_vPopupPoint)) m_vPopupPoint = {};
    m_pxPopup->Layout();
    // VMove takes an offset, so the menu's present position is subtracted from the mouse's.
    // Keeping it on the screen comes last, as it corrects the final place.
    m_pxPopup->VMove(m_xContext.GetMouseX() - m_pxPopup->x, m_xContext.GetMouseY() - m_pxPopup->y);
    m_pxPopup->KeepOnScreen(nullptr);
    m_bPopupDone = false;
}

void VZ_UI_EditFlyByCamOriDlg::OnPopupItem(int iId, void* pData)
{
    auto* pxThis = static_cast<VZ_UI_EditFlyByCamOriDlg*>(pData);
    VZ_FlyByPath& xPath = pxThis->m_xPath;
    // The index is checked against the list as it is now before anything is removed.
    if (iId == kDelete && pxThis->m_iPopupKey >= 0 && pxThis->m_iPopupKey < static_cast<int>(xPath.m_xKeys.size())) {
        xPath.RemoveKey(static_cast<size_t>(pxThis->m_iPopupKey));
        // Removing a key shifts the later ones down, so the old indices could point to a different
        // camera.
        pxThis->m_iEditedKey = pxThis->m_iHoveredKey = -1;
    } else if (iId == kAddCamera) {
        // The returned index is the key's place in time order. A key that lands at 0 takes its
        // look-at point from the key after it, or from m_vLookAt if it is the only one.
        const size_t uAt = xPath.AddKey(CurveTime(pxThis->m_xLine, pxThis->m_vPopupPoint));
        // A first camera looks at the path's fixed target; later ones start as their neighbour.
        if (uAt == 0)
            xPath.m_xKeys[uAt].vPosition = xPath.m_xKeys.size() > 1 ? xPath.m_xKeys[1].vPosition : xPath.m_vLookAt;
    }
    // The callback only raises the flag; UpdatePopup destroys the menu later, so the menu is not
    // deleted while it is calling this function.
    pxThis->m_bPopupDone = true;
}

void VZ_UI_EditFlyByCamOriDlg::UpdatePopup()
{
    bool bOverRow = false;
    for (VZ_UI_MenuItem* pxRow : m_pxPopup->GetRows())
        if (pxRow->IsVisible() && pxRow->VHitTest()) bOverRow = true;
    // A press away from the rows dismisses the menu.
    if (!bOverRow && LeftButtonPressed()) m_bPopupDone = true;
    else m_pxPopup->VUpdate();
    if (m_bPopupDone) m_pxPopup.reset();
}

void VZ_UI_EditFlyByCamOriDlg::DragTo(const VZ_Vector3& o, const VZ_Vector3& d)
{
    if (m_bKeyGrabbed) {
        // The camera slides along its line, never off it.
        VZ_Vector3 h;
        // SetKeyTime may change m_iEditedKey when the camera passes another, so the next frame
        // goes on dragging the same camera.
        if (VZ_FlyByTargetDrag::Ground(o, d, h)) SetKeyTime(m_iEditedKey, CurveTime(m_xLine, h));
        return;
    }
    if (!m_xTarget.IsGrabbed()) return;
    m_xTarget.Drag(o, d);
    // The marker's position is stored in the key at once, so the path is up to date throughout the
    // drag.
    if (m_iEditedKey >= 0)
        m_xPath.m_xKeys[static_cast<size_t>(m_iEditedKey)].vPosition = m_xTarget.GetMarker().GetPosition();
}

// The order of the tests decides who gets the mouse: an open popup, then Ctrl, the end of a drag,
// a new press, a running drag, the right button, and last the hover. Each branch returns, so one
// frame does one of these. The result is 1 only while the popup has the frame.
int VZ_UI_EditFlyByCamOriDlg::VUpdateTool()
{
    if (m_pxPopup) {
        UpdatePopup();
        return 1;
    }
    VZ_Vector3 o, d;
    if (!m_xContext.MouseRay(o, d)) return 0;
    // A press or release acts where it was made: a slow frame also takes the moves after it.
    VZ_Vector3 po, pd;
    m_xContext.MouseRay(po, pd, true);
    if (m_xContext.IsCtrlDown()) {
        // Ctrl and a click: the edited camera looks at the clicked ground point.
        VZ_Vector3 h;
        if (LeftButtonReleased() && m_iEditedKey >= 0 && VZ_FlyByTargetDrag::Ground(po, pd, h)) {
            m_xPath.m_xKeys[static_cast<size_t>(m_iEditedKey)].vPosition = h;
            m_xTarget.GetMarker().SetPosition(h);
        }
        // Returns even without a click, so picking, dragging and hovering rest while Ctrl is held.
        return 0;
    }
    if (LeftButtonReleased() && (m_bKeyGrabbed || m_xTarget.IsGrabbed())) {
        // The drag ends where the button went up.
        DragTo(po, pd);
        m_bKeyGrabbed = false;
        m_xTarget.Release();
        return 0;
    }
    if (LeftButtonPressed()) {
        const Hit eHit = PickCamera(po, pd);
        if (eHit == Hit::Key) {
            m_iEditedKey = m_iHoveredKey;
            m_bKeyGrabbed = true;
            // One marker serves all cameras. It must move to the new camera's look-at point here,
            // or the next target drag would start from the previous camera's target.
            m_xTarget.GetMarker().SetPosition(m_xPath.m_xKeys[static_cast<size_t>(m_iEditedKey)].vPosition);
        } else if (eHit == Hit::Target) {
            m_xTarget.Grab(po, pd);
        } else {
            // A press on the bare line or on empty ground ends the editing of a key, which also
            // hides the target marker.
            m_iEditedKey = -1;
        }
        return 0;
    }
    if ((m_bKeyGrabbed || m_xTarget.IsGrabbed()) && LeftButtonDown()) {
        DragTo(o, d);
        return 0;
    }
    if (GetMouse().WasRightButtonReleased()) {
        const Hit eHit = PickCamera(po, pd);
        // A right click on the target marker opens nothing, even if a camera lies behind it.
        if (eHit == Hit::Line || eHit == Hit::Key) OpenPopup(eHit);
        return 0;
    }
    PickCamera(o, d);  // the hover highlight
    return 0;
}

void VZ_UI_EditFlyByCamOriDlg::VDraw(int active, int layer)
{
    for (size_t i = 0; i < m_xPath.m_xKeys.size(); ++i) {
        const VZ_FlyByKey& xKey = m_xPath.m_xKeys[i];
        const VZ_Vector3 p = FlyByKeyPoint(m_xLine, xKey.fTime);
        DWORD dwFlags = 0;
        if (static_cast<int>(i) == m_iHoveredKey) dwFlags |= 0x10;
        if (static_cast<int>(i) == m_iEditedKey) dwFlags |= 0x02;
        if (m_pxCamera->GetModel()) {
            // One marker object is drawn for every key in turn, so the hover bit 0x10 and the edit
            // bit 0x02 left by the previous key are cleared before this key's own are set.
            m_pxCamera->ClearFlags(0x12);
            m_pxCamera->AddFlags(dwFlags);
            m_pxCamera->SetPosition(p);
            m_pxCamera->SetLookAt(xKey.vPosition);
            m_pxCamera->SetRotation(m_pxCamera->GetRotationAngles());  // the bounds follow
            m_pxCamera->Render(1);  // drawn at any distance: they are the dialog's handles
        } else {
            // Without a model a plain marker stands in for the camera, using the same state bits
            // to choose its colour.
            VZ_EditorMarker::Style xStyle;
            VZ_ShotMarker::StateColour(dwFlags, xStyle.afDiffuse);
            VZ_ShotMarker::StateColour(dwFlags, xStyle.afNoTexture);
            VZ_EditorMarker::Draw(p, VZ_Vector3(1.5f, 1.0f, 1.5f), xStyle);
        }
    }
    if (m_iEditedKey >= 0) m_xTarget.Draw();
    VZ_UI_EditorHintDlg::VDraw(active, layer);
    if (m_pxPopup) m_pxPopup->VDraw(active, layer);
}

// ---- Fixed target --------------------------------------------------------------------------------

VZ_UI_EditFlyByCamOriStaticTargetDlg::VZ_UI_EditFlyByCamOriStaticTargetDlg(VZ_FlyByPath& xPath,
                                                                           const VZ_EditorContext& xContext)
    : VZ_UI_EditorHintDlg({kStaticTargetText, kEscapeText}, kFlyByPanelHeight), m_xPath(xPath), m_xContext(xContext),
      m_xTarget(xPath.m_vLookAt)
{
}

VZ_UI_EditFlyByCamOriStaticTargetDlg::~VZ_UI_EditFlyByCamOriStaticTargetDlg() = default;

// During the drag the marker holds the current target; the path's m_vLookAt still has the old one.
// GetMarker is not const, hence the cast.
const VZ_Vector3& VZ_UI_EditFlyByCamOriStaticTargetDlg::GetTarget() const
{
    return const_cast<VZ_FlyByTargetDrag&>(m_xTarget).GetMarker().GetPosition();
}

void VZ_UI_EditFlyByCamOriStaticTargetDlg::VOnEscape()
{
    // This is where the dialog writes to the path, and it does so before the base class handles
    // Escape.
    m_xPath.m_vLookAt = GetTarget();
    VZ_UI_EditorHintDlg::VOnEscape();
}

int VZ_UI_EditFlyByCamOriStaticTargetDlg::VUpdateTool()
{
    VZ_Vector3 o, d, po, pd;
    if (!m_xContext.MouseRay(o, d)) return 0;
    // The press takes the marker where it was made: a slow frame also takes the moves after it.
    m_xContext.MouseRay(po, pd, true);
    // A press that misses the marker falls through to Drag, which does nothing until the marker
    // has been grabbed.
    if (LeftButtonReleased()) m_xTarget.Release();
    else if (LeftButtonPressed() && m_xTarget.Hits(po, pd)) m_xTarget.Grab(po, pd);
    else if (LeftButtonDown()) m_xTarget.Drag(o, d);
    return 0;
}

void VZ_UI_EditFlyByCamOriStaticTargetDlg::VDraw(int active, int layer)
{
    m_xTarget.Draw();
    VZ_UI_EditorHintDlg::VDraw(active, layer);
}

// ---- Preview -------------------------------------------------------------------------------------

VZ_UI_PreviewFlyByDlg::VZ_UI_PreviewFlyByDlg(VZ_FlyByPath& xPath)
    : VZ_UI_EditorHintDlg({kFlyByPreviewText, kEscapeText}, kFlyByPanelHeight)
{
    // Without a current camera nothing is changed, and the panel is shown alone.
    VZ_Camera* pxCamera = VZ_Camera::GetCurrent();
    if (!pxCamera) return;
    if (auto* pxGolfCam = dynamic_cast<VZ_GolfCam*>(pxCamera)) {
        pxGolfCam->PushView();
        // Remembers that a view was pushed, so that the destructor pops only what was saved here.
        m_bViewSaved = true;
    }
    // The top state has to be noted before SetState below replaces it. Null means that the camera
    // had none.
    m_pxWasState = pxCamera->GetStateMachine().GetTopState();
    // The shared state gets its path before the camera enters it. It holds only a pointer, so the
    // path must outlive this dialog, whose destructor resets the pointer.
    VZCameraStateFlyBy::Instance().SetSourcePath(&xPath);
    pxCamera->SetState(&VZCameraStateFlyBy::Instance());
}

VZ_UI_PreviewFlyByDlg::~VZ_UI_PreviewFlyByDlg()
{
    VZ_Camera* pxCamera = VZ_Camera::GetCurrent();
    if (!pxCamera) return;
    if (m_pxWasState) pxCamera->SetState(m_pxWasState);
    else pxCamera->GetStateMachine().ExitTopState();  // the camera had no state of its own
    // The path is withdrawn only after the camera has left the fly-by state, so the state does not
    // lose it while still in use.
    VZCameraStateFlyBy::Instance().SetSourcePath(nullptr);
    if (m_bViewSaved)
        if (auto* pxGolfCam = dynamic_cast<VZ_GolfCam*>(pxCamera)) pxGolfCam->PopView();
}
}  // namespace VZR
