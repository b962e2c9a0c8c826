// The scorecard: blocks of nine for the course's holes with their scaling, par by length,
// the result colours per scoring, the time-out counting down in the OK button, stepping
// through the golfers; and the frame of an 18-hole card.
#include "play/hud/VZ_UI_HudScoresDlg.h"

#include <gtest/gtest.h>

#include "foundation/VZ_GameClock.h"
#include "play/hud/VZ_HudDialogTestSupport.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {
namespace {

std::vector<int> Holes(int from, int to)
{
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
}

TEST(ScorecardLayout, NinesAndTheirScaling)
{
    const float A = 412.0f;  // at 768 lines
    const struct {
        std::vector<int> holes;
        int first, blocks;
        float rowHeight;
    } kCases[] = {
        {Holes(1, 9), 1, 1, A / 5.0f * 0.4f},
        {Holes(1, 18), 1, 2, A / 11.0f * 0.7f},
        {Holes(10, 18), 10, 1, A / 5.0f * 0.4f},
        {Holes(1, 27), 1, 3, A / 17.0f},
        {{-1, -2}, 0, 0, 0.0f},
    };
    for (const auto& c : kCases) {
        const auto l = VZ_UI_HudScoresDlg::ComputeLayout(c.holes, 768.0f);
        EXPECT_EQ(l.first, c.first);
        EXPECT_EQ(l.blocks, c.blocks);
        EXPECT_NEAR(l.rowHeight, c.rowHeight, 1e-3f);
    }
    const auto one = VZ_UI_HudScoresDlg::ComputeLayout(Holes(1, 9), 768.0f);
    EXPECT_NEAR(one.margin, (A - 5.0f * one.rowHeight) / 2.0f * 0.4f, 1e-3f);
    const auto three = VZ_UI_HudScoresDlg::ComputeLayout(Holes(1, 27), 768.0f);
    EXPECT_NEAR(three.margin, 0.0f, 1e-3f);
}

TEST(ScorecardCells, ColoursPerScoring)
{
    using Cell = VZ_UI_HudScoresDlg::Cell;
    const struct {
        int scoring, shots, parRel, match, skins;
        int value;
        DWORD colour, text;
    } kCases[] = {
        {0, 1, -2, 0, 0, 1, 0xE0FF0000u, 0xFFFFFFFFu},  // a hole in one
        {0, 3, -1, 0, 0, 3, 0xE000FFFFu, 0xFF000000u},  // birdie: cyan, black text
        {0, 4, 0, 0, 0, 4, 0xE0FFFFFFu, 0xFF000000u},
        {0, 5, 1, 0, 0, 5, 0xE00000FFu, 0xFFFFFFFFu},
        {0, 6, 2, 0, 0, 6, 0xE0800080u, 0xFFFFFFFFu},  // double bogey purple in stroke play
        {0, 7, 3, 0, 0, 7, 0xE0303030u, 0xFFFFFFFFu},
        {1, 6, 2, 0, 0, 0, 0xE0303030u, 0xFFFFFFFFu},  // ... dark grey in Stableford
        {1, 2, -3, 0, 0, 5, 0xE0FFFF00u, 0xFF000000u},
        {3, 4, 0, 1, 0, 1, 0xE0FF0000u, 0xFFFFFFFFu},
        {3, 4, 0, 0, 0, 0, 0xE0FFFFFFu, 0xFF000000u},
        {3, 4, 0, -1, 0, -1, 0xE0303030u, 0xFFFFFFFFu},
        {4, 4, 0, 0, 3, 3, 0xE0FF0000u, 0xFFFFFFFFu},
        {4, 4, 0, 0, 0, 0, 0xE0303030u, 0xFFFFFFFFu},
    };
    for (const auto& c : kCases) {
        Cell cell;
        ASSERT_TRUE(VZ_UI_HudScoresDlg::ResultCell(c.scoring, c.shots, c.parRel, c.match, c.skins, &cell));
        EXPECT_EQ(cell.value, c.value) << c.scoring << " " << c.parRel;
        EXPECT_EQ(cell.colour, c.colour) << c.scoring << " " << c.parRel;
        EXPECT_EQ(cell.text, c.text) << c.scoring << " " << c.parRel;
    }
}

class Scorecard : public HUDDialogTest::Fixture {
protected:
    void SetUp() override { SetUpDialogs(); }
    VZ_ScorecardView View(const VZ_Golfer* shown)
    {
        VZ_ScorecardView v;
        v.round = &round;
        v.shown = shown;
        v.courseName = u"Sample Links";
        v.courseHoles = Holes(1, 18);
        v.hole = [](int n, const VZ_Golfer&) {
            static const float kLengths[] = {380, 165, 512, 402, 356, 198, 471, 420, 540,
                                             395, 150, 488, 372, 410, 185, 530, 345, 441};
            VZ_ScorecardHole h;
            h.exists = n >= 1 && n <= 18;
            if (h.exists) h.length = kLengths[n - 1];
            h.par = VZ_BaseGameModeData::ResolvePar(-1, h.length);
            return h;
        };
        v.formatDistance = [](float metres, int) {
            return Platform::ToUtf16(std::to_string(static_cast<int>(metres * 1.0936133f + 0.5f)));
        };
        return v;
    }
};

TEST_F(Scorecard, TimeOutCountsDownInTheOkTextAndClosesWithOk)
{
    if (real == nullptr) GTEST_SKIP();
    VZ_Golfer* ann = AddGolfer(u"Ann", 0);
    VZ_UI_HudScoresDlg dlg(View(ann), 5.0f);
    GetUIManager().Push(&dlg);
    EXPECT_EQ(dlg.GetChildCount(), 1u);  // one golfer: OK alone, no Previous/Next
    VZ_GameClock::SetFixedStep(0.25f);
    VZ_GameClock::Advance(0.25f);
    dlg.VUpdate();
    EXPECT_EQ(std::u16string(dlg.GetOkButton()->GetText()), u"Continue - 5");
    for (int i = 0; i < 10; ++i) dlg.VUpdate();
    EXPECT_EQ(std::u16string(dlg.GetOkButton()->GetText()), u"Continue - 2");
    for (int i = 0; i < 20 && dlg.ok == 0; ++i) dlg.VUpdate();
    EXPECT_EQ(dlg.ok, 1);
    EXPECT_NE(GetUIManager().GetTopDialog(), &dlg);
    VZ_GameClock::SetFixedStep(0.0f);
}

TEST_F(Scorecard, PreviousAndNextWrapThroughTheGolfers)
{
    VZ_Golfer* a = AddGolfer(u"Ann", 0);
    VZ_Golfer* b = AddGolfer(u"Bob", 0);
    VZ_Golfer* c = AddGolfer(u"Cy", 0);
    VZ_UI_HudScoresDlg dlg(View(a), VZ_UI_HudScoresDlg::kNoTimeOut);
    EXPECT_EQ(dlg.GetChildCount(), 3u);
    dlg.OnPreviousPlayer();
    EXPECT_EQ(dlg.GetShownGolfer(), c);
    dlg.OnNextPlayer();
    dlg.OnNextPlayer();
    EXPECT_EQ(dlg.GetShownGolfer(), b);
    VZ_Golfer stranger(VZ_Golfer::kTypeComputer);
    VZ_UI_HudScoresDlg other(View(&stranger), VZ_UI_HudScoresDlg::kNoTimeOut);
    other.OnNextPlayer();
    EXPECT_EQ(other.GetShownGolfer(), &stranger);
}

TEST_F(Scorecard, FrameEighteenHoleCard)
{
    if (real == nullptr) GTEST_SKIP();
    VZ_Golfer* ann = AddGolfer(u"Hannah", 0);
    AddGolfer(u"Marcus", 0);
    const int shots[] = {4, 3, 4, 5, 4, 1, 6, 4, 5, 3, 3, 5, 7, 4, 2, 5, 4};
    auto v = View(ann);
    for (int n = 1; n <= 17; ++n) {
        VZ_HoleScore s;
        s.HoleNum = n;
        s.NumShots = shots[n - 1];
        s.ParRel = s.NumShots - v.hole(n, *ann).par;
        ann->HoleScores.push_back(s);
    }
    VZ_UI_HudScoresDlg dlg(v, VZ_UI_HudScoresDlg::kNoTimeOut);
    GetUIManager().Push(&dlg);
    EXPECT_FALSE(DrawAndSave("hud_scorecard_18_holes").empty());
    GetUIManager().Remove(&dlg);
}

}  // namespace
}  // namespace VZR
