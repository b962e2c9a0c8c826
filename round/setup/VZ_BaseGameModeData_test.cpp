/*
 * Checks the round's rules and bookkeeping against hand-worked results, without loading a course.
 * Most tests build a Round of computer golfers, feed strokes hole by hole through PlayHole into
 * ScoreHole, and then read the golfers' totals, their cards and the skins pot. Others set a few
 * fields on a bare VZ_BaseGameModeData and check one rule. The last tests go through real player
 * files: golfers are created from a saved profile, the round is ended, and the file is read back.
 * Tests that draw random values seed the generator first, so a failure repeats.
 */
#include "round/setup/VZ_BaseGameModeData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/VZ_Language.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_Environment.h"
#include "physics/VZ_TreeWindSink.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_Golfer.h"
#include "render/VZ_RenderTestSupport.h"
#include "round/golfers/VZ_RoundTestData.h"

namespace VZR {
namespace {

// Indexed by hole number minus 1, so hole 3 is the par 5. The expected scores in the card cases
// are worked out from these three values and change with them.
constexpr int kPars[3] = {4, 3, 5};

// A round of computer golfers (no files involved) over holes 1..3.
struct Round {
    // Owns the golfers. The raw pointers in golfers borrow from it and dangle once the data
    // removes or resets them, so a test must not follow them after Reset or RemoveGolfer.
    VZ_BaseGameModeData data;
    std::vector<VZ_Golfer*> golfers;

    // Hole lists are filled because the end of the round depends on them: hole 3 counts as the
    // last one only because nothing is selected after it. LocalID runs from 1, so a golfer's index
    // in golfers is LocalID - 1. The raw pointer has to be taken before AddGolfer receives the
    // ownership.
    Round(int players, int scoring)
    {
        data.Scoring = scoring;
        data.SelectedHoles = {1, 2, 3};
        data.CourseHoles = {1, 2, 3};
        for (int i = 0; i < players; ++i) {
            auto golfer = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
            golfer->LocalID = i + 1;
            golfers.push_back(golfer.get());
            data.AddGolfer(std::move(golfer));
        }
    }

    // Puts the given strokes on the golfers, scores the hole and clears the strokes again, so that
    // the next hole starts with nobody having struck. strokes needs an entry for each golfer, in
    // creation order rather than turn order, and hole must be 1 to 3; neither is checked.
    void PlayHole(int hole, const std::vector<int>& strokes)
    {
        for (size_t p = 0; p < golfers.size(); ++p) {
            golfers[p]->ShotsTaken = strokes[p];
        }
        data.ScoreHole(hole, kPars[hole - 1]);
        for (VZ_Golfer* golfer : golfers) {
            golfer->ShotsTaken = 0;
        }
    }
};

// One three-hole round with its expected result. The two tables are indexed in opposite ways:
// strokes by hole first, matchPts by player first. The length of stroke sets the number of
// golfers, so the other per-player lists must be just as long.
struct CardCase {
    const char* name;
    int scoring;
    std::vector<std::vector<int>> strokes;  // [hole][player]
    // The total relative to par, not the number of shots. For strokes 4, 2, 7 on pars 4, 3, 5 it
    // is 0 - 1 + 2 = 1, and the test expects the same number in ParRelativeScore.
    std::vector<int> stroke;                // StrokePlayScore per player
    std::vector<int> stableford;
    std::vector<int> match;
    std::vector<int> skins;
    // 1 for winning the hole alone, -1 for losing it. A tie for best gives 0 to everyone, even to
    // a golfer behind the tie, except that three level golfers each get -1.
    std::vector<std::vector<int>> matchPts;  // [player][hole] on the card
    int holeSkinValue;
    int skinsUnresolved;
    // Asked while the round is still running, so each entry reflects the standing after that hole
    // and not the final one.
    std::vector<bool> decided;  // IsMatchDecided after each hole
};

class ThreeHoleCards : public ::testing::TestWithParam<CardCase> {};

// Plays all three holes first and checks the totals and cards afterwards, because the totals build
// up over the round. Only the match decision is read between holes, since the next hole changes
// the standing it depends on.
TEST_P(ThreeHoleCards, ScoresEveryKind)
{
    const CardCase& c = GetParam();
    Round round(static_cast<int>(c.stroke.size()), c.scoring);
    for (int hole = 1; hole <= 3; ++hole) {
        round.PlayHole(hole, c.strokes[hole - 1]);
        EXPECT_EQ(round.data.IsMatchDecided(hole), c.decided[hole - 1]) << "after hole " << hole;
    }
    for (size_t p = 0; p < round.golfers.size(); ++p) {
        const VZ_Golfer& g = *round.golfers[p];
        // Adds the golfer's index to a failure message, as the same checks run for each golfer.
        SCOPED_TRACE(p);
        EXPECT_EQ(g.StrokePlayScore, c.stroke[p]);
        EXPECT_EQ(g.ParRelativeScore, c.stroke[p]);
        EXPECT_EQ(g.StablefordScore, c.stableford[p]);
        EXPECT_EQ(g.MatchPlayScore, c.match[p]);
        EXPECT_EQ(g.SkinsScore, c.skins[p]);
        // Has to stop the test when the card has the wrong length, because the loop below indexes
        // three entries unchecked.
        ASSERT_EQ(g.HoleScores.size(), 3u);
        int skinsOnCard = 0;
        for (int h = 0; h < 3; ++h) {
            const VZ_HoleScore& entry = g.HoleScores[static_cast<size_t>(h)];
            EXPECT_EQ(entry.HoleNum, h + 1);
            EXPECT_EQ(entry.TeeNum, 1);
            EXPECT_EQ(entry.NumShots, c.strokes[static_cast<size_t>(h)][p]);
            EXPECT_EQ(entry.ParRel, c.strokes[static_cast<size_t>(h)][p] - kPars[h]);
            EXPECT_EQ(entry.MatchPlayPts, c.matchPts[p][static_cast<size_t>(h)]) << "hole " << h + 1;
            skinsOnCard += entry.SkinsPts;
        }
        // The card and the running total must agree. In the carry-over case the winner's card
        // shows 3 skins, all from the last hole, and the total is 3 as well.
        EXPECT_EQ(skinsOnCard, c.skins[p]);
    }
    // The pot starts at 1 and grows by 1 on a hole nobody wins, unless that hole is the last. Two
    // ties and a win make 1, 2, 3, then 3 is paid and the pot returns to 1. Three ties make 1, 2,
    // 3 and leave it at 3, marked unresolved.
    EXPECT_EQ(round.data.HoleSkinValue, c.holeSkinValue);
    EXPECT_EQ(round.data.SkinsUnresolved, c.skinsUnresolved);
}

// Match points and skins are expected under each scoring kind used here, while Stableford points
// stay 0 outside kinds 1 and 2. A match is decided only under kind 3: in the first case a golfer
// is also 2 up with one to play, yet the answer stays false. Each row follows the field order of
// CardCase. The names become test names, so they must be unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Scoring, ThreeHoleCards,
                         ::testing::Values(
                             // Par 4, 3, 5. Stableford: 0 -> 2, -1 -> 3, +2 -> 0 and +1 -> 1, 0 -> 2, -2 -> 4.
                             CardCase{"Stableford",
                                      1,
                                      {{4, 5}, {2, 3}, {7, 3}},
                                      {1, -1},
                                      {5, 7},
                                      {2, 1},
                                      {2, 1},
                                      {{1, 1, -1}, {-1, -1, 1}},
                                      1,
                                      0,
                                      {false, false, false}},
                             // Modified: -3 -> 8, 0 -> 0, +4 -> -3 and -2 -> 5, +1 -> -1, +1 -> -1.
                             CardCase{"ModifiedStableford",
                                      2,
                                      {{1, 2}, {3, 4}, {9, 6}},
                                      {1, 0},
                                      {5, 3},
                                      {2, 1},
                                      {2, 1},
                                      {{1, 1, -1}, {-1, -1, 1}},
                                      1,
                                      0,
                                      {false, false, false}},
                             // Two tie for best (0 for all), then three tie (-1 for all); the pot carries to 3.
                             CardCase{"SkinsCarryOver",
                                      4,
                                      {{4, 4, 5}, {3, 3, 3}, {5, 4, 6}},
                                      {0, -1, 2},
                                      {0, 0, 0},
                                      {0, 1, 0},
                                      {0, 3, 0},
                                      {{0, -1, -1}, {0, -1, 1}, {0, -1, -1}},
                                      1,
                                      0,
                                      {false, false, false}},
                             // Nobody wins the last hole: the pot stays and is left unresolved.
                             CardCase{"SkinsUnresolved",
                                      4,
                                      {{4, 4}, {3, 3}, {5, 5}},
                                      {0, 0},
                                      {0, 0},
                                      {0, 0},
                                      {0, 0},
                                      {{0, 0, 0}, {0, 0, 0}},
                                      3,
                                      1,
                                      {false, false, false}},
                             // 1 up with two to play is open; 2 up with one to play is decided.
                             CardCase{"MatchPlay",
                                      3,
                                      {{3, 5}, {2, 4}, {4, 6}},
                                      {-3, 3},
                                      {0, 0},
                                      {3, 0},
                                      {3, 0},
                                      {{1, 1, 1}, {-1, -1, -1}},
                                      1,
                                      0,
                                      {false, true, true}},
                             // Level after two: never decided; the halved last hole leaves its skin unresolved.
                             CardCase{"MatchLevel",
                                      3,
                                      {{3, 5}, {4, 2}, {5, 5}},
                                      {0, 0},
                                      {0, 0},
                                      {1, 1},
                                      {1, 1},
                                      {{1, -1, 0}, {-1, 1, 0}},
                                      1,
                                      1,
                                      {false, false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers both ends of each table as well as the middle. The kinds without points, 0 and 4, must
// give 0 for every difference.
TEST(GameModeData, StablefordTables)
{
    const int ds[] = {-5, -4, -3, -2, -1, 0, 1, 2, 3};
    // From -4 to +2 the points are 2 minus the difference, so one under par gives 3. Differences
    // beyond that range give 0.
    const int stableford[] = {0, 6, 5, 4, 3, 2, 1, 0, 0};
    // The modified table is capped at both ends instead: 8 for three under or better, -3 for two
    // over or worse.
    const int modified[] = {8, 8, 8, 5, 2, 0, -1, -3, -3};
    for (size_t i = 0; i < std::size(ds); ++i) {
        EXPECT_EQ(GetStablefordPoints(1, ds[i]), stableford[i]) << ds[i];
        EXPECT_EQ(GetStablefordPoints(2, ds[i]), modified[i]) << ds[i];
        EXPECT_EQ(GetStablefordPoints(0, ds[i]), 0);
        EXPECT_EQ(GetStablefordPoints(4, ds[i]), 0);
    }
}

// ScoreHole also reorders the golfers for the next tee. With 5, 4, 4 the order 1, 2, 3 becomes 2,
// 3, 1, which needs a sort that leaves equal scores in their previous order.
TEST(GameModeData, NextHoleIsPlayedBestScoreFirst)
{
    Round round(3, 0);
    // Order of play 1, 2, 3; 2 and 3 tie and keep their turn order behind the winner.
    round.data.OrderOfPlay = {round.golfers[0], round.golfers[1], round.golfers[2]};
    round.PlayHole(1, {5, 4, 4});
    ASSERT_EQ(round.data.OrderOfPlay.size(), 3u);
    EXPECT_EQ(round.data.OrderOfPlay[0], round.golfers[1]);
    EXPECT_EQ(round.data.OrderOfPlay[1], round.golfers[2]);
    EXPECT_EQ(round.data.OrderOfPlay[2], round.golfers[0]);
}

// The memory of failed shots must be cleared by ScoreHole itself, since PlayHole resets nothing
// but ShotsTaken. Both fields are given a value first, so that an untouched golfer cannot pass.
TEST(GameModeData, ScoringForgetsComputerFailedShots)
{
    Round round(1, 0);
    round.golfers[0]->ProbPrevShot = 1;
    round.golfers[0]->FailedShots.push_back({});
    round.PlayHole(1, {4});
    EXPECT_EQ(round.golfers[0]->ProbPrevShot, 0);
    EXPECT_TRUE(round.golfers[0]->FailedShots.empty());
}

// Each length limit belongs to the higher par: 229.0 m is a par 3, and exactly 229.05719 m is
// already a par 4. Only a stored par of -1 is resolved by length, so a stored 3 stays 3 even at
// 500 m.
TEST(GameModeData, AutomaticPar)
{
    EXPECT_EQ(VZ_BaseGameModeData::ResolvePar(-1, 229.0f), 3);
    EXPECT_EQ(VZ_BaseGameModeData::ResolvePar(-1, 229.05719f), 4);
    EXPECT_EQ(VZ_BaseGameModeData::ResolvePar(-1, 430.2252f), 5);
    EXPECT_EQ(VZ_BaseGameModeData::ResolvePar(-1, 430.0f), 4);
    EXPECT_EQ(VZ_BaseGameModeData::ResolvePar(3, 500.0f), 3);
}

// Flags is declared as 0, so the default value has to come from the constructor, as does a course
// ID that is not null. The two virtual answers are those of the base class, and a subclass may
// change them.
TEST(GameModeData, Defaults)
{
    VZ_BaseGameModeData data;
    EXPECT_EQ(data.Flags, 0xA01Fu);
    EXPECT_EQ(data.Genre, 0);
    EXPECT_EQ(data.Tee, 1);
    EXPECT_EQ(data.Pin, 1);
    EXPECT_EQ(data.CourseSetup, 1);
    EXPECT_EQ(data.MaxStrokes, 1);
    EXPECT_EQ(data.HoleSkinValue, 1);
    EXPECT_FLOAT_EQ(data.Time, 12.0f);
    EXPECT_EQ(data.LeaderboardOffered, 1);
    EXPECT_EQ(data.WindChoiceOffered, 1);
    EXPECT_FALSE(data.CourseID.IsNull());
    EXPECT_TRUE(data.AcceptsPracticeOnlyCourses());
    EXPECT_FALSE(data.CanSaveGame());
}

// The flags rule edits the word it is given and does not build a new one, so the result depends on
// the earlier genre as well as on the new one.
TEST(GameModeData, GenreFlags)
{
    EXPECT_EQ(VZ_BaseGameModeData::SetGenreFlags(0, 0), 0xA01Fu);
    EXPECT_EQ(VZ_BaseGameModeData::SetGenreFlags(0, 1), 0xA01Fu);
    EXPECT_EQ(VZ_BaseGameModeData::SetGenreFlags(0, 3), 0x76FE0u);
    // Mini golf differs from crazy golf only by 0x2, kFlagAimAlongRoute.
    EXPECT_EQ(VZ_BaseGameModeData::SetGenreFlags(0, 2), 0x76FE2u);
    // Back to golf from crazy golf restores the golf switches.
    EXPECT_EQ(VZ_BaseGameModeData::SetGenreFlags(0x76FE0, 0), 0x6A01Fu);

    // All five rules start away from their defaults, so the switch to mini golf has to reset each
    // of them for the checks to pass.
    VZ_BaseGameModeData data;
    data.Pin = 2;
    data.Scoring = 3;
    data.CourseSetup = 2;
    data.Mulligans = 4;
    data.Gimmies = 5;
    data.SetGenre(1);
    EXPECT_EQ(data.Scoring, 3);  // golf genres keep the rules
    data.SetGenre(2);
    EXPECT_EQ(data.Genre, 2);
    EXPECT_EQ(data.Pin, 1);
    EXPECT_EQ(data.Scoring, 0);
    EXPECT_EQ(data.CourseSetup, 1);
    EXPECT_EQ(data.Mulligans, 0);
    EXPECT_EQ(data.Gimmies, 0);
    EXPECT_TRUE(data.Flags & VZ_BaseGameModeData::kFlagRehitHazard);
    EXPECT_FALSE(data.Flags & VZ_BaseGameModeData::kFlagComputerPlayers);
}

// Covers the hole lists, including numbers outside 1..64 and a current hole that is not selected.
TEST(GameModeData, HoleBookkeeping)
{
    VZ_BaseGameModeData data;
    data.SelectedHoles = {3, 1, 70, 0, -2};
    // Hole n sets bit n - 1, after the number is held within 1..64. Holes 3 and 1 give 0x5, 70
    // lands on bit 63, and both 0 and -2 fall on bit 0, which hole 1 has already set.
    EXPECT_EQ(data.GetHoleMask(), (uint64_t(1) << 63) | 0x5u);
    // The extremes of a hole number read from a file land on the end bits.
    data.SelectedHoles = {std::numeric_limits<int>::min()};
    EXPECT_EQ(data.GetHoleMask(), 0x1u);
    data.SelectedHoles = {std::numeric_limits<int>::max()};
    EXPECT_EQ(data.GetHoleMask(), uint64_t(1) << 63);

    data.SelectedHoles = {2, 4, 6};
    EXPECT_EQ(data.HolesRemaining(2), 2);
    EXPECT_EQ(data.HolesRemaining(6), 0);
    // Hole 5 is not in the list. That gives 0 remaining, the same answer as for the last hole,
    // whereas NextSelectedHole tells the two apart by returning 5 and 0.
    EXPECT_EQ(data.HolesRemaining(5), 0);
    EXPECT_EQ(data.NextSelectedHole(4), 6);
    EXPECT_EQ(data.NextSelectedHole(6), 0);
    EXPECT_EQ(data.NextSelectedHole(5), 5);

    data.CourseHoles = {-1, -2, -3};
    EXPECT_TRUE(data.IsPracticeAreaOnly());
    EXPECT_EQ(data.CountRealHoles(), 0);
    data.CourseHoles = {-1, 1, 2, 4, 6};
    EXPECT_FALSE(data.IsPracticeAreaOnly());
    EXPECT_EQ(data.CountRealHoles(), 4);
    // Practice areas do not count, so three selected holes are compared with four real ones here
    // and with three below.
    EXPECT_FALSE(data.AllHolesSelected());
    data.CourseHoles = {-1, 2, 4, 6};
    EXPECT_TRUE(data.AllHolesSelected());
}

// The fallback name is built from a language string, so the test composes its expectation from the
// same string and holds in any language.
TEST(GameModeData, TeeName)
{
    VZ_BaseGameModeData data;
    WCHAR name[64];
    data.Tee = 2;
    data.GetTeeName(name, 64);
    EXPECT_EQ(std::u16string(name), Platform::FormatWide(u"%s %d", GetUIString(1000948), 2));
    VZ_TeeRecord white;
    white.Number = 2;
    Platform::WideCopy(white.Name, 32, u"White");
    VZ_TeeRecord blue;
    blue.Number = 3;
    data.TeeList = {blue, white};
    data.GetTeeName(name, 64);
    EXPECT_EQ(std::u16string(name), u"White");
    // The blue record does match number 3, but its Name was left empty, and that must lead to the
    // fallback as if there were no record.
    data.Tee = 3;  // a tee without a name
    data.GetTeeName(name, 64);
    EXPECT_EQ(std::u16string(name), Platform::FormatWide(u"%s %d", GetUIString(1000948), 3));
}

// Checks which golfers are in the order and not how they are arranged. Sorting both lists makes
// any arrangement pass, while a lost or doubled golfer fails. Zero and one golfer are tried as
// well, where there is nothing to swap.
TEST(GameModeData, ShuffleKeepsEveryGolferOnce)
{
    SeedRandom(7);
    Round none(0, 0);
    none.data.ShuffleOrderOfPlay();
    EXPECT_TRUE(none.data.OrderOfPlay.empty());

    Round one(1, 0);
    one.data.ShuffleOrderOfPlay();
    ASSERT_EQ(one.data.OrderOfPlay.size(), 1u);
    EXPECT_EQ(one.data.OrderOfPlay[0], one.golfers[0]);

    Round four(4, 0);
    for (int i = 0; i < 20; ++i) {
        four.data.ShuffleOrderOfPlay();
        std::vector<VZ_Golfer*> sorted = four.data.OrderOfPlay;
        std::sort(sorted.begin(), sorted.end());
        std::vector<VZ_Golfer*> expected = four.golfers;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
    }
}

// The bag follows the Flags bits and not Genre, which stays at golf throughout. Flags is assigned
// rather than combined, so one bag rule at a time is in force. GetBag fills 14 slots, and the
// unused ones must read kNoClub.
TEST(GameModeData, GenreBags)
{
    Round round(1, 0);
    round.data.Flags = VZ_BaseGameModeData::kFlagPutterOnly;
    round.data.ApplyGenreClubs();
    int bag[14];
    round.golfers[0]->GetBag(bag);
    EXPECT_EQ(bag[0], VZ_Golfer::kClubPutter);
    for (int i = 1; i < 14; ++i) EXPECT_EQ(bag[i], VZ_Golfer::kNoClub);

    round.data.Flags = VZ_BaseGameModeData::kFlagShortGameBag;
    round.data.ApplyGenreClubs();
    round.golfers[0]->GetBag(bag);
    EXPECT_EQ(bag[0], 14);
    EXPECT_EQ(bag[1], 15);
    EXPECT_EQ(bag[2], 16);
    EXPECT_EQ(bag[3], VZ_Golfer::kNoClub);
}

// Goes through the three rules in their order of priority: not yet struck, farthest from the pin,
// first of the order. The lambda captures the distances by reference, so later changes to the list
// reach it.
TEST(GameModeData, ChooseNextGolfer)
{
    Round round(3, 0);
    std::vector<float> distance = {10.0f, 30.0f, 30.0f};
    auto toPin = [&](const VZ_Golfer& g) { return distance[static_cast<size_t>(g.LocalID - 1)]; };
    // Nobody has struck: turn order.
    EXPECT_EQ(round.data.ChooseNextGolfer(nullptr, toPin), round.golfers[0]);
    EXPECT_EQ(round.data.ChooseNextGolfer(round.golfers[0], toPin), round.golfers[1]);
    // With a stroke on everyone the first rule no longer finds a golfer, and distance decides from
    // here on.
    for (VZ_Golfer* g : round.golfers) g->ShotsTaken = 1;
    // Farthest first; on equal distance the earlier in turn order.
    EXPECT_EQ(round.data.ChooseNextGolfer(nullptr, toPin), round.golfers[1]);
    round.golfers[1]->HoleFinished = 1;
    EXPECT_EQ(round.data.ChooseNextGolfer(nullptr, toPin), round.golfers[2]);
    // Only zero distances left: the first of the order of play.
    distance = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(round.data.ChooseNextGolfer(nullptr, toPin), round.golfers[0]);
}

// Deactivating takes a golfer out of the turn order but keeps it in Players, while removing
// destroys it. The two steps are combined here to show what the replacement for the current golfer
// is taken from.
TEST(GameModeData, RemovingTheCurrentGolfer)
{
    Round round(2, 0);
    round.data.SetCurrentGolfer(round.golfers[0]);
    round.data.DeactivateGolfer(round.golfers[1]);
    EXPECT_EQ(round.golfers[1]->Active, 0);
    EXPECT_EQ(round.data.OrderOfPlay.size(), 1u);
    EXPECT_EQ(round.data.Players.size(), 2u);

    round.data.RemoveGolfer(round.golfers[0]);
    ASSERT_EQ(round.data.Players.size(), 1u);
    // The successor comes from Players and not from the order of play, so even a deactivated
    // golfer becomes current. The order is then empty, a state in which ChooseNextGolfer must not
    // be called.
    EXPECT_EQ(round.data.CurrentGolfer, round.golfers[1]);
    EXPECT_TRUE(round.data.OrderOfPlay.empty());
    round.data.RemoveGolfer(round.golfers[1]);
    EXPECT_EQ(round.data.CurrentGolfer, nullptr);
    EXPECT_TRUE(round.data.Players.empty());
}

// Each class draws from its own band, and the bands of classes 1 to 3 meet at their ends, so both
// limits are inclusive. Class 0 has equal limits and must give exactly 0.
TEST(GameModeData, WindByClass)
{
    VZ_BaseGameModeData data;
    SeedRandom(11);
    const float low[] = {0.0f, 0.447f, 3.3525f, 8.2695f};
    const float high[] = {0.0f, 3.3525f, 8.2695f, 10.728f};
    for (int wind = 0; wind < 4; ++wind) {
        data.Wind = wind;
        for (int i = 0; i < 50; ++i) {
            data.MakeRandomWind();
            EXPECT_GE(data.WindSpeed, low[wind]);
            EXPECT_LE(data.WindSpeed, high[wind]);
            EXPECT_GE(data.WindAngle, 0.0f);
            EXPECT_LE(data.WindAngle, 6.2831855f);
        }
    }
}

// The drawn wind reaches the physics environment (the ball's flight reads it there) and, through
// it, the trees.
TEST(GameModeData, RandomWindReachesTheEnvironment)
{
    // Records the last wind it was given and counts the calls. The strength starts at -1, so a
    // calm 0 can be told from never having been called.
    struct TreeSink : VZ_TreeWindSink {
        int calls = 0;
        VZ_Vector3 direction;
        float strength = -1.0f;
        void SetWind(const VZ_Vector3& vDirection, float fStrength) override
        {
            ++calls;
            direction = vDirection;
            strength = fStrength;
        }
    } sink;
    VZ_Environment& environment = VZ_Environment::Get();
    // The environment is shared by the whole process, so its wind is put back to the defaults
    // before and after the test. Doing it before the sink is attached keeps this change out of the
    // call count.
    environment.SetDefaults();
    environment.SetTreeWindSink(&sink);

    VZ_BaseGameModeData data;
    SeedRandom(5);
    data.Wind = 3;
    data.MakeRandomWind();
    EXPECT_GT(data.WindSpeed, 8.2695f);
    EXPECT_EQ(environment.m_fWindSpeed, data.WindSpeed);
    EXPECT_EQ(environment.m_fWindAngle, data.WindAngle);
    // Angle 0 points along z and a quarter turn along x, with no vertical part.
    EXPECT_NEAR(environment.m_vWindDirection.x, std::sin(data.WindAngle), 1e-5f);
    EXPECT_NEAR(environment.m_vWindDirection.y, 0.0f, 1e-6f);
    EXPECT_NEAR(environment.m_vWindDirection.z, std::cos(data.WindAngle), 1e-5f);
    EXPECT_EQ(sink.calls, 2);  // speed, then angle
    EXPECT_NEAR(sink.direction.x, environment.m_vWindDirection.x, 1e-6f);
    EXPECT_NEAR(sink.strength, data.WindSpeed / VZ_Environment::kDefaultMaxWindSpeed, 1e-6f);

    // A calm round after a windy one stills the environment too.
    data.Wind = 0;
    data.MakeRandomWind();
    EXPECT_EQ(environment.m_fWindSpeed, 0.0f);
    // Calm wind still gets an angle, and it must be handed over too, so that the environment and
    // the round agree.
    EXPECT_EQ(environment.m_fWindAngle, data.WindAngle);
    EXPECT_EQ(environment.GetWindFraction(), 0.0f);
    EXPECT_EQ(sink.strength, 0.0f);

    // The sink is a local object, so the environment has to let go of it before the test returns.
    environment.SetTreeWindSink(nullptr);
    environment.SetDefaults();
}

// Shows the split that Reset makes: course holes, golfers and running marks go, while the scoring
// kind and the selected holes stay for the next round. From here on round.golfers points at
// destroyed golfers and is not used.
TEST(GameModeData, ResetKeepsRulesAndFreesGolfers)
{
    Round round(2, 3);
    round.data.CourseHoles = {1, 2};
    round.data.HoleSkinValue = 4;
    round.data.RoundOver = 1;
    round.data.Reset();
    EXPECT_TRUE(round.data.Players.empty());
    EXPECT_TRUE(round.data.OrderOfPlay.empty());
    EXPECT_TRUE(round.data.CourseHoles.empty());
    EXPECT_EQ(round.data.HoleSkinValue, 1);
    EXPECT_EQ(round.data.RoundOver, 0);
    EXPECT_EQ(round.data.Scoring, 3);
    EXPECT_EQ(round.data.SelectedHoles.size(), 3u);
}

// Follows a profile through a whole round: file, golfer, statistics, file again. Each block builds
// on the one before it, so their order matters.
TEST(GameModeData, CreatePlayersAndEndRound)
{
    VZ_RoundTestData files;
    VZ_PlayerProfile profile;
    Platform::WideCopy(profile.Personal.Name, 16, u"Ann");
    profile.PictureBytes = {1, 2, 3};
    // Has to succeed before FilePath is used, as that path is what the set-up lists and what is
    // loaded again later.
    ASSERT_TRUE(profile.Save());

    VZ_BaseGameModeData data;
    data.ProfilePaths.push_back(profile.FilePath);
    data.ComputerPlayersEnabled = 1;
    data.ComputerPlayers.resize(2);
    Platform::WideCopy(data.ComputerPlayers[0].Name, 16, u"Bot One");
    Platform::WideCopy(data.ComputerPlayers[1].Name, 16, u"Bot Two");
    data.CourseHoles = {1};
    data.SelectedHoles = {1};
    SeedRandom(3);
    data.CreatePlayers();
    ASSERT_EQ(data.Players.size(), 3u);
    // Only the size is checked, because the order of play is shuffled. Players keeps the creation
    // order, human first and then the computer golfers as listed, which is why it can be checked
    // by index.
    EXPECT_EQ(data.OrderOfPlay.size(), 3u);
    EXPECT_EQ(data.Players[0]->GetType(), VZ_Golfer::kTypeHuman);
    EXPECT_EQ(Platform::WideCompare(data.Players[0]->GetName(), u"Ann"), 0);
    EXPECT_EQ(Platform::WideCompare(data.Players[2]->GetName(), u"Bot Two"), 0);
    for (int i = 0; i < 3; ++i) {
        const VZ_Golfer& g = *data.Players[static_cast<size_t>(i)];
        EXPECT_EQ(g.LocalID, i + 1);
        EXPECT_EQ(g.Team, 2);
        if (i > 0) {
            EXPECT_EQ(g.GetType(), VZ_Golfer::kTypeComputer);
            EXPECT_EQ(g.NormalShotCam, 6);
            EXPECT_EQ(g.PuttShotCam, 6);
            EXPECT_GE(g.Profile.Personal.PwrAcc, 0.5f);
            EXPECT_LE(g.Profile.Personal.PwrAcc, 1.0f);
        }
    }
    EXPECT_EQ(data.FindGolferByLocalId(2), data.Players[1].get());
    EXPECT_EQ(data.FindGolferByLocalId(9), nullptr);

    // Without the computer-player flag only the human plays.
    VZ_BaseGameModeData alone;
    alone.ProfilePaths.push_back(profile.FilePath);
    alone.ComputerPlayers.resize(1);
    alone.ComputerPlayersEnabled = 1;
    // Computer golfers need both the flag and ComputerPlayersEnabled. Enabled stays 1 here, so the
    // missing flag alone must keep them out.
    alone.Flags &= ~VZ_BaseGameModeData::kFlagComputerPlayers;
    alone.CreatePlayers();
    EXPECT_EQ(alone.Players.size(), 1u);

    // The round's end folds it into the statistics, and the human's profile is saved.
    data.Players[0]->StrokePlayScore = -1;
    data.EndRound(false);
    EXPECT_EQ(data.RoundOver, 1);
    EXPECT_EQ(data.Players[0]->Profile.Stats.Rounds, 1);
    EXPECT_TRUE(data.SaveProfiles());
    // Loaded into a fresh profile, since the statistics were gathered in the golfer's own profile
    // and not in the local one above. Only the file can show that they were saved.
    VZ_PlayerProfile back;
    ASSERT_TRUE(back.Load(profile.FilePath, false));
    EXPECT_EQ(back.Stats.Rounds, 1);
    EXPECT_EQ(back.Stats.BestRound, -1);

    // The default player joins the set-up when its file exists.
    VZ_BaseGameModeData withDefault;
    WCHAR name[MAX_PATH];
    // LoadDefaultPlayer adds the players folder itself, so it is given the bare file name. Of the
    // three calls only the first names an existing file, hence one path.
    GetFileNameFromPath(name, profile.FilePath);
    withDefault.LoadDefaultPlayer(name);
    withDefault.LoadDefaultPlayer(u"Nobody.PLR");
    withDefault.LoadDefaultPlayer(u"");
    EXPECT_EQ(withDefault.ProfilePaths.size(), 1u);

    // A removed human golfer takes its player file out of the set-up.
    data.RemoveGolfer(data.Players[0].get());
    EXPECT_TRUE(data.ProfilePaths.empty());
    EXPECT_EQ(data.Players.size(), 2u);
}

// Fixture for tests that need a render device. The skip in SetUp keeps the test body from running
// when none could be created.
class GameModeDataPictures : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false);
        if (real == nullptr) GTEST_SKIP() << "no headless device";
    }
};

// A golfer loaded from a player file without a picture must still have its statistics saved. The
// default picture has to be written before CreatePlayers, so that the golfers can pick it up.
TEST_F(GameModeDataPictures, SaveProfilesReachesFilesWithoutPicture)
{
    VZ_RoundTestData files;
    files.WriteDefaultPicture();  // every golfer's profile holds at least this picture
    VZ_PlayerProfile profile;
    Platform::WideCopy(profile.Personal.Name, 16, u"Bo");
    ASSERT_TRUE(profile.Save());  // no picture: no PIMG section
    // The starting count. The same check at the end shows that saving rewrote this file and added
    // none for the computer golfer.
    ASSERT_EQ(VZ_PlayerProfile::PlayerFileCount(), 1);

    VZ_BaseGameModeData data;
    data.ProfilePaths.push_back(profile.FilePath);
    data.ComputerPlayersEnabled = 1;
    data.ComputerPlayers.resize(1);
    Platform::WideCopy(data.ComputerPlayers[0].Name, 16, u"Bot");
    data.CourseHoles = {1};
    data.SelectedHoles = {1};
    data.CreatePlayers();
    ASSERT_EQ(data.Players.size(), 2u);
    data.Players[0]->StrokePlayScore = 2;
    data.EndRound(false);
    EXPECT_TRUE(data.SaveProfiles());

    VZ_PlayerProfile back;
    ASSERT_TRUE(back.Load(profile.FilePath, false));
    EXPECT_EQ(back.Stats.Rounds, 1);
    EXPECT_EQ(back.Stats.BestRound, 2);
    // The computer golfer has no player file and gets none, though it shows a picture.
    EXPECT_NE(data.Players[1]->Profile.Image.PictureSize, 0);
    EXPECT_EQ(VZ_PlayerProfile::PlayerFileCount(), 1);
}

}  // namespace
}  // namespace VZR
