// One swing through every road that launches a ball: the player's strike from the meter (the
// HUD), the shot tool's (the range vzshot strikes on), the computer golfer's strike and the
// HUD's prediction, each the launch rule on its own explicit inputs, bit for bit; and the mouse
// swing's path turning the ball.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "foundation/VZ_Random.h"
#include "gameplay/ai/VZ_AIHudRound.h"
#include "gameplay/ai/VZ_AITestSupport.h"
#include "gameplay/ai/VZ_ComputerGolfer.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_LaunchRule.h"
#include "golfphysics/VZ_ShotRange.h"
#include "play/hud/VZ_HUD2010.h"
#include "play/hud/VZ_HUDRound.h"

namespace VZR {
namespace {

constexpr float kDegree = 0.017453292f;

class HudRound : public VZ_HUDRound {
public:
    int GetPhase() const override { return kPhaseLineUpShot; }
    VZ_Golfer* GetCurrentGolfer() const override { return golfer; }
    VZ_Golfer* golfer = nullptr;
};

std::array<uint32_t, 6> Bits(const VZ_Vector3& v, const VZ_Vector3& w)
{
    std::array<uint32_t, 6> out{};
    const float f[6] = {v.x, v.y, v.z, w.x, w.y, w.z};
    std::memcpy(out.data(), f, sizeof f);
    return out;
}

VZ_Matrix Identity()
{
    VZ_Matrix m;
    VZ_Matrix::Identity(m);
    return m;
}

struct Row {
    int club;
    float power, spin, pathDegrees;
    int swingType;
    float pwrAcc;
    float x, z;  // the lie on the fixture's hole: fairway, rough, bunker, green
};

TEST(LaunchPaths, OneSwingLaunchesBitForBitThroughThePlayerTheToolTheComputerAndThePrediction)
{
    AITest::Hole h;
    VZ_Golfer human(VZ_Golfer::kTypeHuman);
    human.CopyProfileBag();
    human.CreateBall(nullptr);
    VZ_Golfer& computer = h.golfer;
    HudRound hudRound;
    VZ_HUD2010 hud(hudRound);
    hud.SetShotType(0);
    const float aim = 1.2f;
    const VZ_Vector3 away = h.Ground(110.0f, -110.0f), farAway = h.Ground(-110.0f, -110.0f);
    int seed = 41;

    for (const Row& r : {Row{CLUB_DRIVER, 1.0f, 0.0f, 0.0f, 0, 0.5f, -40.0f, 0.0f},
                         Row{CLUB_7_IRON, 0.8f, -0.35f, 12.0f, 2, 0.9f, 10.0f, -60.0f},
                         Row{CLUB_SAND_WEDGE, 0.6f, 0.9f, -20.0f, 3, 0.2f, -75.0f, 5.0f},
                         Row{CLUB_PITCHING_WEDGE, 0.4f, 0.6f, 8.0f, 1, 1.0f, -20.0f, 10.0f},
                         Row{CLUB_PUTTER, 0.3f, -0.2f, -14.0f, 2, 0.7f, 70.0f, 3.0f}}) {
        SCOPED_TRACE(testing::Message() << "club " << r.club << " swing type " << r.swingType);
        const uint32_t s = static_cast<uint32_t>(++seed);
        const float path = r.pathDegrees * kDegree;
        const VZ_Vector3 spot = h.Ground(r.x, r.z);
        human.Profile.Personal.SwingType = r.swingType;
        human.Profile.Personal.PwrAcc = r.pwrAcc;
        human.SelectClub(r.club, true);
        computer.Profile.Personal.PwrAcc = r.pwrAcc;
        computer.SelectClub(r.club, true);
        ASSERT_EQ(human.GetSelectedClubType(), r.club);
        ASSERT_EQ(computer.GetSelectedClubType(), r.club);
        human.GetBall()->Place(VZ_GolfBall::PLACE_ON_GROUND, spot, Identity(), false);
        computer.GetBall()->Place(VZ_GolfBall::PLACE_ON_GROUND, away, Identity(), false);
        hudRound.golfer = &human;
        hud.SetAimAngle(aim);
        hud.GetMeter().SetResult(r.power, r.spin, path);

        // The rule on the player's inputs, spelt out.
        VZ_ShotInputs in;
        in.Golfer.Club = human.ClubInputs();
        in.Lie = VZ_LaunchRule::ReadLie(*human.GetBall());
        in.Swing.Power = r.power;
        in.Swing.Spin = r.spin;
        in.Swing.AimAngle = aim;
        in.Swing.Spread = true;
        in.Swing.Path = r.swingType >= 2 ? path : 0.0f;
        in.ApplyError = true;
        in.FromAimMarker = false;
        SeedRandom(s);
        const VZ_ShotOutcome rule = VZ_LaunchRule::Shot(in);
        const uint32_t after = GetRandomSeed();
        ASSERT_GT(rule.Velocity.Length(), 1.0f);

        // The player's swing from the meter.
        SeedRandom(s);
        const VZ_ShotOutcome player = hud.StrikeShot();
        EXPECT_EQ(Bits(player.Velocity, player.Spin), Bits(rule.Velocity, rule.Spin));
        EXPECT_EQ(GetRandomSeed(), after) << "the same draws";

        // The aim marker's prediction: the same swing, struck clean from the loft.
        VZ_ShotInputs clean = in;
        clean.Swing.Spin = 0.0f;
        clean.Swing.Spread = false;
        clean.Swing.Path = 0.0f;
        clean.ApplyError = false;
        clean.FromAimMarker = true;
        clean.Straight = true;
        SeedRandom(s);
        const VZ_ShotOutcome cleanRule = VZ_LaunchRule::Shot(clean);
        SeedRandom(s);
        const VZ_ShotOutcome predicted = hud.PredictShot(r.power, false, true);
        EXPECT_EQ(Bits(predicted.Velocity, predicted.Spin), Bits(cleanRule.Velocity, cleanRule.Spin));

        // The computer golfer striking the same swing's start: no error of its own beyond the
        // swing's (its hook or slice is the swing's spin), no mouse path.
        human.GetBall()->Place(VZ_GolfBall::PLACE_ON_GROUND, farAway, Identity(), false);
        computer.GetBall()->Place(VZ_GolfBall::PLACE_ON_GROUND, spot, Identity(), false);
        computer.AIVelocity = rule.Start.Velocity;
        computer.HookSlice = rule.Start.Spin;
        hudRound.golfer = &computer;
        VZ_ShotInputs aimed = in;
        aimed.Golfer.Club = computer.ClubInputs();
        aimed.Golfer.Computer = true;
        aimed.Lie = VZ_LaunchRule::ReadLie(*computer.GetBall());
        aimed.Swing.Path = 0.0f;
        aimed.ApplyError = false;
        aimed.Aimed = true;
        aimed.AimedVelocity = rule.Start.Velocity;
        aimed.Accuracy = rule.Start.Spin;
        EXPECT_EQ(aimed.Lie.Position, in.Lie.Position);
        SeedRandom(s);
        const VZ_ShotOutcome aimedRule = VZ_LaunchRule::Shot(aimed);
        VZ_AIHudRound aiRound(hud);
        VZ_Vector3 v, w;
        SeedRandom(s);
        VZ_ComputerGolfer::GetLaunch(computer, aiRound, &v, &w);
        EXPECT_EQ(Bits(v, w), Bits(aimedRule.Velocity, aimedRule.Spin));
        if (r.pathDegrees == 0.0f && r.spin == 0.0f) {
            // Without a path the player's strike differs from the computer's only by the error.
            VZ_ShotInputs noError = in;
            noError.ApplyError = false;
            SeedRandom(s);
            const VZ_ShotOutcome straight = VZ_LaunchRule::Shot(noError);
            EXPECT_EQ(Bits(straight.Velocity, straight.Spin), Bits(v, w));
        }

        // The shot tool's range in the same world, from the same spot, as the game launches it.
        computer.GetBall()->Place(VZ_GolfBall::PLACE_ON_GROUND, away, Identity(), false);
        {
            VZ_ShotRange range(&h.course.m_xWorld);
            range.SetStart(spot, aim);
            VZ_LaunchGolfer who;
            who.Club = human.ClubInputs();
            range.SetGolfer(who);
            VZ_RangeSwing swing;
            swing.Club = r.club;
            swing.Power = r.power;
            swing.Spin = r.spin;
            swing.Path = path;
            swing.AsPlayed = true;
            VZ_ShotResult tool;
            SeedRandom(s);
            range.Launch(swing, 0.0f, 0.0f, &tool);
            EXPECT_EQ(Bits(tool.Velocity, tool.SpinVector), Bits(rule.Velocity, rule.Spin));
        }
        VZ_GolfBall::SetRound(h.round.get());
    }
}

// A mouse swing's path turns the launch about the vertical by the path (half of it for a putt),
// so +20 and -20 degrees send the ball to opposite sides of the aim; a click swing has no path.
TEST(LaunchPaths, AMouseSwingsPathTurnsTheBallToItsSide)
{
    // The club tables as the game fills them at start (run alone, nothing else has).
    if (!VZ_Clubs::CarryTablesReady()) VZ_Clubs::InitCarryTables();
    SurfaceProperties ground;
    ground.KineticFriction = 0.35f;
    ground.Rolling = 0.12f;
    VZ_ShotRange range(ground, "Fairway");
    range.SetStart(VZ_Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    VZ_LaunchGolfer who;
    who.Club.SwingType = 2;
    range.SetGolfer(who);
    VZ_RangeSwing swing;
    swing.Club = CLUB_SAND_WEDGE;
    swing.AsPlayed = true;
    float side[2] = {};
    for (int i = 0; i < 2; ++i) {
        swing.Path = (i == 0 ? 20.0f : -20.0f) * kDegree;
        SeedRandom(7);
        const VZ_ShotResult shot = range.Strike(swing);
        EXPECT_NEAR(shot.Direction, swing.Path, 1e-5f);
        side[i] = shot.Rest.x;
    }
    // Aiming along +z, a positive path goes to +x.
    EXPECT_GT(side[0], 20.0f);
    EXPECT_LT(side[1], -20.0f);

    // A putt takes half the path; a click swing (type 0) none.
    swing.Club = CLUB_PUTTER;
    swing.Power = 0.3f;
    swing.Path = 20.0f * kDegree;
    VZ_ShotResult putt;
    range.Launch(swing, 0.0f, 0.0f, &putt);
    EXPECT_NEAR(putt.Direction, 10.0f * kDegree, 1e-5f);
    who.Club.SwingType = 0;
    range.SetGolfer(who);
    swing.Club = CLUB_SAND_WEDGE;
    swing.Power = 1.0f;
    VZ_ShotResult click;
    range.Launch(swing, 0.0f, 0.0f, &click);
    EXPECT_EQ(click.Direction, 0.0f);
}

}  // namespace
}  // namespace VZR
