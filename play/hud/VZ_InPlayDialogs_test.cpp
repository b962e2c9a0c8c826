// The shot cameras dialog (row order, ids outside 0..13, the replay form) and the swing meter
// settings dialog (slider limits, the profile following live, OK saving only a player file's
// profile); and the frames of both over play.
#include <gtest/gtest.h>

#include "play/hud/VZ_HudDialogTestSupport.h"
#include "play/hud/VZ_UI_EditSwingMeter.h"
#include "play/hud/VZ_UI_ShotCamerasDlg.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_SliderBar.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {

class InPlayDialogs : public HUDDialogTest::Fixture {
protected:
    void SetUp() override { SetUpDialogs(); }
};

TEST_F(InPlayDialogs, ShotCamerasTickTheGolfersCamerasAndWriteThemOnOk)
{
    if (real == nullptr) GTEST_SKIP();
    VZ_Golfer* g = AddGolfer(u"Ann", 0);
    g->NormalShotCam = 42;  // outside 0..13: camera 0
    g->PuttShotCam = 6;     // "Random", the last row
    {
        VZ_UI_ShotCamerasDlg dlg(false, g, 0, nullptr);
        EXPECT_EQ(dlg.TickedCamera(0), 0);
        EXPECT_EQ(dlg.TickedCamera(1), 6);
        // The captions follow the fixed order: the first row is camera 4's.
        EXPECT_EQ(std::u16string(static_cast<VZ_UI_StaticText*>(dlg.GetChild(2))->GetText()), u"TV Style Destination");
        GetUIManager().Push(&dlg);
        dlg.Tick(0, 11);
        EXPECT_EQ(dlg.VOnOk(), 1);
    }
    EXPECT_EQ(g->NormalShotCam, 11);
    EXPECT_EQ(g->Profile.Personal.NormalShotCam, 11);
    EXPECT_EQ(g->PuttShotCam, 6);

    int written = -1;
    VZ_UI_ShotCamerasDlg replay(true, g, 99, [&](int id) { written = id; });
    EXPECT_TRUE(replay.IsReplayForm());
    EXPECT_EQ(replay.TickedCamera(1), 0);
    replay.Tick(1, 13);
    GetUIManager().Push(&replay);
    replay.VOnOk();
    EXPECT_EQ(written, 13);
}

TEST_F(InPlayDialogs, TheRowsAreInTheFixedOrder)
{
    const std::array<int, 14> order = {4, 3, 0, 11, 2, 1, 12, 5, 8, 7, 9, 10, 13, 6};
    EXPECT_EQ(VZ_UI_ShotCamerasDlg::kRowOrder, order);
    EXPECT_EQ(VZ_UI_ShotCamerasDlg::kCaptions[6], 1000545);  // "Random"
}

TEST_F(InPlayDialogs, SwingMeterSlidersHoldTheLimitsFollowLiveAndSaveOnlyAPlayerFile)
{
    if (real == nullptr) GTEST_SKIP();
    VZ_Golfer* g = AddGolfer(u"Ann", 0);
    g->Profile.Personal.MeterSize = 2.0f;  // beyond the range
    g->Profile.Personal.MeterX = -0.3f;
    g->Profile.Personal.MeterY = -0.9f;
    g->Profile.Personal.MeterOpacity = 0.75f;
    std::vector<int> states;
    int saves = 0;
    VZ_UI_EditSwingMeter dlg(
        g, [&](int s) { states.push_back(s); }, [&](VZ_Golfer&) { return ++saves, true; });
    const float limits[4][2] = {{25, 120}, {-100, 100}, {-50, 100}, {50, 100}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dlg.Slider(i).minimum, limits[i][0]);
        EXPECT_EQ(dlg.Slider(i).maximum, limits[i][1]);
    }
    EXPECT_EQ(dlg.Slider(0).value, 120.0f);
    EXPECT_FLOAT_EQ(dlg.Slider(1).value, -30.0f);
    EXPECT_EQ(dlg.Slider(2).value, -50.0f);
    EXPECT_EQ(states, std::vector<int>{VZ_UI_EditSwingMeter::kEditingDisplayState});

    // A step on the size slider's arrow: the profile follows in the same update.
    GetUIManager().Push(&dlg);
    auto* size = dynamic_cast<VZ_UI_SliderBar*>(dlg.GetChild(1));
    ASSERT_NE(size, nullptr);
    float back[4];
    size->GetBackArrowRect(back);
    MouseFrame(back[0] + back[2] / 2.0f, back[1] + back[3] / 2.0f, true);
    GetUIManager().Update();
    EXPECT_FLOAT_EQ(g->Profile.Personal.MeterSize, 1.19f);

    // A computer golfer's profile is never written; a player file's is, even unchanged.
    dlg.VOnOk();
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(states.back(), 0);
    EXPECT_FALSE(VZ_UI_EditSwingMeter::ProfileIsSaved(*g));
    VZ_Golfer human(VZ_Golfer::kTypeHuman);
    Platform::WideCopy(human.Profile.FilePath, MAX_PATH, u"Sys\\Players\\Ann.plr");
    EXPECT_TRUE(VZ_UI_EditSwingMeter::ProfileIsSaved(human));
    VZ_UI_EditSwingMeter unchanged(&human, nullptr, [&](VZ_Golfer&) { return ++saves, true; });
    GetUIManager().Push(&unchanged);
    unchanged.VOnOk();
    EXPECT_EQ(saves, 1);
}

TEST_F(InPlayDialogs, FrameShotCamerasOverPlay)
{
    if (real == nullptr) GTEST_SKIP();
    VZ_Golfer* g = AddGolfer(u"Ann", 0);
    g->NormalShotCam = 4;
    g->PuttShotCam = 3;
    VZ_UI_ShotCamerasDlg dlg(false, g, 0, nullptr);
    GetUIManager().Push(&dlg);
    EXPECT_FALSE(DrawAndSave("hud_shot_cameras").empty());
    GetUIManager().Remove(&dlg);
}

TEST_F(InPlayDialogs, FrameSwingMeterSettingsOverPlay)
{
    if (real == nullptr) GTEST_SKIP();
    VZ_Golfer* g = AddGolfer(u"Ann", 0);
    g->Profile.Personal.MeterSize = 0.8f;
    g->Profile.Personal.MeterOpacity = 0.9f;
    VZ_UI_EditSwingMeter dlg(g, nullptr, nullptr);
    GetUIManager().Push(&dlg);
    EXPECT_FALSE(DrawAndSave("hud_swing_meter_settings").empty());
    GetUIManager().Remove(&dlg);
}

}  // namespace
}  // namespace VZR
