// One finished hole on a golfer's card.
//
// Appended by the hole-end scoring (VZ_BaseGameModeData::ScoreHole) and by the saved-game
// reader; owned by the golfer's HoleScores list. Plain values, no invariants.
#pragma once

namespace VZR {

struct VZ_HoleScore {
    int HoleNum = 0;       // hole number
    int TeeNum = 0;        // the round's tee setting when the hole was scored
    int NumShots = 0;      // strokes, penalties included
    int ParRel = 0;        // strokes - par
    int MatchPlayPts = 0;  // 1 won outright, 0 halved between two, -1 otherwise
    int SkinsPts = 0;      // skin value won on the hole, 0 otherwise
};

}  // namespace VZR
