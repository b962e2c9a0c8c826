// Practice: the practice type's placements, the chip and putt spots with their fallbacks, the
// repeated shot set-up and the mulligans with markers on a practice area.
#include "gameplay/modes/Zorvik2GameModePracticePlay.h"

#include <cmath>

#include "gameplay/modes/VZ_ModesTestSupport.h"
#include "gameplay/modes/VZ_PracticeSpots.h"
#include "round/setup/VZ_GameModeDataVariants.h"

namespace VZR {
namespace {
using ModesTest::RestAt;

float Flat(const VZ_Vector3& a, const VZ_Vector3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

class Practice : public ModesTest::ModeRound<Zorvik2GameModePracticePlay, VZ_PracticePlayData> {
protected:
    void SetUp() override
    {
        ModeRound::SetUp();
        // A practice range first (a tee, a green of 12 m round the pin), then hole 1.
        world.holes = {RoundTest::Hole{-2, 4, {0, 0, 0}, {0, 0, 120}, 12.0f},
                       RoundTest::Hole{1, 4, {0, 0, 0}, {0, 0, 300}}};
        world.current = 0;
    }
    const VZ_Vector3 pin{0, 0, 120};
};

TEST_F(Practice, ChoosingTheTypeInForceChangesNothingAndAfterARestartPlacesAgain)
{
    VZ_Golfer* g = AddGolfer();
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    mode.SetPracticeType(Zorvik2GameModePracticePlay::kChipping);
    EXPECT_EQ(view.practiceType, Zorvik2GameModePracticePlay::kChipping);
    const VZ_Vector3 first = world.VGetBallPosition(*g);
    const float d = Flat(first, pin);
    EXPECT_GE(d, PracticeSpots::kChipNearest);
    EXPECT_LE(d, PracticeSpots::kChipNearest + PracticeSpots::kChipSpread);
    EXPECT_FALSE(world.pinOut);  // the flagstick stops chips

    const int choices = view.shotTypeChoices;
    mode.SetPracticeType(Zorvik2GameModePracticePlay::kChipping);
    EXPECT_EQ(world.VGetBallPosition(*g).x, first.x);
    EXPECT_EQ(world.VGetBallPosition(*g).z, first.z);
    EXPECT_EQ(view.shotTypeChoices, choices);

    // The hole restarts (a conceded putt): the same type places the ball again.
    ctl.RestartHole();
    const VZ_Vector3 again = world.VGetBallPosition(*g);
    EXPECT_NE(again.x, first.x);
    EXPECT_GE(Flat(again, pin), PracticeSpots::kChipNearest);

    mode.SetPracticeType(Zorvik2GameModePracticePlay::kPutting);
    EXPECT_TRUE(world.VIsInsideGreen(world.VGetBallPosition(*g)));
    EXPECT_TRUE(world.pinOut);
    mode.SetPracticeType(Zorvik2GameModePracticePlay::kAnyShot);
    EXPECT_EQ(world.VGetBallPosition(*g).z, 0.0f);
    EXPECT_TRUE(world.BallOf(*g).teed);
}

TEST_F(Practice, ChipSpotsKeepTheirRingAndClearLiesAndFallBackToThePuttingRule)
{
    world.current = 0;
    // Only spots east of the pin are clear.
    world.chipClear = [](const VZ_Vector3& p, float) { return p.x > 5.0f; };
    for (int i = 0; i < 200; ++i) {
        const VZ_Vector3 p = PracticeSpots::ChipPosition(world, pin);
        const float d = Flat(p, pin);
        ASSERT_GE(d, 22.86f);
        ASSERT_LE(d, 41.148f);
        ASSERT_GT(p.x, 5.0f);
    }
    // Every candidate blocked: the spot is a putt's, on the green.
    std::vector<float> radii;
    world.chipClear = [&radii](const VZ_Vector3&, float w) {
        radii.push_back(w);
        return false;
    };
    const VZ_Vector3 p = PracticeSpots::ChipPosition(world, pin);
    EXPECT_TRUE(world.VIsInsideGreen(p));
    EXPECT_GE(Flat(p, pin), PracticeSpots::kPuttNearest);
    ASSERT_EQ(radii.size(), 64u);  // 4 rounds of 16, the sphere halved each round
    EXPECT_EQ(radii.front(), 2.0f);
    EXPECT_EQ(radii.back(), 0.25f);
}

TEST_F(Practice, PuttSpotsStayOnTheGreenAYardFromThePinUntilTwentyTriesFail)
{
    for (int i = 0; i < 300; ++i) {
        const VZ_Vector3 p = PracticeSpots::PuttPosition(world, pin);
        ASSERT_TRUE(world.VIsInsideGreen(p));
        ASSERT_GE(Flat(p, pin), 0.9144f);
    }
    // A green smaller than a yard round the pin: no try can succeed, the fallback is 1 to 3
    // yards from the pin.
    world.holes[0].greenRadius = 0.5f;
    for (int i = 0; i < 50; ++i) {
        const float d = Flat(PracticeSpots::PuttPosition(world, pin), pin);
        ASSERT_GE(d, 0.9144f - 1e-4f);
        ASSERT_LE(d, 0.9144f + 1.8288f + 1e-4f);
    }
}

TEST_F(Practice, TheNextShotRepeatsClubAimStanceAndShotTypeAndEachShotLeavesAMarker)
{
    VZ_Golfer* g = AddGolfer();
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_TRUE(view.teeToggle);  // the ball is teed on the range's tee
    const VZ_Vector3 start = world.VGetBallPosition(*g);
    // The player sets up the shot.
    g->SelectClub(5, true);
    view.aim = 0.3f;
    view.stance[0] = 0.25f, view.stance[1] = -0.5f;
    view.shotType = 2;
    swing = true;
    Stroke(RestAt(10.0f, 140.0f));
    EXPECT_EQ(mode.begun.back(), RoundPhase::Mulligan);
    EXPECT_EQ(ctl.GetMarkers().size(), 1u);
    EXPECT_EQ(ctl.GetMarkers().back().vPosition.z, 140.0f);
    // Meanwhile the HUD moved on; the next address sets it all back.
    view.aim = -1.0f;
    view.stance[0] = view.stance[1] = 0.0f;
    view.shotType = 0;
    g->SelectClub(1, true);
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_EQ(world.VGetBallPosition(*g).z, start.z);
    EXPECT_FLOAT_EQ(view.aim, 0.3f);
    EXPECT_EQ(view.stance[0], 0.25f);
    EXPECT_EQ(view.stance[1], -0.5f);
    EXPECT_EQ(view.shotType, 2);
    EXPECT_EQ(g->GetSelectedClubType(), mode.GetRememberedShot().club);
    EXPECT_EQ(g->ShotsTaken, 0);  // practice strokes do not count
    Stroke(RestAt(-4.0f, 100.0f));
    Stroke(RestAt(3.0f, 90.0f));
    EXPECT_EQ(ctl.GetMarkers().size(), 3u);
    EXPECT_EQ(mode.Count(RoundPhase::HoleFinished), 0);
}

}  // namespace
}  // namespace VZR
