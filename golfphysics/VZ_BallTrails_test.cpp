/*
 * Checks how flight trails are recorded and how shots are written to the log. The trail tests
 * drive VZ_BallTrails without a renderer: they start a shot, feed it points through Fly, then read
 * back counts, coordinates, alphas and the suppressed flag. The log tests compare formatted lines
 * with exact text, and capture stderr to see what Write puts out.
 */
#include <gtest/gtest.h>

#include <string>

#include "golfphysics/VZ_BallTrails.h"
#include "golfphysics/VZ_ShotLog.h"

using namespace VZR;

namespace {

const VZ_Vector3 kMoving(0.0f, 10.0f, 30.0f);
const VZ_Vector3 kStill(0.0f, 0.0f, 0.0f);

// A flight along z, one point every 0.2 m, landing after `landAt` points.
void Fly(VZ_BallTrails& trails, int points, int landAt)
{
    // Steps of 0.2 m have a square of 0.04, above the 0.01138 minimum, so spacing drops none of
    // these points when the trail starts at z = 0. A landAt larger than points means the flight
    // never lands.
    for (int i = 1; i <= points; ++i)
        trails.AddTrailPoint(VZ_Vector3(0.0f, 1.0f, 0.2f * static_cast<float>(i)), kMoving, i >= landAt ? 1 : 0);
}

}  // namespace

TEST(BallTrailsTest, DefaultsOfATrail)
{
    VZ_BallTrail trail;
    EXPECT_EQ(trail.iCount, 0);
    EXPECT_EQ(trail.afColourA[0], 1.0f);
    // The blue ring colour is 175/255 = 0.6862745 in red and 209/255 = 0.8196079 in green.
    EXPECT_FLOAT_EQ(trail.afColourB[0], 0.6862745f);
    EXPECT_FLOAT_EQ(trail.afColourC[1], 0.8196079f);
    EXPECT_EQ(trail.fAlpha, 1.0f);
    EXPECT_EQ(trail.Width, 0.02666875f);
}

TEST(BallTrailsTest, TrailRunsFromTheStrikeToTheFirstLandingWithSpacedPoints)
{
    VZ_BallTrails trails;
    trails.StartNewTrail(VZ_Vector3(0.0f, 1.0f, 0.0f), false);
    EXPECT_EQ(trails.Newest().iCount, 1);
    // Points closer than 2.5 ball diameters to the last one are skipped.
    trails.AddTrailPoint(VZ_Vector3(0.0f, 1.0f, 0.1f), kMoving, 0);
    // The step of 0.1 m has a square of 0.01, just under the minimum of 0.01138.
    EXPECT_EQ(trails.Newest().iCount, 1);
    // A ball standing still adds nothing.
    trails.AddTrailPoint(VZ_Vector3(0.0f, 1.0f, 5.0f), kStill, 0);
    EXPECT_EQ(trails.Newest().iCount, 1);
    Fly(trails, 20, 10);
    // Points 1 to 9 in flight and the first after landing; then nothing.
    EXPECT_EQ(trails.Newest().iCount, 11);
    EXPECT_TRUE(trails.IsSuppressed());
    // Index 0 is the strike point, so index 10 is the tenth flight point, at 10 * 0.2 = 2.0 m, the
    // one that carried the landing.
    EXPECT_FLOAT_EQ(trails.Newest().afPoints[10][2], 2.0f);
}

TEST(BallTrailsTest, AStillBallKeepsOnlyTheStrikePoint)
{
    VZ_BallTrails trails;
    trails.StartNewTrail(VZ_Vector3(3.0f, 1.0f, 4.0f), false);
    for (int i = 0; i < 10; ++i) trails.AddTrailPoint(VZ_Vector3(3.0f, 1.0f, 4.0f), kStill, 0);
    EXPECT_EQ(trails.Newest().iCount, 1);
    EXPECT_EQ(trails.Newest().afPoints[0][0], 3.0f);
}

TEST(BallTrailsTest, AtMost1500Points)
{
    VZ_BallTrails trails;
    trails.StartNewTrail(VZ_Vector3(0.0f, 1.0f, 0.0f), false);
    // The strike point takes one place, so flight points 1 to 1499 fit and the last 501 are
    // dropped. The index of a stored point therefore equals its number in the flight.
    Fly(trails, 2000, 100000);
    EXPECT_EQ(trails.Newest().iCount, 1500);
    EXPECT_FLOAT_EQ(trails.Newest().afPoints[1499][2], 0.2f * 1499.0f);
}

TEST(BallTrailsTest, EightShotsKeepTheNewestEightWithFadingAlphas)
{
    VZ_BallTrails trails;
    // Nine shots go into eight slots. Each has a different length, strike point included, so a
    // count left behind by the shift would show: shot 1 has 1 + 4 = 5 points.
    for (int shot = 0; shot < 9; ++shot) {
        trails.StartNewTrail(VZ_Vector3(static_cast<float>(shot), 1.0f, 0.0f), false);
        Fly(trails, 3 + shot, 100);
    }
    // Shot 0 is gone: trail 0 now holds shot 1.
    EXPECT_EQ(trails.Trail(0).afPoints[0][0], 1.0f);
    EXPECT_EQ(trails.Trail(0).iCount, 5);
    EXPECT_EQ(trails.Newest().afPoints[0][0], 8.0f);
    EXPECT_FLOAT_EQ(trails.Trail(0).fAlpha, 0.1f);
    EXPECT_FLOAT_EQ(trails.Newest().fAlpha, 0.8f);
}

TEST(BallTrailsTest, APuttStartsNoTrailAndKeepsTheOthers)
{
    VZ_BallTrails trails;
    trails.StartNewTrail(VZ_Vector3(1.0f, 1.0f, 0.0f), false);
    Fly(trails, 5, 100);
    // The putt still moves the earlier shot, with its strike point and five flight points, down to
    // slot 6, but leaves slot 7 empty.
    trails.StartNewTrail(VZ_Vector3(2.0f, 1.0f, 0.0f), true);
    EXPECT_EQ(trails.Trail(6).iCount, 6);
    EXPECT_EQ(trails.Newest().iCount, 0);
    EXPECT_TRUE(trails.IsSuppressed());
    // The putt's roll records nothing, so the next shot keeps all seven stored trails.
    Fly(trails, 20, 100);
    EXPECT_EQ(trails.Newest().iCount, 0);
    trails.StartNewTrail(VZ_Vector3(3.0f, 1.0f, 0.0f), false);
    EXPECT_EQ(trails.Trail(6).iCount, 6);
    // An empty newest trail does not push the stored ones down.
    VZ_BallTrails fresh;
    fresh.StartNewTrail(VZ_Vector3(0.0f, 0.0f, 0.0f), true);
    fresh.StartNewTrail(VZ_Vector3(0.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(fresh.Trail(6).iCount, 0);
}

TEST(BallTrailsTest, AReplayRestartsTheNewestTrailOnly)
{
    VZ_BallTrails trails;
    trails.StartNewTrail(VZ_Vector3(1.0f, 1.0f, 0.0f), false);
    Fly(trails, 5, 100);
    trails.StartNewTrail(VZ_Vector3(2.0f, 1.0f, 0.0f), false);
    // Landing at the third point sets the suppressed flag, which the replay then has to clear for
    // its own points to be recorded.
    Fly(trails, 5, 3);
    trails.StartReplayTrail(VZ_Vector3(2.0f, 1.0f, 0.0f));
    EXPECT_FALSE(trails.IsSuppressed());
    EXPECT_EQ(trails.Newest().iCount, 1);
    EXPECT_EQ(trails.Trail(6).afPoints[0][0], 1.0f);
}

TEST(ShotLogTest, HexLinesOfAShot)
{
    VZ_ShotRecord record;
    record.PlayerNumber = 2;
    record.WindSpeed = 1.0f;
    record.WindAngle = 0.0f;
    record.Position = VZ_Vector3(-9.81f, 100.0f, 0.5f);
    record.Orientation = VZ_Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // Numbers are expected as the hexadecimal bits of the 32-bit float without leading zeros: -2
    // is c0000000, 4096 is 45800000 and zero is a single 0.
    record.LinearVelocity = VZ_Vector3(0.0f, -2.0f, 4096.0f);
    record.AngularVelocity = VZ_Vector3(-366.519f, 0.0f, 0.0f);
    record.LastHitFrom = VZ_Vector3(-9.81f, 100.0f, 0.5f);
    record.ShotDirection = 3.14159274f;
    record.HasGolfer = true;
    record.OnTee = 1;
    record.Club = 0;
    const std::vector<std::string> lines = VZ_ShotLog::FormatLines(7, record);
    const std::vector<std::string> expected = {
        "\nShot 007 - Player 2\n",
        "Wind Speed: 3f800000\n",
        "Wind Angle: 0\n",
        "Pos: c11cf5c3, 42c80000, 3f000000\n",
        "Ori: ( 3f800000, 0, 0, 0 ) ( 0, 3f800000, 0, 0 ) ( 0, 0, 3f800000, 0 ) ( 0, 0, 0, 3f800000 )\n",
        "LVl: 0, c0000000, 45800000\n",
        "AVl: c3b7426f, 0, 0\n",
        "Last Shot Line Up Pos: c11cf5c3, 42c80000, 3f000000 \n",
        "Shot Direction: 40490fdb \n",
        "Tee=1, Club=0\n\n",
    };
    EXPECT_EQ(lines, expected);

    // A replay without a golfer: the replay mark, no tee and club line.
    record.Replay = true;
    record.HasGolfer = false;
    record.PlayerNumber = -1;
    const std::vector<std::string> replay = VZ_ShotLog::FormatLines(123, record);
    // Still ten lines, because the replay mark is added and the tee and club line is left out.
    ASSERT_EQ(replay.size(), 10u);
    EXPECT_EQ(replay[0], "\nShot 123 - Player -1\n");
    EXPECT_EQ(replay[1], "[Replay]\n");
    EXPECT_EQ(replay.back(), "Shot Direction: 40490fdb \n");
}

TEST(ShotLogTest, WriteCountsTheShotAndLogsEveryLine)
{
    // The counter is reached through the class and not through an object, so it is set here to
    // make the expected number independent of earlier writes.
    VZ_ShotLog::SetShotCounter(41);
    VZ_ShotRecord record;
    // Negative zero has only its sign bit set and prints as 80000000, which shows that the bits
    // are logged and not the rounded value.
    record.WindSpeed = -0.0f;
    testing::internal::CaptureStderr();
    EXPECT_EQ(VZ_ShotLog::Write(record), 42);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(VZ_ShotLog::ShotCounter(), 42);
    EXPECT_NE(out.find("\nShot 042 - Player -1\nWind Speed: 80000000\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Tee="), std::string::npos);
}
