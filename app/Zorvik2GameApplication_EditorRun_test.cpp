// A new hole made in the course editor by a person at the screen (a scripted run acted on only
// through input events at the platform boundary): from the main menu's Create page into the
// editor on a new course; tee box, fairway and green drawn with Space as closed shapes, each
// given its surface through "Edit Template"; on the green "Add Pin" with "Create Hole" 1, the
// tee and the green given to hole 1; in the Height mode the green raised with the slider, Undo,
// Redo; F5 names and saves the course, "Publish" writes the package; "Play" starts a round on
// the new hole. The course tool reads both files, the shot tool drives a ball off the new tee.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "courseeditor/file/VZ_EditorCourseCommands.h"
#include "courseeditor/file/VZ_EditorFileDialogs.h"
#include "courseeditor/heighttools/VZ_UI_HeightSliderDlg.h"
#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"
#include "courseeditor/state/VZ_GameStateCreate.h"
#include "courseeditor/templates/VZ_UI_TemplateDialogs.h"
#include "features/VZ_Line.h"
#include "golfphysics/VZ_GolfBall.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/VZPlatformText.h"
#include "platform/framework/VZFramework.h"
#include "platform/VZTestFolders.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_QTNode.h"
#include "ui/core/VZ_UI_DlgOkCancel.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_ListBoxDlg.h"
#include "ui/requesters/VZ_UI_SaveRequester.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;
using AppTest::ClickThroughToAddress;
using AppTest::MainMenuRow;
using AppTest::Person;
using AppTest::RowReading;
using AppTest::RunTool;
using AppTest::TopDialog;
using AppTest::ScreenSpot;

constexpr uint32_t kSeed = 20261215u;
constexpr int kMaxFrames = 60 * 60 * 2;
constexpr int kDrawEvery = 8;

// The hole as the person lays it out on the ground (metres) about the course's middle: the tee
// at the west, the green at the east, the fairway between.
const VZ_Vector3 kTee{-140.0f, 0.0f, 0.0f};
const VZ_Vector3 kGreen{110.0f, 0.0f, 0.0f};
const VZ_Vector3 kFairway{-12.0f, 0.0f, 0.0f};

// Most of a turn round the centre (a stroke that closes on itself loses the loop).
std::vector<VZ_Vector3> Ring(const VZ_Vector3& centre, float rx, float rz)
{
    std::vector<VZ_Vector3> points;
    for (int i = 0; i <= 22; ++i)
        points.push_back(centre + VZ_Vector3(rx * std::cos(i * 0.2618f), 0.0f, rz * std::sin(i * 0.2618f)));
    return points;
}

template <class T>
T* Top()
{
    return dynamic_cast<T*>(GetUIManager().GetTopDialog());
}

class EditorRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.IsMade());
        // "Courses" is a real folder, so what the editor saves and publishes stays in the scratch.
        AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys", "Courses"});
        ASSERT_TRUE(AppTest::SavePlayerOne(scratch.Path(), 0));
    }
    void TearDown() override { AppTest::StopApplication(app); }

    bool Run() { return AppTest::RunEditing(app, game, person, drawNext, frames, scratch.Path(), kSeed, kMaxFrames, kDrawEvery); }

    void Look(const char* frame) { AppTest::Look(person, game, drawNext, frame); }

    // ---- What a person does --------------------------------------------------------------------
    void Key(const char* what, BYTE key, bool down)
    {
        person.Then(what, [key, down] { return Platform::SendSyntheticKey(key, down), true; });
        person.Wait(2);
    }
    void Tap(const char* what, BYTE key)
    {
        Key(what, key, true);
        Key(what, key, false);
    }
    void CtrlTap(const char* what, BYTE key)
    {
        Key(what, Platform::DIK_LCONTROL, true);
        Tap(what, key);
        Key(what, Platform::DIK_LCONTROL, false);
    }
    // A menu bar row, then the row of the command in its menu.
    void MenuCommand(const char* what, int menu, int command)
    {
        person.Click(what, [this, menu] { return Visible(game->GetCreateState().FindRow(menu)); });
        person.Click(what, [this, command] { return Visible(game->GetCreateState().FindRow(command)); });
    }
    static const VZ_UI_MenuItem* Visible(const VZ_UI_MenuItem* item) { return item && item->IsVisible() ? item : nullptr; }
    // Where the ground point shows on the screen now.
    static bool OnScreen(const VZ_Vector3& at, ScreenSpot& spot)
    {
        VZ_Vector3 screen{};
        if (!VZ_Camera::GetCurrent()->WorldToScreen(at, &screen)) return false;
        spot = {screen.x, screen.y, 0.0f, 0.0f};
        return true;
    }
    // The right button on the ground point, then the popup's row of that command (in the
    // submenu of that row first when one is given).
    void PopupCommand(const char* what, VZ_Vector3 at, int command, int submenu = 0)
    {
        auto spot = std::make_shared<ScreenSpot>();
        person.Click(
            what, [spot, at]() -> const ScreenSpot* { return OnScreen(at, *spot) ? spot.get() : nullptr; }, 1, 1);
        for (int row : {submenu, command}) {
            if (row == 0) continue;
            person.Click(std::string(what) + ": the popup's row", [row]() -> const VZ_UI_MenuItem* {
                VZ_UI_Menu* popup = GetUIManager().GetPopup();
                return popup != nullptr ? Visible(popup->FindItem(row)) : nullptr;
            });
        }
    }
    // Space held while the mouse follows the ground points, then let go.
    void Stroke(const char* what, const std::vector<VZ_Vector3>& points)
    {
        auto next = std::make_shared<size_t>(0);
        person.Then(what, [points, next] {
            ScreenSpot spot;
            if (!OnScreen(points[*next], spot)) return false;
            Platform::SendSyntheticMouseMotion(static_cast<int>(spot.x), static_cast<int>(spot.y), 0, 0);
            if (*next == 0) Platform::SendSyntheticKey(Platform::DIK_SPACE, true);
            return ++*next == points.size();
        });
        Key(what, Platform::DIK_SPACE, false);
    }
    // The spline type requester's row of that kind, double-clicked.
    void ChooseKind(const char* kind)
    {
        auto spot = std::make_shared<ScreenSpot>();
        person.Click(
            kind,
            [spot, kind]() -> const ScreenSpot* {
                auto* requester = TopDialog<VZ_UI_ListBoxDlg>();
                return requester && RowReading(*requester->GetList(), Platform::ToUtf16(kind), *spot) ? spot.get() : nullptr;
            },
            2);
    }
    // A closed shape drawn, then given its surface: "Edit Template", the template's row
    // double-clicked, OK.
    void Area(const char* surface, const std::vector<VZ_Vector3>& ring, const VZ_Vector3& inside)
    {
        Stroke(surface, ring);
        ChooseKind("Closed Shape");
        PopupCommand(surface, inside, EditorCourseCommands::EditTemplate, PopupCmd::EditMenu);
        auto spot = std::make_shared<ScreenSpot>();
        person.Click(
            std::string(surface) + ": the template's row",
            [spot, surface]() -> const ScreenSpot* {
                auto* chooser = TopDialog<VZ_UI_TemplateDlg>();
                return chooser && RowReading(*chooser->GetList(), Platform::ToUtf16(surface), *spot) ? spot.get() : nullptr;
            },
            2);
        ClickOk(surface);
    }
    void ClickOk(const char* what)
    {
        person.Click(what, []() -> const VZ_UI_Item* {
            auto* dialog = TopDialog<VZ_UI_DlgOkCancel>();
            return dialog ? dialog->GetOkButton() : nullptr;
        });
    }
    // A child of the dialog on top (the hole chooser's and number dialog's buttons).
    void ClickChild(const char* what, size_t child)
    {
        person.Click(what, [child]() -> const VZ_UI_Item* {
            VZ_UI_Item* top = GetUIManager().GetTopDialog();
            return top && child < top->GetChildCount() ? top->GetChild(child) : nullptr;
        });
    }
    void FlyTowards(const char* what, const VZ_Vector3& at, float distance) { AppTest::FlyTowards(person, what, at, distance); }
    // The save requester: the name typed, OK.
    void SaveAs(const char* what, const char* name)
    {
        person.WaitFor(what, [] { return TopDialog<VZ_UI_SaveRequester>() != nullptr; });
        person.Click(what, []() -> const VZ_UI_Item* { return TopDialog<VZ_UI_SaveRequester>() ? TopDialog<VZ_UI_SaveRequester>()->GetNameBox() : nullptr; });
        person.Then(what, [] {
            // The name box starts with the course's name when it has one: emptied first.
            if (auto* requester = TopDialog<VZ_UI_SaveRequester>()) requester->GetNameBox()->VSetText(u"");
            return true;
        });
        person.Type(name);
        ClickOk(what);
    }

    float GroundAt(const VZ_Vector3& at) const
    {
        const VZ_QTNode* terrain = game->GetCourse()->GetTerrain();
        return terrain ? terrain->GetHeight(at.x, at.z) : -1000.0f;
    }
    std::string Folder() const { return scratch.Path(); }

    TestSupport::ScopedTempFolder scratch{"vz-app-editorrun"};
    std::unique_ptr<Zorvik2GameApplication> app;
    Zorvik2GameApplication* game = nullptr;
    Person person;
    bool drawNext = false;
    int frames = 0;
};

TEST_F(EditorRun, ANewHoleIsDrawnSavedPublishedAndPlayed)
{
    AppTest::OpenEditorOnNewCourse(person, game);
    size_t linesAtStart = 0;
    person.Then("a new course", [this, &linesAtStart] { return linesAtStart = game->GetCourse()->GetLines().size(), true; });

    // Close enough over the course's middle that the hole fills the screen.
    FlyTowards("down to the hole", VZ_Vector3(0.0f, 0.0f, 0.0f), 300.0f);
    Area("Tee", Ring(kTee, 12.0f, 9.0f), kTee);
    Area("Fairway", Ring(kFairway, 98.0f, 24.0f), kFairway);
    Area("Green", Ring(kGreen, 17.0f, 14.0f), kGreen);
    // The pin on a new hole 1 ("Create Hole", then the number 1), the tee and the green to it.
    const VZ_Vector3 pin = kGreen + VZ_Vector3(3.0f, 0.0f, 2.0f);
    PopupCommand("Add Pin", pin, EditorCourseCommands::AddPin);
    ClickChild("Create Hole", 31);
    ClickChild("hole number 1", 0);
    PopupCommand("Assign Tee To Hole", kTee, EditorCourseCommands::AssignTee);
    ClickChild("hole 1", 1);
    ClickOk("hole 1");
    PopupCommand("Assign Green To Hole", kGreen + VZ_Vector3(-8.0f, 0.0f, -4.0f), EditorCourseCommands::AssignGreen);
    ClickChild("hole 1", 1);
    ClickOk("hole 1");
    person.Then("the mouse off the shapes", [] { return Platform::SendSyntheticMouseMotion(8, 8, 0, 0), true; });
    person.Wait(4);
    Look("editorrun_plan.png");

    // The Height mode: the red ring round the green, the yellow one wider; the slider's 10 m
    // range by a right click below the knob, the knob dragged up.
    MenuCommand("Height", EditorCmd::Layers, EditorCmd::Height);
    person.WaitFor("the Height mode", [this] { return game->GetCreateState().m_iMode == EDITOR_MODE_HEIGHT; });
    FlyTowards("towards the green", VZ_Vector3(0.0f, 0.0f, 0.0f), 260.0f);
    Stroke("the red spline", Ring(kGreen, 24.0f, 24.0f));
    Stroke("the yellow spline", Ring(kGreen, 60.0f, 60.0f));
    float flat = 0.0f, raised = 0.0f, undone = 0.0f, redone = 0.0f;
    person.Then("the ground", [this, &flat] { return flat = GroundAt(kGreen), true; });
    auto knob = std::make_shared<ScreenSpot>();
    auto Knob = [this, knob](float below) {
        return [this, knob, below]() -> const ScreenSpot* {
            const VZ_UI_HeightSliderDlg* slider = game->GetCreateState().GetHeight().GetTools().GetSlider();
            if (slider == nullptr || !slider->IsVisible()) return nullptr;
            *knob = {slider->x + slider->w / 2.0f, slider->ComputeGeometry().fKnobCentre + below, 0.0f, 0.0f};
            return knob.get();
        };
    };
    person.Click("the 10 m range", Knob(40.0f), 1, 1);
    person.Then("the knob", [knob, Knob] { return Knob(0.0f)() != nullptr; });
    person.Then("knob down", [knob] {
        Platform::SendSyntheticMouseMotion(static_cast<int>(knob->x), static_cast<int>(knob->y), 0, 0);
        return Platform::SendSyntheticMouseButton(0, true, static_cast<int>(knob->x), static_cast<int>(knob->y)), true;
    });
    person.Wait(2);
    for (int step = 1; step <= 4; ++step) {
        person.Then("drag", [knob, step] {
            return Platform::SendSyntheticMouseMotion(static_cast<int>(knob->x), static_cast<int>(knob->y) - 12 * step, 0, 0), true;
        });
        person.Wait(1);
    }
    person.Then("knob up", [knob] {
        return Platform::SendSyntheticMouseButton(0, false, static_cast<int>(knob->x), static_cast<int>(knob->y) - 48), true;
    });
    person.Wait(4);
    person.Then("raised", [this, &raised] { return raised = GroundAt(kGreen), true; });
    CtrlTap("Undo", Platform::DIK_Z);
    person.Then("undone", [this, &undone] { return undone = GroundAt(kGreen), true; });
    CtrlTap("Redo", Platform::DIK_Y);
    person.Then("redone", [this, &redone] { return redone = GroundAt(kGreen), true; });
    person.Then("the mouse aside", [] { return Platform::SendSyntheticMouseMotion(8, 8, 0, 0), true; });
    person.Wait(4);
    Look("editorrun_height.png");

    // F5: the course has no name yet, so it is asked.
    Tap("F5", Platform::DIK_F5);
    SaveAs("Save", "Run Links");
    person.WaitFor("saved", [this] { return fs::exists(Folder() + "/Courses/Run Links.VJ2"); });
    // Publish: the name, the options as they stand (512, normal), the progress.
    MenuCommand("Publish", EditorCmd::File, EditorCmd::Publish);
    SaveAs("Publish", "Run Links");
    person.WaitFor("the publish options", [] { return TopDialog<VZ_UI_PublishDlg>() != nullptr; });
    Look("editorrun_publish.png");
    ClickOk("Publish");
    person.WaitFor("published", [this] {
        return GetUIManager().GetTopDialog() == nullptr && fs::exists(Folder() + "/Courses/Run Links.VJP");
    });

    // Play: the new hole from its tee, as the player sees it at address.
    person.Then("the player chosen", [] {
        Platform::WideCopy(GetGameOptions().m_szDefaultPlayer, VZ_GameOptions::kTextLength, u"Player 1");
        return true;
    });
    MenuCommand("Play", EditorCmd::File, EditorCmd::Play);
    ClickThroughToAddress(person, game);
    person.Wait(20);
    VZ_Vector3 ball{};
    int hole = 0;
    person.Then("the ball", [this, &ball, &hole] {
        Zorvik2GameModeController& round = game->GetRoundController();
        hole = round.World().VGetCurrentHoleNumber();
        if (const VZ_GolfBall* golfBall = round.GetCurrentGolfer()->GetBall()) ball = golfBall->GetPosition();
        return true;
    });
    Look("editorrun_tee.png");

    ASSERT_TRUE(Run());
    ASSERT_TRUE(person.Done()) << "waiting on " << person.Waiting();
    EXPECT_LE(linesAtStart, 1u) << "a new course: its boundary alone";
    EXPECT_GT(raised - flat, 1.0f) << "the slider raised the green";
    EXPECT_NEAR(undone, flat, 1e-3f);
    EXPECT_NEAR(redone, raised, 1e-3f);
    EXPECT_EQ(hole, 1);
    EXPECT_NEAR(ball.x, kTee.x, 10.0f) << "the ball on the new tee";
    EXPECT_NEAR(ball.z, kTee.z, 8.0f);
    AppTest::StopApplication(app);

    // Both files as the course tool reads them: hole 1 with its par, length, tee and pin.
    const std::string courses = Folder() + "/Courses/";
    for (const char* file : {"Run Links.VJ2", "Run Links.VJP"}) {
        std::string info;
        ASSERT_EQ(RunTool(std::string("'") + VZ_COURSE_TOOL + "' info '" + courses + file + "'", info), 0) << file;
        std::smatch hole1;
        ASSERT_TRUE(std::regex_search(info, hole1, std::regex("hole 1: par (\\d), length ([0-9.]+) m, tees 1, pins 1")))
            << file << "\n" << info;
        EXPECT_EQ(std::stoi(hole1[1]), 4) << file;
        EXPECT_NEAR(std::stof(hole1[2]), 240.0f, 20.0f) << file;
    }
#ifdef VZ_SHOT_TOOL
    // The shot tool drives a ball off the published tee down the new fairway.
    std::string shot;
    ASSERT_EQ(RunTool(std::string("'") + VZ_SHOT_TOOL + "' --course '" + courses + "Run Links.VJP' --hole 1", shot), 0);
    std::smatch total;
    ASSERT_TRUE(std::regex_search(shot, total, std::regex("total=([0-9.]+)"))) << shot;
    EXPECT_GT(std::stof(total[1]), 150.0f) << shot;
#endif
}

}  // namespace
}  // namespace VZR
