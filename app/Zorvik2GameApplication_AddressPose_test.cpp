// The golfer at address, as people meet him stroke after stroke: a custom round of the sample
// course's first hole, two humans with the two-click meter taking turns with a computer golfer,
// the game stepped as a scripted run and acted on only through input events. At every address
// of a human, once the step-in's fade is over, and again after the mouse wheel changed the club
// on every other stroke, the figure stands in the address loop (or one of its idles) of the club
// in his hands: no clip of the last stroke left playing, fading or held.
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "play/golfer/VZ_Character.h"
#include "play/golfer/VZ_GolferAnimations.h"
#include "platform/VZPlatformText.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "render/VZ_AnimationController.h"
#include "render/VZ_Rendering.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {
namespace {

constexpr int kMaxFrames = 60 * 60 * 6;  // six minutes of game time
constexpr int kSettle = 45;              // frames after the address begins: past the 0.5 s fade
constexpr int kStrokes = 3;              // addresses looked at for each human

// The family of clips a figure at address may play for a club: its address loops and idles.
bool AtAddressWith(int clubId, int animation)
{
    switch (clubId == VZ_Golfer::kClubPutter ? 2 : (clubId >= 5 && clubId <= 18 ? 1 : 0)) {
    case 2:
        return animation == GOLFER_ANIM_PUTTER_ADDRESS_LOOP || animation == GOLFER_ANIM_PUTTER_LOOK_UP ||
               animation == GOLFER_ANIM_PUTTER_LINE_UP;
    case 1:
        return animation == GOLFER_ANIM_IRON_ADDRESS_LOOP || animation == GOLFER_ANIM_BUNKER_ADDRESS_LOOP ||
               animation == GOLFER_ANIM_IRON_WAGGLE || animation == GOLFER_ANIM_IRON_PRACTICE ||
               animation == GOLFER_ANIM_BUNKER_LOOK_UP;
    default:
        return animation == GOLFER_ANIM_DRIVER_ADDRESS_LOOP || animation == GOLFER_ANIM_DRIVER_WAGGLE ||
               animation == GOLFER_ANIM_DRIVER_PRACTICE || animation == GOLFER_ANIM_DRIVER_DISTRACTION;
    }
}

// What is wrong with the figure's pose at address, empty when nothing.
std::string PoseFault(const VZ_Golfer& golfer)
{
    VZ_Character* figure = VZ_Character::Of(golfer);
    if (figure == nullptr) return "no figure";
    const VZ_AnimationController& controller = figure->GetController();
    const int club = golfer.GetSelectedClubType();
    const int animation = figure->GetCurrentAnimation();
    std::ostringstream fault;
    if (!AtAddressWith(club, animation)) fault << " clip " << animation << " with club " << club << ";";
    const VZ_Character::Club drawn = club == VZ_Golfer::kClubPutter
                                         ? VZ_Character::kPutter
                                         : (club >= 5 && club <= 18 ? VZ_Character::kIron : VZ_Character::kDriver);
    if (figure->GetClub() != drawn) fault << " club model " << figure->GetClub() << " drawn for club " << club << ";";
    if (controller.HasPrevious() && controller.GetWeight() > 0.0f)
        fault << " still fading from a clip, weight " << controller.GetWeight() << ";";
    if (controller.fSpeed != 1.0f) fault << " speed " << controller.fSpeed << ";";
    if (controller.Current().bPaused) fault << " paused;";
    if (figure->IsFrozenAtImpact()) fault << " frozen at impact;";
    if (figure->IsHidden()) fault << " hidden;";
    return fault.str();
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
                const std::string fault = PoseFault(*golfer);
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
                const std::string fault = PoseFault(*golfer);
                if (!fault.empty())
                    faults += Platform::ToUtf8(golfer->GetName()) + " stroke " +
                              std::to_string(golfer->ShotsTaken + 1) + " after the wheel:" + fault + "\n";
            }
            if (phaseFrames > 2 * kSettle) player.Swing(*golfer);
        } else if (phase == RoundPhase::CourseFlyBy || phase == RoundPhase::HoleFlyBy ||
                   phase == RoundPhase::ShowCourseOverhead || phase == RoundPhase::EstablishBallPos ||
                   phase == RoundPhase::Reaction) {
            const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
            const int x = static_cast<int>(screen.Width / 2), y = static_cast<int>(screen.Height / 2);
            const int tick = clicks++ % 20;
            if (tick == 0) Platform::SendSyntheticMouseMotion(x, y, 0, 0);
            if (tick == 10) Platform::SendSyntheticMouseButton(0, true, x, y);
            if (tick == 11) Platform::SendSyntheticMouseButton(0, false, x, y);
        }
    }
    EXPECT_TRUE(enough()) << "each human looked at over " << kStrokes << " addresses";
    EXPECT_GE(wheelTurns, 2);
    EXPECT_EQ(faults, "");
}

}  // namespace
}  // namespace VZR
