/*
 * Checks the wind code from its parts upward: the follower and the oscillator alone with
 * hand-worked numbers, then the whole SpeedTreeWind, and last its settings text. Each test builds
 * its own objects, so no state passes between tests. The tests of moving wind set their inputs
 * first, then call Advance and read the results back through getters.
 */
#include "scenery/trees/SpeedTreeWind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/VZTestFolders.h"

namespace VZR {
namespace {

TEST(SpeedTreeWindController, StepsCappedAtThirtyMillisecondsAndUnlimitedWithZeroLimit)
{
    // Table: dt, response, limit, expected current after one step from 0 towards 1.
    const struct {
        float dt, r, k, expected;
    } cases[] = {
        {0.01f, 0.5f, 0.0f, 0.005f},
        {0.5f, 0.5f, 0.0f, 0.015f},  // capped at 0.03 s
        {0.03f, 2.0f, 0.0f, 0.06f},
        {0.5f, 2.0f, 0.01f, 0.06f},  // first step: no previous step, so no limit yet
    };
    for (const auto& c : cases) {
        // A fresh follower for each row has m_fLastStep at 0; a reused one would be limited in the
        // last row.
        SpeedTreeWindController f;
        f.m_fTarget = 1.0f;
        f.Update(c.dt, c.r, c.k);
        EXPECT_NEAR(f.m_fCurrent, c.expected, 1e-6f) << c.dt << " " << c.k;
    }
}

TEST(SpeedTreeWindController, LimitCapsTheChangeOfRate)
{
    SpeedTreeWindController f;
    f.m_fTarget = 0.1f;
    f.Update(0.03f, 1.0f, 0.01f);  // change 0.003, remembered
    EXPECT_NEAR(f.m_fLastChange, 0.003f, 1e-7f);
    f.m_fTarget = 100.0f;  // a jump: the change may grow by at most k x d
    const float before = f.m_fCurrent;
    // Without the limit this change would be 99.997 x 0.03, about 3; the limit holds the growth to
    // 0.03 x 0.01 = 0.0003, giving 0.0033.
    f.Update(0.03f, 1.0f, 0.01f);
    EXPECT_NEAR(f.m_fCurrent - before, 0.003f + 0.03f * 0.01f, 1e-6f);
}

TEST(SpeedTreeWindOscillator, AnglesQuarterTurnApart)
{
    SpeedTreeWindOscillator o(8.0f, 2.0f, 0.5f, 9.5f);
    // Advance fills only the entries already there, so the bank is sized first.
    o.m_vAngles.assign(3, 0.0f);
    o.Advance(1.0f, 0.0f);  // calm: low speed and angle
    EXPECT_FLOAT_EQ(o.m_fPhase, 0.5f);
    EXPECT_NEAR(o.m_vAngles[0], 8.0f * std::sin(0.5f), 1e-5f);
    EXPECT_NEAR(o.m_vAngles[1], 8.0f * std::sin(0.5f + 1.5707964f), 1e-5f);
    // The phase carries on from the calm step: 0.5 + 9.5 x 1 = 10.
    o.Advance(1.0f, 1.0f);  // storm: high speed and angle
    EXPECT_FLOAT_EQ(o.m_fPhase, 10.0f);
    EXPECT_NEAR(o.m_vAngles[2], 2.0f * std::sin(10.0f + 2 * 1.5707964f), 1e-5f);
}

TEST(SpeedTreeWind, DefaultsAndQuantities)
{
    SpeedTreeWind w;
    EXPECT_EQ(w.GetNumWindMatrices(), 3);
    EXPECT_EQ(w.GetNumLeafAngles(), 3);
    EXPECT_EQ(w.GetWindMatrix(3), nullptr);
    EXPECT_EQ(w.GetWindMatrix(-1), nullptr);
    ASSERT_NE(w.GetWindMatrix(2), nullptr);
    EXPECT_FLOAT_EQ(w.GetWindMatrix(2)->_33, 1.1f);
    EXPECT_FLOAT_EQ(w.GetOscillator(1).m_fHighSpeed, 10.3f);
    // Zero and negative counts are both raised to 1.
    w.SetQuantities(0, -4);
    EXPECT_EQ(w.GetNumWindMatrices(), 1);
    EXPECT_EQ(w.GetNumLeafAngles(), 1);
    // The 9s mark entries the copy must leave alone: one rocking angle is left, though the buffer
    // has room for four.
    float angles[4] = {9, 9, 9, 9};
    EXPECT_TRUE(w.GetLeafRockingAngles(angles, 4));
    EXPECT_EQ(angles[1], 9.0f);  // only one copied
    EXPECT_FALSE(w.GetLeafRustlingAngles(angles, 0));
}

TEST(SpeedTreeWind, CalmAirRunsAtLowSettingsWithoutBend)
{
    SpeedTreeWind w;
    w.SetMaxBendAngle(25.0f);
    w.SetStrengthAndDirection(0.0f, 1.0f, 0.0f, 0.0f);
    w.Advance(0.02f, true, false, 0, 0, 1);
    EXPECT_FLOAT_EQ(w.GetBend(), 0.0f);
    EXPECT_NEAR(w.GetOscillator(0).m_fPhase, 0.5f * 0.02f, 1e-7f);
    EXPECT_NEAR(w.GetOscillator(3).m_fPhase, 0.0f, 1e-7f);
    // Wind matrices are pure rotations (the 1.1 start value is overwritten).
    const D3DXMATRIX* m = w.GetWindMatrix(0);
    // A leftover 1.1 on the diagonal would make its row longer than 1.
    for (int r = 0; r < 3; ++r) {
        const float len = std::sqrt(m->m[r][0] * m->m[r][0] + m->m[r][1] * m->m[r][1] + m->m[r][2] * m->m[r][2]);
        EXPECT_NEAR(len, 1.0f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(m->_44, 1.0f);
}

TEST(SpeedTreeWind, StrongWindBendsAwayAndSettles)
{
    SpeedTreeWind w;
    w.SetMaxBendAngle(25.0f);
    w.SetExponents(1.0f, 1.0f);
    w.SetResponseAndLimit(10.0f, 0.0f);
    w.SetStrengthAndDirection(3.0f, 0.0f, 0.0f, 5.0f);  // clamped to 1, direction normalised
    // Time is passed as a running total, so each call moves 0.03 s on. At response 10 a follower
    // closes 0.3 of its gap per step, and after 200 steps almost nothing is left.
    for (int i = 1; i <= 200; ++i) w.Advance(0.03f * float(i), true, true, 0, 0, 1);
    EXPECT_NEAR(w.GetCurrentStrength(), 1.0f, 1e-3f);
    EXPECT_NEAR(w.GetDirectionFollower(2).m_fCurrent, 1.0f, 1e-3f);
    EXPECT_NEAR(w.GetBend(), 25.0f, 0.1f);
    EXPECT_NE(w.GetLeafMatrix(0), nullptr);
    EXPECT_EQ(w.GetLeafMatrix(3), nullptr);
}

TEST(SpeedTreeWind, GustsAddToTheStrength)
{
    SpeedTreeWind w;
    w.SetGusts(0.5f, 1000.0f, 4.0f);  // a gust starts at the first chance
    w.SetStrengthAndDirection(0.2f, 1, 0, 0);
    w.Advance(0.02f, false, false, 0, 0, 1);
    // The gust may lie between a quarter and five quarters of the set strength 0.5, so from 0.125
    // to 0.625.
    EXPECT_GE(w.GetGust(), 0.5f * 0.25f);
    EXPECT_LE(w.GetGust(), 0.5f * 1.25f);
}

TEST(SpeedTreeWind, SettingsFile)
{
    TestSupport::ScopedTempFolder folder("vz-wind");
    const std::string path = folder.Join("wind.txt");
    {
        std::ofstream f(path);
        f << "NumWindMatricesAndLeafAngles 0 0\nMaxBendAngle 12\nLeafRocking_LaLsHaHs 1 2 3 4\n"
             "Unknown\nGustStrengthFreqDuration 0.1 0.2 0.3\n";
    }
    SpeedTreeWind w;
    EXPECT_FALSE(w.LoadSettings(path.c_str()));  // five entries, not ten: applied, then failure
    EXPECT_EQ(w.GetNumWindMatrices(), 1);
    EXPECT_EQ(w.GetNumLeafAngles(), 1);
    EXPECT_FLOAT_EQ(w.GetMaxBendAngle(), 12.0f);
    // The text gives low angle, low speed, high angle, high speed, while Set takes both angles
    // before both speeds.
    EXPECT_FLOAT_EQ(w.GetOscillator(2).m_fLowAngle, 1.0f);
    EXPECT_FLOAT_EQ(w.GetOscillator(2).m_fLowSpeed, 2.0f);
    EXPECT_FLOAT_EQ(w.GetOscillator(2).m_fHighAngle, 3.0f);
    float g[3];
    w.GetGusts(g[0], g[1], g[2]);
    EXPECT_FLOAT_EQ(g[2], 0.3f);
    EXPECT_FALSE(w.LoadSettings(folder.Join("missing.txt").c_str()));

    // Nine unknown names and one real setting make up the ten entries needed for success; text
    // after the tenth does not spoil it.
    const char ten[] = "a b c d e f g h i BranchOscillationX_LaLsHaHs 1 2 3 4 extra";
    SpeedTreeWind w2;
    EXPECT_TRUE(w2.ParseSettings(ten, std::strlen(ten)));
    EXPECT_FLOAT_EQ(w2.GetOscillator(0).m_fHighSpeed, 4.0f);
    const char badNumber[] = "MaxBendAngle x";
    EXPECT_FALSE(w2.ParseSettings(badNumber, std::strlen(badNumber)));
}

}  // namespace
}  // namespace VZR
