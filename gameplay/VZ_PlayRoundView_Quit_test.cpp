// Leaving a round: the quit question (cancelled, a hidden cursor stays hidden; confirmed, the
// round is offered for saving and left; practice is never offered), and the custom round's end
// panels shown before it is left.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>

#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_Random.h"
#include "gameplay/VZ_PlayRoundView.h"
#include "gameplay/VZ_RoundTestSupport.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "gameplay/Zorvik2GameModeTarvenn.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "round/setup/VZ_GameModeDataVariants.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/requesters/VZ_UI_SaveRequester.h"

namespace VZR {
namespace {

// Answers each modal dialog as a player would: the next scripted answer for the top dialog.
class ScriptedPlayer : public IVZ_UI_Host {
public:
    std::deque<std::function<void(VZ_UI_Item*)>> answers;
    std::vector<std::u16string> seen;  // the message boxes' texts, in order

    void VRunInputUpdate() override
    {
        VZ_UI_Item* top = GetUIManager().GetTopDialog();
        if (!top) return;
        if (auto* box = dynamic_cast<VZ_UI_MessageBox*>(top)) seen.push_back(box->GetText());
        if (answers.empty()) {
            static_cast<VZ_UI_DlgOkCancel*>(top)->VOnCancel();
            return;
        }
        auto answer = answers.front();
        answers.pop_front();
        answer(top);
    }
};

void Yes(VZ_UI_Item* d)
{
    static_cast<VZ_UI_DlgOkCancel*>(d)->VOnOk();
}
void No(VZ_UI_Item* d)
{
    static_cast<VZ_UI_DlgOkCancel*>(d)->VOnCancel();
}

class LeavingARound : public ::testing::Test {
protected:
    void SetUp() override
    {
        SeedRandom(3);
        SetUIHost(&player);
        m_sRoot = GetDataRootFolder();
        SetDataRootFolder(temp.WidePath().c_str());
        world.holes = {RoundTest::Hole{1, 4, {0, 0, 0}, {0, 0, 300}}};
        world.current = 0;
    }
    void TearDown() override
    {
        // The tests' set-ups are gone before the view: it must not reach them at its end.
        ctl.SetModeData(nullptr);
        SetUIHost(nullptr);
        SetDataRootFolder(m_sRoot.c_str());
        ShowMouseCursor();
    }
    // One computer golfer on one hole, the round begun with that view.
    void Begin(VZ_BaseGameModeData& data, IVZ_RoundView& roundView)
    {
        data.SelectedHoles = {1};
        data.CourseHoles = {1};
        auto g = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
        g->LocalID = 1;
        data.AddGolfer(std::move(g));
        ctl.SetCurrentMode(&mode);
        ctl.SetModeData(&data);
        ctl.SetWorld(&world);
        ctl.SetView(&roundView);
        ASSERT_TRUE(ctl.OnBegin(nullptr));
    }
    void Begin(VZ_BaseGameModeData& data) { Begin(data, script); }

    ScriptedPlayer player;
    TestSupport::ScopedTempFolder temp{"vz-quit"};
    RoundTest::ScriptWorld world;
    RoundTest::ScriptView script;
    Zorvik2GameModeTarvenn mode;
    Zorvik2GameModeController ctl;
    VZ_PlayRoundView view{ctl, VZ_PlayRoundView::Screen{}};
    std::u16string m_sRoot;
};

TEST_F(LeavingARound, ACancelledQuitKeepsPlayingWithTheCursorHiddenAgain)
{
    VZ_TarvennData data;
    Begin(data);
    HideMouseCursor();
    player.answers = {No};
    view.ConfirmQuit();
    EXPECT_FALSE(ctl.IsExitRequested());
    EXPECT_FALSE(IsMouseCursorShown());
    ASSERT_EQ(player.seen.size(), 1u);
}

TEST_F(LeavingARound, AConfirmedQuitSavesTheGameWhereThePlayerSays)
{
    VZ_TarvennData data;
    Begin(data);
    player.answers = {Yes, Yes, [](VZ_UI_Item* d) {
                          auto* requester = static_cast<VZ_UI_SaveRequester*>(d);
                          Platform::WideCopy(const_cast<WCHAR*>(requester->GetFileName()), MAX_PATH, u"Sunday round");
                          requester->VOnOk();
                      }};
    view.ConfirmQuit();
    EXPECT_TRUE(ctl.IsExitRequested());
    EXPECT_EQ(player.seen.size(), 2u);  // the quit question, then "Save Game"
    EXPECT_TRUE(std::filesystem::exists(temp.Join("Saved Games/Sunday round.VZS")));
}

TEST_F(LeavingARound, PracticeIsNeverOfferedASave)
{
    VZ_PracticePlayData data;
    Begin(data);
    player.answers = {Yes};
    view.ConfirmQuit();
    EXPECT_TRUE(ctl.IsExitRequested());
    EXPECT_EQ(player.seen.size(), 1u);
}

// The end panels are shown while the round is still running, before it asks to be left.
class PanelView : public RoundTest::ScriptView {
public:
    Zorvik2GameModeController* ctl = nullptr;
    std::vector<bool> exitRequestedAtPanels;
    void VShowRoundEndPanels() override { exitRequestedAtPanels.push_back(ctl->IsExitRequested()); }
};

TEST_F(LeavingARound, ACustomRoundEndsOnItsPanels)
{
    PanelView panels;
    panels.ctl = &ctl;
    VZ_TarvennData data;
    Begin(data, panels);
    world.outcomes.push_back(RoundTest::Outcome{VZ_Vector3(0, 0, 300), true});
    for (int i = 0; i < 2000 && !ctl.IsExitRequested(); ++i) {
        panels.Frame(0.25f);
        world.VStepPhysics(0.25f);
        ctl.Update(0.25f);
    }
    ASSERT_TRUE(ctl.IsExitRequested());
    EXPECT_EQ(panels.exitRequestedAtPanels, std::vector<bool>{false});
}

}  // namespace
}  // namespace VZR
