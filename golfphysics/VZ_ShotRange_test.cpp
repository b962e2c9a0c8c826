// Whole shots on flat fairway ground through the club table, the ball and the physics world.
#include <gtest/gtest.h>

#include <cmath>

#include <cstdio>
#include <cstring>

#include "foundation/VZ_Random.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_LaunchRule.h"
#include "golfphysics/VZ_ShotRange.h"

using namespace VZR;

namespace {

SurfaceProperties Fairway()
{
    SurfaceProperties ground;
    EXPECT_TRUE(VZ_ShotRange::ReadGround(std::string(VZ_SOURCE_ROOT) + "/data/Templates/Golf/Fairway.XML", &ground));
    return ground;
}

class ShotRangeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!VZ_Clubs::CarryTablesReady()) VZ_Clubs::InitCarryTables();
    }
};

uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

}  // namespace

TEST_F(ShotRangeTest, WorldFlightCarriesBesideTheCarryModel)
{
    VZ_ShotRange range(Fairway(), "Fairway");
    // The default player's full swing, launched by the game's rule: 1.1 x (0.8 + 0.3 x 0.5^2) of
    // the club's full-power ball speed, which is the ball speed of that swing power (the speed
    // grows in step with the swing), so the model's carry is that swing's.
    const float swing = VZ_LaunchRule::kFullSwing * VZ_LaunchRule::PowerVersusAccuracy(0.5f);
    for (int club : {CLUB_DRIVER, CLUB_7_IRON, CLUB_SAND_WEDGE}) {
        const VZ_ShotResult shot = range.Strike(club, 1.0f);
        EXPECT_TRUE(shot.Rested) << club;
        EXPECT_NEAR(shot.LaunchAngle, VZ_Clubs::Get(club)->LaunchLoft, 1e-4f) << club;
        // The rule scales the club's velocity, the model the swing power: a rounding apart.
        EXPECT_NEAR(shot.LaunchSpeed, VZ_Clubs::BallSpeed(club, 1.0f) * swing, 1e-4f) << club;
        EXPECT_GE(shot.Roll, 0.0f) << club;
        EXPECT_LT(shot.Roll, shot.Carry * 0.5f) << club;
        EXPECT_NEAR(shot.Rest.x, 0.0f, 2.0f) << club;  // the ground's random kicks turn the roll a little
        // The strike's prediction flies the same shot: its landing and rest are the flight's.
        const VZ_GolfBall& ball = range.Ball();
        ASSERT_TRUE(ball.HasPredictedLanding()) << club;
        const VZ_Vector3 predicted = ball.GetPredictedLanding();
        EXPECT_NEAR(std::hypot(predicted.x, predicted.z), shot.Carry, 0.5f) << club;
        EXPECT_NEAR(ball.GetPredictedRest().x, shot.Rest.x, 0.01f) << club;
        EXPECT_NEAR(ball.GetPredictedRest().z, shot.Rest.z, 0.01f) << club;

        // The ball still touches its lie in the substep after the strike, where the ground's
        // random kick would take one shot in ten: that lie is no bounce, and the shot as struck
        // flies its launch (the sand wedge's numbers draw a kick there at this swing: it carried
        // 73.6 m where its flight goes 89.1 m). The model has no ground.
        const float carry = shot.Carry;
        const float model = VZ_Clubs::SimulateCarry(club, swing);
        std::printf("%-10s carry model %.2f m, world flight %.2f m (roll %.2f m, apex %.2f m, %.2f s in the air)\n",
                    VZ_Clubs::NameText(club), model, carry, shot.Roll, shot.Apex, shot.FlightTime);
        // The world's gravity (10 m/s^2) is a little stronger than the model's (9.81): the flight
        // lands at most a few percent short of the model's carry.
        EXPECT_LT(carry, model * 1.01f) << club;
        EXPECT_GT(carry, model * 0.97f) << club;
    }
}

TEST_F(ShotRangeTest, TheBallsTrailRunsFromTheStrikeToTheFirstLanding)
{
    VZ_ShotRange range(Fairway(), "Fairway");
    const VZ_ShotResult drive = range.Strike(CLUB_DRIVER, 1.0f);
    const VZ_BallTrail& trail = range.Ball().GetTrails().Newest();
    ASSERT_GT(trail.iCount, 100);
    EXPECT_NEAR(trail.afPoints[0][2], 0.0f, 0.01f);
    // The last point is the first one past the landing.
    EXPECT_NEAR(trail.afPoints[trail.iCount - 1][2], drive.Carry, 2.0f);
    EXPECT_FLOAT_EQ(trail.fAlpha, 0.8f);
    // A putt leaves the drive's trail as the newest stored one.
    const int points = trail.iCount;
    range.Strike(CLUB_PUTTER, 0.5f);
    EXPECT_EQ(range.Ball().GetTrails().Newest().iCount, 0);
    EXPECT_EQ(range.Ball().GetTrails().Trail(6).iCount, points);
}

TEST_F(ShotRangeTest, TheSameShotGivesTheSameBits)
{
    VZ_ShotResult first, second;
    {
        VZ_ShotRange range(Fairway(), "Fairway");
        SeedRandom(1);
        first = range.Strike(CLUB_DRIVER, 0.8f, 3.0f, 1.0f);
    }
    {
        VZ_ShotRange range(Fairway(), "Fairway");
        SeedRandom(999);
        range.Strike(CLUB_7_IRON, 1.0f);
        second = range.Strike(CLUB_DRIVER, 0.8f, 3.0f, 1.0f);
    }
    EXPECT_EQ(Bits(first.Carry), Bits(second.Carry));
    EXPECT_EQ(Bits(first.Total), Bits(second.Total));
    EXPECT_EQ(Bits(first.Rest.x), Bits(second.Rest.x));
    EXPECT_EQ(Bits(first.Rest.z), Bits(second.Rest.z));
    EXPECT_EQ(first.Time, second.Time);
}

TEST_F(ShotRangeTest, WindAndPowerMoveTheShot)
{
    VZ_ShotRange range(Fairway(), "Fairway");
    const VZ_ShotResult still = range.Strike(CLUB_7_IRON, 1.0f);
    const VZ_ShotResult half = range.Strike(CLUB_7_IRON, 0.5f);
    const VZ_ShotResult helped = range.Strike(CLUB_7_IRON, 1.0f, 8.0f, 0.0f);
    const VZ_ShotResult against = range.Strike(CLUB_7_IRON, 1.0f, 8.0f, VZ_PI);
    const VZ_ShotResult across = range.Strike(CLUB_7_IRON, 1.0f, 8.0f, VZ_HALF_PI);
    EXPECT_LT(half.Carry, still.Carry * 0.7f);
    EXPECT_GT(helped.Carry, still.Carry);
    EXPECT_LT(against.Carry, still.Carry);
    EXPECT_GT(across.Rest.x, 1.0f);
    // A putt rolls along the ground and never lands.
    const VZ_ShotResult putt = range.Strike(CLUB_PUTTER, 1.0f);
    EXPECT_EQ(putt.Carry, 0.0f);
    EXPECT_GT(putt.Total, 1.0f);
}
