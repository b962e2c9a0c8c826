// The click swing as the screen shows it at a low frame rate: every frame is drawn from the state
// at its update and reaches the screen most of a frame later, so a click takes the fill of the
// frame on screen when it was made, a release on a frame that still shows the band above the
// power zone is not taken (and the dropped swing fades the meter out), and a press on the last
// frame before the screen shows the bottom still sets the accuracy.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "play/hud/VZ_HUDTestSupport.h"
#include "play/hud/VZ_ShotMeter.h"
#include "render/VZ_Rendering.h"
#include "ui/VZ_UITestSupport.h"

namespace VZR {
namespace {

constexpr float kFps = 8.0f;
constexpr float kFrame = 1.0f / kFps;
constexpr float kRender = 0.8f * kFrame;  // update to present: the frame's drawing

class ShotMeterScreen : public UITest::UIFixture {
protected:
    struct Frame {
        float update = 0.0f, presented = 0.0f;
        int shown = 0;  // the fill the frame drew
        int state = 0;
        float fade = 0.0f;  // the meter's fade after the update, before the draw
    };
    // The meter's context at kFps.
    class ScreenContext : public HUDTest::Context {
    public:
        float VGetFrameTime() const override { return kFrame; }
    };

    void SetUp() override
    {
        SetUpUI({1024, 768, true, true});
        if (real == nullptr) return;
        Restart();
    }
    // A new meter for a fresh swing of the driver.
    void Restart()
    {
        meter.reset();
        context = ScreenContext();
        context.golfer.Club = 0;
        context.golfer.SwingType = 0;
        meter = std::make_unique<VZ_ShotMeter>(context);
        meter->BuildArc();
    }
    void TearDown() override
    {
        meter.reset();
        UITest::UIFixture::TearDown();
    }

    // A two-click swing at kFps: the press at time 0; each frame updates, draws and is presented
    // kRender later. Runs until the shot is pending, the swing is dropped or 8 seconds pass.
    std::vector<Frame> Swing(float release, float press)
    {
        if (release >= 0.0f) context.input.Release(release);
        if (press >= 0.0f) context.input.Press(press);
        std::vector<Frame> frames;
        for (int k = 0; k < static_cast<int>(8.0f * kFps); ++k) {
            Frame f;
            f.update = static_cast<float>(k) * kFrame;
            context.input.now = f.update;
            context.pressed = k == 0;
            meter->VUpdate();
            context.pressed = false;
            f.fade = meter->GetFade();
            if (real->BeginScene() == D3D_OK) {
                meter->VDraw(1, 85);
                real->EndScene();
            }
            f.presented = f.update + kRender;
            context.input.presented = f.presented;
            f.shown = meter->GetCurrentPosition();
            f.state = meter->GetState();
            frames.push_back(f);
            if (k > 0 && (context.pendingPhase >= 0 || meter->GetState() == VZ_ShotMeter::kIdle)) break;
        }
        return frames;
    }

    // The fill on screen at time t of an earlier run of the same swing.
    static int OnScreen(const std::vector<Frame>& frames, float t)
    {
        int shown = VZ_ShotMeter::kStartPosition;
        for (const Frame& f : frames)
            if (f.presented <= t) shown = f.shown;
        return shown;
    }

    ScreenContext context;
    std::unique_ptr<VZ_ShotMeter> meter;
};

TEST_F(ShotMeterScreen, ClicksTakeTheFillOnScreen)
{
    // A swing without clicks: where the band stood on every frame.
    const std::vector<Frame> free = Swing(-1.0f, -1.0f);
    ASSERT_GT(free.size(), 10u);
    // A release late in a frame's time on screen, once the screen shows the band well into the
    // power zone: the meter's own clock is most of a frame further on by then.
    size_t k = 0;
    while (k + 1 < free.size() && free[k].shown > 150) ++k;
    ASSERT_LT(k + 1, free.size());
    const float release = free[k + 1].update - 0.005f;
    const int seen = OnScreen(free, release);
    ASSERT_EQ(seen, free[k].shown);
    ASSERT_LT(free[k + 1].shown, seen - 3) << "the band must move on between the frames";

    Restart();
    const std::vector<Frame> first = Swing(release, -1.0f);
    ASSERT_EQ(meter->GetPowerPosition(), seen);
    EXPECT_FLOAT_EQ(meter->GetPower(), VZ_ShotMeter::PowerAtPosition(seen));
    // No accuracy press: late, spin 1.
    EXPECT_FLOAT_EQ(meter->GetSpin(), 1.0f);
    // The first frame that shows the swing's bottom; the meter's clock reached it at that
    // frame's update, the screen only at its present.
    const int bottom = meter->GetDownswingTable().back().position;
    size_t j = 0;
    while (j < first.size() && !(first[j].state == VZ_ShotMeter::kDownswing && first[j].shown >= bottom)) ++j;
    ASSERT_LT(j, first.size());
    ASSERT_GT(j, 0u);
    const int pressSeen = first[j - 1].shown;
    ASSERT_LT(pressSeen, bottom);

    // Pressed after the meter's clock passed the bottom, while the screen still showed the band
    // coming down: the accuracy is what the screen showed.
    Restart();
    Swing(release, first[j].update + 0.5f * kRender);
    EXPECT_EQ(meter->GetPowerPosition(), seen);
    EXPECT_EQ(meter->GetAccuracyPosition(), pressSeen);
    const float m = VZ_ShotMeter::SpinAtPosition(pressSeen, meter->GetSweetSpotWidth());
    EXPECT_FLOAT_EQ(meter->GetSpin(), m * (m < 0.0f ? -m : m));
    EXPECT_EQ(context.pendingPhase, VZ_ShotMeterContext::kPhaseTakeShot);
}

TEST_F(ShotMeterScreen, AReleaseBeforeTheScreenShowsThePowerZoneDropsTheSwingVisibly)
{
    const std::vector<Frame> free = Swing(-1.0f, -1.0f);
    // The frame whose successor first passes the power zone's bottom: released just before that
    // update, the meter's clock is past 230 while the screen still shows the band above it.
    size_t k = 0;
    while (k + 1 < free.size() && free[k + 1].shown > VZ_ShotMeter::kPowerBottom - 3) ++k;
    ASSERT_LT(k + 1, free.size());
    ASSERT_GT(free[k].shown, VZ_ShotMeter::kPowerBottom);
    const float release = free[k + 1].update - 0.005f;

    Restart();
    const std::vector<Frame> run = Swing(release, -1.0f);
    EXPECT_EQ(meter->GetPowerPosition(), -1);
    EXPECT_EQ(meter->GetState(), VZ_ShotMeter::kIdle);
    EXPECT_EQ(context.pendingPhase, -1);
    EXPECT_EQ(context.figure.addressLoops, 1);
    // Dropped: the meter, shown in full until then, faded out to fade in afresh, which the
    // player sees.
    ASSERT_GE(run.size(), 2u);
    EXPECT_GE(run[run.size() - 2].fade, 0.25f);
    EXPECT_EQ(run.back().fade, 0.0f);
    // It was dropped only once the screen had shown the swing's bottom.
    EXPECT_GE(run[run.size() - 2].shown, meter->GetDownswingTable().back().position);
}

}  // namespace
}  // namespace VZR
