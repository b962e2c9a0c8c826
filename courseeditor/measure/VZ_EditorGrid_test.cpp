// The Surface mode's grid and tape measure: where the grid's lines lie, the spacing through the
// grid dialog in yards, and one tape measurement dragged with the synthetic mouse.
#include "courseeditor/measure/VZ_EditorGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <set>

#include "course/VZ_Course2.h"
#include "features/VZ_LineControlPt.h"
#include "courseeditor/state/VZ_EditorTestSupport.h"
#include "courseeditor/shell/VZ_GameStateCreate.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "foundation/VZ_DistanceText.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "play/camera/VZ_GolfCam.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR {
namespace {
using namespace Platform;

// Runs one scripted step per frame of a modal loop; out of steps, the loop ends.
class StepHost : public IVZ_UI_Host {
public:
    // The step is moved out and popped before it runs, so a step may queue another with Then
    // without disturbing the queue entry it came from. With the queue empty a frame does nothing.
    void VPumpMessages() override
    {
        if (m_xSteps.empty()) return;
        auto fn = std::move(m_xSteps.front());
        m_xSteps.pop_front();
        fn();
    }
    // The idle count grows only while no steps are left, because && skips the increment otherwise.
    // The first four empty asks answer false and the fifth true, so a dialog that a step failed to
    // close still ends instead of hanging the test. The count is not reset between dialogs, so a
    // second one on the same host has fewer idle frames left.
    bool VIsEnding() override { return m_xSteps.empty() && ++m_iIdle > 4; }
    void Then(std::function<void()> fn) { m_xSteps.push_back(std::move(fn)); }

private:
    std::deque<std::function<void()>> m_xSteps;
    int m_iIdle = 0;
};

// Looks only at the front of the modal stack. An empty stack or a dialog of another class gives
// null, which is why the steps assert the pointer before using it.
VZ_UI_GridDlg* TopGridDialog()
{
    const auto& xStack = GetUIManager().GetModalStack();
    return xStack.empty() ? nullptr : dynamic_cast<VZ_UI_GridDlg*>(xStack.front());
}

// Runs the whole editor state without a window: synthetic input, a camera over the course and a
// state machine stepped by Frame. The editor's context holds pointers to the course, the registry
// and the camera, so TearDown must leave the state before it empties or frees them.
class MeasureTest : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        SetUpUI({});
        // A skip returns from SetUp at once, but GoogleTest still calls TearDown, which therefore
        // makes the same check before undoing anything.
        if (real == nullptr) GTEST_SKIP() << "no headless device";
        SendSyntheticFocus(true);
        ASSERT_TRUE(InitialiseInput(nullptr, 0));
        CreateEntityDestroyCallbacks();
        VZ_Course2::SetEditingAllowed(true);
        // The options are global to the process, so the units found here are kept and put back in
        // TearDown; otherwise one test's yards would leak into the next.
        m_iUnits = GetGameOptions().m_iUnits;
        GetGameOptions().m_iUnits = kUnitsMetric;
        m_pxCamera = std::make_unique<VZ_GolfCam>(nullptr, VZ_Vector3(0, 100, 0));
        // Minus a quarter turn in radians, from 100 above the origin: the view faces the ground,
        // so the screen points used by the tape test have a ground point under them.
        m_pxCamera->m_fPitch = -1.5707964f;
        m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
        m_pxCamera->UpdateView();
        m_xEditor.SetContext(EditorTest::MakeContext(&m_xCourse, &m_xEditorRegistry, m_pxCamera.get()));
        // The state is only pending until the machine runs, so the frame that follows is what
        // enters it before the test body starts.
        m_xMachine.SetPendingState(&m_xEditor);
        Frame();
    }
    void TearDown() override
    {
        if (real != nullptr) {
            // The hosts are locals of the test bodies and are gone by now, so the UI must drop its
            // pointer before anything else can use it.
            SetUIHost(nullptr);
            m_xMachine.ExitTopState();
            m_xStack.ClearAll();
            m_xCourse.Reset();
            m_xEditorRegistry.DeleteAll();
            m_pxCamera.reset();
            // Freed only after the course and the registry have deleted their entities.
            FreeEntityDestroyCallbacks();
            ShutdownInput();
            GetGameOptions().m_iUnits = m_iUnits;
        }
        UITest::UIFixture::TearDown();
    }
    void Frame() { EditorTest::RunFrame(m_xMachine); }

    VZ_UndoStack m_xStack;
    VZ_EntityRegistry m_xEditorRegistry{0};
    VZ_Course2 m_xCourse;
    std::unique_ptr<VZ_GolfCam> m_pxCamera;
    VZ_GameStateCreate m_xEditor;
    BaseGameStateMachine m_xMachine;
    int m_iUnits = kUnitsMetric;
};

// A rectangular boundary of corner points: its drawn points are exactly the rectangle's.
VZ_Hybrid* AddBoundary(VZ_Course2& xCourse, float x0, float z0, float x1, float z1)
{
    VZ_HybridParams xParams;
    xParams.m_uControlPointCount = 4;
    xParams.m_vCornerA = VZ_Vector3(x0, 0, z0);
    xParams.m_vCornerB = VZ_Vector3(x1, 0, z1);
    xParams.m_dwFlags = 4;
    xParams.m_iClosed = 1;
    auto* pxLine = new VZ_Hybrid(xCourse.GetRegistry(), xParams);
    xCourse.AddEntity(pxLine);
    return pxLine;
}

// The distinct x of the lines running along z, and z of those along x.
void LinePlaces(const VZ_EditorGrid& xGrid, std::set<float>& xs, std::set<float>& zs)
{
    const auto& v = xGrid.GetSegments();
    // Segment ends come in pairs. Both ends of a line along z carry the same x, so an exact
    // compare tells the two directions apart, and the sets fold repeated places into one.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        if (v[i].x == v[i + 1].x) xs.insert(v[i].x);
        else zs.insert(v[i].z);
    }
}

TEST_F(MeasureTest, GridLinesLieOnMultiplesOfTheSpacingAndOverhangByOne)
{
    VZ_Hybrid* pxBoundary = AddBoundary(m_xCourse, -25.0f, -12.0f, 17.0f, 33.0f);
    VZ_EditorGrid xGrid;
    xGrid.Build(10.0f, &m_xCourse);
    std::set<float> xs, zs;
    LinePlaces(xGrid, xs, zs);
    // The box runs from -25 to 17 in x and -12 to 33 in z. The multiples of 10 inside it are -20
    // to 10 and -10 to 30, not steps counted from the box's corner.
    EXPECT_EQ(xs, (std::set<float>{-20, -10, 0, 10}));
    EXPECT_EQ(zs, (std::set<float>{-10, 0, 10, 20, 30}));
    for (size_t i = 0; i < xGrid.GetSegments().size(); i += 2) {
        const VZ_Vector3 a = xGrid.GetSegments()[i], b = xGrid.GetSegments()[i + 1];
        EXPECT_FLOAT_EQ(a.y, 0.02f);
        if (a.x == b.x) {
            // One spacing past the box at each end: -12 - 10 = -22 and 33 + 10 = 43, and likewise
            // -25 - 10 = -35 and 17 + 10 = 27 for the other direction.
            EXPECT_TRUE(a.z == -22.0f && b.z == 43.0f) << a.z << " " << b.z;
        } else EXPECT_TRUE(a.x == -35.0f && b.x == 27.0f) << a.x << " " << b.x;
    }
    // A moved boundary is noticed; the same spacing again changes nothing.
    const size_t uBefore = xGrid.GetSegments().size();
    // An unchanged size shows that Build replaces the old segments and does not append to them.
    xGrid.Build(10.0f, &m_xCourse);
    EXPECT_EQ(xGrid.GetSegments().size(), uBefore);
    pxBoundary->GetFirstControlPoint()->SetPosition(VZ_Vector3(-45.0f, 0.0f, -12.0f));
    // The boundary's own points must be rebuilt first, since the grid takes its box from them. The
    // box then starts at x = -45, whose first multiple of 10 inside is -40.
    pxBoundary->Rebuild(1);
    xGrid.RebuildIfCourseChanged(&m_xCourse);
    xs.clear(), zs.clear();
    LinePlaces(xGrid, xs, zs);
    EXPECT_EQ(*xs.begin(), -40.0f);
}

TEST_F(MeasureTest, NoGridWithoutACourseBoxOrWithTooManyLines)
{
    VZ_EditorGrid xGrid;
    xGrid.Build(10.0f, &m_xCourse);  // no boundary: the empty box of +-1e30
    EXPECT_FALSE(xGrid.IsBuilt());
    EXPECT_TRUE(xGrid.GetSegments().empty());
    AddBoundary(m_xCourse, -2000.0f, -2000.0f, 2000.0f, 2000.0f);
    xGrid.Build(1.0f, &m_xCourse);  // 4 km at 1 m: drawn
    // 4000 / 1 + 1 = 4001 lines per direction, in two directions, with two points a line. That is
    // under the limit of 20001.
    EXPECT_EQ(xGrid.GetSegments().size(), 2u * 2u * 4001u);
    xGrid.Build(0.1f, &m_xCourse);  // 40,001 lines a side: refused
    // A refused build also clears the lines of the build before it, so no stale grid at the old
    // spacing stays on screen.
    EXPECT_TRUE(xGrid.GetSegments().empty());
    xGrid.Build(0.0f, &m_xCourse);
    EXPECT_FLOAT_EQ(xGrid.m_fSpacing, 10.0f) << "0 is the default";
}

// In yards the dialog's 10 is ten yards; opened again it shows 10.0, and Cancel changes nothing.
TEST_F(MeasureTest, GridDialogSpacingInYardsRoundTrips)
{
    GetGameOptions().m_iUnits = kUnitsImperial;
    EXPECT_FLOAT_EQ(GetDefaultGridSpacing(), 9.144f);
    AddBoundary(m_xCourse, -100.0f, -100.0f, 100.0f, 100.0f);
    StepHost xHost;
    SetUIHost(&xHost);
    VZ_EditorGrid& xGrid = m_xEditor.GetSurface().GetGrid();
    // The menu command does not return until the modal loop ends, so the step that answers the
    // dialog has to be queued before the command is sent.
    xHost.Then([] {
        VZ_UI_GridDlg* pxDialog = TopGridDialog();
        ASSERT_NE(pxDialog, nullptr);
        EXPECT_EQ(pxDialog->m_iEnabled, 0);
        pxDialog->SetValue(10.0f, true);
        pxDialog->m_iEnabled = 1;
        pxDialog->VOnOk();
    });
    m_xEditor.VOnMenuCommand(EditorCmd::Grid);
    EXPECT_EQ(xGrid.m_iEnabled, 1);
    // Ten yards are stored as 10 * 0.9144 = 9.144 metres.
    EXPECT_NEAR(xGrid.m_fSpacing, 9.144f, 1e-5f);
    std::set<float> xs, zs;
    LinePlaces(xGrid, xs, zs);
    ASSERT_GE(xs.size(), 2u);
    EXPECT_NEAR(*std::next(xs.begin()) - *xs.begin(), 9.144f, 1e-4f);

    std::u16string sShown;
    // The text is copied out while the dialog is open. The step then enters values unlike the
    // grid's, so a Cancel that applied them would show up in the checks below.
    xHost.Then([&] {
        VZ_UI_GridDlg* pxDialog = TopGridDialog();
        ASSERT_NE(pxDialog, nullptr);
        sShown = pxDialog->GetText();
        EXPECT_EQ(pxDialog->m_iEnabled, 1);
        pxDialog->SetValue(50.0f, true);
        pxDialog->m_iEnabled = 0;
        pxDialog->VOnCancel();
    });
    m_xEditor.VOnMenuCommand(EditorCmd::Grid);
    char acShown[16];
    // 9.144 * 1.09361 is about 9.99997, not exactly 10, so the spacing is compared as text rounded
    // to one decimal.
    std::snprintf(acShown, sizeof acShown, "%.1f", static_cast<double>(xGrid.GetDisplaySpacing()));
    EXPECT_STREQ(acShown, "10.0");
    EXPECT_EQ(sShown.substr(0, 2), u"10");
    EXPECT_EQ(xGrid.m_iEnabled, 1) << "Cancel keeps the grid";
    EXPECT_NEAR(xGrid.m_fSpacing, 9.144f, 1e-5f);
}

// Until a spacing is chosen the grid's is the default of the Units as they stand (the Surface
// mode builds it on entry): ten yards, then ten metres once the options show metres, and the
// dialog shows 10 either way. A chosen spacing stays what it is in metres.
TEST_F(MeasureTest, TheDefaultSpacingFollowsTheUnitsUntilOneIsChosen)
{
    AddBoundary(m_xCourse, -100.0f, -100.0f, 100.0f, 100.0f);
    VZ_EditorGrid& xGrid = m_xEditor.GetSurface().GetGrid();
    StepHost xHost;
    SetUIHost(&xHost);
    std::u16string sShown;
    // Presses OK without touching the value, which still counts as choosing the spacing shown.
    auto Accept = [&] {
        xHost.Then([&] {
            ASSERT_NE(TopGridDialog(), nullptr);
            sShown = TopGridDialog()->GetText();
            TopGridDialog()->VOnOk();
        });
        m_xEditor.VOnMenuCommand(EditorCmd::Grid);
    };
    // The first two rows rebuild with nothing chosen and get each unit's default. The third
    // accepts 10 metres, so the fourth keeps 10 metres although the units are yards, and the fifth
    // shows it as 10 * 1.09361, or 10.9. Rows that open no dialog have no text to check.
    const struct {
        int iUnits;
        bool bChoose;
        float fMetres;
        const char16_t* pszShown;
    } axSteps[] = {{kUnitsImperial, false, 9.144f, nullptr},
                   {kUnitsMetric, false, 10.0f, nullptr},
                   {kUnitsMetric, true, 10.0f, u"10"},
                   {kUnitsImperial, false, 10.0f, nullptr},
                   {kUnitsImperial, true, 10.0f, u"10.9"}};
    for (const auto& c : axSteps) {
        GetGameOptions().m_iUnits = c.iUnits;
        if (c.bChoose) Accept();
        else xGrid.Rebuild(&m_xCourse);
        // Tight enough to catch a spacing read back from the rounded text: 10.9 yards would be
        // 9.967 metres, 0.033 off.
        EXPECT_NEAR(xGrid.m_fSpacing, c.fMetres, 5e-3f) << c.iUnits << " " << c.bChoose;
        if (c.pszShown) {
            EXPECT_EQ(sShown.substr(0, std::char_traits<char16_t>::length(c.pszShown)), c.pszShown);
        }
    }
    SetUIHost(nullptr);
}

// One press-drag-release measures; the tool then disarms with its tick on, and unticking or
// leaving the Surface mode deletes the line.
TEST_F(MeasureTest, TapeMeasuresOneDragThenDisarms)
{
    AddBoundary(m_xCourse, -500.0f, -500.0f, 500.0f, 500.0f);
    const EditorTest::SyntheticUser xUser{[this] { Frame(); }};
    VZ_TapeMeasure& xTape = m_xEditor.GetSurface().GetTape();
    m_xEditor.m_uFlags |= EDITOR_TAPE_MEASURE;  // the View tick flips its bit, then routes
    m_xEditor.VOnMenuCommand(EditorCmd::TapeMeasure);
    ASSERT_EQ(xTape.m_iArmed, 1);

    // Moves the mouse first and then asks for the ground point under it, so the ends expected of
    // the tape come from the same camera and position as the press and release.
    auto GroundAt = [&](int x, int y) {
        xUser.Move(x, y);
        VZ_Vector3 v;
        EXPECT_TRUE(m_xEditor.GetSurface().MouseGroundPoint(0, v));
        return v;
    };
    const VZ_Vector3 a = GroundAt(300, 300);
    xUser.Button(0, true, 300, 300);
    ASSERT_NE(xTape.GetLine(), nullptr);
    EXPECT_EQ(m_xEditor.GetSurface().GetGrabbed(), nullptr) << "the press was the tape's alone";
    // Seven moves along a straight slope, from (340, 320) to (700, 500), ending where the button
    // is released.
    for (int x = 340; x <= 700; x += 60) xUser.Move(x, 300 + (x - 300) / 2);
    const VZ_Vector3 b = GroundAt(700, 500);
    xUser.Button(0, false, 700, 500);
    EXPECT_EQ(xTape.m_iArmed, 0);
    EXPECT_TRUE(m_xEditor.m_uFlags & EDITOR_TAPE_MEASURE) << "the tick stays";
    const float fLength = (b - a).Length();
    // Rules out a drag too short to prove anything, where a tape of no length would pass the next
    // check.
    ASSERT_GT(fLength, 10.0f);
    EXPECT_NEAR(xTape.GetLength(), fLength, 1e-3f);
    const VZ_LineControlPt* pxFirst = xTape.GetLine()->GetFirstControlPoint();
    EXPECT_NEAR((pxFirst->GetPosition() - a).Length(), 0.0f, 1e-3f);
    EXPECT_EQ(m_xEditorRegistry.GetEntities().size() > 0, true);
    // The one line is the boundary added above.
    EXPECT_EQ(m_xCourse.GetLines().size(), 1u) << "the tape is not the course's";

    // The label is the straight length in the options' unit.
    struct Case {
        int iUnits;
        float fFactor;
    };
    for (const Case& c : {Case{kUnitsMetric, 1.0f}, Case{kUnitsImperial, kYardsPerMetre}}) {
        GetGameOptions().m_iUnits = c.iUnits;
        const std::u16string sLabel = xTape.GetLabel();
        // The number is the text before the first space; the unit's name follows it.
        const std::string sNumber(sLabel.begin(), sLabel.begin() + static_cast<long>(sLabel.find(u' ')));
        // Leaves room for a label rounded to whole units, which can be off by up to 0.5.
        EXPECT_NEAR(std::atof(sNumber.c_str()), fLength * c.fFactor, 0.51) << c.iUnits;
    }
    GetGameOptions().m_iUnits = kUnitsMetric;

    // Disarmed: a second drag measures nothing new.
    xUser.Button(0, true, 200, 200);
    xUser.Button(0, false, 200, 200);
    EXPECT_NEAR(xTape.GetLength(), fLength, 1e-3f);

    m_xEditor.m_uFlags &= ~EDITOR_TAPE_MEASURE;
    m_xEditor.VOnMenuCommand(EditorCmd::TapeMeasure);
    EXPECT_EQ(xTape.GetLine(), nullptr);
    m_xEditor.m_uFlags |= EDITOR_TAPE_MEASURE;
    m_xEditor.VOnMenuCommand(EditorCmd::TapeMeasure);
    xUser.Button(0, true, 300, 300);
    ASSERT_NE(xTape.GetLine(), nullptr);
    m_xEditor.VOnMenuCommand(EditorCmd::Height);
    // The change of mode takes effect in a frame, so the line is checked only after one has run.
    Frame();
    EXPECT_EQ(xTape.GetLine(), nullptr) << "leaving the Surface mode stops it";
    EXPECT_FALSE(m_xEditor.m_uFlags & EDITOR_TAPE_MEASURE);
    // The button was still held when the mode changed; this lets it go.
    xUser.Button(0, false, 300, 300);
}
}  // namespace
}  // namespace VZR
