// The areas of a course and their vegetation shaped in the course editor by a person at the
// screen (a scripted run acted on only through input events at the platform boundary), on a
// copy of the sample course loaded from the editor's File menu: beside the first hole a "Forest"
// stroke of trees, a "Forest 2D" stroke of bushes sized through "Dimensions" and a "Grass
// Objects" stroke of wild flowers; the "Grass Objects" dialog of the rough bank by the pond with
// reeds, previewed, then OK; a border on the second fairway and a blend on its bunker; the first green turned 30
// degrees and its texture scaled; F5 saves. The course loaded again holds the same objects, and a play start scatters
// the bank's reeds where the preview showed them.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "course/VZ_Course2.h"
#include "courseeditor/dialogs/VZ_UI_ObjScaleDlg.h"
#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"
#include "courseeditor/state/VZ_EditorMenus.h"
#include "courseeditor/shell/VZ_GameStateCreate.h"
#include "courseeditor/vegetation/VZ_UI_ForestDlg.h"
#include "courseeditor/vegetation/VZ_UI_GrassDialogs.h"
#include "courseeditor/vegetation/VZ_UI_TextureRotScale.h"
#include "features/VZ_GrassObj3D.h"
#include "features/VZ_Line.h"
#include "features/VZ_Obj3D.h"
#include "foundation/VZ_EntityRegistry.h"
#include "platform/VZPlatformText.h"
#include "platform/framework/VZFramework.h"
#include "platform/VZTestFolders.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "render/VZ_Obj2D.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/requesters/VZ_UI_ListBoxDlg.h"
#include "ui/requesters/VZ_UI_NumberRequester.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"
#include "ui/widgets/VZ_UI_SliderBar.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;
using AppTest::ClickThroughToAddress;
using AppTest::FileRequester;
using AppTest::MainMenuRow;
using AppTest::Person;
using AppTest::ScreenSpot;

constexpr uint32_t kSeed = 20261215u;
constexpr int kMaxFrames = 60 * 60 * 3;
// Only the frames the person looks at are drawn: a scripted run plays and shows the same however
// often it draws.
constexpr int kDrawEvery = 0;

// The sample course's first hole: the tee at the west, the pond, the green at the east; the
// second hole's fairway to the north-east.
const VZ_Vector3 kHoleOne{-715.0f, 0.0f, -300.0f};
// The rough bank between the pond and the green.
const VZ_Vector3 kBank{-652.0f, 0.0f, -332.0f};
const VZ_Vector3 kGreen{-636.0f, 0.0f, -296.0f};  // off the pin
const VZ_Vector3 kForest{-680.0f, 0.0f, -248.0f};
const VZ_Vector3 kBushes{-712.0f, 0.0f, -264.0f};  // before the trees, in the tee's view
const VZ_Vector3 kFlowers{-772.0f, 0.0f, -333.0f};
const VZ_Vector3 kFairway{-430.0f, 0.0f, -150.0f};
const VZ_Vector3 kBunker{-360.0f, 0.0f, -120.0f};

// Most of a turn round the centre (a stroke that closes on itself loses the loop).
std::vector<VZ_Vector3> Ring(const VZ_Vector3& centre, float rx, float rz)
{
    std::vector<VZ_Vector3> points;
    for (int i = 0; i <= 22; ++i)
        points.push_back(centre + VZ_Vector3(rx * std::cos(i * 0.2618f), 0.0f, rz * std::sin(i * 0.2618f)));
    return points;
}

template <class T> T* Top()
{
    const std::vector<VZ_UI_Item*>& modal = GetUIManager().GetModalStack();
    return modal.empty() ? nullptr : dynamic_cast<T*>(modal.front());
}

// The row of a list that reads that text.
bool RowReading(const VZ_UI_ListBox& list, const std::u16string& text, ScreenSpot& spot)
{
    for (size_t i = 0; i < list.GetRowCount(); ++i) {
        const VZ_UI_ListBoxElement* row = list.GetRow(i);
        if (Platform::WideCompareNoCase(row->GetText(), text.c_str()) != 0) continue;
        const float h = row->VGetHeight();
        spot = {list.x, list.y + list.MarginY() + static_cast<float>(i) * h, list.w * 0.6f, h};
        return true;
    }
    return false;
}

// One placed thing as the course holds it: its kind, where it stands, its size and turn.
using Placed = std::tuple<int, int, int, int, int>;
Placed Describe(int kind, const VZ_Vector3& at, float size, float yaw)
{
    const auto r = [](float v, float unit) { return static_cast<int>(std::lround(v / unit)); };
    return {kind, r(at.x, 0.01f), r(at.z, 0.01f), r(size, 0.001f), r(yaw, 0.001f)};
}

// Trees (kind 1), 2D objects (2), grass objects of no line (3), other placed models (4); with
// owner, only the grass objects of that line (kind 5).
std::vector<Placed> PlacedOn(VZ_Course2& course, const VZ_Line* owner = nullptr)
{
    std::vector<Placed> out;
    for (VZ_Entity* e : course.GetRegistry()->GetEntities()) {
        if (auto* o2 = dynamic_cast<VZ_Obj2D*>(e)) {
            if (owner == nullptr) out.push_back(Describe(2, o2->GetPosition(), o2->GetScale().y, 0.0f));
            continue;
        }
        auto* p = dynamic_cast<VZ_PlacedEntity*>(e);
        if (p == nullptr) continue;
        const bool grass = dynamic_cast<VZ_GrassObj3D*>(e) != nullptr || p->m_pxOwnerLine != nullptr;
        if (owner != nullptr) {
            if (grass && p->m_pxOwnerLine == owner)
                out.push_back(Describe(5, p->GetPosition(), p->GetScale().x, p->GetRotationAngles().y));
            continue;
        }
        if (grass && p->m_pxOwnerLine != nullptr) continue;  // made again from the line at play start
        const int kind = dynamic_cast<SpeedTreeInstance*>(e) ? 1 : grass ? 3 : 4;
        out.push_back(Describe(kind, p->GetPosition(), p->GetScale().x, p->GetRotationAngles().y));
    }
    std::sort(out.begin(), out.end());
    return out;
}

int CountKind(const std::vector<Placed>& placed, int kind)
{
    return static_cast<int>(
        std::count_if(placed.begin(), placed.end(), [kind](const Placed& p) { return std::get<0>(p) == kind; }));
}

class EditorAreas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.IsMade());
        // "Courses" is a real folder, so what the editor saves stays in the scratch; the copy of
        // the sample course is a file of its own, not a link into the build.
        AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys", "Courses", "Objects"});
        fs::copy_file(fs::path(VZ_GAME_DIR) / "Courses" / "Sample Links.VJ2",
                      fs::path(Folder()) / "Courses" / "Areas Links.VJ2");
        // The objects chooser lists the placed objects' folder; the trees live in the tree
        // engine's ("Sys/Objects/Trees"), so they are offered here under the same name.
        const fs::path trees = fs::path(VZ_GAME_DIR) / "Sys" / "Objects" / "Trees";
        if (!fs::exists(fs::path(Folder()) / "Objects" / "Trees"))
            fs::create_directory_symlink(trees, fs::path(Folder()) / "Objects" / "Trees");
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
    void MouseAside()
    {
        person.Then("the mouse aside", [] { return Platform::SendSyntheticMouseMotion(8, 8, 0, 0), true; });
        person.Wait(4);
    }
    void MenuCommand(const char* what, int menu, int command)
    {
        AppTest::MenuCommand(person, game, what, menu, command);
    }
    static const VZ_UI_MenuItem* Visible(const VZ_UI_MenuItem* item) { return AppTest::Visible(item); }
    static bool OnScreen(const VZ_Vector3& at, ScreenSpot& spot) { return AppTest::GroundOnScreen(at, spot); }
    // The right button on the ground point, then the popup's rows.
    void PopupCommand(const char* what, VZ_Vector3 at, int command, int submenu = PopupCmd::EditMenu)
    {
        AppTest::PopupCommand(person, what, at, command, submenu);
    }
    // Space held while the mouse follows the ground points, then let go.
    void Stroke(const char* what, const std::vector<VZ_Vector3>& points) { AppTest::Stroke(person, what, points); }
    // The spline type requester's row of that kind, double-clicked.
    void ChooseKind(const char* kind)
    {
        auto spot = std::make_shared<ScreenSpot>();
        person.Click(
            kind,
            [spot, kind]() -> const ScreenSpot* {
                auto* requester = Top<VZ_UI_ListBoxDlg>();
                return requester && RowReading(*requester->GetList(), Platform::ToUtf16(kind), *spot) ? spot.get()
                                                                                                      : nullptr;
            },
            2);
    }
    // In the file chooser on top: into the folder when one is given, then the file, each
    // double-clicked (the file's double-click answers the chooser).
    void ChooseFile(const char* what, const char* folder, const char* file)
    {
        auto spot = std::make_shared<ScreenSpot>();
        const auto Row = [spot](const char* text) {
            return [spot, text]() -> const ScreenSpot* {
                const VZ_UI_FileRequester* chooser = FileRequester();
                return chooser && RowReading(*chooser->GetList(), Platform::ToUtf16(text), *spot) ? spot.get()
                                                                                                  : nullptr;
            };
        };
        if (folder != nullptr) person.Click(std::string(what) + ": the folder", Row(folder), 2);
        person.Click(std::string(what) + ": the file", Row(file), 2);
    }
    void ClickOk(const char* what) { AppTest::ClickOk(person, what); }
    // A slider of the dialog on top bound to the record it picks, clicked on its track near
    // one end (a big step that way), the given number of times.
    template <class Dialog> void StepSlider(const char* what, VZ_UI_SliderValue* (*record)(Dialog&), bool up, int times)
    {
        auto spot = std::make_shared<ScreenSpot>();
        for (int i = 0; i < times; ++i)
            person.Click(what, [spot, record, up]() -> const ScreenSpot* {
                Dialog* dialog = Top<Dialog>();
                if (dialog == nullptr) return nullptr;
                for (size_t c = 0; c < dialog->GetChildCount(); ++c) {
                    auto* slider = dynamic_cast<VZ_UI_SliderBar*>(dialog->GetChild(c));
                    if (slider == nullptr || slider->bound != record(*dialog)) continue;
                    float track[4];
                    slider->GetTrackRect(track);
                    *spot = {up ? track[0] + track[2] - 4.0f : track[0] + 4.0f, track[1], 0.0f, track[3]};
                    return spot.get();
                }
                return nullptr;
            });
    }
    // Arrows, Q and A held towards the point above the ground (Shift while far) until the
    // camera stands within a few metres of it; each key pressed and let go only as that changes.
    void FlyTo(const char* what, const VZ_Vector3& ground, float height)
    {
        auto held = std::make_shared<std::array<bool, 7>>();
        auto last = std::make_shared<VZ_Vector3>();
        person.Then(what, [this, ground, height, held, last] {
            const VZ_Camera* camera = VZ_Camera::GetCurrent();
            const VZ_Vector3 to = VZ_Vector3(ground.x, GroundAt(ground) + height, ground.z) - camera->GetPosition();
            const float forward = DotVector3(to, camera->GetForward()), up = DotVector3(to, camera->GetUp()),
                        right = DotVector3(to, camera->GetRight());
            const float near = 3.0f;
            const std::pair<BYTE, bool> keys[7] = {{Platform::DIK_LSHIFT, to.Length() > 150.0f},
                                                   {Platform::DIK_UP, forward > near},
                                                   {Platform::DIK_DOWN, forward < -near},
                                                   {Platform::DIK_Q, up > near},
                                                   {Platform::DIK_A, up < -near},
                                                   {Platform::DIK_RIGHT, right > near},
                                                   {Platform::DIK_LEFT, right < -near}};
            bool any = false;
            for (size_t i = 0; i < 7; ++i) {
                if ((*held)[i] != keys[i].second) Platform::SendSyntheticKey(keys[i].first, keys[i].second);
                (*held)[i] = keys[i].second;
                any = any || (i > 0 && keys[i].second);
            }
            // Settled: nothing wanted and the camera standing still.
            const bool still = (camera->GetPosition() - *last).Length() < 0.01f;
            *last = camera->GetPosition();
            return !any && still;
        });
        person.Wait(4);
    }
    float GroundAt(const VZ_Vector3& at) const
    {
        const VZ_QTNode* terrain = game->GetCourse()->GetTerrain();
        return terrain ? terrain->GetHeight(at.x, at.z) : 0.0f;
    }
    VZ_Course2& Course() { return *game->GetCourse(); }
    // The area line the person gave reeds.
    VZ_Line* ReedLine()
    {
        for (VZ_Line* line : Course().GetLines())
            if (line->m_iGrassObjectsEnabled &&
                Platform::WideCompareNoCase(line->m_szGrassObjectPath, u"Grass\\Reeds.VQ2") == 0)
                return line;
        return nullptr;
    }
    std::string Folder() const { return scratch.Path(); }

    TestSupport::ScopedTempFolder scratch{"vz-app-editorareas"};
    std::unique_ptr<Zorvik2GameApplication> app;
    Zorvik2GameApplication* game = nullptr;
    Person person;
    bool drawNext = false;
    int frames = 0;
};

VZ_UI_SliderValue* MinimumSpacing(VZ_UI_ForestDlg& d)
{
    return &d.m_axRecords[2];
}
VZ_UI_SliderValue* GrassMaximumSpacing(VZ_UI_GrassObjsDlg& d)
{
    return &d.m_axRecords[3];
}
VZ_UI_SliderValue* ObjectHeight(VZ_UI_Obj2DScaleDlg& d)
{
    return &d.m_axRecords[1];
}
VZ_UI_SliderValue* TextureScale(VZ_UI_TextureRotScale& d)
{
    return &d.m_xScale;
}

TEST_F(EditorAreas, VegetationAndAreasShapedSavedLoadedAndPlayed)
{
    // Into the editor, then the copy of the sample course from the File menu.
    AppTest::OpenEditorOnNewCourse(person, game);
    MenuCommand("Load", EditorCmd::File, EditorCmd::Load);
    ChooseFile("Load", nullptr, "Areas Links.VJ2");
    person.WaitFor("the sample course",
                   [this] { return Course().GetLines().size() > 20 && GetUIManager().GetModalStack().empty(); });
    std::vector<Placed> before;
    person.Then("what stands at the start", [this, &before] { return before = PlacedOn(Course()), true; });

    // Over the first hole: trees north of its line with pictured bushes before them, flowers by
    // the tee.
    FlyTo("over the first hole", kHoleOne, 240.0f);
    Stroke("the forest's stroke", Ring(kForest, 60.0f, 12.0f));
    ChooseKind("Forest");
    ChooseFile("the oaks", "Trees", "OAK.VZM");
    // A wood rather than rows: the shortest spacing under the longest.
    StepSlider<VZ_UI_ForestDlg>("Minimum Spacing", &MinimumSpacing, false, 1);
    ClickOk("Forest");

    Stroke("the bushes' stroke", Ring(kBushes, 42.0f, 7.0f));
    ChooseKind("Forest 2D");
    ChooseFile("the bushes", nullptr, "Bush 2D.PNG");
    person.Click("Dimensions", []() -> const VZ_UI_Item* {
        return Top<VZ_UI_ForestDlg>() ? Top<VZ_UI_ForestDlg>()->GetDimensionsButton() : nullptr;
    });
    // Uniform from the start (10 by 10): 4 m smaller both ways.
    StepSlider<VZ_UI_Obj2DScaleDlg>("the height", &ObjectHeight, false, 4);
    Look("editorareas_dimensions.png");
    float bushSize = 0.0f;
    person.Then("the bushes' size", [&bushSize] {
        auto* scale = Top<VZ_UI_Obj2DScaleDlg>();
        return scale && (bushSize = scale->m_axRecords[0].value, true);
    });
    ClickOk("Dimensions");
    VZ_Vector3 template2D{};
    person.Then("the picture's size", [&template2D] {
        auto* forest = Top<VZ_UI_ForestDlg>();
        return forest && forest->GetObject2D() && (template2D = forest->GetObject2D()->GetScale(), true);
    });
    ClickOk("Forest 2D");

    Stroke("the flowers' stroke", Ring(kFlowers, 16.0f, 7.0f));
    ChooseKind("Grass Objects");
    ChooseFile("the flowers", "Grass", "Wild Flowers.VQ2");
    ClickOk("Grass Objects");
    MouseAside();
    std::vector<Placed> filled;
    person.Then("the fills", [this, &filled] { return filled = PlacedOn(Course()), true; });
    Look("editorareas_plan.png");

    // The bank's reeds: enabled, chosen, previewed (the course in view), then OK.
    PopupCommand("the bank's Grass Objects", kBank, PopupCmd::GrassObjects);
    person.WaitFor("the grass objects dialog", [] { return Top<VZ_UI_GrassObjsDlg>() != nullptr; });
    person.Click("Enabled", []() -> const VZ_UI_Item* {
        auto* d = Top<VZ_UI_GrassObjsDlg>();
        for (size_t c = 0; d != nullptr && c < d->GetChildCount(); ++c)
            if (auto* tick = dynamic_cast<VZ_UI_TickItem*>(d->GetChild(c))) return tick;
        return nullptr;
    });
    person.Click("Change", []() -> const VZ_UI_Item* {
        auto* d = Top<VZ_UI_GrassObjsDlg>();
        return d && !d->GetSwitchedItems().empty() ? d->GetSwitchedItems().front() : nullptr;
    });
    ChooseFile("the reeds", "Grass", "Reeds.VQ2");
    person.WaitFor("the reeds chosen",
                   [] { return Top<VZ_UI_GrassObjsDlg>() && Top<VZ_UI_GrassObjsDlg>()->GetModel(); });
    // Sparser than the tufts' default: up to ten reeds' sizes apart.
    StepSlider<VZ_UI_GrassObjsDlg>("Maximum Spacing", &GrassMaximumSpacing, true, 1);
    Look("editorareas_grass_objects_dialog.png");
    person.Click("Preview", []() -> const VZ_UI_Item* {
        auto* d = Top<VZ_UI_GrassObjsDlg>();
        return d && !d->GetSwitchedItems().empty() ? d->GetSwitchedItems().back() : nullptr;
    });
    person.WaitFor("the preview", [] { return Top<VZ_UI_PreviewGrassObjsDlg>() != nullptr; });
    VZ_Line* bank = nullptr;
    std::vector<Placed> previewed, afterPreview;
    person.Then("the reeds previewed", [this, &bank, &previewed] {
        for (VZ_Line* line : Course().GetLines())
            if (!PlacedOn(Course(), line).empty()) bank = line;
        if (bank != nullptr) previewed = PlacedOn(Course(), bank);
        return bank != nullptr;
    });
    Look("editorareas_reeds_preview.png");
    Tap("Escape", Platform::DIK_ESCAPE);
    person.WaitFor("back in the dialog", [] { return Top<VZ_UI_GrassObjsDlg>() != nullptr; });
    person.Then("the preview gone", [this, &bank, &afterPreview] {
        return afterPreview = bank ? PlacedOn(Course(), bank) : afterPreview, true;
    });
    ClickOk("Grass Objects");
    person.WaitFor("the dialog closed", [] { return GetUIManager().GetModalStack().empty(); });

    // The second fairway: a border, and a blend on its bunker.
    size_t linesBefore = 0, linesAfter = 0;
    FlyTo("over the second fairway", kFairway, 200.0f);
    person.Then("the lines", [this, &linesBefore] { return linesBefore = Course().GetLines().size(), true; });
    PopupCommand("Add Border", kFairway, PopupCmd::AddBorder);
    // The fairway has its soft edge already (one blend a line); the bunker beside it gets one.
    PopupCommand("Add Blend", kBunker, PopupCmd::AddBlend);
    person.Then("the lines added", [this, &linesAfter] { return linesAfter = Course().GetLines().size(), true; });

    // The first green turned 30 degrees, its texture scaled.
    FlyTo("over the first green", kGreen, 110.0f);
    PopupCommand("Rotate", kGreen, PopupCmd::RotateLine);
    person.Click("the angle", []() -> const VZ_UI_Item* {
        return Top<VZ_UI_NumberRequester>() ? Top<VZ_UI_NumberRequester>()->GetEditBox() : nullptr;
    });
    person.Then("the angle", [] {
        return Top<VZ_UI_NumberRequester>() && (Top<VZ_UI_NumberRequester>()->GetEditBox()->VSetText(u""), true);
    });
    person.Type("30");
    ClickOk("Rotate");
    std::vector<float> scalesBefore, scalesAfter, scalesReloaded;
    const auto Scales = [this] {
        std::vector<float> scales;
        for (VZ_Line* line : Course().GetLines()) scales.push_back(line->m_fTextureScale);
        return scales;
    };
    person.Then("the textures' scales", [&scalesBefore, Scales] { return scalesBefore = Scales(), true; });
    PopupCommand("Rotate And Scale Texture", kGreen, PopupCmd::RotateScaleTexture);
    StepSlider<VZ_UI_TextureRotScale>("the texture's scale", &TextureScale, true, 1);
    Look("editorareas_texture_dialog.png");
    ClickOk("Rotate And Scale Texture");
    person.Then("the textures' scales", [&scalesAfter, Scales] { return scalesAfter = Scales(), true; });
    MouseAside();

    // F5 saves the named course in place; what stands is read, the course loaded again and
    // read again.
    const std::string copy = Folder() + "/Courses/Areas Links.VJ2";
    auto copied = std::make_shared<fs::file_time_type>();
    person.Then("the copy as it was", [copy, copied] { return *copied = fs::last_write_time(copy), true; });
    Tap("F5", Platform::DIK_F5);
    person.WaitFor("saved", [copy, copied] {
        return fs::last_write_time(copy) != *copied && GetUIManager().GetModalStack().empty();
    });
    std::vector<Placed> saved, reloaded;
    person.Then("what was saved", [this, &saved] { return saved = PlacedOn(Course()), true; });
    MenuCommand("Load", EditorCmd::File, EditorCmd::Load);
    ChooseFile("Load", nullptr, "Areas Links.VJ2");
    // The load runs as the requester closes.
    person.WaitFor("the course again", [] { return GetUIManager().GetModalStack().empty(); });
    person.Then("what was loaded", [this, &reloaded] { return reloaded = PlacedOn(Course()), true; });
    bool reedsKept = false;
    person.Then("the stored lines", [this, &reedsKept, &scalesReloaded, Scales] {
        scalesReloaded = Scales();
        reedsKept = ReedLine() != nullptr;
        return true;
    });

    // Play from the first tee: the reeds where the preview put them.
    person.Then("the player chosen", [] {
        Platform::WideCopy(GetGameOptions().m_szDefaultPlayer, VZ_GameOptions::kTextLength, u"Player 1");
        return true;
    });
    MenuCommand("Play", EditorCmd::File, EditorCmd::Play);
    ClickThroughToAddress(person, game);
    person.Wait(20);
    std::vector<Placed> played;
    person.Then("the reeds at play", [this, &played] {
        if (VZ_Line* line = ReedLine()) played = PlacedOn(Course(), line);
        return true;
    });
    Look("editorareas_tee.png");

    ASSERT_TRUE(Run());
    ASSERT_TRUE(person.Done()) << "waiting on " << person.Waiting();

    // The fills: trees, 2D bushes of the size "Dimensions" gave, flowers as grass objects.
    EXPECT_GT(CountKind(filled, 1) - CountKind(before, 1), 10) << "the oaks";
    EXPECT_GE(CountKind(filled, 2) - CountKind(before, 2), 1) << "the bushes";
    EXPECT_GT(CountKind(filled, 3) - CountKind(before, 3), 10) << "the flowers";
    EXPECT_NEAR(bushSize, 6.0f, 1e-3f);
    EXPECT_NEAR(template2D.x, 6.0f, 1e-3f);
    EXPECT_NEAR(template2D.y, 6.0f, 1e-3f);
    for (const Placed& p : filled)
        if (std::get<0>(p) == 2 && std::find(before.begin(), before.end(), p) == before.end()) {
            EXPECT_GE(std::get<3>(p), 4500) << "a bush's height: the chosen 6 m times 0.75 to 1.25";
            EXPECT_LE(std::get<3>(p), 7500);
        }
    // The preview placed reeds on the bank's line and took exactly those away.
    ASSERT_NE(bank, nullptr);
    EXPECT_GT(previewed.size(), 5u);
    EXPECT_TRUE(afterPreview.empty());
    EXPECT_EQ(linesAfter, linesBefore + 2) << "a border and a blend";
    // One line's texture scale changed (the green's), by the slider's big step; kept on saving.
    ASSERT_EQ(scalesAfter.size(), scalesBefore.size());
    int changed = 0;
    for (size_t i = 0; i < scalesAfter.size(); ++i) changed += scalesAfter[i] != scalesBefore[i] ? 1 : 0;
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(scalesReloaded, scalesAfter);
    // Saved and loaded again: the same trees, pictures and objects; the bank keeps its reeds.
    EXPECT_EQ(saved, filled);
    EXPECT_EQ(reloaded, saved);
    EXPECT_TRUE(reedsKept);
    // The play start scatters the reeds exactly where the preview showed them.
    EXPECT_EQ(played, previewed);
}

}  // namespace
}  // namespace VZR
