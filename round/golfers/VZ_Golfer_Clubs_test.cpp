#include <gtest/gtest.h>

#include "round/golfers/VZ_Golfer.h"

using namespace VZR;

namespace {

// A computer golfer of full strength (band 4) with the default bag:
// 1W 3W 5W 2I 3I 4I 5I 6I 7I 8I 9I PW SW PT.
struct StrongGolfer : VZ_Golfer {
    StrongGolfer() : VZ_Golfer(kTypeComputer) { Profile.Personal.PwrAcc = 1.0f; }
};

constexpr float kYard = 0.9144f;

}  // namespace

TEST(GolferClubs, LongestClubLeavesTheDriverForTheFirstStroke)
{
    StrongGolfer g;
    EXPECT_EQ(g.LongestClub(), VZ_Golfer::kClubDriver);
    g.ShotsTaken = 1;
    EXPECT_EQ(g.LongestClub(), 2);  // 3 wood
    g.ClearBag();
    g.Bag[3] = VZ_Golfer::kClubPutter;
    EXPECT_EQ(g.LongestClub(), VZ_Golfer::kClubPutter);
}

TEST(GolferClubs, ClubForDistance)
{
    struct Case {
        float distance;
        bool onGreen;
        float toPin;
        bool onPeg;
        int club;
    } cases[] = {
        {10.0f, true, 10.0f, false, VZ_Golfer::kClubPutter},
        {30.0f, true, 30.0f, false, 15},             // beyond 75 ft of the pin: the shortest club that reaches
        {300.0f, false, 300.0f, false, 2},           // beyond every club, no driver off the ground: 3 wood
        {300.0f, false, 300.0f, true, 0},            // on a tee peg the driver
        {150.0f, false, 150.0f, false, 11},          // 7 iron (171 yd) reaches, 8 iron (159 yd) not
        {200.0f, false, 200.0f, true, 6},            // 2 iron (229 yd) the shortest that reaches
        {171.0f * kYard, false, 171.0f, false, 11},  // exactly the 7 iron's length
    };
    for (const Case& c : cases) {
        StrongGolfer g;
        VZ_ClubLie lie;
        lie.OnGreen = c.onGreen;
        lie.DistanceToPin = c.toPin;
        lie.OnTeePeg = c.onPeg;
        EXPECT_EQ(g.ClubForDistance(c.distance, lie), c.club) << c.distance;
        EXPECT_EQ(g.GetSelectedClubType(), c.club) << c.distance;
    }
    StrongGolfer bare;
    bare.ClearBag();
    bare.Bag[0] = VZ_Golfer::kClubPutter;
    EXPECT_EQ(bare.ClubForDistance(100.0f, VZ_ClubLie()), VZ_Golfer::kClubPutter);
    EXPECT_EQ(bare.GetSelectedClubType(), VZ_Golfer::kClubPutter);
}

TEST(GolferClubs, ClubInputsCarryTheBagAndTheProfile)
{
    StrongGolfer g;
    g.Profile.Clubs.LoftAdjust[11] = 0.5f;
    g.Profile.Personal.SwingType = 1;
    g.SelectClub(11, false);
    const VZ_ClubGolfer inputs = g.ClubInputs();
    EXPECT_EQ(inputs.CurrentClub(), 11);
    EXPECT_EQ(inputs.LoftAdjust[11], 0.5f);
    EXPECT_EQ(inputs.SwingType, 1);
    EXPECT_EQ(inputs.Strength, 1.0f);
}
