// The HUD's two centred message lines: the result of a shot, the score name of a holed ball,
// the challenges' records and the hole caption.
#include <cwchar>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "foundation/VZ_DistanceText.h"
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

namespace VZR {

using Platform::FormatWideBuffer;

namespace {

// The six ids after this one hold the other score names in the order of GetScoreNameIndex, which
// is added to this id to pick the text. Keep the run unbroken and in step with that method.
constexpr DWORD kTextHoleInOne = 1000480;
constexpr DWORD kTextOverPar = 1000487;
constexpr DWORD kTextUnderPar = 1000488;
constexpr DWORD kTextOutOfBounds = 1000477;
constexpr DWORD kTextWaterHazard = 1000478;
constexpr DWORD kTextHazard = 1000479;
constexpr DWORD kTextGimmie = 1000554;
constexpr DWORD kTextToGo = 1000502;
constexpr DWORD kTextDistanceHit = 1001099;
constexpr DWORD kTextPoints = 1001128;
constexpr DWORD kTextOnePoint = 1001129;
constexpr DWORD kTextPersonalBest = 1001224;
constexpr DWORD kTextNewPersonalBest = 1001225;
constexpr DWORD kTextMissedFairway = 1001223;
constexpr DWORD kTextHoleOut = 1000475;
constexpr DWORD kTextPar = 1000499;
constexpr DWORD kTextHole = 1000500;
constexpr float kInch = 0.0254f;
constexpr uint32_t kTextShadow = VZ_TextRecord::kShadow;

const VZ_Hole* CurrentHole()
{
    const VZ_Course2* course = VZ_GolfBall::GetContext().m_pxCourse;
    return course != nullptr ? course->GetCurrentHole() : nullptr;
}

// A null text gives an empty line. The text goes through "%s", so a percent sign in it is not read
// as a format. The destination must hold kMessageLength characters, the golfer's history lines
// included.
void Copy(WCHAR* out, const WCHAR* in)
{
    FormatWideBuffer(out, VZ_HUD::kMessageLength, u"%s", in != nullptr ? in : u"");
}

}  // namespace

// The text is written to the member m_szDistance, which the next call overwrites, so use or copy
// it before formatting another distance.
const WCHAR* VZ_HUD::FormatDistance(float metres, int flags) const
{
    return FormatDistanceText(m_szDistance, 64, metres, flags, GetGameOptions().m_iUnits);
}

// Works in a buffer of its own, so a distance held in m_szDistance survives the call.
void VZ_HUD::FormatDistanceToGo(WCHAR* out, size_t capacity, float metres, int flags, int units)
{
    // In imperial units a ball 0.02 m from the pin reads as under one inch; from 0.0254 m up the
    // normal formatting takes over.
    if (units == kUnitsImperial && metres < kInch) {
        FormatWideBuffer(out, capacity, u"< 1\" %s", GetUIString(kTextToGo));
        return;
    }
    WCHAR distance[64];
    FormatDistanceText(distance, 64, metres, flags, units);
    FormatWideBuffer(out, capacity, u"%s %s", distance, GetUIString(kTextToGo));
}

void VZ_HUD::SetMessageLines(const WCHAR* line1, const WCHAR* line2)
{
    Copy(m_szMessage1, line1);
    Copy(m_szMessage2, line2);
}

// Returns 0 to 6 for a score with a name of its own and 7 for the rest, which the caller words
// from the difference. Four strokes on a par 5 give -1 and index 2.
int VZ_HUD::GetScoreNameIndex(int* difference) const
{
    const VZ_Golfer* golfer = CurrentGolfer();
    const VZ_Hole* hole = CurrentHole();
    const int strokes = golfer != nullptr ? golfer->ShotsTaken : 0;
    *difference = strokes - (hole != nullptr ? hole->GetPar() : 0);
    // Tested before the difference: one stroke on a par 3 is also two under and would otherwise
    // take index 1.
    if (strokes == 1) return 0;
    switch (*difference) {
    case -2:
        return 1;
    case -1:
        return 2;
    case 0:
        return 3;
    case 1:
        return 4;
    case 2:
        return 5;
    case 3:
        return 6;
    default:
        return 7;
    }
}

// Each kind of play fills the lines by its own tests, first match wins. Both lines are emptied
// first, so a branch that sets only one leaves the other blank.
void VZ_HUD::BuildResultMessage()
{
    m_uFlags |= kFlagMessages;
    m_szMessage1[0] = m_szMessage2[0] = 0;
    VZ_Golfer* golfer = CurrentGolfer();
    VZ_GolfBall* ball = CurrentBall();
    if (golfer == nullptr || ball == nullptr) return;
    if (m_xRound.IsReplayPlaying()) {
        const WCHAR *line1 = nullptr, *line2 = nullptr;
        // A replay shows the messages it is given and returns before the copy into the golfer's
        // ShotHistory at the end, so that history stays untouched.
        if (m_xRound.GetReplayMessages(&line1, &line2)) SetMessageLines(line1, line2);
        return;
    }
    const int units = GetGameOptions().m_iUnits;
    const bool holed = ball->BallInCup != 0;
    const int kind = m_xRound.GetPlayKind();
    float record = 0.0f;
    if (kind == VZ_HUDRound::kPlayNearestPin) {
        const float pin = ball->DistanceToPin();
        if (holed) {
            Copy(m_szMessage1, GetUIString(kTextHoleInOne));
        } else if (ball->BallInWater != 0) {
            // A lost ball is no result: it says where it went.
            Copy(m_szMessage1, GetUIString(kTextWaterHazard));
        } else if (ball->IsOutOfBounds()) {
            Copy(m_szMessage1, GetUIString(kTextOutOfBounds));
        } else if (!m_xRound.GetChallengeRecord(golfer, &record) || pin < record) {
            // Reached with no record yet or with a strictly nearer ball; equalling the record
            // falls to the branch below. The record is compared only when GetChallengeRecord has
            // returned true.
            Copy(m_szMessage1, GetUIString(kTextNewPersonalBest));
            Copy(m_szMessage2, FormatDistance(pin, 25));
        } else {
            FormatDistanceToGo(m_szMessage1, kMessageLength, pin, 25, units);
            FormatWideBuffer(m_szMessage2, kMessageLength, u"%s %s", GetUIString(kTextPersonalBest),
                             record == 0.0f ? GetUIString(kTextHoleOut) : FormatDistance(record, 25));
        }
    } else if (kind == VZ_HUDRound::kPlayLongestDrive) {
        const float hit = ball->DistanceFromLastHit();
        if (holed) {
            Copy(m_szMessage1, GetUIString(kTextHoleInOne));
        } else if (!ball->IsOnFairway() && !ball->IsOnGreen()) {
            // Off both fairway and green the drive is not compared with the record, though its
            // length is still shown.
            Copy(m_szMessage1, GetUIString(kTextMissedFairway));
            Copy(m_szMessage2, FormatDistance(hit, 17));
        } else if (!m_xRound.GetChallengeRecord(golfer, &record) || hit > record) {
            Copy(m_szMessage1, GetUIString(kTextNewPersonalBest));
            Copy(m_szMessage2, FormatDistance(hit, 17));
        } else {
            Copy(m_szMessage1, FormatDistance(hit, 17));
            FormatWideBuffer(m_szMessage2, kMessageLength, u"%s %s", GetUIString(kTextPersonalBest),
                             record == 0.0f ? GetUIString(kTextHoleOut) : FormatDistance(record, 17));
        }
    } else if (!holed || kind == VZ_HUDRound::kPlayPractice) {
        // Practice comes here even with the ball in the cup, so it never gets a score name. The
        // ball's troubles are tested before the distance, which would otherwise hide them.
        if (ball->BallInWater != 0) {
            Copy(m_szMessage1, GetUIString(kTextWaterHazard));
        } else if (ball->IsInHazard()) {
            Copy(m_szMessage1, GetUIString(kTextHazard));
        } else if (ball->IsOutOfBounds()) {
            Copy(m_szMessage1, GetUIString(kTextOutOfBounds));
        } else if (ball->IsWithinGimmieDistance()) {
            Copy(m_szMessage1, GetUIString(kTextGimmie));
        } else {
            const float pin = ball->DistanceToPin();
            FormatDistanceToGo(m_szMessage1, kMessageLength, pin, 17, units);
            // With nothing left to go, the line just written is withdrawn. The hit distance below
            // may still fill the second line, which goes into the history but is not drawn under
            // an empty first line.
            if (holed || pin == 0.0f) {
                m_uFlags &= ~kFlagMessages;
                m_szMessage1[0] = 0;
            }
            const float hit = ball->DistanceFromLastHit();
            if (hit > 0.0f)
                FormatWideBuffer(m_szMessage2, kMessageLength, u"%s %s", GetUIString(kTextDistanceHit),
                                 FormatDistance(hit, 17));
        }
    } else {
        int difference = 0;
        const int index = GetScoreNameIndex(&difference);
        const VZ_BaseGameModeData* mode = m_xRound.GetModeData();
        // Without mode data the hole is worded as stroke play.
        const int scoring = mode != nullptr ? mode->Scoring : VZ_BaseGameModeData::kScoringStroke;
        if (scoring == VZ_BaseGameModeData::kScoringStableford ||
            scoring == VZ_BaseGameModeData::kScoringModifiedStableford) {
            // Points scoring comes before the score names, so a hole in one shows its points here.
            const int points = GetStablefordPoints(scoring, difference);
            if (points == 1) Copy(m_szMessage1, GetUIString(kTextOnePoint));
            else FormatWideBuffer(m_szMessage1, kMessageLength, GetUIString(kTextPoints), points);
        } else if (index < 7) {
            // Level par is index 3, so its text is id 1000483.
            Copy(m_szMessage1, GetUIString(kTextHoleInOne + static_cast<DWORD>(index)));
        } else if (difference < 0) {
            // Three or more under par (not in one): the strokes under par, never a negative
            // "over par".
            FormatWideBuffer(m_szMessage1, kMessageLength, GetUIString(kTextUnderPar), -difference);
        } else {
            FormatWideBuffer(m_szMessage1, kMessageLength, GetUIString(kTextOverPar), difference);
        }
    }
    // Done after the branches have finished, so the history holds the final lines, a withdrawn one
    // as empty.
    Copy(golfer->ShotHistory.HudMsg1, m_szMessage1);
    Copy(golfer->ShotHistory.HudMsg2, m_szMessage2);
}

void VZ_HUD::SetHoleCaption()
{
    m_uFlags |= kFlagMessages;
    m_szMessage1[0] = m_szMessage2[0] = 0;
    const VZ_Hole* hole = CurrentHole();
    if (hole == nullptr) return;
    // A hole with a negative number is captioned by its kind alone, with no par or length.
    if (hole->m_iNumber < 0) {
        Copy(m_szMessage1, GetUIString(VZ_PlayLayer::GetHoleKindText(hole)));
        return;
    }
    FormatWideBuffer(m_szMessage1, kMessageLength, u"%s %d", GetUIString(kTextHole), hole->m_iNumber);
    const VZ_Golfer* golfer = CurrentGolfer();
    const VZ_BaseGameModeData* mode = m_xRound.GetModeData();
    // The golfer's own tee, when valid, overrides the mode's; with neither, the length is measured
    // from tee 1.
    int tee = mode != nullptr ? mode->Tee : 1;
    if (golfer != nullptr && golfer->PlayerTeeValid != 0) tee = golfer->PlayerTeeNumber;
    FormatWideBuffer(m_szMessage2, kMessageLength, u"%s %d - %s", GetUIString(kTextPar), hole->GetPar(),
                     FormatDistance(hole->GetLength(tee), 3));
}

// Goes by the text alone and does not test kFlagMessages. An empty first line suppresses the
// second as well.
void VZ_HUD::DrawMessageLines(int layer)
{
    if (m_szMessage1[0] == 0) return;
    const VZ_FontTable& fonts = VZ_Rendering::GetFontTable();
    const float w = VZ_Rendering::GetTextWidth(m_szMessage1, 2, 1.0f, 0.0f);
    // Font 2 exists only when the table has three fonts or more; otherwise the height is 0 and
    // both rules fall on the text's own y.
    const float h2 = fonts.GetCount() >= 3 ? GetFontLineHeight(2) : 0.0f;
    const float x = VGetScreenWidth() / 2.0f;
    // On a screen 720 high with a line height of 30 this is 405, with the rules at 390 and 420.
    const float y1 = VGetScreenHeight() / 2.0f + 1.5f * h2;
    VZ_Rendering::DrawText(nullptr, x, y1, 0xC0FFFFFF, 13, m_szMessage1, layer + 1, 0xC0FFFFFF, 2, 1.0f, 1.0f);
    // Rules above and below the line, fading out from its middle.
    auto rule = [&](float y, DWORD outer, DWORD inner) {
        VZ_Quad2D quad;
        quad.Initialise();
        quad.iLayer = layer + 1;
        // Each rule is two quads meeting at the centre, the second with its colours mirrored. Text
        // 200 wide gets 160 on either side, 320 in all.
        quad.SetRect(x - 0.8f * w, y, 0.8f * w, 1.0f);
        quad.SetCornerColours(outer, inner, inner, outer);
        VZ_Rendering::AddQuad(quad, 1);
        quad.SetRect(x, y, 0.8f * w, 1.0f);
        quad.SetCornerColours(inner, outer, outer, inner);
        VZ_Rendering::AddQuad(quad, 1);
    };
    rule(y1 - h2 / 2.0f, 0x204B6797, 0xFFFFFFFF);
    rule(y1 + h2 / 2.0f, 0x20FFFFFF, 0xFF4B6797);
    if (m_szMessage2[0] == 0) return;
    const float y2 = y1 + 1.5f * GetFontLineHeight(0);
    VZ_Rendering::DrawText(nullptr, x, y2, 0xC0FFFFFF, 13, m_szMessage2, layer + 1, 0xC0FFFFFF, 0, 1.0f, 1.0f);
}

}  // namespace VZR
