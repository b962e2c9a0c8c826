/*
 * Drives the height tools the way a user would, by feeding mouse messages, running UI manager
 * frames and calling the menu commands, then reads back ground heights, splines and the number of
 * undo actions. The base fixture builds a flat terrain with a height layer, two splines and an
 * undo history, and opens the tools on it. The derived fixture adds repeatable bumps and a set of
 * commands whose requesters answer from a script, so no modal loop has to run. Each test starts
 * with an empty undo stack, which lets it count its own actions from zero.
 */
#include "courseeditor/heighttools/VZ_HeightTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "course/VZ_Course2.h"
#include "features/VZ_HybridHeightSpline.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "features/VZ_HybridHeightSplineFactory.h"
#include "courseeditor/heighttools/VZ_CameraMarkerObj.h"
#include "courseeditor/heighttools/VZ_UI_HeightGetShapeDlg.h"
#include "courseeditor/state/VZ_EditorTestSupport.h"
#include "features/VZ_Hybrid.h"
#include "courseeditor/undo/UndoActionsHeight.h"
#include "play/camera/VZ_GolfCam.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "ui/requesters/VZ_UI_RadioButtonDialog.h"
#include "ui/widgets/VZ_UI_MenuItem.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "terrain/VZ_TerrainSection.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"

namespace VZR {
namespace {
// Put into the hooks as pfnDistancesInYards to switch the tools to yards; the tests put nullptr
// there for metres.
bool InYards()
{
    return true;
}

// Four corners in order round the origin at height 0, where h is half the side: Square(24) runs
// from -24 to 24 in x and z. The first corner is not repeated at the end.
std::vector<VZ_Vector3> Square(float h)
{
    return {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
}

// Splits depth first and stops a branch at iLevel or where Split() refuses. Each split halves the
// side, so four levels take the 256 m root to 256 / 16 = 16 m leaves.
void SplitTo(VZ_QTNode* pxNode, int iLevel)
{
    if (pxNode->m_sLevel >= iLevel || !pxNode->Split()) return;
    for (VZ_QTNode* pxChild : pxNode->m_apxChildren) SplitTo(pxChild, iLevel);
}

// A 256-metre terrain of 16-metre leaves, the red spline 24 m round the origin and the yellow
// one 80 m round it; the slider at the right edge as the Height mode makes it.
class HeightToolsTest : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        SetUpUI({.gameLook = true});
        // With no device nothing below is built. TearDown tests the same pointer, so it does not
        // touch a layer that was never made.
        if (real == nullptr) return;
        m_pxRoot = VZ_QTNode::NewNode();
        // The four corners come first and the centre last, the order in which they go into the
        // root's five vertex slots.
        const VZ_Vector3 a[5] = {{-128, 0, 128}, {128, 0, 128}, {128, 0, -128}, {-128, 0, -128}, {0, 0, 0}};
        for (int i = 0; i < 5; ++i) m_pxRoot->m_apxVertices[i] = VZ_QTNode::NewVertex(a[i]);
        SplitTo(m_pxRoot, 4);
        m_pxLayer = std::make_unique<VZ_HeightLayer>();
        m_pxLayer->SetTerrain(m_pxRoot, VZ_AABB(VZ_Vector3(-128, -100, -128), VZ_Vector3(128, 100, 128)));
        m_pxLayer->SetSplineFactory(&m_xFactory);
        // Made now but attached to the layer only at the end of SetUp, so the two starting splines
        // are added without a history.
        m_pxHistory = std::make_unique<VZ_EditorHeightSplineHistory>(m_pxLayer.get());
        m_pxLayer->AddSpline(Square(24.0f), 0);
        m_pxLayer->AddSpline(Square(80.0f), 1);
        m_xTools.Open(&m_xHooks);
        // Drops whatever the set-up left on the stack, so that Actions() starts at 0 in each test.
        m_xStack.ClearAll();
        m_pxLayer->SetSplineHistory(m_pxHistory.get());
    }
    void TearDown() override
    {
        if (real != nullptr) {
            // The order matters. The panels leave the UI manager first, the history is detached
            // and the actions dropped while the layer still exists, and the terrain is freed after
            // the layer that was given its root.
            m_xTools.Close();
            m_pxLayer->SetSplineHistory(nullptr);
            m_xStack.ClearAll();
            m_pxLayer.reset();
            VZ_TerrainSection::FreeTree(m_pxRoot);
        }
        UITest::UIFixture::TearDown();
    }
    VZ_UI_HeightSliderDlg& Slider() { return *m_xTools.GetSlider(); }
    float KnobX() { return Slider().x + Slider().w / 2.0f; }
    // Worked out afresh on each call, so it follows the knob. A test that needs the starting
    // height has to save it before it moves anything.
    float KnobY() { return Slider().ComputeGeometry().fKnobCentre; }
    // One whole frame: the mouse state is set first, then the manager updates once so that the
    // panels act on it.
    void Frame(float x, float y, bool bLeft)
    {
        MouseFrame(x, y, bLeft);
        GetUIManager().Update();
    }
    // Press on the knob, move through the points, release at the last one.
    void Drag(std::initializer_list<float> xYs)
    {
        const float x = KnobX();
        Frame(x, KnobY(), true);
        // Starting from the knob itself makes an empty list a press and release on the spot.
        // Otherwise the release happens at the last point, so it adds no movement of its own.
        float fLast = KnobY();
        for (float y : xYs) Frame(x, fLast = y, true);
        Frame(x, fLast, false);
    }
    // Frame() carries only the left button, so the right one is sent as raw messages. Press and
    // release each get their own poll and update, which makes them two separate frames.
    void RightClick(float x, float y)
    {
        for (bool bDown : {true, false}) {
            GetMouse().OnMouseMessage(false, bDown, false, 0, static_cast<int>(x), static_cast<int>(y));
            GetMouse().Poll(nullptr, nullptr);
            GetUIManager().Update();
        }
    }
    // A finished drag adds one action here however many moves it had, while each wheel step adds
    // one of its own.
    size_t Actions() { return m_xStack.GetHistory(0).GetList(0).size(); }
    // The origin lies inside the red square, so it takes the full raise.
    float Centre() const { return m_pxRoot->GetHeight(0.0f, 0.0f); }
    // x = 48 lies between the red edge at 24 and the yellow edge at 80, 24 / 56 or about 0.43 of
    // the way across, so it takes part of a raise. It is also a multiple of 16, which puts it on a
    // leaf corner.
    float Band() const { return m_pxRoot->GetHeight(48.0f, 0.0f); }

    // Members are destroyed from the bottom up: the tools go before the hooks they were opened
    // with, the history before its layer, and the stack last.
    VZ_UndoStack m_xStack;
    VZ_HybridHeightSplineFactory m_xFactory;
    VZ_EditorHooks m_xHooks;
    // Owned by the fixture through a plain pointer; TearDown frees the whole tree.
    VZ_QTNode* m_pxRoot = nullptr;
    std::unique_ptr<VZ_HeightLayer> m_pxLayer;
    std::unique_ptr<VZ_EditorHeightSplineHistory> m_pxHistory;
    VZ_HeightTools m_xTools;
};

TEST_F(HeightToolsTest, AKnobDragPastTheTopRaisesByTheRangeAndOneUndoTakesItBack)
{
    struct Case {
        int iRange;
        bool bYards;
        float fRaise;
    };
    // A drag to the top raises by the whole range: 100, 10 or 1 units. In yards that is 100 *
    // 0.9144 = 91.44 m, and so on down.
    const Case axCases[] = {{0, false, 100.0f}, {1, false, 10.0f}, {2, false, 1.0f},
                            {0, true, 91.44f},  {1, true, 9.144f}, {2, true, 0.9144f}};
    for (const Case& c : axCases) {
        SCOPED_TRACE(testing::Message() << c.iRange << (c.bYards ? " yards" : " metres"));
        // The tools were opened with the address of m_xHooks, and the new unit is expected to
        // count without opening them again.
        m_xHooks.pfnDistancesInYards = c.bYards ? &InYards : nullptr;
        while (Slider().GetRangeIndex() != c.iRange) Slider().CycleRange();
        const float fBandBefore = Band();
        // The second move goes 20 pixels above the bar. The knob stops at the top, so the raise is
        // exactly the range and the overshoot adds nothing.
        Drag({KnobY() - 40.0f, Slider().y - 20.0f});
        EXPECT_FALSE(Slider().IsDragging());
        // On release the knob returns to its rest position at 0 while the ground keeps its raise,
        // so the next drag starts from the middle again.
        EXPECT_EQ(Slider().GetKnobPosition(), 0.0f);
        EXPECT_NEAR(Centre(), c.fRaise, 1e-4f);
        // The band between the splines moves by its fall-off weight: less, but some.
        EXPECT_GT(Band(), fBandBefore);
        EXPECT_LT(Band(), c.fRaise);
        // Both moves of the drag must end up in one action. The check is fatal because the undo
        // and redo below rely on there being just that one.
        ASSERT_EQ(Actions(), 1u);
        m_xStack.Undo();
        // Compared exactly: undo has to bring back the very same heights, not ones that are close.
        EXPECT_EQ(Centre(), 0.0f);
        EXPECT_EQ(Band(), fBandBefore);
        m_xStack.Redo();
        EXPECT_NEAR(Centre(), c.fRaise, 1e-4f);
        // Leaves flat ground and an empty stack for the next case, which again expects exactly one
        // action and a raise counted from 0.
        m_xStack.Undo();
        m_xStack.ClearAll();
    }
}

TEST_F(HeightToolsTest, UpAndBackDownInOneDragLeavesTheGroundAndPushesNothing)
{
    // Saved up front because KnobY() moves along with the knob during the drag.
    const float fStart = KnobY();
    // Up 60, on past the top, down to 50 below the start, then back to it. Going past the end must
    // not shift the knob against the cursor, or the way back would not end at zero.
    Drag({fStart - 60.0f, Slider().y - 30.0f, fStart + 50.0f, fStart});
    // Exactly 0, not nearly: a small remainder from adding up the moves would leave the ground
    // slightly raised and push an action.
    EXPECT_EQ(Slider().GetAccumulatedChange(), 0.0f);
    EXPECT_EQ(Centre(), 0.0f);
    EXPECT_EQ(Actions(), 0u);
    // A press alone moves nothing either.
    Drag({});
    EXPECT_EQ(Centre(), 0.0f);
    EXPECT_EQ(Actions(), 0u);
}

// A slow frame takes the press on the knob and the drag's first moves together: the knob is
// still taken where it was pressed, and follows the cursor from there.
TEST_F(HeightToolsTest, APressOnTheKnobAndTheMovesAfterItInOneFrameStillTakeTheKnob)
{
    const float x = KnobX(), fStart = KnobY();
    // A frame with the button up puts the cursor on the knob first, so that the next message is a
    // fresh press.
    Frame(x, fStart, false);
    GetMouse().OnMouseMessage(true, false, false, 0, static_cast<int>(x), static_cast<int>(fStart));
    // Moves 15, 30 and 45 pixels up are queued behind the press with no poll in between.
    for (float d : {15.0f, 30.0f, 45.0f})
        GetMouse().OnMouseMessage(true, false, false, 0, static_cast<int>(x), static_cast<int>(fStart - d));
    // One poll takes in all four messages, so the manager's single update sees the press and the
    // last position together.
    GetMouse().Poll(nullptr, nullptr);
    GetUIManager().Update();
    ASSERT_TRUE(Slider().IsDragging());
    // The cursor sits on whole pixels because of the casts above, so the knob may be off by up to
    // a pixel.
    EXPECT_NEAR(KnobY(), fStart - 45.0f, 1.0f);
    EXPECT_GT(Centre(), 0.0f);
    Frame(x, fStart - 45.0f, false);
    EXPECT_FALSE(Slider().IsDragging());
    EXPECT_EQ(Actions(), 1u);
}

TEST_F(HeightToolsTest, RightClicksCycleTheRangeAndTheWheelStepsATenth)
{
    const float x = KnobX(), y = Slider().y + 10.0f;
    // The ranges come in index order 1, 2, 0, so the third click wraps round to the 100 m the
    // slider started with.
    for (float fRange : {10.0f, 1.0f, 100.0f}) {
        RightClick(x, y);
        EXPECT_EQ(Slider().GetRangeMetres(), fRange);
    }
    // Off the bar nothing cycles.
    RightClick(x - 200.0f, y);
    EXPECT_EQ(Slider().GetRangeIndex(), 0);

    // The 100 range is in force here, yet a step is a tenth of one unit: 0.1 m, or 0.1 * 0.9144 =
    // 0.09144 m in yards.
    for (const auto& [bYards, fStep] : {std::pair{false, 0.1f}, std::pair{true, 0.09144f}}) {
        m_xHooks.pfnDistancesInYards = bYards ? &InYards : nullptr;
        EXPECT_TRUE(m_xTools.WheelStep(1));
        EXPECT_NEAR(Centre(), fStep, 1e-6f);
        m_xTools.WheelStep(-1);
        m_xTools.WheelStep(-1);
        // One step up and two down: 0.1 - 0.2 = -0.1.
        EXPECT_NEAR(Centre(), -fStep, 1e-6f);
        // Wheel steps are not merged as the moves of a drag are, so it takes three undos to reach
        // flat ground again.
        EXPECT_EQ(Actions(), 3u);
        for (int i = 0; i < 3; ++i) m_xStack.Undo();
        EXPECT_EQ(Centre(), 0.0f);
        m_xStack.ClearAll();
    }
}

TEST_F(HeightToolsTest, WithoutARedSplineTheSliderIsInertAndWithoutAYellowOneThePanelIs)
{
    m_pxLayer->SetSpline(0, nullptr);
    // The history is attached, so taking the spline away may itself have pushed an action. The
    // drag is therefore measured against this count and not against 0.
    const size_t uActions = Actions();
    Drag({Slider().y - 20.0f});
    EXPECT_FALSE(Slider().IsDragging());
    EXPECT_EQ(Actions(), uActions);
    m_pxLayer->SetSpline(1, nullptr);
    VZ_UI_FallOffDlg& xPanel = *m_xTools.GetFallOff();
    Click(xPanel.x + xPanel.w * 0.2f, xPanel.y + xPanel.h / 2.0f);
    // FALLOFF_SQUARE is what the layer starts with, so finding it here means the click was
    // ignored.
    EXPECT_EQ(m_pxLayer->GetFalloff(), VZ_HeightLayer::FALLOFF_SQUARE);
}

TEST_F(HeightToolsTest, TheFallOffButtonsReshapeTheBand)
{
    // The four curves half way between the splines.
    const float afHalf[4] = {0.5f, 0.75f, 0.25f, 0.5f};
    // At t = 0.5 the curve 1 - t squared gives 1 - 0.25 = 0.75 (index 1) and (1 - t) squared gives
    // 0.25 (index 2). Indices 0 and 3 both give 0.5, so this point does not tell them apart.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(VZ_HeightLayer::FalloffWeight(0.5f, i), afHalf[i]) << i;

    VZ_UI_FallOffDlg& xPanel = *m_xTools.GetFallOff();
    EXPECT_EQ(xPanel.m_aiButtons[1], 1);  // the editor starts with 1 - t squared
    m_pxLayer->RaiseSelection(10.0f);
    const float fSquare = Band();
    // Lowered by the same amount with the same curve, so the second measurement also starts from
    // level ground and the two band heights can be compared.
    m_pxLayer->RaiseSelection(-10.0f);
    // The third button: (1 - t) squared lifts the band less.
    const float s = UI::ScreenHeight() * 0.03125f, g = UI::ScreenWidth() * 0.0078125f;
    Click(xPanel.x + g + 2.0f * (g + s) + s / 2.0f, xPanel.y + xPanel.h / 2.0f);
    EXPECT_EQ(m_pxLayer->GetFalloff(), VZ_HeightLayer::FALLOFF_INVERSE_SQUARE);
    m_pxLayer->RaiseSelection(10.0f);
    EXPECT_LT(Band(), fSquare);
    // The band must still rise: a weight of zero would also pass the comparison above.
    EXPECT_GT(Band(), 0.0f);
}

TEST_F(HeightToolsTest, TheReplaceQuestionAnswersRedYellowOrNeither)
{
    struct Case {
        int iTicks[2];
        bool bOk;
        int iResult;
    };
    // The result is the index of the ticked box, and 2 when neither is ticked. Cancel gives 2
    // whatever is ticked, as the last case shows with the second box on. AskWhichSpline() turns
    // that 2 into -1.
    for (const Case& c :
         {Case{{1, 0}, true, 0}, Case{{0, 1}, true, 1}, Case{{0, 0}, true, 2}, Case{{0, 1}, false, 2}}) {
        VZ_UI_HeightSplineDlg xDialog;
        // A new dialog has the red box ticked, so OK without a click would answer 0.
        EXPECT_EQ(xDialog.m_aiTicks[0], 1);
        GetUIManager().Push(&xDialog);
        xDialog.m_aiTicks[0] = c.iTicks[0];
        xDialog.m_aiTicks[1] = c.iTicks[1];
        // The handlers are called directly, so no modal loop has to run and wait for input.
        if (c.bOk) xDialog.VOnOk();
        else xDialog.VOnCancel();
        // The dialog is a local, so the manager must let go of it before it leaves scope. Its
        // result can still be read afterwards, which AskWhichSpline() relies on too.
        GetUIManager().Remove(&xDialog);
        EXPECT_EQ(xDialog.GetResult(), c.iResult);
    }
    // The second box clicked takes the tick from the first.
    VZ_UI_HeightSplineDlg xDialog;
    GetUIManager().Push(&xDialog);
    Click(xDialog.x + UI::ScreenWidth() * 0.05f, xDialog.y + UI::ScreenHeight() * 0.11f);
    EXPECT_EQ(xDialog.m_aiTicks[0], 0);
    EXPECT_EQ(xDialog.m_aiTicks[1], 1);
    GetUIManager().Remove(&xDialog);
}

TEST_F(HeightToolsTest, FrameOfTheSliderMidDragAndTheFallOffPanel)
{
    Slider().CycleRange();
    const float x = KnobX();
    Frame(x, KnobY(), true);
    // The button stays down, so the picture shows the knob away from its rest position.
    Frame(x, KnobY() - 60.0f, true);
    ASSERT_TRUE(Slider().IsDragging());
    // Only checks that a picture came out; nothing here compares its content.
    EXPECT_FALSE(DrawAndSave("height_tools").empty());
    // Let go at the knob's present place, so the release does not move it and the second picture
    // shows the slider at rest.
    Frame(x, KnobY(), false);
    EXPECT_FALSE(DrawAndSave("height_tools_idle").empty());
}

// The commands' requesters answered from a script: numbers in order (NaN cancels), and the
// flatten choice; the start values offered are kept.
struct ScriptedCommands : VZ_CreateHeightMenuCommands {
    std::vector<float> xAnswers;
    std::vector<float> xOffered;
    int iFlatten = 3;
    // Answers are used up from the front, and an empty list cancels. A NaN is not removed, so
    // later questions are cancelled too until the test sets a new list.
    bool AskNumber(int, float fStart, float, float, int, float& fValue) override
    {
        // Recorded before the cancel check, so a test can see what was offered even when the
        // answer is a cancel.
        xOffered.push_back(fStart);
        if (xAnswers.empty() || std::isnan(xAnswers.front())) return false;
        fValue = xAnswers.front();
        xAnswers.erase(xAnswers.begin());
        return true;
    }
    std::vector<float> xLive;
    bool bLiveOk = false;
    // Runs after each live value has been applied, which lets a test look at the state while the
    // requester would still be open.
    std::function<void()> fnEachLive;
    // Plays each value in xLive as one frame of the requester, then answers with bLiveOk. On a
    // cancel the values have already reached the callback, so putting the old state back is up to
    // the command.
    bool AskLiveNumber(int, float fStart, float, float, const std::function<void(float)>& fnEachFrame) override
    {
        xOffered.push_back(fStart);
        for (float f : xLive) {
            fnEachFrame(f);
            if (fnEachLive) fnEachLive();
        }
        return bLiveOk;
    }
    // The get-shape hint answered with this line (null: cancelled).
    VZ_Line* pxShape = nullptr;
    bool AskShape(VZ_Line*& pxLine) override
    {
        pxLine = pxShape;
        return pxShape != nullptr;
    }
    // The colour requester: offered colours kept, answered with dwColour unless cancelled.
    std::vector<std::pair<int, DWORD>> xColoursOffered;
    DWORD dwColour = 0;
    bool bColourOk = false;
    bool AskColour(int iTitle, DWORD& c) override
    {
        xColoursOffered.emplace_back(iTitle, c);
        // c comes in holding the offered colour and is left alone on a cancel.
        if (bColourOk) c = dwColour;
        return bColourOk;
    }
    // A negative iFlatten means cancel. The target is written even then, so a caller has to go by
    // the return value.
    bool AskFlattenTarget(int& iTarget) override
    {
        iTarget = iFlatten;
        return iFlatten >= 0;
    }
};

// Adds repeatable bumps, snapshots of all heights and the scripted commands. These commands are
// separate from the ones inside m_xTools, so a test calls them directly on the same layer.
class HeightCommandsTest : public HeightToolsTest {
protected:
    // Bumps of a few metres everywhere, the same every time.
    void Bumpy()
    {
        for (const VZ_QTVertex* p : Live()) {
            // The height depends on x and z alone, so calling this again wipes out any edit and
            // gives the same ground, within 3 + 2 = 5 m of zero. The cast is needed because Live()
            // hands out const vertices.
            auto* v = const_cast<VZ_QTVertex*>(p);
            v->m_vPosition.y = 3.0f * std::sin(v->m_vPosition.x * 0.21f) + 2.0f * std::cos(v->m_vPosition.z * 0.17f);
        }
        // The loop wrote the vertices directly, so the tree has to bring its own height data up to
        // date.
        m_pxRoot->RecomputeHeights();
    }
    // Collects each vertex of the tree once, although nodes share them. The order is that of the
    // walk and stays the same while the tree is not split, so two Heights() results can be
    // compared item by item.
    std::vector<const VZ_QTVertex*> Live() const
    {
        std::vector<const VZ_QTVertex*> x;
        // A std::function, because the lambda has to call itself for the children.
        std::function<void(const VZ_QTNode*)> fnWalk = [&](const VZ_QTNode* n) {
            for (const VZ_QTVertex* v : n->m_apxVertices)
                if (std::find(x.begin(), x.end(), v) == x.end()) x.push_back(v);
            if (n->HasChildren())
                for (const VZ_QTNode* c : n->m_apxChildren) fnWalk(c);
        };
        fnWalk(m_pxRoot);
        return x;
    }
    std::vector<float> Heights() const
    {
        std::vector<float> x;
        for (const VZ_QTVertex* v : Live()) x.push_back(v->m_vPosition.y);
        return x;
    }
    ScriptedCommands m_xCommands;
};

TEST_F(HeightCommandsTest, SmoothingRunsTheWholePartOfTheIterationsAndOffersItNextTime)
{
    m_pxLayer->SelectBySplines(m_pxLayer->GetFalloff());
    Bumpy();
    // The first number goes to SmoothInside as it is; the second is the iteration count, cut from
    // 3.9 to 3 and not rounded to 4.
    m_xCommands.xAnswers = {1.5f, 3.9f};
    m_xCommands.Smooth(VZ_CreateHeightMenuCommands::Where::InsideRed);
    EXPECT_EQ(m_xCommands.GetLastIterations(), 3);
    const std::vector<float> xByCommand = Heights();
    // Back to the same bumps, so the direct calls start from the ground the command started from.
    Bumpy();
    for (int i = 0; i < 3; ++i) m_pxLayer->SmoothInside(1.5f);
    // Exact equality is fair here: both runs do the same sums in the same order on the same
    // heights.
    EXPECT_EQ(Heights(), xByCommand);
    // Offered 1 the first time, 3 the next; a Cancel on the filter size changes nothing.
    m_xCommands.xOffered.clear();
    m_xCommands.xAnswers = {1.0f, NAN};
    m_xCommands.Smooth(VZ_CreateHeightMenuCommands::Where::EntirePlot);
    // The last number asked for is the iteration count. It offers 3, the whole part that was used,
    // and not the 3.9 that was typed.
    EXPECT_EQ(m_xCommands.xOffered.back(), 3.0f);
    EXPECT_EQ(Heights(), xByCommand);
}

TEST_F(HeightCommandsTest, FlattenInsideLeftAtItsStartFlattensToZero)
{
    VZ_UI_RadioButtonDialog xDialog(270);
    VZ_CreateHeightMenuCommands::FillFlattenDialog(xDialog);
    GetUIManager().Push(&xDialog);
    // OK straight after opening, with no click, so the result is the choice the dialog starts
    // with.
    xDialog.VOnOk();
    GetUIManager().Remove(&xDialog);
    EXPECT_EQ(xDialog.result, 3);

    Bumpy();
    // Feeds the dialog's real answer to the script, which ties the starting choice to what Flatten
    // does with it.
    m_xCommands.iFlatten = xDialog.result;
    m_xCommands.Flatten(VZ_CreateHeightMenuCommands::Where::InsideRed);
    EXPECT_EQ(Centre(), 0.0f);
    // The centre alone could be level by chance, so each vertex in the layer's first list is
    // checked as well.
    for (const VZ_QTVertex* v : m_pxLayer->GetFirstList()) EXPECT_EQ(v->m_vPosition.y, 0.0f);
    // Cancelled: nothing.
    m_xCommands.iFlatten = -1;
    m_pxLayer->RaiseSelection(2.0f);
    m_xCommands.Flatten(VZ_CreateHeightMenuCommands::Where::InsideRed);
    // The flatten above left the centre at 0, so the raise puts it at 2. A cancelled flatten must
    // not bring it back to 0.
    EXPECT_EQ(Centre(), 2.0f);
}

TEST_F(HeightCommandsTest, SwapAndDeleteAreUndone)
{
    VZ_HeightSpline* pxRed = m_pxLayer->GetSpline(0);
    VZ_HeightSpline* pxYellow = m_pxLayer->GetSpline(1);
    m_xCommands.SwapSplines();
    // Pointers are compared, so the spline objects themselves must change places; equal copies
    // would fail.
    EXPECT_EQ(m_pxLayer->GetSpline(0), pxYellow);
    EXPECT_EQ(m_pxLayer->GetSpline(1), pxRed);
    m_xStack.Undo();
    EXPECT_EQ(m_pxLayer->GetSpline(0), pxRed);
    EXPECT_EQ(m_pxLayer->GetSpline(1), pxYellow);

    // A click in the view finds the spline's line entity, not the height spline, so SplineOf() has
    // to map the one back to the other before anything can be deleted.
    VZ_Entity* pxRedLine = &static_cast<VZ_HybridHeightSpline*>(pxRed)->GetLine();
    EXPECT_EQ(VZ_CreateHeightMenuCommands::SplineOf(*m_pxLayer, pxRedLine), pxRed);
    m_xCommands.DeleteSpline(pxRedLine);
    EXPECT_EQ(m_pxLayer->GetSpline(0), nullptr);
    m_xStack.Undo();
    // Undo must put back the same object, so the spline has to stay alive after it has left the
    // layer.
    EXPECT_EQ(m_pxLayer->GetSpline(0), pxRed);
}

TEST_F(HeightCommandsTest, PopupRowsFollowWhereTheMouseMetTheTerrain)
{
    // Searches the rows and one level of submenus. A submenu row counts as shown only if its
    // parent is visible too. An id that is not found gives false, so a hidden row and an absent
    // one look the same to the checks.
    auto Shown = [](VZ_UI_Menu& xMenu, int iId) {
        for (VZ_UI_MenuItem* pxRow : xMenu.GetRows()) {
            if (pxRow->id == iId) return pxRow->IsVisible();
            if (pxRow->submenu)
                for (VZ_UI_MenuItem* pxSub : pxRow->submenu->GetRows())
                    if (pxSub->id == iId) return pxSub->IsVisible() && pxRow->IsVisible();
        }
        return false;
    };
    // The outside point at x = 60 is past the red edge at 24 but still within the yellow one at
    // 80, so inside and outside are judged by the red spline alone.
    const VZ_Vector3 vInside(0, 0, 0), vOutside(60, 0, 0);
    VZ_Entity* pxRedLine = &static_cast<VZ_HybridHeightSpline*>(m_pxLayer->GetSpline(0))->GetLine();
    struct Case {
        const char* szName;
        const VZ_Vector3* pvPoint;
        VZ_Entity* pxEntity;
        std::vector<int> xShown, xHidden;
    };
    using namespace HeightCmd;
    // Without a point there is no inside or outside, so the rows for the whole plot take over. On
    // a spline's own line the menu offers to delete the spline and not an object.
    const Case axCases[] = {
        {"inside",
         &vInside,
         nullptr,
         {SwapSplines, FlattenInside, SmoothInside, RandomizeInside, SimplifyInside, GetShape, AddWaterFromShape},
         {FlattenOutside, FlattenAll, DeleteSpline, ChangeColour}},
        {"outside", &vOutside, nullptr, {FlattenOutside, SmoothOutside}, {FlattenInside, FlattenAll}},
        {"no point",
         nullptr,
         nullptr,
         {FlattenAll, SmoothAll, RandomizeAll, SimplifyAll, GetShape},
         {FlattenInside, AddWaterFromShape}},
        {"on the red line", &vOutside, pxRedLine, {DeleteSpline}, {DeleteObject}},
    };
    for (const Case& c : axCases) {
        SCOPED_TRACE(c.szName);
        // The rows are settled when the menu is constructed, so it can be asked without being
        // pushed to the UI manager.
        VZ_CreateHeightPopupMenu xMenu(c.pxEntity, c.pvPoint, false, nullptr, nullptr);
        for (int iId : c.xShown) EXPECT_TRUE(Shown(xMenu, iId)) << iId;
        for (int iId : c.xHidden) EXPECT_FALSE(Shown(xMenu, iId)) << iId;
    }
}

// An object under the click offers its rows (height, rotation, scale, duplicate, delete, zoom)
// and none of the water's, the camera's or the splines'.
TEST_F(HeightCommandsTest, AnObjectUnderTheClickOffersItsRows)
{
    // Same search as for the spline rows, but it returns the row itself, or null when it is hidden
    // or absent.
    auto Row = [](VZ_UI_Menu& xMenu, int iId) -> VZ_UI_MenuItem* {
        for (VZ_UI_MenuItem* pxRow : xMenu.GetRows()) {
            if (pxRow->id == iId) return pxRow->IsVisible() ? pxRow : nullptr;
            if (pxRow->submenu)
                for (VZ_UI_MenuItem* pxSub : pxRow->submenu->GetRows())
                    if (pxSub->id == iId) return pxSub->IsVisible() && pxRow->IsVisible() ? pxSub : nullptr;
        }
        return nullptr;
    };
    using namespace HeightCmd;
    // Set up before any entity exists and freed after the last one is gone. The inner braces are
    // there to destroy the course before the callbacks are freed.
    CreateEntityDestroyCallbacks();
    {
        VZ_Course2 xCourse;
        auto* pxObject = new VZ_Obj3D(xCourse.GetRegistry(), VZ_Vector3(3, 0, 3), nullptr, u"SIGN.VZO");
        const VZ_Vector3 vPoint(3, 0, 3);
        VZ_CreateHeightPopupMenu xMenu(pxObject, &vPoint, false, nullptr, nullptr);
        for (int iId :
             {EditHeight, Rotate, Scale, Duplicate, DeleteObject, ZoomTo, AddObject, Add2DObject, AddParticleSystem})
            EXPECT_NE(Row(xMenu, iId), nullptr) << iId;
        for (int iId : {ChangeColour, RemoveCamera, DeleteSpline}) EXPECT_EQ(Row(xMenu, iId), nullptr) << iId;
    }
    FreeEntityDestroyCallbacks();
}

TEST_F(HeightCommandsTest, AddCameraMakesOneMarkerAndCWalksAndGivesTheCameraBackExactly)
{
    VZ_GolfCam xCamera(nullptr, VZ_Vector3(3.25f, 180.5f, -7.75f));
    // The current camera is global and xCamera a local, so the old one is saved here and put back
    // before the test ends.
    VZ_Camera* pxPrevious = VZ_Camera::GetCurrent();
    VZ_Camera::SetCurrent(&xCamera);
    xCamera.SetState(&VZCameraStateCreateHeight::Instance());
    m_xCommands.SetMarkerPlace(nullptr, m_pxRoot);
    // Lifts the ground to 4 m so that the walk's height can be told from one measured from zero.
    m_pxLayer->RaiseSelection(4.0f);

    // Without a picked point the marker stands where the camera is; a second Add makes none.
    m_xCommands.AddCamera();
    VZ_CameraMarkerObj* pxMarker = m_xCommands.GetMarker();
    ASSERT_NE(pxMarker, nullptr);
    EXPECT_EQ(pxMarker->GetPosition(), xCamera.GetPosition());
    EXPECT_EQ(pxMarker->GetKind(), PLACED_CAMERA_MARKER);
    const VZ_Vector3 vPicked(2.0f, 4.0f, 1.0f);
    m_xCommands.SetPickedPoint(&vPicked);
    m_xCommands.AddCamera();
    EXPECT_EQ(m_xCommands.GetMarker(), pxMarker);
    // Removed, then added again at the picked point.
    m_xCommands.RemoveCamera();
    EXPECT_EQ(m_xCommands.GetMarker(), nullptr);
    m_xCommands.AddCamera();
    pxMarker = m_xCommands.GetMarker();
    ASSERT_NE(pxMarker, nullptr);
    EXPECT_EQ(pxMarker->GetPosition(), vPicked);

    // Moves the camera well away from the marker and turns it, so that coming back to this exact
    // view cannot happen by accident.
    xCamera.SetPosition(VZ_Vector3(-40.125f, 95.5f, 60.25f));
    xCamera.m_fPitch = -0.61f, xCamera.m_fYaw = 1.37f, xCamera.m_fRoll = 0.0f;
    const VZ_Vector3 vBefore = xCamera.GetPosition();
    m_xCommands.ToggleFirstPerson(&xCamera);
    EXPECT_TRUE(VZ_CreateHeightMenuCommands::IsWalking(&xCamera));
    // The walk looks from the marker on the raised ground.
    xCamera.Update();
    EXPECT_NEAR(xCamera.GetPosition().y, 4.0f + VZCameraStateCreateHeightFirstPerson::kEyeHeight, 1e-4f);
    EXPECT_NEAR(xCamera.GetPosition().x, 2.0f, 1e-4f);
    m_xCommands.ToggleFirstPerson(&xCamera);
    EXPECT_FALSE(VZ_CreateHeightMenuCommands::IsWalking(&xCamera));
    // No tolerance on the position or the angles: the old view must be kept and put back, not
    // worked out again.
    EXPECT_EQ(xCamera.GetPosition(), vBefore);
    EXPECT_EQ(xCamera.m_fPitch, -0.61f);
    EXPECT_EQ(xCamera.m_fYaw, 1.37f);
    VZ_Camera::SetCurrent(pxPrevious);
}

TEST_F(HeightCommandsTest, EditWaterHeightFollowsTheRequesterAndCancelRestoresAndAddWaterMakesABody)
{
    CreateEntityDestroyCallbacks();
    {
        VZ_Course2 xCourse;
        m_xCommands.SetCourse(&xCourse);
        const VZ_Vector3 vPicked(5.0f, 0.0f, -3.0f);
        m_xCommands.SetPickedPoint(&vPicked);
        m_xCommands.AddWater();
        const std::vector<VZ_WaterMarker*> xWater = xCourse.GetWaterMarkers();
        ASSERT_EQ(xWater.size(), 1u);
        VZ_WaterMarker& xBody = *xWater[0];
        EXPECT_EQ(xBody.GetPosition(), vPicked);
        // A start level that differs from both live values, so a cancel that failed to restore it
        // would show.
        xBody.m_fLevel = 2.5f;

        std::vector<float> xSeen;
        std::vector<int> xModes;
        m_xCommands.xLive = {4.0f, 7.5f};
        // Samples level and mode during the request, since both are expected to be back to normal
        // once it ends on a cancel.
        m_xCommands.fnEachLive = [&] {
            xSeen.push_back(xBody.m_fLevel);
            xModes.push_back(xBody.m_iMode);
        };
        m_xCommands.bLiveOk = false;
        m_xCommands.EditWaterHeight(&xBody);
        EXPECT_EQ(xSeen, (std::vector<float>{4.0f, 7.5f}));
        EXPECT_EQ(xModes, (std::vector<int>{1, 1})) << "the flat plane shows while the level moves";
        EXPECT_EQ(m_xCommands.xOffered.back(), 2.5f);
        EXPECT_EQ(xBody.m_fLevel, 2.5f);
        EXPECT_EQ(xBody.m_iMode, 0);
        m_xCommands.bLiveOk = true;
        m_xCommands.EditWaterHeight(&xBody);
        // On OK the last live value stays as the level.
        EXPECT_EQ(xBody.m_fLevel, 7.5f);
        // A fixed outline (drawn from a shape) shows no plane: it rides to each level, and goes
        // back with the level on Cancel.
        xBody.SetOutlineFromLine(*EditorTest::AddArea(xCourse, 0.0f, 0.0f, 10.0f, 10.0f));
        ASSERT_EQ(xBody.m_iOutlineFixed, 1);
        const float fFixedStart = xBody.m_fLevel;
        // One point stands for the whole outline, which lies level.
        const auto OutlineHeight = [&] { return xBody.GetOutlines().front()->GetFirstPoint()->y; };
        xSeen.clear();
        xModes.clear();
        std::vector<float> xOutline;
        m_xCommands.fnEachLive = [&] {
            xModes.push_back(xBody.m_iMode);
            xOutline.push_back(OutlineHeight());
        };
        m_xCommands.bLiveOk = false;
        m_xCommands.EditWaterHeight(&xBody);
        EXPECT_EQ(xModes, (std::vector<int>{0, 0}));
        EXPECT_EQ(xOutline, (std::vector<float>{4.0f, 7.5f}));
        EXPECT_EQ(xBody.m_fLevel, fFixedStart);
        EXPECT_EQ(OutlineHeight(), fFixedStart) << "Cancel puts the outline back";
        m_xCommands.bLiveOk = true;
        m_xCommands.EditWaterHeight(&xBody);
        EXPECT_EQ(OutlineHeight(), 7.5f);
        EXPECT_EQ(xBody.m_iOutlineFixed, 1);
        // Scale follows the requester and keeps its last value even on Cancel.
        m_xCommands.fnEachLive = nullptr;
        m_xCommands.xLive = {2.0f, 3.0f};
        m_xCommands.bLiveOk = false;
        m_xCommands.ScaleWater(&xBody);
        EXPECT_EQ(xBody.GetScale(), VZ_Vector3(3.0f, 3.0f, 3.0f));
        // Change Colour: "Water Properties" on the body's colour; Cancel keeps it, OK stores.
        m_xCommands.dwColour = 0xff2060a0;
        // bColourOk is still false, so this first call is the cancelled one and the second,
        // further down, is the OK.
        m_xCommands.ChangeWaterColour(&xBody);
        ASSERT_EQ(m_xCommands.xColoursOffered.size(), 1u);
        EXPECT_EQ(m_xCommands.xColoursOffered[0], (std::pair<int, DWORD>{231, VZ_WaterMarker::kDefaultColour}));
        EXPECT_EQ(xBody.m_dwColour, VZ_WaterMarker::kDefaultColour);
        m_xCommands.bColourOk = true;
        m_xCommands.ChangeWaterColour(&xBody);
        EXPECT_EQ(xBody.m_dwColour, 0xff2060a0u);
        // Without a picked point no body is added.
        m_xCommands.SetPickedPoint(nullptr);
        m_xCommands.AddWater();
        EXPECT_EQ(xCourse.GetWaterMarkers().size(), 1u);
        // The commands belong to the fixture and outlive this course, so their pointer to it is
        // cleared before it is destroyed.
        m_xCommands.SetCourse(nullptr);
    }
    FreeEntityDestroyCallbacks();
}

// The hint panels. The get-shape hint takes the closed surface line under a ground point (not an open one, not one
// of role 1), draped on the ground; "Get Shape..." makes it the red spline, "Add Water From Shape"
// a water body with that outline.
TEST_F(HeightCommandsTest, GetShapeTakesAClosedSurfaceLineAsTheRedSplineOrAWaterOutline)
{
    CreateEntityDestroyCallbacks();
    {
        VZ_Course2 xCourse;
        // The area runs from 10 to 50 in x and from 10 to 40 in z, so the (30, 25) used below is
        // its centre. The second area's centre is (-40, -40).
        VZ_Hybrid* pxArea = EditorTest::AddArea(xCourse, 10.0f, 10.0f, 50.0f, 40.0f);
        VZ_Hybrid* pxLocked = EditorTest::AddArea(xCourse, -60.0f, -60.0f, -20.0f, -20.0f);
        pxLocked->m_iRole = 1;
        VZ_UI_HeightGetShapeDlg xHint(&xCourse, m_pxLayer.get(), nullptr);
        EXPECT_EQ(xHint.ShapeAt(VZ_Vector3(30.0f, 0.0f, 25.0f)), pxArea);
        EXPECT_EQ(xHint.GetPicked(), pxArea);
        // A hit also fills the working line with the draped outline, and a miss empties it again,
        // so an old outline does not stay on show.
        EXPECT_NE(xHint.GetWorkingLine()->GetFirstPoint(), nullptr);
        EXPECT_EQ(xHint.ShapeAt(VZ_Vector3(-40.0f, 0.0f, -40.0f)), nullptr) << "role 1";
        EXPECT_EQ(xHint.GetWorkingLine()->GetFirstPoint(), nullptr);
        EXPECT_EQ(xHint.ShapeAt(VZ_Vector3(90.0f, 0.0f, 90.0f)), nullptr);
        pxArea->m_iClosed = 0;
        EXPECT_EQ(xHint.ShapeAt(VZ_Vector3(30.0f, 0.0f, 25.0f)), nullptr) << "an open line";
        // Closed again, because the commands below use this area as their shape.
        pxArea->m_iClosed = 1;

        m_xCommands.SetCourse(&xCourse);
        m_xCommands.pxShape = pxArea;
        m_xCommands.GetShape();
        VZ_HeightSpline* pxRed = m_pxLayer->GetSpline(0);
        ASSERT_NE(pxRed, nullptr);
        EXPECT_TRUE(pxRed->ContainsPoint(30.0f, 25.0f));
        // The old red square held the origin, so this shows that the spline was replaced and not
        // merely added to.
        EXPECT_FALSE(pxRed->ContainsPoint(0.0f, 0.0f));
        const VZ_Vector3 vPicked(30.0f, 0.0f, 25.0f);
        m_xCommands.SetPickedPoint(&vPicked);
        m_xCommands.AddWaterFromShape();
        ASSERT_EQ(xCourse.GetWaterMarkers().size(), 1u);
        // Cancelled: nothing more.
        m_xCommands.pxShape = nullptr;
        m_xCommands.AddWaterFromShape();
        EXPECT_EQ(xCourse.GetWaterMarkers().size(), 1u);
        m_xCommands.SetPickedPoint(nullptr);
        m_xCommands.SetCourse(nullptr);

        // The pick-line hint: the line straight under a ray, role 1 only when allowed.
        const VZ_Vector3 vDown(0.0f, -1.0f, 0.0f);
        // Both rounds carry kMoveAbove; the second also allows role 1, and only then may the ray
        // at (-40, -40) return the locked area.
        for (const int iFlags : {0, static_cast<int>(VZ_UI_PickLineDlg::kAllowRoleOne)}) {
            VZ_UI_PickLineDlg xPick(&xCourse, iFlags | VZ_UI_PickLineDlg::kMoveAbove, nullptr, nullptr);
            EXPECT_EQ(xPick.LineAlong(VZ_Vector3(30.0f, 1.0f, 25.0f), vDown), pxArea);
            EXPECT_EQ(xPick.LineAlong(VZ_Vector3(-40.0f, 1.0f, -40.0f), vDown), iFlags ? pxLocked : nullptr);
            EXPECT_EQ(xPick.LineAlong(VZ_Vector3(90.0f, 1.0f, 90.0f), vDown), nullptr);
        }
    }
    FreeEntityDestroyCallbacks();
}
// Run modally, the hint panels keep the view moving (a camera update clears its one-frame look-at
// flag); the get-shape panel steps the trees behind it too.
TEST_F(HeightCommandsTest, TheHintPanelsMoveTheViewOnAndGetShapeTheTrees)
{
    CreateEntityDestroyCallbacks();
    {
        VZ_Course2 xCourse;
        VZ_GolfCam xCamera(nullptr, VZ_Vector3(0.0f, 50.0f, 0.0f));
        VZ_Camera* pxPrevious = VZ_Camera::GetCurrent();
        VZ_Camera::SetCurrent(&xCamera);
        // Neither panel is handed this engine. Its frame counter shows whether a panel's update
        // stepped the trees.
        Zorvik2SpeedTreeEngine xEngine;
        VZ_UI_PickLineDlg xPick(&xCourse, VZ_UI_PickLineDlg::kMoveAbove, nullptr, nullptr);
        VZ_UI_HeightGetShapeDlg xHint(&xCourse, m_pxLayer.get(), nullptr);
        const struct {
            VZ_UI_Item* pxPanel;
            int iTreeSteps;
        } cases[] = {{&xPick, 0}, {&xHint, 1}};
        for (const auto& c : cases) {
            // Set again for each panel, because the camera update in the round before has cleared
            // it.
            xCamera.m_bLookAt = 1;
            const int iBefore = xEngine.m_iFrameCounter;
            // A single update called by hand takes the place of the modal loop; 0 is the answer
            // expected while nothing has been picked.
            EXPECT_EQ(c.pxPanel->VUpdate(), 0);
            EXPECT_EQ(xCamera.m_bLookAt, 0u);
            EXPECT_EQ(xEngine.m_iFrameCounter - iBefore, c.iTreeSteps);
        }
        VZ_Camera::SetCurrent(pxPrevious);
    }
    FreeEntityDestroyCallbacks();
}

// The draped outline lies on the ground it was taken from: drawn with a nearer near plane, it
// shows over ground a little above it, seen from 60 m overhead.
TEST_F(HeightCommandsTest, TheDrapedOutlineIsDrawnInFrontOfTheGroundUnderIt)
{
    CreateEntityDestroyCallbacks();
    {
        VZ_Course2 xCourse;
        EditorTest::AddArea(xCourse, 10.0f, 10.0f, 50.0f, 40.0f);
        VZ_UI_HeightGetShapeDlg xHint(&xCourse, m_pxLayer.get(), nullptr);
        ASSERT_NE(xHint.ShapeAt(VZ_Vector3(30.0f, 0.0f, 25.0f)), nullptr);
        // Placed straight over the middle of the area, so the whole outline is in view.
        VZ_GolfCam xCamera(nullptr, VZ_Vector3(30.0f, 60.0f, 25.0f));
        VZ_Camera* pxPrevious = VZ_Camera::GetCurrent();
        VZ_Camera::SetCurrent(&xCamera);
        xCamera.UpdateView();
        // A copy, not a reference, since it is compared with the camera's own matrix after the
        // drawing.
        const D3DXMATRIX xProjection = xCamera.GetProjection();

        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
        ASSERT_TRUE(SUCCEEDED(real->BeginScene()));
        VZ_Rendering::SetTransform(D3DTS_VIEW, &xCamera.GetView());
        VZ_Rendering::SetWorldIdentity();
        VZ_Rendering::SetRenderState(D3DRS_LIGHTING, FALSE);
        VZ_Rendering::SetCullMode(D3DCULL_NONE);
        // The ground must fill the depth buffer and the outline be tested against it, otherwise
        // the outline would show whatever its depth.
        VZ_Rendering::SetZEnable(TRUE);
        VZ_Rendering::SetZWrite(TRUE);
        VZ_Rendering::SetZFunc(D3DCMP_LESSEQUAL);
        VZ_Rendering::SetTexture(0, nullptr);
        // Plain grey from the texture factor, with no light or texture, so that no ground pixel is
        // pure white and gets counted as outline.
        VZ_Rendering::SetTextureFactor(0xff606060u);
        VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
        VZ_Rendering::SetFVF(D3DFVF_XYZ);
        // Ground 10 cm above the outline: without the offset it hides the outline.
        const float afGround[] = {-100, 0.1f, -100, 100, 0.1f, -100, -100, 0.1f, 100, 100, 0.1f, 100};
        // Four points make a strip of two triangles, a 200 m square round the origin that lies
        // under the whole outline. The stride of three floats matches the position-only vertex
        // format.
        real->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, afGround, 3 * sizeof(float));
        xHint.VDraw(1, 0);
        real->EndScene();
        // Compared byte for byte, because a nearer near plane left behind would shift the depth of
        // whatever is drawn next.
        EXPECT_EQ(std::memcmp(&xCamera.GetProjection(), &xProjection, sizeof xProjection), 0) << "the offset is undone";
        VZ_Camera::SetCurrent(pxPrevious);

        // White outline pixels below the hint's text, in the view of the area.
        const std::vector<DWORD> pixels = Platform::Test::ReadBackBufferPixels(real);
        const size_t uWidth = static_cast<size_t>(ScreenW());
        size_t uWhite = 0;
        // Starts at row 120 to leave out the hint's own white text, and masks off the alpha byte
        // so that only the colour counts.
        for (size_t i = uWidth * 120; i < pixels.size(); ++i) uWhite += (pixels[i] & 0xffffffu) == 0xffffffu;
        // The outline is 2 * (40 + 30) = 140 m round. The limit is only there to tell a drawn
        // outline from a few stray pixels.
        EXPECT_GT(uWhite, 200u);
    }
    FreeEntityDestroyCallbacks();
}
}  // namespace
}  // namespace VZR
