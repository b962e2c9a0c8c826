/*
 * Draws two HUD panels: one with the course, the hole and the current golfer, and one that slides
 * in from the right edge with the speeds of a swing. Both work out their size afresh in VDraw from
 * the texts they are about to show. The player panel gets its texts from BuildLines, once to
 * measure and once to draw, so both passes agree. The swing panel is a small state machine: Show
 * starts it, and VDraw advances it by the frame time, so its timers run only while it is being
 * drawn.
 */
#include "play/hud/VZ_UI_HudPanels.h"

#include <algorithm>
#include <cmath>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Language.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "platform/VZPlatformText.h"
#include "play/hud/VZ_HUD.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_SkinDrawing.h"

namespace VZR {

using Platform::FormatWideBuffer;

namespace {

constexpr DWORD kPanelBlack = 0xFF000000, kGrey = 0xFF404040, kPanelWhite = 0xFFFFFFFF;
constexpr DWORD kPanelTextHole = 1000500, kPanelTextPar = 1000499, kTextShot = 1000498;
constexpr DWORD kTextPractice = 1000044, kTextNearestPin = 1001237, kTextLongestDrive = 1000625;
constexpr DWORD kTextValue = 1001166, kTextSkin = 1001165, kTextSkins = 1001164;
constexpr DWORD kTextClubHeadSpeed = 1001103, kTextBallSpeed = 1001104;
// Turns metres per second into miles per hour: 70 m/s becomes 156.6 and is printed as 157.
constexpr float kMph = 2.2371f;

int UIFont()
{
    return VZ_Rendering::GetDefaultFont();
}
float Width(const WCHAR* text)
{
    return VZ_Rendering::GetTextWidth(text, UIFont(), 1.0f, 0.0f);
}
float LineHeight()
{
    return GetFontLineHeight(UIFont());
}

// Draws at (x, y) vertically centred; returns where the text ends.
float Text(float x, float y, DWORD colour, uint32_t flags, const WCHAR* text, int layer)
{
    VZ_Vector2 end;
    VZ_Rendering::DrawText(&end, x, y, colour, flags | VZ_TextRecord::kVCentred, text, layer, colour, UIFont(), 1.0f,
                           1.0f);
    return end.x;
}

}  // namespace

// --- Player information ------------------------------------------------------------------------------

VZ_UI_HudPlayerInfo::VZ_UI_HudPlayerInfo(VZ_HUD& hud)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 175.0f / 1024.0f, UI::ScreenHeight() * 60.0f / 768.0f, u"",
                        320),
      m_xHUD(hud)
{
}

// Writes only the texts that apply and leaves the others untouched, while the callers test for a
// zero first character. Pass a fresh Lines each time, as they do, or texts of an earlier golfer or
// hole would linger.
void VZ_UI_HudPlayerInfo::BuildLines(Lines* out) const
{
    VZ_HUDRound& round = m_xHUD.GetRound();
    const VZ_BaseGameModeData* mode = round.GetModeData();
    const VZ_Course2* course = VZ_GolfBall::GetContext().m_pxCourse;
    const VZ_Hole* hole = course != nullptr ? course->GetCurrentHole() : nullptr;
    FormatWideBuffer(out->course, 260, u"%s", mode != nullptr ? mode->CourseName : u"");
    out->hasHole = hole != nullptr;
    // A negative hole number marks a practice area, which has a name but no number, par or length
    // line.
    out->practiceArea = hole != nullptr && hole->m_iNumber < 0;
    if (hole != nullptr && !out->practiceArea) {
        const float length = hole->GetLength(mode != nullptr ? mode->Tee : 1);
        FormatWideBuffer(out->hole, 128, u"%s %d - %s %d - %s", GetUIString(kPanelTextHole), hole->m_iNumber,
                         GetUIString(kPanelTextPar), hole->GetPar(), m_xHUD.FormatDistance(length, 3));
    } else if (hole != nullptr) {
        FormatWideBuffer(out->area, 64, u"%s", GetUIString(VZ_PlayLayer::GetHoleKindText(hole)));
    }
    const VZ_Golfer* golfer = round.GetCurrentGolfer();
    // Without a golfer the course and hole texts are already filled in; only the third line stays
    // unset.
    if (golfer == nullptr) return;
    const int kind = round.GetPlayKind();
    const bool challenge = kind != VZ_HUDRound::kPlayRound;
    // The score goes behind the name only in an ordinary round on a numbered hole; otherwise the
    // name stands alone.
    if (hole != nullptr && !out->practiceArea && !challenge && mode != nullptr) {
        WCHAR score[64];
        golfer->GetScoreText(score, 64, *mode, hole->m_iNumber);
        FormatWideBuffer(out->name, 260, u"%s (%s)", golfer->GetName(), score);
    } else {
        FormatWideBuffer(out->name, 260, u"%s", golfer->GetName());
    }
    // The practice and challenge labels use right and leave shot alone. In an ordinary round shot
    // is set, and right joins it only for skins. VDraw and PlayerLineMeasure tell the three
    // layouts apart by this.
    if (kind == VZ_HUDRound::kPlayPractice) FormatWideBuffer(out->right, 128, u"%s", GetUIString(kTextPractice));
    else if (kind == VZ_HUDRound::kPlayNearestPin)
        FormatWideBuffer(out->right, 128, u"%s", GetUIString(kTextNearestPin));
    else if (kind == VZ_HUDRound::kPlayLongestDrive)
        FormatWideBuffer(out->right, 128, u"%s", GetUIString(kTextLongestDrive));
    else if (golfer->GetBall() != nullptr && hole != nullptr && !out->practiceArea) {
        // The stroke about to be played is one more than those taken, so 0 gives 1. The leading
        // space separates it from the label, which is drawn as a text of its own.
        FormatWideBuffer(out->shot, 32, u" %d", golfer->ShotsTaken + 1);
        out->skins = mode != nullptr && mode->Scoring == VZ_BaseGameModeData::kScoringSkins;
        // The skins flag is true only with a mode present, so reading mode here needs no further
        // test.
        if (out->skins)
            FormatWideBuffer(out->right, 128, u"%s: %d %s", GetUIString(kTextValue), mode->HoleSkinValue,
                             GetUIString(mode->HoleSkinValue == 1 ? kTextSkin : kTextSkins));
    }
}

void VZ_UI_HudPlayerInfo::PlayerLineMeasure(WCHAR* out, size_t capacity) const
{
    out[0] = 0;
    VZ_HUDRound& round = m_xHUD.GetRound();
    const VZ_Golfer* golfer = round.GetCurrentGolfer();
    if (golfer == nullptr) return;
    Lines lines;
    BuildLines(&lines);
    // The score is measured even where line 3 leaves it out, so the panel keeps one width.
    WCHAR score[64] = {};
    const VZ_BaseGameModeData* mode = round.GetModeData();
    const VZ_Course2* course = VZ_GolfBall::GetContext().m_pxCourse;
    const VZ_Hole* hole = course != nullptr ? course->GetCurrentHole() : nullptr;
    if (mode != nullptr) golfer->GetScoreText(score, 64, *mode, hole != nullptr ? hole->m_iNumber : 0);
    WCHAR part[256] = {};
    // With skins both right and shot are set, so that case has to fall through to the branch that
    // measures the two together.
    if (lines.right[0] != 0 && !lines.skins) FormatWideBuffer(part, 256, u"  %s", lines.right);
    else if (lines.shot[0] != 0)
        FormatWideBuffer(part, 256, u" %s%s%s%s", GetUIString(kTextShot), lines.shot, lines.skins ? u"  " : u"",
                         lines.right);
    FormatWideBuffer(out, capacity, u"%s (%s)  %s", golfer->GetName(), score, part);
}

// Reads h, so the height must be set first. At 1024 x 768, h is 60 and the picture column with its
// margins takes 41.6 + 18 = 59.6, so the panel outgrows its minimum of 175 once a line is wider
// than 115.4.
void VZ_UI_HudPlayerInfo::FitWidth()
{
    Lines lines;
    BuildLines(&lines);
    WCHAR player[512];
    PlayerLineMeasure(player, 512);
    const float widest = std::max({Width(lines.course), Width(lines.hole), Width(player)});
    w = std::max(UI::ScreenWidth() * 175.0f / 1024.0f, (h - 8.0f) * 0.8f + 6.0f + 6.0f + widest + 6.0f);
}

void VZ_UI_HudPlayerInfo::VDraw(int active, int layer)
{
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    w = sw * 175.0f / 1024.0f;
    h = sh * 60.0f / 768.0f;
    FitWidth();
    const int a = layer;
    const float b = UI::Round(0.0025f * sh);
    // Three equal lines share the height inside the border: with h 60 and b 2 each gets 18.67.
    // Their centres fall at 12.33, 30 and 47.67 below y, the outer two moved one pixel towards the
    // middle.
    const float L = (h - 2.0f * b) / 3.0f;
    // The same picture column and margins as in FitWidth; change both together or the text will no
    // longer fit the measured width.
    const float X = x + 6.0f + (h - 8.0f) * 0.8f + 6.0f;
    const float line1 = y + b + L / 2.0f + 1.0f, line2 = y + b + 1.5f * L, line3 = y + b + 2.5f * L - 1.0f;
    DrawSkinCapPair(x, y, w - 0.2f * h, h, kPanelBlack, a + 7);
    DrawSkinCapPair(x + b, y + b, w - 0.2f * h - b, h - 2.0f * b, 0xFFC0C0C0, a + 6);

    VZ_HUDRound& round = m_xHUD.GetRound();
    const VZ_Golfer* golfer = round.GetCurrentGolfer();
    if (VZ_Texture* picture = golfer != nullptr ? round.GetGolferPicture(golfer) : nullptr) {
        // Adding 0.9 before cutting off the fraction rounds up from a tenth of a pixel: 56 stays
        // 56, while 56.2 becomes 57.
        const float S = std::trunc(h - 2.0f * b + 0.9f);
        VZ_Quad2D quad;
        quad.Initialise();
        quad.SetCorners(x + b, y + b, x + b + 0.8f * S - 2.0f, y + b + S - 2.0f);
        quad.SetUVCorners(0.0f, 0.0f, 1.0f, 1.0f);
        quad.SetTexture(picture);
        quad.SetColour(kPanelWhite);
        quad.iLayer = a + 3;
        VZ_Rendering::AddQuad(quad, 1);
        VZ_Quad2D frame;
        frame.Initialise();
        // Runs b beyond the picture on each side and lies a layer behind it. With S 56 and b 2 the
        // picture spans x + 2 to x + 44.8 and the frame x to x + 46.8.
        frame.SetCorners(x, y, x + 2.0f * b + 0.8f * S - 2.0f, y + 2.0f * b + S - 2.0f);
        frame.SetColour(kPanelBlack);
        frame.iLayer = a + 4;
        VZ_Rendering::AddQuad(frame, 1);
    }

    Lines lines;
    BuildLines(&lines);
    Text(X, line1, kPanelBlack, 0, lines.course, a + 1);
    const VZ_Course2* course = VZ_GolfBall::GetContext().m_pxCourse;
    const VZ_Hole* hole = course != nullptr ? course->GetCurrentHole() : nullptr;
    const float right = x + w - 6.0f;
    if (hole != nullptr && lines.practiceArea) {
        Text(X, line2, kPanelBlack, 0, lines.area, a + 1);
    } else if (hole != nullptr) {
        WCHAR number[32], par[32];
        FormatWideBuffer(number, 32, u" %d", hole->m_iNumber);
        FormatWideBuffer(par, 32, u" %d", hole->GetPar());
        // The inner call draws the label and returns its end, where the outer call starts the
        // number, so two colours join into one run of text.
        const float afterHole =
            Text(Text(X, line2, kPanelBlack, 0, GetUIString(kPanelTextHole), a + 1), line2, kGrey, 0, number, a + 1);
        const VZ_BaseGameModeData* mode = round.GetModeData();
        const WCHAR* length = m_xHUD.FormatDistance(hole->GetLength(mode != nullptr ? mode->Tee : 1), 3);
        const float lengthStart = right - Width(length);
        Text(right, line2, kGrey, VZ_TextRecord::kRightAligned, length, a + 1);
        const float parWidth = Width(GetUIString(kPanelTextPar)) + Width(par);
        // Centres par between the hole number and the length. With afterHole 150, lengthStart 230
        // and parWidth 30 it starts at 175.
        const float parX = (afterHole + lengthStart) / 2.0f - parWidth / 2.0f;
        Text(Text(parX, line2, kPanelBlack, 0, GetUIString(kPanelTextPar), a + 1), line2, kGrey, 0, par, a + 1);
    }
    if (golfer == nullptr) return;
    const WCHAR* name = golfer->GetName();
    float nameEnd = Text(X, line3, kPanelBlack, 0, name, a + 1);
    const size_t nameLength = std::char_traits<char16_t>::length(name);
    // BuildLines begins lines.name with this same name, so whatever follows at that index is the
    // bracketed score, drawn in grey. The split depends on the name staying first in that format.
    if (lines.name[nameLength] != 0) nameEnd = Text(nameEnd, line3, kGrey, 0, lines.name + nameLength, a + 1);
    if (lines.shot[0] == 0) {
        if (lines.right[0] != 0) Text(right, line3, kPanelBlack, VZ_TextRecord::kRightAligned, lines.right, a + 1);
        return;
    }
    if (lines.skins) {
        const float start = right - Width(lines.right);
        Text(right, line3, kGrey, VZ_TextRecord::kRightAligned, lines.right, a + 1);
        const float shotWidth = Width(GetUIString(kTextShot)) + Width(lines.shot);
        // With skins the value holds the right edge, and the shot is centred in the space left
        // between the name or score and that value.
        const float sx = (nameEnd + start) / 2.0f - shotWidth / 2.0f;
        Text(Text(sx, line3, kPanelBlack, 0, GetUIString(kTextShot), a + 1), line3, kGrey, 0, lines.shot, a + 1);
        return;
    }
    const float shotStart = right - Width(lines.shot);
    Text(right, line3, kGrey, VZ_TextRecord::kRightAligned, lines.shot, a + 1);
    // The label is right-aligned to where the number begins, so the pair ends at the right margin
    // however many digits the number has.
    Text(shotStart, line3, kPanelBlack, VZ_TextRecord::kRightAligned, GetUIString(kTextShot), a + 1);
}

// --- Swing information -----------------------------------------------------------------------------

VZ_UI_HudSwingInfo::VZ_UI_HudSwingInfo(VZ_HUD& hud)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.2f, UI::ScreenHeight() * 0.075f, u"", 3), m_xHUD(hud)
{
}

// Restarts the whole sequence from any state: a panel already on screen jumps back to the right
// edge and slides in again with a full hold time.
void VZ_UI_HudSwingInfo::Show()
{
    m_iState = kSlidingIn;
    m_fHoldTime = kHold;
    m_fSlideTime = kSlideIn;
}

// f is the panel's resting x and W the screen's width, the x at which it is just out of sight.
// Each call makes at most one change of state, and time left over at a change is dropped.
void VZ_UI_HudSwingInfo::UpdateSlide(float dt, float f, float W)
{
    switch (m_iState) {
    case kSlidingIn:
        m_fSlideTime -= dt;
        if (m_fSlideTime <= 0.0f) {
            m_iState = kShown;
            m_fSlideX = f;
        } else {
            // Linear in the time left: with f 800 and W 1024, half of kSlideIn remaining puts the
            // panel at 912.
            m_fSlideX = f + (W - f) * m_fSlideTime / kSlideIn;
        }
        break;
    case kShown:
        m_fSlideX = f;
        m_fHoldTime -= dt;
        if (m_fHoldTime <= 0.0f) {
            m_iState = kSlidingOut;
            m_fSlideTime = kSlideOut;
        }
        break;
    case kSlidingOut:
        m_fSlideTime -= dt;
        if (m_fSlideTime <= 0.0f) m_iState = kHidden;
        else m_fSlideX = W + (f - W) * 2.0f * m_fSlideTime;
        break;
    default:
        break;
    }
}

// The text must begin with the label, because VDraw skips the label's length to reach the value. A
// power of 0.85 at 45 m/s reads 45 m/s (85%), or 101 mph (85%) when the units option is not 1.
void VZ_UI_HudSwingInfo::FormatClubHeadText(WCHAR* out, size_t capacity) const
{
    const float power = m_xHUD.GetSwingPower() * 100.0f;
    const float speed = m_xHUD.GetSwingHeadSpeed();
    if (GetGameOptions().m_iUnits == 1)
        FormatWideBuffer(out, capacity, u"%s: %.0f m/s (%.0f%%) ", GetUIString(kTextClubHeadSpeed),
                         static_cast<double>(speed), static_cast<double>(power));
    else
        FormatWideBuffer(out, capacity, u"%s: %.0f mph (%.0f%%) ", GetUIString(kTextClubHeadSpeed),
                         static_cast<double>(speed * kMph), static_cast<double>(power));
}

void VZ_UI_HudSwingInfo::FormatBallSpeedText(WCHAR* out, size_t capacity) const
{
    const float speed = m_xHUD.GetSwingBallSpeed();
    if (GetGameOptions().m_iUnits == 1) FormatWideBuffer(out, capacity, u"%.0f m/s", static_cast<double>(speed));
    else FormatWideBuffer(out, capacity, u"%.0f mph", static_cast<double>(speed * kMph));
}

float VZ_UI_HudSwingInfo::GetClubHeadTextWidth() const
{
    WCHAR text[256];
    FormatClubHeadText(text, 256);
    return Width(text) + UI::ScreenWidth() * 0.009765625f;
}

void VZ_UI_HudSwingInfo::VDraw(int active, int layer)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const float i = SkinInset(), LH = LineHeight();
    const WCHAR* headLabel = GetUIString(kTextClubHeadSpeed);
    const WCHAR* ballLabel = GetUIString(kTextBallSpeed);
    const float wL = std::max(Width(headLabel), Width(ballLabel));
    WCHAR head[256], ball[64];
    FormatClubHeadText(head, 256);
    FormatBallSpeedText(ball, 64);
    // Points into head just behind the label, so it stays valid only as long as that buffer and
    // starts with the colon.
    const WCHAR* value = head + std::char_traits<char16_t>::length(headLabel);
    // Two text lines with a margin of two insets above and below them.
    h = 4.0f * i + 2.0f * LH;
    // The labels' column, the values and the capsule's round ends all inside the panel, which
    // stops a margin short of the screen's right edge.
    const float need = h + wL + 4.0f * i + std::max(Width(value), Width(ball));
    w = std::max(GetClubHeadTextWidth() + 2.0f * i, need);
    // The width has to be final here, since the resting place is measured back from the right
    // edge: 10 pixels short of it on a screen 1024 wide. A second draw in the same frame would
    // advance the slide twice.
    UpdateSlide(VZ_GameClock::GetFrameTime(), W - w - W * 0.009765625f, W);
    if (m_iState == kHidden) return;
    x = m_fSlideX;
    // On a screen 768 high the two fractions are 10 and 43 pixels, so the panel's bottom edge
    // stands 53 above the screen's.
    y = H - h - 0.013020833f * H - 0.055989582f * H;
    DrawSkinSplitCapsule(layer, x, y, w - h, h, wL);
    // The line between the label and value columns; labels end two insets left of it and values
    // begin two insets right of it, the 4 * i counted in need.
    const float c = x + h / 2.0f + wL;
    // Text centres vertically on the y it is given, hence the half line height.
    const float y1 = y + 2.0f * i + LH / 2.0f, y2 = y1 + LH;
    Text(c - 2.0f * i, y1, kPanelWhite, VZ_TextRecord::kRightAligned, headLabel, layer + 1);
    Text(c + 2.0f * i, y1, kPanelBlack, 0, value, layer + 1);
    Text(c - 2.0f * i, y2, kPanelWhite, VZ_TextRecord::kRightAligned, ballLabel, layer + 1);
    Text(c + 2.0f * i, y2, kPanelBlack, 0, ball, layer + 1);
}

}  // namespace VZR
