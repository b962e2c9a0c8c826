#include "round/golfers/VZ_PlayerDataStats.h"

#include <gtest/gtest.h>

#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {
namespace {

const WCHAR kCourse[] = u"Links";

struct ResultCase {
    int par;
    int strokes;
    INT VZ_PlayerDataStatsFields::*counter;
};

TEST(PlayerStats, HoleResults) {
    const ResultCase cases[] = {
        {3, 1, &VZ_PlayerDataStatsFields::HolesInOne},
        {5, 1, &VZ_PlayerDataStatsFields::HolesInOne},
        {5, 2, &VZ_PlayerDataStatsFields::Albatrosses},  // not an eagle
        {4, 2, &VZ_PlayerDataStatsFields::Eagles},
        {5, 3, &VZ_PlayerDataStatsFields::Eagles},
        {3, 2, &VZ_PlayerDataStatsFields::Birdies},
        {4, 4, &VZ_PlayerDataStatsFields::Pars},
        {5, 6, &VZ_PlayerDataStatsFields::Bogeys},
        {3, 5, &VZ_PlayerDataStatsFields::DoubleBogeys},
        {4, 9, &VZ_PlayerDataStatsFields::DoubleBogeys},
    };
    for (const ResultCase& c : cases) {
        VZ_Golfer g(VZ_Golfer::kTypeComputer);
        g.ShotsTaken = c.strokes;
        VZ_PlayerDataStats stats;
        stats.HoleResult(&g, {1, c.par, kCourse});
        EXPECT_EQ(stats.*c.counter, 1) << "par " << c.par << " in " << c.strokes;
        int results = stats.HolesInOne + stats.Albatrosses + stats.Eagles + stats.Birdies +
                      stats.Pars + stats.Bogeys + stats.DoubleBogeys;
        EXPECT_EQ(results, 1);
        EXPECT_EQ(stats.HolesPlayed(), 1);
    }
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    g.ShotsTaken = 4;
    VZ_PlayerDataStats stats;
    stats.HoleResult(&g, {2, 4, kCourse});
    stats.HoleResult(&g, {-2, 4, kCourse});  // practice area
    stats.HoleResult(nullptr, {2, 4, kCourse});
    EXPECT_EQ(stats.Par4Holes, 1);
    EXPECT_EQ(stats.Par4Strokes, 4);
}

TEST(PlayerStats, ShotStats) {
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    VZ_PlayerDataStats stats;
    const VZ_StatsHole hole{5, 4, kCourse};

    // Drive of 230 m carry, 245 m in all.
    g.SelectClub(VZ_Golfer::kClubDriver, false);
    g.ShotsTaken = 1;
    stats.ShotStats(&g, hole, {false, false, 230.0f, 245.0f});
    EXPECT_EQ(stats.Drives, 1);
    EXPECT_FLOAT_EQ(stats.LongestDrive, 230.0f);
    EXPECT_EQ(stats.LongestDriveHole, 5);
    EXPECT_EQ(Platform::WideCompare(stats.LongestDriveCourse, kCourse), 0);

    // Approach onto the green with the second stroke: in regulation.
    g.SelectClub(11, false);
    g.ShotsTaken = 2;
    stats.ShotStats(&g, hole, {false, true, 140.0f, 150.0f});
    EXPECT_EQ(stats.GreensInReg, 1);

    // A holed putt of 6 m for a birdie: the hole counts, no scramble (the green was hit).
    g.GreenInReg = 1;
    g.SelectClub(VZ_Golfer::kClubPutter, false);
    g.ShotsTaken = 3;
    stats.ShotStats(&g, hole, {true, true, 0.0f, 6.0f});
    EXPECT_EQ(stats.Birdies, 1);
    EXPECT_EQ(stats.Par4Holes, 1);
    EXPECT_EQ(stats.Putts, 1);
    EXPECT_FLOAT_EQ(stats.LongestPutt, 6.0f);
    EXPECT_FLOAT_EQ(stats.LongestChipIn, 0.0f);
    EXPECT_EQ(stats.Scrambles, 0);
    EXPECT_EQ(stats.Shots, 3);
    EXPECT_FLOAT_EQ(stats.TotalDistance, 401.0f);

    // A chip-in for par without hitting the green in regulation: a scramble.
    VZ_PlayerDataStats chip;
    VZ_Golfer h(VZ_Golfer::kTypeComputer);
    h.SelectClub(14, false);
    h.ShotsTaken = 4;
    chip.ShotStats(&h, hole, {true, false, 12.0f, 15.0f});
    EXPECT_FLOAT_EQ(chip.LongestChipIn, 15.0f);
    EXPECT_EQ(chip.LongestChipInHole, 5);
    EXPECT_EQ(chip.Scrambles, 1);
    EXPECT_EQ(chip.Pars, 1);
    EXPECT_EQ(chip.Putts, 0);
}

TEST(PlayerStats, RoundStats) {
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    VZ_PlayerDataStats stats;
    EXPECT_EQ(stats.BestRound, VZ_PlayerDataStats::kNoBestRound);
    g.StrokePlayScore = 3;
    stats.RoundStats(&g, true, false, false);
    EXPECT_EQ(stats.Rounds, 1);
    EXPECT_EQ(stats.BestRound, 3);  // the first round sets it
    g.StrokePlayScore = -1;
    stats.RoundStats(&g, true, true, true);
    EXPECT_EQ(stats.BestRound, -1);
    EXPECT_EQ(stats.RoundTotal, 2);
    EXPECT_EQ(stats.OnlineRounds, 1);
    EXPECT_EQ(stats.OnlineWins, 1);
    stats.RoundStats(&g, false, true, true);  // not the whole course
    EXPECT_EQ(stats.Rounds, 2);
    EXPECT_EQ(stats.OnlineRounds, 1);
}

}  // namespace
}  // namespace VZR
