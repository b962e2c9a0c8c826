/*
 * Lays the dialog out at compile time from a table of rows, then ties the sliders to entries of
 * m_axValues in the constructor. From there data runs in a circle each frame: the base dialog
 * updates the sliders, GetSurfaceProperties turns percentages into fractions, ApplyFrame settles
 * the coupled rows and SetSliderValues writes the result back. Row numbers and child positions
 * differ, so MakeItems and the constructor must both go through kBuildOrder.
 */
#include "courseeditor/templates/VZ_UI_SurfaceProperties.h"

#include <algorithm>
#include <vector>

#include "courseeditor/holes/VZ_UI_HoleDialogs.h"
#include "foundation/VZ_Language.h"
#include "golfphysics/VZ_Clubs.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {
using T = VZ_UI_ItemTemplate;
using R = VZ_UI_SurfaceProperties;
constexpr int kHeading = 4, kLabel = 5;
// The headings and the help box are in the larger text font; the help is wrapped to it.
constexpr int kTextFont = 2;
constexpr int kTitles[3] = {1001114, 1001115, 1001116};

// iHelp does not go into the template: ShowHelp looks it up when the mouse reaches the row.
struct RowLook {
    int iLabel, iHelp;
    float fMin, fMax, fStep, fBigStep;
    uint32_t uStyle;
    float fLabelX, fLabelY, fSliderX, fSliderY;
};
constexpr float kLeftLabel = 0.072266f, kLeftSlider = 0.025391f, kRightLabel = 0.470703f, kRightSlider = 0.423828f;
// Indexed by the Row enum, not by place on screen or build order, so a new row must stand at the
// same position in both.
constexpr RowLook kRows[R::kRowCount] = {
    {1000957, 1000963, 1, 250, 1, 10, 0x15, kLeftLabel, 0.078776f, kLeftSlider, 0.110026f},
    {1000969, 1000970, 0, 100, 0.1f, 1, 0x1D, kLeftLabel, 0.162109f, kLeftSlider, 0.193359f},
    {1000958, 1000964, 0, 100, 1, 10, 0x15, kLeftLabel, 0.245443f, kLeftSlider, 0.276693f},
    {1000971, 1000974, 10, 100, 1, 10, 0x15, kRightLabel, 0.078776f, kRightSlider, 0.110026f},
    {1000972, 1000975, 10, 100, 1, 10, 0x15, kRightLabel, 0.162109f, kRightSlider, 0.193359f},
    {1000973, 1000976, 1, 200, 1, 10, 0x15, kRightLabel, 0.245443f, kRightSlider, 0.276693f},
    {1000960, 1000966, 1, 100, 1, 10, 0x0D, kLeftLabel, 0.328777f, kLeftSlider, 0.360027f},
    {1000959, 1000965, 0, 100, 1, 10, 0x05, kLeftLabel, 0.412111f, kLeftSlider, 0.443361f},
    {1001095, 1001144, 0, 100, 1, 10, 0x05, kLeftLabel, 0.662113f, kLeftSlider, 0.693363f},
    {1000961, 1000967, 0, 100, 1, 10, 0x05, kLeftLabel, 0.495445f, kLeftSlider, 0.526695f},
    {1000962, 1000968, 0, 100, 1, 10, 0x05, kLeftLabel, 0.578779f, kLeftSlider, 0.610029f},
};
// The order in which the rows are built.
constexpr int kBuildOrder[R::kRowCount] = {3, 4, 5, 0, 1, 2, 6, 7, 9, 10, 8};
// Children are three static texts, then a label and a slider per row, then the help box and the
// button. With eleven rows the help box is child 3 + 22 = 25 and the button child 26.
constexpr size_t kFirstRowItem = 3, kHelpItem = kFirstRowItem + 2 * R::kRowCount, kNormalButton = kHelpItem + 1;

struct Items {
    T records[kNormalButton + 2];
};
constexpr Items MakeItems()
{
    Items x{};
    x.records[0] = {T::kStaticText, 0.009766f, 0.037109f, 0.267578f, 0.02474f, 1000775, u"", 0, kHeading};
    x.records[1] = {T::kStaticText, 0.400391f, 0.037109f, 0.166016f, 0.02474f, 1000776, u"", 0, kHeading};
    x.records[2] = {T::kStaticText, 0.400391f, 0.328776f, 0.132813f, 0.02474f, 1000777, u"", 0, kLabel};
    for (int i = 0; i < R::kRowCount; ++i) {
        // i is the build position, not the row: kGrip is row 0 but is built at position 3, so its
        // label is child 9 and its slider child 10.
        const RowLook& r = kRows[kBuildOrder[i]];
        x.records[kFirstRowItem + 2 * size_t(i)] = {T::kStaticText, r.fLabelX, r.fLabelY, 0.25f, 0.02474f,
                                                    r.iLabel,       u"",       1,         kLabel};
        x.records[kFirstRowItem + 2 * size_t(i) + 1] = {T::kSlider, r.fSliderX, r.fSliderY, 0.34375f, 0.022135f,
                                                        0,          u"",        r.uStyle,   kLabel};
    }
    x.records[kHelpItem] = {T::kEditBox, 0.423828f, 0.370443f, 0.332031f, 0.21875f, 0, u"", 0x0C, kHeading};
    x.records[kNormalButton] = {T::kButton, 0.308594f, 0.770026f, 0.171875f, 0.0625f, 1001117, u"", 0, kLabel};
    x.records[kNormalButton + 1] = {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 0};
    return x;
}
constexpr Items kItems = MakeItems();
// The count of 28 takes in the end record, while ApplyTemplateTexts in the constructor gets 27,
// without it.
const VZ_UI_DialogTemplate kTemplate = {0,       0,    0.789063f,      0.889453f,        1001113,
                                        nullptr, 0x3F, kItems.records, kNormalButton + 2};

float Clamp(float v, float lo, float hi)
{
    return std::min(std::max(v, lo), hi);
}
}  // namespace

VZ_UI_SurfaceProperties::VZ_UI_SurfaceProperties(int iKind, const SurfaceProperties& xEdited,
                                                 const SurfaceProperties& xNormal, bool bStimpmeter)
    : VZ_UI_DlgOkCancel(kTemplate), m_xEdited(xEdited), m_iKind(iKind), m_xNormal(xNormal)
{
    // The clamp keeps the index within the three titles; a kind of 5 would show the last one.
    VSetTitleById(kTitles[std::clamp(iKind, 0, 2)]);
    ApplyTemplateTexts(*this, kItems.records, kNormalButton + 1);
    for (size_t i = 0; i < kFirstRowItem; ++i)
        if (auto* pxHeading = dynamic_cast<VZ_UI_StaticText*>(GetChild(i))) pxHeading->SetFont(kTextFont);
    for (int i = 0; i < kRowCount; ++i) {
        const int iRow = kBuildOrder[i];
        const RowLook& r = kRows[iRow];
        // The 50 is just a starting value: SetSliderValues below replaces it in ten rows, and the
        // Stimpmeter row gets its own reading when it is shown.
        m_axValues[iRow] = {r.fMin, r.fMax, 50.0f, r.fStep, r.fBigStep};
        m_apxLabels[iRow] = GetChild(kFirstRowItem + 2 * size_t(i));
        m_apxSliders[iRow] = dynamic_cast<VZ_UI_SliderBar*>(GetChild(kFirstRowItem + 2 * size_t(i) + 1));
        // The slider points into this object's own array, so the dialog must stay at one address
        // while its sliders are in use.
        if (m_apxSliders[iRow]) m_apxSliders[iRow]->bound = &m_axValues[iRow];
    }
    if (bStimpmeter) {
        // Read only: the reading follows Roll and Grip.
        m_apxSliders[kStimpmeter]->state &= ~VZ_UI_Item::kEnabled;
    } else {
        // Hiding the items is not enough: the null pointers are what make RowUnderMouse and
        // ApplyFrame pass over the row.
        m_apxLabels[kStimpmeter]->SetVisible(false);
        m_apxSliders[kStimpmeter]->SetVisible(false);
        m_apxLabels[kStimpmeter] = nullptr;
        m_apxSliders[kStimpmeter] = nullptr;
    }
    if (auto* pxHelp = dynamic_cast<VZ_UI_EditBox*>(GetChild(kHelpItem))) {
        pxHelp->SetBuffer(m_acHelp, kHelpCapacity);
        pxHelp->font = kTextFont;
    }
    if (iKind == 0) ShowChild(kNormalButton, false);
    else SetChildCallback(kNormalButton, &UseNormalValuesCB, this, 0);
    SetSliderValues(xEdited);
    // Must follow SetSliderValues, which fills Roll and Grip but leaves this row alone. The
    // reading therefore uses the clamped Grip.
    if (m_apxSliders[kStimpmeter])
        m_axValues[kStimpmeter].value =
            VZ_Clubs::StimpmeterReading(m_axValues[kRoll].value / 100.0f, m_axValues[kGrip].value / 100.0f);
}

// Fractions become percentages, and the two collision scalars are also turned round, so a
// CollisionScalar of 0.7 shows as 30. Grip alone is clamped here: a stored 3.0 would be 300 and
// shows as 250.
void VZ_UI_SurfaceProperties::SetSliderValues(const SurfaceProperties& x)
{
    m_axValues[kGrip].value = Clamp(x.KineticFriction * 100.0f, 1.0f, 250.0f);
    m_axValues[kBounceHeight].value = x.CoR * 100.0f;
    m_axValues[kMinPower].value = x.MinPower * 100.0f;
    m_axValues[kMaxPower].value = x.MaxPower * 100.0f;
    m_axValues[kSpinPurchase].value = x.SpinPurchase * 100.0f;
    m_axValues[kRoll].value = x.Rolling * 100.0f;
    m_axValues[kBounceAngle].value = x.Softness * 100.0f;
    m_axValues[kCompression].value = x.CompressionScalar * 100.0f;
    m_axValues[kSoftness].value = (1.0f - x.CollisionScalar) * 100.0f;
    m_axValues[kSpinSoftness].value = (1.0f - x.AngularCollisionScalar) * 100.0f;
}

SurfaceProperties VZ_UI_SurfaceProperties::GetSurfaceProperties() const
{
    // Starting from the edited values carries over whatever has no slider. A Grip clamped on the
    // way in comes out clamped even if nobody touched it: 0.005 returns as 0.01.
    SurfaceProperties x = m_xEdited;
    x.KineticFriction = m_axValues[kGrip].value / 100.0f;
    x.CoR = m_axValues[kBounceHeight].value / 100.0f;
    x.MinPower = m_axValues[kMinPower].value / 100.0f;
    x.MaxPower = m_axValues[kMaxPower].value / 100.0f;
    x.SpinPurchase = m_axValues[kSpinPurchase].value / 100.0f;
    x.Rolling = m_axValues[kRoll].value / 100.0f;
    x.Softness = m_axValues[kBounceAngle].value / 100.0f;
    x.CompressionScalar = m_axValues[kCompression].value / 100.0f;
    x.CollisionScalar = 1.0f - m_axValues[kSoftness].value / 100.0f;
    x.AngularCollisionScalar = 1.0f - m_axValues[kSpinSoftness].value / 100.0f;
    return x;
}

// Reports just the four rows that ApplyFrame reacts to; a move of another slider gives kNoRow. If
// several are flagged at once, the first in this list wins.
int VZ_UI_SurfaceProperties::MovedRow() const
{
    for (int iRow : {kMinPower, kMaxPower, kRoll, kGrip})
        if (m_apxSliders[iRow] &&
            (m_apxSliders[iRow]->sliderState & (VZ_UI_SliderBar::kDragging | VZ_UI_SliderBar::kStepped)))
            return iRow;
    return kNoRow;
}

void VZ_UI_SurfaceProperties::ApplyFrame(int iMovedRow)
{
    SurfaceProperties x = GetSurfaceProperties();
    // The moved row decides which side gives way: Minimum raised to 60 over a Maximum of 50 lifts
    // Maximum to 60, while Maximum lowered to 40 under a Minimum of 60 pulls Minimum down to 40.
    if (iMovedRow == kMinPower && x.MaxPower < x.MinPower) x.MaxPower = x.MinPower;
    else if (iMovedRow == kMaxPower && x.MinPower > x.MaxPower) x.MinPower = x.MaxPower;
    if (m_apxSliders[kStimpmeter] && (iMovedRow == kRoll || iMovedRow == kGrip))
        m_axValues[kStimpmeter].value = VZ_Clubs::StimpmeterReading(x.Rolling, x.KineticFriction);
    SetSliderValues(x);
}

int VZ_UI_SurfaceProperties::VUpdate()
{
    const int iRow = RowUnderMouse();
    if (iRow != m_iHelpRow) ShowHelp(iRow);
    // The sliders must have had their update before ApplyFrame reads them. When the base returns 0
    // the coupling is skipped, though the help has already followed the mouse.
    if (VZ_UI_DlgOkCancel::VUpdate() == 0) return 0;
    ApplyFrame(MovedRow());
    return 1;
}

int VZ_UI_SurfaceProperties::RowUnderMouse() const
{
    for (int iRow = 0; iRow < kRowCount; ++iRow) {
        const VZ_UI_Item* s = m_apxSliders[iRow];
        const VZ_UI_Item* l = m_apxLabels[iRow];
        if (!s || !l) continue;
        // One box spans label and slider, so the gap between them counts too. By the table, kGrip
        // reaches from 0.078776 down to 0.110026 + 0.022135 = 0.132161, clear of the next label at
        // 0.162109.
        const float x0 = std::min(s->x, l->x), y0 = std::min(s->y, l->y);
        const float x1 = std::max(s->x + s->w, l->x + l->w), y1 = std::max(s->y + s->h, l->y + l->h);
        if (UI_IsMouseInRect(x0, y0, x1 - x0, y1 - y0)) return iRow;
    }
    return kNoRow;
}

void VZ_UI_SurfaceProperties::ShowHelp(int iRow)
{
    // Recorded and emptied before the range test, so kNoRow clears the old text and VUpdate does
    // not call again until the row changes.
    m_iHelpRow = iRow;
    m_acHelp[0] = 0;
    if (iRow < 0 || iRow >= kRowCount) return;
    WCHAR acText[kHelpCapacity];
    Platform::WideCopy(acText, kHelpCapacity, GetUIString(static_cast<DWORD>(kRows[iRow].iHelp)));
    std::vector<WCHAR*> xLines;
    VZ_Rendering::WrapText(acText, xLines, 0.32f * UI::ScreenWidth(), kTextFont);
    // Lines that would overrun the help buffer are left out whole.
    std::u16string sHelp;
    for (WCHAR* pszLine : xLines) {
        const std::u16string sLine = std::u16string(pszLine) + u"\n";
        // At most 1023 characters are kept, which leaves room for the closing zero.
        if (sHelp.size() + sLine.size() >= kHelpCapacity) break;
        sHelp += sLine;
    }
    Platform::WideCopy(m_acHelp, kHelpCapacity, sHelp.c_str());
}

// The cast relies on the constructor having registered this dialog as pData.
int VZ_UI_SurfaceProperties::UseNormalValuesCB(int, void* pData, int)
{
    static_cast<VZ_UI_SurfaceProperties*>(pData)->UseNormalValues();
    return 1;
}
}  // namespace VZR
