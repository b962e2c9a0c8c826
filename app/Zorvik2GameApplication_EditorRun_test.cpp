// A new hole made in the course editor by a person at the screen (a scripted run acted on only
// through input events at the platform boundary): from the main menu's Create page into the
// editor on a new course; tee box, fairway and green drawn with Space as closed shapes, each
// given its surface through "Edit Template"; the tee's template given a texture and sounds in the
// template editor, cancelled, then picked again and saved; on the green "Add Pin" with "Create
// Hole" 1, the tee and the green given to hole 1; in the Height mode the green raised with the
// slider, Undo, Redo; F5 names and saves the course, "Publish" writes the package; "Test" walks
// and Escape returns; "Play" plays the new hole with the meter and returns. The course tool
// reads both files, the shot tool drives a ball off the new tee; File -> Quit goes to the main menu.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <typeinfo>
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
#include "courseeditor/shell/VZ_GameStateCreate.h"
#include "courseeditor/templates/VZ_UI_TemplateDialogs.h"
#include "features/VZ_BaseTemplate.h"
#include "features/VZ_Line.h"
#include "golfphysics/VZ_GolfBall.h"
#include "foundation/VZ_Language.h"
#include "play/camera/VZ_GolfCam.h"
#include "play/hud/VZ_HUDShow.h"
#include "play/hud/VZ_UI_HudPanels.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/VZPlatformText.h"
#include "platform/framework/VZFramework.h"
#include "platform/VZTestFolders.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_QTNode.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/requesters/VZ_UI_ListBoxDlg.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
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
using AppTest::HumanAtAddress;
using AppTest::MainMenuRow;
using AppTest::Person;
using AppTest::Player;
using AppTest::ScreenSpot;
using AppTest::TopDialog;

constexpr uint32_t kSeed = 20261215u;
constexpr int kMaxFrames = 60 * 60 * 2;
// Only the frames the person looks at are drawn: a scripted run plays and shows the same however
// often it draws.
constexpr int kDrawEvery = 0;
constexpr int kMostStrokes = 3;
constexpr int kQuitQuestion = 1000512;  // "Are you sure you want to quit?"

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

// What a surface template shows and sounds like.
struct Surface {
    std::u16string texture, ballSound, footstepSound;
    static Surface Of(const VZ_BaseTemplate& t)
    {
        return {t.GetTexturePath(), t.GetCollisionSoundPath(), t.GetFootstepSoundPath()};
    }
    bool operator==(const Surface&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Surface& s)
{
    return out << Platform::ToUtf8(s.texture) << ", " << Platform::ToUtf8(s.ballSound) << ", "
               << Platform::ToUtf8(s.footstepSound);
}

// Where the row of a list that reads that text shows, as the list is scrolled: 0 in view, -1
// above it, 1 below it; 2 when no row reads that.
int RowPlace(const VZ_UI_ListBox& list, const std::u16string& text, ScreenSpot& spot)
{
    for (size_t i = 0; i < list.GetRowCount(); ++i) {
        const VZ_UI_ListBoxElement* row = list.GetRow(i);
        if (Platform::WideCompareNoCase(row->GetText(), text.c_str()) != 0) continue;
        const float h = row->VGetHeight();
        const float scrolled = list.needV != 0 ? static_cast<float>(list.vModel.position) : 0.0f;
        spot = {list.x, list.y + list.MarginY() + static_cast<float>(i) * h - scrolled, list.w * 0.6f, h};
        if (spot.y < list.y + list.MarginY() - 0.5f) return -1;
        return spot.y + h > list.y + list.h - list.MarginY() + 0.5f ? 1 : 0;
    }
    return 2;
}

// The row of a list that reads that text, when it shows.
bool RowReading(const VZ_UI_ListBox& list, const std::u16string& text, ScreenSpot& spot)
{
    return RowPlace(list, text, spot) == 0;
}

class EditorRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.IsMade());
        // "Courses" is a real folder, so what the editor saves and publishes stays in the scratch.
        AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys", "Courses", "Templates"});
        // The surface templates are rewritten by "Save Changes": copies, not links to the content.
        const fs::path templates = fs::path(scratch.Path()) / "Templates" / "Golf";
        fs::remove(templates);
        fs::copy(fs::path(VZ_GAME_DIR) / "Templates" / "Golf", templates, fs::copy_options::recursive);
        ASSERT_TRUE(AppTest::SavePlayerOne(scratch.Path(), 0));
    }
    void TearDown() override { AppTest::StopApplication(app); }

    bool Run()
    {
        return AppTest::RunEditing(app, game, person, drawNext, frames, scratch.Path(), kSeed, kMaxFrames, kDrawEvery);
    }

    void Look(const char* frame) { AppTest::Look(person, game, drawNext, frame); }

    // ---- What a person does --------------------------------------------------------------------
    void Key(const char* what, BYTE key, bool down) { AppTest::Key(person, what, key, down); }
    void Tap(const char* what, BYTE key) { AppTest::Tap(person, what, key); }
    void CtrlTap(const char* what, BYTE key)
    {
        Key(what, Platform::DIK_LCONTROL, true);
        Tap(what, key);
        Key(what, Platform::DIK_LCONTROL, false);
    }
    void MenuCommand(const char* what, int menu, int command)
    {
        AppTest::MenuCommand(person, game, what, menu, command);
    }
    static const VZ_UI_MenuItem* Visible(const VZ_UI_MenuItem* item) { return AppTest::Visible(item); }
    static bool OnScreen(const VZ_Vector3& at, ScreenSpot& spot) { return AppTest::GroundOnScreen(at, spot); }
    // The right button on the ground point, then the popup's row of that command (in the
    // submenu of that row first when one is given).
    void PopupCommand(const char* what, VZ_Vector3 at, int command, int submenu = 0)
    {
        AppTest::PopupCommand(person, what, at, command, submenu);
    }
    // Space held while the mouse follows the ground points, then let go.
    void Stroke(const char* what, const std::vector<VZ_Vector3>& points) { AppTest::Stroke(person, what, points); }
    // The row that reads that text in the list of the dialog on top once it is one of that kind,
    // double-clicked.
    template <class Dialog> void DoubleClickRow(const std::string& what, const char* text)
    {
        auto spot = std::make_shared<ScreenSpot>();
        person.Click(
            what,
            [spot, text]() -> const ScreenSpot* {
                auto* dialog = TopDialog<Dialog>();
                return dialog && RowReading(*dialog->GetList(), Platform::ToUtf16(text), *spot) ? spot.get() : nullptr;
            },
            2);
    }
    // The spline type requester's row of that kind.
    void ChooseKind(const char* kind) { DoubleClickRow<VZ_UI_ListBoxDlg>(kind, kind); }
    // A closed shape drawn, then given its surface: "Edit Template", the template's row
    // double-clicked, OK.
    void Area(const char* surface, const std::vector<VZ_Vector3>& ring, const VZ_Vector3& inside)
    {
        Stroke(surface, ring);
        ChooseKind("Closed Shape");
        PopupCommand(surface, inside, EditorCourseCommands::EditTemplate, PopupCmd::EditMenu);
        DoubleClickRow<VZ_UI_TemplateDlg>(std::string(surface) + ": the template's row", surface);
        ClickOk(surface);
    }
    void ClickOk(const char* what) { AppTest::ClickOk(person, what); }
    // A child of the dialog on top once it is one of that kind.
    template <class Dialog> void ClickChildOf(const char* what, size_t child)
    {
        person.Click(what, [child]() -> const VZ_UI_Item* {
            Dialog* top = TopDialog<Dialog>();
            return top && child < top->GetChildCount() ? top->GetChild(child) : nullptr;
        });
    }
    // The file requester's row of that name, double-clicked (a file row chooses it).
    void ChooseFile(const char* file)
    {
        // The wheel over the list until the row shows.
        person.Then(file, [file] {
            auto* requester = TopDialog<VZ_UI_FileRequester>();
            if (requester == nullptr) return false;
            const VZ_UI_ListBox& list = *requester->GetList();
            ScreenSpot row;
            const int place = RowPlace(list, Platform::ToUtf16(file), row);
            if (place == 0) return true;
            if (place != 2) {
                Platform::SendSyntheticMouseMotion(static_cast<int>(list.x + list.w / 2.0f),
                                                   static_cast<int>(list.y + list.h / 2.0f), 0, 0);
                Platform::SendSyntheticMouseWheel(place < 0 ? 1 : -1);
            }
            return false;
        });
        DoubleClickRow<VZ_UI_FileRequester>(file, file);
    }
    // In the chooser on top, "Edit Template"; in the editor a texture and both sounds picked,
    // and what the working copy then holds noted.
    void EditTemplate(const char* texture, const char* ballSound, const char* footstepSound, Surface& picked)
    {
        ClickChildOf<VZ_UI_TemplateDlg>("Edit Template", 2);
        ClickChildOf<VZ_UI_EditTemplateDlg>("Change Texture", 0);
        ChooseFile(texture);
        ClickChildOf<VZ_UI_EditTemplateDlg>("Change Ball Sound", 1);
        ChooseFile(ballSound);
        ClickChildOf<VZ_UI_EditTemplateDlg>("Change Footstep Sound", 2);
        ChooseFile(footstepSound);
        person.Then("picked", [&picked] {
            auto* editor = TopDialog<VZ_UI_EditTemplateDlg>();
            if (editor == nullptr) return false;
            picked = Surface::Of(editor->Working());
            return true;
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
    // The forward key held (with Shift while far) until the camera stands within reach of the
    // ground point; let go in the frame it does.
    void FlyTowards(const char* what, const VZ_Vector3& at, float distance)
    {
        AppTest::FlyTowards(person, what, at, distance);
    }
    // The save requester: the name typed, OK.
    void SaveAs(const char* what, const char* name)
    {
        person.WaitFor(what, [] { return TopDialog<VZ_UI_SaveRequester>() != nullptr; });
        person.Click(what, []() -> const VZ_UI_Item* {
            return TopDialog<VZ_UI_SaveRequester>() ? TopDialog<VZ_UI_SaveRequester>()->GetNameBox() : nullptr;
        });
        person.Then(what, [] {
            // The name box starts with the course's name when it has one: emptied first.
            if (auto* requester = TopDialog<VZ_UI_SaveRequester>()) requester->GetNameBox()->VSetText(u"");
            return true;
        });
        person.Type(name);
        ClickOk(what);
    }

    // Escape (as the options bind it), the quit question, Yes: back in the editor.
    void LeaveRound(const std::string& what)
    {
        for (bool down : {true, false}) {
            person.Then(what + ": Escape", [down] {
                return Platform::SendSyntheticKey(
                           static_cast<BYTE>(GetGameOptions().m_xKeyBindings.m_aiKeys[kActionExit]), down),
                       true;
            });
            person.Wait(2);
        }
        person.Click(what + ": Yes", []() -> const VZ_UI_Item* {
            auto* box = TopDialog<VZ_UI_MessageBox>();
            return box && std::u16string(box->GetText()) == GetUIString(kQuitQuestion) ? box->GetOkButton() : nullptr;
        });
        person.WaitFor("the editor after " + what, [this] { return InEditor(); });
    }
    // The editor shows, settled, in its Surface mode.
    bool InEditor() const
    {
        return game->GetStateMachine().GetTopState() == &game->GetCreateState() &&
               !game->GetStateMachine().IsFading() && game->GetCreateState().m_iMode == EDITOR_MODE_SURFACE;
    }
    // The template of the tee drawn first.
    const VZ_BaseTemplate* TeeTemplate() const
    {
        for (VZ_Line* line : game->GetCourse()->GetLines())
            if (line->GetTemplate() != nullptr &&
                Platform::WideCompareNoCase(line->GetTemplate()->GetName(), u"Tee") == 0)
                return line->GetTemplate();
        return nullptr;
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
    std::unique_ptr<Player> player;
    bool drawNext = false;
    int frames = 0;
};

// Runs a tool with its arguments (each quoted), its standard output in out; its exit code.
int RunTool(const std::string& command, std::string& out)
{
    out.clear();
    FILE* pipe = ::popen(("VZ_HEADLESS=1 " + command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(EditorRun, ANewHoleIsDrawnSavedPublishedAndPlayed)
{
    // From the main menu's Create page into the editor.
    person.WaitFor("the main menu", [this] { return MainMenuRow(*game, VZ_NewMainMenuDlg::kOpenCreate) != nullptr; });
    person.Wait(40);
    person.Click("Create", [this] { return MainMenuRow(*game, VZ_NewMainMenuDlg::kOpenCreate); });
    person.Wait(40);
    person.Click("Create Course", [this] { return MainMenuRow(*game, VZ_NewMainMenuDlg::kCreateCourse); });
    person.WaitFor("the editor", [this] { return InEditor(); });
    // Every hook the running editor needs is installed (the check on entering logs none).
    std::vector<std::u16string> emptyHooks{u"not checked"};
    person.Then("the editor's hooks", [this, &emptyHooks] { return emptyHooks = game->EmptyProgramHooks(true), true; });
    size_t linesAtStart = 0;
    person.Then("a new course",
                [this, &linesAtStart] { return linesAtStart = game->GetCourse()->GetLines().size(), true; });

    // "Test" on the new course before it has a hole: the author walks it all the same.
    MenuCommand("Test without a hole", EditorCmd::File, EditorCmd::Test);
    bool walkedNew = false;
    person.WaitFor("the walk on a course without a hole", [this] {
        Zorvik2GameModeController& round = game->GetRoundController();
        return round.IsBegun() && round.GetPhase() == RoundPhase::FirstPerson;
    });
    person.Then("walking the new course", [&walkedNew] { return walkedNew = true; });
    Look("editorrun_walk_new.png");
    LeaveRound("Test without a hole");

    // Close enough over the course's middle that the hole fills the screen.
    FlyTowards("down to the hole", VZ_Vector3(0.0f, 0.0f, 0.0f), 300.0f);
    Area("Tee", Ring(kTee, 12.0f, 9.0f), kTee);
    Area("Fairway", Ring(kFairway, 98.0f, 24.0f), kFairway);
    Area("Green", Ring(kGreen, 17.0f, 14.0f), kGreen);
    // The tee's template edited: a texture and both sounds picked, then Cancel leaves the
    // template as it was; picked again, "Save Changes" keeps them and rewrites its file.
    Surface teeBefore, cancelPicked, cancelled, savedPicked, saved;
    PopupCommand("the tee's template", kTee, EditorCourseCommands::EditTemplate, PopupCmd::EditMenu);
    person.Then("the tee as it was", [this, &teeBefore] { return teeBefore = Surface::Of(*TeeTemplate()), true; });
    EditTemplate("Rough.png", "Birds.wav", "Wind.wav", cancelPicked);
    ClickChildOf<VZ_UI_EditTemplateDlg>("Cancel", 6);
    person.WaitFor("the chooser again", [] { return TopDialog<VZ_UI_TemplateDlg>() != nullptr; });
    person.Then("cancelled", [this, &cancelled] { return cancelled = Surface::Of(*TeeTemplate()), true; });
    EditTemplate("Green.png", "Stream.wav", "Birds At Dusk.wav", savedPicked);
    Look("editorrun_template.png");
    ClickChildOf<VZ_UI_EditTemplateDlg>("Save Changes", 7);
    ClickOk("the chooser");
    person.WaitFor("the editor again", [] { return GetUIManager().GetTopDialog() == nullptr; });
    person.Then("saved", [this, &saved] { return saved = Surface::Of(*TeeTemplate()), true; });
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
            return Platform::SendSyntheticMouseMotion(static_cast<int>(knob->x), static_cast<int>(knob->y) - 12 * step,
                                                      0, 0),
                   true;
        });
        person.Wait(1);
    }
    person.Then("knob up", [knob] {
        return Platform::SendSyntheticMouseButton(0, false, static_cast<int>(knob->x), static_cast<int>(knob->y) - 48),
               true;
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

    // "Test": the author on foot on the course; Escape returns to the editor.
    MenuCommand("Test", EditorCmd::File, EditorCmd::Test);
    bool walked = false, backFromTest = false;
    person.WaitFor("the walk", [this] {
        Zorvik2GameModeController& round = game->GetRoundController();
        return game->GetStateMachine().GetTopState() != &game->GetCreateState() && round.IsBegun() &&
               round.GetPhase() == RoundPhase::FirstPerson;
    });
    person.Then("walking", [&walked] { return walked = true; });
    // W held: the view walks ahead over the ground; the mouse turns it.
    VZ_Vector3 eyeBefore{}, eyeAfter{};
    float ground = 0.0f, yawBefore = 0.0f, yawAfter = 0.0f;
    person.Then("the view before the walk", [this, &eyeBefore, &yawBefore] {
        eyeBefore = game->GetCamera()->GetPosition(), yawBefore = game->GetCamera()->m_fYaw;
        return true;
    });
    Key("W down", Platform::DIK_W, true);
    person.Wait(60);
    Key("W up", Platform::DIK_W, false);
    person.Then("the mouse turns", [] { return Platform::SendSyntheticMouseMotion(420, 300, 60, 0), true; });
    person.Wait(4);
    person.Then("the view after the walk", [this, &eyeAfter, &yawAfter, &ground] {
        eyeAfter = game->GetCamera()->GetPosition(), yawAfter = game->GetCamera()->m_fYaw;
        const VZ_QTNode* terrain = game->GetCourse()->GetTerrain();
        ground = terrain ? terrain->GetHeight(eyeAfter.x, eyeAfter.z) : 0.0f;
        return true;
    });
    Look("editorrun_walk.png");
    LeaveRound("Test");
    person.Then("back from Test",
                [this, &backFromTest] { return backFromTest = !game->GetRoundController().IsBegun(), true; });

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
    std::u16string panelName;
    int swingType = -1;
    person.Then("the ball", [this, &ball, &hole, &panelName, &swingType] {
        Zorvik2GameModeController& round = game->GetRoundController();
        swingType = round.GetCurrentGolfer()->Profile.Personal.SwingType;
        hole = round.World().VGetCurrentHoleNumber();
        if (const VZ_GolfBall* golfBall = round.GetCurrentGolfer()->GetBall()) ball = golfBall->GetPosition();
        if (auto* hud = dynamic_cast<VZ_HUD*>(game->GetHUD())) {
            VZ_UI_HudPlayerInfo::Lines lines;
            hud->GetShow().playerInfo.BuildLines(&lines);
            panelName = lines.name;
        }
        return true;
    });
    Look("editorrun_tee.png");
    // Hole 1 played with the meter as a person times it, until the ball drops or a few strokes.
    int strokes = 0, holedAfter = 0;
    auto shotsBefore = std::make_shared<int>(0);
    for (int stroke = 1; stroke <= kMostStrokes; ++stroke) {
        if (stroke > 1) ClickThroughToAddress(person, game);
        person.Then("a stroke", [this, stroke, &strokes, &holedAfter, shotsBefore] {
            Zorvik2GameModeController& round = game->GetRoundController();
            const VZ_Golfer& golfer = *round.GetCurrentGolfer();
            if (holedAfter != 0) return true;
            // Back on the tee with no stroke taken: the last one holed out.
            if (stroke > 1 && golfer.ShotsTaken < *shotsBefore) {
                holedAfter = strokes;
                return true;
            }
            if (!player) player = std::make_unique<Player>(*game);
            if (round.GetPhase() == RoundPhase::Shot) {
                player->Reset();
                strokes = stroke;
                *shotsBefore = golfer.ShotsTaken;
                return true;
            }
            if (HumanAtAddress(*game)) player->Swing(golfer);
            return false;
        });
    }
    Look("editorrun_played.png");
    LeaveRound("Play");
    bool backFromPlay = false;
    person.Then("back from Play",
                [this, &backFromPlay] { return backFromPlay = !game->GetRoundController().IsBegun(), true; });
    // File -> Quit after the walk and the round: the main menu, not the round again.
    MenuCommand("Quit", EditorCmd::File, EditorCmd::Quit);
    bool quitToMenu = false;
    person.WaitFor("the main menu after Quit",
                   [this] { return MainMenuRow(*game, VZ_NewMainMenuDlg::kOpenCreate) != nullptr; });
    person.Then("no round", [this, &quitToMenu] { return quitToMenu = !game->GetRoundController().IsBegun(), true; });

    ASSERT_TRUE(Run());
    ASSERT_TRUE(person.Done()) << "waiting on " << person.Waiting();
    EXPECT_LE(linesAtStart, 1u) << "a new course: its boundary alone";
    EXPECT_EQ(emptyHooks, std::vector<std::u16string>{});
    EXPECT_EQ(cancelPicked, (Surface{u"Rough.png", u"Birds.wav", u"Wind.wav"})) << "the editor's working copy";
    EXPECT_EQ(cancelled, teeBefore) << "Cancel leaves the template as it was";
    EXPECT_EQ(savedPicked, (Surface{u"Green.png", u"Stream.wav", u"Birds At Dusk.wav"}));
    EXPECT_EQ(saved, savedPicked) << "Save Changes keeps what was picked";
    EXPECT_GT(raised - flat, 1.0f) << "the slider raised the green";
    EXPECT_NEAR(undone, flat, 1e-3f);
    EXPECT_NEAR(redone, raised, 1e-3f);
    EXPECT_TRUE(walked);
    EXPECT_TRUE(walkedNew) << "a course without a hole is walked";
    EXPECT_TRUE(backFromTest) << "Escape leaves the walk for the editor";
    const float walkedFar = std::hypot(eyeAfter.x - eyeBefore.x, eyeAfter.z - eyeBefore.z);
    EXPECT_GT(walkedFar, 1.0f) << "W walks the view ahead";
    EXPECT_LT(walkedFar, 20.0f);
    EXPECT_NEAR(eyeAfter.y - ground, 1.7f, 0.1f) << "at the eyes of someone standing on the ground";
    EXPECT_GT(std::abs(yawAfter - yawBefore), 0.01f) << "the mouse turns the view";
    EXPECT_EQ(hole, 1);
    // The default player plays, as read from his file (his name, his two-click meter).
    EXPECT_EQ(panelName.substr(0, 8), u"Player 1");
    EXPECT_EQ(swingType, 0);
    EXPECT_GE(strokes, 1);
    EXPECT_TRUE(backFromPlay) << "Play returns to the editor";
    EXPECT_TRUE(quitToMenu) << "Quit leaves the editor for the main menu";
    EXPECT_NEAR(ball.x, kTee.x, 10.0f) << "the ball on the new tee";
    EXPECT_NEAR(ball.z, kTee.z, 8.0f);
    AppTest::StopApplication(app);

    // "Save Changes" rewrote the tee's template file with what was picked.
    std::ifstream teeFile(Folder() + "/Templates/Golf/Tee.XML");
    const std::string tee{std::istreambuf_iterator<char>(teeFile), std::istreambuf_iterator<char>()};
    EXPECT_NE(tee.find(">Green.png</Texture>"), std::string::npos) << tee;
    EXPECT_NE(tee.find(">Stream.wav</CollisionSound>"), std::string::npos) << tee;

    // Both files as the course tool reads them: hole 1 with its par, length, tee and pin.
    const std::string courses = Folder() + "/Courses/";
    for (const char* file : {"Run Links.VJ2", "Run Links.VJP"}) {
        std::string info;
        ASSERT_EQ(RunTool(std::string("'") + VZ_COURSE_TOOL + "' info '" + courses + file + "'", info), 0) << file;
        std::smatch hole1;
        ASSERT_TRUE(std::regex_search(info, hole1, std::regex("hole 1: par (\\d), length ([0-9.]+) m, tees 1, pins 1")))
            << file << "\n"
            << info;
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
