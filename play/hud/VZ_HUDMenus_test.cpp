// The HUD's menus: which commands show for each play state and golfer, each command id to its
// action (the mulligan checked when it runs), the replay bar's Pause and Play, the replay's
// file under "Replays"; and the frame of the HUD menu open over play.
#include "play/hud/VZ_HUDMenus.h"

#include <gtest/gtest.h>

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "golfphysics/VZ_Clubs.h"
#include "play/hud/VZ_HUD2010.h"
#include "play/hud/VZ_HudDialogTestSupport.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Menu.h"

namespace VZR {
namespace {

using S = VZ_HudPlayState;

VZ_HudMenuState State(S s, int strokes = 0)
{
    VZ_HudMenuState out;
    out.state = s;
    out.hasGolfer = true;
    out.hasHole = true;
    out.holeNumber = 3;
    out.strokesThisHole = strokes;
    out.modeFlags = 0x4 | 0x10;
    out.leaderboardOffered = true;
    return out;
}

bool Shows(const VZ_HudMenuState& s, int id)
{
    return VZ_HUDMenus::VisibleCommands(s).count(id) != 0;
}

TEST(HudMenuRules, PerPlayStateAndGolfer)
{
    const auto custom = State(S::Other);
    for (int id : {HudCmd::kScores, HudCmd::kLeaderboard, HudCmd::kHelp, HudCmd::kQuit, HudCmd::kShotCameras,
                   HudCmd::kMiniMap, HudCmd::kToggleTee, HudCmd::kSwingMeter})
        EXPECT_TRUE(Shows(custom, id)) << id;
    for (int id : {HudCmd::kBallTrail, HudCmd::kPracticeMode, HudCmd::kRestartHole, HudCmd::kCourseConditions,
                   HudCmd::kViewReplay, HudCmd::kViewFlyBy, HudCmd::kMulligan})
        EXPECT_FALSE(Shows(custom, id)) << id;

    // Practice: the trail and the practice kind (on the practice areas too), never the scores.
    auto practice = State(S::Practice, 3);
    EXPECT_TRUE(Shows(practice, HudCmd::kBallTrail));
    EXPECT_TRUE(Shows(practice, HudCmd::kPracticeMode));
    EXPECT_TRUE(Shows(practice, HudCmd::kToggleTee));  // at any stroke in practice
    EXPECT_FALSE(Shows(practice, HudCmd::kScores));
    EXPECT_FALSE(Shows(practice, HudCmd::kLeaderboard));
    practice.holeNumber = -2;
    EXPECT_TRUE(Shows(practice, HudCmd::kPracticeMode));

    // The tee choice on the first stroke only, and only when the round allows it.
    EXPECT_FALSE(Shows(State(S::Other, 1), HudCmd::kToggleTee));
    auto noTee = State(S::Other);
    noTee.modeFlags = 0;
    EXPECT_FALSE(Shows(noTee, HudCmd::kToggleTee));
    EXPECT_FALSE(Shows(noTee, HudCmd::kMiniMap));

    auto editor = State(S::EditorPlay);
    EXPECT_TRUE(Shows(editor, HudCmd::kCourseConditions));
    EXPECT_TRUE(Shows(editor, HudCmd::kRestartHole));
    EXPECT_FALSE(Shows(editor, HudCmd::kScores));
    EXPECT_FALSE(Shows(State(S::NearestPin), HudCmd::kScores));
    EXPECT_FALSE(Shows(State(S::EditorTest), HudCmd::kLeaderboard));

    auto replay = State(S::Other);
    replay.lastShotRecorded = true;
    replay.canFlyOver = true;
    replay.canTakeMulligan = true;
    EXPECT_TRUE(Shows(replay, HudCmd::kViewReplay));
    EXPECT_TRUE(Shows(replay, HudCmd::kViewFlyBy));
    EXPECT_TRUE(Shows(replay, HudCmd::kMulligan));
    replay.state = S::Network;
    EXPECT_FALSE(Shows(replay, HudCmd::kViewReplay));

    auto mouse = State(S::Other);
    mouse.swingType = 2;
    EXPECT_FALSE(Shows(mouse, HudCmd::kSwingMeter));
    mouse.leaderboardOffered = false;
    EXPECT_FALSE(Shows(mouse, HudCmd::kLeaderboard));

    // Never: the debug command, and the commands whose dialogs the program does not have.
    for (S s : {S::Other, S::Practice, S::NearestPin, S::EditorPlay, S::Network})
        for (int id : {HudCmd::kDebug, HudCmd::kOptions, HudCmd::kEditClubLoft, HudCmd::kSelectHole})
            EXPECT_FALSE(Shows(State(s), id));

    // Options in every state where the program has it; Edit Club Loft only in practice play;
    // Select Hole in practice, the challenges and editor play.
    for (S s : {S::Other, S::Practice, S::NearestPin, S::LongestDrive, S::EditorPlay, S::EditorTest, S::Network}) {
        auto offered = State(s);
        offered.optionsOffered = offered.clubLoftOffered = offered.selectHoleOffered = true;
        EXPECT_TRUE(Shows(offered, HudCmd::kOptions));
        EXPECT_EQ(Shows(offered, HudCmd::kEditClubLoft), s == S::Practice);
        EXPECT_EQ(Shows(offered, HudCmd::kSelectHole),
                  s == S::Practice || s == S::NearestPin || s == S::LongestDrive || s == S::EditorPlay)
            << static_cast<int>(s);
    }
}

TEST(HudMenuRules, ReplaysAreWrittenUnderTheirFolderWithTheMovieExtension)
{
    EXPECT_EQ(VZ_HUDMenus::ReplayMoviePath(u"D\\Replays", u"Great putt"), u"D\\Replays\\Great putt.WMV");
    EXPECT_EQ(VZ_HUDMenus::ReplayMoviePath(u"D\\Replays", u"clip.avi"), u"D\\Replays\\clip.WMV");
    EXPECT_EQ(VZ_HUDMenus::ReplayMoviePath(u"D\\Replays", u"..\\..\\outside"), u"D\\Replays\\outside.WMV");
    EXPECT_EQ(VZ_HUDMenus::ReplayMoviePath(u"D\\Replays", u".."), u"");
    EXPECT_EQ(VZ_HUDMenus::ReplayMoviePath(u"D\\Replays", u""), u"");
}

// A round the menus read and command.
class MenuRound : public VZ_HUDRound, public VZ_HUDMenuRound {
public:
    VZ_Golfer* GetCurrentGolfer() const override { return golfer; }
    bool IsReplayPlaying() const override { return replaying; }
    void EndShotReplay() override { replaying = false; }
    void ConfirmQuit() override { ++quits; }
    VZ_BaseGameModeData* GetModeData() const override { return data; }
    bool HasCurrentHole() const override { return true; }
    int GetCurrentHoleNumber() const override { return 4; }
    bool CanFlyOverHole() const override { return true; }
    void TakeMulligan() override { ++mulligans; }
    void RestartHole() override { ++restarts; }
    void PushHoleFlyBy() override { ++flyBys; }
    void StartShotReplay() override { replaying = true; }
    void SetTimeScale(float s) override { scale = s; }
    float GetTimeScale() const override { return scale; }
    bool IsBallTeed() const override { return teed; }
    void PlaceBallTeed(bool t) override { teed = t; }
    bool GetBallTrailOption() const override { return trail; }
    void SetBallTrailOption(bool on) override { trail = on; }
    bool ShowSelectHoleDialog() override { return ++holeChoices > 0; }

    VZ_Golfer* golfer = nullptr;
    VZ_BaseGameModeData* data = nullptr;
    bool replaying = false, teed = false, trail = true;
    float scale = 1.0f;
    int quits = 0, mulligans = 0, restarts = 0, flyBys = 0, holeChoices = 0;
};

class HudMenus : public HUDDialogTest::Fixture {
protected:
    void SetUp() override
    {
        VZ_Clubs::InitCarryTables();
        SetUpDialogs();
        if (real == nullptr) return;
        golfer = AddGolfer(u"Hannah", 0);
        golfer->CreateBall(nullptr);
        round.Flags |= 0x4 | 0x10;
        round.Mulligans = 1;
        menuRound.golfer = golfer;
        menuRound.data = &round;
        hud = std::make_unique<VZ_HUD2010>(menuRound);
        hud->RebuildMenus();
    }
    void TearDown() override
    {
        hud.reset();
        Fixture::TearDown();
    }

    MenuRound menuRound;
    VZ_Golfer* golfer = nullptr;
    std::unique_ptr<VZ_HUD2010> hud;
};

TEST_F(HudMenus, CommandsRunTheirActionsAndTheMulliganIsCheckedWhenItRuns)
{
    if (real == nullptr) GTEST_SKIP();
    VZ_HUDMenus& menus = hud->GetMenus();
    ASSERT_NE(menus.GetSubmenu(), nullptr);
    EXPECT_FALSE(menus.GetSubmenu()->FindItem(HudCmd::kDebug)->IsVisible());
    EXPECT_TRUE(menus.GetSubmenu()->FindItem(HudCmd::kScores)->IsVisible());
    EXPECT_TRUE(hud->GetFlags() & (1u << VZ_HUDMenus::kBallTrailBit));  // from the option

    hud->OnMenuCommand(HudCmd::kQuit);
    hud->OnMenuCommand(HudCmd::kRestartHole);
    hud->OnMenuCommand(HudCmd::kViewFlyBy);
    hud->OnMenuCommand(HudCmd::kSelectHole);
    hud->OnMenuCommand(424242);
    EXPECT_EQ(menuRound.holeChoices, 1);
    EXPECT_EQ(menuRound.quits, 1);
    EXPECT_EQ(menuRound.restarts, 1);
    EXPECT_EQ(menuRound.flyBys, 1);

    hud->OnMenuCommand(HudCmd::kMulligan);  // no stroke yet: no mulligan to take
    EXPECT_EQ(menuRound.mulligans, 0);
    golfer->ShotsTaken = 1;
    hud->OnMenuCommand(HudCmd::kMulligan);
    EXPECT_EQ(menuRound.mulligans, 1);

    hud->OnMenuCommand(HudCmd::kToggleTee);
    EXPECT_TRUE(menuRound.teed);
    EXPECT_TRUE(hud->GetFlags() & VZ_HUD::kFlagTee);
    hud->OnMenuCommand(HudCmd::kToggleTee);
    EXPECT_FALSE(menuRound.teed);
    EXPECT_FALSE(hud->GetFlags() & VZ_HUD::kFlagTee);

    hud->ClearFlags(1u << VZ_HUDMenus::kBallTrailBit);
    hud->OnMenuCommand(HudCmd::kBallTrail);
    EXPECT_FALSE(menuRound.trail);
}

TEST_F(HudMenus, TheReplayBarReplacesTheHudBarAndPausesAndPlays)
{
    if (real == nullptr) GTEST_SKIP();
    VZ_HUDMenus& menus = hud->GetMenus();
    hud->OnMenuCommand(HudCmd::kViewReplay);
    hud->VUpdate();
    EXPECT_FALSE(menus.GetBar()->IsVisible());
    EXPECT_TRUE(menus.GetReplayBar()->IsVisible());
    EXPECT_FALSE(menus.GetReplayBar()->FindItem(HudCmd::kPlay)->IsEnabled());
    menus.OnReplayMenuCommand(HudCmd::kPause);
    EXPECT_EQ(menuRound.scale, 0.0f);
    menus.Frame();
    EXPECT_FALSE(menus.GetReplayBar()->FindItem(HudCmd::kPause)->IsEnabled());
    EXPECT_TRUE(menus.GetReplayBar()->FindItem(HudCmd::kPlay)->IsEnabled());
    menus.OnReplayMenuCommand(HudCmd::kPlay);
    EXPECT_EQ(menuRound.scale, 1.0f);
    menus.OnReplayMenuCommand(HudCmd::kQuit);
    menus.Frame();
    EXPECT_TRUE(menus.GetBar()->IsVisible());
    EXPECT_FALSE(menus.GetReplayBar()->IsVisible());
}

// The bar stands for a human's turn with the HUD on: away while the round has the HUD hidden
// (a computer's turn, a flight, a fly-by) and with Toggle HUD, back with the next turn.
TEST_F(HudMenus, TheBarStandsOnlyForAShownTurn)
{
    if (real == nullptr) GTEST_SKIP();
    VZ_HUDMenus& menus = hud->GetMenus();
    menus.Frame();
    EXPECT_TRUE(menus.GetBar()->IsVisible());
    for (const DWORD away : {DWORD{VZ_HUD::kFlagShown}, DWORD{VZ_HUD::kFlagDisplay}}) {
        hud->ClearFlags(away);
        menus.Frame();
        EXPECT_FALSE(menus.GetBar()->IsVisible()) << away;
        hud->SetFlags(away);
        menus.Frame();
        EXPECT_TRUE(menus.GetBar()->IsVisible()) << away;
    }
    // The round's update sets the flags after the interface's: the HUD's step after it brings
    // the bar in line before the frame is drawn.
    hud->ClearFlags(VZ_HUD::kFlagShown);
    hud->PreUpdate();
    EXPECT_FALSE(menus.GetBar()->IsVisible());
    hud->SetFlags(VZ_HUD::kFlagShown);
    hud->PreUpdate();
    EXPECT_TRUE(menus.GetBar()->IsVisible());
}

TEST_F(HudMenus, FrameTheMenuOpen)
{
    if (real == nullptr) GTEST_SKIP();
    golfer->ShotsTaken = 1;
    golfer->ShotHistory.Valid = 1;
    hud->UpdateMenuBar();
    VZ_UI_Menu* bar = hud->GetMenus().GetBar();
    VZ_UI_MenuItem* menu = bar->FindItem(HudCmd::kMenu);
    ASSERT_NE(menu, nullptr);
    Click(menu->x + menu->w / 2.0f, menu->y + menu->h / 2.0f);
    VZ_UI_Menu* submenu = hud->GetMenus().GetSubmenu();
    ASSERT_NE(submenu, nullptr);
    VZ_UI_MenuItem* scores = submenu->FindItem(HudCmd::kScores);
    MoveTo(scores->x + scores->w / 2.0f, scores->y + scores->h / 2.0f);
    GetUIManager().Update();
    EXPECT_FALSE(DrawAndSave("hud_menu_open").empty());
}

}  // namespace
}  // namespace VZR
