#include "round/golfers/VZ_PlayerDataStats.h"

#include <gtest/gtest.h>

#include "foundation/VZ_Language.h"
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

namespace VZR {
namespace {

std::u16string Metres(float metres, int flags) {
    return Platform::FormatWide(u"%.1f m/%d", static_cast<double>(metres), flags);
}

std::u16string Label(DWORD id) {
    return GetUIString(id);
}

TEST(PlayerStats, TextListOfANewProfile) {
    VZ_PlayerDataStats stats;
    std::vector<std::u16string> lines;
    stats.FillTextList(lines, Metres);
    // No rounds, drive, putt or chip-in: those lines are left out.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], Label(1001246) + u":\t0");
    EXPECT_EQ(lines[1], Label(1001247) + u":\t0");
    EXPECT_EQ(lines[2], Label(1000629) + u":\t0");
    EXPECT_EQ(lines[9], Label(1000643) + u":\t0.0");  // zero divisor shows 0.0
    EXPECT_EQ(lines[12], Label(1001250) + u":\t0.0 %");
    EXPECT_EQ(lines[15], Label(1000640) + u":\t0.0 m/3");
}

TEST(PlayerStats, TextListWithRecords) {
    VZ_PlayerDataStats stats;
    stats.Rounds = 2;
    stats.BestRound = -3;
    stats.RoundTotal = 1;
    stats.Par4Holes = 4;
    stats.Par4Strokes = 18;
    stats.Birdies = 1;
    stats.LongestDrive = 250.0f;
    stats.DriveTotal = 400.0f;
    stats.Drives = 2;
    stats.LongestDriveHole = 7;
    Platform::WideCopy(stats.LongestDriveCourse, 128, u"Links");
    stats.LongestPutt = 9.5f;
    stats.Putts = 6;
    stats.LongestChipIn = 12.0f;
    stats.LongestChipInHole = 2;
    Platform::WideCopy(stats.LongestChipInCourse, 128, u"Dunes");
    stats.Scrambles = 1;
    stats.GreensInReg = 2;
    stats.OnlineRounds = 4;
    stats.OnlineWins = 1;
    std::vector<std::u16string> lines;
    stats.FillTextList(lines, Metres);
    ASSERT_EQ(lines.size(), 16u + 2u + 3u + 3u + 1u);
    EXPECT_EQ(lines[2], Label(1001248) + u":\t" + Platform::FormatWide(GetUIString(1000488), 3));
    EXPECT_EQ(lines[3], Label(1001249) + u":\t" + Label(1000499));  // 1 / 2 truncates to par
    EXPECT_EQ(lines[12], Label(1000644) + u":\t4.5");
    EXPECT_EQ(lines[14], Label(1000625) + u":\t250.0 m/7");
    EXPECT_EQ(lines[15], u"\t(Links " + Label(1000378) + u" 7)");
    EXPECT_EQ(lines[16], Label(1000642) + u":\t200.0 m/7");
    EXPECT_EQ(lines[19], Label(1001253) + u":\t1.5");
    EXPECT_EQ(lines[20], Label(1000628) + u":\t12.0 m/3 (Dunes " + Label(1000378) + u" 2)");
    EXPECT_EQ(lines[21], Label(1001250) + u":\t25.0 %");
    EXPECT_EQ(lines[22], Label(1001251) + u":\t25.0 %");
    EXPECT_EQ(lines[23], Label(1001252) + u":\t50.0 %");
}

}  // namespace
}  // namespace VZR
