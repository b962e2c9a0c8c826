/*
 * Ranks the golfers of a round by score. SortGolfersForLeaderboard rebuilds the caller's list from
 * the round, picks the sort direction and hands over to RankLeaderboard, which sorts and then
 * assigns shared positions. IsWinner runs that whole path on a temporary list, while IsFirst only
 * reads positions already assigned and so needs a ranked list.
 */
#include "round/golfers/VZ_Leaderboard.h"

#include <algorithm>

#include "round/golfers/IVZ_GolferRound.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {

bool LeaderboardRanksDescending(int scoring)
{
    // A range test, so it relies on the four constants from Stableford to skins staying
    // consecutive.
    return scoring >= IVZ_GolferRound::kScoringStableford && scoring <= IVZ_GolferRound::kScoringSkins;
}

void RankLeaderboard(VZ_LeaderboardList& list, bool descending)
{
    std::stable_sort(list.begin(), list.end(),
                     [descending](const VZ_LeaderboardEntry& a, const VZ_LeaderboardEntry& b) {
                         // Both comparisons are strict, as std::stable_sort requires; >= or <=
                         // would break its ordering contract.
                         return descending ? a.Score > b.Score : a.Score < b.Score;
                     });
    // Equal scores sit next to each other now; each run shares the position of its first
    // entry, and the next score stands one place further per entry before it.
    size_t first = 0;
    // With -2, -2, 0 the first run is entries 0 and 1, both at position 1 and tied; first then
    // becomes 2, giving position 3, not tied.
    while (first < list.size()) {
        size_t end = first + 1;
        while (end < list.size() && list[end].Score == list[first].Score) {
            ++end;
        }
        const int tied = (end - first > 1) ? 1 : 0;
        for (size_t i = first; i < end; ++i) {
            list[i].Position = static_cast<int>(first) + 1;
            list[i].Tied = tied;
        }
        first = end;
    }
}

void SortGolfersForLeaderboard(VZ_LeaderboardList& list, const IVZ_GolferRound& round)
{
    list.clear();
    list.reserve(round.GetPlayers().size());
    for (const auto& golfer : round.GetPlayers()) {
        VZ_LeaderboardEntry entry;
        entry.Golfer = golfer.get();
        entry.Score = golfer->GetScoreValue(round);
        list.push_back(entry);
    }
    // The nearest ball to the pin first, the longest drive first.
    const int challenge = round.GetChallenge();
    // A challenge overrides the scoring type.
    const bool descending = challenge == IVZ_GolferRound::kChallengeNone
                                ? LeaderboardRanksDescending(round.GetScoring())
                                : challenge == IVZ_GolferRound::kChallengeLongestDrive;
    RankLeaderboard(list, descending);
}

bool IsFirst(const VZ_LeaderboardList& list, const VZ_Golfer* golfer)
{
    for (const VZ_LeaderboardEntry& entry : list) {
        if (entry.Golfer == golfer) {
            return entry.Position == 1;
        }
    }
    return false;
}

bool IsWinner(const IVZ_GolferRound& round, const VZ_Golfer* golfer)
{
    VZ_LeaderboardList list;
    SortGolfersForLeaderboard(list, round);
    return IsFirst(list, golfer);
}

}  // namespace VZR
