// What the round view tells the HUD: the kind of play by the mode, a golfer's challenge record
// on the current hole, and the course's name for a round set up from its path alone.
#include <memory>

#include <gtest/gtest.h>

#include "course/VZ_Course2.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Random.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_UI_HudScoresDlg.h"
#include "gameplay/VZ_PlayRoundView.h"
#include "gameplay/VZ_RoundTestSupport.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "gameplay/Zorvik2GameModeTarvenn.h"
#include "gameplay/modes/Zorvik2GameModeChallenge.h"
#include "gameplay/modes/Zorvik2GameModeNetworkPlay.h"
#include "platform/VZPlatformText.h"
#include "play/camera/VZCameraStatesGolfer.h"
#include "platform/VZTestFolders.h"
#include "play/golfer/VZ_Character.h"
#include "play/golfer/VZ_GolferTestSupport.h"
#include "render/VZ_AnimationController.h"
#include "play/hud/VZ_SwingFigure.h"
#include "round/setup/VZ_GameModeDataVariants.h"

namespace VZR {
namespace {

class RoundViewShows : public ::testing::Test {
protected:
    void SetUp() override
    {
        SeedRandom(5);
        world.holes = {RoundTest::Hole{1, 3, {0, 0, 0}, {0, 0, 150}}};
        world.current = 0;
    }
    void TearDown() override { ctl.SetModeData(nullptr); }
    // A view over that course that makes a plain HUD, with the fixture's mode data.
    VZ_PlayRoundView::Screen HudScreen(VZ_Course2& course)
    {
        ctl.SetModeData(&data);
        VZ_PlayRoundView::Screen screen;
        screen.course = [&course] { return &course; };
        screen.makeHud = [](VZ_HUDRound& round) { return std::make_unique<VZ_HUD>(round); };
        return screen;
    }
    void Begin(Zorvik2GameMode& mode)
    {
        data.SelectedHoles = {1};
        data.CourseHoles = {1};
        for (int id : {1, 2}) {
            auto g = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
            g->LocalID = id;
            data.AddGolfer(std::move(g));
        }
        ctl.SetCurrentMode(&mode);
        ctl.SetModeData(&data);
        ctl.SetWorld(&world);
        ctl.SetView(&script);
        ASSERT_TRUE(ctl.OnBegin(nullptr));
    }

    // The table's clips loaded and a view with a HUD over the fixture's course, the current
    // golfer at its line-up; the figure is that golfer's (null on failure).
    struct ShownRound {
        TestSupport::ScopedTempFolder scratch{"vz-shown-round"};
        VZ_Course2 course;
        std::unique_ptr<VZ_PlayRoundView> view;
        VZ_Golfer* golfer = nullptr;
        VZ_Character* figure = nullptr;
        ~ShownRound()
        {
            if (view) view->VDestroyHUD();
            ReleaseGolferAnimations();
        }
    };
    void ShowAtLineUp(Zorvik2GameMode& mode, ShownRound& r)
    {
        GolferTest::WriteTableClips(r.scratch.Join("Clips"));
        LoadGolferAnimationsFrom(Platform::ToUtf16(r.scratch.Join("Clips")).c_str());
        Begin(mode);
        r.view = std::make_unique<VZ_PlayRoundView>(ctl, HudScreen(r.course));
        r.view->VCreateHUD();
        for (int i = 0; i < 20 && ctl.GetPhase() != RoundPhase::LineUpShot; ++i) ctl.Update(0.02f);
        r.view->BeginFrame();
        r.golfer = ctl.GetCurrentGolfer();
        r.figure = r.golfer != nullptr ? VZ_Character::Of(*r.golfer) : nullptr;
    }

    RoundTest::ScriptWorld world;
    RoundTest::ScriptView script;
    VZ_TarvennData data;
    Zorvik2GameModeController ctl;
    VZ_PlayRoundView view{ctl, VZ_PlayRoundView::Screen{}};
};

TEST_F(RoundViewShows, ThePlayKindFollowsTheMode)
{
    Zorvik2GameModeTarvenn custom;
    Zorvik2GameModeNearestPin nearest;
    Zorvik2GameModeLongestDrive longest;
    struct Case {
        Zorvik2GameMode* mode;
        int practiceType;
        int kind;
    };
    for (const Case& c :
         {Case{&custom, -1, VZ_HUDRound::kPlayRound}, Case{&custom, 0, VZ_HUDRound::kPlayPractice},
          Case{&nearest, -1, VZ_HUDRound::kPlayNearestPin}, Case{&longest, -1, VZ_HUDRound::kPlayLongestDrive}}) {
        ctl.SetCurrentMode(c.mode);
        view.VSetPracticeType(c.practiceType);
        EXPECT_EQ(view.GetPlayKind(), c.kind);
    }
}

// This machine's player is id 2; what the round sends is kept.
class OwnIdLink : public IVZ_NetRoundLink {
public:
    DWORD VOwnPlayerID() const override { return 2; }
    void VSend(const VZ_NetMessage& xMessage) override { sent.push_back(xMessage); }
    void VSendTarget(const float[3]) override {}
    void VSendAim(DWORD uPlayerID, float fAngle, bool bFinal) override { aims.push_back({uPlayerID, fAngle, bFinal}); }
    struct Aim {
        DWORD id;
        float angle;
        bool final;
    };
    std::vector<VZ_NetMessage> sent;
    std::vector<Aim> aims;
    bool VIsHost() const override { return false; }
    bool VAllAtStage(VZ_PlayerStage) override { return false; }
    void VBroadcast(const VZ_NetMessage&) override {}
    void VBroadcastPlayerToPlay(const VZ_NetBallPlacement&) override {}
};

// The leaderboard reads the challenges by their distances and wins, and in network play marks
// this machine's own player whoever plays.
TEST_F(RoundViewShows, TheLeaderboardFollowsTheModeAndMarksTheOwnPlayer)
{
    Zorvik2GameModeTarvenn custom;
    Zorvik2GameModeNearestPin nearest;
    Zorvik2GameModeLongestDrive longest;
    struct Case {
        Zorvik2GameMode* mode;
        int kind;
    };
    for (const Case& c : {Case{&custom, VZ_LeaderboardView::kRound}, Case{&nearest, VZ_LeaderboardView::kNearestPin},
                          Case{&longest, VZ_LeaderboardView::kLongestDrive}}) {
        ctl.SetCurrentMode(c.mode);
        const VZ_LeaderboardView board = view.GetLeaderboardView();
        EXPECT_EQ(board.kind, c.kind);
        ASSERT_TRUE(board.distance && board.holedOut && board.onFairwayOrGreen);
    }

    for (int id : {1, 2}) {
        auto g = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeHuman);
        g->NetPlayerID = id;
        data.AddGolfer(std::move(g));
    }
    ctl.SetModeData(&data);
    Zorvik2GameModeNetworkPlay network;
    OwnIdLink link;
    network.SetLink(&link);
    ctl.SetCurrentMode(&network);
    const VZ_LeaderboardView board = view.GetLeaderboardView();
    ASSERT_NE(board.local, nullptr);
    EXPECT_EQ(board.local->NetPlayerID, 2);

    // The HUD's aim and club reach the other machines; only the own player counts as local.
    EXPECT_TRUE(view.IsNetworkPlay());
    EXPECT_FALSE(view.IsLocalPlayer(data.Players[0].get()));
    EXPECT_TRUE(view.IsLocalPlayer(data.Players[1].get()));
    view.SendAim(2, 0.5f, true);
    ASSERT_EQ(link.aims.size(), 1u);
    EXPECT_EQ(link.aims[0].id, 2u);
    EXPECT_FLOAT_EQ(link.aims[0].angle, 0.5f);
    EXPECT_TRUE(link.aims[0].final);
    view.SendClub(7);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].GetID(), MSGID_CLUB_CHANGE);
    VZ_NetValue xClub;
    ASSERT_TRUE(ParseRecordMessage(link.sent[0], xClub));
    EXPECT_EQ(xClub.m_uValue, 7u);
    ctl.SetCurrentMode(&custom);
    EXPECT_FALSE(view.IsNetworkPlay());
    EXPECT_TRUE(view.IsLocalPlayer(data.Players[0].get()));
}

// A replay recorded as a movie is filmed without its replay bar: the HUD reads the recording
// from the round.
TEST_F(RoundViewShows, AReplayRecordedAsAMovieIsKnownToTheHud)
{
    Zorvik2GameModeTarvenn custom;
    Begin(custom);
    EXPECT_FALSE(view.IsRecordingMovie());
    ctl.RestartShotReplay(1);
    EXPECT_TRUE(view.IsRecordingMovie());
    ctl.EndShotReplay();
    EXPECT_FALSE(view.IsRecordingMovie());
}

// The scorecard shows the golfer's picture as the leaderboard does: both read it through the
// view, decoded once per golfer.
TEST_F(RoundViewShows, TheScorecardShowsTheGolfersPictureAsTheLeaderboardDoes)
{
    Zorvik2GameModeTarvenn custom;
    Begin(custom);
    const VZ_ScorecardView card = view.GetScorecardView();
    const VZ_LeaderboardView board = view.GetLeaderboardView();
    ASSERT_TRUE(card.picture && board.picture);
    for (const auto& golfer : data.Players) EXPECT_EQ(card.picture(*golfer), board.picture(*golfer));
}

// The HUD's course-overhead key pushes the overhead view over play; a click pops it.
TEST_F(RoundViewShows, TheCourseOverheadKeyPushesTheOverheadView)
{
    Zorvik2GameModeTarvenn custom;
    Begin(custom);
    for (int i = 0; i < 20 && ctl.GetPhase() != RoundPhase::LineUpShot; ++i) ctl.Update(0.02f);
    ASSERT_EQ(ctl.GetPhase(), RoundPhase::LineUpShot);
    view.PushCourseOverhead();
    EXPECT_EQ(ctl.GetPhase(), RoundPhase::ShowCourseOverhead);
}

// A status text is the HUD's message line with its waiting bit; text 0 takes both away.
TEST_F(RoundViewShows, AStatusTextShowsOnTheHudUntilCleared)
{
    VZ_Course2 course;
    VZ_PlayRoundView shown(ctl, HudScreen(course));
    shown.VCreateHUD();
    ASSERT_NE(shown.GetHUD(), nullptr);
    shown.VShowStatusText(1000556);
    EXPECT_NE(shown.GetHUD()->GetFlags() & VZ_HUD::kFlagWaiting, 0u);
    EXPECT_EQ(Platform::ToUtf8(shown.GetHUD()->GetMessageLine1()), Platform::ToUtf8(GetUIString(1000556)));
    shown.VShowStatusText(0);
    EXPECT_EQ(shown.GetHUD()->GetFlags() & VZ_HUD::kFlagWaiting, 0u);
    EXPECT_EQ(shown.GetHUD()->GetMessageLine1()[0], 0);
    shown.VDestroyHUD();
}

// The cycle key turns the HUD's line-up view and the line-up camera's framing together, and a
// new round's HUD starts both in the view the last round left.
TEST_F(RoundViewShows, TheLineUpViewCyclesTheHudAndTheCameraTogether)
{
    VZ_Course2 course;
    VZ_PlayRoundView shown(ctl, HudScreen(course));
    shown.VCreateHUD();
    ASSERT_NE(shown.GetHUD(), nullptr);
    const int first = shown.GetHUD()->GetAimView();
    EXPECT_EQ(VZCameraStateLineUpShot::GetViewMode(), first);
    for (int step = 1; step <= 3; ++step) {
        shown.VCycleLineUpView();
        EXPECT_EQ(shown.GetHUD()->GetAimView(), (first + step) % 3);
        EXPECT_EQ(VZCameraStateLineUpShot::GetViewMode(), (first + step) % 3);
    }
    shown.VCycleLineUpView();
    const int left = shown.GetHUD()->GetAimView();
    shown.VDestroyHUD();
    VZCameraStateLineUpShot::SetViewMode(left + 1);  // another state's framing meanwhile
    shown.VCreateHUD();
    ASSERT_NE(shown.GetHUD(), nullptr);
    EXPECT_EQ(shown.GetHUD()->GetAimView(), left);
    EXPECT_EQ(VZCameraStateLineUpShot::GetViewMode(), left);
    EXPECT_FLOAT_EQ(shown.GetHUD()->GetCameraHeight(), 1.5f);
    while (shown.GetHUD()->GetAimView() != 0) shown.VCycleLineUpView();
    shown.VDestroyHUD();
}

// Each time the round shows the HUD for a turn its menu is brought up to date (the commands
// on offer follow the strokes, replays and mulligans of the same golfer); other bits leave it.
TEST_F(RoundViewShows, ShowingTheHudForATurnRefreshesItsMenu)
{
    struct CountingHud : VZ_HUD {
        using VZ_HUD::VZ_HUD;
        void UpdateMenuBar() override { ++refreshes; }
        int refreshes = 0;
    };
    VZ_Course2 course;
    ctl.SetModeData(&data);
    VZ_PlayRoundView::Screen screen;
    screen.course = [&course] { return &course; };
    screen.makeHud = [](VZ_HUDRound& round) -> std::unique_ptr<VZ_HUD> { return std::make_unique<CountingHud>(round); };
    VZ_PlayRoundView shown(ctl, std::move(screen));
    shown.VCreateHUD();
    auto* hud = dynamic_cast<CountingHud*>(shown.GetHUD());
    ASSERT_NE(hud, nullptr);
    const int before = hud->refreshes;
    shown.VSetHudBits(RoundHud::kHumanAiming, 0);
    EXPECT_EQ(hud->refreshes, before);
    shown.VSetHudBits(RoundHud::kVisible | RoundHud::kHumanAiming, 0);
    EXPECT_EQ(hud->refreshes, before + 1);
    shown.VSetHudBits(0, RoundHud::kVisible);
    EXPECT_EQ(hud->refreshes, before + 1);
    shown.VDestroyHUD();
}

TEST_F(RoundViewShows, AChallengeRecordIsTheGolfersBestOnThisHole)
{
    Zorvik2GameModeNearestPin nearest;
    VZ_ChallengeResultList results;
    nearest.SetResults(&results, nullptr);
    Begin(nearest);
    const VZ_Golfer* first = data.Players[0].get();
    const VZ_Golfer* second = data.Players[1].get();
    float distance = -1.0f;
    EXPECT_FALSE(view.GetChallengeRecord(first, &distance));
    StoreChallengeResult(VZ_ChallengeResult{1, first, VZ_Vector3(0, 0, 140), 4.5f}, results);
    StoreChallengeResult(VZ_ChallengeResult{2, second, VZ_Vector3(0, 0, 140), 1.0f}, results);  // another hole
    ASSERT_TRUE(view.GetChallengeRecord(first, &distance));
    EXPECT_FLOAT_EQ(distance, 4.5f);
    EXPECT_FALSE(view.GetChallengeRecord(second, &distance));
    // Outside a challenge there is no record.
    Zorvik2GameModeTarvenn custom;
    ctl.SetCurrentMode(&custom);
    EXPECT_FALSE(view.GetChallengeRecord(first, &distance));
}

// The leaderboard of a challenge measures each ball: to the pin, or from its last hit, and
// whether it lies on the fairway or the green.
TEST_F(RoundViewShows, AChallengesLeaderboardMeasuresEachBall)
{
    Zorvik2GameModeNearestPin nearest;
    Zorvik2GameModeLongestDrive longest;
    VZ_ChallengeResultList results;
    nearest.SetResults(&results, nullptr);
    Begin(nearest);
    const VZ_Golfer& first = *data.Players[0];
    world.BallOf(first).pos = VZ_Vector3(3, 0, 146);  // 5 m from the pin at (0, 0, 150)
    world.fairway = [](const VZ_Vector3& p) { return p.x > 10.0f; };
    VZ_LeaderboardView board = view.GetLeaderboardView();
    EXPECT_EQ(board.kind, VZ_LeaderboardView::kNearestPin);
    ASSERT_TRUE(board.distance && board.holedOut && board.onFairwayOrGreen);
    EXPECT_FLOAT_EQ(board.distance(first), 5.0f);
    EXPECT_TRUE(board.onFairwayOrGreen(first));  // inside the green
    world.BallOf(first).pos = VZ_Vector3(-40, 0, 60);
    EXPECT_FALSE(board.onFairwayOrGreen(first));

    ctl.SetCurrentMode(&longest);
    board = view.GetLeaderboardView();
    EXPECT_EQ(board.kind, VZ_LeaderboardView::kLongestDrive);
    EXPECT_FLOAT_EQ(board.distance(first), world.VGetDistanceFromLastHit(first));

    Zorvik2GameModeTarvenn custom;
    ctl.SetCurrentMode(&custom);
    EXPECT_EQ(view.GetLeaderboardView().kind, VZ_LeaderboardView::kRound);
}

// The view outlives a round's golfers: a figure is always the golfer's own character, and a
// golfer gone from the round has none (a later round's golfer can take a freed golfer's address).
TEST_F(RoundViewShows, AFigureIsTheGolfersOwnCharacterAndGoesWithTheGolfer)
{
    Zorvik2GameModeTarvenn custom;
    Begin(custom);
    view.BeginFrame();
    VZ_Golfer& golfer = *data.Players[0];
    ASSERT_NE(view.GetFigure(&golfer), nullptr);
    ASSERT_NE(VZ_Character::Of(golfer), nullptr);

    auto character = std::make_unique<VZ_Character>(nullptr, u"Male 01.VQ2", 0);
    character->SetPosition(VZ_Vector3(7.0f, 0.0f, 9.0f));
    golfer.SetCharacter(std::move(character));
    view.BeginFrame();
    VZ_SwingFigure* figure = view.GetFigure(&golfer);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->VGetPosition(), VZ_Vector3(7.0f, 0.0f, 9.0f)) << "the new character, not the freed one";

    const VZ_Golfer* gone = data.Players[1].get();
    data.Players.pop_back();
    view.BeginFrame();
    EXPECT_EQ(view.GetFigure(gone), nullptr);
    EXPECT_NE(view.GetFigure(&golfer), nullptr);
}

// The golfer's idles at address know the lie: a bunker, and a putt worth lining up (on the
// green beyond 2 m in a golf genre).
TEST_F(RoundViewShows, TheIdlesAtAddressKnowTheBunkerAndAPuttToLineUp)
{
    Zorvik2GameModeTarvenn custom;
    Begin(custom);
    for (int i = 0; i < 20 && ctl.GetPhase() != RoundPhase::LineUpShot; ++i) ctl.Update(0.02f);
    ASSERT_NE(ctl.GetCurrentGolfer(), nullptr);
    const VZ_Golfer& golfer = *ctl.GetCurrentGolfer();
    world.feature = [](const VZ_Vector3& p) { return p.z < 50.0f ? 4 : 0; };
    const struct {
        VZ_Vector3 ball;
        uint32_t flags;
        bool bunker, lineUp;
    } cases[] = {{{0, 0, 20}, 0x1, true, false},
                 {{0, 0, 145}, 0x1, false, true},
                 {{0, 0, 149}, 0x1, false, false},   // within 2 m
                 {{0, 0, 145}, 0x2, false, false},   // Mini and Crazy Golf clear 0x1
                 {{0, 0, 100}, 0x1, false, false}};  // off the green
    for (const auto& c : cases) {
        world.BallOf(golfer).pos = c.ball;
        data.Flags = c.flags;
        const VZ_GolferIdleInputs in = view.VGetIdleInputs();
        EXPECT_EQ(in.bInBunker, c.bunker) << c.ball.z;
        EXPECT_EQ(in.bPuttLineUp, c.lineUp) << c.ball.z << " " << c.flags;
    }
}

// A holed putt celebrates a hole in one, an eagle or a birdie, except in practice.
TEST_F(RoundViewShows, AHoledPuttCelebratesUnderParOutsidePractice)
{
    TestSupport::ScopedTempFolder scratch("vz-reaction");
    GolferTest::WriteTableClips(scratch.Join("Clips"));
    LoadGolferAnimationsFrom(Platform::ToUtf16(scratch.Join("Clips")).c_str());
    Zorvik2GameModeTarvenn custom;
    Begin(custom);
    VZ_Course2 course;
    VZ_PlayRoundView::Screen screen;
    screen.course = [&course] { return &course; };
    screen.makeHud = [](VZ_HUDRound& round) { return std::make_unique<VZ_HUD>(round); };
    VZ_PlayRoundView shown(ctl, std::move(screen));
    shown.VCreateHUD();
    for (int i = 0; i < 20 && ctl.GetPhase() != RoundPhase::LineUpShot; ++i) ctl.Update(0.02f);
    shown.BeginFrame();
    ASSERT_NE(ctl.GetCurrentGolfer(), nullptr);
    VZ_Golfer& golfer = *ctl.GetCurrentGolfer();
    VZ_Character* c = VZ_Character::Of(golfer);
    ASSERT_NE(c, nullptr);
    for (int practice : {-1, 0}) {
        shown.VSetPracticeType(practice);
        golfer.ShotsTaken = 1;  // holed in one
        c->PlayAnimation(GOLFER_ANIM_PUTTER_SWING_PART2, false);
        shown.VPlayReaction(golfer, true, true, false);
        EXPECT_EQ(c->GetCurrentAnimation(),
                  practice < 0 ? GOLFER_ANIM_PUTTER_REACTION_CELEBRATE : GOLFER_ANIM_PUTTER_REACTION_NORMAL);
    }
    shown.VDestroyHUD();
    ReleaseGolferAnimations();
}

// The swing the stroke plays knows the lie as the address did: an iron out of a bunker plays
// the bunker swing, the same iron off the fairway its own.
TEST_F(RoundViewShows, AnIronsSwingOutOfABunkerIsTheBunkerSwing)
{
    Zorvik2GameModeTarvenn custom;
    ShownRound r;
    ShowAtLineUp(custom, r);
    ASSERT_NE(r.figure, nullptr);
    VZ_Golfer& golfer = *r.golfer;
    world.feature = [](const VZ_Vector3& p) { return p.z < 50.0f ? 4 : 0; };
    ASSERT_TRUE(golfer.SelectClub(10, true));  // an iron
    for (const auto& [z, part1] :
         {std::pair{20.0f, GOLFER_ANIM_BUNKER_SWING_PART1}, std::pair{100.0f, GOLFER_ANIM_IRON_SWING_PART1}}) {
        world.BallOf(golfer).pos = VZ_Vector3(0.0f, 0.0f, z);
        r.view->VPlaySwing(golfer, 0.8f);
        EXPECT_EQ(r.figure->GetCurrentAnimation(), part1) << z;
    }
}

// The swing starts from an empty queue: an idle at address leaves the address loop queued
// behind it, and a swing that found it there would loop at address after its first part instead
// of swinging through (and a click swing held there would stand in the loop at the next stroke).
TEST_F(RoundViewShows, ASwingBegunDuringAnIdleSwingsThroughToItsSecondPart)
{
    Zorvik2GameModeTarvenn custom;
    ShownRound r;
    ShowAtLineUp(custom, r);
    ASSERT_NE(r.figure, nullptr);
    VZ_Character& c = *r.figure;
    ASSERT_TRUE(r.golfer->SelectClub(0, true));  // the driver
    world.BallOf(*r.golfer).pos = VZ_Vector3(0.0f, 0.0f, 10.0f);
    // The idle the figure plays at address, its loop queued after it.
    c.PlayAnimation(GOLFER_ANIM_DRIVER_WAGGLE, false);
    c.QueueAnimation(GOLFER_ANIM_DRIVER_ADDRESS_LOOP, true);
    ctl.SetView(r.view.get());
    custom.VBeginAnimatePlayerTakingShot();
    ctl.SetView(&script);
    VZ_AnimationController& figure = c.GetController();
    EXPECT_EQ(c.GetCurrentAnimation(), GOLFER_ANIM_DRIVER_SWING_PART1);
    EXPECT_EQ(figure.GetQueueLength(), 1u) << "the swing's second part only";
    // Past the first part's end the figure swings on through the ball.
    for (int i = 0; i < 200 && c.GetCurrentAnimation() == GOLFER_ANIM_DRIVER_SWING_PART1; ++i) figure.Advance(0.05f);
    EXPECT_EQ(c.GetCurrentAnimation(), GOLFER_ANIM_DRIVER_SWING_PART2);
}

TEST(RoundViewCourseName, ARoundSetUpFromAPathIsNamedAfterItsCourse)
{
    struct Case {
        const char16_t* own;
        const char16_t* file;
        const char16_t* given;
        const char16_t* shown;
    };
    for (const Case& c : {Case{u"Sample Links", u"Sample Links.VJ2", u"", u"Sample Links"},
                          Case{u"", u"Thornfield Park.VJ2", u"", u"Thornfield Park"},
                          Case{u"Sample Links", u"Sample Links.VJ2", u"Chosen Name", u"Chosen Name"}}) {
        Zorvik2GameModeController ctl;
        VZ_Course2 course;
        Platform::WideCopy(course.m_xSettings.m_xData.acName, 128, c.own);
        course.FixFileName(c.file);
        VZ_TarvennData data;
        Platform::WideCopy(data.CourseName, MAX_PATH, c.given);
        ctl.SetModeData(&data);
        VZ_PlayRoundView::Screen screen;
        screen.course = [&course] { return &course; };
        VZ_PlayRoundView view(ctl, std::move(screen));
        view.VCreateHUD();
        EXPECT_EQ(Platform::ToUtf8(data.CourseName), Platform::ToUtf8(c.shown));
        ctl.SetModeData(nullptr);
    }
}

}  // namespace
}  // namespace VZR
