/*
 * Ranks the round's golfers once, at construction, and keeps the result as rows with pixel
 * heights. The scroll model works in the same pixels, so its position is simply subtracted from
 * the list's top when the rows are drawn. Names, pictures and score texts are fetched again on
 * each draw through the view, so the golfers and the round must outlive the dialog, while a change
 * in the ranking needs a new one. Wheel input moves the scroll bar, and other input goes to the
 * base dialog.
 */
#include "play/hud/VZ_UI_HudLeaderboardDlg.h"

#include "play/hud/VZ_HudDialogDraw.h"

#include <string>

#include "foundation/VZ_Language.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextRecord.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_ScrollBar.h"

namespace VZR {
using HudDialog::Number;
using HudDialog::Text;

namespace {

constexpr int kFont = 3;
constexpr uint32_t kStyle = 19;
constexpr int kDistanceToPinFlags = 27;
constexpr int kDriveFlags = 19;

// Only exactly 1 takes the singular, so 0 reads as the plural.
std::u16string Wins(int wins)
{
    return Number(wins) + u" " +
           Text(wins == 1 ? VZ_UI_HudLeaderboardDlg::kWinText : VZ_UI_HudLeaderboardDlg::kWinsText);
}

}  // namespace

// The view is moved into the member first, so the body must read m_xView and not the emptied
// parameter.
VZ_UI_HudLeaderboardDlg::VZ_UI_HudLeaderboardDlg(VZ_LeaderboardView view)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.913f, UI::ScreenHeight() * 0.78125f, u"", kStyle),
      m_xView(std::move(view))
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    VSetTitleById(m_xView.kind == VZ_LeaderboardView::kNearestPin     ? kNearestPinText
                  : m_xView.kind == VZ_LeaderboardView::kLongestDrive ? kLongestDriveText
                                                                      : kLeaderboardText);
    // The challenges rank by their balls (VZ_Golfer::GetScoreValue of the round).
    VZ_LeaderboardList list;
    // Without a round the list stays empty, leaving no rows and a total of 0, which fits.
    if (m_xView.round) SortGolfersForLeaderboard(list, *m_xView.round);
    int total = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Row row{list[i], static_cast<int>(H * 0.078125f)};
        // A sole leader stands out at twice the height.
        if (i == 0 && list[i].Tied == 0) row.height = static_cast<int>(H * 0.15625f);
        // Heights are cut to whole pixels before they are summed, so the total matches what VDraw
        // steps through. On a 768 pixel high screen a row is 60 and a sole leader's 120.
        total += row.height;
        m_axRows.push_back(row);
    }
    m_fListX = x + W * 0.0146484375f;
    m_fListY = y + H * 0.0911458358f;
    m_fListW = W * 0.86328125f;
    m_fListH = H * 0.6119792f;
    // At 768 pixels the list is 470 high: a sole leader and five others take 420 and fit, a sixth
    // makes 480 and brings the scroll bar.
    const bool fits = static_cast<int>(m_fListH) >= total;
    if (fits) m_fListW += W * 0.02890625f;
    m_xModel.Reset();
    m_xModel.total = total;
    m_xModel.Clamp();
    m_xModel.page = static_cast<int>(m_fListH);
    m_xModel.Clamp();
    // Built even when the rows fit and then hidden, so GetScrollBar has a bar to return either
    // way. It shares m_xModel with VDraw, which is how scrolling reaches the rows.
    m_pxScrollBar = new VZ_UI_ScrollBar(m_fListX + m_fListW, m_fListY, W * 0.01953125f, m_fListH, &m_xModel, 0);
    m_pxScrollBar->SetVisible(!fits);
    AddChild(m_pxScrollBar);
}

VZ_UI_HudLeaderboardDlg::~VZ_UI_HudLeaderboardDlg() = default;

std::u16string VZ_UI_HudLeaderboardDlg::PlaceText(const VZ_LeaderboardEntry& entry)
{
    return Number(entry.Position) + (entry.Tied ? u"=" : u"");
}

// Callbacks left unset have fallbacks: no distance counts as 0 metres, no formatter gives the
// metres cut to a whole number (3.5 reads 3), and a missing holedOut or onFairwayOrGreen counts as
// false.
std::u16string VZ_UI_HudLeaderboardDlg::ScoreText(const VZ_Golfer& golfer) const
{
    const auto distance = [&](int flags) {
        const float metres = m_xView.distance ? m_xView.distance(golfer) : 0.0f;
        return m_xView.formatDistance ? m_xView.formatDistance(metres, flags) : Number(static_cast<int>(metres));
    };
    switch (m_xView.kind) {
    case VZ_LeaderboardView::kNearestPin: {
        const bool holed = m_xView.holedOut && m_xView.holedOut(golfer);
        return (holed ? Text(kHoleOutText) : distance(kDistanceToPinFlags)) + u" - " + Wins(golfer.Wins);
    }
    case VZ_LeaderboardView::kLongestDrive:
        // A ball that is off both surfaces has no drive to show, so only the wins remain.
        if (m_xView.onFairwayOrGreen && m_xView.onFairwayOrGreen(golfer))
            return distance(kDriveFlags) + u" - " + Wins(golfer.Wins);
        return Wins(golfer.Wins);
    default: {
        // Zeroed so that a view without a round yields an empty text.
        WCHAR text[64] = {};
        if (m_xView.round) golfer.GetScoreText(text, 64, *m_xView.round, m_xView.currentHole);
        return text;
    }
    }
}

void VZ_UI_HudLeaderboardDlg::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    HudDialog::DrawBackdrop(x, y, w, h, layer);
    VDrawChildren(active, layer);
    // The caption reads "Leaderboard" on every board; a challenge's kind is in its title and its
    // rows' texts.
    VZ_Rendering::DrawText(nullptr, x + W * 0.0146484375f, y + H * 0.01953125f, 0xFFFFFFFFu, 0,
                           Text(kLeaderboardText).c_str(), layer + 1, 0xFFFFFFFFu, kFont, 1.0f, 1.0f);
    DrawUIFrame(m_fListX, m_fListY, m_fListW, m_fListH, layer, 0xF0FFFFFFu);
    // Rows are not tested for visibility; the clip rectangle cuts those scrolled partly or wholly
    // out of the list. It has to be cleared after the loop, or later drawing would be cut too.
    VZ_Rendering::SetClipRect(m_fListX, m_fListY, m_fListW - 2.0f, m_fListH - 2.0f);
    float top = m_fListY - static_cast<float>(m_xModel.position);
    for (const Row& row : m_axRows) {
        // A row without a golfer is left blank but still takes up its height, keeping the rows in
        // step with the scroll total.
        if (row.entry.Golfer) DrawRow(row, top, layer + 1);
        top += static_cast<float>(row.height);
    }
    VZ_Rendering::ClearClip();
}

// Lays the row out from left to right: place, picture, name, score. Each part starts where the one
// before it ended, plus the margin m.
void VZ_UI_HudLeaderboardDlg::DrawRow(const Row& row, float top, int layer) const
{
    const VZ_Golfer& golfer = *row.entry.Golfer;
    const float m = UI::ScreenWidth() * 0.009765625f;
    // The widest place expected sets the column, so right-aligned places line up and the pictures
    // start at the same x in every row.
    const float wd = VZ_Rendering::GetTextWidth(u"32=", kFont, 1.0f, 0.0f);
    const float height = static_cast<float>(row.height);
    const float yc = top + static_cast<float>(row.height / 2);
    const std::u16string place = PlaceText(row.entry);
    VZ_Rendering::DrawText(nullptr, m_fListX + m + wd, yc, 0xFFFFFFFFu,
                           VZ_TextRecord::kRightAligned | VZ_TextRecord::kVCentred, place.c_str(), layer, 0xFFFFFFFFu,
                           kFont, 1.0f, 1.0f);
    const float x1 = m_fListX + wd + 2.0f * m;
    float pw = 0.0f;
    // With no picture pw stays 0 and the name moves left into its space.
    if (VZ_Texture* picture = m_xView.picture ? m_xView.picture(golfer) : nullptr) {
        // Nine tenths of the row, centred: a 60 pixel row gives a picture 54 high and 43.2 wide, 3
        // pixels below the row's top.
        const float ph = static_cast<float>(row.height * 9 / 10);
        pw = 0.8f * ph;
        VZ_Quad2D quad;
        quad.Initialise();
        quad.SetRect(x1, top + (height - ph) / 2.0f, pw, ph);
        quad.SetUVCorners(0.0f, 0.0f, 1.0f, 1.0f);
        quad.SetColour(0xFFFFFFFFu);
        quad.pxTexture = picture->GetTexture();
        quad.iLayer = layer;
        VZ_Rendering::AddOpaqueQuad(quad, 0);
    }
    VZ_Vector2 end;
    // Returns the end of the drawn name in end, from which the score is placed.
    VZ_Rendering::DrawText(&end, x1 + pw + m, yc, 0xFFFFFFFFu, VZ_TextRecord::kVCentred, golfer.GetName(), layer,
                           0xFFFFFFFFu, kFont, 1.0f, 1.0f);
    const std::u16string score = u"(" + ScoreText(golfer) + u")";
    VZ_Rendering::DrawText(nullptr, end.x + m, yc, 0xFFFFFFFFu, VZ_TextRecord::kVCentred, score.c_str(), layer,
                           0xFFFFFFFFu, kFont, 1.0f, 1.0f);
    // Compared by address, so local must point at the same golfer object as the round's; null
    // highlights nothing.
    if (&golfer == m_xView.local) DrawUIPanel(m_fListX, top, m_fListW, height, layer, 209);
}

// The wheel counts only while the bar is visible, the dialog passes its hit test and the interface
// does not hold the mouse. A wheel step returns 1 at once, so the base dialog's update is skipped
// for that pass.
int VZ_UI_HudLeaderboardDlg::VUpdate()
{
    VZ_Mouse& mouse = GetMouse();
    if (m_pxScrollBar && m_pxScrollBar->IsVisible() && VHitTest() != 0 && !mouse.DoesInterfaceHoldMouse()) {
        if (mouse.WasWheelTurnedForwards()) {
            m_pxScrollBar->LineUp();
            return 1;
        }
        if (mouse.WasWheelTurnedBackwards()) {
            m_pxScrollBar->LineDown();
            return 1;
        }
    }
    return VZ_UI_DlgOkCancel::VUpdate();
}

}  // namespace VZR
