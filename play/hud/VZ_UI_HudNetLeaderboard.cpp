/*
 * Draws a board with a header for the current hole and one row per golfer, lowest score value
 * first. VDraw collects the ranking, sizes the panel from it and only then draws, and that order
 * has to hold because each step reads what the one before it stored. The round and its texts come
 * in through the view. Its callbacks may be left empty, so each use tests the callback first:
 * calling an empty std::function throws.
 */
#include "play/hud/VZ_UI_HudNetLeaderboard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/VZ_Language.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextRecord.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/core/VZ_UI_Screen.h"

namespace VZR {
namespace {

constexpr DWORD kBoardBlack = 0xFF000000u;
constexpr DWORD kBoardWhite = 0xFFFFFFFFu;

// A null language text becomes an empty string, since a std::u16string must not be built from a
// null pointer.
std::u16string BoardText(int id)
{
    const WCHAR* text = GetUIString(DWORD(id));
    return text ? std::u16string(text) : std::u16string();
}

// std::to_string yields only ASCII digits and a minus sign, so widening char by char loses
// nothing.
std::u16string BoardNumber(int n)
{
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// Zero counts as positive and gives +0; a negative number brings its own minus sign.
std::u16string Signed(int n)
{
    return (n >= 0 ? u"+" : u"") + BoardNumber(n);
}

int Font()
{
    return VZ_Rendering::GetDefaultFont();
}
float BoardWidth(const std::u16string& s)
{
    return VZ_Rendering::GetTextWidth(s.c_str(), Font(), 1.0f, 0.0f);
}

// When end is given it receives where the text stopped, which lets VDraw place the hole number
// straight after its label.
void Draw(float x, float y, DWORD flags, const std::u16string& s, int layer, VZ_Vector2* end = nullptr)
{
    VZ_Rendering::DrawText(end, x, y, kBoardBlack, flags, s.c_str(), layer, kBoardBlack, Font(), 1.0f, 1.0f);
}

void Fill(float x, float y, float w, float h, DWORD colour, int layer, VZ_Texture* texture = nullptr)
{
    VZ_Quad2D quad;
    quad.SetRect(x, y, w, h);
    quad.SetColour(colour);
    quad.iLayer = layer;
    quad.pxTexture = texture ? texture->GetTexture() : nullptr;
    VZ_Rendering::AddOpaqueQuad(quad, 0);
}

struct Measures {
    float W, H, b, m, g, header, row, s;
};

// On a 1024 x 768 screen b is 2 (1.92 rounded), m is 6, g is 4, the header 20, a row 40 and s, the
// picture's height, 32. Only b is rounded; the others may be fractions on other screens.
Measures Measure()
{
    Measures x;
    x.W = UI::ScreenWidth();
    x.H = UI::ScreenHeight();
    x.b = std::round(0.0025f * x.H);
    x.m = 6.0f / 1024.0f * x.W;
    x.g = 4.0f / 768.0f * x.H;
    x.header = 20.0f / 768.0f * x.H;
    x.row = 40.0f / 768.0f * x.H;
    x.s = x.row - 2.0f * x.g;
    return x;
}

int Scoring(const VZ_BaseGameModeData* round)
{
    return round ? round->Scoring : 0;
}

}  // namespace

DWORD VZ_UI_HudNetLeaderboard::PracticeAreaText(int kind)
{
    switch (kind) {
    case 1:
        return 1000993;  // "Driving Range"
    case 2:
        return 1000995;  // "Chipping Range"
    case 3:
        return 1000997;  // "Putting Range"
    default:
        return 1000378;  // "Hole"
    }
}

// The comparison is strict, as std::stable_sort requires: golfers on equal scores compare false
// both ways and so keep the round's order.
bool CompareGolferScores(const VZ_Golfer* a, const VZ_Golfer* b, int scoring)
{
    return a->GetScoreValue(scoring) < b->GetScoreValue(scoring);
}

VZ_UI_HudNetLeaderboard::VZ_UI_HudNetLeaderboard(VZ_NetLeaderboardView view)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, 10.0f, 10.0f, u"", kStyle), m_xView(std::move(view))
{
}

// The ranking holds bare pointers to golfers kept in the round's Players, so it is refilled at
// every draw and should not be relied on after that list changes. Without a round it ends up empty
// and the panel has no rows.
void VZ_UI_HudNetLeaderboard::CollectRanking()
{
    m_xRanking.clear();
    if (!m_xView.round) return;
    for (const auto& g : m_xView.round->Players) m_xRanking.push_back(g.get());
    const int scoring = Scoring(m_xView.round);
    std::stable_sort(m_xRanking.begin(), m_xRanking.end(),
                     [scoring](const VZ_Golfer* a, const VZ_Golfer* b) { return CompareGolferScores(a, b, scoring); });
}

std::u16string VZ_UI_HudNetLeaderboard::HeaderLength() const
{
    return m_xView.formatDistance ? m_xView.formatDistance(m_xView.holeLength, kLengthFlags) : std::u16string();
}

std::u16string VZ_UI_HudNetLeaderboard::NameLine(const VZ_Golfer& g) const
{
    std::u16string line = g.GetName();
    if (m_xView.hasHole && !OnPracticeArea() && m_xView.round) {
        WCHAR score[64] = {};
        g.GetScoreText(score, 64, *m_xView.round, m_xView.holeNumber);
        line += u" (" + std::u16string(score) + u")";
    }
    return line;
}

// ShotsTaken counts strokes already played, so a golfer with 3 is shown on stroke 4, but with 3 in
// brackets once he has holed out. The result is empty without a hole, on a practice area, or when
// hasBall says no; a missing hasBall counts as yes.
std::u16string VZ_UI_HudNetLeaderboard::StrokeLine(const VZ_Golfer& g) const
{
    if (!m_xView.hasHole || OnPracticeArea() || (m_xView.hasBall && !m_xView.hasBall(g))) return {};
    if (m_xView.holedOut && m_xView.holedOut(g))
        return BoardText(kHoleOutText) + u" (" + BoardNumber(g.ShotsTaken) + u")";
    return BoardText(kShotText) + u" " + BoardNumber(g.ShotsTaken + 1);
}

// Measures the golfers in m_xRanking, so CollectRanking must have run for the same view.
void VZ_UI_HudNetLeaderboard::FitSize()
{
    const Measures x = Measure();
    float widest = BoardWidth(BoardText(kHoleText) + u" " + BoardNumber(m_xView.holeNumber) + u" - " +
                              BoardText(kParText) + u" " + BoardNumber(m_xView.par) + u" - " + HeaderLength());
    const int scoring = Scoring(m_xView.round);
    for (const VZ_Golfer* g : m_xRanking) {
        widest = std::max(widest,
                          BoardWidth(std::u16string(g->GetName()) + u" (" + Signed(g->GetScoreValue(scoring)) + u")"));
        const bool green = m_xView.onGreen && m_xView.onGreen(*g);
        const float pin = m_xView.distanceToPin ? m_xView.distanceToPin(*g) : 0.0f;
        const std::u16string distance =
            m_xView.formatDistance ? m_xView.formatDistance(pin, green ? kOnGreenFlags : kOffGreenFlags) : u"";
        widest = std::max(widest,
                          BoardWidth(BoardText(kShotText) + u" " + BoardNumber(g->ShotsTaken + 1) + u" - " + distance));
    }
    // The three margins stand left of the picture, between picture and text, and right of the
    // text. At 1024 x 768 they and the picture take 18 + 25.6, so the panel outgrows its minimum
    // of 175 once a text is wider than 131.4.
    const float width = std::max(175.0f / 1024.0f * x.W, 3.0f * x.m + 0.8f * x.s + widest);
    // Four golfers at 768 high give 8 + 20 + 160 + 2 = 190.
    const float height = 2.0f * x.g + x.header + float(m_xRanking.size()) * x.row + x.b;
    w = width;
    h = height;
}

void VZ_UI_HudNetLeaderboard::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    CollectRanking();
    FitSize();
    VZ_UI_Dialog::VDraw(active, layer);
    const Measures M = Measure();
    const int a = layer;
    if (m_xView.hasHole) {
        const float top = y + M.g;
        if (OnPracticeArea()) {
            Draw(x + M.m + M.b, top, 0, BoardText(static_cast<int>(PracticeAreaText(m_xView.practiceKind))), a + 1);
        } else {
            VZ_Vector2 end{};
            Draw(x + M.m + M.b, top, 0, BoardText(kHoleText), a + 1, &end);
            Draw(end.x, top, 0, u" " + BoardNumber(m_xView.holeNumber), a + 1, &end);
            const float left = end.x;
            const std::u16string length = HeaderLength();
            const float right = x + w - M.m - M.b;
            Draw(right, top, VZ_TextRecord::kRightAligned, length, a + 1);
            const std::u16string par = BoardText(kParText) + u" " + BoardNumber(m_xView.par);
            // Par is centred in the gap between the hole number's end and the length's start: with
            // left 160, right 300 and a length 40 wide, the middle is 210.
            const float mid = 0.5f * (left + right - BoardWidth(length));
            Draw(mid - 0.5f * BoardWidth(par), top, 0, par, a + 1);
        }
    }
    // The rows start below the header's space even when no hole filled it, matching FitSize, which
    // counts that space regardless.
    float Y = y + M.g + M.header;
    const float line = GetFontLineHeight(Font());
    for (const VZ_Golfer* g : m_xRanking) {
        if (g == m_xView.current) Fill(x + M.b, Y, w - 2.0f * M.b, M.row - M.b, kBoardWhite, a + 3);
        if (VZ_Texture* picture = m_xView.picture ? m_xView.picture(*g) : nullptr) {
            const float px = x + M.m + 1.0f, py = Y + M.g + 1.0f, pw = 0.8f * M.s - 2.0f, ph = M.s - 2.0f;
            Fill(px, py, pw, ph, kBoardWhite, a + 1, picture);
            // The black quad reaches b beyond the picture on each side and lies one layer behind
            // it, which leaves a visible frame.
            Fill(px - M.b, py - M.b, pw + 2.0f * M.b, ph + 2.0f * M.b, kBoardBlack, a + 2);
        }
        // The text column does not depend on whether a picture was found, so the names line up in
        // all rows.
        const float tx = x + M.m + 0.8f * M.s + M.m;
        Draw(tx, Y + M.b, 0, NameLine(*g), a);
        const std::u16string stroke = StrokeLine(*g);
        if (!stroke.empty()) Draw(tx, Y + M.b + line, 0, stroke, a);
        Y += M.row;
    }
}

}  // namespace VZR
