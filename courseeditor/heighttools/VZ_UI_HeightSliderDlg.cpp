/*
 * Runs the terrain height tools: a knob slider, a row of four fall-off buttons and a question with
 * two ticks. The slider turns the knob's distance from the middle into a height change on the
 * global height layer: a press snapshots the selection's heights, each move applies the difference
 * still missing, and the release turns the snapshot into at most one undo action. Wheel steps
 * reach the layer through the same call but are recorded one by one. The fall-off panel writes its
 * choice to the layer, where the slider reads it for its undo actions. The slider responds only
 * while the layer has spline 0, the panel only while it has spline 1.
 */
#include "courseeditor/heighttools/VZ_UI_HeightSliderDlg.h"

#include <algorithm>
#include <cmath>

#include "courseeditor/undo/UndoActionsHeight.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "foundation/VZ_DistanceText.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_TextRecord.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_RadioButtons.h"
#include "ui/widgets/VZ_UI_TickItem.h"
#include "ui/widgets/VZ_UI_TickItemButton.h"

namespace VZR {
namespace {
constexpr float kYard = 0.9144f;
constexpr int kKnobSprite = 20;
constexpr int kFirstFallOffSprite = 21;
// Right-aligned beside the bar, shadowed so that they read over any ground.
constexpr DWORD kLabelFlags = VZ_TextRecord::kRightAligned | VZ_TextRecord::kVCentred | VZ_TextRecord::kShadow;

VZ_HeightLayer* Layer()
{
    return VZ_HeightLayer::GetGlobal();
}
// False without a height layer as well, so code behind this test may use Layer() without a null
// check of its own.
bool HasSpline(int iSlot)
{
    return Layer() && Layer()->GetSpline(iSlot);
}
}  // namespace

// ---- Height slider ----------------------------------------------------------------------------

VZ_UI_HeightSliderDlg::VZ_UI_HeightSliderDlg(const VZ_EditorHooks* pxHooks)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, 0.0f, 0.0f, u"", kRightEdge | 0x2), m_pxHooks(pxHooks)
{
    VSetSize(UI::ScreenWidth() * 0.01953125f, UI::ScreenHeight() * 0.4348958f);
}

bool VZ_UI_HeightSliderDlg::InYards() const
{
    return m_pxHooks && m_pxHooks->pfnDistancesInYards && m_pxHooks->pfnDistancesInYards();
}

// The height change at full knob travel, the same up and down. In yards the range is converted: 10
// yd gives 10 * 0.9144 = 9.144 m.
float VZ_UI_HeightSliderDlg::GetRangeMetres() const
{
    return kRanges[m_iRange] * (InYards() ? kYard : 1.0f);
}

void VZ_UI_HeightSliderDlg::CycleRange()
{
    // The modulo must match the number of entries in kRanges, which m_iRange indexes: 2 wraps to
    // 0, from 1 back to 100.
    m_iRange = (m_iRange + 1) % 3;
}

VZ_UI_HeightSliderDlg::Geometry VZ_UI_HeightSliderDlg::ComputeGeometry() const
{
    Geometry g;
    // The left and top edges land on half pixels: x = 100.4 gives trunc(101.4) - 0.5 = 100.5.
    g.fLeft = std::trunc(x + 1.0f) - 0.5f;
    g.fTop = std::trunc(y + 1.0f) - 0.5f;
    g.fRight = std::trunc(x + w - 2.0f);
    g.fBottom = std::trunc(y + h - 2.0f);
    g.fMiddle = (g.fTop + g.fBottom) / 2.0f;
    g.fKnobW = g.fRight - g.fLeft;
    g.fKnobH = g.fKnobW * 0.85714287f;
    // The knob runs from -1 at the bottom to 1 at the top while screen y grows downwards, hence
    // the minus. With h = 400 and m_fKnob = 0.5 the centre lies 100 pixels above the middle.
    g.fKnobCentre = g.fMiddle - m_fKnob * h / 2.0f;
    return g;
}

bool VZ_UI_HeightSliderDlg::MouseOnKnob(const Geometry& g) const
{
    const VZ_Mouse& m = GetMouse();
    return OnKnob(g, static_cast<float>(m.GetX()), static_cast<float>(m.GetY()));
}

bool VZ_UI_HeightSliderDlg::OnKnob(const Geometry& g, float fX, float fY) const
{
    return fX >= g.fLeft && fX <= g.fRight && fY >= g.fKnobCentre - g.fKnobH / 2.0f &&
           fY <= g.fKnobCentre + g.fKnobH / 2.0f;
}

void VZ_UI_HeightSliderDlg::ApplyHeightChange(float fMetres, int iPushUndo)
{
    VZ_HeightLayer* pxLayer = Layer();
    if (!pxLayer) return;
    std::vector<VZ_HeightLayer::HeightChange> xRecord;
    // Taken before RaiseSelection, because the undo action needs the heights from before the
    // change. MoveKnob passes 0 and skips this, since a drag keeps its own snapshot in m_xRecord.
    if (iPushUndo) xRecord = pxLayer->SnapshotSelectionHeights();
    pxLayer->RaiseSelection(fMetres);
    if (!iPushUndo) return;
    VZ_HeightLayer::KeepChanged(xRecord);
    if (!xRecord.empty())
        PushUndoAction(
            new UndoActionHeightLyrChangeHeight(pxLayer, fMetres, pxLayer->GetFalloff(), std::move(xRecord)));
}

void VZ_UI_HeightSliderDlg::WheelStep(int iDirection)
{
    if (iDirection == 0 || !HasSpline(0)) return;
    // Only the sign of iDirection counts, so 3 raises by one step like 1 does; in yards that step
    // is 0.1 * 0.9144 = 0.09144 m.
    ApplyHeightChange((iDirection > 0 ? 0.1f : -0.1f) * (InYards() ? kYard : 1.0f), 1);
}

void VZ_UI_HeightSliderDlg::EndDrag()
{
    VZ_HeightLayer* pxLayer = Layer();
    // Back where it was taken: the ground as it was, without the rounding of the steps between.
    if (pxLayer && m_fKnob == 0.0f && !m_xRecord.empty()) pxLayer->RestoreHeights(m_xRecord, true);
    // The knob is reset only after the test above, which needs its last place. m_fAccumulated is
    // left alone, because the undo action below takes it as its distance.
    m_iDragging = 0;
    m_fKnob = 0.0f;
    // Must follow the restore, so that a drag brought back to the middle is compared with the
    // ground already put back.
    VZ_HeightLayer::KeepChanged(m_xRecord);
    // A drag that changed nothing leaves nothing to undo.
    if (pxLayer && !m_xRecord.empty())
        PushUndoAction(
            new UndoActionHeightLyrChangeHeight(pxLayer, m_fAccumulated, pxLayer->GetFalloff(), std::move(m_xRecord)));
    // The vector has been moved from if an action was pushed; clearing it gives a known empty
    // state either way.
    m_xRecord.clear();
}

void VZ_UI_HeightSliderDlg::MoveKnob(const Geometry& g, float my)
{
    float p;
    // Off the bar the knob goes to its end, whatever the grab offset. On it, the distance from the
    // middle is scaled by half the track: with fMiddle = 300, fBottom = 500 and no offset, my =
    // 250 gives 50 / 200 = 0.25.
    if (my < y) p = 1.0f;
    else if (my > y + h) p = -1.0f;
    else p = std::clamp(-(my - m_fGrabOffset - g.fMiddle) / (g.fBottom - g.fMiddle), -1.0f, 1.0f);
    if (p == m_fKnob) return;
    // The change still to make for the knob's new place, so that the steps add up to it.
    const float d = p * GetRangeMetres() - m_fAccumulated;
    // Not recorded here, since EndDrag pushes one action for the whole drag. With a range of 10 m,
    // moving the knob from 0.2 to 0.5 applies 5 - 2 = 3 m and brings the total to 5.
    ApplyHeightChange(d, 0);
    m_fAccumulated += d;
    m_fKnob = p;
}

int VZ_UI_HeightSliderDlg::VUpdate()
{
    if (!HasSpline(0)) {
        // If the spline goes away in mid-drag, the drag is closed here so that the changes made so
        // far still get their undo action.
        if (m_iDragging) EndDrag();
        return 0;
    }
    VZ_Mouse& xMouse = GetMouse();
    const Geometry g = ComputeGeometry();
    const float my = static_cast<float>(xMouse.GetY());
    if (!m_iDragging) {
        // Reset on idle frames rather than in EndDrag, so each drag starts from 0 while the
        // finished one's total can still be read until the next update.
        m_fAccumulated = 0.0f;
        // A right click counts where the button went up.
        const float rx = static_cast<float>(xMouse.GetRightChangeX()),
                    ry = static_cast<float>(xMouse.GetRightChangeY());
        const bool bOver = rx >= x && rx <= x + w && ry >= y && ry <= y + h;
        // The press counts where it was made: a slow frame can also take the moves after it,
        // which would carry the cursor off the knob before the press is seen.
        const float px = static_cast<float>(xMouse.GetLeftChangeX()), py = static_cast<float>(xMouse.GetLeftChangeY());
        if (xMouse.WasLeftButtonPressed() && OnKnob(g, px, py)) {
            m_iDragging = 1;
            // The knob is held where it was taken: a press alone moves nothing.
            m_fGrabOffset = py - g.fKnobCentre;
            m_xRecord = Layer()->SnapshotSelectionHeights();
        } else if (bOver && xMouse.WasRightButtonReleased()) {
            // Reached only while no drag runs, so a right click cannot change the range under a
            // held knob.
            CycleRange();
        } else {
            return 0;
        }
    }
    // A separate test rather than an else: a press made in this frame goes straight on, and is
    // also closed at once if the button is already up again.
    if (m_iDragging) {
        const bool bHeld = !xMouse.DoesInterfaceHoldMouse() && xMouse.IsLeftButtonDown();
        // The drag ends where the button went up: a slow frame takes the last moves with it.
        if (bHeld || xMouse.WasLeftButtonReleased())
            MoveKnob(g, bHeld ? my : static_cast<float>(xMouse.GetLeftChangeY()));
        if (!bHeld) EndDrag();
    }
    return 1;
}

void VZ_UI_HeightSliderDlg::DrawLabel(float fY, float fMetres, int iFlags, int iLayer) const
{
    const WCHAR* psz = nullptr;
    WCHAR acText[64];
    if (m_pxHooks && m_pxHooks->pfnFormatDistance) psz = m_pxHooks->pfnFormatDistance(fMetres, iFlags);
    // Used when there is no hook or the hook returns null. The text may lie in acText, so that
    // buffer has to last until DrawText below.
    if (!psz) psz = FormatDistanceText(acText, 64, fMetres, iFlags, InYards() ? 2 : kUnitsMetric);
    VZ_Rendering::DrawText(nullptr, ComputeGeometry().fLeft - UI::ScreenWidth() * 0.00390625f, fY, 0xffffffff,
                           kLabelFlags, psz, iLayer, 0xffffffff, GetUIManager().GetUIFont(), 0.8f, 0.8f);
}

void VZ_UI_HeightSliderDlg::VDraw(int, int layer)
{
    if (!HasSpline(0)) return;
    const Geometry g = ComputeGeometry();
    const float fGrow = UI::ScreenHeight() * 0.0026041667f;
    // Layer numbers fall towards the viewer: 89 this backing, 88 the track, 87 the middle line, 86
    // the knob. The backing is the largest shape and must keep the highest number, or it would
    // cover the rest.
    DrawUISolid(g.fLeft - fGrow, g.fTop - fGrow, g.fRight + fGrow, g.fBottom + fGrow, 0xff000000, 89);
    // The track: the panel sprite turned a quarter turn above the middle, three quarters below.
    for (int iHalf = 0; iHalf < 2; ++iHalf) {
        VZ_Quad2D xQuad;
        xQuad.Initialise();
        SetUISprite(VZ_UI_Skin::kPanel, xQuad, nullptr);
        xQuad.SetCorners(g.fLeft, iHalf ? g.fMiddle : g.fTop, g.fRight, iHalf ? g.fBottom : g.fMiddle);
        xQuad.RotateUVs();
        if (iHalf) {
            xQuad.RotateUVs();
            xQuad.RotateUVs();
        }
        xQuad.SetColour(0xffffffff);
        xQuad.iLayer = 88;
        VZ_Rendering::AddQuad(xQuad, 1);
    }
    DrawUISolid(g.fLeft, g.fMiddle - 1.0f, g.fRight, g.fMiddle + 1.0f, 0x80000000, 87);
    const DWORD dwKnob = m_iDragging || MouseOnKnob(g) ? 0xffffffff : 0xff808080;
    DrawUISprite(kKnobSprite, g.fLeft, g.fKnobCentre - g.fKnobH / 2.0f, g.fKnobW, g.fKnobH, dwKnob, 86);
    const int iTextLayer = layer + 1;
    // During a drag one label rides beside the knob with the change so far; otherwise the labels
    // show both ends of the range and the zero in the middle.
    if (m_iDragging) {
        DrawLabel(g.fKnobCentre - 1.0f, GetRangeMetres() * m_fKnob, 0x17, iTextLayer);
    } else {
        DrawLabel(y - 1.0f, GetRangeMetres(), 3, iTextLayer);
        DrawLabel(y + h - 1.0f, -GetRangeMetres(), 3, iTextLayer);
        VZ_Rendering::DrawText(nullptr, g.fLeft - UI::ScreenWidth() * 0.00390625f, g.fMiddle - 1.0f, 0xffffffff,
                               kLabelFlags, u"0", iTextLayer, 0xffffffff, GetUIManager().GetUIFont(), 0.8f, 0.8f);
    }
}

// ---- Fall-off panel ---------------------------------------------------------------------------

VZ_UI_FallOffDlg::VZ_UI_FallOffDlg()
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.1015625f, UI::ScreenHeight() * 0.04427083f, u"", 0x428C)
{
    VSetTitleById(294);
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const float g = std::trunc(W * 0.0078125f), v = std::trunc(H * 0.0078125f), q = std::trunc(H * 0.00390625f),
                s = std::trunc(H * 0.03125f);
    // Room for four square buttons of side s with a gap g before, between and after them. On a
    // 1024 x 768 screen g = 8 and s = 24, so the width is 8 + 4 * 32 = 136.
    VSetSize(g + 4.0f * (g + s), 2.0f * v + 2.0f * q + s);
    // Must come before the group and the buttons are made, because they take their places from x
    // and y.
    VMove(0.0f, -1.1f * h);
    const int iType = Layer() ? Layer()->GetFalloff() : VZ_HeightLayer::FALLOFF_SQUARE;
    for (int i = 0; i < 4; ++i) m_aiButtons[i] = i == iType ? 1 : 0;
    auto* pxGroup = new VZ_UI_RadioButtons(x, y, w, h, nullptr, 0, this);
    const VZ_UI_Skin& xSkin = VZ_UI_Skin::Get();
    for (int i = 0; i < 4; ++i) {
        // Button i shows sprite 21 + i, and VUpdate hands the same i to the layer as the fall-off
        // type, so sprites, buttons and types must keep one order.
        const VZ_UI_SkinSprite& xSprite = VZ_UI_Skin::Sprite(kFirstFallOffSprite + i);
        auto* pxButton = new VZ_UI_TickItemButton(x + g + static_cast<float>(i) * (g + s), y + v, s, s, xSprite.u,
                                                  xSprite.v, xSprite.du, xSprite.dv, xSkin.texture, &m_aiButtons[i], 0);
        pxGroup->AddOption(pxButton, i, VZ_UI_RadioButtons::kOwned);
    }
    AddChild(pxGroup);
}

int VZ_UI_FallOffDlg::VUpdate()
{
    // The spline test comes first: without spline 1 the buttons take no input, and past it Layer()
    // is not null.
    if (!HasSpline(1) || VZ_UI_Dialog::VUpdate() == 0) return 0;
    int i = 0;
    while (i < 4 && m_aiButtons[i] != 1) ++i;
    VZ_HeightLayer* pxLayer = Layer();
    // i is 4 when no button is set, which leaves the layer as it is. The selection is renewed only
    // when the type really changes, not on every frame.
    if (i < 4 && i != pxLayer->GetFalloff()) {
        pxLayer->SetFalloff(i);
        pxLayer->SelectBySplines(i);
    }
    return 1;
}

void VZ_UI_FallOffDlg::VDraw(int active, int)
{
    if (HasSpline(1)) VZ_UI_Dialog::VDraw(active, 85);
}

// ---- Replace question -------------------------------------------------------------------------

VZ_UI_HeightSplineDlg::VZ_UI_HeightSplineDlg()
    : VZ_UI_DlgOkCancel(UI::ScreenWidth() * 0.25f, UI::ScreenHeight() * 0.25f, UI::ScreenWidth() * 0.2775f,
                        UI::ScreenHeight() * 0.246667f, u"", 0x3F)
{
    VSetTitleById(207);
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    auto* pxGroup = new VZ_UI_RadioButtons(x, y, w, h, nullptr, 0, this);
    const struct {
        float fY;
        int iText;
    } axBoxes[2] = {{0.056667f, 208}, {0.096667f, 209}};
    for (int i = 0; i < 2; ++i) {
        auto* pxTick = new VZ_UI_TickItem(x + W * 0.04f, y + H * axBoxes[i].fY, W * 0.17f, H * 0.026667f,
                                          axBoxes[i].iText, &m_aiTicks[i], 0);  // toggled by the group only
        AddChild(pxTick);
        // The tick is already a child of the dialog, so the group gets it as kDialogChild; the
        // fall-off buttons belong to their group alone and are added as kOwned.
        pxGroup->AddOption(pxTick, i, VZ_UI_RadioButtons::kDialogChild);
    }
    AddChild(pxGroup);
}

int VZ_UI_HeightSplineDlg::VOnOk()
{
    // The first tick wins: {1, 0} gives 0, {0, 1} gives 1 and {0, 0} gives 2. Without OK the
    // result stays at its initial 2, neither spline.
    m_iResult = m_aiTicks[0] ? 0 : m_aiTicks[1] ? 1 : 2;
    return VZ_UI_DlgOkCancel::VOnOk();
}
}  // namespace VZR
