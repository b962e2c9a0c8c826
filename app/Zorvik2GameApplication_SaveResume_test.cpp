// A round saved and resumed, by a person at the screen (a scripted run acted on only through
// input events at the platform boundary): a custom round of the sample course's holes 1 and 2;
// at an address (the second, after a tee shot played with the two-click meter, or the first, on
// the tee) the person presses Escape, confirms the quit, answers "Save Game" with Yes and types
// a name into the save requester; the game writes the save and goes back to the main menu. There
// the person opens Load, picks the save and plays on: the same hole, stroke and lie, and the
// same aim marker.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_CustomPlaySetting.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_Language.h"
#include "gameplay/VZ_SaveGameInteractive.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "menus/Zorvik2GameStateMainMenu.h"
#include "course/VZ_Hole.h"
#include "course/VZ_PinObject.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "play/hud/VZ_HUDShow.h"
#include "platform/VZTestFolders.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/requesters/VZ_UI_SaveRequester.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;
using AppTest::ClickThroughToAddress;
using AppTest::FileRequester;
using AppTest::FirstRow;
using AppTest::HumanAtAddress;
using AppTest::Person;
using AppTest::Player;

constexpr uint32_t kSeed = 20261215u;
constexpr int kMaxFrames = 60 * 60 * 2;  // two minutes of game time
constexpr int kQuitQuestion = 1000512;   // "Are you sure you want to quit?"

// What a person sees of the golfer at address, and where the ball lies.
struct Lie {
    int hole = 0;
    int strokesTaken = 0;
    VZ_Vector3 ball{};
    std::u16string hudHole, hudShot;  // the HUD's hole line and stroke number
    bool flagstick = false;           // the hole's flagstick among what the round draws
    std::string pose;                 // what is wrong with the golfer's pose, empty when nothing
};

Lie LieOf(Zorvik2GameApplication& app)
{
    Lie lie;
    Zorvik2GameModeController& round = app.GetRoundController();
    const VZ_Golfer* golfer = round.GetCurrentGolfer();
    lie.hole = round.World().VGetCurrentHoleNumber();
    lie.strokesTaken = golfer->ShotsTaken;
    if (golfer->GetBall() != nullptr) lie.ball = golfer->GetBall()->GetPosition();
    lie.pose = AppTest::AddressPoseFault(*golfer);
    if (auto* hud = dynamic_cast<VZ_HUD*>(app.GetHUD())) {
        VZ_UI_HudPlayerInfo::Lines lines;
        hud->GetShow().playerInfo.BuildLines(&lines);
        lie.hudHole = lines.hole;
        lie.hudShot = lines.shot;
    }
    // The round draws the flagsticks of the hole its play layer is set up for.
    const VZ_Hole* hole = VZ_PlayLayer::GetCurrentHole();
    lie.flagstick = hole != nullptr && hole->m_iNumber == lie.hole && hole->IsPinShown() && !hole->m_xPins.empty();
    return lie;
}

// The current hole's flagstick among the entities the last drawn frame drew.
bool FlagstickDrawn(Zorvik2GameApplication& app)
{
    const VZ_Hole* hole = VZ_PlayLayer::GetCurrentHole();
    if (hole == nullptr || hole->m_iCurrentPin < 0 || hole->m_iCurrentPin >= static_cast<int>(hole->m_xPins.size()))
        return false;
    VZ_PinObject* pin = hole->m_xPins[static_cast<size_t>(hole->m_iCurrentPin)].pxPin;
    const VZ_Entity* stick = pin != nullptr ? pin->GetEntity() : nullptr;
    const VZ_RoundVisibility& drawn = app.GetRoundController().GetVisibility();
    for (const std::vector<VZ_Entity*>* list : {&drawn.GetFirst(), &drawn.GetSecond(), &drawn.GetLate()})
        if (stick != nullptr && std::find(list->begin(), list->end(), stick) != list->end()) return true;
    return false;
}

// The aim as the HUD shows it at address: the club, the marker's point and the distance it
// reads.
struct Aim {
    int club = -1;
    bool teed = false;
    float angle = 0.0f, distance = 0.0f;
    VZ_Vector3 marker{};
};

Aim AimOf(Zorvik2GameApplication& app)
{
    Aim aim;
    const VZ_Golfer* golfer = app.GetRoundController().GetCurrentGolfer();
    aim.club = golfer->GetSelectedClubType();
    aim.teed = golfer->GetBall() != nullptr && golfer->GetBall()->IsOnTee();
    if (auto* hud = dynamic_cast<VZ_HUD*>(app.GetHUD())) {
        aim.angle = hud->GetAimAngle();
        aim.distance = hud->GetPredictedDistance();
        hud->GetAimPoint(&aim.marker);
    }
    return aim;
}

// A resumed round's aim against the saved one's: the same club, tee and marker distance. The
// default aim turns by a random degree at most either way, and the marker with it; a club the
// line-up changes after the aim (a chip's wedge, the putter) is predicted along that turned aim,
// over other slopes, which has moved a putt's distance by one percent.
void ExpectSameAim(const Aim& saved, const Aim& resumed)
{
    EXPECT_EQ(resumed.club, saved.club);
    EXPECT_EQ(resumed.teed, saved.teed);
    EXPECT_NEAR(resumed.distance, saved.distance, saved.distance * 0.02f);
    EXPECT_LT(std::fabs(std::remainder(resumed.angle - saved.angle, 6.2831853f)), 0.036f);
    const float across = std::hypot(resumed.marker.x - saved.marker.x, resumed.marker.z - saved.marker.z);
    EXPECT_LT(across, saved.distance * 0.036f);
}

// The modal box on top, when it is a message box with that title or text.
const VZ_UI_MessageBox* MessageBox(int textId, bool title)
{
    const std::vector<VZ_UI_Item*>& modal = GetUIManager().GetModalStack();
    const auto* box = modal.empty() ? nullptr : dynamic_cast<const VZ_UI_MessageBox*>(modal.front());
    if (box == nullptr) return nullptr;
    const WCHAR* shown = title ? box->GetTitle() : box->GetText();
    return shown != nullptr && std::u16string(shown) == GetUIString(static_cast<DWORD>(textId)) ? box : nullptr;
}

const VZ_UI_SaveRequester* SaveRequester()
{
    const std::vector<VZ_UI_Item*>& modal = GetUIManager().GetModalStack();
    return modal.empty() ? nullptr : dynamic_cast<const VZ_UI_SaveRequester*>(modal.front());
}

class SaveAndResume : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.IsMade());
        AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys"});
        ASSERT_TRUE(AppTest::SavePlayerOne(scratch.Path(), 0));
    }
    void TearDown() override { AppTest::StopApplication(app); }

    // Starts the game (setup runs before start-up) and runs frames until the person is done.
    bool Run(const std::function<void(Zorvik2GameApplication&)>& setup)
    {
        AppTest::StopApplication(app);
        bool started = false;
        app = AppTest::StartApplication(scratch.Path(), started, [this, setup](Zorvik2GameApplication& a) {
            game = &a;
            a.SetScriptedRun(kSeed);
            a.SetScriptedInput([this] { person.Act(); });
            setup(a);
        });
        if (!started) return false;
        // Only the frames a person looks at are drawn (the rules, input and modal dialogs do not
        // depend on drawing).
        for (int frame = 0; frame < kMaxFrames && !person.Done(); ++frame) {
            if (!drawNext) app->SkipNextRender();
            app->RunFrame();
        }
        return true;
    }

    void Look(const char* frame) { AppTest::Look(person, game, drawNext, frame); }

    // The person's steps from the address to the address of the resumed round: Escape, the quit
    // question, the save question, the name typed, then Load from the main menu and the save
    // picked. The lie and aim are noted before and after; the requester's frame is kept.
    void SaveThenLoad(const char* name, const char* requesterFrame, Lie& savedLie, Aim& savedAim, Lie& resumedLie,
                      Aim& resumedAim, bool& menuAfterSave)
    {
        person.Then("the lie noted", [this, &savedLie, &savedAim] {
            savedLie = LieOf(*game);
            savedAim = AimOf(*game);
            return true;
        });
        auto escape = [](bool down) {
            return [down] {
                // The binding as the game reads it once its options are loaded.
                return Platform::SendSyntheticKey(
                    static_cast<BYTE>(GetGameOptions().m_xKeyBindings.m_aiKeys[kActionExit]), down);
            };
        };
        person.Then("Escape down", escape(true));
        person.Wait(2);
        person.Then("Escape up", escape(false));
        person.WaitFor("the quit question", [] { return MessageBox(kQuitQuestion, false) != nullptr; });
        person.Click("Yes", []() -> const VZ_UI_Item* {
            return MessageBox(kQuitQuestion, false) != nullptr ? MessageBox(kQuitQuestion, false)->GetOkButton()
                                                               : nullptr;
        });
        person.WaitFor("the save question", [] { return MessageBox(kSaveGameTitle, true) != nullptr; });
        person.Click("Yes", []() -> const VZ_UI_Item* {
            return MessageBox(kSaveGameTitle, true) != nullptr ? MessageBox(kSaveGameTitle, true)->GetOkButton()
                                                               : nullptr;
        });
        person.WaitFor("the save requester", [] { return SaveRequester() != nullptr; });
        person.Click("the name box", []() -> const VZ_UI_Item* {
            return SaveRequester() != nullptr ? SaveRequester()->GetNameBox() : nullptr;
        });
        person.Type(name);
        if (requesterFrame != nullptr) Look(requesterFrame);
        person.Click("OK", []() -> const VZ_UI_Item* {
            return SaveRequester() != nullptr ? SaveRequester()->GetOkButton() : nullptr;
        });
        person.WaitFor("the main menu", [this] {
            return game->GetStateMachine().GetTopState() == &g_xMainMenuState && !game->GetStateMachine().IsFading();
        });
        person.Then("back at the menu", [&menuAfterSave] { return menuAfterSave = true; });
        // Load, the save picked by its row, OK: the round plays on.
        AppTest::OpenFromPlayPage(person, game, "Load", VZ_NewMainMenuDlg::kLoad);
        person.WaitFor("the saved games",
                       [] { return FileRequester() != nullptr && FileRequester()->GetList()->GetRowCount() == 1; });
        auto row = std::make_shared<AppTest::ScreenSpot>();
        person.Click("the saved round", [row]() -> const AppTest::ScreenSpot* {
            if (FileRequester() == nullptr) return nullptr;
            *row = FirstRow(*FileRequester()->GetList());
            return row.get();
        });
        person.Click("OK", []() -> const VZ_UI_Item* {
            return FileRequester() != nullptr ? FileRequester()->GetOkButton() : nullptr;
        });
        ClickThroughToAddress(person, game);
        person.Wait(40);  // past the step-in's fade
        person.Then("the resumed lie noted", [this, &resumedLie, &resumedAim] {
            resumedLie = LieOf(*game);
            resumedAim = AimOf(*game);
            return true;
        });
    }

    // The custom round of holes 1 and 2 with Player 1 alone.
    bool RunTheRound()
    {
        return Run([](Zorvik2GameApplication& a) {
            VZ_CustomPlaySetting setting;
            std::string error;
            EXPECT_TRUE(ReadCustomPlaySetting("course=Sample Links;holes=1,2;players=1;computers=0;scoring=0", &setting,
                                              &error))
                << error;
            a.SetCustomPlay(setting);
        });
    }

    TestSupport::ScopedTempFolder scratch{"vz-app-saveresume"};
    std::unique_ptr<Zorvik2GameApplication> app;
    Zorvik2GameApplication* game = nullptr;
    Person person;
    std::unique_ptr<Player> player;
    bool drawNext = false;
};

TEST_F(SaveAndResume, ARoundSavedMidHoleResumesThroughLoad)
{
    // The tee shot, swung with the meter as the scripted round does.
    ClickThroughToAddress(person, game);
    person.Then("the tee shot", [this] {
        if (!player) player = std::make_unique<Player>(*game);
        Zorvik2GameModeController& round = game->GetRoundController();
        if (round.GetPhase() == RoundPhase::Shot) {
            player->Reset();
            return true;
        }
        if (HumanAtAddress(*game)) player->Swing(*round.GetCurrentGolfer());
        return false;
    });
    ClickThroughToAddress(person, game);
    person.Wait(20);
    Lie saved, resumed;
    Aim savedAim, resumedAim;
    bool menuAfterSave = false;
    Look("saveresume_second_address.png");
    SaveThenLoad("Mid round", "saveresume_requester.png", saved, savedAim, resumed, resumedAim, menuAfterSave);
    // The first frame drawn after the load already draws the flagstick.
    Look("saveresume_resumed_address.png");
    bool stickDrawn = false;
    person.Then("the drawn flagstick", [this, &stickDrawn] { return (stickDrawn = FlagstickDrawn(*game)), true; });
    ASSERT_TRUE(RunTheRound());
    ASSERT_TRUE(person.Done()) << "waiting on " << person.Waiting();
    EXPECT_EQ(saved.hole, 1);
    EXPECT_EQ(saved.strokesTaken, 1) << "the tee shot is on the card";
    EXPECT_EQ(saved.hudShot, u" 2");
    // In the player's data folder, not the game's.
    const fs::path file = fs::path(scratch.Path()) / "data" / "Saved Games" / "Mid round.VZS";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(fs::path(scratch.Path()) / "Sys" / "Saved Games" / "Mid round.VZS"));
    // A copy beside the frames, for people to read.
    fs::copy_file(file, fs::path(TestSupport::FramesFolder()) / "round_save.VZS", fs::copy_options::overwrite_existing);
    EXPECT_TRUE(menuAfterSave);
    EXPECT_EQ(resumed.hole, saved.hole);
    EXPECT_EQ(resumed.strokesTaken, saved.strokesTaken);
    EXPECT_EQ(resumed.hudHole, saved.hudHole);
    EXPECT_EQ(resumed.hudShot, saved.hudShot);
    // The flagstick stands as it stood at the save: taken out with the ball on the green.
    EXPECT_EQ(resumed.flagstick, saved.flagstick) << "the resumed hole's flagstick";
    EXPECT_TRUE(stickDrawn) << "the flagstick among what the first frame after the load drew";
    EXPECT_EQ(saved.pose, "");
    EXPECT_EQ(resumed.pose, "");
    EXPECT_NEAR(resumed.ball.x, saved.ball.x, 0.01f);
    EXPECT_NEAR(resumed.ball.y, saved.ball.y, 0.01f);
    EXPECT_NEAR(resumed.ball.z, saved.ball.z, 0.01f);
    ExpectSameAim(savedAim, resumedAim);
}

// Saved at the first address, on the tee: the round resumes teed, with the club and the aim
// marker's distance it had.
TEST_F(SaveAndResume, ARoundSavedOnTheTeeResumesWithItsClubAndAim)
{
    ClickThroughToAddress(person, game);
    person.Wait(20);
    Lie saved, resumed;
    Aim savedAim, resumedAim;
    bool menuAfterSave = false;
    SaveThenLoad("On the tee", nullptr, saved, savedAim, resumed, resumedAim, menuAfterSave);
    ASSERT_TRUE(RunTheRound());
    ASSERT_TRUE(person.Done()) << "waiting on " << person.Waiting();
    EXPECT_TRUE(menuAfterSave);
    EXPECT_EQ(saved.strokesTaken, 0);
    EXPECT_EQ(resumed.strokesTaken, 0);
    EXPECT_TRUE(savedAim.teed);
    EXPECT_EQ(resumed.pose, "");
    EXPECT_GT(savedAim.distance, 100.0f) << "a full shot's marker";
    ExpectSameAim(savedAim, resumedAim);
}

}  // namespace
}  // namespace VZR
