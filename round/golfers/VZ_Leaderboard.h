// Leaderboard order: the golfers of a round ranked by score, with shared positions for equal
// scores ("competition ranking": -2, -2, 0 stand 1, 1, 3).
//
// A list is a plain vector of entries owned by its caller; entries borrow the golfers, which
// stay owned by the round set-up and must outlive the list. Main thread only.
#pragma once

#include <vector>

namespace VZR {

class IVZ_GolferRound;
class VZ_Golfer;

struct VZ_LeaderboardEntry {
    int Position = 0;             // 1-based
    int Tied = 0;                 // 1 when another golfer has the same score
    VZ_Golfer* Golfer = nullptr;  // borrowed
    int Score = 0;                // the golfer's VZ_Golfer::GetScoreValue in the round
};

using VZ_LeaderboardList = std::vector<VZ_LeaderboardEntry>;

// True when a higher score ranks first for this scoring type: Stableford (1), modified
// Stableford (2), match play (3) and skins (4). Stroke play and unknown types rank low first.
bool LeaderboardRanksDescending(int scoring);

// Rebuilds the list: one entry per golfer of the round's players, in that order, scored by
// VZ_Golfer::GetScoreValue in the round (a challenge by its balls: nearest the pin ascending,
// longest drive descending), then ordered and ranked.
void SortGolfersForLeaderboard(VZ_LeaderboardList& list, const IVZ_GolferRound& round);

// Orders entries whose scores are already filled in (stable: equal scores keep their order)
// and assigns positions and tie marks.
void RankLeaderboard(VZ_LeaderboardList& list, bool descending);

// True when the golfer's entry stands at position 1 (tied first places count); false when the
// golfer has no entry or the list is empty.
bool IsFirst(const VZ_LeaderboardList& list, const VZ_Golfer* golfer);

// Builds a leaderboard of the round and asks IsFirst.
bool IsWinner(const IVZ_GolferRound& round, const VZ_Golfer* golfer);

}  // namespace VZR
