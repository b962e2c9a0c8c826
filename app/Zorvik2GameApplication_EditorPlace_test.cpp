// Things placed on the sample course in the course editor by a person at the screen (a scripted
// run acted on only through input events at the platform boundary): F2 gives key 1 a tree and
// key 2 the bench, both let go over the ground; "Add Object" a sign; the sign and the bench taken
// as a group, duplicated and carried; every tree of the one model deleted and brought back by
// Undo; a goose made a moving object with a path drawn round it; a particle system; F5 saves. The
// course tool reads the file and the editor loads it again with every object as it was.
#include <algorithm>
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
#include "courseeditor/dialogs/VZ_UI_MovingEntityPathDlgs.h"
#include "courseeditor/dialogs/VZ_UI_ObjectPreview.h"
#include "courseeditor/dialogs/VZ_UI_ParticleSystemsDlg.h"
#include "courseeditor/hotkeys/VZ_UI_HotKeyDlg.h"
#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"
#include "courseeditor/state/VZ_EditorMenus.h"
#include "courseeditor/shell/VZ_GameStateCreate.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_MovingEntity.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_PlacedEntity.h"
#include "features/VZ_PlacedPS.h"
#include "foundation/VZ_EntityRegistry.h"
#include "platform/VZPlatformText.h"
#include "platform/framework/VZFramework.h"
#include "platform/VZTestFolders.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;
using AppTest::MainMenuRow;
using AppTest::Person;
using AppTest::ScreenSpot;

constexpr uint32_t kSeed = 20261216u;
constexpr int kMaxFrames = 60 * 60;
// Only the frames the person looks at are drawn: a scripted run plays the same however often
// it draws, and none of these frames shows the shot meter, which fades in over drawn frames.
constexpr int kDrawEvery = 0;
constexpr const char* kCourse = "Sample Links";
constexpr const char* kTree = "Trees\\PINE.VZM";
constexpr const char* kTreeFile = "PINE.VZM";

// Where things go, as fractions of the screen (the camera looks down on open ground).
struct Spot {
    float fx, fy;
};
constexpr Spot kTreeSpot{0.38f, 0.42f}, kBenchSpot{0.50f, 0.42f}, kSignSpot{0.62f, 0.42f}, kCarryTo{0.56f, 0.62f},
    kGooseSpot{0.40f, 0.70f}, kSmokeSpot{0.66f, 0.72f};

// A placed thing as the person left it.
struct Placed {
    INT kind = -1;
    std::u16string name;
    VZ_Vector3 position, scale, turn;
};

std::u16string Upper(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

Placed Describe(VZ_Entity* entity)
{
    Placed placed;
    placed.kind = PlacedKindOf(entity);
    if (auto* p = dynamic_cast<VZ_PlacedEntity*>(entity)) {
        placed.position = p->GetPosition();
        placed.scale = p->GetScale();
        placed.turn = p->GetRotationAngles();
        if (const WCHAR* name = p->GetName()) placed.name = Upper(name);
        if (auto* moving = dynamic_cast<VZ_MovingEntity*>(entity); moving && moving->GetModelObject())
            if (const WCHAR* name = moving->GetModelObject()->GetName()) placed.name = Upper(name);
    }
    return placed;
}

// The course's placed things: trees, objects, moving objects and particle systems.
std::vector<VZ_Entity*> PlacedThings(VZ_Course2* course)
{
    std::vector<VZ_Entity*> found;
    VZ_EntityRegistry* placed = course ? course->GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false) : nullptr;
    if (placed == nullptr) return found;
    for (VZ_Entity* entity : placed->GetEntities()) {
        const INT kind = PlacedKindOf(entity);
        if (kind == PLACED_OBJ3D || kind == PLACED_TREE || kind == PLACED_MOVING_ENTITY ||
            kind == PLACED_PARTICLE_SYSTEM)
            found.push_back(entity);
    }
    return found;
}

size_t CountNamed(VZ_Course2* course, const std::u16string& name)
{
    size_t n = 0;
    for (VZ_Entity* entity : PlacedThings(course)) n += Describe(entity).name == name;
    return n;
}

class EditorPlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.IsMade());
        AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys", "Courses"});
        // The course the editor saves over is a copy, never the build's own.
        const fs::path course = Folder() + "/Courses/" + kCourse + ".VJ2";
        fs::remove(course);
        fs::copy_file(fs::path(VZ_GAME_DIR) / "Courses" / (std::string(kCourse) + ".VJ2"), course);
        ASSERT_TRUE(AppTest::SavePlayerOne(scratch.Path(), 0));
    }
    void TearDown() override { AppTest::StopApplication(run.app); }

    bool Run() { return run.Run(scratch.Path(), kSeed, kMaxFrames, kDrawEvery); }
    void Look(const char* frame) { run.Look(frame); }
    VZ_Course2* Course() const { return game->GetCourse(); }
    VZ_GameStateCreate& Editor() const { return game->GetCreateState(); }
    std::string Folder() const { return scratch.Path(); }

    // ---- What a person does --------------------------------------------------------------------
    void Key(const char* what, BYTE key, bool down) { AppTest::Key(person, what, key, down); }
    void Tap(const char* what, BYTE key) { AppTest::Tap(person, what, key); }
    static ScreenSpot At(Spot spot)
    {
        const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
        return {spot.fx * static_cast<float>(screen.Width), spot.fy * static_cast<float>(screen.Height), 0.0f, 0.0f};
    }
    static bool OnScreen(const VZ_Vector3& at, ScreenSpot& spot)
    {
        VZ_Vector3 screen{};
        if (!VZ_Camera::GetCurrent()->WorldToScreen(at, &screen)) return false;
        spot = {screen.x, screen.y, 0.0f, 0.0f};
        return true;
    }
    void MouseTo(const char* what, Spot spot)
    {
        person.Then(what, [spot] {
            const ScreenSpot at = At(spot);
            return Platform::SendSyntheticMouseMotion(static_cast<int>(at.x), static_cast<int>(at.y), 0, 0), true;
        });
        person.Wait(3);
    }
    // A click (button 0 the left, 1 the right) on the screen spot or on a placed thing.
    void ClickAt(const char* what, Spot spot, int button = 0)
    {
        auto at = std::make_shared<ScreenSpot>();
        person.Click(
            what, [spot, at] { return *at = At(spot), at.get(); }, 1, button);
    }
    void ClickOn(const char* what, VZ_Entity** entity, int button = 0)
    {
        auto at = std::make_shared<ScreenSpot>();
        person.Click(
            what,
            [entity, at]() -> const ScreenSpot* {
                return *entity && OnScreen(Centre(**entity), *at) ? at.get() : nullptr;
            },
            1, button);
    }
    static VZ_Vector3 Centre(VZ_Entity& entity)
    {
        VZ_Vector3 centre = entity.GetPosition();
        if (auto* object = dynamic_cast<VZ_Obj3D*>(&entity)) centre = object->GetBounds().GetCentre();
        return centre;
    }
    // The popup's rows: the submenu's first when one is given.
    void PopupRows(const char* what, int submenu, int command)
    {
        for (int row : {submenu, command}) {
            if (row == 0) continue;
            person.Click(what, [row]() -> const VZ_UI_MenuItem* {
                VZ_UI_Menu* popup = GetUIManager().GetPopup();
                VZ_UI_MenuItem* item = popup != nullptr ? popup->FindItem(row) : nullptr;
                return item != nullptr && item->IsVisible() ? item : nullptr;
            });
        }
    }
    void MenuCommand(const char* what, int menu, int command)
    {
        for (int row : {menu, command})
            person.Click(what, [this, row]() -> const VZ_UI_MenuItem* {
                const VZ_UI_MenuItem* item = Editor().FindRow(row);
                return item != nullptr && item->IsVisible() ? item : nullptr;
            });
    }
    void ClickOk(const char* what)
    {
        person.Click(what, []() -> const VZ_UI_Item* {
            return AppTest::TopDialog<VZ_UI_DlgOkCancel>() ? AppTest::TopDialog<VZ_UI_DlgOkCancel>()->GetOkButton()
                                                           : nullptr;
        });
    }
    // The row of the list on top that begins with the text, double-clicked.
    template <class Dialog> void ChooseRow(const char* what, const char* text)
    {
        auto spot = std::make_shared<ScreenSpot>();
        person.Click(
            what,
            [spot, text]() -> const ScreenSpot* {
                auto* dialog = AppTest::TopDialog<Dialog>();
                return dialog && AppTest::RowSpot(*dialog->GetList(), Platform::ToUtf16(text), *spot, true) ? spot.get()
                                                                                                            : nullptr;
            },
            2);
    }
    // File, Load, the course's row: loaded once no dialog is left.
    void LoadCourse(const char* what)
    {
        MenuCommand(what, EditorCmd::File, EditorCmd::Load);
        ChooseRow<VZ_UI_FileRequester>(what, kCourse);
        person.WaitFor(what, [this] {
            return GetUIManager().GetTopDialog() == nullptr &&
                   Platform::ToUtf8(Course()->GetFileName()).find(kCourse) != std::string::npos;
        });
    }
    // The hot-key dialog's Change of the key (1 to 9, 0): the chooser, in which the rows (a folder,
    // then a file) are double-clicked.
    void ChangeKey(int label, std::vector<const char*> rows)
    {
        person.Click("the key's Change", [label]() -> const VZ_UI_Item* {
            auto* dialog = AppTest::TopDialog<VZ_UI_HotKeyDlg>();
            if (dialog == nullptr) return nullptr;
            // Each key's row: its label, its file, Change, Randomised, Settings.
            int box = 0;
            for (size_t i = 0; i + 1 < dialog->GetChildCount(); ++i)
                if (dynamic_cast<VZ_UI_EditBox*>(dialog->GetChild(i)) && box++ == (label + 9) % 10)
                    return dialog->GetChild(i + 1);
            return nullptr;
        });
        for (const char* row : rows) ChooseRow<VZ_UI_ObjectPreview>("the chooser", row);
    }
    // What came into the course since the list was taken.
    void NewSince(const char* what, std::vector<VZ_Entity*>& before, std::vector<VZ_Entity*>& added, size_t count)
    {
        person.Then(what, [this, &before, &added, count] {
            added.clear();
            for (VZ_Entity* entity : PlacedThings(Course()))
                if (std::find(before.begin(), before.end(), entity) == before.end()) added.push_back(entity);
            return added.size() >= count;
        });
    }
    // Add Object on the ground there: the chooser's row double-clicked; what it added.
    void AddObject(Spot spot, const char* row, std::vector<VZ_Entity*>& before, std::vector<VZ_Entity*>& added)
    {
        Snapshot(before);
        ClickAt("the ground", spot, 1);
        PopupRows("Add Object", PopupCmd::AddMenu, PopupCmd::AddObject);
        ChooseRow<VZ_UI_ObjectPreview>(row, row);
        NewSince(row, before, added, 1);
    }
    // How the things stand now (they may be gone when the run is looked back on).
    void Note(std::vector<VZ_Entity*>& things, std::vector<Placed>& into)
    {
        person.Then("noted", [&things, &into] {
            into.clear();
            for (VZ_Entity* entity : things) into.push_back(Describe(entity));
            return true;
        });
    }
    void Snapshot(std::vector<VZ_Entity*>& into)
    {
        person.Then("the course as it stands", [this, &into] { return into = PlacedThings(Course()), true; });
    }

    TestSupport::ScopedTempFolder scratch{"vz-app-editorplace"};
    AppTest::ScriptedRun run;
    Person& person = run.person;
    Zorvik2GameApplication*& game = run.game;
};

TEST_F(EditorPlace, ObjectsArePlacedEditedSavedAndLoadedAgain)
{
    // Into the editor, then the sample course loaded.
    AppTest::OpenEditorOnNewCourse(person, game);
    LoadCourse("Load");
    const std::u16string tree = Upper(Platform::ToUtf16(kTree));
    size_t treesAtStart = 0, objectsAtStart = 0;
    std::vector<VZ_Entity*> before;
    person.Then("what the course holds", [&] {
        treesAtStart = CountNamed(Course(), tree);
        for (VZ_Entity* entity : PlacedThings(Course())) objectsAtStart += PlacedKindOf(entity) == PLACED_OBJ3D;
        return true;
    });
    Look("editorplace_loaded.png");
    // Down over the ground ahead until it fills the screen.
    person.Then("down to the ground", [] {
        VZ_Camera* camera = VZ_Camera::GetCurrent();
        const float height = camera->GetPosition().y;
        Platform::SendSyntheticKey(Platform::DIK_LSHIFT, height > 300.0f);
        Platform::SendSyntheticKey(Platform::DIK_UP, height > 30.0f);
        return height <= 30.0f;
    });
    person.Wait(4);

    // F2: key 1 a tree, key 2 the bench; both let go over the ground.
    Tap("F2", Platform::DIK_F2);
    person.WaitFor("the hot keys", [] { return AppTest::TopDialog<VZ_UI_HotKeyDlg>() != nullptr; });
    ChangeKey(1, {"Trees", kTreeFile});
    ChangeKey(2, {"Bench.VQ2"});
    Look("editorplace_hotkeys.png");
    ClickOk("the hot keys");
    Snapshot(before);
    MouseTo("over the ground", kTreeSpot);
    Tap("key 1", Platform::DIK_1);
    MouseTo("over the ground", kBenchSpot);
    Tap("key 2", Platform::DIK_2);
    std::vector<VZ_Entity*> keyed;
    NewSince("the tree and the bench", before, keyed, 2);
    std::vector<Placed> keys, signs, copied, smokes;
    Note(keyed, keys);

    // Add Object: the sign from the chooser.
    std::vector<VZ_Entity*> sign;
    AddObject(kSignSpot, "Hole Sign", before, sign);
    Note(sign, signs);
    Look("editorplace_placed.png");

    // The sign and the bench as a group (Ctrl adds), duplicated and carried off.
    VZ_Entity* signEntity = nullptr;
    VZ_Entity* benchEntity = nullptr;
    person.Then("which is which", [&] {
        signEntity = sign.front();
        for (VZ_Entity* entity : keyed)
            if (PlacedKindOf(entity) == PLACED_OBJ3D) benchEntity = entity;
        return benchEntity != nullptr;
    });
    ClickOn("the sign", &signEntity);
    Key("Ctrl", Platform::DIK_LCONTROL, true);
    ClickOn("the bench", &benchEntity);
    Key("Ctrl", Platform::DIK_LCONTROL, false);
    Snapshot(before);
    ClickOn("the group", &signEntity, 1);
    PopupRows("Duplicate", PopupCmd::EditMenu, PopupCmd::Duplicate);
    std::vector<VZ_Entity*> copies;
    NewSince("the copies", before, copies, 2);
    for (int step = 1; step <= 6; ++step) {
        person.Then("carried", [step, signEntity = &signEntity] {
            ScreenSpot from;
            if (!OnScreen(Centre(**signEntity), from)) return false;
            const ScreenSpot to = At(kCarryTo);
            const float t = static_cast<float>(step) / 6.0f;
            Platform::SendSyntheticMouseMotion(static_cast<int>(from.x + (to.x - from.x) * t),
                                               static_cast<int>(from.y + (to.y - from.y) * t), 0, 0);
            return true;
        });
        person.Wait(1);
    }
    ClickAt("set down", kCarryTo);
    Note(copies, copied);

    // Every tree of the model deleted (asked first), then Undo.
    VZ_Entity* treeEntity = nullptr;
    size_t treesPlaced = 0, treesDeleted = 0, treesBack = 0;
    person.Then("the tree", [&] {
        for (VZ_Entity* entity : keyed)
            if (PlacedKindOf(entity) == PLACED_TREE) treeEntity = entity;
        treesPlaced = CountNamed(Course(), tree);
        return treeEntity != nullptr;
    });
    ClickOn("the tree", &treeEntity);
    ClickOn("the tree", &treeEntity, 1);
    PopupRows("Delete All Of Type", 0, PopupCmd::DeleteAllOfType);
    ClickOk("Delete All Of Type");
    person.Then("deleted", [&] { return treesDeleted = CountNamed(Course(), tree), true; });
    Key("Undo", Platform::DIK_LCONTROL, true);
    Tap("Undo", Platform::DIK_Z);
    Key("Undo", Platform::DIK_LCONTROL, false);
    person.Then("back", [&] { return treesBack = CountNamed(Course(), tree), true; });

    // The goose: added, made a moving object, which asks for its path at once; a path drawn
    // round it.
    std::vector<VZ_Entity*> goose;
    AddObject(kGooseSpot, "Goose", before, goose);
    VZ_Entity* gooseEntity = nullptr;
    person.Then("the goose", [&] { return gooseEntity = goose.front(), true; });
    ClickOn("the goose", &gooseEntity);
    ClickOn("the goose", &gooseEntity, 1);
    PopupRows("Create Moving Object", PopupCmd::EditMenu, PopupCmd::CreateMovingObject);
    VZ_MovingEntity* moving = nullptr;
    person.Then("the moving goose", [&] {
        for (VZ_Entity* entity : PlacedThings(Course()))
            if (auto* m = dynamic_cast<VZ_MovingEntity*>(entity)) moving = m;
        return moving != nullptr && (gooseEntity = moving) != nullptr;
    });
    person.WaitFor("the path dialog", [] { return AppTest::TopDialog<VZ_UI_MovingEntityCreatePathDlg>() != nullptr; });
    auto next = std::make_shared<int>(0);
    person.Then("the path", [&, next] {
        const VZ_Vector3 centre = moving->GetPosition();
        const float a = static_cast<float>(*next) * 0.3f;
        ScreenSpot spot;
        if (!OnScreen(centre + VZ_Vector3(9.0f * std::cos(a), 0.0f, 6.0f * std::sin(a)), spot)) return false;
        Platform::SendSyntheticMouseMotion(static_cast<int>(spot.x), static_cast<int>(spot.y), 0, 0);
        if (*next == 0) Platform::SendSyntheticKey(Platform::DIK_SPACE, true);
        return ++*next == 20;
    });
    Key("the path", Platform::DIK_SPACE, false);
    person.WaitFor("the path made",
                   [&] { return moving->GetPath() != nullptr && GetUIManager().GetTopDialog() == nullptr; });

    // A particle system, its template chosen from the list.
    Snapshot(before);
    ClickAt("the ground", kSmokeSpot, 1);
    PopupRows("Add Particle System", PopupCmd::AddMenu, PopupCmd::AddParticleSystem);
    person.WaitFor("the particle systems", [] { return AppTest::TopDialog<VZ_UI_ParticleSystemsDlg>() != nullptr; });
    person.Click("the first template", []() -> const ScreenSpot* {
        static ScreenSpot row;
        auto* dialog = AppTest::TopDialog<VZ_UI_ParticleSystemsDlg>();
        return dialog && dialog->GetList()->GetRowCount() != 0 ? (row = AppTest::FirstRow(*dialog->GetList()), &row)
                                                               : nullptr;
    });
    ClickOk("the particle systems");
    std::vector<VZ_Entity*> smoke;
    NewSince("the particle system", before, smoke, 1);
    Note(smoke, smokes);
    person.Then("the mouse aside", [] { return Platform::SendSyntheticMouseMotion(8, 8, 0, 0), true; });
    person.Wait(4);
    Look("editorplace_edited.png");

    // F5 saves over the course's own file; what was placed is noted first.
    std::vector<Placed> placed;
    fs::file_time_type savedBefore;
    const fs::path file = Folder() + "/Courses/" + kCourse + ".VJ2";
    person.Then("what was placed", [&] {
        for (VZ_Entity* entity : PlacedThings(Course())) placed.push_back(Describe(entity));
        savedBefore = fs::last_write_time(file);
        return true;
    });
    Tap("F5", Platform::DIK_F5);
    person.WaitFor("saved", [&] { return fs::last_write_time(file) != savedBefore; });
    std::vector<Placed> reloaded;
    LoadCourse("Load again");
    person.Then("what the course holds now", [&] {
        for (VZ_Entity* entity : PlacedThings(Course())) reloaded.push_back(Describe(entity));
        return true;
    });

    ASSERT_TRUE(Run());
    ASSERT_TRUE(person.Done()) << "waiting on " << person.Waiting();
    AppTest::StopApplication(run.app);

    // The keys: a tree of the model, randomised in the key's range, and the bench.
    ASSERT_EQ(keys.size(), 2u);
    std::sort(keys.begin(), keys.end(), [](const Placed& a, const Placed& b) { return a.kind > b.kind; });
    EXPECT_EQ(keys[0].kind, PLACED_TREE);
    EXPECT_EQ(keys[0].name, tree);
    EXPECT_EQ(keys[1].name, u"BENCH.VQ2");
    for (const Placed& key : keys) {
        EXPECT_GE(key.scale.x, 0.1f);
        EXPECT_LE(key.scale.x, 2.0f);
        EXPECT_EQ(key.scale.x, key.scale.z) << "a uniform scale";
        EXPECT_GE(key.turn.y, 0.0f);
        EXPECT_LT(key.turn.y, 6.2832f);
    }
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0].name, u"HOLE SIGN.VQ2");
    EXPECT_EQ(signs[0].scale.x, 1.0f);

    // The copies: the sign's and the bench's, moved together by the same step.
    ASSERT_EQ(copied.size(), 2u);
    if (copied[0].name != u"HOLE SIGN.VQ2") std::swap(copied[0], copied[1]);
    EXPECT_EQ(copied[0].name, u"HOLE SIGN.VQ2");
    EXPECT_EQ(copied[1].name, u"BENCH.VQ2");
    const VZ_Vector3 signStep = copied[0].position - signs[0].position;
    const VZ_Vector3 benchStep = copied[1].position - keys[1].position;
    EXPECT_GT(std::hypot(signStep.x, signStep.z), 5.0f) << "carried off";
    EXPECT_NEAR(signStep.x, benchStep.x, 0.01f);
    EXPECT_NEAR(signStep.z, benchStep.z, 0.01f);
    EXPECT_EQ(copied[1].scale.x, keys[1].scale.x);
    EXPECT_EQ(copied[1].turn.y, keys[1].turn.y);

    EXPECT_GT(treesAtStart, 10u) << "the course's own trees of the model";
    EXPECT_EQ(treesPlaced, treesAtStart + 1);
    EXPECT_EQ(treesDeleted, 0u) << "every tree of the model";
    EXPECT_EQ(treesBack, treesPlaced) << "Undo brings every one back";

    ASSERT_EQ(smokes.size(), 1u);
    EXPECT_EQ(smokes[0].kind, PLACED_PARTICLE_SYSTEM);

    // The course loaded again holds every thing with its place, scale and turn.
    size_t trees = 0, objects = 0;
    for (const Placed& thing : placed) {
        trees += thing.kind == PLACED_TREE;
        objects += thing.kind == PLACED_OBJ3D;
        const auto same = std::find_if(reloaded.begin(), reloaded.end(), [&thing](const Placed& other) {
            return other.kind == thing.kind && other.name == thing.name &&
                   (other.position - thing.position).Length() < 0.05f;
        });
        ASSERT_NE(same, reloaded.end()) << "kind " << thing.kind << " " << Platform::ToUtf8(thing.name.c_str());
        EXPECT_NEAR((same->scale - thing.scale).Length(), 0.0f, 1e-4f) << Platform::ToUtf8(thing.name.c_str());
        EXPECT_NEAR((same->turn - thing.turn).Length(), 0.0f, 1e-4f) << Platform::ToUtf8(thing.name.c_str());
    }
    EXPECT_EQ(reloaded.size(), placed.size());
    EXPECT_EQ(objects, objectsAtStart + 4) << "the bench, the sign and their copies";
    EXPECT_EQ(std::count_if(placed.begin(), placed.end(),
                            [](const Placed& p) { return p.kind == PLACED_MOVING_ENTITY && p.name == u"GOOSE.VQ2"; }),
              1);

    // The course tool reads the saved file.
    std::string info;
    ASSERT_EQ(AppTest::RunTool(std::string("'") + VZ_COURSE_TOOL + "' info '" + file.string() + "'", info), 0) << info;
    std::smatch counts;
    ASSERT_TRUE(std::regex_search(info, counts, std::regex("trees: (\\d+), grass trees \\d+\\nplaced objects: (\\d+)")))
        << info;
    EXPECT_EQ(std::stoul(counts[1]), trees);
    EXPECT_EQ(std::stoul(counts[2]), objects);
}

}  // namespace
}  // namespace VZR
