// The golfer's score as shown on the HUD, the scorecard and the leaderboards.
#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/IVZ_GolferRound.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {

namespace {

// GetMatchText passes these ids to GetUIString, so the words come from the language table and only
// the numbers and the dash are built here.
constexpr int kTextUp = 1000846;
constexpr int kTextDown = 1000847;
constexpr int kTextAllSquare = 1001239;
constexpr int kTextDormie = 1001130;

}  // namespace

// The buffer is emptied before the challenge check, so a challenge round shows nothing rather than
// the caller's old text. Only match play uses currentHole.
void VZ_Golfer::GetScoreText(WCHAR* out, size_t capacity, const IVZ_GolferRound& round, int currentHole) const
{
    if (!out || capacity == 0) {
        return;
    }
    out[0] = 0;
    if (round.GetChallenge() != IVZ_GolferRound::kChallengeNone) {
        return;
    }
    switch (round.GetScoring()) {
    case IVZ_GolferRound::kScoringStroke:
        if (StrokePlayScore == 0) {
            Platform::WideCopy(out, capacity, u"E");
        } else {
            // The plus flag writes the sign of an over-par score too: 3 gives "+3" and -2 gives
            // "-2". Zero is taken out above because it would print as "+0".
            Platform::FormatWideBuffer(out, capacity, u"%+d", StrokePlayScore);
        }
        break;
    case IVZ_GolferRound::kScoringStableford:
    case IVZ_GolferRound::kScoringModifiedStableford:
        Platform::FormatWideBuffer(out, capacity, u"%d", StablefordScore);
        break;
    case IVZ_GolferRound::kScoringSkins:
        Platform::FormatWideBuffer(out, capacity, u"%d", SkinsScore);
        break;
    case IVZ_GolferRound::kScoringMatch:
        GetMatchText(out, capacity, round, currentHole);
        break;
    default:
        Platform::WideCopy(out, capacity, u"0");
        break;
    }
}

// The opponent is the first golfer in the round's list other than this one, so any further players
// do not affect the text.
void VZ_Golfer::GetMatchText(WCHAR* out, size_t capacity, const IVZ_GolferRound& round, int currentHole) const
{
    const VZ_Golfer* opponent = nullptr;
    for (const auto& golfer : round.GetPlayers()) {
        if (golfer.get() != this) {
            opponent = golfer.get();
            break;
        }
    }
    if (!opponent) {
        Platform::FormatWideBuffer(out, capacity, u"%d", MatchPlayScore);
        return;
    }
    const int difference = MatchPlayScore - opponent->MatchPlayScore;
    if (difference == 0) {
        Platform::WideCopy(out, capacity, GetUIString(kTextAllSquare));
    } else {
        // The word carries the sign, so the number is made positive: scores of 2 against 4 give
        // -2, shown as "2 Down".
        const int holes = difference > 0 ? difference : -difference;
        Platform::FormatWideBuffer(out, capacity, u"%d %s", holes, GetUIString(difference > 0 ? kTextUp : kTextDown));
    }
    // The suffix follows the lead already in the buffer, and is dropped once the round is over,
    // when no holes remain to play.
    if (IsDormie(round, currentHole) && !round.IsRoundOver()) {
        Platform::WideAppend(out, capacity, u" - ");
        Platform::WideAppend(out, capacity, GetUIString(kTextDormie));
    }
}

}  // namespace VZR
