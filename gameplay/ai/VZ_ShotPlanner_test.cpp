// The shot planner on the ball fixture's hole: the reach test and its failed-shot factors, the
// direct targets, the values of the grid's cells, the cells that can never win, the failed
// shots marked, and the grid's size bound.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/VZ_Random.h"
#include "gameplay/ai/VZ_AITestSupport.h"
#include "features/VZ_PlacedEntity.h"
#include "gameplay/ai/VZ_ShotPlanner.h"

namespace VZR {
namespace {

using Planner = VZ_ShotPlanner;

float ValueAt(const Planner& p, float x, float z)
{
    const int cell = p.CellAt(VZ_Vector3(x, 0.0f, z), false);
    return cell >= 0 ? p.CellValue(cell) : NAN;
}

TEST(ShotPlannerReach, FailedShotsShrinkTheReach)
{
    const float factors[] = {1.0f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.4f, 0.4f};
    for (size_t n = 0; n < std::size(factors); ++n) EXPECT_FLOAT_EQ(Planner::FailedShotFactor(n), factors[n]) << n;

    AITest::Hole h;
    h.PlaceBall(-55.0f, 0.0f);
    h.Select(11);
    Planner planner(h.golfer, *h.round);
    const float reach = planner.MaxShotDistance();
    ASSERT_GT(reach, 100.0f);
    // The pin at 0.75 of the reach: in reach with no or one failed shot (0.8), not with two (0.7).
    h.SetPin(-55.0f + 0.75f * reach, 0.0f);
    std::vector<VZ_FailedShot> failed;
    EXPECT_TRUE(planner.TryDirect(failed));
    failed.push_back({});
    EXPECT_TRUE(planner.TryDirect(failed));
    failed.push_back({});
    EXPECT_FALSE(planner.TryDirect(failed));
    // At 0.45 of the reach only five or more failed shots (0.4) put it out of reach.
    h.SetPin(-55.0f + 0.45f * reach, 0.0f);
    failed.resize(4);
    EXPECT_TRUE(planner.TryDirect(failed));
    failed.resize(5);
    EXPECT_FALSE(planner.TryDirect(failed));
    failed.resize(9);
    EXPECT_FALSE(planner.TryDirect(failed));
}

TEST(ShotPlannerDirect, TargetsShortOfThePinByTheLie)
{
    // A chip from the fairway 20 m out, the line clear: 35 % of the way.
    {
        AITest::Hole h;
        h.PlaceBall(55.0f, 0.0f);
        h.Select(14);
        h.round->shotType = 1;
        Planner planner(h.golfer, *h.round);
        const VZ_Vector3 t = planner.Plan({});
        EXPECT_EQ(planner.Direct, 1);
        EXPECT_NEAR(t.x, 55.0f + 0.35f * 20.0f, 1e-3f);
        EXPECT_NEAR(t.z, 0.0f, 1e-3f);
    }
    // From beyond 50 m with the pin in reach: short by 4 sqrt(loft) metres along the line to the
    // ball, never past the green's edge.
    struct Row {
        float pinX, expectX;
    };
    for (const Row& r : {Row{80.0f, 0.0f}, Row{61.0f, 60.0f}}) {
        AITest::Hole h;
        h.PlaceBall(-10.0f, 0.0f);
        h.Select(13);
        h.SetPin(r.pinX, 0.0f);
        Planner planner(h.golfer, *h.round);
        ASSERT_TRUE(planner.TryDirect({}));
        const float loft = VZ_Clubs::Get(13)->Loft * 0.017453292f;
        const float shortBy = std::min(4.0f * std::min(std::sqrt(loft), 1.0f), r.pinX - 60.0f);
        EXPECT_NEAR(planner.Target.x, r.pinX - shortBy, 1e-3f) << r.pinX;
        EXPECT_GE(planner.Target.x, 60.0f - 1e-3f);
        EXPECT_NEAR(planner.Target.z, 0.0f, 1e-4f);
    }
}

TEST(ShotPlannerGrid, CellValuesBySurface)
{
    AITest::Hole h;
    // The ball far back on the left, on a small fairway of its own; a fairway off the route;
    // another green; a second pin position on the main fairway (the route runs to the pins' mean).
    h.AddLine(-110, 80, -90, 95, SurfaceFeatureFairway);
    h.AddLine(-40, 70, 0, 95, SurfaceFeatureFairway);
    h.AddLine(-20, -30, 0, -20, SurfaceFeatureGreen);
    h.hole()->AddPin(h.Ground(0.0f, 0.0f));
    h.hole()->m_iCurrentPin = 0;
    // A tree 8 m tall on the main fairway, and an object of another kind beside it.
    VZ_PlacedEntity tree(h.course.m_xCourse.GetRegistry(), h.Ground(-43.0f, 7.0f));
    tree.SetKind(PLACED_TREE);
    tree.SetBounds(VZ_AABB(VZ_Vector3(-44.0f, 0.0f, 6.0f), VZ_Vector3(-42.0f, 8.0f, 8.0f)));
    VZ_PlacedEntity marker(h.course.m_xCourse.GetRegistry(), h.Ground(-33.0f, 7.0f));
    marker.SetKind(PLACED_CAMERA_MARKER);
    marker.SetBounds(VZ_AABB(VZ_Vector3(-34.0f, 0.0f, 6.0f), VZ_Vector3(-32.0f, 8.0f, 8.0f)));
    h.PlaceBall(-100.0f, 90.0f);
    h.Select(11);
    Planner planner(h.golfer, *h.round);
    ASSERT_TRUE(planner.BuildGrid());
    EXPECT_EQ(planner.CellSize, 5.0f);
    EXPECT_EQ(ValueAt(planner, -43.0f, 7.0f), 2000.0f - 20.0f * 8.0f);
    EXPECT_EQ(ValueAt(planner, -33.0f, 7.0f), 2000.0f);
    struct Row {
        const char* name;
        float x, z, value;
    };
    const Row rows[] = {
        {"water", 30, 40, -10000},         {"bunker", -75, 0, -10000},   {"hazard", -10, 40, -10000},
        {"out of bounds", 0, 110, -10000}, {"rough", -30, 20, -5000},    {"off-route fairway", -20, 85, -5000},
        {"other green", -10, -25, -5000},  {"this green", 85, 10, 5000}, {"fairway with a pin", -30, 5, 2000},
        {"route fairway", -105, 85, 10},   {"the pin", 75, 0, 10000},
    };
    for (const Row& r : rows) EXPECT_EQ(ValueAt(planner, r.x, r.z), r.value) << r.name;

    // The grid covers ball and pin with a margin, in whole cells.
    EXPECT_LE(planner.GridMin.x, -110.0f);
    EXPECT_GE(planner.GridMax.z, 100.0f);
    EXPECT_GE(planner.GridMax.x, 85.0f);
    EXPECT_EQ(planner.CellCount, planner.Columns * planner.Rows);

    // A failed shot marks its cells from where it ended back to its target.
    planner.MarkSegmentCells(h.Ground(-30.0f, -30.0f), h.Ground(-30.0f, 20.0f), Planner::kBlocked);
    for (float z = -30.0f; z <= 20.0f; z += 5.0f) EXPECT_EQ(ValueAt(planner, -30.0f, z), Planner::kBlocked) << z;
    EXPECT_EQ(ValueAt(planner, -25.0f, 0.0f), 2000.0f);
}

TEST(ShotPlannerGrid, CellsTooNearTooFarOrOffLineNeverScore)
{
    AITest::Hole h;
    h.PlaceBall(-100.0f, 90.0f);
    h.Select(11);
    Planner planner(h.golfer, *h.round);
    ASSERT_TRUE(planner.BuildGrid());
    const int ball = planner.CellAt(h.ball().GetPos(), true);
    const VZ_Vector3 from = planner.CellCentre(ball);
    const float reach = 120.0f;
    const float toPin = std::atan2(75.0f - from.x, 0.0f - from.z);
    // The score of the cell at that distance and turn (degrees) from the pin line.
    auto score = [&](float distance, float degrees) {
        const float a = toPin + degrees * 0.017453292f;
        const VZ_Vector3 p(from.x + distance * std::sin(a), 0.0f, from.z + distance * std::cos(a));
        const int cell = planner.CellAt(p, false);
        EXPECT_GE(cell, 0) << distance << " m at " << degrees;
        return cell >= 0 ? planner.ScoreCell(cell, ball, reach) : NAN;
    };
    EXPECT_EQ(score(10.0f, 0.0f), Planner::kBlocked);   // too near
    EXPECT_EQ(score(135.0f, 0.0f), Planner::kBlocked);  // beyond reach
    EXPECT_EQ(score(45.0f, 80.0f), Planner::kBlocked);  // too far off the line, either side
    EXPECT_EQ(score(45.0f, -80.0f), Planner::kBlocked);
    EXPECT_NE(score(45.0f, 65.0f), Planner::kBlocked);  // scored (flight over bad cells may go lower)
    EXPECT_NE(score(45.0f, -65.0f), Planner::kBlocked);
    EXPECT_NE(score(100.0f, 0.0f), Planner::kBlocked);
}

TEST(ShotPlannerPlan, PicksALandingOnTheFairwayAndStaysOffAFailedLine)
{
    AITest::Hole h;
    h.PlaceBall(-100.0f, 0.0f);
    h.Select(11);
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        SeedRandom(seed);
        Planner planner(h.golfer, *h.round);
        const VZ_Vector3 t = planner.Plan({});
        EXPECT_EQ(planner.Direct, 0);
        EXPECT_TRUE(h.fairway->ContainsPointXZ(t)) << t.x << ", " << t.z;
        EXPECT_FLOAT_EQ(planner.TargetCopy.x, t.x);
        const VZ_Vector3 from = h.ball().GetPos();
        const float d = std::hypot(t.x - from.x, t.z - from.z);
        EXPECT_GE(d, Planner::kMinLanding - 5.0f);
        // With a failed shot down the fairway's middle the pick lands elsewhere.
        std::vector<VZ_FailedShot> failed{{t, h.Ground(t.x, t.z)}};
        SeedRandom(seed);
        Planner again(h.golfer, *h.round);
        const VZ_Vector3 u = again.Plan(failed);
        EXPECT_GT(std::hypot(u.x - t.x, u.z - t.z), 2.0f) << seed;
    }
}

// A hole whose region would need more cells than the bound is not gridded: the pin is the aim.
TEST(ShotPlannerPlan, OversizedRegionAimsAtThePin)
{
    AITest::Hole h;
    h.PlaceBall(0.0f, 0.0f);
    h.Select(11);
    h.hole()->m_xPins[0].vPosition = VZ_Vector3(4.0e6f, 0.0f, 4.0e6f);
    Planner planner(h.golfer, *h.round);
    EXPECT_FALSE(planner.BuildGrid());
    EXPECT_FALSE(planner.HasGrid());
    const VZ_Vector3 t = planner.Plan({});
    EXPECT_FLOAT_EQ(t.x, 4.0e6f);
    EXPECT_FLOAT_EQ(t.z, 4.0e6f);
}

}  // namespace
}  // namespace VZR
