// The in-play leaderboard: row heights (a sole leader twice as high, "1=" for a shared lead),
// the list widened when no scroll bar is needed, the challenges' score texts; and the frame of
// four golfers with a tie over play.
#include "play/hud/VZ_UI_HudLeaderboardDlg.h"

#include <gtest/gtest.h>

#include "golfphysics/VZ_GolfBallTestSupport.h"
#include "play/hud/VZ_HudDialogTestSupport.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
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

// The glyphs drawn on the caption's line, left of the dialog's middle (the rows lie lower).
int CaptionGlyphs(VZ_UI_HudLeaderboardDlg& dlg)
{
    VZ_Rendering::FlushQuads();
    dlg.VDraw(1, 40);
    const float top = dlg.y + 768 * 0.01953125f;
    int glyphs = 0;
    for (int i = 0; const VZ_Quad2D* q = VZ_Rendering::GetQueuedQuad(i); ++i) {
        const float y = q->axCorners[0].y, x = q->axCorners[0].x;
        if (q->pxTexture != nullptr && y > top - 4.0f && y < top + 24.0f && x > dlg.x && x < dlg.x + dlg.w / 2.0f)
            ++glyphs;
    }
    VZ_Rendering::FlushQuads();
    return glyphs;
}

// Every board's caption reads "Leaderboard", a challenge's too.
TEST_F(Leaderboard, EveryBoardIsCaptionedLeaderboard)
{
    AddGolfer(u"Ann", 0);
    VZ_LeaderboardView v = View();
    VZ_UI_HudLeaderboardDlg round(v);
    const int plain = CaptionGlyphs(round);
    EXPECT_GE(plain, 10);  // "Leaderboard", shadows aside
    for (int kind : {VZ_LeaderboardView::kNearestPin, VZ_LeaderboardView::kLongestDrive}) {
        v.kind = kind;
        VZ_UI_HudLeaderboardDlg challenge(v);
        EXPECT_EQ(CaptionGlyphs(challenge), plain) << kind;
    }
}

// The challenges rank by each golfer's own ball (VZ_Golfer::GetScoreValue in the round),
// whatever the round's scoring: nearest the pin the closest first; longest drive the longest
// from its last hit first, a ball off the fairway and the green counting 0. A challenge's score
// text is empty.
TEST_F(Leaderboard, TheChallengesRankByTheBalls)
{
    GolfBallTest::Course course;  // fairway x -60..60, green x 60..90 with the pin at (75, 0)
    VZ_ChallengeData challenge;
    challenge.Scoring = IVZ_GolferRound::kScoringStableford;
    VZ_Matrix identity;
    VZ_Matrix::Identity(identity);
    const auto add = [&](const WCHAR* name, const VZ_Vector3& at, const VZ_Vector3& hitFrom) {
        auto g = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
        g->SetName(name);
        g->StablefordScore = static_cast<int>(challenge.Players.size());  // the scores rank the other way
        VZ_GolfBall* ball = g->CreateBall(nullptr);
        ball->Place(VZ_GolfBall::PLACE_ON_GROUND, at, identity, false);
        ball->LastHitFrom = hitFrom;
        VZ_Golfer* p = g.get();
        challenge.AddGolfer(std::move(g));
        return p;
    };
    VZ_Golfer* far = add(u"Far", {40, 0, 0}, {-50, 0, 0});      // 35 m from the pin, a 90 m drive on the fairway
    VZ_Golfer* near = add(u"Near", {78, 0, 4}, {20, 0, 0});     // 5 m from the pin, on the green
    VZ_Golfer* rough = add(u"Rough", {0, 0, 70}, {0, 0, -40});  // a 110 m drive into the rough
    VZ_LeaderboardView v = View();
    v.round = &challenge;
    const struct {
        int type, kind;
        std::vector<const VZ_Golfer*> order;
    } cases[] = {{0, VZ_LeaderboardView::kNearestPin, {near, far, rough}},
                 {1, VZ_LeaderboardView::kLongestDrive, {far, near, rough}}};
    for (const auto& c : cases) {
        challenge.m_iChallengeType = c.type;
        v.kind = c.kind;
        VZ_UI_HudLeaderboardDlg dlg(v);
        ASSERT_EQ(dlg.GetRows().size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(dlg.GetRows()[i].entry.Golfer, c.order[i]) << c.kind << " row " << i;
        WCHAR text[64] = {u'x'};
        near->GetScoreText(text, 64, challenge, 1);
        EXPECT_EQ(text[0], 0);
    }
    challenge.m_iChallengeType = 0;
    EXPECT_NEAR(near->GetScoreValue(challenge), (5.0f - VZ_GolfBall::kPinReach) * 1000.0f, 1.0f);
    challenge.m_iChallengeType = 1;
    EXPECT_EQ(rough->GetScoreValue(challenge), 0);
    EXPECT_NEAR(far->GetScoreValue(challenge), 90000, 1);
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
