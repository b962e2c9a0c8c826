// A course laid out from its plans in the editor by a person at the screen (a scripted run acted
// on only through input events at the platform boundary): on a new course the grid at 10 m, a
// tape measurement, the painted plan laid as the blueprint and faded, the DXF window opening a
// routing drawing, its fairway layer made into "Fairway" areas and its ground imported as the
// terrain's heights; F5 saves. The course tool reads the file; the reloaded course has the areas,
// the blueprint and the drawing's heights.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "courseeditor/measure/VZ_EditorGrid.h"
#include "courseeditor/plans/VZ_UI_BlueprintDlg.h"
#include "courseeditor/plans/VZ_UI_DXF.h"
#include "courseeditor/shell/VZ_GameStateCreate.h"
#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_DrawingWriter.h"
#include "editor/dxf/VZ_DXF_FaceMesh.h"
#include "editor/dxf/VZ_DXF_Group.h"
#include "features/VZ_BaseTemplate.h"
#include "foundation/VZ_DistanceText.h"
#include "foundation/VZ_Language.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineServices.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/framework/VZFramework.h"
#include "terrain/VZ_QTNode.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/requesters/VZ_UI_ListBoxDlg.h"
#include "ui/requesters/VZ_UI_NumberRequester.h"
#include "ui/requesters/VZ_UI_SaveRequester.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_MenuItem.h"
#include "ui/widgets/VZ_UI_SliderBar.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;
using AppTest::GroundOnScreen;
using AppTest::Person;
using AppTest::RowSpot;
using AppTest::RunTool;
using AppTest::ScreenSpot;
using AppTest::TopDialog;

constexpr uint32_t kSeed = 20261216u;
constexpr int kMaxFrames = 60 * 60 * 2;
// Only the frames the person looks at are drawn: a scripted run plays the same however often
// it draws, and none of these frames shows the shot meter, which fades in over drawn frames.
constexpr int kDrawEvery = 0;

// The tape's ends on the flat new course (metres).
const VZ_Vector3 kTapeFrom{-150.0f, 0.0f, -60.0f};
const VZ_Vector3 kTapeTo{90.0f, 0.0f, -60.0f};

// The nth child of that kind of an item, as a person finds a control by its place in a dialog.
template <class T> T* ChildOfKind(const VZ_UI_Item* parent, size_t nth = 0)
{
    if (parent == nullptr) return nullptr;
    for (size_t i = 0; i < parent->GetChildCount(); ++i)
        if (auto* child = dynamic_cast<T*>(parent->GetChild(i)); child != nullptr && nth-- == 0) return child;
    return nullptr;
}

// The button of a dialog that reads the text of that identifier.
const VZ_UI_Button* ButtonSaying(const VZ_UI_Item* parent, DWORD text)
{
    for (size_t i = 0; parent != nullptr && i < parent->GetChildCount(); ++i) {
        const auto* button = dynamic_cast<const VZ_UI_Button*>(parent->GetChild(i));
        if (button != nullptr && Platform::WideCompareNoCase(button->GetText(), GetUIString(text)) == 0) return button;
    }
    return nullptr;
}

class EditorPlans : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.IsMade());
        AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys", "Courses"});
        // The routing drawing in the game's folder, where the DXF window's file requester opens.
        std::ofstream(scratch.Join("Routing.DXF"), std::ios::binary) << DXFTest::WriteSampleRouting(routing);
    }
    void TearDown() override { AppTest::StopApplication(app); }

    bool Run()
    {
        return AppTest::RunEditing(app, game, person, drawNext, frames, scratch.Path(), kSeed, kMaxFrames, kDrawEvery);
    }

    void Look(const char* frame) { AppTest::Look(person, game, drawNext, frame); }
    VZ_GameStateCreate& Editor() { return game->GetCreateState(); }

    // ---- What a person does --------------------------------------------------------------------
    void Key(const char* what, BYTE key, bool down)
    {
        person.Then(what, [key, down] { return Platform::SendSyntheticKey(key, down), true; });
        person.Wait(2);
    }
    static const VZ_UI_MenuItem* Visible(const VZ_UI_MenuItem* item)
    {
        return item && item->IsVisible() ? item : nullptr;
    }
    void MenuCommand(const char* what, int menu, int command)
    {
        person.Click(what, [this, menu] { return Visible(Editor().FindRow(menu)); });
        person.Click(what, [this, command] { return Visible(Editor().FindRow(command)); });
    }
    template <class Dialog> void ClickOk(const char* what)
    {
        person.Click(what, []() -> const VZ_UI_Item* {
            return TopDialog<Dialog>() ? TopDialog<Dialog>()->GetOkButton() : nullptr;
        });
    }
    // The row of a list reading that text, clicked (twice: chosen).
    template <class GetList> void ClickRow(const char* what, GetList list, const char16_t* text, int clicks)
    {
        auto spot = std::make_shared<ScreenSpot>();
        person.Click(
            what,
            [list, text, spot]() -> const ScreenSpot* {
                const VZ_UI_ListBox* shown = list();
                return shown && shown->IsVisible() && RowSpot(*shown, text, *spot) ? spot.get() : nullptr;
            },
            clicks);
    }
    // The left button pressed on one ground point, the mouse drawn to the other, let go there.
    void Drag(const char* what, const VZ_Vector3& from, const VZ_Vector3& to)
    {
        auto spot = std::make_shared<ScreenSpot>();
        person.Then(what, [from, spot] {
            if (!GroundOnScreen(from, *spot)) return false;
            Platform::SendSyntheticMouseMotion(static_cast<int>(spot->x), static_cast<int>(spot->y), 0, 0);
            return true;
        });
        person.Wait(2);
        person.Then(what, [spot] {
            return Platform::SendSyntheticMouseButton(0, true, static_cast<int>(spot->x), static_cast<int>(spot->y)),
                   true;
        });
        person.Wait(2);
        for (int step = 1; step <= 8; ++step) {
            person.Then(what, [from, to, step, spot] {
                if (!GroundOnScreen(from + (to - from) * (step / 8.0f), *spot)) return false;
                Platform::SendSyntheticMouseMotion(static_cast<int>(spot->x), static_cast<int>(spot->y), 0, 0);
                return true;
            });
            person.Wait(1);
        }
        person.Then(what, [spot] {
            return Platform::SendSyntheticMouseButton(0, false, static_cast<int>(spot->x), static_cast<int>(spot->y)),
                   true;
        });
        person.Wait(2);
    }
    // A slider's thumb dragged to where the value would lie (the drag range as drawn).
    void DragThumb(const char* what, std::function<VZ_UI_SliderBar*()> bar, float value)
    {
        auto at = std::make_shared<std::pair<int, int>>();
        person.Then(what, [bar, at] {
            VZ_UI_SliderBar* slider = bar();
            if (slider == nullptr || !slider->IsVisible()) return false;
            float thumb[4];
            slider->VGetThumbRect(thumb);
            *at = {static_cast<int>(thumb[0] + thumb[2] / 2.0f), static_cast<int>(thumb[1] + thumb[3] / 2.0f)};
            Platform::SendSyntheticMouseMotion(at->first, at->second, 0, 0);
            return true;
        });
        person.Wait(2);
        person.Then(what, [at] { return Platform::SendSyntheticMouseButton(0, true, at->first, at->second), true; });
        person.Wait(2);
        person.Then(what, [bar, at, value] {
            VZ_UI_SliderBar* slider = bar();
            float range[4];
            slider->VGetDragRange(range);
            const VZ_UI_SliderValue& v = *slider->bound;
            const float t = (value - v.minimum) / (v.maximum - v.minimum);
            at->first = static_cast<int>(range[0] + t * range[2] + 0.5f);
            Platform::SendSyntheticMouseMotion(at->first, at->second, 0, 0);
            return true;
        });
        person.Wait(3);
        person.Then(what, [at] { return Platform::SendSyntheticMouseButton(0, false, at->first, at->second), true; });
        person.Wait(2);
    }
    VZ_UI_DXF* DxfWindow() { return Editor().GetSurface().GetDxfTool().GetWindow(); }
    float GroundAt(float x, float z) const
    {
        const VZ_QTNode* terrain = game->GetCourse()->GetTerrain();
        return terrain ? terrain->GetHeight(x, z) : -1000.0f;
    }

    DXFTest::SampleRouting routing;
    TestSupport::ScopedTempFolder scratch{"vz-app-editorplans"};
    std::unique_ptr<Zorvik2GameApplication> app;
    Zorvik2GameApplication* game = nullptr;
    Person person;
    bool drawNext = false;
    int frames = 0;
};

TEST_F(EditorPlans, ACourseIsLaidOutFromItsPlanAndDrawing)
{
    AppTest::OpenEditorOnNewCourse(person, game);
    // The person's options show metres.
    person.Then("metres", [] { return GetGameOptions().m_iUnits = kUnitsMetric, true; });
    size_t linesAtStart = 0;
    person.Then("a new course",
                [this, &linesAtStart] { return linesAtStart = game->GetCourse()->GetLines().size(), true; });
    // The lines reach the running course and editor: its boundary, and its changed flag.
    person.Then("the lines' calls upwards", [this] {
        const VZ_LineServices& xLines = LineServices();
        EXPECT_TRUE(xLines.m_pfnCourseBoundary && xLines.m_pfnEditorChanged && xLines.m_pfnWorldBoundsChanged);
        if (!xLines.m_pfnCourseBoundary || !xLines.m_pfnEditorChanged || !xLines.m_pfnWorldBoundsChanged) return true;
        EXPECT_EQ(xLines.m_pfnCourseBoundary(), game->GetCourse()->GetBoundary());
        const int iChanged = Editor().m_iChanged;
        Editor().m_iChanged = 0;
        xLines.m_pfnEditorChanged();
        EXPECT_EQ(Editor().m_iChanged, 1);
        Editor().m_iChanged = iChanged;
        xLines.m_pfnWorldBoundsChanged();
        return true;
    });
    AppTest::FlyTowards(person, "over the course", VZ_Vector3(0.0f, 0.0f, 0.0f), 420.0f);

    // The grid: its dialog shows 10 (metres), "Enabled" ticked, OK.
    MenuCommand("Grid", EditorCmd::Tools, EditorCmd::Grid);
    std::u16string gridShown;
    person.WaitFor("the grid dialog", [] { return TopDialog<VZ_UI_GridDlg>() != nullptr; });
    person.Then("the spacing shown", [&gridShown] { return gridShown = TopDialog<VZ_UI_GridDlg>()->GetText(), true; });
    person.Click("Enabled", [] { return ChildOfKind<VZ_UI_TickItem>(TopDialog<VZ_UI_GridDlg>()); });
    ClickOk<VZ_UI_GridDlg>("the grid");
    person.WaitFor("the grid", [this] { return Editor().GetSurface().GetGrid().IsBuilt(); });

    // The tape: Tools' row ticked, then one press-drag-release on the ground.
    MenuCommand("Tape Measure", EditorCmd::Tools, EditorCmd::TapeMeasure);
    Drag("the tape", kTapeFrom, kTapeTo);
    float tapeLength = 0.0f;
    std::u16string tapeLabel;
    int armedAfter = -1;
    person.Then("the tape read", [this, &tapeLength, &tapeLabel, &armedAfter] {
        const VZ_TapeMeasure& tape = Editor().GetSurface().GetTape();
        tapeLength = tape.GetLength();
        tapeLabel = tape.GetLabel();
        armedAfter = tape.m_iArmed;
        return true;
    });
    person.Then("the mouse aside", [] { return Platform::SendSyntheticMouseMotion(8, 8, 0, 0), true; });
    person.Wait(4);
    Look("editorplans_grid_tape.png");

    // The blueprint: shown, the course plan chosen, made as wide as the course (the depth follows
    // the picture's shape), faded by two steps of the transparency slider.
    MenuCommand("Blueprint", EditorCmd::Tools, EditorCmd::BlueprintTool);
    person.WaitFor("the blueprint dialog", [] { return TopDialog<VZ_UI_BlueprintDlg>() != nullptr; });
    person.Click("Enabled", [] { return ChildOfKind<VZ_UI_TickItem>(TopDialog<VZ_UI_BlueprintDlg>()); });
    person.Click("Change", [] { return ButtonSaying(TopDialog<VZ_UI_BlueprintDlg>(), 140); });
    person.WaitFor("the pictures", [] { return AppTest::FileRequester() != nullptr; });
    ClickRow(
        "Course Plan.PNG", [] { return AppTest::FileRequester() ? AppTest::FileRequester()->GetList() : nullptr; },
        u"Course Plan.PNG", 2);
    person.WaitFor("the plan chosen",
                   [] { return TopDialog<VZ_UI_BlueprintDlg>() && TopDialog<VZ_UI_BlueprintDlg>()->GetPreview(); });
    auto widthBar = [] {
        return ChildOfKind<VZ_UI_SliderBar>(TopDialog<VZ_UI_BlueprintDlg>(), VZ_UI_BlueprintDlg::kDimensionX);
    };
    DragThumb("as wide as the course", widthBar, 2000.0f);
    auto fade = std::make_shared<ScreenSpot>();
    for (int step = 0; step < 2; ++step)
        person.Click("fainter", [fade]() -> const ScreenSpot* {
            const auto* bar =
                ChildOfKind<VZ_UI_SliderBar>(TopDialog<VZ_UI_BlueprintDlg>(), VZ_UI_BlueprintDlg::kTransparency);
            if (bar == nullptr) return nullptr;
            float thumb[4];
            bar->VGetThumbRect(thumb);
            *fade = {thumb[0] + thumb[2] + 0.1f * (bar->x + bar->w - thumb[0] - thumb[2]), bar->y, 0.0f, bar->h};
            return fade.get();
        });
    Look("editorplans_blueprint_dialog.png");
    ClickOk<VZ_UI_BlueprintDlg>("the blueprint");
    person.WaitFor("the blueprint laid", [] { return GetUIManager().GetTopDialog() == nullptr; });

    // The DXF window: the drawing opened from the file requester, both lists filled.
    MenuCommand("DXF", EditorCmd::Tools, EditorCmd::Dxf);
    person.WaitFor("the DXF window", [this] { return DxfWindow() != nullptr && DxfWindow()->IsVisible(); });
    person.Click("Open DXF", [this] { return ButtonSaying(DxfWindow(), 282); });
    person.WaitFor("the drawings", [] { return AppTest::FileRequester() != nullptr; });
    ClickRow(
        "Routing.DXF", [] { return AppTest::FileRequester() ? AppTest::FileRequester()->GetList() : nullptr; },
        u"Routing.DXF", 2);
    person.WaitFor("the layers", [this] { return DxfWindow() && DxfWindow()->GetShapes()->GetRowCount() > 0; });
    // The fairways with the "Fairway" template.
    ClickRow(
        "FAIRWAYS", [this] { return DxfWindow() ? DxfWindow()->GetShapes() : nullptr; }, u"FAIRWAYS", 1);
    person.Click("Template", [this]() -> const VZ_UI_Item* {
        const VZ_UI_Button* button = DxfWindow() ? DxfWindow()->GetTemplateButton() : nullptr;
        return button && button->IsEnabled() ? button : nullptr;
    });
    person.WaitFor("the templates", [] { return TopDialog<VZ_UI_ListBoxDlg>() != nullptr; });
    ClickRow(
        "Fairway", [] { return TopDialog<VZ_UI_ListBoxDlg>() ? TopDialog<VZ_UI_ListBoxDlg>()->GetList() : nullptr; },
        u"Fairway", 2);
    person.WaitFor("the fairways made", [this, &linesAtStart] {
        return GetUIManager().GetTopDialog() == nullptr && game->GetCourse()->GetLines().size() > linesAtStart;
    });
    // The ground's heights.
    ClickRow(
        "GROUND", [this] { return DxfWindow() ? DxfWindow()->GetMeshes() : nullptr; }, u"GROUND", 1);
    const float flat = 0.0f;
    person.Click("Import Mesh", [this]() -> const VZ_UI_Item* {
        const VZ_UI_Button* button = DxfWindow() ? DxfWindow()->GetImportButton() : nullptr;
        return button && button->IsEnabled() ? button : nullptr;
    });
    person.WaitFor("the heights", [this, flat] {
        return std::fabs(GroundAt(300.0f, 300.0f) - flat) > 1.0f || std::fabs(GroundAt(300.0f, -300.0f) - flat) > 1.0f;
    });
    person.Then("the mouse aside", [] { return Platform::SendSyntheticMouseMotion(1000, 8, 0, 0), true; });
    person.Wait(4);
    Look("editorplans_dxf.png");
    person.Click("close the DXF window",
                 [this]() -> const VZ_UI_Item* { return DxfWindow() ? DxfWindow()->GetOkButton() : nullptr; });
    person.WaitFor("the window closed", [this] { return DxfWindow() == nullptr; });
    Look("editorplans_traced.png");

    // F5 names and saves the course.
    Key("F5", Platform::DIK_F5, true);
    Key("F5", Platform::DIK_F5, false);
    person.WaitFor("Save", [] { return TopDialog<VZ_UI_SaveRequester>() != nullptr; });
    person.Click("the name", [] {
        return TopDialog<VZ_UI_SaveRequester>() ? TopDialog<VZ_UI_SaveRequester>()->GetNameBox() : nullptr;
    });
    person.Type("Plan Links");
    ClickOk<VZ_UI_SaveRequester>("Save");
    const std::string file = scratch.Join("Courses/Plan Links.VJ2");
    person.WaitFor("saved", [&file] { return fs::exists(file); });

    VZ_EditorGrid grid;
    person.Then("the grid kept", [this, &grid] {
        const VZ_EditorGrid& shown = Editor().GetSurface().GetGrid();
        grid.m_iEnabled = shown.m_iEnabled;
        grid.m_fSpacing = shown.m_fSpacing;
        return true;
    });

    ASSERT_TRUE(Run());
    ASSERT_TRUE(person.Done()) << "waiting on " << person.Waiting();
    AppTest::StopApplication(app);
    EXPECT_EQ(GetCurrentDXFDocument(), nullptr) << "the drawing goes with the program";

    EXPECT_FLOAT_EQ(std::stof(Platform::ToUtf8(gridShown)), 10.0f) << Platform::ToUtf8(gridShown);
    EXPECT_EQ(grid.m_iEnabled, 1);
    EXPECT_FLOAT_EQ(grid.m_fSpacing, 10.0f);
    EXPECT_NEAR(tapeLength, (kTapeTo - kTapeFrom).Length(), 3.0f);
    EXPECT_NE(Platform::ToUtf8(tapeLabel).find(std::to_string(static_cast<int>(std::lround(tapeLength)))),
              std::string::npos)
        << Platform::ToUtf8(tapeLabel);
    EXPECT_EQ(armedAfter, 0) << "one measurement disarms the tape";

    // The course tool reads the file: the boundary and the drawing's fairways, the ground raised.
    std::string info;
    ASSERT_EQ(RunTool(std::string("'") + VZ_COURSE_TOOL + "' info '" + file + "'", info), 0) << info;
    std::smatch lines, terrain;
    ASSERT_TRUE(std::regex_search(info, lines, std::regex("lines: (\\d+)"))) << info;
    EXPECT_EQ(std::stoul(lines[1]), linesAtStart + static_cast<size_t>(routing.holes)) << info;
    ASSERT_TRUE(std::regex_search(info, terrain, std::regex("heights (-?[0-9.]+) to (-?[0-9.]+) m"))) << info;
    EXPECT_GT(std::stof(terrain[2]), 10.0f) << info;

    // Reloaded: the fairways are "Fairway" areas, the blueprint is the faded plan as wide as the
    // course, and the ground has the drawing's heights where the drawing covers it.
    VZ_GolfTemplate defaultTemplate;
    VZ_GolfTemplateLibrary library;
    library.Initialise(&defaultTemplate, u"");
    VZ_Course2 course;
    ASSERT_EQ(course.LoadFile(Platform::ToUtf16(file).c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    int fairways = 0;
    for (const VZ_Line* line : course.GetLines())
        if (line->GetTemplate() && Platform::ToUtf8(line->GetTemplate()->GetName()) == "Fairway") ++fairways;
    EXPECT_EQ(fairways, routing.holes);
    const BluePrintPayload& plan = course.m_xBluePrint;
    EXPECT_EQ(plan.iShown, 1);
    EXPECT_EQ(Platform::ToUtf8(plan.acImage), "Course Plan.PNG");
    EXPECT_NEAR(plan.fWidth, 2000.0f, 40.0f);
    EXPECT_NEAR(plan.fDepth, plan.fWidth / 2.0f, 1.0f) << "the picture's shape kept";
    EXPECT_GT(plan.fOpacity, 0.5f) << "fainter than it started";

    VZ_DXF_Document drawing;
    ASSERT_TRUE(drawing.Import(Platform::ToUtf16(scratch.Join("Routing.DXF")).c_str()));
    std::unique_ptr<VZ_DXF_FaceMesh> mesh = drawing.BuildFaceMesh(*drawing.FindLayer(DXFNameKey("GROUND")));
    ASSERT_NE(mesh, nullptr);
    mesh->BuildQuadTree();
    ASSERT_NE(course.GetTerrain(), nullptr);
    int checked = 0;
    for (const float x : {-600.0f, -310.0f, -20.0f, 250.0f, 640.0f})
        for (const float z : {-470.0f, -200.0f, 30.0f, 260.0f, 480.0f}) {
            float height = 0.0f;
            if (!mesh->FindHeight(x, z, height)) continue;
            EXPECT_NEAR(course.GetTerrain()->GetHeight(x, z), height, 0.25f) << x << " " << z;
            ++checked;
        }
    EXPECT_GE(checked, 10);
    course.Reset();
}

}  // namespace
}  // namespace VZR
