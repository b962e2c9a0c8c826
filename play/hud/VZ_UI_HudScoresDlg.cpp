#include "play/hud/VZ_UI_HudScoresDlg.h"

#include "play/hud/VZ_HudDialogDraw.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextRecord.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/golfers/VZ_HoleScore.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {
using HudDialog::Number;
using HudDialog::Text;

namespace {

constexpr uint32_t kScoresStyle = 19;
constexpr int kHeaderFont = 3;
constexpr int kCellFont = 2;
constexpr DWORD kScoresEdge = 0xF0FFFFFFu;
constexpr DWORD kScoresBlack = 0xFF000000u;
constexpr DWORD kScoresWhite = 0xFFFFFFFFu;

constexpr int kPreviousText = 1001131;
constexpr int kNextText = 1001132;
constexpr int kContinueText = 1000120;
constexpr int kScoreCardText = 1000787;
constexpr int kHoleText = 1000378;
constexpr int kTotalText = 1000384;
constexpr int kNetText = 1001141;
constexpr int kParText = 1000499;
constexpr int kLengthText = 1000164;
constexpr int kYardsText = 303;
constexpr int kMetresText = 305;
constexpr int kSkinsText = 1001164;
constexpr int kScoreText = 1000790;

int OnPrevious(int, void* data, int)
{
    static_cast<VZ_UI_HudScoresDlg*>(data)->OnPreviousPlayer();
    return 1;
}
int OnNext(int, void* data, int)
{
    static_cast<VZ_UI_HudScoresDlg*>(data)->OnNextPlayer();
    return 1;
}

// Text centred in a cell: the area starts 2 pixels in and 3 down, C wide and r - 4 high.
void CellText(float cx, float cy, float cw, float ch, const std::u16string& text, DWORD colour, int layer)
{
    VZ_Rendering::DrawTextInRect(nullptr, VZ_Vector2(cx + 2.0f, cy + 3.0f), VZ_Vector2(cw, ch - 4.0f), colour,
                                 VZ_TextRecord::kShadow, text.c_str(), layer, kCellFont);
}

}  // namespace

std::function<VZ_ScorecardHole(int, const VZ_Golfer&)> CourseScorecardHoles(const VZ_Course2& course,
                                                                            const VZ_BaseGameModeData& round)
{
    return [&course, &round](int number, const VZ_Golfer& golfer) {
        VZ_ScorecardHole out;
        if (const VZ_Hole* hole = course.FindHole(number)) {
            out.exists = true;
            out.par = hole->GetPar();
            out.length = hole->GetLength(golfer.PlayerTeeValid ? golfer.PlayerTeeNumber : round.Tee);
        }
        return out;
    };
}

VZ_UI_HudScoresDlg::Layout VZ_UI_HudScoresDlg::ComputeLayout(const std::vector<int>& courseHoles, float H)
{
    Layout out;
    int lo = 0, hi = 0;
    for (int n : courseHoles) {
        if (n <= 0) continue;
        lo = lo == 0 ? n : std::min(lo, n);
        hi = std::max(hi, n);
    }
    if (lo == 0) return out;
    out.first = 9 * ((lo - 1) / 9) + 1;
    out.blocks = (hi - 1) / 9 - (lo - 1) / 9 + 1;
    const float available = 412.0f / 768.0f * H;
    const int n = out.blocks;
    const float scale = n == 1 ? 0.4f : n == 2 ? 0.7f : 1.0f;
    out.rowHeight = available / static_cast<float>(6 * (n - 1) + 5) * scale;
    out.margin = (available - (5.0f * n * out.rowHeight + (n - 1) * out.rowHeight)) / 2.0f * scale;
    return out;
}

bool VZ_UI_HudScoresDlg::ResultCell(int scoring, int numShots, int parRel, int matchPts, int skinsPts, Cell* out)
{
    constexpr DWORD kRed = 0xE0FF0000u, kYellow = 0xE0FFFF00u, kGreen = 0xE000FF00u, kCyan = 0xE000FFFFu,
                    kPlain = 0xE0FFFFFFu, kBlue = 0xE00000FFu, kPurple = 0xE0800080u, kGrey = 0xE0303030u;
    *out = Cell{};
    const auto byPar = [&](bool stableford) {
        switch (parRel) {
        case -4:
            out->colour = stableford ? kRed : kGrey;
            break;
        case -3:
            out->colour = kYellow, out->text = kScoresBlack;
            break;
        case -2:
            out->colour = kGreen, out->text = kScoresBlack;
            break;
        case -1:
            out->colour = kCyan, out->text = kScoresBlack;
            break;
        case 0:
            out->colour = kPlain, out->text = kScoresBlack;
            break;
        case 1:
            out->colour = kBlue;
            break;
        case 2:
            out->colour = stableford ? kGrey : kPurple;
            break;
        default:
            out->colour = kGrey;
            break;
        }
    };
    switch (scoring) {
    case VZ_BaseGameModeData::kScoringStableford:
    case VZ_BaseGameModeData::kScoringModifiedStableford:
        out->value = GetStablefordPoints(scoring, parRel);
        byPar(true);
        break;
    case VZ_BaseGameModeData::kScoringMatch:
        out->value = matchPts;
        out->colour = matchPts == 1 ? kRed : matchPts == 0 ? kPlain : kGrey;
        if (matchPts == 0) out->text = kScoresBlack;
        break;
    case VZ_BaseGameModeData::kScoringSkins:
        out->value = skinsPts;
        out->colour = skinsPts > 0 ? kRed : kGrey;
        break;
    default:
        out->value = numShots;
        if (numShots == 1) out->colour = kRed;  // a hole in one
        else byPar(false);
        break;
    }
    return true;
}

VZ_UI_HudScoresDlg::VZ_UI_HudScoresDlg(VZ_ScorecardView view, float timeOut)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.913f, UI::ScreenHeight() * 0.78125f, u"", kScoresStyle),
      m_xView(std::move(view)), m_pxShown(m_xView.shown), m_fTimeLeft(timeOut)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    if (m_xView.round && m_xView.round->Players.size() > 1) {
        AddChild(new VZ_UI_Button(x + 0.02f * W, y + 0.65f * H, 0.15f * W, 0.05f * H, kPreviousText, &OnPrevious, 0,
                                  this, 0));
        AddChild(new VZ_UI_Button(x + 0.742f * W, y + 0.65f * H, 0.15f * W, 0.05f * H, kNextText, &OnNext, 0, this, 0));
    }
}

void VZ_UI_HudScoresDlg::Step(int direction)
{
    if (!m_xView.round) return;
    const auto& players = m_xView.round->Players;
    const int n = static_cast<int>(players.size());
    for (int i = 0; i < n; ++i) {
        if (players[static_cast<size_t>(i)].get() != m_pxShown) continue;
        m_pxShown = players[static_cast<size_t>((i + direction + n) % n)].get();
        return;
    }
}

void VZ_UI_HudScoresDlg::OnNextPlayer()
{
    Step(1);
}
void VZ_UI_HudScoresDlg::OnPreviousPlayer()
{
    Step(-1);
}

int VZ_UI_HudScoresDlg::VUpdate()
{
    if (m_fTimeLeft != kNoTimeOut) {
        m_fTimeLeft -= VZ_GameClock::GetRawFrameTime();
        if (m_fTimeLeft < 0.0f) {
            VZ_UI_DlgOkCancel::VOnOk();
            return 0;
        }
        if (okButton) {
            const std::u16string text =
                Text(kContinueText) + u" - " + Number(static_cast<int>(std::lround(m_fTimeLeft)));
            okButton->VSetText(text.c_str());
        }
    }
    return VZ_UI_DlgOkCancel::VUpdate();
}

void VZ_UI_HudScoresDlg::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    HudDialog::DrawBackdrop(x, y, w, h, layer);
    VDrawChildren(active, layer);

    const std::u16string header = m_xView.courseName + u" " + Text(kScoreCardText);
    VZ_Rendering::DrawText(nullptr, x + 85.0f / 1024.0f * W, y + 15.0f / 768.0f * H, 0xFFA7B2C4u, 0, header.c_str(),
                           layer + 1, 0xFFA7B2C4u, kHeaderFont, 1.0f, 1.0f);
    if (m_pxShown) {
        const float ph = 75.0f / 768.0f * H, pw = 0.8f * ph;
        const float px = x + 15.0f / 1024.0f * W, py = y + 15.0f / 768.0f * H;
        if (VZ_Texture* picture = m_xView.picture ? m_xView.picture(*m_pxShown) : nullptr) {
            DrawUIFrame(px, py, pw, ph, layer, kScoresEdge);
            VZ_Quad2D quad;
            quad.Initialise();
            quad.SetRect(px, py, pw - 2.0f, ph - 2.0f);
            quad.SetUVCorners(0.0f, 0.0f, 1.0f, 1.0f);
            quad.SetColour(kScoresWhite);
            quad.pxTexture = picture->GetTexture();
            quad.iLayer = layer + 3;
            VZ_Rendering::AddOpaqueQuad(quad, 0);
        }
        VZ_Rendering::DrawText(nullptr, x + 85.0f / 1024.0f * W, y + 50.0f / 768.0f * H, kScoresWhite, 0,
                               m_pxShown->GetName(), layer + 1, kScoresWhite, kHeaderFont, 1.0f, 1.0f);
    }
    DrawCard(layer);
}

void VZ_UI_HudScoresDlg::DrawCard(int layer) const
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const Layout l = ComputeLayout(m_xView.courseHoles, H);
    if (l.blocks == 0 || !m_pxShown) return;
    const float left = x + 15.0f / 1024.0f * W;
    const float width = w - 2.0f * 15.0f / 1024.0f * W;
    float top = y + 110.0f / 768.0f * H + l.margin;
    int runningPar = 0, runningLength = 0, runningResult = 0;
    for (int k = 0; k < l.blocks; ++k) {
        DrawNine(left, top, width, l.rowHeight, l.first + 9 * k, layer, &runningPar, &runningLength, &runningResult);
        top += 6.0f * l.rowHeight;
    }
}

void VZ_UI_HudScoresDlg::DrawNine(float left, float top, float width, float R, int f, int layer, int* runningPar,
                                  int* runningLength, int* runningResult) const
{
    const float C = width / 12.0f, r = 5.0f * R / 4.0f, height = 5.0f * R;
    const auto cellX = [&](int column) { return left + C * static_cast<float>(column); };
    const auto rowY = [&](int row) { return top + r * static_cast<float>(row); };
    DrawUIFrame(left, top, width, height, layer, kScoresEdge);
    for (int c = 1; c < 12; ++c) DrawUIVerticalEdge(cellX(c), top, top + height, layer, kScoresEdge);
    for (int row = 1; row < 4; ++row) DrawUIHorizontalEdge(left, left + width, rowY(row), layer, kScoresEdge);
    DrawUISolid(left, rowY(0), left + width, rowY(1), 0xC0FFFFFFu, layer + 3);
    DrawUISolid(left, rowY(1), left + width, rowY(2), 0xC0B0BCD0u, layer + 3);
    DrawUISolid(left, rowY(2), left + width, rowY(3), 0xF0B0BCD0u, layer + 3);

    const int textLayer = layer + 1;
    const int scoring = m_xView.round ? m_xView.round->Scoring : 0;
    CellText(cellX(0), rowY(0), C, r, Text(kHoleText), kScoresBlack, textLayer);
    CellText(cellX(10), rowY(0), C, r, Text(kTotalText), kScoresBlack, textLayer);
    CellText(cellX(11), rowY(0), C, r, Text(kNetText), kScoresBlack, textLayer);
    CellText(cellX(0), rowY(1), C, r, Text(kParText), kScoresBlack, textLayer);
    const std::u16string unit = Text(m_xView.distanceSetting == 1 ? kMetresText : kYardsText);
    const std::u16string lengthLabel = Text(kLengthText) + u" (" + unit + u")";
    CellText(cellX(0) + 4.0f, rowY(2), C - 8.0f, r, lengthLabel, kScoresBlack, textLayer);
    CellText(cellX(0), rowY(3), C, r, Text(scoring == VZ_BaseGameModeData::kScoringSkins ? kSkinsText : kScoreText),
             kScoresWhite, textLayer);

    const auto distance = [&](int metres) {
        return m_xView.formatDistance ? m_xView.formatDistance(static_cast<float>(metres), 0) : Number(metres);
    };
    int par = 0, length = 0, result = 0;
    for (int i = 0; i < 9; ++i) {
        const int number = f + i;
        const float cx = cellX(1 + i);
        CellText(cx, rowY(0), C, r, Number(number), kScoresBlack, textLayer);
        const VZ_ScorecardHole hole = m_xView.hole ? m_xView.hole(number, *m_pxShown) : VZ_ScorecardHole{};
        if (!hole.exists) continue;
        par += hole.par;
        CellText(cx, rowY(1), C, r, Number(hole.par), kScoresBlack, textLayer);
        const int metres = static_cast<int>(std::lround(hole.length));
        length += metres;
        CellText(cx, rowY(2), C, r, distance(metres), kScoresBlack, textLayer);
        const VZ_HoleScore* score = m_pxShown->FindHoleScore(number);
        Cell cell;
        if (!score || !ResultCell(scoring, score->NumShots, score->ParRel, score->MatchPlayPts, score->SkinsPts, &cell))
            continue;
        result += cell.value;
        DrawUISolid(cx + 1.0f, rowY(3), cx + 1.0f + C, rowY(3) + r - 1.0f, cell.colour, layer + 3);
        CellText(cx, rowY(3), C, r, Number(cell.value), cell.text, textLayer);
    }
    *runningPar += par;
    *runningLength += length;
    *runningResult += result;
    CellText(cellX(10), rowY(1), C, r, Number(par), kScoresBlack, textLayer);
    CellText(cellX(11), rowY(1), C, r, Number(*runningPar), kScoresBlack, textLayer);
    CellText(cellX(10), rowY(2), C, r, distance(length), kScoresBlack, textLayer);
    CellText(cellX(11), rowY(2), C, r, distance(*runningLength), kScoresBlack, textLayer);
    CellText(cellX(10), rowY(3), C, r, Number(result), kScoresWhite, textLayer);
    CellText(cellX(11), rowY(3), C, r, Number(*runningResult), kScoresWhite, textLayer);
}

}  // namespace VZR
