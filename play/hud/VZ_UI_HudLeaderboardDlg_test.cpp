// The in-play leaderboard: row heights (a sole leader twice as high, "1=" for a shared lead),
// the list widened when no scroll bar is needed, the challenges' score texts; and the frame of
// four golfers with a tie over play.
#include "play/hud/VZ_UI_HudLeaderboardDlg.h"

#include <gtest/gtest.h>

#include "play/hud/VZ_HudDialogTestSupport.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_ScrollBar.h"

namespace VZR {
namespace {

class Leaderboard : public HUDDialogTest::Fixture {
protected:
    void SetUp() override { SetUpDialogs(); }

    VZ_LeaderboardView View(const VZ_Golfer* local = nullptr)
    {
        VZ_LeaderboardView v;
        v.round = &round;
        v.local = local;
        v.currentHole = 3;
        return v;
    }
};

TEST_F(Leaderboard, ASoleLeaderIsTwiceAsHighAndASharedLeadReadsOneEquals)
{
    AddGolfer(u"Ann", -2);
    AddGolfer(u"Bob", 1);
    {
        VZ_UI_HudLeaderboardDlg dlg(View());
        ASSERT_EQ(dlg.GetRows().size(), 2u);
        EXPECT_EQ(dlg.GetRows()[0].height, static_cast<int>(768 * 0.15625f));
        EXPECT_EQ(dlg.GetRows()[1].height, static_cast<int>(768 * 0.078125f));
        EXPECT_EQ(VZ_UI_HudLeaderboardDlg::PlaceText(dlg.GetRows()[0].entry), u"1");
    }
    AddGolfer(u"Cy", -2);
    VZ_UI_HudLeaderboardDlg dlg(View());
    EXPECT_EQ(dlg.GetRows()[0].height, static_cast<int>(768 * 0.078125f));
    EXPECT_EQ(VZ_UI_HudLeaderboardDlg::PlaceText(dlg.GetRows()[0].entry), u"1=");
    EXPECT_EQ(VZ_UI_HudLeaderboardDlg::PlaceText(dlg.GetRows()[2].entry), u"3");
    EXPECT_EQ(dlg.GetTitle(), std::u16string(u"Leaderboard"));
}

TEST_F(Leaderboard, FourFitWithoutAScrollBarAndMoreScroll)
{
    for (int i = 0; i < 4; ++i) AddGolfer(u"Golfer", i);
    {
        VZ_UI_HudLeaderboardDlg dlg(View());
        EXPECT_FALSE(dlg.GetScrollBar()->IsVisible());
        EXPECT_FLOAT_EQ(dlg.GetListWidth(), 1024 * 0.86328125f + 1024 * 0.02890625f);
    }
    for (int i = 0; i < 8; ++i) AddGolfer(u"More", 10 + i);
    VZ_UI_HudLeaderboardDlg dlg(View());
    EXPECT_TRUE(dlg.GetScrollBar()->IsVisible());
    EXPECT_FLOAT_EQ(dlg.GetListWidth(), 1024 * 0.86328125f);
    EXPECT_EQ(dlg.GetScrollModel().page, static_cast<int>(768 * 0.6119792f));
    EXPECT_EQ(dlg.GetScrollModel().total, static_cast<int>(768 * 0.15625f) + 11 * static_cast<int>(768 * 0.078125f));
}

TEST_F(Leaderboard, TheChallengesShowDistanceOrHoleOutAndTheWins)
{
    VZ_Golfer* ann = AddGolfer(u"Ann", 0);
    ann->Wins = 1;
    VZ_Golfer* bob = AddGolfer(u"Bob", 0);
    bob->Wins = 2;
    VZ_LeaderboardView v = View();
    v.kind = VZ_LeaderboardView::kNearestPin;
    v.holedOut = [&](const VZ_Golfer& g) { return &g == ann; };
    v.distance = [](const VZ_Golfer&) { return 3.5f; };
    v.formatDistance = [](float, int flags) { return std::u16string(flags == 27 ? u"3.5m" : u"?"); };
    v.onFairwayOrGreen = [&](const VZ_Golfer& g) { return &g == bob; };
    {
        VZ_UI_HudLeaderboardDlg dlg(v);
        EXPECT_EQ(dlg.GetTitle(), std::u16string(u"Nearest To Pin"));
        EXPECT_EQ(dlg.ScoreText(*ann), u"Hole Out - 1 Win");
        EXPECT_EQ(dlg.ScoreText(*bob), u"3.5m - 2 Wins");
    }
    v.kind = VZ_LeaderboardView::kLongestDrive;
    v.formatDistance = [](float, int flags) { return std::u16string(flags == 19 ? u"250 yds" : u"?"); };
    VZ_UI_HudLeaderboardDlg dlg(v);
    EXPECT_EQ(dlg.GetTitle(), std::u16string(u"Longest Drive"));
    EXPECT_EQ(dlg.ScoreText(*bob), u"250 yds - 2 Wins");
    EXPECT_EQ(dlg.ScoreText(*ann), u"1 Win");  // off the fairway: the wins alone
}

// The challenges order their rows by the ball's distance, whatever the round's scoring.
TEST_F(Leaderboard, TheChallengesRankByTheBallsDistance)
{
    VZ_Golfer* far = AddGolfer(u"Far", -5);
    VZ_Golfer* near = AddGolfer(u"Near", 3);
    VZ_Golfer* rough = AddGolfer(u"Rough", 0);
    const auto metres = [&](const VZ_Golfer& g) { return &g == far ? 40.0f : &g == near ? 2.5f : 90.0f; };
    VZ_LeaderboardView v = View();
    v.distance = metres;
    v.onFairwayOrGreen = [&](const VZ_Golfer& g) { return &g != rough; };
    const struct {
        int kind;
        std::vector<const VZ_Golfer*> order;
    } cases[] = {{VZ_LeaderboardView::kNearestPin, {near, far, rough}},
                 {VZ_LeaderboardView::kLongestDrive, {far, near, rough}}};
    for (const auto& c : cases) {
        v.kind = c.kind;
        VZ_UI_HudLeaderboardDlg dlg(v);
        ASSERT_EQ(dlg.GetRows().size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(dlg.GetRows()[i].entry.Golfer, c.order[i]) << c.kind << " row " << i;
    }
}

TEST_F(Leaderboard, FrameFourGolfersWithATie)
{
    if (real == nullptr) GTEST_SKIP();
    AddGolfer(u"Hannah", -3);
    VZ_Golfer* local = AddGolfer(u"Marcus", -1);
    AddGolfer(u"Elena", -1);
    AddGolfer(u"Tom", 2);
    VZ_UI_HudLeaderboardDlg dlg(View(local));
    GetUIManager().Push(&dlg);
    EXPECT_FALSE(DrawAndSave("hud_leaderboard_four_with_tie").empty());
    GetUIManager().Remove(&dlg);
}

}  // namespace
}  // namespace VZR
