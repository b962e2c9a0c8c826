/*
 * Checks the leaderboard through real rounds and through hand-filled lists. The parameterised
 * cases build a round with chosen scores, sort it and compare golfer, position and tie mark rank
 * by rank. The other tests cover the winner queries and re-ranking one list in both directions.
 */
#include "round/golfers/VZ_Leaderboard.h"

#include <gtest/gtest.h>

#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {
namespace {

// Holds a round and borrowed pointers to its golfers in the order they were added, so a test can
// name a golfer by index after sorting. The pointers hold only while round keeps its golfers.
struct Board {
    VZ_BaseGameModeData round;
    std::vector<VZ_Golfer*> golfers;

    Board(int scoring, const std::vector<int>& scores)
    {
        round.Scoring = scoring;
        for (int score : scores) {
            auto g = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
            // The same number goes into all four score fields, so a case can change the scoring
            // type without caring which field is read.
            g->StrokePlayScore = score;
            g->StablefordScore = score;
            g->MatchPlayScore = score;
            g->SkinsScore = score;
            // The raw pointer has to be taken before the move below empties g.
            golfers.push_back(g.get());
            round.AddGolfer(std::move(g));
        }
    }
};

struct RankCase {
    const char* name;
    int scoring;
    std::vector<int> scores;     // in players order
    std::vector<int> order;      // players index by rank
    std::vector<int> positions;  // by rank
    std::vector<int> tied;       // by rank
};

class LeaderboardOrder : public ::testing::TestWithParam<RankCase> {};

TEST_P(LeaderboardOrder, RanksWithSharedPositions)
{
    const RankCase& c = GetParam();
    Board board(c.scoring, c.scores);
    VZ_LeaderboardList list;
    SortGolfersForLeaderboard(list, board.round);
    ASSERT_EQ(list.size(), c.order.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // order maps a rank to an index in players order; equal scores must keep that order
        // because the sort is stable.
        EXPECT_EQ(list[i].Golfer, board.golfers[static_cast<size_t>(c.order[i])]) << i;
        EXPECT_EQ(list[i].Position, c.positions[i]) << i;
        EXPECT_EQ(list[i].Tied, c.tied[i]) << i;
        EXPECT_EQ(list[i].Score, c.scores[static_cast<size_t>(c.order[i])]);
    }
}

// In StablefordHighFirst, 7, 9, 7, 3 sorts to 9, 7, 7, 3: player 1 leads, players 0 and 2 share
// position 2, and player 3 stands fourth.
INSTANTIATE_TEST_SUITE_P(
    Scoring, LeaderboardOrder,
    ::testing::Values(RankCase{"StrokePlay", 0, {0, -2, -2}, {1, 2, 0}, {1, 1, 3}, {1, 1, 0}},
                      RankCase{"OneGolfer", 0, {5}, {0}, {1}, {0}},
                      RankCase{"StablefordHighFirst", 1, {7, 9, 7, 3}, {1, 0, 2, 3}, {1, 2, 2, 4}, {0, 1, 1, 0}},
                      RankCase{"ModifiedStableford", 2, {-1, 4}, {1, 0}, {1, 2}, {0, 0}},
                      RankCase{"MatchPlay", 3, {1, 2}, {1, 0}, {1, 2}, {0, 0}},
                      RankCase{"SkinsAllTied", 4, {2, 2, 2}, {0, 1, 2}, {1, 1, 1}, {1, 1, 1}},
                      RankCase{"UnknownScoringLowFirst", 9, {0, 0}, {0, 1}, {1, 1}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Leaderboard, Winners)
{
    Board board(0, {-2, -2, 0});
    EXPECT_TRUE(IsWinner(board.round, board.golfers[0]));
    EXPECT_TRUE(IsWinner(board.round, board.golfers[1]));  // tied first counts
    EXPECT_FALSE(IsWinner(board.round, board.golfers[2]));
    EXPECT_TRUE(board.round.IsRoundWinner(board.golfers[1]));

    VZ_LeaderboardList empty;
    EXPECT_FALSE(IsFirst(empty, board.golfers[0]));
    // Never added to the round, so IsFirst runs through the whole list without a match.
    VZ_Golfer stranger(VZ_Golfer::kTypeComputer);
    VZ_LeaderboardList list;
    SortGolfersForLeaderboard(list, board.round);
    EXPECT_FALSE(IsFirst(list, &stranger));
}

TEST(Leaderboard, ChallengeDirections)
{
    // Nearest the pin ranks the smaller distance first, longest drive the larger.
    VZ_LeaderboardList list(3);
    const int scores[] = {2500, 1200, 2500};
    for (size_t i = 0; i < 3; ++i) list[i].Score = scores[i];
    // Ascending gives 1200, 2500, 2500 at positions 1, 2, 2. Ranking the same list again
    // descending gives 1, 1, 3, so old positions and tie marks must be overwritten.
    RankLeaderboard(list, false);
    EXPECT_EQ(list[0].Score, 1200);
    EXPECT_EQ(list[1].Position, 2);
    EXPECT_EQ(list[2].Position, 2);
    RankLeaderboard(list, true);
    EXPECT_EQ(list[0].Score, 2500);
    EXPECT_EQ(list[0].Position, 1);
    EXPECT_EQ(list[1].Tied, 1);
    EXPECT_EQ(list[2].Position, 3);
    EXPECT_EQ(list[2].Tied, 0);
}

}  // namespace
}  // namespace VZR
