/*
 * Draws the editor's ground grid and the tape measure, and runs the grid's dialog. The dialog
 * passes a spacing to Build, which turns the course boundary's extent into a list of line
 * segments; Render draws that list and has it rebuilt when the extent changes. The tape is a
 * two-point line that follows the mouse while the button is held and stays on screen afterwards.
 * Spacing is kept in metres and converted to yards only for display.
 */
#include "courseeditor/measure/VZ_EditorGrid.h"

#include <cmath>
#include <string>

#include "course/VZ_Course2.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_LineControlPt.h"
#include "courseeditor/state/VZ_EditorContext.h"
#include "editor/VZ_StageStates.h"
#include "foundation/VZ_DistanceText.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "play/camera/VZ_Camera.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {
// Any coordinate this large is the empty box's, never a course's.
constexpr float kNoCourse = 1e29f;

// Height is left out because the grid is flat. The comparison is exact: the bounds are recomputed
// from the same points, so an unchanged boundary gives equal values.
bool SamePlan(const VZ_AABB& a, const VZ_AABB& b)
{
    return a.m_vMin.x == b.m_vMin.x && a.m_vMax.x == b.m_vMax.x && a.m_vMin.z == b.m_vMin.z && a.m_vMax.z == b.m_vMax.z;
}

// Multiples of the spacing from trunc(lo / s) to trunc(hi / s); false when there are too many.
bool LineRange(float fLo, float fHi, float s, long long& iFirst, long long& iLast)
{
    // Truncation goes towards zero: from -15 to 25 with spacing 10 gives -1 to 2, so lines at -10,
    // 0, 10 and 20.
    iFirst = static_cast<long long>(std::trunc(static_cast<double>(fLo) / s));
    iLast = static_cast<long long>(std::trunc(static_cast<double>(fHi) / s));
    return iLast - iFirst + 1 <= VZ_EditorGrid::kMaxLinesPerAxis;
}

// A context may bring its own mouse; without one the global mouse is used.
VZ_Mouse& MouseOf(const VZ_EditorContext& x)
{
    return x.m_pxMouse ? *x.m_pxMouse : GetMouse();
}
}  // namespace

// Turns away a box whose minimum lies above its maximum as well as one with huge coordinates. A
// box of zero width still passes.
bool HasPlanExtent(const VZ_AABB& b)
{
    return b.m_vMin.x <= b.m_vMax.x && b.m_vMin.z <= b.m_vMax.z && std::fabs(b.m_vMin.x) < kNoCourse &&
           std::fabs(b.m_vMax.x) < kNoCourse && std::fabs(b.m_vMin.z) < kNoCourse && std::fabs(b.m_vMax.z) < kNoCourse;
}

bool IsEditorMetric()
{
    return GetGameOptions().m_iUnits == kUnitsMetric;
}

float GetDefaultGridSpacing()
{
    return IsEditorMetric() ? 10.0f : 10.0f * kMetresPerYard;
}

// ---- Grid ---------------------------------------------------------------------------------------

VZ_AABB VZ_EditorGrid::CourseBounds(const VZ_Course2* pxCourse)
{
    // Without a course or a boundary the box is returned as constructed.
    VZ_AABB xBox;
    if (pxCourse && pxCourse->GetBoundary()) pxCourse->GetBoundary()->GetPointBounds(xBox);
    return xBox;
}

// The spacing is in metres; zero or less asks for the default of the current unit. When the bounds
// have no extent or an axis would need too many lines, the grid is left empty and unbuilt, but
// with the spacing and bounds recorded.
void VZ_EditorGrid::Build(float s, const VZ_Course2* pxCourse)
{
    // Must be read before the default replaces s, or a default would count as the user's choice.
    m_bSpacingChosen = s > 0.0f;
    if (s <= 0.0f) s = GetDefaultGridSpacing();
    const VZ_AABB b = CourseBounds(pxCourse);
    if (m_bBuilt && s == m_fSpacing && SamePlan(b, m_xBounds)) return;
    Release();
    m_fSpacing = s;
    m_xBounds = b;
    long long iFirstX = 0, iLastX = -1, iFirstZ = 0, iLastZ = -1;
    if (!HasPlanExtent(b) || !LineRange(b.m_vMin.x, b.m_vMax.x, s, iFirstX, iLastX) ||
        !LineRange(b.m_vMin.z, b.m_vMax.z, s, iFirstZ, iLastZ))
        return;
    // Two points for each line, and the ranges include both ends.
    m_avSegments.reserve(static_cast<size_t>(2 * (iLastX - iFirstX + 1 + iLastZ - iFirstZ + 1)));
    // Lines lie on multiples of the spacing from the world's origin, not from the course's edge,
    // and run one spacing past the bounds at both ends.
    for (long long i = iFirstX; i <= iLastX; ++i) {
        const float x = static_cast<float>(i) * s;
        m_avSegments.emplace_back(x, kHeight, b.m_vMin.z - s);
        m_avSegments.emplace_back(x, kHeight, b.m_vMax.z + s);
    }
    for (long long i = iFirstZ; i <= iLastZ; ++i) {
        const float z = static_cast<float>(i) * s;
        m_avSegments.emplace_back(b.m_vMin.x - s, kHeight, z);
        m_avSegments.emplace_back(b.m_vMax.x + s, kHeight, z);
    }
    m_bBuilt = true;
}

// The spacing and the bounds are kept; only the segments go.
void VZ_EditorGrid::Release()
{
    m_avSegments.clear();
    m_avSegments.shrink_to_fit();
    m_bBuilt = false;
}

void VZ_EditorGrid::RebuildIfCourseChanged(const VZ_Course2* pxCourse)
{
    if (!SamePlan(CourseBounds(pxCourse), m_xBounds)) {
        Release();
        Rebuild(pxCourse);
    }
}

// A stored 9.144 m shows as 10 when the unit is yards.
float VZ_EditorGrid::GetDisplaySpacing() const
{
    return IsEditorMetric() ? m_fSpacing : m_fSpacing * kYardsPerMetre;
}

void DrawEditorLines(int iPrimitive, const VZ_Vector3* pvPoints, UINT uPointCount, DWORD dwColour)
{
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    // Five points make four lines as a strip but two as a list, where the odd point is dropped. No
    // points must not wrap the unsigned count.
    const UINT uLines = iPrimitive == D3DPT_LINESTRIP ? (uPointCount > 0 ? uPointCount - 1 : 0) : uPointCount / 2;
    if (!pxDevice || uLines == 0) return;
    VZ_Rendering::SetWorldIdentity();
    // The depth test always passes and nothing is written to the depth buffer, so the lines show
    // through the ground and hide nothing drawn later.
    const DWORD dwZFunc = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
    const DWORD dwZWrite = VZ_Rendering::SetZWrite(FALSE);
    VZ_Rendering::SetBlendMode(1);
    // Stage 0 takes colour and alpha from the texture factor.
    const VZ_StageStates xStages{{0, D3DTSS_COLOROP, D3DTOP_SELECTARG2},
                                 {0, D3DTSS_COLORARG2, D3DTA_TFACTOR},
                                 {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2},
                                 {0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR},
                                 {1, D3DTSS_COLOROP, D3DTOP_DISABLE}};
    DWORD uOldFactor = 0;
    pxDevice->GetRenderState(D3DRS_TEXTUREFACTOR, &uOldFactor);
    pxDevice->SetRenderState(D3DRS_TEXTUREFACTOR, dwColour);
    pxDevice->SetFVF(D3DFVF_XYZ);
    // The points are read straight from the caller's memory, so they need to stay valid only
    // during this call.
    pxDevice->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(iPrimitive), uLines, pvPoints, sizeof(VZ_Vector3));
    pxDevice->SetRenderState(D3DRS_TEXTUREFACTOR, uOldFactor);
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetZWrite(dwZWrite);
    VZ_Rendering::SetZFunc(dwZFunc);
}

void DrawEditorLabel(float fX, float fY, const WCHAR* pszText)
{
    VZ_Rendering::DrawText(nullptr, fX, fY, 0xffffffff, 13, pszText, 94, 0xffffffff, VZ_Rendering::GetDefaultFont(),
                           1.0f, 1.0f);
}

void VZ_EditorGrid::Render(const VZ_Course2* pxCourse)
{
    if (!m_iEnabled || !m_bBuilt) return;
    RebuildIfCourseChanged(pxCourse);
    // If a rebuild has left the list empty, DrawEditorLines counts no lines and returns.
    DrawEditorLines(D3DPT_LINELIST, m_avSegments.data(), static_cast<UINT>(m_avSegments.size()), kColour);
}

// ---- Tape measure -------------------------------------------------------------------------------

VZ_TapeMeasure::~VZ_TapeMeasure()
{
    delete m_pxLine;
}

bool VZ_TapeMeasure::MouseOnGround(VZ_Vector3& vPoint, bool bAtPress) const
{
    VZ_Vector3 vOrigin, vDirection;
    return m_pxContext && m_pxContext->MouseRay(vOrigin, vDirection, bAtPress) &&
           IntersectRayGround(vOrigin, vDirection, vPoint);
}

// Answers 1 while the tape is being pulled and 0 otherwise. Once armed it waits for a press on the
// ground, creates the line there, moves its end each frame and disarms itself when the button goes
// up or the interface takes the mouse.
int VZ_TapeMeasure::VUpdate()
{
    if (!m_iArmed || !m_pxContext) return 0;
    VZ_Mouse& xMouse = MouseOf(*m_pxContext);
    if (m_pxLine) {
        // When the interface takes the mouse, the end stays where the last frame put it.
        if (xMouse.DoesInterfaceHoldMouse() || !xMouse.IsLeftButtonDown()) {
            // The tape ends where the button went up: a slow frame also takes the moves before it.
            if (!xMouse.DoesInterfaceHoldMouse()) PlaceEnd(true);
            m_iArmed = 0;  // the measurement stays on screen
            return 0;
        }
        PlaceEnd(false);
        return 1;
    }
    if (!xMouse.WasLeftButtonPressed() || xMouse.DoesInterfaceHoldMouse()) return 0;
    // The tape starts where the press was made: a slow frame can also take the moves after it.
    VZ_Vector3 vHit;
    // A press that misses the ground leaves the tape armed for another try.
    if (!MouseOnGround(vHit, true)) return 0;
    m_iHaveHit = 1;
    m_vHit = vHit;
    VZ_HybridParams xParams;
    xParams.m_uControlPointCount = 2;
    // Both ends start at the press; the PlaceEnd below then moves the second to where the mouse is
    // now.
    xParams.m_vCornerA = vHit;
    xParams.m_vCornerB = vHit;
    xParams.m_dwFlags = 4;
    xParams.m_iRole = 6;
    m_pxLine = new VZ_Hybrid(m_pxContext->m_pxEditorRegistry, xParams);
    m_pxLine->AddFlags(4);
    PlaceEnd(false);
    return 1;
}

// Needs m_pxLine. When the ray misses the ground the end keeps its last place and only m_iHaveHit
// is cleared.
void VZ_TapeMeasure::PlaceEnd(bool bAtRelease)
{
    VZ_Vector3 vHit;
    m_iHaveHit = MouseOnGround(vHit, bAtRelease) ? 1 : 0;
    if (!m_iHaveHit) return;
    m_vHit = vHit;
    if (VZ_LineControlPt* pxFirst = m_pxLine->GetFirstControlPoint()) {
        pxFirst->m_pxNext->SetPosition(vHit);
        m_pxLine->Rebuild(1);
    }
}

float VZ_TapeMeasure::GetLength() const
{
    const VZ_LineControlPt* pxFirst = m_pxLine ? m_pxLine->GetFirstControlPoint() : nullptr;
    if (!pxFirst || !pxFirst->m_pxNext) return 0.0f;
    // The straight distance in space, so a difference in height between the ends counts too.
    return (pxFirst->m_pxNext->GetPosition() - pxFirst->GetPosition()).Length();
}

std::u16string VZ_TapeMeasure::GetLabel() const
{
    WCHAR szText[64];
    return FormatDistanceText(szText, 64, GetLength(), kLabelFlags, GetGameOptions().m_iUnits);
}

void VZ_TapeMeasure::VDraw(int, int)
{
    if (!m_pxLine || !m_pxLine->GetFirstControlPoint()) return;
    VZ_Rendering::SetWorldIdentity();
    // Without the depth test the tape is not hidden by ground that rises between its ends.
    const DWORD dwZ = VZ_Rendering::SetZEnable(FALSE);
    m_pxLine->RenderArea(5, 0xff000000);
    const VZ_LineControlPt* pxFirst = m_pxLine->GetFirstControlPoint();
    // The label sits at the middle of the tape; when that point cannot be projected, only the line
    // is drawn.
    const VZ_Vector3 m = (pxFirst->GetPosition() + pxFirst->m_pxNext->GetPosition()) * 0.5f;
    VZ_Vector3 vScreen;
    const VZ_Camera* pxCamera = m_pxContext ? m_pxContext->GetCamera() : nullptr;
    if (pxCamera && pxCamera->WorldToScreen(m, &vScreen)) {
        const std::u16string sLabel = GetLabel();
        DrawEditorLabel(vScreen.x, vScreen.y, sLabel.c_str());
    }
    VZ_Rendering::SetZEnable(dwZ);
}

// Removes the measurement as well, unlike the end of a pull, and clears only the tape's bit in the
// editor's flags. It may be called with no line.
void VZ_TapeMeasure::Stop()
{
    delete m_pxLine;
    m_pxLine = nullptr;
    if (m_pxContext && m_pxContext->m_pdwFlags) *m_pxContext->m_pdwFlags &= ~static_cast<DWORD>(EDITOR_TAPE_MEASURE);
    m_iArmed = 0;
}

// ---- Grid dialog --------------------------------------------------------------------------------

VZ_UI_GridDlg::VZ_UI_GridDlg(const VZ_UI_NumberRequesterDesc& xDescription, VZ_EditorGrid& xGrid)
    : VZ_UI_NumberRequester(xDescription), m_iEnabled(xGrid.m_iEnabled)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    w = 0.500978f * W;
    h = 0.35f * H;
    const float fShift = 0.065104164f * H;
    // Moves the base dialog's items down to make room for the tick box. It runs before the tick
    // box and label are added, so they keep the places given below.
    for (VZ_UI_Item* pxChild : children) pxChild->VMove(0.0f, fShift);
    if (VZ_UI_Item* pxBox = GetEditBox()) pxBox->VMove(0.0f, 0.013020833f * H);
    // The tick box changes the dialog's own copy of the flag, so Cancel leaves the grid as it was.
    AddChild(new VZ_UI_TickItem(x + 0.027397f * W, y + 0.013020833f * H, 0.09765625f * W, 0.026041666f * H, 205,
                                &m_iEnabled, 0));
    std::u16string sLabel = GetUIString(299);
    sLabel += u" (";
    sLabel += GetUIString(IsEditorMetric() ? 304 : 302);
    sLabel += u")";
    AddChild(new VZ_UI_StaticText(x + 0.01953125f * W, y + 0.078125f * H, 0.101761f * W, 0.024804f * H, sLabel.c_str(),
                                  TemplateColour(5), 0));
}

bool OpenGridDialog(VZ_EditorGrid& xGrid, const VZ_Course2* pxCourse)
{
    // A spacing the user never chose follows the unit option, so the dialog opens at 10 in metres
    // or in yards.
    if (xGrid.m_fSpacing <= 0.0f || !xGrid.m_bSpacingChosen) xGrid.m_fSpacing = GetDefaultGridSpacing();
    VZ_UI_NumberRequesterDesc xDesc;
    xDesc.titleId = 300;
    xDesc.value = xGrid.GetDisplaySpacing();
    // The limits apply to the displayed unit: with yards they allow about 0.91 to 91.4 m.
    xDesc.minimum = 1.0f;
    xDesc.maximum = 100.0f;
    xDesc.dialogStyle = 63;
    VZ_UI_GridDlg xDialog(xDesc, xGrid);
    VZ_UI_Manager& xManager = GetUIManager();
    xManager.Push(&xDialog);
    xManager.RunModal(&xDialog);
    xManager.Remove(&xDialog);
    if (!xDialog.ok) return false;
    xGrid.m_iEnabled = xDialog.m_iEnabled;
    const float fShown = xDialog.GetValue();
    // Converts the typed value back to metres: 20 yards become 18.288 m. OK also makes the spacing
    // the user's choice, even when the value was not changed.
    xGrid.Build(IsEditorMetric() ? fShown : fShown * kMetresPerYard, pxCourse);
    return true;
}
}  // namespace VZR
