#include "courseeditor/shell/VZ_GameStateCreate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseEnvironment.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_HybridHeightSpline.h"
#include "features/VZ_LineControlPt.h"
#include "features/VZ_PlacedEntity.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_WaterMarker.h"
#include "courseeditor/commands/VZ_PlacingTestSupport.h"
#include "courseeditor/heighttools/VZ_CreateHeightMenuCommands.h"
#include "courseeditor/hotkeys/VZ_UI_HotKeyAssignments.h"
#include "courseeditor/file/VZ_EditorCourseCommands.h"
#include "courseeditor/holes/VZ_HoleTestSupport.h"
#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"
#include "courseeditor/measure/VZ_EditorGrid.h"
#include "courseeditor/state/VZ_EditorTestSupport.h"
#include "courseeditor/undo/UndoActionsEntity.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "foundation/VZ_Mouse.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Input.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "play/camera/VZCameraStatesEditor.h"
#include "play/camera/VZ_GolfCam.h"
#include "scenery/weather/VZ_CourseAmbiencePlayer.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_QTNode.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_NumberRequester.h"
#include "courseeditor/sky/VZ_CreateStateSky.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {
using namespace Platform;

struct CountingAction : UndoAction {
    explicit CountingAction(int* piCount) : m_piCount(piCount) {}
    void Apply(int iUndo) override { *m_piCount += iUndo ? 1 : -1; }
    int* m_piCount;
};

int g_iSaves = 0;
bool CountSave()
{
    ++g_iSaves;
    return true;
}

// Inside a modal loop: one scripted event per frame.
struct StepHost : IVZ_UI_Host {
    std::deque<std::function<void()>> xSteps;
    void VPumpMessages() override
    {
        if (xSteps.empty()) return;
        auto fn = std::move(xSteps.front());
        xSteps.pop_front();
        fn();
    }
    void VRunInputUpdate() override
    {
        UpdateInputIdleTimers();
        OnMouseMove(GetMouse().GetX(), GetMouse().GetY());
        GetMouse().SetInterfaceHoldsMouse(false);
        GetUIManager().VUpdate();
    }
    bool VIsEnding() override { return xSteps.empty() && ++iIdle > 4; }
    int iIdle = 0;

    // The delete question answered as a person does: to its OK or Cancel button and a click.
    void AnswerDeleteQuestion(bool bOk)
    {
        auto pPos = std::make_shared<std::pair<int, int>>(-1, -1);
        xSteps.push_back([pPos, bOk] {
            *pPos = EditorTest::DeleteQuestionButton(bOk);
            ASSERT_GE(pPos->first, 0) << "the delete question is up";
            SendSyntheticMouseMotion(pPos->first, pPos->second, 0, 0);
        });
        for (const bool bDown : {true, false})
            xSteps.push_back([pPos, bDown] { SendSyntheticMouseButton(0, bDown, pPos->first, pPos->second); });
    }
};

class EditorStateTest : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        SetUpUI({});
        if (real == nullptr) return;
        SendSyntheticFocus(true);
        ASSERT_TRUE(InitialiseInput(nullptr, 0));
        CreateEntityDestroyCallbacks();
        g_iSaves = 0;
        VZ_Course2::SetEditingAllowed(true);
        m_pxCamera = std::make_unique<VZ_GolfCam>(nullptr, VZ_Vector3(0, 200, 0));
        VZ_EditorContext x;
        x.m_pxCourse = m_pxCourse.get();
        x.m_pxEditorRegistry = &m_xEditorRegistry;
        x.m_pxCamera = m_pxCamera.get();
        m_xEditor.SetContext(x);
        VZ_EditorHooks xHooks;
        xHooks.pfnEditorSave = &CountSave;
        m_xEditor.SetHooks(xHooks);
        m_xMachine.SetPendingState(&m_xEditor);
        Frame();
    }
    void TearDown() override
    {
        if (real != nullptr) {
            m_xMachine.ExitTopState();
            m_xStack.ClearAll();
            m_pxCourse.reset();
            m_xEditorRegistry.DeleteAll();
            m_pxCamera.reset();
            FreeEntityDestroyCallbacks();
            ShutdownInput();
            VZ_Course2::SetEditingAllowed(true);
        }
        UITest::UIFixture::TearDown();
    }
    void Frame()
    {
        UpdateInputIdleTimers();
        m_xMachine.Update(0.02f);
    }
    static void Key(BYTE code, bool down) { ASSERT_TRUE(SendSyntheticKey(code, down)); }
    // The plan seen from 100 m above, and a user whose every event runs one frame as the program
    // does: input, the UI cursor from the mouse, the UI, the state.
    EditorTest::SyntheticUser PlanViewUser()
    {
        m_pxCamera->SetPosition(VZ_Vector3(0, 100, 0));
        m_pxCamera->m_fPitch = -1.5707964f;
        m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
        m_pxCamera->UpdateView();
        return EditorTest::SyntheticUser{[this] {
            UpdateInputIdleTimers();
            OnMouseMove(GetMouse().GetX(), GetMouse().GetY());
            GetMouse().SetInterfaceHoldsMouse(false);
            GetUIManager().VUpdate();
            m_xMachine.Update(0.02f);
        }};
    }
    // A course read in while the Surface mode runs (a load starts with a reset): its ground 6 m
    // high over the square (-50..50, -50..50).
    void NewCourseWithARaisedSquare()
    {
        m_pxCourse->Reset();
        m_pxCourse->CreateEmpty();
        m_pxCourse->GetTerrain()->SetHeightsInLine(
            VZ_AABB(VZ_Vector3(-50, -10, -50), VZ_Vector3(50, 10, 50)),
            [](const VZ_Vector3& p) { return p.x > -50 && p.x < 50 && p.z > -50 && p.z < 50; }, 6.0f, 1);
    }
    // The red spline a square 40 m across round the origin, the yellow one 80 m.
    static std::pair<VZ_HeightSpline*, VZ_HeightSpline*> AddRedAndYellowSquares(VZ_HeightLayer& xLayer)
    {
        auto Square = [](float r) { return std::vector<VZ_Vector3>{{-r, 0, -r}, {r, 0, -r}, {r, 0, r}, {-r, 0, r}}; };
        xLayer.AddSpline(Square(20), 0);
        xLayer.AddSpline(Square(40), 1);
        return {xLayer.GetSpline(0), xLayer.GetSpline(1)};
    }
    // Where the camera shows a world point (pixels).
    std::pair<int, int> ScreenOf(const VZ_Vector3& p) const
    {
        VZ_Vector3 s;
        EXPECT_TRUE(m_pxCamera->WorldToScreen(p, &s));
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }
    // Where the ground shows at a screen point (pixels).
    VZ_Vector3 GroundOf(std::pair<int, int> s) const
    {
        VZ_Vector3 o, d, v;
        m_pxCamera->ScreenToWorldRay(static_cast<float>(s.first), static_cast<float>(s.second), &o, &d);
        EXPECT_TRUE(IntersectRayGround(o, d, v));
        return v;
    }
    // The cursor over a, then one slow frame that takes the left press there and the moves on to b.
    static void PressAndMoveInOneFrame(const EditorTest::SyntheticUser& xUser, std::pair<int, int> a,
                                       std::pair<int, int> b)
    {
        xUser.Move(a.first, a.second);
        SendSyntheticMouseButton(0, true, a.first, a.second);
        for (int i = 1; i <= 4; ++i)
            SendSyntheticMouseMotion(a.first + (b.first - a.first) * i / 4, a.second + (b.second - a.second) * i / 4,
                                     (b.first - a.first) / 4, (b.second - a.second) / 4);
        xUser.fnFrame();
    }
    bool Shown(int iCommand) const
    {
        VZ_UI_MenuItem* pxRow = m_xEditor.FindRow(iCommand);
        return pxRow && pxRow->IsVisible();
    }

    VZ_UndoStack m_xStack;
    VZ_EntityRegistry m_xEditorRegistry{0};
    std::unique_ptr<VZ_Course2> m_pxCourse = std::make_unique<VZ_Course2>();
    std::unique_ptr<VZ_GolfCam> m_pxCamera;
    VZ_GameStateCreate m_xEditor;
    BaseGameStateMachine m_xMachine;
};

TEST_F(EditorStateTest, MenuRowsFollowTheModeAndTheLock)
{
    struct Case {
        int iMode;
        bool bUnlocked;
        std::vector<int> xShown;
        std::vector<int> xHidden;
    };
    const Case axCases[] = {
        // Surface's tools: the tape measure, the grid and the blueprint; Height's the blueprint.
        // "Hole Numbers" in every mode, "View Course Overlay" in Surface only.
        {EDITOR_MODE_SURFACE,
         true,
         {15, 17, 18, 325, 22, 20, 21, 332, 333, 269, 8, 297, 9, 37, 6, 19, 300, 23, 1000311, 1001157},
         {326, 275, 276}},
        {EDITOR_MODE_HEIGHT, true, {15, 17, 18, 6, 275, 269, 23, 1000311}, {326, 19, 300, 1001157}},
        {EDITOR_MODE_SURFACE, false, {EditorCmd::Quit, 8, 37, 269, 1000311}, {15, 17, 18, 325, 332, 6, 94, 23}},
        {EDITOR_MODE_HEIGHT, false, {EditorCmd::Quit, 269, 1000311}, {15, 17, 6, 275, 94, 23, 1001157}},
    };
    for (const Case& c : axCases) {
        VZ_Course2::SetEditingAllowed(c.bUnlocked);
        m_xEditor.VOnMenuCommand(c.iMode == EDITOR_MODE_HEIGHT ? EditorCmd::Height : EditorCmd::Surface);
        Frame();
        EXPECT_EQ(m_xEditor.m_iMode, c.iMode);
        for (int iRow : c.xShown)
            EXPECT_TRUE(Shown(iRow)) << "mode " << c.iMode << " unlocked " << c.bUnlocked << " row " << iRow;
        for (int iRow : c.xHidden)
            EXPECT_FALSE(Shown(iRow)) << "mode " << c.iMode << " unlocked " << c.bUnlocked << " row " << iRow;
    }
}

// The application's rows: Logo, Tee Names, Holes and Bloom Scale in Edit; Scale All and Group Template Change in
// the Surface mode's Tools; Help always and Terrain Detail in the Height mode under Options.
TEST_F(EditorStateTest, TheApplicationsRowsFollowTheMode)
{
    static int* s_piMode = &m_xEditor.m_iMode;
    VZ_EditorHooks xHooks = m_xEditor.GetHooks();
    xHooks.pfnBuildMenuBar = [](VZ_UI_Menu* pxBar, void (*pfnCallback)(int, void*), void* pData) {
        EditorCourseCommands::AddMenuBarRows(*pxBar, EditorCmd::Edit, pfnCallback, pData);
    };
    xHooks.pfnUpdateToolsMenu = [](VZ_UI_Menu* pxTools) {
        EditorCourseCommands::ShowToolsRows(*pxTools, *s_piMode == EDITOR_MODE_SURFACE);
    };
    xHooks.pfnUpdateOptionsMenu = [](VZ_UI_Menu* pxBar) {
        EditorCourseCommands::ShowOptionsRows(*pxBar, *s_piMode == EDITOR_MODE_HEIGHT);
    };
    m_xEditor.SetHooks(xHooks);
    using namespace EditorCourseCommands;
    struct Case {
        int iCommand;
        std::vector<int> xShown;
        std::vector<int> xHidden;
    };
    const Case axCases[] = {
        {EditorCmd::Surface,
         {Logo, TeeNames, Holes, BloomScale, ScaleAll, GroupTemplateChange, Help, EditorCmd::Options},
         {TerrainDetail}},
        {EditorCmd::Height, {Logo, TeeNames, Holes, BloomScale, Help, TerrainDetail}, {ScaleAll, GroupTemplateChange}},
        {EditorCmd::Sky, {Logo, BloomScale, Help}, {TerrainDetail, ScaleAll, GroupTemplateChange, EditorCmd::Tools}},
    };
    for (const Case& c : axCases) {
        m_xEditor.VOnMenuCommand(c.iCommand);
        if (c.iCommand == EditorCmd::Surface) m_xEditor.VBuildMenu();  // the rows the hook adds
        Frame();
        for (int iRow : c.xShown) EXPECT_TRUE(Shown(iRow)) << "mode " << m_xEditor.m_iMode << " row " << iRow;
        for (int iRow : c.xHidden) EXPECT_FALSE(Shown(iRow)) << "mode " << m_xEditor.m_iMode << " row " << iRow;
    }
    const VZ_UI_MenuItem* pxEdit = m_xEditor.FindRow(EditorCmd::Edit);
    ASSERT_TRUE(pxEdit && pxEdit->submenu);
    EXPECT_EQ(pxEdit->submenu->FindItem(GroupTemplateChange), nullptr) << "a Tools row, not an Edit one";
    std::vector<int> xOrder;
    for (const VZ_UI_MenuItem* pxRow : pxEdit->submenu->GetRows())
        if (pxRow->id == Logo || pxRow->id == TeeNames || pxRow->id == Holes || pxRow->id == BloomScale)
            xOrder.push_back(pxRow->id);
    EXPECT_EQ(xOrder, (std::vector<int>{Logo, TeeNames, Holes, BloomScale}));
}

// The View ticks start as the editor opens (objects, water and trees shown, hole numbers on)
// and each flips only its own bit of the view word.
TEST_F(EditorStateTest, ViewTicksStartOnAndFlipTheirOwnBits)
{
    struct Case {
        int iCommand;
        DWORD dwBit;
        bool bAtStart;
    };
    const Case axCases[] = {{EditorCmd::ShowObjects, EDITOR_SHOW_OBJECTS, true},
                            {EditorCmd::ShowTrees, EDITOR_SHOW_TREES, true},
                            {EditorCmd::HoleNumbers, EDITOR_HOLE_NUMBERS, true},
                            {EditorCmd::ViewCourseOverlay, EDITOR_COURSE_OVERLAY, false}};
    for (const Case& c : axCases) {
        auto* pxTick = dynamic_cast<VZ_UI_MenuItem_Toggle*>(m_xEditor.FindRow(c.iCommand));
        ASSERT_NE(pxTick, nullptr) << c.iCommand;
        EXPECT_EQ(pxTick->IsTicked(), c.bAtStart) << c.iCommand;
        const uint32_t uBefore = m_xEditor.m_uFlags;
        EXPECT_EQ((uBefore & c.dwBit) != 0, c.bAtStart) << c.iCommand;
        pxTick->Toggle();
        EXPECT_EQ(m_xEditor.m_uFlags, uBefore ^ c.dwBit) << c.iCommand;
        EXPECT_NE(pxTick->IsTicked(), c.bAtStart) << c.iCommand;
        pxTick->Toggle();
        EXPECT_EQ(m_xEditor.m_uFlags, uBefore) << c.iCommand;
    }
}

TEST_F(EditorStateTest, CtrlZHeldUndoesOnceOnReleaseInEitherOrder)
{
    int iUndone = 0;
    for (int i = 0; i < 3; ++i) m_xStack.Push(new CountingAction(&iUndone));
    Key(DIK_LCONTROL, true);
    Key(DIK_Z, true);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(iUndone, 0) << "nothing while held";
    Key(DIK_Z, false);
    Frame();
    Frame();
    EXPECT_EQ(iUndone, 1);
    Key(DIK_LCONTROL, false);
    Frame();

    // Z before Ctrl counts once both are down; letting Ctrl go while Z stays down undoes.
    Key(DIK_Z, true);
    Frame();
    Key(DIK_RCONTROL, true);
    Frame();
    EXPECT_EQ(iUndone, 1);
    Key(DIK_RCONTROL, false);
    Frame();
    EXPECT_EQ(iUndone, 2);
    Key(DIK_Z, false);
    Frame();
    EXPECT_EQ(iUndone, 2);

    Key(DIK_LCONTROL, true);
    Key(DIK_Y, true);
    Frame();
    Key(DIK_Y, false);
    Frame();
    Key(DIK_LCONTROL, false);
    Frame();
    EXPECT_EQ(iUndone, 1) << "Ctrl+Y redid one";
}

TEST_F(EditorStateTest, FunctionKeysActOnReleaseF5BeforeF2BeforeF3)
{
    const uint32_t uPanel = EDITOR_HOT_KEY_PANEL;
    struct Case {
        bool f5, f2, f3;
        int iSaves;
        uint32_t uPanelAfter;
    };
    const Case axCases[] = {
        {true, false, true, 1, 0},  // F3 ignored in F5's frame
        {false, true, true, 1, 0},  // and in F2's
        {false, false, true, 1, uPanel},
        {false, false, true, 1, 0},
    };
    for (const Case& c : axCases) {
        m_xEditor.ApplyFunctionKeys(c.f5, c.f2, c.f3);
        EXPECT_EQ(g_iSaves, c.iSaves);
        EXPECT_EQ(m_xEditor.m_uFlags & uPanel, c.uPanelAfter);
    }

    // Through the keyboard: the key acts in the frame it goes up (one release a frame).
    Key(DIK_F5, true);
    Frame();
    EXPECT_EQ(g_iSaves, 1) << "not on the press";
    Key(DIK_F5, false);
    Frame();
    EXPECT_EQ(g_iSaves, 2);
    Key(DIK_F3, true);
    Frame();
    Key(DIK_F3, false);
    Frame();
    EXPECT_EQ(m_xEditor.m_uFlags & uPanel, uPanel);
    VZ_Course2::SetEditingAllowed(false);
    Key(DIK_F5, true);
    Frame();
    Key(DIK_F5, false);
    Frame();
    EXPECT_EQ(g_iSaves, 2) << "F5 does nothing while locked";
}

TEST_F(EditorStateTest, EnteringAgainStartsInSurfaceWithEmptyHistoriesAndKeepsTheView)
{
    m_xEditor.VOnMenuCommand(EditorCmd::Height);
    Frame();
    int iCount = 0;
    m_xStack.Push(new CountingAction(&iCount));
    m_xEditor.m_uFlags &= ~EDITOR_SHOW_TREES;
    m_xMachine.ExitTopState();
    m_xMachine.SetPendingState(&m_xEditor);
    Frame();
    EXPECT_EQ(m_xEditor.m_iMode, EDITOR_MODE_SURFACE);
    EXPECT_EQ(m_xEditor.GetInnerMachine().GetTopState(), &m_xEditor.GetSurface());
    EXPECT_TRUE(m_xStack.GetHistory(1).GetList(0).empty());
    EXPECT_EQ(m_xEditor.m_uFlags & EDITOR_SHOW_TREES, 0u);

    // A course reset (a load resets first) empties the histories and clears the changed flag.
    m_xStack.Push(new CountingAction(&iCount));
    m_xEditor.m_iChanged = 1;
    m_pxCourse->Reset();
    EXPECT_TRUE(m_xStack.GetHistory(0).GetList(0).empty());
    EXPECT_EQ(m_xEditor.m_iChanged, 0);
}
// A short editing run driven only by synthetic mouse and keys: drag an area, Ctrl+Z, Ctrl+Y;
// right-click it, choose "Delete" in the popup, cancel the question, again and OK, Ctrl+Z.
TEST_F(EditorStateTest, ScriptedDragUndoRedoAndPopupDelete)
{
    HoleTest::ShippedTexts xTexts;  // the delete question's words
    xTexts.Register();
    auto Area = [&](float h) { return EditorTest::AddArea(*m_pxCourse, -h, -h, h, h); };
    Area(500.0f);  // the boundary
    VZ_Hybrid* pxArea = Area(20.0f);
    const std::vector<VZ_Vector3> xStart = SnapshotControlPoints(*pxArea);
    // The plan seen from above.
    m_pxCamera->SetPosition(VZ_Vector3(0, 100, 0));
    m_pxCamera->m_fPitch = -1.5707964f;
    m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
    m_pxCamera->UpdateView();
    // One frame as the program runs it: input, the UI cursor from the mouse, the UI, the state.
    auto UIFrame = [&]() {
        UpdateInputIdleTimers();
        OnMouseMove(GetMouse().GetX(), GetMouse().GetY());
        GetMouse().SetInterfaceHoldsMouse(false);
        GetUIManager().VUpdate();
        m_xMachine.Update(0.02f);
    };
    const EditorTest::SyntheticUser xUser{UIFrame};
    auto Move = [&](int x, int y) { xUser.Move(x, y); };
    auto Button = [&](int iButton, bool bDown, int x, int y) { xUser.Button(iButton, bDown, x, y); };
    auto Chord = [&](BYTE key) { xUser.Chord(key); };

    Move(512, 384);
    EXPECT_EQ(m_xEditor.GetSurface().GetSelected(), pxArea) << "hover selects the area";
    Button(0, true, 512, 384);
    for (int x = 520; x <= 600; x += 20) Move(x, 384);
    Button(0, false, 600, 384);
    const std::vector<VZ_Vector3> xMoved = SnapshotControlPoints(*pxArea);
    ASSERT_GT(xMoved[0].x, xStart[0].x + 1.0f) << "dragged to the right";
    EXPECT_EQ(m_xStack.GetHistory(0).GetList(0).size(), 1u);
    Chord(DIK_Z);
    EXPECT_EQ(SnapshotControlPoints(*pxArea)[0].x, xStart[0].x) << "Undo gives the exact start back";
    Chord(DIK_Y);
    EXPECT_EQ(SnapshotControlPoints(*pxArea)[2].z, xMoved[2].z);

    // Right-click on the area, then the popup's "Delete".
    Move(600, 384);
    Button(1, true, 600, 384);
    Button(1, false, 600, 384);
    VZ_UI_Menu* pxPopup = GetUIManager().GetPopup();
    ASSERT_NE(pxPopup, nullptr) << "the popup opened";
    VZ_UI_MenuItem* pxDelete = pxPopup->FindItem(PopupCmd::Delete);
    ASSERT_TRUE(pxDelete && pxDelete->IsVisible());
    EXPECT_TRUE(pxPopup->FindItem(PopupCmd::MoveAbove)->IsVisible());
    EXPECT_FALSE(pxPopup->FindItem(PopupCmd::DoubleControlPoints)->IsVisible()) << "a later command's row stays hidden";
    EXPECT_TRUE(pxPopup->FindItem(PopupCmd::Grass)->IsVisible());
    auto ClickDelete = [&] {
        const int iX = static_cast<int>(pxDelete->x + pxDelete->w * 0.5f),
                  iY = static_cast<int>(pxDelete->y + pxDelete->h * 0.5f);
        Move(iX, iY);
        Button(0, true, iX, iY);
        Button(0, false, iX, iY);
    };
    // "Delete" asks first: Cancel keeps the area, OK deletes it.
    StepHost xHost;
    SetUIHost(&xHost);
    struct HostOff {
        ~HostOff() { SetUIHost(nullptr); }
    } xHostOff;
    xHost.AnswerDeleteQuestion(false);
    ClickDelete();
    EXPECT_TRUE(xHost.xSteps.empty()) << "the question was asked and cancelled";
    EXPECT_EQ(m_pxCourse->GetLines().size(), 2u) << "Cancel keeps the area";
    Move(600, 384);
    Button(1, true, 600, 384);
    Button(1, false, 600, 384);
    pxPopup = GetUIManager().GetPopup();
    ASSERT_NE(pxPopup, nullptr) << "the popup opened again";
    pxDelete = pxPopup->FindItem(PopupCmd::Delete);
    ASSERT_TRUE(pxDelete && pxDelete->IsVisible());
    xHost.AnswerDeleteQuestion(true);
    ClickDelete();
    EXPECT_TRUE(xHost.xSteps.empty()) << "the question was asked and answered";
    EXPECT_EQ(m_pxCourse->GetLines().size(), 1u) << "the area was deleted";
    Chord(DIK_Z);
    ASSERT_EQ(m_pxCourse->GetLines().size(), 2u);
    EXPECT_EQ(m_pxCourse->GetLines().back(), pxArea);
}

// A slow frame takes the left press and the moves after it together: the press acts where it
// was made (the object under it is taken, the sun set there, the tape started there) and what
// follows goes on from there to the cursor.
TEST_F(EditorStateTest, APressAndTheMovesAfterItInOneFrameActWhereThePressWasMade)
{
    const EditorTest::SyntheticUser xUser = PlanViewUser();
    auto Screen = [this](const VZ_Vector3& p) { return ScreenOf(p); };
    auto PressAndMove = [&](std::pair<int, int> a, std::pair<int, int> b) { PressAndMoveInOneFrame(xUser, a, b); };
    auto Release = [&](std::pair<int, int> b) { xUser.Button(0, false, b.first, b.second); };
    auto Ground = [this](std::pair<int, int> s) { return GroundOf(s); };

    // The Surface mode: pressed on the area, the cursor off it by the time the frame reads it.
    VZ_Hybrid* pxArea = EditorTest::AddArea(*m_pxCourse, -20.0f, -20.0f, 20.0f, 20.0f);
    const float fStartX = SnapshotControlPoints(*pxArea)[0].x;
    const std::pair<int, int> xOn = Screen({0, 0, 0}), xOff = Screen({40, 0, 0});
    PressAndMove(xOn, xOff);
    EXPECT_EQ(m_xEditor.GetSurface().GetGrabbed(), pxArea) << "the area under the press is taken";
    xUser.fnFrame();
    Release(xOff);
    EXPECT_NEAR(SnapshotControlPoints(*pxArea)[0].x - fStartX, Ground(xOff).x - Ground(xOn).x, 0.5f)
        << "and follows the cursor from the press";
    EXPECT_EQ(m_xStack.GetHistory(0).GetList(0).size(), 1u);

    // The tape measure: from the press to the release, also when the moves between share the
    // press's frame and the release's.
    VZ_TapeMeasure& xTape = m_xEditor.GetSurface().GetTape();
    m_xEditor.m_uFlags |= EDITOR_TAPE_MEASURE;
    m_xEditor.VOnMenuCommand(EditorCmd::TapeMeasure);
    ASSERT_EQ(xTape.m_iArmed, 1);
    const std::pair<int, int> xFrom = Screen({-30, 0, 30}), xMid = Screen({0, 0, 30}), xTo = Screen({30, 0, 10});
    PressAndMove(xFrom, xMid);
    ASSERT_NE(xTape.GetLine(), nullptr);
    SendSyntheticMouseMotion(xTo.first, xTo.second, xTo.first - xMid.first, xTo.second - xMid.second);
    Release(xTo);
    EXPECT_EQ(xTape.m_iArmed, 0);
    EXPECT_NEAR((xTape.GetLine()->GetFirstControlPoint()->GetPosition() - Ground(xFrom)).Length(), 0.0f, 1e-3f);
    EXPECT_NEAR(xTape.GetLength(), (Ground(xTo) - Ground(xFrom)).Length(), 1e-3f);
    m_xEditor.m_uFlags &= ~static_cast<DWORD>(EDITOR_TAPE_MEASURE);
    m_xEditor.VOnMenuCommand(EditorCmd::TapeMeasure);

    // The Sky mode: the sun goes where the press met the sphere, not where the cursor went on to.
    VZ_CourseEnvironment xEnvironment;
    // The orbit moves the program's current camera, as in the running game.
    struct CurrentCamera {
        explicit CurrentCamera(VZ_Camera* p) { VZ_Camera::SetCurrent(p); }
        ~CurrentCamera() { VZ_Camera::SetCurrent(pxPrevious); }
        VZ_Camera* pxPrevious = VZ_Camera::GetCurrent();
    } xCurrent(m_pxCamera.get());
    m_xEditor.VOnMenuCommand(EditorCmd::Sky);
    Frame();
    ASSERT_EQ(m_xEditor.GetInnerMachine().GetTopState(), &m_xEditor.GetSky());
    // Low over the course, so that the sky fills the top of the view.
    VZCameraStateCreateSky& xOrbit = VZCameraStateCreateSky::Instance();
    xOrbit.m_fOrbitDistance = 190.0f;
    xOrbit.m_fOrbitPolar = 1.2f;
    xOrbit.m_fOrbitAzimuth = -1.9f;
    m_pxCamera->Update();
    auto Sphere = [this](std::pair<int, int> s) {
        VZ_Vector3 o, d, v(0, -1, 0);
        m_pxCamera->ScreenToWorldRay(static_cast<float>(s.first), static_cast<float>(s.second), &o, &d);
        EXPECT_TRUE(VZ_CreateStateSky::HitSphere(o, d, v));
        return v;
    };
    // Two places high on the side of the sphere the camera looks at.
    VZ_Vector3 u = m_pxCamera->GetPosition(), vSide;
    u.Normalise();
    VZ_Vector3::Cross(vSide, VZ_Vector3(0, 1, 0), u);
    auto OnSphere = [](VZ_Vector3 v) {
        v.Normalise();
        return v * 100.0f;
    };
    const std::pair<int, int> xSunAt = Screen(OnSphere(u + VZ_Vector3(0, 0.6f, 0))),
                              xSunOff = Screen(OnSphere(u + vSide * 0.6f + VZ_Vector3(0, 0.3f, 0)));
    const VZ_Vector3 vPress = Sphere(xSunAt), vOff = Sphere(xSunOff);
    ASSERT_GT(vPress.y, 0.0f);
    ASSERT_GT((vPress - vOff).Length(), 20.0f) << "two places on the sphere well apart";
    PressAndMove(xSunAt, xSunOff);
    Release(xSunOff);
    const VZ_Vector3 vSun = m_xEditor.GetSky().GetSunPoint();
    EXPECT_NEAR((vSun - VZ_CreateStateSky::SetSunFromPoint(vPress)).Length(), 0.0f, 1e-2f);
}

// The Height mode's press takes the height spline under it, not what lies where the cursor went
// on to in the same frame.
TEST_F(EditorStateTest, APressAndTheMovesAfterItInOneFrameTakeTheHeightSplineUnderThePress)
{
    const EditorTest::SyntheticUser xUser = PlanViewUser();
    NewCourseWithARaisedSquare();
    m_xEditor.VOnMenuCommand(EditorCmd::Height);
    xUser.fnFrame();
    xUser.fnFrame();
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    ASSERT_NE(pxLayer, nullptr);
    auto* pxRed = dynamic_cast<VZ_HybridHeightSpline*>(AddRedAndYellowSquares(*pxLayer).first);
    ASSERT_NE(pxRed, nullptr);
    const std::pair<int, int> xInRed = ScreenOf({0, 6, 0}), xOutside = ScreenOf({60, 0, 0});
    PressAndMoveInOneFrame(xUser, xInRed, xOutside);
    EXPECT_EQ(m_xEditor.GetHeight().GetGrabbed(), &pxRed->GetLine()) << "the red spline under the press";
    xUser.Button(0, false, xOutside.first, xOutside.second);
    EXPECT_EQ(m_xEditor.GetHeight().GetGrabbed(), nullptr);
}

// A slow frame that takes the last moves of a drag with the release ends the drag where the
// button went up: the area follows to there, and its one undo step moves it as far.
TEST_F(EditorStateTest, ADragWhoseLastMovesShareTheReleasesFrameEndsWhereTheButtonWentUp)
{
    const EditorTest::SyntheticUser xUser = PlanViewUser();
    auto Ground = [this](std::pair<int, int> s) { return GroundOf(s); };
    VZ_Hybrid* pxArea = EditorTest::AddArea(*m_pxCourse, -20.0f, -20.0f, 20.0f, 20.0f);
    const float fStartX = SnapshotControlPoints(*pxArea)[0].x;
    const std::pair<int, int> xOn = ScreenOf({0, 0, 0}), xOff = ScreenOf({40, 0, 0});
    xUser.Move(xOn.first, xOn.second);
    xUser.Button(0, true, xOn.first, xOn.second);
    ASSERT_EQ(m_xEditor.GetSurface().GetGrabbed(), pxArea);
    const int iStep = (xOff.first - xOn.first) / 4;
    for (int i = 1; i <= 4; ++i) SendSyntheticMouseMotion(xOn.first + iStep * i, xOn.second, iStep, 0);
    SendSyntheticMouseButton(0, false, xOn.first + iStep * 4, xOn.second);
    xUser.fnFrame();
    EXPECT_EQ(m_xEditor.GetSurface().GetGrabbed(), nullptr);
    const float fMoved = Ground({xOn.first + iStep * 4, xOn.second}).x - Ground(xOn).x;
    ASSERT_GT(fMoved, 30.0f);
    EXPECT_NEAR(SnapshotControlPoints(*pxArea)[0].x - fStartX, fMoved, 0.5f);
    ASSERT_EQ(m_xStack.GetHistory(0).GetList(0).size(), 1u);
    xUser.Chord(Platform::DIK_Z);
    EXPECT_EQ(SnapshotControlPoints(*pxArea)[0].x, fStartX) << "Undo gives the exact start back";
}

// A slow frame that takes a right click and the moves after it: the Surface popup is for the
// area where the button went up, and opens there.
TEST_F(EditorStateTest, ARightClickAndTheMovesAfterItInOneFrameOpenThePopupWhereTheButtonWentUp)
{
    const EditorTest::SyntheticUser xUser = PlanViewUser();
    EditorTest::AddArea(*m_pxCourse, -20.0f, -20.0f, 20.0f, 20.0f);
    const std::pair<int, int> xOn = ScreenOf({0, 0, 0}), xOff = ScreenOf({80, 0, 0});
    xUser.Move(xOn.first, xOn.second);
    xUser.Button(1, true, xOn.first, xOn.second);
    SendSyntheticMouseButton(1, false, xOn.first, xOn.second);
    SendSyntheticMouseMotion(xOff.first, xOff.second, xOff.first - xOn.first, 0);
    xUser.fnFrame();
    VZ_UI_Menu* pxPopup = GetUIManager().GetPopup();
    ASSERT_NE(pxPopup, nullptr) << "the area under the release has a popup";
    VZ_UI_MenuItem* pxDelete = pxPopup->FindItem(PopupCmd::Delete);
    ASSERT_TRUE(pxDelete && pxDelete->IsVisible());
    EXPECT_NEAR(pxPopup->x, static_cast<float>(xOn.first), 1.0f);
    EXPECT_NEAR(pxPopup->y, static_cast<float>(xOn.second), 1.0f);
}

// Move Above from the popup: the pick-line panel runs modally, a left click on the other area
// takes it, and the popup's area goes just above it.
TEST_F(EditorStateTest, MoveAboveThroughThePickLinePanel)
{
    // Inside the panel's modal loop: one scripted event per frame.
    StepHost xHost;
    SetUIHost(&xHost);
    EditorTest::AddArea(*m_pxCourse, -500, -500, 500, 500);  // the boundary
    VZ_Hybrid* pxWide = EditorTest::AddArea(*m_pxCourse, -20, -20, 20, 20);
    VZ_Hybrid* pxSmall = EditorTest::AddArea(*m_pxCourse, -4, -4, 4, 4);
    const EditorTest::SyntheticUser xUser = PlanViewUser();
    xUser.Click(1, 640, 384);  // on the wide area only
    VZ_UI_Menu* pxPopup = GetUIManager().GetPopup();
    ASSERT_NE(pxPopup, nullptr);
    VZ_UI_MenuItem* pxEdit = pxPopup->FindItem(PopupCmd::EditMenu);
    ASSERT_TRUE(pxEdit && pxEdit->IsVisible());
    xUser.Click(0, static_cast<int>(pxEdit->x + pxEdit->w * 0.5f), static_cast<int>(pxEdit->y + pxEdit->h * 0.5f));
    VZ_UI_MenuItem* pxRow = pxPopup->FindItem(PopupCmd::MoveAbove);
    ASSERT_TRUE(pxRow && pxRow->IsVisible());
    xUser.Move(static_cast<int>(pxRow->x + pxRow->w * 0.5f), static_cast<int>(pxRow->y + pxRow->h * 0.5f));
    // The panel then sees the mouse go to the small area and click it.
    for (const bool bDown : {true, false})
        xHost.xSteps.push_back([bDown] { Platform::SendSyntheticMouseButton(0, bDown, 512, 384); });
    xHost.xSteps.push_front([] { Platform::SendSyntheticMouseMotion(512, 384, 0, 0); });
    xUser.Click(0, static_cast<int>(pxRow->x + pxRow->w * 0.5f), static_cast<int>(pxRow->y + pxRow->h * 0.5f));
    SetUIHost(nullptr);
    EXPECT_TRUE(xHost.xSteps.empty());
    const auto& xLines = m_pxCourse->GetLines();
    ASSERT_EQ(xLines.size(), 3u);
    EXPECT_EQ(xLines[1], pxSmall);
    EXPECT_EQ(xLines[2], pxWide) << "the wide area now draws over the small one";
}

// The popup's line rows as the Surface mode dispatches them: each acts on the line under the
// popup, Lock and Unlock record one step each, and none acts without an entity.
TEST_F(EditorStateTest, PopupLineRowsActOnTheLineUnderThePopup)
{
    EditorTest::AddArea(*m_pxCourse, -500, -500, 500, 500);  // the boundary
    VZ_Hybrid* pxLow = EditorTest::AddArea(*m_pxCourse, -20, -20, 20, 20);
    VZ_Hybrid* pxHigh = EditorTest::AddArea(*m_pxCourse, -4, -4, 4, 4);
    VZ_CreateStateSurface& xSurface = m_xEditor.GetSurface();
    const auto& xLines = m_pxCourse->GetLines();
    const auto Steps = [&] { return m_xStack.GetHistory(0).GetList(0).size(); };
    const struct {
        int iCommand;
        VZ_Entity* pxEntity;
        bool bLocked;
        VZ_Line* pxTop;
        size_t uSteps;
    } axCases[] = {
        {PopupCmd::Lock, pxLow, true, pxHigh, 1},       {PopupCmd::Unlock, pxLow, false, pxHigh, 2},
        {PopupCmd::BringToTop, pxLow, false, pxLow, 2}, {PopupCmd::SendToBottom, pxLow, false, pxHigh, 2},
        {PopupCmd::Lock, nullptr, false, pxHigh, 2},    {PopupCmd::BringToTop, nullptr, false, pxHigh, 2},
    };
    for (const auto& c : axCases) {
        xSurface.ExecuteCommand(c.iCommand, c.pxEntity);
        EXPECT_EQ(pxLow->IsLocked(), c.bLocked) << c.iCommand;
        EXPECT_EQ(xLines.back(), c.pxTop) << c.iCommand;
        EXPECT_EQ(Steps(), c.uSteps) << c.iCommand;
    }
}

TEST_F(EditorStateTest, SurfacePopupRowsFollowTheEntityKind)
{
    using namespace PopupCmd;
    VZ_EntityRegistry* pxRegistry = m_pxCourse->GetRegistry();
    auto Placed = [&](INT iKind) {
        auto* p = new VZ_PlacedEntity(pxRegistry, VZ_Vector3(0, 0, 0));
        p->SetKind(iKind);
        return p;
    };
    auto Spline = [&](int n, bool bLocked) {
        std::vector<VZ_Vector3> xPoints;
        for (int i = 0; i < n; ++i) xPoints.emplace_back(10.0f * std::cos(i * 1.3f), 0.0f, 10.0f * std::sin(i * 1.3f));
        VZ_HybridParams xParams;
        xParams.m_iClosed = xParams.m_iFilled = 1;
        xParams.m_iCanAddRemove = 1;
        auto* pxLine = new VZ_Hybrid(pxRegistry, xPoints.data(), static_cast<UINT>(n), xParams);
        pxLine->m_iRole = LINE_ROLE_DERIVED_SHAPE;
        if (bLocked) pxLine->AddFlags(VZ_ENTITY_LOCKED);
        return pxLine;
    };
    VZ_Hybrid* pxFour = Spline(4, false);
    VZ_Hybrid* pxThree = Spline(3, false);
    struct Case {
        const char* what;
        VZ_Entity* entity;
        int selected;
        std::vector<int> shown, hidden;
    };
    const Case axCases[] = {
        {"nothing", nullptr, 0, {}, {AddMenu, ZoomTo}},
        {"3D object",
         Placed(PLACED_OBJ3D),
         1,
         {EditHeight, RotateObject, ScaleObject, Duplicate, HideAllOfType, Delete, DeleteAllOfType, CreateMovingObject,
          ZoomTo, SetTestStart},
         {DeleteSelected, ChangeTexture}},
        {"3D object of several", Placed(PLACED_OBJ3D), 3, {Duplicate, DeleteSelected}, {Delete, EditHeight}},
        {"tree", Placed(PLACED_TREE), 0, {RotateObject, Delete}, {CreateMovingObject}},
        {"2D object", Placed(PLACED_OBJ2D), 1, {ChangeTexture, Dimensions, Mirror, Delete}, {RotateObject}},
        {"particle system",
         Placed(PLACED_PARTICLE_SYSTEM),
         1,
         {Duplicate, Delete, ChangeParticleSystem, PreviewParticles},
         {DeleteSelected}},
        {"moving object", Placed(PLACED_MOVING_ENTITY), 1, {RotateMoving, Orientation, CreatePath, Delete}, {EditPath}},
        {"an area",
         pxFour,
         1,
         {EditTemplate, Lock, RotateLine, Delete, BringToTop, AddBorder, AddBlend, Copy, Grass},
         {Unlock, MakeCurve}},
        {"a locked area", Spline(5, true), 1, {Unlock, EditTemplate, AddBorder}, {Lock, Delete, RotateLine}},
        {"a point of four", pxFour->GetFirstControlPoint(), 1, {DeletePoint, ZoomTo}, {Delete}},
        {"a point of three", pxThree->GetFirstControlPoint(), 1, {ZoomTo}, {DeletePoint}},
    };
    for (const Case& c : axCases) {
        VZ_CreateSurfacePopupMenu xPopup(c.entity, c.selected, false, nullptr, nullptr);
        EXPECT_EQ(xPopup.HasVisibleItems(), c.entity != nullptr) << c.what;
        for (int iId : c.shown)
            EXPECT_TRUE(xPopup.FindItem(iId) && xPopup.FindItem(iId)->IsVisible()) << c.what << " " << iId;
        for (int iId : c.hidden)
            EXPECT_FALSE(xPopup.FindItem(iId) && xPopup.FindItem(iId)->IsVisible()) << c.what << " " << iId;
    }
    delete pxFour;
    delete pxThree;
}

// The placement hot keys: released over the plan they place their objects; they outlive a visit.
TEST_F(EditorStateTest, ReleasedHotKeysPlaceTheirObjectsAndTheKeysOutliveTheEditor)
{
    PlacingTest::ObjectsFolder xObjects("hotkeys");
    const EditorTest::SyntheticUser xUser = PlanViewUser();
    auto Placed = [&] {
        VZ_EntityRegistry* p = m_pxCourse->GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false);
        return p ? p->GetEntities() : std::vector<VZ_Entity*>{};
    };
    VZ_HotKeyContext& xKeys = m_xEditor.GetHotKeys();
    xKeys.SetObjectFile(HotKeyEntryOfLabel(2), u"Furniture\\BENCH.VZO");
    xKeys.SetObjectFile(HotKeyEntryOfLabel(0), u"SIGN.VZO");
    *xKeys.GetRandomisedFlag(HotKeyEntryOfLabel(0)) = 0;
    xKeys.SetScaleRange(HotKeyEntryOfLabel(2), 0.5f, 1.5f);

    xUser.Move(300, 200);
    Key(DIK_2, true);
    Frame();
    EXPECT_TRUE(Placed().empty()) << "nothing while the key is held";
    Key(DIK_2, false);
    xUser.Move(300, 200);
    ASSERT_EQ(Placed().size(), 1u);
    auto* pxBench = static_cast<VZ_Obj3D*>(Placed()[0]);
    EXPECT_EQ(std::u16string(pxBench->GetName()), u"FURNITURE\\BENCH.VZO");
    EXPECT_GE(pxBench->GetScale().x, 0.5f);
    EXPECT_LE(pxBench->GetScale().x, 1.5f);
    EXPECT_LT(pxBench->GetPosition().x, 0.0f) << "left of the centre, under the mouse";

    xUser.Move(700, 500);
    xUser.Tap(DIK_0);
    xUser.Tap(DIK_5);  // a key without an object places nothing
    ASSERT_EQ(Placed().size(), 2u);
    auto* pxSign = static_cast<VZ_Obj3D*>(Placed()[1]);
    EXPECT_EQ(pxSign->GetScale().x, 1.0f) << "not randomised: scale 1, no turn";
    EXPECT_EQ(pxSign->GetRotationAngles().y, 0.0f);
    EXPECT_GT(pxSign->GetPosition().x, 0.0f);
    xUser.Chord(DIK_Z);
    EXPECT_EQ(Placed().size(), 1u) << "each placement is one undo step";

    // Locked, the keys place nothing.
    VZ_Course2::SetEditingAllowed(false);
    xUser.Tap(DIK_2);
    EXPECT_EQ(Placed().size(), 1u);
    VZ_Course2::SetEditingAllowed(true);

    // Leaving the editor and coming back keeps the keys.
    m_xMachine.ExitTopState();
    m_xMachine.SetPendingState(&m_xEditor);
    Frame();
    EXPECT_EQ(std::u16string(m_xEditor.GetHotKeys().GetObjectFile(1)), u"Furniture\\BENCH.VZO");
    EXPECT_EQ(m_xEditor.GetHotKeys().GetMaxScale(1), 1.5f);
    // The objects go before their models do.
    m_xStack.ClearAll();
    for (VZ_Entity* p : std::vector<VZ_Entity*>(Placed())) delete p;
}

// The hot-key panel lies over the top of the plan: only its title takes the mouse (to drag it),
// so the editor keeps the mouse over the panes and their labels.
TEST_F(EditorStateTest, TheHotKeyPanelTakesTheMouseOnlyOnItsTitle)
{
    const EditorTest::SyntheticUser xUser = PlanViewUser();
    m_xEditor.m_uFlags |= EDITOR_HOT_KEY_PANEL;
    Frame();
    VZ_UI_HotKeyAssignments* pxPanel = m_xEditor.GetHotKeys().m_pxPanel;
    ASSERT_NE(pxPanel, nullptr);
    const VZ_PreviewPane xPane = pxPanel->GetPane(4);
    const VZ_UI_Item* pxLabel = pxPanel->GetChild(4);
    ASSERT_NE(pxLabel, nullptr);
    const struct {
        const char* what;
        int x, y;
    } kSpots[] = {
        {"a pane", static_cast<int>(xPane.x + xPane.w / 2), static_cast<int>(xPane.y + xPane.h / 2)},
        {"a label", static_cast<int>(pxLabel->x + pxLabel->w / 2), static_cast<int>(pxLabel->y + pxLabel->h / 2)},
        {"between panes", static_cast<int>(xPane.x + xPane.w + 2), static_cast<int>(xPane.y + xPane.h / 2)},
    };
    for (const auto& s : kSpots) {
        xUser.Move(s.x, s.y);
        EXPECT_FALSE(GetMouse().DoesInterfaceHoldMouse()) << "hovering " << s.what;
        xUser.Button(0, true, s.x, s.y);
        EXPECT_FALSE(GetMouse().DoesInterfaceHoldMouse()) << "pressing on " << s.what;
        xUser.Button(0, false, s.x, s.y);
    }
    // An area of the plan seen through pane 4: a right click there opens its popup.
    const std::pair<int, int> xSpot(kSpots[0].x, kSpots[0].y);
    const VZ_Vector3 vGround = GroundOf(xSpot);
    EditorTest::AddArea(*m_pxCourse, vGround.x - 5.0f, vGround.z - 5.0f, vGround.x + 5.0f, vGround.z + 5.0f);
    xUser.Click(1, xSpot.first, xSpot.second);
    VZ_UI_Menu* pxPopup = GetUIManager().GetPopup();
    ASSERT_NE(pxPopup, nullptr) << "the area under the pane has its popup";
    EXPECT_NEAR(pxPopup->x, static_cast<float>(xSpot.first), 1.0f);
    GetUIManager().SetPopup(nullptr);
    // Its title still drags it.
    const float fX = pxPanel->x, fY = pxPanel->y;
    const int tx = static_cast<int>(pxPanel->x + pxPanel->w * 0.8f);
    const int ty = static_cast<int>(pxPanel->y - pxPanel->GetTitleBarHeight() / 2);
    xUser.Move(tx, ty);
    xUser.Button(0, true, tx, ty);
    EXPECT_TRUE(GetMouse().DoesInterfaceHoldMouse()) << "a press on the title";
    xUser.Move(tx + 20, ty + 30);
    xUser.Button(0, false, tx + 20, ty + 30);
    EXPECT_FLOAT_EQ(pxPanel->x, fX + 20.0f);
    EXPECT_FLOAT_EQ(pxPanel->y, fY + 30.0f);
}

TEST_F(EditorStateTest, AnEmptyCourseInTheSkyMode)
{
    m_xEditor.VOnMenuCommand(EditorCmd::Sky);
    Frame();
    EXPECT_EQ(m_xEditor.m_iMode, EDITOR_MODE_SKY);
    EXPECT_EQ(m_xEditor.GetInnerMachine().GetTopState(), &m_xEditor.GetSky());
    EXPECT_EQ(m_pxCamera->GetStateMachine().GetTopState(), &VZCameraStateCreateSky::Instance());
    EXPECT_EQ(m_xEditor.GetSky().GetModelScale(), 1.0f);
    // The popup opens where no entity lies, its three rows in their order.
    m_xEditor.GetSky().OpenSkyPopupMenu();
    VZ_UI_Menu* pxPopup = GetUIManager().GetPopup();
    ASSERT_NE(pxPopup, nullptr);
    std::vector<int> xRows;
    for (const VZ_UI_MenuItem* pxRow : pxPopup->GetRows()) xRows.push_back(pxRow->id);
    EXPECT_EQ(xRows, (std::vector<int>{SkyCmd::Panorama, SkyCmd::North, SkyCmd::AmbientSounds}));
    GetUIManager().ClosePopup(pxPopup);
    ASSERT_EQ(real->BeginScene(), D3D_OK);
    m_xMachine.Render();
    VZ_Rendering::FlushQuads();
    real->EndScene();
    m_xEditor.VOnMenuCommand(EditorCmd::Surface);
    Frame();
    EXPECT_EQ(m_xEditor.GetInnerMachine().GetTopState(), &m_xEditor.GetSurface());
}

// The Height and Sky popups run their items through the editor's command table: the Height
// popup's own rows (Swap, recorded for Undo; a water body's Delete, not recorded), what they do
// not take goes on to the rows on placed things (an object's Duplicate, recorded); the Sky
// popup's North reaches its requester.
TEST_F(EditorStateTest, HeightAndSkyPopupItemsRunTheirRowsThroughTheTable)
{
    NewCourseWithARaisedSquare();
    m_xEditor.VOnMenuCommand(EditorCmd::Height);
    Frame();
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    ASSERT_NE(pxLayer, nullptr);
    const std::pair<VZ_HeightSpline*, VZ_HeightSpline*> xSplines = AddRedAndYellowSquares(*pxLayer);
    VZ_HeightSpline* const pxRed = xSplines.first;
    VZ_HeightSpline* const pxYellow = xSplines.second;
    ASSERT_TRUE(pxRed && pxYellow);
    const VZ_Vector3 vPoint(60, 0, 60);
    auto Choose = [&](VZ_Entity* pxEntity, int iId) {
        m_xEditor.GetHeight().OpenHeightPopupMenu(pxEntity, &vPoint);
        VZ_UI_Menu* pxPopup = GetUIManager().GetPopup();
        ASSERT_NE(pxPopup, nullptr);
        VZ_UI_MenuItem* pxRow = pxPopup->FindItem(iId);
        ASSERT_TRUE(pxRow && pxRow->IsVisible()) << iId;
        pxRow->callback(pxRow->id, pxRow->data);
        GetUIManager().ClosePopup(pxPopup);
    };
    Choose(nullptr, HeightCmd::SwapSplines);
    EXPECT_EQ(pxLayer->GetSpline(0), pxYellow);
    m_xStack.Undo();
    EXPECT_EQ(pxLayer->GetSpline(0), pxRed);

    auto Placed = [&] {
        VZ_EntityRegistry* pxPlaced = m_pxCourse->GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false);
        return pxPlaced ? pxPlaced->GetEntities().size() : size_t{0};
    };
    auto* pxObject = new VZ_Obj3D(m_pxCourse->GetRegistry(), VZ_Vector3(3, 6, 3), nullptr, u"SIGN.VZO");
    const size_t uObjects = Placed();
    Choose(pxObject, HeightCmd::Duplicate);
    EXPECT_EQ(Placed(), uObjects + 1) << "the shared Duplicate";
    m_xEditor.GetHeight().ClearGroup();
    m_xStack.Undo();
    EXPECT_EQ(Placed(), uObjects);

    ASSERT_NE(m_pxCourse->CreateWaterMarker(vPoint), nullptr);
    Choose(m_pxCourse->GetWaterMarkers().front(), HeightCmd::DeleteObject);
    EXPECT_TRUE(m_pxCourse->GetWaterMarkers().empty());
    m_xStack.Undo();
    EXPECT_TRUE(m_pxCourse->GetWaterMarkers().empty()) << "no step recorded";
    EXPECT_EQ(Placed(), uObjects) << "nor one undone in its place";

    // Sky: North answered with 90 degrees.
    VZ_CourseEnvironment xEnvironment;
    xEnvironment.fE12 = 0.0f;
    m_xEditor.VOnMenuCommand(EditorCmd::Sky);
    Frame();
    StepHost xHost;
    SetUIHost(&xHost);
    struct HostOff {
        ~HostOff() { SetUIHost(nullptr); }
    } xHostOff;
    xHost.xSteps.push_back([] {
        auto* pxNorth = dynamic_cast<VZ_UI_NumberRequester*>(GetUIManager().GetTopDialog());
        ASSERT_NE(pxNorth, nullptr) << "the North requester is up";
        pxNorth->SetValue(90.0f, true);
        pxNorth->VOnOk();
    });
    m_xEditor.GetSky().OpenSkyPopupMenu();
    VZ_UI_Menu* pxPopup = GetUIManager().GetPopup();
    ASSERT_NE(pxPopup, nullptr);
    VZ_UI_MenuItem* pxNorthRow = pxPopup->FindItem(SkyCmd::North);
    ASSERT_NE(pxNorthRow, nullptr);
    pxNorthRow->callback(pxNorthRow->id, pxNorthRow->data);
    GetUIManager().ClosePopup(pxPopup);
    EXPECT_TRUE(xHost.xSteps.empty());
    EXPECT_NEAR(xEnvironment.fE12, 1.5707964f, 1e-5f);
}

TEST_F(EditorStateTest, ASimplifyLeftPendingRunsOnTheHeightModesNextFrame)
{
    VZ_HeightLayer xLayer;  // the program's own, as start-up makes it
    m_xEditor.VOnMenuCommand(EditorCmd::Height);
    Frame();
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    ASSERT_EQ(pxLayer, &xLayer);
    pxLayer->RequestSimplify(0.5f);
    ASSERT_EQ(pxLayer->GetPendingPass(), 1);
    Frame();
    EXPECT_EQ(pxLayer->GetPendingPass(), 0) << "the pass ran";
}

TEST_F(EditorStateTest, TheWalkThroughLeavesOnEscapesReleaseForTheModeItReplaced)
{
    // The course's ambient sounds (one entry) play while the walk lasts.
    VZ_CourseAmbiencePlayer xAmbience;
    const INT iAmbientCount = 1;
    AmbientSoundEntry axAmbient[VZCFileHeader::kMaxAmbient]{};
    axAmbient[0].fMinDelay = axAmbient[0].fMaxDelay = 1.0f;
    xAmbience.SetSoundList(&iAmbientCount, axAmbient);
    m_xEditor.VOnMenuCommand(EditorCmd::Height);
    Frame();
    EXPECT_EQ(xAmbience.GetUsedSlots(), 0);
    m_xEditor.VOnMenuCommand(EditorCmd::Test);
    Frame();
    VZ_CreateStateTest& xWalk = m_xEditor.GetWalkThrough();
    ASSERT_EQ(m_xEditor.GetInnerMachine().GetTopState(), &xWalk);
    EXPECT_EQ(xAmbience.GetUsedSlots(), 1);
    EXPECT_EQ(m_pxCamera->GetStateMachine().GetTopState(), &VZCameraStateFreeRoaming::Instance());
    EXPECT_TRUE(xWalk.IsBannerShown());
    auto MenuBarShown = [this] {
        const auto& xItems = GetUIManager().GetItems();
        return std::find(xItems.begin(), xItems.end(), m_xEditor.GetMenuBar()) != xItems.end();
    };
    EXPECT_FALSE(MenuBarShown());
    // The banner goes after five seconds; the walk stays.
    for (int i = 0; i < 260; ++i) Frame();
    EXPECT_FALSE(xWalk.IsBannerShown());
    Key(DIK_ESCAPE, true);
    Frame();
    EXPECT_EQ(m_xEditor.GetInnerMachine().GetTopState(), &xWalk);
    Key(DIK_ESCAPE, false);
    Frame();
    Frame();
    EXPECT_EQ(m_xEditor.GetInnerMachine().GetTopState(), &m_xEditor.GetHeight());
    EXPECT_EQ(m_xEditor.m_iMode, EDITOR_MODE_HEIGHT);
    EXPECT_TRUE(MenuBarShown());
    EXPECT_EQ(xAmbience.GetUsedSlots(), 0) << "the sounds stop with the walk";
    // Left within its first seconds, the banner leaves with it.
    m_xEditor.VOnMenuCommand(EditorCmd::Test);
    Frame();
    EXPECT_TRUE(xWalk.IsBannerShown());
    Key(DIK_ESCAPE, true);
    Frame();
    Key(DIK_ESCAPE, false);
    Frame();
    Frame();
    EXPECT_FALSE(xWalk.IsBannerShown());
    EXPECT_EQ(m_xEditor.GetInnerMachine().GetTopState(), &m_xEditor.GetHeight());
}
// The Surface mode shows the plan flat and the Height mode the ground under it; the passes in
// between neither lose a height nor spoil the Surface mode's history.
TEST_F(EditorStateTest, ThePlanLiesFlatOnlyInTheSurfaceModeAndAnUndoAfterThePassesIsExact)
{
    NewCourseWithARaisedSquare();
    auto* pxSign = new VZ_Obj3D(m_pxCourse->GetRegistry(), VZ_Vector3(10, 6.5f, 10), nullptr, u"Sign");
    Frame();
    ASSERT_TRUE(m_pxCourse->IsLaidFlat()) << "the plan lays the new course flat";
    const VZ_Vector3 vFrom = pxSign->GetPosition(), vTo(20, 0, -20);
    EXPECT_EQ(vFrom, VZ_Vector3(10, 0, 10));
    // A move on the plan, recorded as a drag records it.
    pxSign->SetPosition(vTo);
    auto* pxAction = new UndoActionMoveEntity(pxSign, m_pxCourse.get(), vTo - vFrom);
    pxAction->SetPositions(vFrom, vTo);
    PushUndoAction(pxAction);

    m_xEditor.VOnMenuCommand(EditorCmd::Height);
    Frame();
    EXPECT_FALSE(m_pxCourse->IsLaidFlat());
    EXPECT_EQ(pxSign->GetPosition(), VZ_Vector3(20, 6, -20)) << "moved: on the ground";
    m_xEditor.VOnMenuCommand(EditorCmd::Surface);
    Frame();
    EXPECT_EQ(pxSign->GetPosition(), vTo);
    m_xStack.Undo();
    EXPECT_EQ(pxSign->GetPosition(), vFrom) << "Undo gives the plan's place back exactly";
    m_xStack.Redo();
    EXPECT_EQ(pxSign->GetPosition(), vTo);
    m_xStack.Undo();
    m_xEditor.VOnMenuCommand(EditorCmd::Height);
    Frame();
    EXPECT_EQ(pxSign->GetPosition(), VZ_Vector3(10, 6.5f, 10)) << "back where it was: its own height again";
}

// The Height mode shows the ground itself through the height layer's terrain texture and gives
// the plan back on leaving; the red and yellow splines outlive the texture's coming and going,
// so their Undo and Redo still work after a visit to the Surface mode.
TEST_F(EditorStateTest, TheHeightModeShowsTheGroundAndItsSplinesOutliveAVisitToTheSurface)
{
    NewCourseWithARaisedSquare();
    Frame();
    ASSERT_TRUE(m_pxCourse->IsLaidFlat());
    auto GroundUnder = [](float x, float z) {
        VZ_Vector3 vHit(0, -1000, 0);
        VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
        if (pxLayer) pxLayer->PickTerrain(VZ_Vector3(x, 150, z), VZ_Vector3(0, -1, 0), vHit);
        return vHit.y;
    };
    auto Enter = [this](int iCommand) {
        m_xEditor.VOnMenuCommand(iCommand);
        Frame();
        Frame();
    };
    Enter(EditorCmd::Height);
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    ASSERT_NE(pxLayer, nullptr);
    ASSERT_NE(pxLayer->GetMegaTexture(), nullptr) << "the ground through the layer's terrain texture";
    EXPECT_EQ(pxLayer->GetTerrain(), m_pxCourse->GetTerrain());
    EXPECT_FALSE(m_pxCourse->IsLaidFlat());
    EXPECT_NEAR(GroundUnder(0, 0), 6.0f, 1e-3f);
    ASSERT_EQ(real->BeginScene(), D3D_OK);
    m_xMachine.Render();
    real->EndScene();

    const std::pair<VZ_HeightSpline*, VZ_HeightSpline*> xSplines = AddRedAndYellowSquares(*pxLayer);
    VZ_HeightSpline* const pxRed = xSplines.first;
    VZ_HeightSpline* const pxYellow = xSplines.second;
    ASSERT_TRUE(pxRed && pxYellow);

    // A wheel step raises the ground inside the red spline (a step of the same history).
    ASSERT_TRUE(m_xEditor.GetHeight().GetTools().WheelStep(1));
    ASSERT_NEAR(GroundUnder(0, 0), 6.1f, 1e-3f);

    auto RoundTrip = [&] { Enter(EditorCmd::Surface), Enter(EditorCmd::Height); };
    // The program's save from the plan makes the terrain again first: new vertices everywhere.
    auto RoundTripWithSave = [&] {
        Enter(EditorCmd::Surface);
        ASSERT_TRUE(m_pxCourse->RebuildTerrain());
        Enter(EditorCmd::Height);
    };
    const struct {
        const char* pszStep;
        std::function<void()> fnStep;
        bool bRed, bYellow;
        float fGround;
    } axSteps[] = {{"a round trip with a save", RoundTripWithSave, true, true, 6.1f},
                   {"undo the raise", [&] { m_xStack.Undo(); }, true, true, 6.0f},
                   {"undo the yellow", [&] { m_xStack.Undo(); }, true, false, 6.0f},
                   {"undo the red", [&] { m_xStack.Undo(); }, false, false, 6.0f},
                   {"a round trip", RoundTrip, false, false, 6.0f},
                   {"redo the red", [&] { m_xStack.Redo(); }, true, false, 6.0f},
                   {"redo the yellow", [&] { m_xStack.Redo(); }, true, true, 6.0f},
                   {"a round trip", RoundTrip, true, true, 6.0f},
                   {"redo the raise", [&] { m_xStack.Redo(); }, true, true, 6.1f}};
    for (const auto& c : axSteps) {
        c.fnStep();
        EXPECT_EQ(pxLayer->GetSpline(0), c.bRed ? pxRed : nullptr) << c.pszStep;
        EXPECT_EQ(pxLayer->GetSpline(1), c.bYellow ? pxYellow : nullptr) << c.pszStep;
        EXPECT_NEAR(GroundUnder(0, 0), c.fGround, 1e-3f) << c.pszStep;
    }
    EXPECT_NE(pxLayer->GetMegaTexture(), nullptr);

    Enter(EditorCmd::Surface);
    EXPECT_EQ(pxLayer->GetMegaTexture(), nullptr) << "the plan again";
    EXPECT_TRUE(m_pxCourse->IsLaidFlat());
    EXPECT_EQ(pxLayer->GetSpline(0), pxRed);
}

// "Show Water" reaches the water markers: they draw (and pick) only while it is on, and the
// Height mode with the objects hidden still draws them, and only them.
TEST_F(EditorStateTest, TheWaterTickShowsTheWaterMarkersWithTheObjectsHidden)
{
    struct Counted : VZ_Entity {
        Counted(VZ_EntityRegistry* pxRegistry, INT iType) : VZ_Entity(pxRegistry, VZ_Vector3(), 1, 1, 1)
        {
            SetType(iType);
        }
        void Render(DWORD) override { ++iDrawn; }
        int iDrawn = 0;
    };
    auto* pxMarker = new Counted(m_pxCourse->GetRegistry(), VZ_ENTITY_TYPE_WATER_MARKER);
    auto* pxObject = new Counted(m_pxCourse->GetRegistry(), VZ_ENTITY_TYPE_PLACED);
    m_xEditor.VOnMenuCommand(EditorCmd::Height);
    Frame();
    EXPECT_TRUE(PlacedServices().m_bShowWaterMarkers);
    m_xEditor.m_uFlags &= ~EDITOR_SHOW_OBJECTS;
    auto Draw = [&] {
        ASSERT_EQ(real->BeginScene(), D3D_OK);
        m_xMachine.Render();
        real->EndScene();
    };
    Draw();
    EXPECT_EQ(pxMarker->iDrawn, 1);
    EXPECT_EQ(pxObject->iDrawn, 0);
    m_xEditor.m_uFlags &= ~EDITOR_SHOW_WATER;
    Frame();
    EXPECT_FALSE(PlacedServices().m_bShowWaterMarkers);
    Draw();
    EXPECT_EQ(pxMarker->iDrawn, 1);
    m_xEditor.m_uFlags |= EDITOR_SHOW_WATER | EDITOR_SHOW_OBJECTS;
    m_xMachine.ExitTopState();
    EXPECT_TRUE(PlacedServices().m_bShowWaterMarkers) << "outside the editor the water draws as it is";
    m_xMachine.SetPendingState(&m_xEditor);
    Frame();
}

}  // namespace
}  // namespace VZR
