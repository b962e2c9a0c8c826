// The computer golfer's turn and shot models on the ball fixture's hole: the turn's frames, the
// error ranges its shots draw from over many seeds, the aim's slope and wind turns, the putt
// targets and the memory of failed shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Random.h"
#include "gameplay/ai/VZ_AITestSupport.h"
#include "gameplay/ai/VZ_ComputerGolfer.h"
#include "physics/VZ_Environment.h"

namespace VZR {
namespace {

using AI = VZ_ComputerGolfer;
constexpr float kDeg = 0.017453292f;

float HeadingDegrees(const VZ_Vector3& v)
{
    return std::atan2(v.x, v.z) / kDeg;
}

float TurnDegrees(const VZ_Vector3& from, const VZ_Vector3& to)
{
    float d = HeadingDegrees(to) - HeadingDegrees(from);
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

TEST(ComputerGolferTurn, WaitsForTheAddressThenTakesOneFramePerStep)
{
    AITest::Hole h;
    h.PlaceBall(0.0f, 0.0f);
    h.Select(11);
    h.round->addressPlaying = true;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(AI::UpdateAITurn(h.golfer, *h.round));
        EXPECT_EQ(h.golfer.AIState, 0);
    }
    h.round->addressPlaying = false;
    std::vector<int> states;
    bool ready = false;
    for (int frame = 0; frame < 6 && !ready; ++frame) {
        ready = AI::UpdateAITurn(h.golfer, *h.round);
        states.push_back(h.golfer.AIState);
    }
    EXPECT_TRUE(ready);
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_GT(h.golfer.AIVelocity.Length(), 1.0f);
    // The aim ends along the shot.
    EXPECT_NEAR(h.round->aim, std::atan2(h.golfer.AIVelocity.x, h.golfer.AIVelocity.z), 1e-4f);
}

TEST(ComputerGolferErrors, RangesBySituation)
{
    struct Row {
        VZ_AIShotModel model;
        int shotType, club;
        float toPin, lo, hi;
    };
    const Row rows[] = {
        {VZ_AIShotModel::Green, 0, 16, 12.0f, 0.95f, 1.01f},  {VZ_AIShotModel::Green, 0, 16, 0.5f, 0.99f, 1.01f},
        {VZ_AIShotModel::Green, 0, 16, 1.5f, 0.98f, 1.01f},   {VZ_AIShotModel::Green, 0, 16, 20.0f, 0.94f, 1.01f},
        {VZ_AIShotModel::Fairway, 0, 0, 300.0f, 0.95f, 1.0f}, {VZ_AIShotModel::Fairway, 0, 11, 150.0f, 0.95f, 1.05f},
        {VZ_AIShotModel::Fairway, 0, 14, 90.0f, 0.95f, 1.0f}, {VZ_AIShotModel::Chip, 1, 14, 30.0f, 0.9f, 1.0f},
        {VZ_AIShotModel::Chip, 4, 14, 30.0f, 0.9f, 1.0f},     {VZ_AIShotModel::Chip, 0, 15, 30.0f, 0.95f, 1.05f},
    };
    for (const Row& r : rows) {
        float lo = 0.0f, hi = 0.0f;
        AI::PowerErrorRange(r.model, r.shotType, r.club, r.toPin, &lo, &hi);
        EXPECT_FLOAT_EQ(lo, r.lo) << r.club << " at " << r.toPin;
        EXPECT_FLOAT_EQ(hi, r.hi) << r.club << " at " << r.toPin;
    }
    EXPECT_FLOAT_EQ(AI::DirectionError(1.0f), 0.1f);
    EXPECT_FLOAT_EQ(AI::DirectionError(3.0f), 0.2f);
    EXPECT_FLOAT_EQ(AI::DirectionError(7.0f), 0.5f);
    EXPECT_FLOAT_EQ(AI::DirectionError(40.0f), 1.0f);
    float lo, hi;
    AI::HookSliceRange(true, 0, &lo, &hi);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 0.0f);
    AI::HookSliceRange(false, 3, &lo, &hi);
    EXPECT_FLOAT_EQ(hi, 0.15f);
    AI::HookSliceRange(false, 11, &lo, &hi);
    EXPECT_FLOAT_EQ(lo, -0.1f);
}

// Over many seeds every shot's power factor, turn and side-spin stay in their ranges and reach
// near both ends of them.
TEST(ComputerGolferErrors, DrawsCoverTheRangesOverSeeds)
{
    struct Case {
        const char* name;
        float x, targetX;
        int club, shotType;
        float lo, hi, turn, hook;
    };
    const Case cases[] = {
        {"12 m putt", 63.0f, 75.0f, 16, 0, 0.95f, 1.01f, 1.0f, 0.0f},
        {"0.5 m putt", 74.5f, 75.0f, 16, 0, 0.99f, 1.01f, 0.1f, 0.0f},
        {"drive", -90.0f, 150.0f, 0, 0, 0.95f, 1.0f, 1.0f, 0.15f},
        {"7 iron", -60.0f, 70.0f, 11, 0, 0.95f, 1.05f, 1.0f, 0.1f},
        {"chip", 45.0f, 52.0f, 14, 1, 0.9f, 1.0f, 1.0f, 0.1f},
    };
    for (const Case& c : cases) {
        AITest::Hole h;
        h.PlaceBall(c.x, 0.0f);
        h.Select(c.club);
        h.round->shotType = c.shotType;
        h.golfer.AITarget = h.Ground(c.targetX, 0.0f);
        h.round->SetAimFromDirection(h.golfer.AITarget - h.ball().GetPos());
        const VZ_AIShotModel model = AI::ChooseModel(h.golfer, *h.round);
        const VZ_AIShot base = model == VZ_AIShotModel::Green  ? AI::GetGreenAIVelocity(h.golfer, *h.round)
                               : model == VZ_AIShotModel::Chip ? AI::GetChipVelocity(h.golfer, *h.round)
                                                               : AI::GetFairwayAIVelocity(h.golfer, *h.round);
        ASSERT_GT(base.Velocity.Length(), 0.0f) << c.name;
        float minF = 10.0f, maxF = -10.0f, minT = 10.0f, maxT = -10.0f, minH = 10.0f, maxH = -10.0f;
        for (uint32_t seed = 1; seed <= 120; ++seed) {
            SeedRandom(seed * 7919u);
            AI::ComputeShot(h.golfer, *h.round);
            const float f = h.golfer.AIVelocity.Length() / base.Velocity.Length();
            const float t = TurnDegrees(base.Velocity, h.golfer.AIVelocity);
            minF = std::min(minF, f), maxF = std::max(maxF, f);
            minT = std::min(minT, t), maxT = std::max(maxT, t);
            minH = std::min(minH, h.golfer.HookSlice), maxH = std::max(maxH, h.golfer.HookSlice);
            ASSERT_FLOAT_EQ(h.golfer.AIPower, base.Power) << c.name;
        }
        const float w = c.hi - c.lo;
        EXPECT_GE(minF, c.lo - 1e-4f) << c.name;
        EXPECT_LE(maxF, c.hi + 1e-4f) << c.name;
        EXPECT_LT(minF, c.lo + 0.05f * w) << c.name;
        EXPECT_GT(maxF, c.hi - 0.05f * w) << c.name;
        EXPECT_GE(minT, -c.turn - 1e-3f) << c.name;
        EXPECT_LE(maxT, c.turn + 1e-3f) << c.name;
        EXPECT_LT(minT, -0.9f * c.turn) << c.name;
        EXPECT_GT(maxT, 0.9f * c.turn) << c.name;
        EXPECT_GE(minH, -c.hook - 1e-6f) << c.name;
        EXPECT_LE(maxH, c.hook + 1e-6f) << c.name;
        if (c.hook > 0.0f) {
            EXPECT_LT(minH, -0.9f * c.hook) << c.name;
            EXPECT_GT(maxH, 0.9f * c.hook) << c.name;
        }
    }
}

// The slope under the ball turns the aim by at most 20 C degrees along the line and 30 C across
// it; a crosswind turns it by the wind fraction's share of 9 degrees, a wind along the line not.
TEST(ComputerGolferAim, SlopeAndWindTurns)
{
    struct Case {
        float slope;  // metres per metre eastwards (+x)
        float pinX, pinZ;
        float wind, windAngle;  // fraction of the maximum, radians
        float turn;             // expected degrees, sign left free
    };
    const float c = 35.0f / 274.32f;
    // Up the slope the pin lies 28 m higher: C is of the 3D distance.
    const float cUp = std::sqrt(35.0f * 35.0f + 28.0f * 28.0f) / 274.32f;
    const Case cases[] = {
        {0.8f, 35.0f, 0.0f, 0.0f, 0.0f, 20.0f * cUp},  // steep along the line: clamped at 20 degrees
        {0.8f, 0.0f, 35.0f, 0.0f, 0.0f, 30.0f * c},    // steep across it: 1.5 x 20 degrees
        {0.0f, 0.0f, 35.0f, 1.0f, VZ_HALF_PI, 9.0f},  {0.0f, 0.0f, 35.0f, 0.5f, VZ_HALF_PI, 4.5f},
        {0.0f, 0.0f, 35.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& k : cases) {
        AITest::Hole h(k.slope);
        h.PlaceBall(0.0f, 0.0f);
        h.SetPin(k.pinX, k.pinZ);
        h.Select(14);
        h.round->SetAimFromDirection(VZ_Vector3(k.pinX, 0.0f, k.pinZ));
        VZ_Environment& env = VZ_Environment::Get();
        env.SetDefaults();
        env.SetWindAngle(k.windAngle);
        env.SetWindSpeed(k.wind * VZ_Environment::kDefaultMaxWindSpeed);
        SeedRandom(5);
        AI::Think(h.golfer, *h.round);
        env.SetDefaults();
        const VZ_Vector3 toPin(k.pinX, 0.0f, k.pinZ);
        const VZ_Vector3 toTarget = h.golfer.AITarget - h.ball().GetPos();
        EXPECT_NEAR(std::fabs(TurnDegrees(toPin, toTarget)), k.turn, 0.05f)
            << "slope " << k.slope << " wind " << k.wind;
        EXPECT_NEAR(h.golfer.AITarget.y, h.course.Height(h.golfer.AITarget.x, h.golfer.AITarget.z), 1e-3f);
    }
}

TEST(ComputerGolferPutt, TargetsByLie)
{
    struct Case {
        const char* name;
        float x;
        int shotType;
        bool fairway;  // the fairway line stays among the course lines
        float expectX, expectZ;
    };
    // Full putts on the fixture's fairway roll far short of the green from x = -50.
    const Case cases[] = {
        {"on the green", 65.0f, 0, true, 75.0f, 0.0f},
        {"chip in reach", 50.0f, 1, true, 50.0f + 0.35f * 25.0f, 0.0f},
    };
    for (const Case& c : cases) {
        AITest::Hole h;
        h.PlaceBall(c.x, 0.0f);
        h.round->shotType = c.shotType;
        VZ_Vector3 t;
        const float full = AI::FullCarry(16, AI::LieValues(h.ball(), 1.0f));
        AI::FindPuttTarget(h.golfer, *h.round, full, &t);
        EXPECT_NEAR(t.x, c.expectX, 0.01f) << c.name;
        EXPECT_NEAR(t.z, c.expectZ, 0.01f) << c.name;
    }

    AITest::Hole h;
    h.PlaceBall(55.0f, 3.0f);
    VZ_Vector3 t;
    // Out of reach of the pin (20 m) but within reach of the green's edge (5 m).
    ASSERT_TRUE(AI::FindPuttTarget(h.golfer, *h.round, 8.0f, &t));
    EXPECT_NEAR(t.x, 60.0f, 0.01f);
    EXPECT_NEAR(t.z, 3.0f, 0.01f);

    // Far back: the middle of the fairway along the route, at the putt's reach.
    h.PlaceBall(-50.0f, 6.0f);
    ASSERT_TRUE(AI::FindPuttTarget(h.golfer, *h.round, 30.0f, &t));
    EXPECT_NEAR(t.z, 0.0f, 0.5f);
    EXPECT_GT(t.x, -50.0f + 20.0f);
    EXPECT_LT(t.x, -50.0f + 31.0f);
    EXPECT_NEAR(t.y, h.course.Height(t.x, t.z), 1e-3f);

    // No fairway on the way: the pin.
    h.course.m_xTemplates.m_xTemplates.erase(h.fairway);
    ASSERT_FALSE(AI::FindPuttTarget(h.golfer, *h.round, 30.0f, &t));
    EXPECT_NEAR(t.x, 75.0f, 1e-4f);
}

TEST(ComputerGolferMemory, KeepsFailedShotsUntilAShotStaysInPlay)
{
    AITest::Hole h;
    h.PlaceBall(30.0f, 40.0f);
    h.golfer.AITarget = VZ_Vector3(31.0f, 0.0f, 41.0f);
    h.ball().BallInWater = 1;
    AI::RememberShot(h.golfer);
    AI::RememberShot(h.golfer);
    EXPECT_EQ(h.golfer.ProbPrevShot, 1);
    ASSERT_EQ(h.golfer.FailedShots.size(), 2u);
    EXPECT_FLOAT_EQ(h.golfer.FailedShots[0].Target.x, 31.0f);
    EXPECT_FLOAT_EQ(h.golfer.FailedShots[0].BallPos.z, 40.0f);
    h.ball().BallInWater = 0;
    h.PlaceBall(0.0f, 0.0f);
    AI::RememberShot(h.golfer);
    EXPECT_EQ(h.golfer.ProbPrevShot, 0);
    EXPECT_TRUE(h.golfer.FailedShots.empty());
    // Out of bounds counts as failed too.
    h.PlaceBall(0.0f, 110.0f);
    AI::RememberShot(h.golfer);
    EXPECT_EQ(h.golfer.FailedShots.size(), 1u);
}

// Sound behaviour: a ball on the lip keeps its power; refinements that cannot improve keep the
// best velocity so far, finite.
TEST(ComputerGolferModels, DegenerateInputsStayFinite)
{
    AITest::Hole h;
    h.PlaceBall(75.0f, 0.0f);  // on the pin: no distance to scale by
    h.Select(16);
    h.golfer.AITarget = h.ball().GetPos();
    const VZ_AIShot shot = AI::GetGreenAIVelocity(h.golfer, *h.round);
    EXPECT_TRUE(std::isfinite(shot.Velocity.x) && std::isfinite(shot.Velocity.y) && std::isfinite(shot.Velocity.z));
    EXPECT_TRUE(std::isfinite(shot.Power));

    VZ_Vector3 v(0.0f, 0.0f, 0.0f);  // travels nowhere
    AI::PuttCorrect(&v, h.golfer, 5.0f);
    EXPECT_EQ(v.Length(), 0.0f);
    AI::ChipRefine(h.golfer, &v);
    EXPECT_TRUE(std::isfinite(v.Length()));
}

}  // namespace
}  // namespace VZR
