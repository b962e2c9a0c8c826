/*
 * Lets the user scale a placed or 2D object with sliders while the object itself shows the result.
 * The sliders, m_axRecords and m_afPrevious share the state: the sliders work on the records, and
 * each frame FollowSliders compares the records with the values last seen, spreads a change when
 * scaling is uniform, and writes the result to the object through the virtual ApplyScale. The
 * starting scale is kept in m_vStart from construction on, and VOnCancel writes it back. The 2D
 * dialog reuses this loop with two axes and its own ApplyScale.
 */
#include "courseeditor/dialogs/VZ_UI_ObjScaleDlg.h"

#include "features/VZ_PlacedEntity.h"
#include "foundation/VZ_Language.h"
#include "render/VZ_Obj2D.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {
enum : int { kObjScaleTitle = 49, kScaleWidth = 132, kScaleHeight = 133, kScaleLength = 134, kUniformText = 366 };
constexpr uint32_t kTwoDecimals = 0xD;
}  // namespace

// Shared by both dialogs: it keeps the starting scale and seeds m_afPrevious with it, but adds no
// controls and leaves m_pxEntity null. FollowSliders relies on that null to tell the 2D case
// apart.
VZ_UI_ObjScaleDlg::VZ_UI_ObjScaleDlg(float fHeight, uint32_t uStyle, const VZ_Vector3& vStart)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.5f, UI::ScreenHeight() * fHeight, GetUIString(kObjScaleTitle),
                        uStyle),
      m_vStart(vStart)
{
    state |= kNoTint;
    m_afPrevious[0] = vStart.x;
    m_afPrevious[1] = vStart.y;
    m_afPrevious[2] = vStart.z;
}

VZ_UI_ObjScaleDlg::VZ_UI_ObjScaleDlg(VZ_PlacedEntity& xEntity, float fMinimum, float fMaximum)
    : VZ_UI_ObjScaleDlg(0.35f, 0x27C, xEntity.GetScale())
{
    m_pxEntity = &xEntity;
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    // The record starts from the same number as m_afPrevious, so the first look finds no slider
    // moved.
    for (int i = 0; i < 3; ++i) m_axRecords[i] = {fMinimum, fMaximum, m_afPrevious[i], 1.0f, 10.0f};
    // The comparison is exact: factors of 1, 1 and 1.001 open with the box unticked.
    m_iUniform = m_vStart.x == m_vStart.y && m_vStart.y == m_vStart.z ? 1 : 0;
    // Height on top, then width, then length.
    const int aiAxis[3] = {1, 0, 2};
    // Row i pairs aiText[i] with record aiAxis[i], so the two arrays must keep the same order: row
    // 0 is the height text over the slider of record 1 (y).
    const int aiText[3] = {kScaleHeight, kScaleWidth, kScaleLength};
    const float afSlider[3] = {0.080077f, 0.15039f, 0.222655f}, afText[3] = {0.05664f, 0.126952f, 0.199218f};
    // The slider is given the address of its record, which is how FollowAxes sees a move and can
    // shift the other sliders.
    for (int i = 0; i < 3; ++i)
        AddChild(new VZ_UI_SliderBar(x + 0.036133f * W, y + afSlider[i] * H, 0.427734f * W, 0.020508f * H,
                                     &m_axRecords[aiAxis[i]], kTwoDecimals));
    for (int i = 0; i < 3; ++i)
        AddChild(new VZ_UI_StaticText(x + 0.069336f * W, y + afText[i] * H, 0.361328f * W, 0.023438f * H, aiText[i],
                                      TemplateColour(5), 1));
    AddChild(new VZ_UI_TickItem(x + 0.036133f * W, y + 0.02f * H, 0.132813f * W, 0.020833f * H, kUniformText,
                                &m_iUniform, 0));
}

int VZ_UI_ObjScaleDlg::VUpdate()
{
    if (!VZ_UI_DlgOkCancel::VUpdate()) return 0;
    // Once the dialog has ended the sliders are no longer applied; otherwise a cancel would have
    // its restored scale overwritten by the slider values.
    if (ok || cancelled) return 1;
    FollowSliders();
    return 1;
}

void VZ_UI_ObjScaleDlg::FollowSliders()
{
    // Without an entity this is the 2D dialog, whose third record has no slider and is never
    // filled in, so the look stops after x and y.
    FollowAxes(m_pxEntity ? 3 : 2);
    ApplyScale();
}

// Handles one moved axis per call. With uniform scaling at (1, 1, 1), moving y to 2 finds i = 1
// and sets the records and m_afPrevious to 2 for the axes looked at, so the next call sees no
// move. Ticking the box does not level the sliders by itself; that waits for a slider to move.
void VZ_UI_ObjScaleDlg::FollowAxes(int iAxes)
{
    for (int i = 0; i < iAxes; ++i) {
        const float f = m_axRecords[i].value;
        if (f == m_afPrevious[i]) continue;
        m_afPrevious[i] = f;
        if (m_iUniform)
            for (int j = 0; j < iAxes; ++j) m_axRecords[j].value = m_afPrevious[j] = f;
        // A second axis moved in the same frame stays different from m_afPrevious and is found by
        // the next call, unless uniform scaling has just overwritten it.
        return;
    }
}

void VZ_UI_ObjScaleDlg::ApplyScale()
{
    if (m_pxEntity) m_pxEntity->SetScaleXYZ(m_axRecords[0].value, m_axRecords[1].value, m_axRecords[2].value);
}

void VZ_UI_ObjScaleDlg::VOnCancel()
{
    VZ_UI_DlgOkCancel::VOnCancel();
    if (m_pxEntity) m_pxEntity->SetScaleXYZ(m_vStart.x, m_vStart.y, m_vStart.z);
}

VZ_UI_Obj2DScaleDlg::VZ_UI_Obj2DScaleDlg(VZ_Obj2D& xObject)
    : VZ_UI_ObjScaleDlg(0.26f, 0x23D, xObject.GetScale()), m_pxObject(&xObject)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    m_axRecords[0] = {0.1f, 100.0f, m_vStart.x, 0.1f, 1.0f};
    m_axRecords[1] = {0.1f, 100.0f, m_vStart.y, 0.1f, 1.0f};
    // The length has no slider here, so it has no say in whether the box starts ticked.
    m_iUniform = m_vStart.x == m_vStart.y ? 1 : 0;
    AddChild(new VZ_UI_StaticText(x + 0.069336f * W, y + 0.05664f * H, 0.361328f * W, 0.023438f * H, kScaleHeight,
                                  TemplateColour(5), 1));
    AddChild(new VZ_UI_SliderBar(x + 0.036133f * W, y + 0.080077f * H, 0.427734f * W, 0.020508f * H, &m_axRecords[1],
                                 kTwoDecimals));
    AddChild(new VZ_UI_StaticText(x + 0.069336f * W, y + 0.126952f * H, 0.361328f * W, 0.023438f * H, kScaleWidth,
                                  TemplateColour(5), 1));
    AddChild(new VZ_UI_SliderBar(x + 0.036133f * W, y + 0.15039f * H, 0.427734f * W, 0.020508f * H, &m_axRecords[0],
                                 kTwoDecimals));
    AddChild(new VZ_UI_TickItem(x + 0.036133f * W, y + 0.02f * H, 0.132813f * W, 0.020833f * H, kUniformText,
                                &m_iUniform, 0));
}

void VZ_UI_Obj2DScaleDlg::ApplyScale()
{
    m_pxObject->SetScale(VZ_Vector3(m_axRecords[0].value, m_axRecords[1].value, 1.0f));
}

// Goes straight to VZ_UI_DlgOkCancel, since the parent's version restores a placed entity and
// there is none here. The whole starting scale returns, including a z other than the 1 that
// ApplyScale writes.
void VZ_UI_Obj2DScaleDlg::VOnCancel()
{
    VZ_UI_DlgOkCancel::VOnCancel();
    m_pxObject->SetScale(m_vStart);
}
}  // namespace VZR
