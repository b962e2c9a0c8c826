/*
 * Checks the club table against recorded figures, against its own inverses and at the edges of its
 * input. The fixture makes sure the carry tables are filled before its tests run; the coefficient
 * and shot meter tests do without it. Launch tests start from one full bag and change a field or
 * two, then read loft and speed back from the velocity vector. They use the computer golfer where
 * an exact speed is expected, and a seeded generator where a human golfer's random draw is under
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "course/VZ_GolfTemplate.h"
#include "foundation/VZ_Random.h"
#include "golfphysics/VZ_BallCoefficients.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_ShotMeterHost.h"

using namespace VZR;

namespace {

class ClubsTest : public ::testing::Test {
protected:
    // Runs once for the suite, but again when the tests are repeated in one process. The table is
    // static and outlives the suite, hence the check before filling it.
    static void SetUpTestSuite()
    {
        if (!VZ_Clubs::CarryTablesReady()) VZ_Clubs::InitCarryTables();
    }
};

// Tests rely on the slot order: slot 0 holds the driver, slot 1 the 3 wood and slot 8 the 7 iron.
// Ids 1, 3, 5, 17 and 18 are left out.
VZ_ClubGolfer FullBag()
{
    VZ_ClubGolfer golfer;
    const int bag[14] = {0, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int i = 0; i < 14; ++i) golfer.Bag[i] = bag[i];
    return golfer;
}

}  // namespace

TEST(BallCoefficientsTest, TableEndsInterpolationAndZeroInputs)
{
    const VZ_Vector3 zero(0.0f, 0.0f, 0.0f);
    const VZ_Vector3 v(0.0f, 0.0f, 10.0f);
    // The coefficients depend on spin over speed, which has no value at speed 0, so zero inputs
    // need a plain 0 rather than NaN.
    EXPECT_EQ(VZ_BallCoefficients::Lift(zero, v), 0.0f);
    EXPECT_EQ(VZ_BallCoefficients::Drag(VZ_Vector3(100.0f, 0.0f, 0.0f), zero), 0.0f);
    // Ratios below 0.01 use the first entry, above 0.40 the last.
    EXPECT_FLOAT_EQ(VZ_BallCoefficients::Lift(VZ_Vector3(0.001f, 0.0f, 0.0f), v), 0.0635f);
    // The ratio is spin x radius / speed, here 10000 x 0.021335 / 10 = 21.3, far past the last
    // entry.
    EXPECT_FLOAT_EQ(VZ_BallCoefficients::Drag(VZ_Vector3(10000.0f, 0.0f, 0.0f), v), 0.4400f);
    // A ratio of 0.105 lies halfway between entries 9 and 10.
    const VZ_Vector3 w(0.105f * 10.0f / 0.021335f, 0.0f, 0.0f);
    // The spin w works out at about 49.2 rad/s, and the expected lift is the mean of the two
    // entries, 0.14575.
    EXPECT_NEAR(VZ_BallCoefficients::Lift(w, v), (0.1440f + 0.1475f) * 0.5f, 1e-4f);
    EXPECT_NEAR(VZ_BallCoefficients::Drag(w, v), (0.2670f + 0.2690f) * 0.5f, 1e-4f);
}

TEST_F(ClubsTest, CarryTablesGrowWithPowerAndEndAtTheFullPowerCarry)
{
    for (int club = 0; club < kClubCount; ++club) {
        const VZ_ClubData* data = VZ_Clubs::Get(club);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Carries[0], 0.0f);
        if (club == CLUB_PUTTER) {
            // The putter's row must stay at zero, so it is kept out of the growth check below.
            for (float carry : data->Carries) EXPECT_EQ(carry, 0.0f);
            continue;
        }
        // Growth must be strict: PowerForCarry looks for the first larger entry and divides by the
        // gap between neighbours.
        for (int j = 1; j < kCarrySteps; ++j) EXPECT_GT(data->Carries[j], data->Carries[j - 1]) << club << " " << j;
        // Exact rather than near, because PowerForCarry returns 1 for a carry equal to the last
        // entry.
        EXPECT_EQ(data->Carries[10], VZ_Clubs::SimulateCarry(club, 1.0f));
    }
    EXPECT_EQ(VZ_Clubs::Get(19), nullptr);
    EXPECT_EQ(VZ_Clubs::Get(-1), nullptr);
}

TEST_F(ClubsTest, FullPowerCarries)
{
    // The carry model's figures for full-power shots, bit for bit (the build's floating point is
    // the same on every machine).
    const float driver = VZ_Clubs::Get(CLUB_DRIVER)->Carries[10];
    const float iron7 = VZ_Clubs::Get(CLUB_7_IRON)->Carries[10];
    const float sand = VZ_Clubs::Get(CLUB_SAND_WEDGE)->Carries[10];
    // Nine significant digits identify a float exactly, so after an intended change to the model
    // the new figures can be copied from this output.
    std::printf("full-power carries: driver %.9g m, 7 iron %.9g m, sand wedge %.9g m\n", driver, iron7, sand);
    EXPECT_FLOAT_EQ(driver, 237.608322f);
    EXPECT_FLOAT_EQ(iron7, 138.041946f);
    EXPECT_FLOAT_EQ(sand, 91.6564331f);
    EXPECT_GT(driver, iron7);
    EXPECT_GT(iron7, sand);
    // Believable lengths: a long drive, a mid iron, a wedge.
    EXPECT_GT(driver, 200.0f);
    // The wide limits are independent of the recorded figures, so they still catch a nonsense
    // carry after those have been updated.
    EXPECT_LT(driver, 300.0f);
    EXPECT_GT(iron7, 120.0f);
    EXPECT_LT(iron7, 180.0f);
    EXPECT_GT(sand, 60.0f);
    EXPECT_LT(sand, 110.0f);
}

// Feeds simulated carries back through the inverse and expects the original power. The list of
// clubs leaves out the putter, whose carries are all zero.
TEST_F(ClubsTest, PowerForCarryInvertsTheCarryTable)
{
    for (int club : {0, 5, 11, 15, 17, 18}) {
        const float full = VZ_Clubs::Get(club)->Carries[10];
        EXPECT_EQ(VZ_Clubs::PowerForCarry(club, full), 1.0f);
        EXPECT_EQ(VZ_Clubs::PowerForCarry(club, full + 10.0f), 1.0f);
        EXPECT_EQ(VZ_Clubs::PowerForCarry(club, 0.0f), 0.0f);
        EXPECT_EQ(VZ_Clubs::PowerForCarry(club, -5.0f), 0.0f);
        EXPECT_EQ(VZ_Clubs::PowerForCarry(club, NAN), 0.0f);
        // 0.05 lies below the first tabulated tenth, 0.5 falls on an entry, and the other two lie
        // between entries. Refining leaves a bracket of at most about 0.003, which the final
        // interpolation narrows further.
        for (float p : {0.05f, 0.33f, 0.5f, 0.87f}) {
            const float power = VZ_Clubs::PowerForCarry(club, VZ_Clubs::SimulateCarry(club, p));
            EXPECT_NEAR(power, p, 0.002f) << club;
        }
    }
    EXPECT_EQ(VZ_Clubs::PowerForCarry(19, 50.0f), 0.0f);
}

TEST_F(ClubsTest, PuttAndStimpmeterRollsAreBounded)
{
    const float full = VZ_Clubs::PuttDistance(0.5f, 0.2f);
    EXPECT_GT(full, 1.0f);
    EXPECT_EQ(VZ_Clubs::SimulatePutt(0.0f, 0.5f, 0.2f), 0.0f);
    // 0.3 takes the lower half of PowerForPutt; the full roll on the next line takes the upper
    // half and must end at its top.
    EXPECT_NEAR(VZ_Clubs::PowerForPutt(VZ_Clubs::SimulatePutt(0.3f, 0.5f, 0.2f), 0.5f, 0.2f), 0.3f, 0.01f);
    EXPECT_NEAR(VZ_Clubs::PowerForPutt(full, 0.5f, 0.2f), 1.0f, 1e-6f);
    // A faster green (less rolling resistance) reads higher on the Stimpmeter.
    const float slow = VZ_Clubs::StimpmeterReading(0.2f, 0.5f);
    const float fast = VZ_Clubs::StimpmeterReading(0.1f, 0.5f);
    EXPECT_GT(slow, 0.0f);
    EXPECT_GT(fast, slow);
    // No rolling resistance: the ball would roll for ever; the cap ends it after 60 s.
    const float endless = VZ_Clubs::StimpmeterReading(0.0f, 0.5f);
    // 1.8288 m/s for 60 s is 109.7 m, or about 360 ft.
    EXPECT_NEAR(endless, 1.8288f * 60.0f * VZ_Clubs::kFeetPerMetre, 0.5f);
    // Negative resistance speeds the ball up, so the stop test never passes and the step cap has
    // to end the roll.
    const float negative = VZ_Clubs::SimulatePutt(1.0f, 0.5f, -0.1f);
    EXPECT_TRUE(std::isfinite(negative));
    // A NaN launch also runs to the cap, and the finite check then turns it into 0.
    EXPECT_EQ(VZ_Clubs::SimulatePutt(NAN, 0.5f, 0.2f), 0.0f);
    EXPECT_EQ(VZ_Clubs::SimulateCarry(CLUB_DRIVER, NAN), 0.0f);
}

TEST_F(ClubsTest, ExpectedDistanceBands)
{
    // 0.19 and 0.2 lie on either side of a band edge, 223 yards against 243. Strengths below 0,
    // above 1 or NaN must give the same 300 yards as full strength.
    struct Case {
        float strength;
        int yards;
    } cases[] = {{1.0f, 300}, {0.19f, 223}, {0.2f, 243}, {0.79f, 284}, {-0.5f, 300}, {NAN, 300}, {7.0f, 300}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(VZ_Clubs::ExpectedDistance(CLUB_DRIVER, 0.5f, 0.2f, c.strength), c.yards * 0.9144f)
            << c.strength;
    // The putter's length depends on the green, so it is compared with the full-power roll on the
    // same surface instead of a figure in yards.
    EXPECT_EQ(VZ_Clubs::ExpectedDistance(CLUB_PUTTER, 0.5f, 0.2f, 1.0f), VZ_Clubs::PuttDistance(0.5f, 0.2f));
}

TEST_F(ClubsTest, LaunchLoftAndShotFactors)
{
    VZ_ClubGolfer golfer = FullBag();
    EXPECT_EQ(VZ_Clubs::GetLaunchLoft(CLUB_DRIVER, nullptr), 0.165806f);
    // Three degrees must be cut to the limit of one, while the half degree further down passes
    // unchanged and NaN counts as no adjustment.
    golfer.LoftAdjust[CLUB_DRIVER] = 3.0f;
    EXPECT_FLOAT_EQ(VZ_Clubs::GetLaunchLoft(CLUB_DRIVER, &golfer), 0.165806f + 0.017453292f);
    golfer.LoftAdjust[CLUB_DRIVER] = -0.5f;
    EXPECT_NEAR(VZ_Clubs::GetLaunchLoft(CLUB_DRIVER, &golfer), 0.165806f - 0.5f * 0.017453292f, 1e-7f);
    golfer.LoftAdjust[CLUB_DRIVER] = NAN;
    EXPECT_EQ(VZ_Clubs::GetLaunchLoft(CLUB_DRIVER, &golfer), 0.165806f);

    EXPECT_FLOAT_EQ(VZ_Clubs::GetShotPowerFactor(0, CLUB_DRIVER, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(VZ_Clubs::GetShotPowerFactor(1, CLUB_7_IRON, 2.0f), 0.5f);
    // A blast has a factor of 0.6 times one for the club: 0.15 for the driver gives 0.09, 0.85 for
    // the pitching wedge gives 0.51, and the sand wedge keeps the full 0.6.
    EXPECT_FLOAT_EQ(VZ_Clubs::GetShotPowerFactor(2, CLUB_DRIVER, 1.0f), 0.6f * 0.15f);
    EXPECT_FLOAT_EQ(VZ_Clubs::GetShotPowerFactor(2, CLUB_SAND_WEDGE, 1.0f), 0.6f);
    EXPECT_FLOAT_EQ(VZ_Clubs::GetShotPowerFactor(2, CLUB_PITCHING_WEDGE, 1.0f), 0.6f * 0.85f);
}

TEST_F(ClubsTest, InitialVelocityOfANormalFullShot)
{
    VZ_ClubGolfer golfer = FullBag();
    golfer.SwingType = 1;  // the computer golfer takes the upper power factor, no random draw
    VZ_ShotSetup shot;
    VZ_ClubLie lie;
    VZ_Vector3 v;
    const VZ_SwingInfo info = VZ_Clubs::GetInitialVelocity(0, &v, 1.0f, 0.5f, 0.2f, golfer, shot, lie);
    EXPECT_FLOAT_EQ(info.HeadSpeed, 48.276f);
    EXPECT_FLOAT_EQ(info.BallSpeed, VZ_Clubs::BallSpeed(CLUB_DRIVER, 1.0f));
    // Height over forward speed gives back the launch angle, which must be the driver's own loft.
    EXPECT_NEAR(std::atan2(v.y, v.z), 0.165806f, 1e-6f);
    EXPECT_FLOAT_EQ(v.Length(), info.BallSpeed);
    EXPECT_EQ(v.x, 0.0f);

    // On a tee peg 2 percent more.
    lie.OnTeePeg = true;
    VZ_Vector3 teed;
    VZ_Clubs::GetInitialVelocity(0, &teed, 1.0f, 0.5f, 0.2f, golfer, shot, lie);
    EXPECT_FLOAT_EQ(teed.Length(), info.BallSpeed * 1.02f);

    // A slot beyond the bag, or an empty one, launches nothing.
    golfer.CurrClubIndex = 14;
    // v still holds the first launch, so a zero length shows that the call overwrites the vector
    // instead of leaving it alone.
    VZ_Clubs::GetInitialVelocity(0, &v, 1.0f, 0.5f, 0.2f, golfer, shot, lie);
    EXPECT_EQ(v.LengthSquared(), 0.0f);
    golfer.CurrClubIndex = 0;
    golfer.Bag[0] = CLUB_NONE;
    VZ_Clubs::GetInitialVelocity(0, &v, 1.0f, 0.5f, 0.2f, golfer, shot, lie);
    EXPECT_EQ(v.LengthSquared(), 0.0f);
}

TEST_F(ClubsTest, StrikePointAndShotTypeChangeTheLaunch)
{
    VZ_ClubGolfer golfer = FullBag();
    golfer.SwingType = 1;
    golfer.CurrClubIndex = 8;  // 7 iron
    VZ_ClubLie lie;
    VZ_ShotSetup shot;
    shot.StrikeOffsetY = 0.5f;
    VZ_Vector3 v, plainV;
    VZ_Clubs::GetInitialVelocity(0, &v, 1.0f, 0.5f, 0.2f, golfer, shot, lie);
    VZ_Clubs::GetInitialVelocity(1, &plainV, 1.0f, 0.5f, 0.2f, golfer, shot, lie);
    // A strike offset of 0.5 raises the loft by a quarter, from 0.418879 to about 0.5236 rad. The
    // plain launch ignores the offset.
    EXPECT_NEAR(std::atan2(v.y, v.z), 0.418879f * 1.25f, 1e-5f);
    EXPECT_NEAR(std::atan2(plainV.y, plainV.z), 0.418879f, 1e-5f);
    EXPECT_LT(v.Length(), plainV.Length());  // an off-centre strike loses distance

    shot.ShotType = 1;  // chip: lower loft
    shot.StrikeOffsetY = 0.0f;
    // A plain launch still applies the shot type: a chip brings the loft down to 0.8 of its value,
    // about 0.335 rad.
    VZ_Clubs::GetInitialVelocity(1, &v, 1.0f, 0.5f, 0.2f, golfer, shot, lie);
    EXPECT_NEAR(std::atan2(v.y, v.z), 0.418879f * 0.8f, 1e-5f);
}

TEST_F(ClubsTest, SurfacePowerFactors)
{
    VZ_ClubGolfer golfer = FullBag();
    VZ_ShotSetup shot;
    VZ_Vector3 v;
    const float full = VZ_Clubs::BallSpeed(CLUB_DRIVER, 1.0f);
    // The rows cover a minimum raised to 0.1, a maximum below the minimum lifted to it, and a
    // maximum capped at 1.
    struct Case {
        float minPower, maxPower;
        float low, high;
    } cases[] = {{0.05f, 0.5f, 0.1f, 0.5f}, {0.7f, 0.5f, 0.7f, 0.7f}, {0.8f, 1.5f, 0.8f, 1.0f}};
    for (const Case& c : cases) {
        VZ_ClubLie lie;
        lie.Surface.MinPower = c.minPower;
        lie.Surface.MaxPower = c.maxPower;
        golfer.SwingType = 1;
        VZ_Clubs::GetInitialVelocity(0, &v, 1.0f, 0.5f, 0.2f, golfer, shot, lie);
        EXPECT_FLOAT_EQ(v.Length(), full * c.high);
        golfer.SwingType = 0;
        // The fixed seed makes the fifty human shots the same on every run.
        SeedRandom(1234);
        float lowest = 2.0f, highest = 0.0f;
        for (int i = 0; i < 50; ++i) {
            VZ_Clubs::GetInitialVelocity(0, &v, 1.0f, 0.5f, 0.2f, golfer, shot, lie);
            const float factor = v.Length() / full;
            lowest = std::fmin(lowest, factor);
            highest = std::fmax(highest, factor);
        }
        EXPECT_GE(lowest, c.low - 1e-5f);
        EXPECT_LE(highest, c.high + 1e-5f);
        if (c.high > c.low) {
            // Where the range has any width, the draws must cover more than a twentieth of it,
            // which a constant factor would fail.
            EXPECT_GT(highest - lowest, 0.05f * (c.high - c.low));
        }
    }
}

TEST_F(ClubsTest, ChooseClubByLieAndDistance)
{
    VZ_ClubGolfer golfer = FullBag();
    // Full strength selects the top yardage band, on which the distances below are based.
    golfer.Strength = 1.0f;
    VZ_ClubLie lie;
    lie.OnGreen = true;
    lie.DistanceToPin = 30.0f;
    EXPECT_EQ(VZ_Clubs::ChooseClub(golfer, lie), CLUB_PUTTER);
    golfer.SwingType = 2;
    // With swing type 2 the distance matters even on the green: a wedge from 30 m, the putter from
    // 10 m.
    EXPECT_EQ(VZ_Clubs::ChooseClub(golfer, lie), CLUB_PITCHING_WEDGE);
    lie.DistanceToPin = 10.0f;
    EXPECT_EQ(VZ_Clubs::ChooseClub(golfer, lie), CLUB_PUTTER);

    lie.OnGreen = false;
    lie.Feature = SurfaceFeatureBunker;
    lie.DistanceToPin = 200.0f;
    // The bunker decides the club here, although 200 m is far beyond a sand wedge.
    EXPECT_EQ(VZ_Clubs::ChooseClub(golfer, lie), CLUB_SAND_WEDGE);

    // From the fairway: the shortest club that still reaches (band 4 yards).
    lie.Feature = SurfaceFeatureFairway;
    lie.DistanceToPin = 170.0f * 0.9144f;
    EXPECT_EQ(VZ_Clubs::ChooseClub(golfer, lie), CLUB_7_IRON);
    lie.DistanceToPin = 400.0f;
    // 400 m is about 437 yards, more than the driver's 300, so the longest club is the answer.
    EXPECT_EQ(VZ_Clubs::ChooseClub(golfer, lie), CLUB_DRIVER);
    // From the rough the driver is out: the 2 iron when nothing reaches.
    lie.Feature = SurfaceFeatureOther;
    EXPECT_EQ(VZ_Clubs::ChooseClub(golfer, lie), CLUB_2_IRON);

    // The 3 wood chosen but missing: the same category's closest club that still reaches it.
    lie.Feature = SurfaceFeatureFairway;
    lie.DistanceToPin = 268.0f * 0.9144f;
    EXPECT_EQ(VZ_Clubs::ChooseClub(golfer, lie), CLUB_3_WOOD);
    golfer.Bag[1] = CLUB_NONE;
    EXPECT_EQ(VZ_Clubs::ChooseClub(golfer, lie), CLUB_DRIVER);

    VZ_ClubGolfer empty;
    EXPECT_EQ(VZ_Clubs::ChooseClub(empty, lie), CLUB_NONE);
}

TEST(ClubsShotMeter, RefreshReachesTheShotMeterHostWhileOneIsSet)
{
    struct Host : VZ_ShotMeterHost {
        int iCalls = 0;
        void UpdateMeterSpeed() override { ++iCalls; }
    } xHost;
    VZ_Clubs::RefreshShotMeter();  // no screen: nothing to ask
    VZ_Clubs::SetShotMeterHost(&xHost);
    VZ_Clubs::RefreshShotMeter();
    EXPECT_EQ(xHost.iCalls, 1);
    // The host is a local object and the pointer to it is global, so it must be cleared before the
    // test returns or later tests would call a dead object.
    VZ_Clubs::SetShotMeterHost(nullptr);
    VZ_Clubs::RefreshShotMeter();
    EXPECT_EQ(xHost.iCalls, 1);
}
