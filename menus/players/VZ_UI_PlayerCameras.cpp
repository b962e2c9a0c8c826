/*
 * Sets up one row per camera with two tick columns, and one row per bag slot with arrow buttons
 * for the loft. The ticks are bound to two arrays indexed by camera id, which the constructor
 * seeds from the profile and the destructor reads back into it. The arrow buttons carry a club id
 * to the static handlers, which change the profile's adjustment directly. Drawing reads that
 * adjustment afresh, so the handlers need not notify anything. The constructor and the drawing
 * code compute the loft rows separately and have to agree on slot and pitch.
 */
#include "menus/players/VZ_UI_PlayerCameras.h"

#include <algorithm>

#include "foundation/VZ_Language.h"
#include "menus/players/Zorvik2GameStateCreateEditPlayer.h"
#include "golfphysics/VZ_Clubs.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_TextRecord.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_SkinDrawing.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_RadioButtons.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {

namespace {

// Indexed by camera id, not by row, and the text ids are not in sequence: camera 6 has 1000545.
// The top row shows camera 4, so it takes 1000540.
constexpr int kCameraText[VZ_UI_PlayerCameras::kCameraCount] = {1000536, 1000537, 1000538, 1000539, 1000540,
                                                                1000541, 1000545, 1000721, 1000542, 1000543,
                                                                1000544, 1001309, 1001310, 1001311};
constexpr float kTick = 0.01953125f;

// The index found is itself the camera id. If several entries were set the lowest id would win,
// and an empty column gives 0, so the result can be stored in the profile as it is.
int FirstTicked(const int (&column)[VZ_UI_PlayerCameras::kCameraCount])
{
    for (int i = 0; i < VZ_UI_PlayerCameras::kCameraCount; ++i)
        if (column[i] != 0) return i;
    return 0;
}

int CheckedCamera(int id)
{
    // Ids outside 0..13, negative ones too, fall back to the ball camera.
    return id >= 0 && id < VZ_UI_PlayerCameras::kCameraCount ? id : 0;
}

void AdjustLoft(void* page, int club, float step)
{
    // The club id is used as an array index just below, so anything outside 0..23 is dropped here.
    if (club < 0 || club >= 24) return;
    float& adjust = static_cast<VZ_UI_PlayerCameras*>(page)->GetEditData().m_xEditProfile.Clubs.LoftAdjust[club];
    // The sum is held within -1.0..1.0: from 0.5 a step up gives 1.0, and a further step stays at
    // 1.0. Half steps are exact in floating point, so stepping back from 0.5 lands on exactly 0.0,
    // which the colour test in VDrawContents relies on.
    adjust = std::clamp(adjust + step, -VZ_UI_PlayerCameras::kLoftLimit, VZ_UI_PlayerCameras::kLoftLimit);
}

}  // namespace

std::u16string ClubName(int club, bool shortName)
{
    const VZ_ClubData* data = VZ_Clubs::Get(club);
    if (data == nullptr) return {};
    // A text id of 0 means the club has no entry in the language table; the name then comes from
    // the club table's own text.
    const int32_t id = shortName ? data->ShortName : data->Name;
    if (id != 0) return GetUIString(static_cast<DWORD>(id));
    return Platform::ToUtf16(shortName ? VZ_Clubs::ShortNameText(club) : VZ_Clubs::NameText(club));
}

// --- The arrow button ------------------------------------------------------------------------

VZ_UI_PlusMinusButton::VZ_UI_PlusMinusButton(float px, float py, float pw, float ph, int direction,
                                             VZ_UI_Callback callback, void* data)
    : m_iDirection(direction)
{
    x = px;
    y = py;
    w = pw;
    h = ph;
    m_xCallback.Set(callback, data, 0);
}

void VZ_UI_PlusMinusButton::VSetCallback(VZ_UI_Callback callback, void* data, int argument)
{
    m_xCallback.Set(callback, data, argument);
}

int VZ_UI_PlusMinusButton::VUpdate()
{
    // Fires on the release of the left button over the item, not on the press. A hidden or
    // disabled button ignores it.
    if (!IsVisible() || VHitTest() == 0 || !IsEnabled() || !LeftButtonReleased()) return 0;
    m_xCallback.Call(0);
    return 1;
}

void VZ_UI_PlusMinusButton::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    // Truncating half the height gives the arrow an even height of 2 * b: a height of 19.2 gives b
    // = 9 and an arrow 18 high.
    const float b = UI::Trunc(h / 2.0f);
    const float m = UI::Round(0.0025f * UI::ScreenHeight() + 0.5f);
    const bool hot = active != 0 && IsEnabled() && VHitTest() != 0;
    if (m_iDirection == kPlus) DrawSkinArrowButtonRight(x, y, w - b, 2.0f * b, layer - 2, hot, 0xFFFFFFFFu, false);
    else DrawSkinArrowButtonLeft(x, y, w - b, 2.0f * b, layer - 2, hot, 0xFFFFFFFFu, false);
    const DWORD colour = hot ? 0xFF000000u : 0xFFFFFFFFu;
    const float ty = y + b + m / 2.0f;
    const float sx = VZ_Rendering::GetTextScaleX(), sy = VZ_Rendering::GetTextScaleY();
    if (m_iDirection == kPlus)
        VZ_Rendering::DrawText(nullptr, x + m + 1.0f, ty, colour, VZ_TextRecord::kVCentred, u"+", layer - 1, 0, 2, sx,
                               sy);
    else
        VZ_Rendering::DrawText(nullptr, x + w - m - 1.0f, ty, colour,
                               VZ_TextRecord::kVCentred | VZ_TextRecord::kRightAligned, u"-", layer - 1, 0, 2, sx, sy);
}

// --- The page --------------------------------------------------------------------------------

float VZ_UI_PlayerCameras::Pitch() const
{
    // The font's line height as a fraction of the page height, plus a small gap. With a line of 18
    // on a page 768 high this is 0.0234375 + 0.0078125 = 0.03125, so fourteen rows take 0.4375 of
    // the height.
    return GetFontLineHeight(2) / H() + 0.0078125f;
}

VZ_UI_PlayerCameras::VZ_UI_PlayerCameras(const VZ_MenuScreenFolders& folders, VZ_PlayerEditData& edit)
    : VZ_PlayerPage(folders, edit, kCameras)
{
    const VZ_PlayerProfile& profile = m_xEdit.m_xEditProfile;
    // The profile's id is checked before it is used as an index, so an id out of range cannot
    // write beyond the array.
    m_aiNormal[CheckedCamera(profile.Personal.NormalShotCam)] = 1;
    m_aiPutt[CheckedCamera(profile.Personal.PuttShotCam)] = 1;

    const float pitch = Pitch(), w = W();
    float widest = 0.0f;
    for (int text : kCameraText)
        widest = std::max(widest, VZ_Rendering::GetTextWidth(GetUIString(text), 2, 1.0f, 0.0f));
    // The captions are centred on 0.75, so each tick column stands half the widest caption plus a
    // margin away from there. With a width of 1024 and a widest caption of 200, left is about
    // 0.584 and right about 0.896.
    const float left = 0.75f - widest / (2.0f * w) - kTick - 0.048828125f;
    const float right = 0.75f + widest / (2.0f * w) + 0.048828125f;
    auto* normal = new VZ_UI_RadioButtons(0, 0, 0, 0, nullptr, 0, this);
    auto* putt = new VZ_UI_RadioButtons(0, 0, 0, 0, nullptr, 0, this);
    for (int r = 0; r < kCameraCount; ++r) {
        const int id = kRowOrder[r];
        const float top = 0.29296875f + r * pitch;
        Caption(kCameraText[id], 0.5f, top + 0.005f, 0.5f, pitch, 2,
                VZ_UI_StaticText::kCentreX | VZ_UI_StaticText::kCentreY, 0xFF000000u);
        auto* leftTick =
            new VZ_UI_TickItem(left * w, (top + 0.0078125f) * H(), kTick * w, kTick * H(), u"", &m_aiNormal[id], 0);
        auto* rightTick =
            new VZ_UI_TickItem(right * w, (top + 0.0078125f) * H(), kTick * w, kTick * H(), u"", &m_aiPutt[id], 0);
        // The option number is the row, while the tick's flag belongs to the camera id: row 3 is
        // bound to entry 11. Anything reading the arrays needs no knowledge of kRowOrder.
        normal->AddOption(leftTick, r, VZ_UI_RadioButtons::kOwned);
        putt->AddOption(rightTick, r, VZ_UI_RadioButtons::kOwned);
    }
    AddChild(normal);
    AddChild(putt);
    // The headings sit one line of font 3 above the first row. The left one ends at the right edge
    // of its ticks, the right one starts at the left edge of its own.
    const float headY = 0.29296875f - GetFontLineHeight(3) / H();
    Caption(1001256, 0.0f, headY, left + kTick, pitch, 3, VZ_UI_StaticText::kRight);
    Caption(1001257, right, headY, 1.0f - right, pitch, 3);

    for (int s = 0; s < 14; ++s) {
        // Rows follow the slot number, so a skipped empty slot leaves a gap. VDrawContents places
        // the loft values by the same rule.
        const int club = profile.Clubs.Bag[s];
        if (club < 0 || club >= kClubCount) continue;
        const float top = 0.26f + s * pitch;
        auto* label = new VZ_UI_StaticText(0.05f * w, top * H(), 0.05f * w, pitch * H(), ClubName(club, true).c_str(),
                                           CaptionColour(), VZ_UI_StaticText::kRight);
        label->SetFont(2);
        AddChild(label);
        if (club == 16) continue;  // the putter's loft is fixed
        // Both sides come from the page height, which keeps the button's shape at any aspect
        // ratio: 15.36 by 19.2 on a height of 768.
        const float bw = VZ_UI_PlusMinusButton::kWidthOfH * H(), bh = VZ_UI_PlusMinusButton::kHeightOfH * H();
        auto* minus = new VZ_UI_PlusMinusButton(0.15f * w, (top + 0.011f) * H(), bw, bh, VZ_UI_PlusMinusButton::kMinus,
                                                &OnLoftDown, this);
        auto* plus = new VZ_UI_PlusMinusButton(0.25f * w, (top + 0.011f) * H(), bw, bh, VZ_UI_PlusMinusButton::kPlus,
                                               &OnLoftUp, this);
        // The button's constructor stores 0 as the argument, which is itself a club id. Without
        // these calls every row would adjust club 0.
        minus->VSetCallback(&OnLoftDown, this, club);
        plus->VSetCallback(&OnLoftUp, this, club);
        AddChild(minus);
        AddChild(plus);
    }

    // The finish button: twice as wide, ending where Next ended.
    m_pxNextButton->SetTextById(m_xEdit.m_iEditMode == 1 ? 1001061 : 1001031);
    // The move must come before the widening, since both use the current width. A button at 800
    // with width 150 moves to 650 and then reaches 950, its old right edge; in the other order it
    // would end at 800.
    m_pxNextButton->VMove(-m_pxNextButton->w, 0.0f);
    m_pxNextButton->VSetWidth(2.0f * m_pxNextButton->w);
}

VZ_UI_PlayerCameras::~VZ_UI_PlayerCameras()
{
    // The edit data is written during destruction, so it must outlive the page.
    m_xEdit.m_xEditProfile.Personal.NormalShotCam = GetNormalCamera();
    m_xEdit.m_xEditProfile.Personal.PuttShotCam = GetPuttCamera();
}

int VZ_UI_PlayerCameras::GetNormalCamera() const
{
    return FirstTicked(m_aiNormal);
}
int VZ_UI_PlayerCameras::GetPuttCamera() const
{
    return FirstTicked(m_aiPutt);
}

float VZ_UI_PlayerCameras::ShownLoft(int club) const
{
    const VZ_ClubData* data = VZ_Clubs::Get(club);
    // An unknown club counts as a table loft of 0, but the adjustment is indexed directly, so the
    // caller must pass a valid id. VDrawContents checks the range first. A table loft of 10.5
    // adjusted by -0.5 shows as 10.0.
    return (data != nullptr ? data->Loft : 0.0f) + m_xEdit.m_xEditProfile.Clubs.LoftAdjust[club];
}

int VZ_UI_PlayerCameras::OnLoftUp(int, void* page, int club)
{
    AdjustLoft(page, club, kLoftStep);
    return 1;
}

int VZ_UI_PlayerCameras::OnLoftDown(int, void* page, int club)
{
    AdjustLoft(page, club, -kLoftStep);
    return 1;
}

void VZ_UI_PlayerCameras::VDrawContents(int, int layer)
{
    const float w = W(), h = H(), pitch = Pitch();
    const float sx = VZ_Rendering::GetTextScaleX(), sy = VZ_Rendering::GetTextScaleY();
    const int uiFont = VZ_Rendering::GetDefaultFont();
    VZ_Rendering::DrawText(nullptr, 0.5f * w, 0.2f * h, 0xFFFFFFFFu, 0, GetUIString(1000535), layer, 0xFF000000u,
                           uiFont, sx, sy);
    VZ_Rendering::DrawText(nullptr, 0.05f * w, 0.2f * h, 0xFFFFFFFFu, 0, GetUIString(1000897), layer, 0xFF000000u,
                           uiFont, sx, sy);
    const VZ_PlayerDataClubs& clubs = m_xEdit.m_xEditProfile.Clubs;
    for (int s = 0; s < 14; ++s) {
        const int club = clubs.Bag[s];
        if (club < 0 || club >= kClubCount) continue;
        const std::u16string value = Platform::FormatWide(u"%.1f\u00B0", ShownLoft(club));
        // Black marks a club at its table loft, white one that has been adjusted.
        const DWORD colour = clubs.LoftAdjust[club] == 0.0f ? 0xFF000000u : 0xFFFFFFFFu;
        VZ_Rendering::DrawText(nullptr, 0.23f * w, (0.27f + s * pitch) * h, colour, VZ_TextRecord::kRightAligned,
                               value.c_str(), layer + 1, 0, 2, sx, sy);
    }
}

}  // namespace VZR
