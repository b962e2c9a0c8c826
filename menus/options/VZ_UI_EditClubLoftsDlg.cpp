/*
 * Lets a golfer's club lofts be changed with plus and minus buttons, one row for each usable slot
 * of the bag. A button passes its club id through a static callback to Adjust, which changes the
 * golfer's profile directly. VDraw reads the profile again on every call, so a new value appears
 * without any refresh step. VOnOk only decides whether the save function is called.
 */
#include "menus/options/VZ_UI_EditClubLoftsDlg.h"

#include <algorithm>

#include "foundation/VZ_Language.h"
#include "menus/players/VZ_UI_PlayerCameras.h"
#include "golfphysics/VZ_Clubs.h"
#include "platform/VZPlatformText.h"
#include "play/hud/VZ_UI_EditSwingMeter.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_TextRecord.h"
#include "round/golfers/VZ_Golfer.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {

namespace {
constexpr int kLoftFont = 2;
constexpr int kLoftTable = 24;  // adjustments by club id
}  // namespace

// The dialog keeps a reference to the golfer, who must therefore outlive it.
VZ_UI_EditClubLoftsDlg::VZ_UI_EditClubLoftsDlg(VZ_Golfer& golfer, std::function<bool(VZ_Golfer&)> save)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, 0.5f * UI::ScreenWidth(), 0.75f * UI::ScreenHeight(), GetUIString(kTitleText), 31),
      m_xGolfer(golfer), m_xSave(std::move(save))
{
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight(), pitch = Pitch();
    for (int s = 0; s < 14; ++s) {
        const int club = golfer.Profile.Clubs.Bag[s];
        if (club < 0 || club >= kLoftTable) continue;
        // The row is placed by slot number, not by a count of clubs shown, so a skipped slot
        // leaves a gap. VDraw uses the same formula, which keeps each loft beside its label.
        const float top = 0.1f + static_cast<float>(s) * pitch;
        auto* label = new VZ_UI_StaticText(x + 0.1f * sw, y + top * sh, 0.05f * sw, pitch * sh,
                                           ClubName(club, true).c_str(), UIColour(0, 0xFF), VZ_UI_StaticText::kRight);
        label->SetFont(kLoftFont);
        AddChild(label);
        // The putter keeps its label, and VDraw still shows its loft, but it gets no buttons.
        if (club == kPutter) continue;
        const float bw = VZ_UI_PlusMinusButton::kWidthOfH * sh, bh = VZ_UI_PlusMinusButton::kHeightOfH * sh;
        auto* minus = new VZ_UI_PlusMinusButton(x + 0.2f * sw, y + top * sh, bw, bh, VZ_UI_PlusMinusButton::kMinus,
                                                &OnLoftDown, this);
        auto* plus = new VZ_UI_PlusMinusButton(x + 0.3f * sw, y + top * sh, bw, bh, VZ_UI_PlusMinusButton::kPlus,
                                               &OnLoftUp, this);
        // The constructor calls above name no club, so the callback is set again with the club id
        // that Adjust needs.
        minus->VSetCallback(&OnLoftDown, this, club);
        plus->VSetCallback(&OnLoftUp, this, club);
        AddChild(minus);
        AddChild(plus);
    }
}

float VZ_UI_EditClubLoftsDlg::Pitch() const
{
    // The line height is turned into a fraction of the screen's height, plus a small gap that
    // comes to 6 pixels on a screen 768 high.
    return GetFontLineHeight(kLoftFont) / UI::ScreenHeight() + 0.0078125f;
}

void VZ_UI_EditClubLoftsDlg::Adjust(int club, float step)
{
    if (club < 0 || club >= kLoftTable) return;
    float& adjust = m_xGolfer.Profile.Clubs.LoftAdjust[club];
    // Three steps up from 0 give 0.5, 1 and 1 again. Half steps are exact in a float, so stepping
    // back reaches exactly 0, which LoftColour tests for.
    adjust = std::clamp(adjust + step, -kLimit, kLimit);
}

int VZ_UI_EditClubLoftsDlg::OnLoftUp(int, void* dialog, int club)
{
    static_cast<VZ_UI_EditClubLoftsDlg*>(dialog)->Adjust(club, kStep);
    return 0;
}

int VZ_UI_EditClubLoftsDlg::OnLoftDown(int, void* dialog, int club)
{
    static_cast<VZ_UI_EditClubLoftsDlg*>(dialog)->Adjust(club, -kStep);
    return 0;
}

// The club must be an id from 0 to 23, since it indexes LoftAdjust directly. A club without table
// data counts as 0, so only the adjustment shows.
float VZ_UI_EditClubLoftsDlg::ShownLoft(int club) const
{
    const VZ_ClubData* data = VZ_Clubs::Get(club);
    return (data != nullptr ? data->Loft : 0.0f) + m_xGolfer.Profile.Clubs.LoftAdjust[club];
}

DWORD VZ_UI_EditClubLoftsDlg::LoftColour(int club) const
{
    return m_xGolfer.Profile.Clubs.LoftAdjust[club] == 0.0f ? 0xFF404040u : 0xFF000000u;
}

void VZ_UI_EditClubLoftsDlg::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight(), pitch = Pitch();
    const float sx = VZ_Rendering::GetTextScaleX(), sy = VZ_Rendering::GetTextScaleY();
    for (int s = 0; s < 14; ++s) {
        const int club = m_xGolfer.Profile.Clubs.Bag[s];
        if (club < 0 || club >= kLoftTable) continue;
        const std::u16string value = Platform::FormatWide(u"%.1f\u00B0", ShownLoft(club));
        // The text is right-aligned at 0.275 of the width, which puts it between the minus button
        // at 0.2 and the plus button at 0.3.
        VZ_Rendering::DrawText(nullptr, x + 0.275f * sw, y + (0.1f + static_cast<float>(s) * pitch) * sh,
                               LoftColour(club), VZ_TextRecord::kRightAligned, value.c_str(), layer + 1, 0, kLoftFont,
                               sx, sy);
    }
    VZ_UI_Dialog::VDraw(active, layer);
}

int VZ_UI_EditClubLoftsDlg::VOnOk()
{
    // The save function may be empty, and calling an empty std::function throws, so it is tested
    // first. Its result is not used, so OK goes ahead either way.
    if (VZ_UI_EditSwingMeter::ProfileIsSaved(m_xGolfer) && m_xSave) m_xSave(m_xGolfer);
    return VZ_UI_DlgOkCancel::VOnOk();
}

}  // namespace VZR
