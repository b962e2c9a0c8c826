// The golfer at address, as people meet him stroke after stroke: a custom round of the sample
// course's first hole, two humans with the two-click meter taking turns with a computer golfer,
// the game stepped as a scripted run and acted on only through input events. At every address
// of a human, once the step-in's fade is over, and again after the mouse wheel changed the club
// on every other stroke, the figure stands in the address loop (or one of its idles) of the club
// in his hands: no clip of the last stroke left playing, fading or held.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "play/golfer/VZ_Character.h"
#include "platform/VZPlatformText.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "play/hud/VZ_HUD2010.h"
#include "play/hud/VZ_HUDMenus.h"
#include "render/VZ_Rendering.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/golfers/VZ_MulliganOption.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {

constexpr int kMaxFrames = 60 * 60 * 6;  // six minutes of game time
constexpr int kSettle = 45;              // frames after the address begins: past the 0.5 s fade
constexpr int kStrokes = 3;              // addresses looked at for each human

// A click in the middle of the screen every twenty frames, as a person moves the round on.
void ClickOnThrough(int& clicks)
{
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    const int x = static_cast<int>(screen.Width / 2), y = static_cast<int>(screen.Height / 2);
    const int tick = clicks++ % 20;
    if (tick == 0) Platform::SendSyntheticMouseMotion(x, y, 0, 0);
    if (tick == 10) Platform::SendSyntheticMouseButton(0, true, x, y);
    if (tick == 11) Platform::SendSyntheticMouseButton(0, false, x, y);
}

class AddressPose : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.IsMade());
        AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys"});
        ASSERT_TRUE(AppTest::SavePlayer(scratch.Path(), u"Player 1", 0));
        ASSERT_TRUE(AppTest::SavePlayer(scratch.Path(), u"Player 2", 0));
    }
    void TearDown() override { AppTest::StopApplication(app); }

    TestSupport::ScopedTempFolder scratch{"vz-app-address-pose"};
    std::unique_ptr<Zorvik2GameApplication> app;
};

TEST_F(AddressPose, EveryAddressStandsInTheLoopOfTheClubInHand)
{
    bool started = false;
    app = AppTest::StartScriptedRound(scratch.Path(), "course=Sample Links;holes=1;players=2;computers=1", 20261217u,
                                      started);
    ASSERT_TRUE(started);
    Zorvik2GameApplication& game = *app;
    Zorvik2GameModeController& round = game.GetRoundController();
    AppTest::Player player(game);
    RoundPhase last = RoundPhase::Count;
    int phaseFrames = 0, wheelTurns = 0, clicks = 0;
    std::map<const VZ_Golfer*, int> addresses;  // by human, the addresses looked at
    const VZ_Golfer* lastGolfer = nullptr;
    std::string faults;
    const auto enough = [&addresses] {
        return addresses.size() == 2 && addresses.begin()->second >= kStrokes && addresses.rbegin()->second >= kStrokes;
    };
    bool drawNext = false, looked = false;
    for (int frame = 0; frame < kMaxFrames && !enough(); ++frame) {
        if (!drawNext) app->SkipNextRender();
        app->RunFrame();
        if (drawNext) {
            // For eyes: the golfer at address with the club the wheel gave him.
            EXPECT_TRUE(AppTest::SaveFrontBuffer(game, "address_pose_after_wheel.png"));
            drawNext = false;
            looked = true;
        }
        if (!round.IsBegun()) continue;
        const RoundPhase phase = round.GetPhase();
        const VZ_Golfer* golfer = round.GetCurrentGolfer();
        if (phase != last || golfer != lastGolfer) {
            phaseFrames = 0;
            last = phase;
            lastGolfer = golfer;
            player.Reset();
        }
        ++phaseFrames;
        if (golfer == nullptr) continue;
        const bool human = golfer->GetType() == VZ_Golfer::kTypeHuman;
        if (phase == RoundPhase::LineUpShot && human) {
            // Stroke by stroke: a look once settled; on every other stroke a turn of the wheel
            // to the next club and another look; then the swing.
            if (phaseFrames == kSettle) {
                ++addresses[golfer];
                const std::string fault = AppTest::AddressPoseFault(*golfer);
                if (!fault.empty())
                    faults += Platform::ToUtf8(golfer->GetName()) + " stroke " +
                              std::to_string(golfer->ShotsTaken + 1) + " at address:" + fault + "\n";
            }
            const bool turnWheel = golfer->ShotsTaken % 2 == 1;
            if (turnWheel && phaseFrames == kSettle + 1) {
                Platform::SendSyntheticMouseWheel(-1);
                ++wheelTurns;
            }
            if (turnWheel && phaseFrames == 2 * kSettle - 3 && !looked) drawNext = true;
            if (turnWheel && phaseFrames == 2 * kSettle) {
                const std::string fault = AppTest::AddressPoseFault(*golfer);
                if (!fault.empty())
                    faults += Platform::ToUtf8(golfer->GetName()) + " stroke " +
                              std::to_string(golfer->ShotsTaken + 1) + " after the wheel:" + fault + "\n";
            }
            if (phaseFrames > 2 * kSettle) player.Swing(*golfer);
        } else if (phase == RoundPhase::CourseFlyBy || phase == RoundPhase::HoleFlyBy ||
                   phase == RoundPhase::ShowCourseOverhead || phase == RoundPhase::EstablishBallPos ||
                   phase == RoundPhase::Reaction) {
            ClickOnThrough(clicks);
        }
    }
    EXPECT_TRUE(enough()) << "each human looked at over " << kStrokes << " addresses";
    EXPECT_GE(wheelTurns, 2);
    EXPECT_EQ(faults, "");
}

// The addresses that follow the other ways back to the ball, one human alone on the sample
// course's first hole with mulligans on: a 2 iron at half power into the pond, the penalty
// answered Re-Hit (the same spot again), then Drop, then Mulligan; a mulligan from the HUD's menu; the last
// shot's replay from the HUD's menu, quit in the flight and again once watched to the ball at
// rest; and the same after a putt. Each address is looked at once the step-in's fade is over.
TEST_F(AddressPose, AddressesAfterPenaltiesMulligansAndReplaysStandInTheLoopOfTheClubInHand)
{
    enum class Act { LongIronIntoWater, Shot, Mulligan, ReplayQuitInFlight, ReplayWatched };
    // What each address does, in turn; the first address with a wedge after a shot, and the
    // first with the putter after a putt, start again at the returns.
    const std::vector<Act> script = {
        Act::LongIronIntoWater,  Act::LongIronIntoWater, Act::LongIronIntoWater, Act::Shot,
        Act::ReplayQuitInFlight, Act::ReplayWatched,     Act::Mulligan,          Act::Shot};
    constexpr size_t kReturnsFrom = 4;
    constexpr int k2Iron = 6;
    bool started = false;
    app = AppTest::StartScriptedRound(scratch.Path(), "course=Sample Links;holes=1;players=1;computers=0", 20261217u,
                                      started);
    ASSERT_TRUE(started);
    Zorvik2GameApplication& game = *app;
    Zorvik2GameModeController& round = game.GetRoundController();
    AppTest::Player player(game);
    AppTest::Person person;
    AppTest::RoundDialogs dialogs;
    dialogs.golfers = 1;
    int penalties = 0;              // the penalties answered
    std::string cause = "the tee";  // how the golfer came back to the ball
    dialogs.penalty = [&penalties, &cause] {
        // The first penalty answered Re-Hit, the second Drop, the third Mulligan, any other Drop.
        static const char* const causes[] = {"the drop", "the re-hit", "the drop", "the penalty's mulligan"};
        static const int answers[] = {VZ_UI_DropOrRehitDlg::kDrop, VZ_UI_DropOrRehitDlg::kRehit,
                                      VZ_UI_DropOrRehitDlg::kDrop, VZ_UI_DropOrRehitDlg::kMulligan};
        const int n = ++penalties < 4 ? penalties : 0;
        cause = causes[n];
        return answers[n];
    };
    auto hud = [&game] { return dynamic_cast<VZ_HUD2010*>(game.GetHUD()); };
    auto barRow = [&hud](int id, bool replay) -> const VZ_UI_Item* {
        VZ_UI_Menu* bar = hud() ? (replay ? hud()->GetMenus().GetReplayBar() : hud()->GetMenus().GetBar()) : nullptr;
        const VZ_UI_MenuItem* row = bar && bar->IsVisible() ? bar->FindItem(id) : nullptr;
        return row && row->IsVisible() && row->IsEnabled() ? row : nullptr;
    };
    auto menuRow = [&hud](int id) -> const VZ_UI_Item* {
        VZ_UI_Menu* submenu = hud() ? hud()->GetMenus().GetSubmenu() : nullptr;
        const VZ_UI_MenuItem* row = submenu && submenu->IsVisible() ? submenu->FindItem(id) : nullptr;
        return row && row->IsVisible() ? row : nullptr;
    };
    RoundPhase last = RoundPhase::Count;
    int phaseFrames = 0, clicks = 0, wheelTurns = 0, lastClub = -1;
    size_t next = 0;
    Act act = Act::Shot;
    std::map<int, int> restarts;  // by family (wedges 1, the putter 2): the returns begun again
    bool drawNext = false, looked = false, quitAsked = false, begun = false;
    std::set<std::string> ran;  // "cause with club" of each address looked at
    std::string faults, order;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        if (!drawNext) app->SkipNextRender();
        app->RunFrame();
        if (drawNext) {
            // For eyes: the golfer at address with a wedge, come back by one of these paths.
            EXPECT_TRUE(AppTest::SaveFrontBuffer(game, "address_pose_wedge_after_return.png"));
            drawNext = false;
            looked = true;
        }
        if (!round.IsBegun()) {
            if (begun) break;  // the hole, and so the round, is over
            continue;
        }
        if (!begun) round.GetModeData()->Mulligans = kMulliganOptionCount - 1;  // unlimited
        begun = true;
        person.Act();
        const RoundPhase phase = round.GetPhase();
        const VZ_Golfer* golfer = round.GetCurrentGolfer();
        if (phase != last) {
            phaseFrames = 0;
            last = phase;
            player.Reset();
        }
        ++phaseFrames;
        if (golfer == nullptr) continue;
        const bool replaying = round.IsReplaying();
        if (phase == RoundPhase::LineUpShot && !replaying) {
            const int club = golfer->GetSelectedClubType();
            if (phaseFrames == kSettle) {
                const std::string at = cause + " with club " + std::to_string(club);
                ran.insert(at);
                order += at + " (act " + std::to_string(next) + ")\n";
                const std::string fault = AppTest::AddressPoseFault(*golfer);
                if (!fault.empty()) faults += "after " + at + ":" + fault + "\n";
                const bool wedge = club == VZ_Golfer::kClubPitchingWedge || club == VZ_Golfer::kClubSandWedge ||
                                   club == VZ_Golfer::kClubLobWedge || club == VZ_Golfer::kClubGapWedge;
                if (wedge && !looked && cause != "a shot") drawNext = true;
                const int family = club == VZ_Golfer::kClubPutter ? 2 : (wedge ? 1 : 0);
                // The putter's returns follow a putt, so that its mulligan takes a putt back.
                const bool putt = family != 2 || lastClub == VZ_Golfer::kClubPutter;
                if (family != 0 && next > kReturnsFrom && cause == "a shot" && putt && restarts[family]++ < 1)
                    next = kReturnsFrom;
                lastClub = club;
                act = next < script.size() ? script[next++] : Act::Shot;
                player.SetPower(act == Act::LongIronIntoWater ? 0.5f : -1.0f);
                quitAsked = false;
                if (act == Act::Mulligan) {
                    person.Click("Menu", [&] { return barRow(HudCmd::kMenu, false); });
                    person.Click("Mulligan", [&] { return menuRow(HudCmd::kMulligan); });
                    person.Then("the mulligan", [&cause] { return cause = "a mulligan", true; });
                } else if (act == Act::ReplayQuitInFlight || act == Act::ReplayWatched) {
                    person.Click("Menu", [&] { return barRow(HudCmd::kMenu, false); });
                    person.Click("View Replay", [&] { return menuRow(HudCmd::kViewReplay); });
                    person.Click("Play", [&] { return barRow(HudCmd::kPlay, true); });
                }
            }
            if (phaseFrames <= kSettle || !person.Done()) continue;
            if (act == Act::LongIronIntoWater && club != k2Iron && wheelTurns < 40) {
                // The wheel, a notch every few frames, to the 2 iron.
                if (phaseFrames % 4 == 0) Platform::SendSyntheticMouseWheel(club > k2Iron ? 1 : -1), ++wheelTurns;
                continue;
            }
            if (act == Act::LongIronIntoWater || act == Act::Shot) {
                if (player.Swing(*golfer)) cause = "a shot";
            }
        } else if (replaying) {
            // The replay quit from its bar: in the flight, or once the ball has come to rest.
            const bool quit = act == Act::ReplayQuitInFlight
                                  ? phase == RoundPhase::Shot && phaseFrames == 15
                                  : phase == RoundPhase::EstablishBallPos && phaseFrames == 20;
            if (quit && !quitAsked) {
                quitAsked = true;
                cause = act == Act::ReplayQuitInFlight ? "a replay quit in the flight" : "a replay watched";
                person.Click("Quit", [&] { return barRow(HudCmd::kQuit, true); });
            }
        } else if (phase == RoundPhase::DropBall || phase == RoundPhase::CourseFlyBy ||
                   phase == RoundPhase::HoleFlyBy || phase == RoundPhase::ShowCourseOverhead ||
                   phase == RoundPhase::EstablishBallPos || phase == RoundPhase::Reaction) {
            ClickOnThrough(clicks);
        }
    }
    std::string paths;
    for (const std::string& at : ran) paths += at + "\n";
    EXPECT_GE(penalties, 3) << paths;
    for (const char* path : {"the re-hit", "the drop", "the penalty's mulligan", "a mulligan",
                             "a replay quit in the flight", "a replay watched"})
        EXPECT_TRUE(paths.find(path) != std::string::npos) << "no address after " << path << "\n" << paths;
    for (const char* path :
         {"a mulligan with club 16", "a replay quit in the flight with club 16", "a replay watched with club 16"})
        EXPECT_TRUE(paths.find(path) != std::string::npos) << "no address after " << path << "\n" << paths;
    EXPECT_TRUE(looked) << "a wedge at address after a return\n" << paths;
    EXPECT_EQ(faults, "");
    std::printf("%s", order.c_str());
}

}  // namespace
}  // namespace VZR
