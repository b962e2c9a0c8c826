// The set-up of each kind of play: its mode, its own fields and the operations it replaces.
#include "round/setup/VZ_GameModeDataVariants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/VZ_Environment.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {
namespace {

TEST(GameModeDataVariants, ModesAndDefaults)
{
    VZ_TarvennData custom;
    VZ_QuickPlayData quick;
    VZ_TournamentPlayData tournament;
    VZ_NetworkPlayData network;
    VZ_PracticePlayData practice;
    VZ_ChallengeData challenge;
    VZ_PlayMailData mail;
    VZ_CreateTournamentData create;
    EXPECT_EQ(custom.GameMode, 2);
    // The VZ_TarvennData constructor has already written 2 here, so 1 proves that the derived
    // constructor writes after it.
    EXPECT_EQ(quick.GameMode, 1);
    EXPECT_EQ(create.GameMode, 2);
    // The casts give the braced list one element type; it could not be deduced from pointers to
    // five different classes.
    for (const VZ_BaseGameModeData* d :
         {static_cast<const VZ_BaseGameModeData*>(&tournament), static_cast<const VZ_BaseGameModeData*>(&network),
          static_cast<const VZ_BaseGameModeData*>(&practice), static_cast<const VZ_BaseGameModeData*>(&challenge),
          static_cast<const VZ_BaseGameModeData*>(&mail)})
        EXPECT_EQ(d->GameMode, 0);
    EXPECT_EQ(quick.CourseFolder[0], 0);
    EXPECT_EQ(quick.CourseKindFilter, 3);
    EXPECT_EQ(network.MaxPlayers, 4);
    EXPECT_EQ(create.m_iDurationChoice, 3);
    // The second object is a temporary that lives until the comparison is done; its constructor
    // must generate a different ID.
    EXPECT_NE(tournament.TournamentID, VZ_TournamentPlayData().TournamentID);

    EXPECT_TRUE(custom.CanSaveGame());
    EXPECT_TRUE(quick.CanSaveGame());
    EXPECT_TRUE(practice.CanSaveGame());
    // Neither class replaces CanSaveGame, so these two lines pin the base class's answer.
    EXPECT_FALSE(tournament.CanSaveGame());
    EXPECT_FALSE(network.CanSaveGame());
}

TEST(GameModeDataVariants, QuickAndCustomPlayRefuseCrazyGolf)
{
    VZ_QuickPlayData quick;
    VZ_TarvennData custom;
    VZ_CreateTournamentData create;
    // The streamed number tells which genre failed. Quick play has no filter of its own and is
    // tested through the one it inherits.
    for (int genre = 0; genre <= 3; ++genre) {
        EXPECT_EQ(quick.IsGenreSupported(genre), genre != VZ_BaseGameModeData::kGenreCrazyGolf) << genre;
        EXPECT_EQ(custom.IsGenreSupported(genre), genre != VZ_BaseGameModeData::kGenreCrazyGolf) << genre;
        EXPECT_TRUE(create.IsGenreSupported(genre));
    }
}

TEST(GameModeDataVariants, TournamentWindIsClampedNotDrawn)
{
    struct Case {
        float speed, angle, playedSpeed, playedAngle;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Set values first, then the expected ones. The rows cover a speed above the limit, a negative
    // angle, a negative speed with an angle above two pi, and NaN, which fails the "> 0"
    // comparison and so takes the 0 branch.
    const Case cases[] = {
        {12.0f, 1.0f, 10.728f, 1.0f},
        {5.0f, -0.5f, 5.0f, 0.0f},
        {-3.0f, 7.0f, 0.0f, 6.2831855f},
        {nan, nan, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        VZ_TournamentPlayData data;
        data.WindSpeed = c.speed;
        data.WindAngle = c.angle;
        data.MakeRandomWind();
        EXPECT_FLOAT_EQ(data.WindSpeed, c.playedSpeed);
        EXPECT_FLOAT_EQ(data.WindAngle, c.playedAngle);
        // Shows that the clamped speed reached the environment: 12.0 gives a fraction of 1, 5.0
        // about 0.466.
        EXPECT_FLOAT_EQ(VZ_Environment::Get().GetWindFraction(), c.playedSpeed / 10.728f);
    }
    // The environment outlives this test, so its wind speed is put back to 0 for whatever runs
    // next.
    VZ_Environment::Get().SetWindSpeed(0.0f);
}

TEST(GameModeDataVariants, NetworkResetKeepsHolesAndRules)
{
    VZ_NetworkPlayData network;
    network.SelectedHoles = {1, 2, 3};
    network.Scoring = VZ_BaseGameModeData::kScoringSkins;
    // The connection fields are moved off their start values, so a Reset that left them alone
    // would fail below.
    network.MaxPlayers = 2;
    network.Setting = 5;
    network.GameName[0] = u'G';
    network.AddGolfer(std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer));
    network.Reset();
    EXPECT_EQ(network.SelectedHoles, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(network.Scoring, VZ_BaseGameModeData::kScoringSkins);
    EXPECT_EQ(network.MaxPlayers, 4);
    EXPECT_EQ(network.Setting, 0);
    EXPECT_EQ(network.GameName[0], 0);
    // Emptying the players is the base reset's share; the derived Reset does not touch them
    // itself.
    EXPECT_TRUE(network.Players.empty());
}

}  // namespace
}  // namespace VZR
