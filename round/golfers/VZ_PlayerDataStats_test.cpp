/*
 * Checks how a VZ_PlayerDataStats record grows from shots, holes and rounds, and how FillTextList
 * turns it into text lines. Some tests call HoleResult, ShotStats and RoundStats directly with
 * hand-set golfer values. Others go through PlayHole, which plays scripted strokes in the order
 * CountStroke and then ShotStats, carrying the ball's lie from one stroke to the next. The text
 * tests run on the VZ_TestLanguage fixture, because labels are looked up by id, and they pass
 * their own distance formatter.
 */
#include "round/golfers/VZ_PlayerDataStats.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_Golfer.h"
#include "resources/VZ_TestLanguage.h"

namespace VZR {
namespace {

const WCHAR kCourse[] = u"Links";

// The member pointer lets one table row name the counter that must rise, so a single loop body can
// check every kind of result.
struct ResultCase {
    int par;
    int strokes;
    INT VZ_PlayerDataStatsFields::*counter;
};

TEST(PlayerStats, HoleResults)
{
    // A single stroke is a hole in one whatever the par, so a par 5 in 1 is not filed by its four
    // under. A par 5 in 2 is three under, an albatross. DoubleBogeys takes everything from two
    // over upwards: 5 on a par 3, and also 9 on a par 4.
    const ResultCase cases[] = {
        {3, 1, &VZ_PlayerDataStatsFields::HolesInOne},   {5, 1, &VZ_PlayerDataStatsFields::HolesInOne},
        {5, 2, &VZ_PlayerDataStatsFields::Albatrosses},  // not an eagle
        {4, 2, &VZ_PlayerDataStatsFields::Eagles},       {5, 3, &VZ_PlayerDataStatsFields::Eagles},
        {3, 2, &VZ_PlayerDataStatsFields::Birdies},      {4, 4, &VZ_PlayerDataStatsFields::Pars},
        {5, 6, &VZ_PlayerDataStatsFields::Bogeys},       {3, 5, &VZ_PlayerDataStatsFields::DoubleBogeys},
        {4, 9, &VZ_PlayerDataStatsFields::DoubleBogeys},
    };
    for (const ResultCase& c : cases) {
        VZ_Golfer g(VZ_Golfer::kTypeComputer);
        g.ShotsTaken = c.strokes;
        // A fresh record for each case, so the expected count is exactly 1.
        VZ_PlayerDataStats stats;
        stats.HoleResult(&g, {1, c.par, kCourse});
        EXPECT_EQ(stats.*c.counter, 1) << "par " << c.par << " in " << c.strokes;
        // The sum proves that no second counter rose as well. A par 3 in 1 is also two under, for
        // example, and must not count as an eagle too.
        int results = stats.HolesInOne + stats.Albatrosses + stats.Eagles + stats.Birdies + stats.Pars + stats.Bogeys +
                      stats.DoubleBogeys;
        EXPECT_EQ(results, 1);
        EXPECT_EQ(stats.HolesPlayed(), 1);
    }
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    g.ShotsTaken = 4;
    VZ_PlayerDataStats stats;
    stats.HoleResult(&g, {2, 4, kCourse});
    stats.HoleResult(&g, {-2, 4, kCourse});  // practice area
    stats.HoleResult(nullptr, {2, 4, kCourse});
    // Just the first of the three calls counts. A negative hole number and a null golfer each
    // leave the record alone, otherwise Par4Holes would be 2 or 3.
    EXPECT_EQ(stats.Par4Holes, 1);
    EXPECT_EQ(stats.Par4Strokes, 4);
}

TEST(PlayerStats, ShotStats)
{
    // The three shots share this golfer and record, so the totals checked at the end depend on
    // every shot before them.
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    VZ_PlayerDataStats stats;
    const VZ_StatsHole hole{5, 4, kCourse};

    // Drive of 230 m carry, 245 m in all.
    g.SelectClub(VZ_Golfer::kClubDriver, false);
    g.ShotsTaken = 1;
    stats.ShotStats(&g, hole, {false, false, 230.0f, 245.0f});
    EXPECT_EQ(stats.Drives, 1);
    // The longest drive takes the carry, the third value of the shot, and not the 245 m total.
    EXPECT_FLOAT_EQ(stats.LongestDrive, 230.0f);
    EXPECT_EQ(stats.LongestDriveHole, 5);
    EXPECT_EQ(Platform::WideCompare(stats.LongestDriveCourse, kCourse), 0);

    // Approach onto the green with the second stroke: in regulation.
    g.SelectClub(11, false);
    // Regulation leaves two putts: on a par 4 the ball must be on the green after 4 - 2 = 2
    // strokes.
    g.ShotsTaken = 2;
    stats.ShotStats(&g, hole, {false, true, 140.0f, 150.0f});
    EXPECT_EQ(stats.GreensInReg, 1);

    // A holed putt of 6 m for a birdie: the hole counts, no scramble (the green was hit).
    g.GreenInReg = 1;
    g.SelectClub(VZ_Golfer::kClubPutter, false);
    g.ShotsTaken = 3;
    stats.ShotStats(&g, hole, {true, true, 0.0f, 6.0f});
    // The holed flag makes ShotStats book the hole result itself. Three strokes on a par 4 are one
    // under, and no separate HoleResult call is needed.
    EXPECT_EQ(stats.Birdies, 1);
    EXPECT_EQ(stats.Par4Holes, 1);
    EXPECT_EQ(stats.Putts, 1);
    EXPECT_FLOAT_EQ(stats.LongestPutt, 6.0f);
    // A shot holed with the putter is a putt, so the chip-in record stays at zero.
    EXPECT_FLOAT_EQ(stats.LongestChipIn, 0.0f);
    EXPECT_EQ(stats.Scrambles, 0);
    EXPECT_EQ(stats.Shots, 3);
    // The distance sums the shots' totals, not their carries: 245 + 150 + 6 = 401.
    EXPECT_FLOAT_EQ(stats.TotalDistance, 401.0f);

    // A chip-in for par without hitting the green in regulation: a scramble.
    VZ_PlayerDataStats chip;
    VZ_Golfer h(VZ_Golfer::kTypeComputer);
    h.SelectClub(14, false);
    h.ShotsTaken = 4;
    chip.ShotStats(&h, hole, {true, false, 12.0f, 15.0f});
    // Unlike the longest drive, a chip-in is measured by the total distance, 15 m, not the 12 m
    // carry.
    EXPECT_FLOAT_EQ(chip.LongestChipIn, 15.0f);
    EXPECT_EQ(chip.LongestChipInHole, 5);
    EXPECT_EQ(chip.Scrambles, 1);
    EXPECT_EQ(chip.Pars, 1);
    EXPECT_EQ(chip.Putts, 0);
}

// One hole as the round plays it: each stroke is counted when struck (with where the ball lay),
// then the statistics see where it stopped.
struct PlayedShot {
    int club;
    bool onGreen;  // where the ball stopped
    bool holed;
};

// The last two fields are the expected counters. PlayHole reads just the par and the shots.
struct PlayedHole {
    const char* name;
    int par;
    std::vector<PlayedShot> shots;
    int greensInReg;
    int scrambles;
};

// Clears the golfer's per-hole state but not the statistics, so repeated calls with the same
// objects add up to a round.
void PlayHole(VZ_Golfer& g, VZ_PlayerDataStats& stats, const PlayedHole& hole)
{
    g.ShotsTaken = 0;
    g.GreenInReg = 0;
    bool onGreen = false;
    for (const PlayedShot& shot : hole.shots) {
        g.SelectClub(shot.club, true);
        // CountStroke needs the lie before the stroke, while ShotStats needs the place where the
        // ball stopped. For on, putt, holed putt the lies passed here are false, true, true.
        g.CountStroke({hole.par, onGreen});
        stats.ShotStats(&g, {3, hole.par, kCourse}, {shot.holed, shot.onGreen, 10.0f, 10.0f});
        onGreen = shot.onGreen;
    }
}

TEST(PlayerStats, OneGreenInRegulationPerHoleAndScramblesOnlyWithout)
{
    constexpr int kIron = 11;
    constexpr int kWedge = 14;
    constexpr int kPutter = VZ_Golfer::kClubPutter;
    const PlayedShot off{kIron, false, false};
    const PlayedShot on{kIron, true, false};
    const PlayedShot putt{kPutter, true, false};
    const PlayedShot holedPutt{kPutter, true, true};
    const PlayedShot chipIn{kWedge, false, true};
    // The green must be reached in par minus two strokes: 1, 2 or 3 for par 3, 4 or 5. Holing out
    // from off the green within that number counts too, as in the eagle row. A green left and
    // reached again counts once. A scramble is par or better without the green in regulation, so
    // on in three with two putts, 5 on a par 4, is none.
    const PlayedHole holes[] = {
        {"par 4 on in two, two putts", 4, {off, on, putt, holedPutt}, 1, 0},
        {"par 4 driven, putt stays on the green, holed", 4, {on, putt, holedPutt}, 1, 0},
        {"par 4 on in two, three putts", 4, {off, on, putt, putt, holedPutt}, 1, 0},
        {"par 4 on in three, one putt", 4, {off, off, on, holedPutt}, 0, 1},
        {"par 4 chipped in for par", 4, {off, off, off, chipIn}, 0, 1},
        {"par 4 chipped in for eagle", 4, {off, chipIn}, 1, 0},
        {"par 4 on in three, two putts", 4, {off, off, on, putt, holedPutt}, 0, 0},
        {"par 3 on in one, two putts", 3, {on, putt, holedPutt}, 1, 0},
        {"par 3 missed, chip and putt", 3, {off, on, holedPutt}, 0, 1},
        {"par 5 on in two, off again, back on", 5, {off, on, off, on, holedPutt}, 1, 0},
        {"par 5 on in four, one putt", 5, {off, off, off, on, holedPutt}, 0, 1},
    };
    for (const PlayedHole& hole : holes) {
        VZ_Golfer g(VZ_Golfer::kTypeComputer);
        VZ_PlayerDataStats stats;
        PlayHole(g, stats, hole);
        EXPECT_EQ(stats.GreensInReg, hole.greensInReg) << hole.name;
        EXPECT_EQ(stats.Scrambles, hole.scrambles) << hole.name;
        EXPECT_EQ(stats.HolesPlayed(), 1) << hole.name;
    }
}

TEST(PlayerStats, RoundStats)
{
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    VZ_PlayerDataStats stats;
    // Lower scores are better, so the empty record holds a marker that even a first round over par
    // replaces.
    EXPECT_EQ(stats.BestRound, VZ_PlayerDataStats::kNoBestRound);
    g.StrokePlayScore = 3;
    stats.RoundStats(&g, true, false, false);
    EXPECT_EQ(stats.Rounds, 1);
    EXPECT_EQ(stats.BestRound, 3);  // the first round sets it
    g.StrokePlayScore = -1;
    stats.RoundStats(&g, true, true, true);
    EXPECT_EQ(stats.BestRound, -1);
    // The total sums the scores against par: 3 + (-1) = 2.
    EXPECT_EQ(stats.RoundTotal, 2);
    EXPECT_EQ(stats.OnlineRounds, 1);
    EXPECT_EQ(stats.OnlineWins, 1);
    stats.RoundStats(&g, false, true, true);  // not the whole course
    // An unfinished course adds neither a round nor an online round, although both online flags
    // are set.
    EXPECT_EQ(stats.Rounds, 2);
    EXPECT_EQ(stats.OnlineRounds, 1);
}

}  // namespace
}  // namespace VZR

namespace VZR {
namespace {

// Prints the flags behind the slash, so the expected lines also pin which flags FillTextList
// passes for each distance.
std::u16string Metres(float metres, int flags)
{
    return Platform::FormatWide(u"%.1f m/%d", static_cast<double>(metres), flags);
}

std::u16string Label(DWORD id)
{
    return GetUIString(id);
}

using PlayerStatsText = VZ_TestLanguage;

TEST_F(PlayerStatsText, TextListOfANewProfile)
{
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
    // The lines above look up their labels the same way as the code under test, so a wrong string
    // could match itself. These literals pin the text.
    EXPECT_EQ(lines[0], u"Number of holes played:\t0");
    EXPECT_EQ(lines[14], u"Greens in regulation:\t0.0 %");
}

// A round of the holes above: never more greens in regulation than holes.
TEST_F(PlayerStatsText, GreensInRegulationOfARoundReadAsAShare)
{
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    VZ_PlayerDataStats stats;
    const PlayedShot on{11, true, false};
    const PlayedShot off{11, false, false};
    const PlayedShot putt{VZ_Golfer::kClubPutter, true, false};
    const PlayedShot holed{VZ_Golfer::kClubPutter, true, true};
    // The two trailing zeros are expected counters that nothing reads in this test.
    PlayHole(g, stats, {"driven", 4, {on, putt, holed}, 0, 0});
    PlayHole(g, stats, {"on in two", 4, {off, on, putt, holed}, 0, 0});
    PlayHole(g, stats, {"on in three", 4, {off, off, on, holed}, 0, 0});
    PlayHole(g, stats, {"on in four", 4, {off, off, off, on, putt, holed}, 0, 0});
    std::vector<std::u16string> lines;
    stats.FillTextList(lines, Metres);
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[0], u"Number of holes played:\t4");
    // Counted from the end, because the optional record lines shift the indices in front. Only the
    // third hole is a scramble, on in three and holed in four: 1 of 4 holes is 25 %. The first two
    // holes hit the green in regulation: 2 of 4 is 50 %.
    EXPECT_EQ(lines[lines.size() - 3], u"Scramble:\t25.0 %");
    EXPECT_EQ(lines[lines.size() - 2], u"Greens in regulation:\t50.0 %");
}

TEST_F(PlayerStatsText, TextListWithRecords)
{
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
    // The 16 lines of an empty profile, plus 2 for rounds, 3 for drives, 3 for putts and 1 for the
    // chip-in.
    ASSERT_EQ(lines.size(), 16u + 2u + 3u + 3u + 1u);
    // The score of -3 is passed to the format string as 3, without its sign.
    EXPECT_EQ(lines[2], Label(1001248) + u":\t" + Platform::FormatWide(GetUIString(1000488), 3));
    EXPECT_EQ(lines[3], Label(1001249) + u":\t" + Label(1000499));  // 1 / 2 truncates to par
    // 18 strokes on 4 holes give 4.5.
    EXPECT_EQ(lines[12], Label(1000644) + u":\t4.5");
    EXPECT_EQ(lines[14], Label(1000625) + u":\t250.0 m/7");
    EXPECT_EQ(lines[15], u"\t(Links " + Label(1000378) + u" 7)");
    // The average drive, 400 m over 2 drives.
    EXPECT_EQ(lines[16], Label(1000642) + u":\t200.0 m/7");
    // 6 putts on 4 holes give 1.5 a hole.
    EXPECT_EQ(lines[19], Label(1001253) + u":\t1.5");
    EXPECT_EQ(lines[20], Label(1000628) + u":\t12.0 m/3 (Dunes " + Label(1000378) + u" 2)");
    EXPECT_EQ(lines[21], Label(1001250) + u":\t25.0 %");
    EXPECT_EQ(lines[22], Label(1001251) + u":\t25.0 %");
    EXPECT_EQ(lines[23], Label(1001252) + u":\t50.0 %");
}

}  // namespace
}  // namespace VZR
