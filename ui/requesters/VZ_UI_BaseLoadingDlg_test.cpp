// Progress stages: nesting, empty stages, redraw intervals and messages; the splash screen's
// placement and dismissal.
#include "ui/requesters/VZ_UI_BaseLoadingDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/VZ_UITestSupport.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_SplashScreen.h"

namespace VZR {
namespace {

// Notes the step number and message of each redraw. The message is copied into a string because
// Step empties the dialog's buffer as soon as the redraw returns.
class Recorder : public VZ_UI_BaseLoadingDlg {
public:
    Recorder() : VZ_UI_BaseLoadingDlg(0, 0, 100, 100, u"Loading", 0) {}
    void VDrawProgress(int done, int steps) override
    {
        draws.push_back(done);
        messages.emplace_back(GetMessage());
    }
    std::vector<int> draws;
    std::vector<std::string> messages;
};

class ProgressTest : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({1024, 768, true, false}); }
};

TEST_F(ProgressTest, NestedStagesFillTheirParentsStep)
{
    Recorder dialog;
    // With no stage on the stack both calls return early and must leave progress alone.
    dialog.Step();
    dialog.EndStage();
    EXPECT_FLOAT_EQ(dialog.GetProgress(), 0.0f) << "no stage: nothing";
    dialog.BeginStage(4);
    dialog.Step();
    // The outer stage's first step has brought progress to 0.25. This stage therefore runs from
    // 0.25 to 0.5, and its first step lands on 0.375.
    dialog.BeginStage(2);
    dialog.Step();
    EXPECT_FLOAT_EQ(dialog.GetProgress(), 0.375f);
    dialog.Step();
    EXPECT_FLOAT_EQ(dialog.GetProgress(), 0.5f);
    dialog.Step();
    EXPECT_FLOAT_EQ(dialog.GetProgress(), 0.5f) << "steps beyond the count change nothing";
    dialog.EndStage();
    // Starts at 0.5 and spans the parent's step size of 0.25, although the parent's own step count
    // is still 1.
    dialog.BeginStage(1);
    dialog.Step();
    EXPECT_FLOAT_EQ(dialog.GetProgress(), 0.75f) << "a one-step stage covers the parent's whole step";
    dialog.EndStage();
    // Runs from 0.75 to 1.0 and is ended without a single step.
    dialog.BeginStage(3);
    dialog.EndStage();
    EXPECT_FLOAT_EQ(dialog.GetProgress(), 1.0f) << "an unfinished stage leaves the bar at its end";
    dialog.EndStage();
    EXPECT_EQ(dialog.GetStageDepth(), 0u);
}

TEST_F(ProgressTest, EmptyStageCountsAsOneStep)
{
    Recorder dialog;
    dialog.BeginStage(2);
    // Zero is raised to one step, so this stage spans half the bar and its one step fills that
    // half. The negative count below is treated the same way.
    dialog.BeginStage(0);
    dialog.Step();
    EXPECT_FLOAT_EQ(dialog.GetProgress(), 0.5f);
    dialog.EndStage();
    dialog.BeginStage(-3);
    dialog.Step();
    EXPECT_FLOAT_EQ(dialog.GetProgress(), 1.0f);
}

TEST_F(ProgressTest, RedrawIntervalAndMessages)
{
    Recorder dialog;
    dialog.BeginStage(25);
    dialog.SetRedrawInterval(10);
    // These 19 steps redraw once, at 10. The message then makes step 20, which redraws with the
    // text, and the five steps after it stop at 24 without a redraw.
    for (int i = 0; i < 19; ++i) dialog.Step();
    dialog.SetMessage("Planting trees");
    for (int i = 0; i < 5; ++i) dialog.Step();
    EXPECT_EQ(dialog.draws, (std::vector<int>{10, 20}));
    EXPECT_EQ(dialog.messages, (std::vector<std::string>{"", "Planting trees"}));
    EXPECT_STREQ(dialog.GetMessage(), "") << "the message lasts one step";
    const std::string longText(3000, 'a');
    // The text is cut to 1023 characters. Its step is number 25, not a multiple of 10, so no
    // redraw follows.
    dialog.SetMessage(longText.c_str());
    EXPECT_EQ(dialog.draws.size(), 2u);
}

TEST_F(ProgressTest, SplashPlacementAndDismissal)
{
    // The position 5, 6 is ignored when the splash fills the screen.
    VZ_UI_SplashScreen fill(nullptr, 5, 6, VZ_UI_SplashScreen::kFillScreen);
    EXPECT_EQ((std::vector<float>{fill.x, fill.y, fill.w, fill.h}), (std::vector<float>{0, 0, 1024, 768}));
    VZ_UI_SplashScreen placed(nullptr, 5, 6, 0);
    EXPECT_EQ((std::vector<float>{placed.x, placed.y}), (std::vector<float>{5, 6}));

    VZ_UI_SplashScreen stays(nullptr, 0, 0, VZ_UI_SplashScreen::kFillScreen);
    VZ_UI_SplashScreen goes(nullptr, 0, 0, VZ_UI_SplashScreen::kFillScreen | VZ_UI_SplashScreen::kDismissible);
    GetUIManager().AddItem(&stays);
    // A press and a release make one click, which both splashes are then updated against.
    MouseFrame(100, 100, true);
    MouseFrame(100, 100, false);
    EXPECT_EQ(stays.VUpdate(), 0);
    GetUIManager().AddItem(&goes);
    EXPECT_EQ(goes.VUpdate(), 1);
    const auto& items = GetUIManager().GetItems();
    EXPECT_EQ(std::count(items.begin(), items.end(), &goes), 0) << "removed, not deleted";
    EXPECT_EQ(std::count(items.begin(), items.end(), &stays), 1);
    // The splashes live on the stack, so this one must leave the manager before the test returns;
    // the other has already removed itself.
    GetUIManager().Remove(&stays);
}

}  // namespace
}  // namespace VZR
