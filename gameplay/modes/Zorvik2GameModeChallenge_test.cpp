// The challenges: the best result kept per golfer and hole, what a drive needs to count, the
// repeated tee shot, the replayed hole, and the marker that follows the current golfer's best.
#include "gameplay/modes/Zorvik2GameModeChallenge.h"

#include <cmath>
#include <type_traits>

#include "gameplay/modes/VZ_ModesTestSupport.h"
#include "round/setup/VZ_GameModeDataVariants.h"

namespace VZR {
namespace {
using ModesTest::RestAt;

template <class Mode> class Challenge : public ModesTest::ModeRound<Mode, VZ_ChallengeData> {
protected:
    void SetUp() override
    {
        ModesTest::ModeRound<Mode, VZ_ChallengeData>::SetUp();
        this->world.holes = {RoundTest::Hole{3, 3, {0, 0, 0}, {0, 0, 150}, 15.0f},
                             RoundTest::Hole{4, 4, {0, 0, 400}, {0, 0, 800}, 15.0f}};
        this->world.current = 0;
        this->data.m_iChallengeType = std::is_same_v<Mode, Zorvik2GameModeNearestPin> ? 0 : 1;
        marker.SetSource(VZ_ChallengeMarker::Source{&this->data, {&results, &results}, &this->ctl});
        this->mode.SetResults(&results, &marker);
    }
    const VZ_ChallengeResult* Best(const VZ_Golfer* g, int hole = 3) { return FindChallengeResult(results, hole, g); }

    VZ_ChallengeResultList results;
    VZ_ChallengeMarker marker{nullptr, nullptr};
};

using NearestPin = Challenge<Zorvik2GameModeNearestPin>;
using LongestDrive = Challenge<Zorvik2GameModeLongestDrive>;

TEST_F(NearestPin, AlonePlayerNeverFinishesTheHoleAndKeepsOnlyTheBest)
{
    VZ_Golfer* g = AddGolfer();
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    Stroke(RestAt(3.0f, 146.0f));  // 5 m
    EXPECT_EQ(mode.begun.back(), RoundPhase::Mulligan);
    EXPECT_EQ(view.leaderboards, 0);  // alone: no standings to show
    ASSERT_NE(Best(g), nullptr);
    EXPECT_FLOAT_EQ(Best(g)->Distance, 5.0f);
    // The marker stands at the best ball once it reads the list.
    marker.Update();
    ASSERT_TRUE(marker.IsShown());
    EXPECT_EQ(marker.GetPosition().z, 146.0f);

    // A worse shot leaves the entry and the marker; a better one replaces both.
    Stroke(RestAt(0.0f, 130.0f));
    EXPECT_FLOAT_EQ(Best(g)->Distance, 5.0f);
    EXPECT_TRUE(marker.IsShown());
    marker.Update();
    EXPECT_EQ(marker.GetPosition().z, 146.0f);
    Stroke(RestAt(0.0f, 148.0f));
    EXPECT_FLOAT_EQ(Best(g)->Distance, 2.0f);
    EXPECT_FALSE(marker.IsShown());  // reset: it reads the list again
    marker.Update();
    EXPECT_EQ(marker.GetPosition().z, 148.0f);

    // Holed: 0, the best there is.
    Stroke(RoundTest::Outcome{VZ_Vector3(0, 0, 150), true});
    EXPECT_EQ(Best(g)->Distance, 0.0f);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(mode.Count(RoundPhase::HoleFinished), 0);
    EXPECT_EQ(mode.Count(RoundPhase::Mulligan), 4);
    EXPECT_EQ(g->ShotsTaken, 0);
}

// A ball in the water (put back on the bank 71 m short) or out of bounds is no result.
TEST_F(NearestPin, ALostBallIsNoResult)
{
    VZ_Golfer* g = AddGolfer();
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    RoundTest::Outcome water = RestAt(0.0f, 79.0f);
    water.water = true;
    water.waterEntry = VZ_Vector3(0, 0, 79);
    Stroke(water);
    EXPECT_EQ(Best(g), nullptr);
    RoundTest::Outcome out = RestAt(0.0f, 140.0f);
    out.outOfBounds = true;
    Stroke(out);
    EXPECT_EQ(Best(g), nullptr);
    Stroke(RestAt(0.0f, 120.0f));
    ASSERT_NE(Best(g), nullptr);
    EXPECT_FLOAT_EQ(Best(g)->Distance, 30.0f);
}

TEST_F(NearestPin, TheFirstShotTakesTheComputedAimAndLaterOnesRepeatTheTeeShot)
{
    VZ_Golfer* g = AddGolfer();
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_NEAR(view.aim, 0.0f, 0.02f);  // straight at the pin, within the jitter
    EXPECT_EQ(mode.GetSavedShot().valid, 0);
    view.aim = 0.2f;
    view.stance[0] = 0.5f;
    view.shotType = 3;
    g->SelectClub(7, true);
    const int club = g->GetSelectedClubType();
    Stroke(RestAt(10.0f, 140.0f));
    view.aim = 1.0f, view.stance[0] = 0.0f, view.shotType = 0;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_FLOAT_EQ(view.aim, 0.2f);
    EXPECT_EQ(view.stance[0], 0.5f);
    EXPECT_EQ(view.shotType, 3);
    EXPECT_EQ(g->GetSelectedClubType(), club);
    // A new hole forgets it.
    ctl.SetPending(RoundPhase::InitHole);
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_NEAR(view.aim, 0.0f, 0.02f);
}

// The course's first line-up offers the hole choice; the chosen hole is played from its tee,
// and no later line-up asks again.
TEST_F(LongestDrive, TheFirstLineUpOffersTheHoleChoiceOnce)
{
    AddGolfer();
    view.chooseHole = [this] {
        world.current = 1;
        const int resets = view.lineUpCameraResets;
        ctl.RestartHole();
        EXPECT_EQ(view.lineUpCameraResets, resets + 1);  // the restart puts the line-up camera back
        return true;
    };
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_EQ(view.holeChoices, 1);
    ASSERT_TRUE(RunTo(RoundPhase::AddressBall));
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_EQ(world.VGetCurrentHoleNumber(), 4);
    EXPECT_EQ(view.holeChoices, 1);
    Stroke(RestAt(0.0f, 650.0f));
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_EQ(view.holeChoices, 1);
    EXPECT_EQ(view.shotTypeChoices, 0);  // the shot type is the last tee shot's, not the HUD's choice
}

TEST_F(NearestPin, TwoGolfersReplayTheHoleAfterBothHit)
{
    VZ_Golfer* a = AddGolfer();
    VZ_Golfer* b = AddGolfer();
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    Stroke(RestAt(0.0f, 140.0f));
    EXPECT_EQ(mode.begun.back(), RoundPhase::PlayerFinished);
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    Stroke(RestAt(0.0f, 145.0f));
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_EQ(mode.Count(RoundPhase::HoleFinished), 1);
    EXPECT_EQ(view.leaderboards, 1);  // the standings after both tee shots
    EXPECT_EQ(mode.Count(RoundPhase::InitHole), 2);
    EXPECT_EQ(world.VGetCurrentHoleNumber(), 3);
    EXPECT_FLOAT_EQ(Best(a)->Distance + Best(b)->Distance, 15.0f);
    // The marker shows the current golfer's own best, and hides for a golfer without one.
    marker.Refresh(a, 3);
    EXPECT_TRUE(marker.IsShown());
    marker.Refresh(a, 4);
    EXPECT_FALSE(marker.IsShown());
}

TEST_F(LongestDrive, OnlyDrivesOnTheFairwayOrGreenCount)
{
    VZ_Golfer* g = AddGolfer();
    world.fairway = [](const VZ_Vector3& p) { return std::fabs(p.x) < 20.0f; };
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    Stroke(RestAt(40.0f, 200.0f));  // the rough
    EXPECT_EQ(Best(g), nullptr);
    Stroke(RestAt(12.0f, 100.0f));
    ASSERT_NE(Best(g), nullptr);
    EXPECT_FLOAT_EQ(Best(g)->Distance, std::hypot(12.0f, 100.0f));
    Stroke(RestAt(0.0f, 90.0f));  // shorter: kept out
    EXPECT_FLOAT_EQ(Best(g)->Distance, std::hypot(12.0f, 100.0f));
    Stroke(RestAt(-30.0f, 300.0f));  // long but off the fairway
    EXPECT_FLOAT_EQ(Best(g)->Distance, std::hypot(12.0f, 100.0f));
    // Holed: 0, the worst drive there is.
    results.clear();
    Stroke(RoundTest::Outcome{VZ_Vector3(0, 0, 150), true});
    EXPECT_EQ(Best(g)->Distance, 0.0f);
}

TEST(ChallengeMarker, GrowsWithDistanceFromTheViewer)
{
    const std::pair<float, float> table[] = {{0.0f, 0.5f},    {9.9f, 0.5f},   {10.0f, 0.5f},
                                             {105.0f, 2.25f}, {200.0f, 4.0f}, {250.0f, 4.0f}};
    for (const auto& [d, s] : table) EXPECT_FLOAT_EQ(VZ_ChallengeMarker::ScaleForDistance(d), s) << d;
}

}  // namespace
}  // namespace VZR
