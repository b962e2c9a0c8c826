// The shot meter: its tables, the click swing timed by recorded clicks (the same clicks give
// the same result at any frame rate), the band built from the figure's swing, and the mouse
// swing read from recorded mouse movement.
#include <gtest/gtest.h>

#include "play/hud/VZ_HUDTestSupport.h"
#include "play/hud/VZ_ShotMeter.h"

namespace VZR {
namespace {

using HUDTest::Context;

TEST(ShotMeterTables, PowerSpinAndSweetSpotFollowTheBand)
{
    EXPECT_FLOAT_EQ(VZ_ShotMeter::PowerAtPosition(10), 0.88f);  // overswing
    EXPECT_FLOAT_EQ(VZ_ShotMeter::PowerAtPosition(25), 1.0f);
    EXPECT_FLOAT_EQ(VZ_ShotMeter::PowerAtPosition(0), 0.8f);
    EXPECT_FLOAT_EQ(VZ_ShotMeter::PowerAtPosition(230), 0.01f);
    EXPECT_FLOAT_EQ(VZ_ShotMeter::PowerAtPosition(240), 0.01f);

    const int w = 4;
    const struct {
        int pos;
        float m;
    } spins[] = {{230 - w, 0.0f},        {230, 0.0f}, {230 - w - 25, -1.0f}, {230 - w - 40, -1.0f},
                 {230 - w - 12, -0.48f}, {255, 1.0f}, {256, 1.0f},           {240, 0.4f}};
    for (const auto& c : spins) EXPECT_FLOAT_EQ(VZ_ShotMeter::SpinAtPosition(c.pos, w), c.m) << c.pos;

    // Skill 0.5: 2 from the skill, 2, 4 and 8 from the power scale.
    EXPECT_EQ(VZ_ShotMeter::SweetSpotWidth(0.5f, 1.0f), 4);
    EXPECT_EQ(VZ_ShotMeter::SweetSpotWidth(0.5f, 0.5f), 6);
    EXPECT_EQ(VZ_ShotMeter::SweetSpotWidth(0.5f, 0.25f), 10);
    EXPECT_EQ(VZ_ShotMeter::SweetSpotWidth(0.0f, 1.0f), 7);

    for (float x : {0.05f, 0.15f, 0.3f, 0.6f, 0.95f, -0.95f})
        EXPECT_EQ(VZ_ShotMeter::QuantiseSwingPercent(x),
                  x < -0.5f || x > 0.9f ? 91 : (x < 0.1f ? 10 : (x < 0.2f ? 20 : (x < 0.5f ? 50 : 90))));
}

TEST(ShotMeterTables, ColoursMarkTicksSweetSpotAndEnds)
{
    EXPECT_EQ(VZ_ShotMeter::BandColour(10, VZ_ShotMeter::kOuter, 4, 1.0f), 0xFF000000u);
    EXPECT_EQ(VZ_ShotMeter::BandColour(127, VZ_ShotMeter::kOuter, 4, 1.0f), 0xFFFFFFFFu);
    EXPECT_EQ(VZ_ShotMeter::BandColour(178, VZ_ShotMeter::kInner, 4, 1.0f), 0x80FFFFFFu);
    EXPECT_EQ(VZ_ShotMeter::BandColour(228, VZ_ShotMeter::kOuter, 4, 1.0f), 0xFFFFFF00u);
    EXPECT_EQ(VZ_ShotMeter::FillColour(25, VZ_ShotMeter::kInner), 0xFFFFFF00u);
    EXPECT_EQ(VZ_ShotMeter::FillColour(240, VZ_ShotMeter::kOuter), 0x80FF0000u);
}

TEST(ShotMeterTables, PositionAndTimeLookUpTheTable)
{
    VZ_ShotMeter::Table table(300);
    for (int j = 0; j < 300; ++j) table[j] = VZ_ShotMeter::TableRow{j * 0.01f, {}, 255 - j * 255 / 299};
    EXPECT_EQ(VZ_ShotMeter::PositionAtTime(table, -1.0f), 255);
    EXPECT_EQ(VZ_ShotMeter::PositionAtTime(table, 5.0f), table[299].position);
    // Half-way from 170 to 169, truncated.
    ASSERT_EQ(table[100].position, 170);
    ASSERT_EQ(table[101].position, 169);
    EXPECT_EQ(VZ_ShotMeter::PositionAtTime(table, 1.005f), 169);
    EXPECT_FLOAT_EQ(VZ_ShotMeter::TimeAtPosition(table, 300), table[299].time);
}

class ShotMeterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.golfer.Club = 0;
        context.golfer.SwingType = 0;
        meter.BuildArc();
    }
    // One frame at the given input time.
    void Frame(float now, bool pressed = false, bool released = false)
    {
        context.input.now = now;
        context.pressed = pressed;
        context.released = released;
        meter.VUpdate();
    }
    // A two-click swing: the press at time 0 starts it; the recorded clicks follow; frames at
    // fps until the shot is pending or 8 seconds pass.
    void RunTwoClick(float fps, float powerClick, float accuracyClick)
    {
        if (powerClick >= 0.0f) context.input.Release(powerClick);
        if (accuracyClick >= 0.0f) context.input.Press(accuracyClick);
        context.input.now = 0.0f;
        context.pressed = true;
        meter.VUpdate();
        context.pressed = false;
        for (int i = 1; i < static_cast<int>(8.0f * fps) && context.pendingPhase < 0; ++i)
            Frame(static_cast<float>(i) / fps);
    }

    Context context;
    VZ_ShotMeter meter{context};
};

TEST_F(ShotMeterTest, TheBandIsBuiltFromTheFiguresSwing)
{
    EXPECT_EQ(meter.GetSwingAnimation(), 7);  // the driver's swing
    ASSERT_EQ(meter.GetDownswingTable().size(), 300u);
    EXPECT_LT(meter.GetDownswingTable().front().position, 5);
    EXPECT_GT(meter.GetDownswingTable().back().position, 250);
    EXPECT_GT(meter.GetBackswingTable().front().position, 250);
    EXPECT_LT(meter.GetBackswingTable().back().position, 5);
    // The outer edge lies outside the inner one, the midpoints between them.
    const VZ_Vector3 o = meter.GetOuterEdge()[100], i = meter.GetInnerEdge()[100], m = meter.GetMidpoints()[100];
    EXPECT_NEAR((m - (o + i) * 0.5f).Length(), 0.0f, 1e-5f);
    EXPECT_GT((o - VZ_Vector3(0, 1, 0)).Length(), (i - VZ_Vector3(0, 1, 0)).Length());
}

TEST_F(ShotMeterTest, ThePuttersBackswingMirrorsItsDownswing)
{
    context.golfer.Club = 16;
    meter.BuildArc();
    EXPECT_EQ(meter.GetSwingAnimation(), 42);
    for (int j = 0; j < 300; j += 37)
        EXPECT_EQ(meter.GetBackswingTable()[j].position, 255 - meter.GetDownswingTable()[j].position) << j;
}

TEST_F(ShotMeterTest, TypeZeroStartsOnThePressTypeOneOnTheRelease)
{
    Frame(0.0f, false, true);
    EXPECT_EQ(meter.GetState(), VZ_ShotMeter::kIdle);
    Frame(0.0f, true, false);
    EXPECT_EQ(meter.GetState(), VZ_ShotMeter::kBackswing);
    EXPECT_TRUE(context.captured);
    EXPECT_FALSE(context.terrainRefresh);

    Context other;
    other.golfer.Club = 0;
    other.golfer.SwingType = 1;
    VZ_ShotMeter three(other);
    three.BuildArc();
    other.pressed = true;
    three.VUpdate();
    EXPECT_EQ(three.GetState(), VZ_ShotMeter::kIdle);
    other.pressed = false;
    other.released = true;
    three.VUpdate();
    EXPECT_EQ(three.GetState(), VZ_ShotMeter::kBackswing);
}

TEST_F(ShotMeterTest, APowerClickAbove230IsNotTaken)
{
    RunTwoClick(60.0f, 0.02f, -1.0f);
    // The click came while the band was still by the ball: the swing went on and was abandoned.
    EXPECT_EQ(meter.GetPowerPosition(), -1);
    EXPECT_EQ(context.figure.addressLoops, 1);
    EXPECT_EQ(meter.GetState(), VZ_ShotMeter::kIdle);
}

TEST_F(ShotMeterTest, NoAccuracyClickGivesFullSpinAndTheShot)
{
    RunTwoClick(60.0f, 1.5f, -1.0f);
    EXPECT_GE(meter.GetPowerPosition(), 25);
    EXPECT_LE(meter.GetPowerPosition(), 230);
    EXPECT_FLOAT_EQ(meter.GetPower(), VZ_ShotMeter::PowerAtPosition(meter.GetPowerPosition()));
    EXPECT_FLOAT_EQ(meter.GetSpin(), 1.0f);
    EXPECT_EQ(context.pendingPhase, VZ_ShotMeterContext::kPhaseTakeShot);
    EXPECT_EQ(meter.GetState(), VZ_ShotMeter::kDone);
    EXPECT_EQ(context.figure.swingEnds, 1);
    EXPECT_FALSE(context.input.recording);
    // From the impact on the clip plays by itself: the meter no longer holds its time.
    for (int i = 0; i < 3; ++i) meter.VUpdate();
    EXPECT_EQ(context.figure.timesSetAfterSwingEnd, 0);
}

TEST_F(ShotMeterTest, AnEarlyPowerClickJumpsToTheDownswingOnlyMoreThanATenthBeforeTheTop)
{
    RunTwoClick(60.0f, 1.0f, -1.0f);
    EXPECT_EQ(context.figure.jumps, 1);

    Context late;
    late.golfer.Club = 0;
    VZ_ShotMeter meter2(late);
    meter2.BuildArc();
    // Find when the animation passes top - 0.1 with no click, then click just after it.
    late.input.now = 0.0f;
    late.pressed = true;
    meter2.VUpdate();
    late.pressed = false;
    float t = 0.0f;
    while (meter2.GetAnimationTime() < 0.95f && t < 8.0f) {
        t += 0.01f;
        late.input.now = t;
        meter2.VUpdate();
    }
    late.input.Release(t + 0.005f);
    for (int i = 0; i < 600 && late.pendingPhase < 0; ++i) {
        t += 1.0f / 60.0f;
        late.input.now = t;
        meter2.VUpdate();
    }
    EXPECT_GE(meter2.GetPowerPosition(), 0);
    EXPECT_EQ(late.figure.jumps, 0);
}

TEST_F(ShotMeterTest, AnOverswingClickSlowsTheSwing)
{
    // Run to the top without a click, then click in the overswing.
    Frame(0.0f, true, false);
    float t = 0.0f;
    while (meter.GetCurrentPosition() >= 25 && t < 8.0f) Frame(t += 0.01f);
    context.input.Release(t + 0.004f);
    Frame(t += 0.01f);
    ASSERT_EQ(meter.GetState(), VZ_ShotMeter::kDownswing);
    EXPECT_LT(meter.GetPowerPosition(), 25);
    EXPECT_FLOAT_EQ(meter.GetSpeed(), 0.9f);
    EXPECT_NEAR(meter.GetPower(), 0.8f + 0.2f * meter.GetPowerPosition() / 25.0f, 1e-6f);
}

TEST_F(ShotMeterTest, TheSameRecordedClicksGiveTheSameResultAtAnyFrameRate)
{
    struct Result {
        int power, accuracy;
        float p, s;
    };
    std::vector<Result> results;
    for (float fps : {20.0f, 60.0f, 144.0f}) {
        Context c;
        c.golfer.Club = 0;
        VZ_ShotMeter m(c);
        m.BuildArc();
        c.input.Release(1.737f);
        c.input.Press(3.1f);
        c.pressed = true;
        m.VUpdate();
        c.pressed = false;
        for (int i = 1; i < static_cast<int>(8.0f * fps) && c.pendingPhase < 0; ++i) {
            c.input.now = static_cast<float>(i) / fps;
            m.VUpdate();
        }
        ASSERT_EQ(c.pendingPhase, VZ_ShotMeterContext::kPhaseTakeShot) << fps;
        results.push_back({m.GetPowerPosition(), m.GetAccuracyPosition(), m.GetPower(), m.GetSpin()});
    }
    for (const Result& r : results) {
        EXPECT_EQ(r.power, results[0].power);
        EXPECT_EQ(r.accuracy, results[0].accuracy);
        EXPECT_EQ(r.p, results[0].p);
        EXPECT_EQ(r.s, results[0].s);
    }
    EXPECT_GT(results[0].accuracy, 25);  // the second click landed on the way down
    EXPECT_LT(results[0].s, 1.0f);
}

// --- Mouse swing ----------------------------------------------------------------------------------

class MouseSwingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.golfer.Club = 0;
        context.golfer.SwingType = 2;
        context.released = true;  // the swing button's release over the golfer begins it
        meter.VUpdate();
        context.released = false;
    }
    void Frame(float now)
    {
        context.input.now = now;
        meter.VUpdate();
    }
    // A straight backswing of `back` (club travel 0..1) in steps, then a downswing through the
    // ball that starts at downStart and strikes at downStart + downTime.
    void Swing(float back, float downStart, float downTime, int crossDy = 0)
    {
        const int steps = 10;
        const int dx = static_cast<int>(back * 512.0f / steps);
        for (int i = 0; i < steps; ++i) context.input.Move(0.05f * (i + 1), dx, 0);
        for (int i = 0; i <= steps; ++i)
            context.input.Move(downStart + downTime * i / steps, -dx - (i == steps ? 20 : 0), crossDy);
        Frame(downStart + downTime + 0.1f);
    }

    Context context;
    VZ_ShotMeter meter{context};
};

TEST_F(MouseSwingTest, AStraightSwingFliesStraightAndA016SecondDownswingGivesTheBackswing)
{
    ASSERT_TRUE(meter.IsMouseSwing());
    Swing(0.5f, 1.0f, 0.16f);
    ASSERT_EQ(context.pendingPhase, VZ_ShotMeterContext::kPhaseAnimateTakingShot);
    EXPECT_FALSE(meter.IsMouseSwing());
    EXPECT_FLOAT_EQ(meter.GetSpin(), 0.0f);
    EXPECT_FLOAT_EQ(meter.GetSwingPath(), 0.0f);
    EXPECT_NEAR(meter.GetPower(), 0.5f * 0.16f / 0.16f, 0.02f);
}

TEST_F(MouseSwingTest, AFasterDownswingCannotExceedTheBackswingAndACurvedOneSpins)
{
    Swing(0.5f, 1.0f, 0.05f, 8);
    ASSERT_EQ(context.pendingPhase, VZ_ShotMeterContext::kPhaseAnimateTakingShot);
    EXPECT_LE(meter.GetPower(), 0.5f + 1e-6f);
    EXPECT_NE(meter.GetSpin(), 0.0f);
    EXPECT_GE(meter.GetSpin(), -1.0f);
    EXPECT_LE(meter.GetSpin(), 1.0f);
}

TEST_F(MouseSwingTest, AReleaseCancelsTheSwing)
{
    context.input.Move(0.05f, 100, 0);
    context.input.Release(0.1f);
    Frame(0.2f);
    EXPECT_FALSE(meter.IsMouseSwing());
    EXPECT_EQ(context.pendingPhase, -1);
    EXPECT_EQ(context.figure.addressLoops, 1);
    EXPECT_FALSE(context.captured);
}

TEST_F(MouseSwingTest, PassingTheBallStrikesOnlyOnceTheDownswingLineHoldsAPoint)
{
    context.input.Move(0.05f, 256, 0);   // half-way back
    context.input.Move(0.10f, -600, 0);  // straight through the ball in one step
    Frame(0.2f);
    EXPECT_TRUE(meter.IsMouseSwing());
    EXPECT_EQ(context.pendingPhase, -1);
    EXPECT_TRUE(meter.GetDownswingLine().empty());
}

TEST(MouseSwingResult, FaultyLinesAreCancelledNeverNaN)
{
    using P = VZ_ShotMeter::TracePoint;
    VZ_ShotMeter::MouseResult r;
    const std::vector<P> back{{0, 0}, {100, 0}}, down{{100, 0}, {0, 0}}, one{{50, 0}};
    EXPECT_FALSE(VZ_ShotMeter::ComputeMouseSwingResult(one, down, 100, 0.16f, 0.5f, false, false, &r));
    EXPECT_FALSE(VZ_ShotMeter::ComputeMouseSwingResult(back, one, 100, 0.16f, 0.5f, false, false, &r));
    // A downswing of no time counts as one recorder step.
    ASSERT_TRUE(VZ_ShotMeter::ComputeMouseSwingResult(back, down, 100, 0.0f, 0.5f, false, false, &r));
    EXPECT_FLOAT_EQ(r.power, 0.5f);
    // A backswing below 0.01 gives its own fraction.
    ASSERT_TRUE(VZ_ShotMeter::ComputeMouseSwingResult(back, down, 1.0f, 0.3f, 0.5f, false, false, &r));
    EXPECT_FLOAT_EQ(r.power, 0.005f);
    EXPECT_FALSE(std::isnan(r.spin));
}

}  // namespace
}  // namespace VZR
