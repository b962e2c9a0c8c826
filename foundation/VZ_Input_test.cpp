#include "foundation/VZ_Input.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "foundation/IVZ_InputClient.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_KeyBindings.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Mouse.h"
#include "foundation/VZ_RecordDInputThread.h"
#include "platform/VZPlatformThread.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/input/VZPlatformSyntheticInput.h"

using namespace VZR;
using namespace VZR::Platform;

namespace {

constexpr int kLeft = 0, kRight = 1, kMiddle = 2;  // DirectInput's button numbers

class CountingClient : public IVZ_InputClient {
public:
    int iKeys = 0, iUpdates = 0, iX = -1, iY = -1;
    void VHandleKeys() override { ++iKeys; }
    void VOnMouseMove(int x, int y) override { iX = x, iY = y; }
    void VUpdate() override { ++iUpdates; }
};

// The program's input, fed by synthetic window events.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SendSyntheticFocus(true);
        ASSERT_TRUE(InitialiseInput(nullptr, 0));
        m_bindings.SetDefaults();
    }
    void TearDown() override
    {
        SetInputClient(nullptr);
        SetTextInputHook(nullptr, nullptr);
        ShutdownInput();
        SendSyntheticFocus(true);
    }

    static void Key(BYTE code, bool down) { ASSERT_TRUE(SendSyntheticKey(code, down)); }
    static void Click(int button, bool down) { SendSyntheticMouseButton(button, down, 40, 30); }
    static bool Frame() { return UpdateInputIdleTimers(); }

    VZ_KeyBindings m_bindings;
};

TEST_F(InputTest, KeyTablesKeepThisAndThePreviousFrame)
{
    VZ_Keyboard& keyboard = GetKeyboard();
    Key(DIK_W, true);
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(keyboard.IsKeyDown(DIK_W));
    EXPECT_FALSE(keyboard.WasKeyDown(DIK_W));
    EXPECT_EQ(keyboard.GetKeyTable()[DIK_W], 1);
    EXPECT_EQ(keyboard.GetKeyTable()[256 + DIK_W], 0);

    EXPECT_FALSE(Frame());  // no items: still held
    EXPECT_TRUE(keyboard.IsKeyDown(DIK_W));
    EXPECT_TRUE(keyboard.WasKeyDown(DIK_W));

    Key(DIK_W, false);
    EXPECT_TRUE(Frame());
    EXPECT_FALSE(keyboard.IsKeyDown(DIK_W));
    EXPECT_TRUE(keyboard.WasKeyDown(DIK_W));
}

// Presses and releases that all arrive between two frames are still seen, one edge after the
// other, with the keys held around them: a tap shows a frame down then a frame released, and
// a quick chord keeps its modifier down in the frame that sees the other key's release.
TEST_F(InputTest, KeysPressedAndReleasedBetweenTwoFramesAreStillSeen)
{
    VZ_Keyboard& keyboard = GetKeyboard();
    Key(DIK_SPACE, true);
    Key(DIK_SPACE, false);
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(keyboard.IsKeyDown(DIK_SPACE)) << "the tap's press";
    EXPECT_TRUE(Frame());
    EXPECT_FALSE(keyboard.IsKeyDown(DIK_SPACE));
    EXPECT_TRUE(keyboard.WasKeyDown(DIK_SPACE)) << "the tap's release";
    EXPECT_FALSE(Frame());

    // Ctrl down, M down, M up, Ctrl up: all before the next frame.
    for (const auto& [code, down] :
         {std::pair{DIK_LCONTROL, true}, {DIK_M, true}, {DIK_M, false}, {DIK_LCONTROL, false}})
        Key(code, down);
    struct Seen {
        bool ctrl, m, mBefore;
    };
    std::vector<Seen> frames;
    for (int i = 0; i < 4; ++i) {
        Frame();
        frames.push_back({keyboard.IsKeyDown(DIK_LCONTROL), keyboard.IsKeyDown(DIK_M), keyboard.WasKeyDown(DIK_M)});
    }
    EXPECT_TRUE(frames[0].ctrl && frames[0].m) << "both held";
    EXPECT_TRUE(frames[1].ctrl && !frames[1].m && frames[1].mBefore) << "M released with Ctrl still down";
    EXPECT_FALSE(frames[2].ctrl) << "then Ctrl released";
    EXPECT_FALSE(frames[3].ctrl || frames[3].m);

    // A key's repeated taps within one frame are each seen, in order.
    for (int i = 0; i < 2; ++i) {
        Key(DIK_A, true);
        Key(DIK_A, false);
    }
    int presses = 0;
    for (int i = 0; i < 6; ++i) {
        Frame();
        if (keyboard.IsKeyDown(DIK_A) && !keyboard.WasKeyDown(DIK_A)) ++presses;
    }
    EXPECT_EQ(presses, 2);
    EXPECT_FALSE(keyboard.IsKeyDown(DIK_A));
}

TEST_F(InputTest, LosingTheFocusReleasesHeldKeys)
{
    Key(DIK_SPACE, true);
    Frame();
    ASSERT_TRUE(GetKeyboard().IsKeyDown(DIK_SPACE));
    SendSyntheticFocus(false);
    Frame();
    EXPECT_FALSE(GetKeyboard().IsKeyDown(DIK_SPACE));
    SendSyntheticFocus(true);
    Frame();
    EXPECT_FALSE(GetKeyboard().IsKeyDown(DIK_SPACE));
}

TEST_F(InputTest, AnyKeyAndFirstKey)
{
    VZ_Keyboard& keyboard = GetKeyboard();
    int code = 0;
    Key(DIK_UP, true);
    Frame();
    EXPECT_FALSE(keyboard.AnyKeyDown());  // arrows lie above F10
    EXPECT_TRUE(keyboard.GetFirstKeyDown(&code));
    EXPECT_EQ(code, DIK_UP);
    Key(DIK_F10, true);
    Frame();
    EXPECT_TRUE(keyboard.AnyKeyDown());
    EXPECT_TRUE(keyboard.GetFirstKeyDown(&code));
    EXPECT_EQ(code, DIK_F10);
    keyboard.ClearState();
    EXPECT_FALSE(keyboard.GetFirstKeyDown(&code));
    Key(DIK_UP, false);
    Key(DIK_F10, false);
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameIsAClick)
{
    VZ_Mouse& mouse = GetMouse();
    Click(kLeft, true);
    Click(kLeft, false);
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(mouse.WasLeftButtonPressed());
    EXPECT_TRUE(mouse.WasLeftButtonReleased());
    EXPECT_FALSE(mouse.IsLeftButtonDown());
    EXPECT_EQ(mouse.GetX(), 40);
    EXPECT_LT(mouse.GetLeftReleaseInterval(), VZ_Mouse::kNoRelease);

    Frame();
    EXPECT_FALSE(mouse.WasLeftButtonPressed());
    EXPECT_FALSE(mouse.WasLeftButtonReleased());
}

// A slow frame takes a release and the moves after it: the cursor is where the moves ended, the
// button's change where it was made; a frame without a change gives the cursor.
TEST_F(InputTest, AButtonsChangeKeepsWhereItWasMadeWhenTheCursorMovesOnWithinTheFrame)
{
    VZ_Mouse& mouse = GetMouse();
    SendSyntheticMouseButton(kLeft, true, 40, 30);
    Frame();
    EXPECT_EQ(mouse.GetLeftChangeX(), 40);
    SendSyntheticMouseButton(kLeft, false, 52, 31);
    SendSyntheticMouseMotion(140, 90, 88, 59);
    SendSyntheticMouseMotion(200, 95, 60, 5);
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(mouse.WasLeftButtonReleased());
    EXPECT_EQ(mouse.GetX(), 200);
    EXPECT_EQ(mouse.GetLeftChangeX(), 52);
    EXPECT_EQ(mouse.GetLeftChangeY(), 31);
    SendSyntheticMouseMotion(230, 99, 30, 4);
    Frame();
    EXPECT_EQ(mouse.GetLeftChangeX(), 230);
    EXPECT_EQ(mouse.GetLeftChangeY(), 99);
}

TEST_F(InputTest, EdgeTestsAreFalseWhileTheInterfaceHoldsTheMouse)
{
    VZ_Mouse& mouse = GetMouse();
    Click(kLeft, true);
    Click(kRight, true);
    Frame();
    mouse.SetInterfaceHoldsMouse(true);
    EXPECT_FALSE(mouse.WasLeftButtonPressed());
    EXPECT_FALSE(mouse.WasRightButtonPressed());
    EXPECT_FALSE(m_bindings.IsActionDown(kActionStartSwing));
    Frame();  // the poll clears the hold
    EXPECT_FALSE(mouse.DoesInterfaceHoldMouse());
    EXPECT_TRUE(m_bindings.IsActionDown(kActionStartSwing));
    Click(kLeft, false);
    Click(kRight, false);
}

TEST_F(InputTest, WheelBothWaysWithinOneFrame)
{
    SendSyntheticMouseWheel(1);
    SendSyntheticMouseWheel(-1);
    Frame();
    EXPECT_TRUE(GetMouse().WasWheelTurnedForwards());
    EXPECT_TRUE(GetMouse().WasWheelTurnedBackwards());
    Frame();
    EXPECT_FALSE(GetMouse().WasWheelTurnedForwards());
}

TEST_F(InputTest, RightButtonEdgesFromStatesAndFromTheClick)
{
    VZ_Mouse& mouse = GetMouse();
    Click(kRight, true);
    Frame();
    EXPECT_TRUE(mouse.WasRightButtonPressed());
    EXPECT_FALSE(mouse.WasRightButtonReleased());
    Click(kRight, false);
    Frame();
    EXPECT_FALSE(mouse.WasRightButtonPressed());
    EXPECT_TRUE(mouse.WasRightButtonReleased());
    Click(kRight, true);
    Click(kRight, false);
    Frame();
    EXPECT_TRUE(mouse.WasRightButtonPressed());
    EXPECT_TRUE(mouse.WasRightButtonReleased());
}

TEST_F(InputTest, MouseBindings)
{
    // "Start Swing" is the left button by default.
    Click(kLeft, true);
    Frame();
    EXPECT_TRUE(m_bindings.IsAction17Pressed());
    EXPECT_TRUE(m_bindings.IsActionDown(kActionStartSwing));
    Frame();
    EXPECT_FALSE(m_bindings.IsAction17Pressed());
    EXPECT_TRUE(m_bindings.IsActionDown(kActionStartSwing));
    Click(kLeft, false);
    Frame();
    EXPECT_TRUE(m_bindings.IsActionReleased(kActionStartSwing));
    EXPECT_FALSE(m_bindings.IsActionDown(kActionStartSwing));

    // The middle button never counts as held, but its press and release are reported.
    m_bindings.m_aiKeys[kActionStartSwing] = VZ_KeyBindings::kMiddleMouseButton;
    m_bindings.m_aiKeys[kActionChat] = VZ_KeyBindings::kMiddleMouseButton;
    Click(kMiddle, true);
    Frame();
    EXPECT_FALSE(m_bindings.IsActionDown(kActionChat));
    EXPECT_TRUE(m_bindings.IsAction17Pressed());
    Click(kMiddle, false);
    Frame();
    EXPECT_TRUE(m_bindings.IsActionReleased(kActionChat));

    m_bindings.m_aiKeys[kActionAimLeft] = VZ_KeyBindings::kRightMouseButton;
    Click(kRight, true);
    Frame();
    EXPECT_TRUE(m_bindings.IsActionDown(kActionAimLeft));
    Click(kRight, false);
    Frame();
    EXPECT_TRUE(m_bindings.IsActionReleased(kActionAimLeft));
}

TEST_F(InputTest, KeyboardBindings)
{
    Key(DIK_F7, true);
    Frame();
    EXPECT_TRUE(m_bindings.IsActionDown(kActionTakeScreenshot));
    EXPECT_FALSE(m_bindings.IsActionReleased(kActionTakeScreenshot));
    Key(DIK_F7, false);
    Frame();
    EXPECT_TRUE(m_bindings.IsActionReleased(kActionTakeScreenshot));
    // Unbound and out-of-range entries are never active.
    EXPECT_FALSE(m_bindings.IsActionDown(30));
    EXPECT_FALSE(m_bindings.IsActionReleased(-1));

    m_bindings.m_aiKeys[kActionStartSwing] = DIK_S;
    Key(DIK_S, true);
    Frame();
    EXPECT_TRUE(m_bindings.IsAction17Pressed());
    Frame();
    EXPECT_FALSE(m_bindings.IsAction17Pressed());
    Key(DIK_S, false);
}

TEST_F(InputTest, IdleTimesAndTheInterfaceHooks)
{
    CountingClient client;
    SetInputClient(&client);
    Key(DIK_A, true);
    SendSyntheticMouseMotion(12, 34, 2, 2);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(client.iKeys, 1);
    EXPECT_EQ(client.iUpdates, 1);
    EXPECT_EQ(client.iX, 12);
    EXPECT_EQ(client.iY, 34);
    EXPECT_EQ(GetInputIdleTime(), 0.0f);
    Key(DIK_A, false);
    Frame();

    auto hook = [](WPARAM character, LPARAM keyData, void* context) -> LRESULT {
        *static_cast<WPARAM*>(context) = character;
        return keyData + 1;
    };
    EXPECT_EQ(DispatchCharacter(u'x', 0), 0);
    WPARAM received = 0;
    SetTextInputHook(hook, &received);
    EXPECT_EQ(DispatchCharacter(u'q', 41), 42);
    EXPECT_EQ(received, static_cast<WPARAM>(u'q'));
}

TEST_F(InputTest, RecordingStampsMouseAndKeyItems)
{
    VZ_RecordDInputThread& recorder = GetRecordDInputThread();
    recorder.StartRecording(64);
    ASSERT_TRUE(recorder.IsRecording());
    ASSERT_TRUE(recorder.HasRecordingMouse());
    for (int i = 0; i < 6; ++i) {
        SendSyntheticMouseMotion(100 + i, 100, 3, -1);
        SleepMilliseconds(12);
    }
    Key(DIK_G, true);
    EXPECT_FALSE(GetKeyboard().Poll());  // the recording owns the keyboard's buffer
    Click(kLeft, true);
    // Wait (bounded, generously for a loaded machine) for the thread to take the last items.
    for (int i = 0; i < 1000; ++i) {
        {
            VZ_CriticalSection::Scoped guard(recorder.GetLock());
            bool clicked = false;
            for (const InputEvent& event : recorder.GetEvents())
                clicked = clicked || event.iType == kInputRecordedButtonDown;
            if (clicked && recorder.GetStepCount() >= 4) break;
        }
        SleepMilliseconds(5);
    }
    recorder.StopRecording();
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_FALSE(recorder.HasRecordingMouse());
    EXPECT_GE(recorder.GetStepCount(), 4);

    int moveX = 0, moveY = 0, keyDown = 0, buttonDown = 0;
    float lastTime = 0.0f;
    for (const InputEvent& event : recorder.GetEvents()) {
        if (event.iType == kInputRecordedMoveX) {
            EXPECT_GE(event.fTime, lastTime);  // the moves' own times, in order
            lastTime = event.fTime;
            ++moveX;
            EXPECT_EQ(event.iData, 3);
        }
        if (event.iType == kInputRecordedMoveY) {
            ++moveY;
            EXPECT_EQ(event.iData, -1);
        }
        if (event.iType == static_cast<int>(kInputRecordedKeyDown) + DIK_G) ++keyDown;
        if (event.iType == kInputRecordedButtonDown) ++buttonDown;
    }
    EXPECT_EQ(moveX, 6);
    EXPECT_EQ(moveY, 6);
    EXPECT_EQ(keyDown, 1);
    EXPECT_EQ(buttonDown, 1);
    EXPECT_GT(lastTime, 0.04f);  // six moves 12 ms apart

    Key(DIK_G, false);
    Click(kLeft, false);
}

// A reader taking the events right after a click gets it, without waiting for the thread's
// next step: what a swing reads depends on the items' stamps, not on the thread's pace.
TEST_F(InputTest, TakingEventsReadsWhatTheDevicesHoldNow)
{
    VZ_RecordDInputThread& recorder = GetRecordDInputThread();
    recorder.StartRecording(8);
    SendSyntheticMouseMotion(40, 40, 5, 0);
    Click(kLeft, true);
    std::vector<InputEvent> taken;
    recorder.TakeEvents(taken);
    int moves = 0, presses = 0;
    for (const InputEvent& event : taken) {
        moves += event.iType == kInputRecordedMoveX && event.iData == 5;
        presses += event.iType == kInputRecordedButtonDown;
    }
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(presses, 1);
    // Taken once: the thread's later steps do not bring the items back.
    SleepMilliseconds(3 * VZ_RecordDInputThread::kStepMilliseconds);
    taken.clear();
    recorder.TakeEvents(taken);
    EXPECT_TRUE(taken.empty());
    recorder.StopRecording();
    Click(kLeft, false);
}

// At a few frames a second the release that begins a swing and the first moves of the swing
// come in one frame, before the recording starts: the moves made after the release are kept,
// nothing made before it, and a recording begun otherwise starts empty.
TEST_F(InputTest, ARecordingBegunOnAReleaseKeepsTheMovesMadeAfterIt)
{
    VZ_RecordDInputThread& recorder = GetRecordDInputThread();
    auto taken = [&] {
        std::vector<InputEvent> events;
        recorder.TakeEvents(events);
        recorder.StopRecording();
        std::vector<std::pair<int, int>> kinds;  // (type, data)
        for (const InputEvent& event : events) kinds.emplace_back(event.iType, event.iData);
        return kinds;
    };
    const std::pair<int, int> back{kInputRecordedMoveX, 6}, down{kInputRecordedMoveX, -12};

    SendSyntheticMouseMotion(40, 30, 9, 0);  // before the click
    Click(kLeft, true);
    Click(kLeft, false);
    SendSyntheticMouseMotion(46, 30, 6, 0);
    SendSyntheticMouseMotion(52, 30, 6, 0);
    recorder.StartRecording(8, kLeft);
    SendSyntheticMouseMotion(40, 30, -12, 0);
    EXPECT_EQ(taken(), (std::vector<std::pair<int, int>>{back, back, down}));

    // Another button's release, or none since the last recording: nothing from before.
    Click(kRight, true);
    Click(kRight, false);
    SendSyntheticMouseMotion(46, 30, 6, 0);
    recorder.StartRecording(8, kLeft);
    EXPECT_TRUE(taken().empty());
    SendSyntheticMouseMotion(52, 30, 6, 0);
    recorder.StartRecording(8, kLeft);
    EXPECT_TRUE(taken().empty());

    // A recording not begun on a release starts afresh.
    Click(kLeft, true);
    Click(kLeft, false);
    SendSyntheticMouseMotion(58, 30, 6, 0);
    recorder.StartRecording(8);
    SendSyntheticMouseMotion(46, 30, -12, 0);
    EXPECT_EQ(taken(), (std::vector<std::pair<int, int>>{down}));
}

TEST_F(InputTest, ActivationAcquiresTheRecordingMouseAgain)
{
    VZ_RecordDInputThread& recorder = GetRecordDInputThread();
    recorder.StartRecording(8);
    SendSyntheticFocus(false);  // the exclusive recording mouse is lost with the focus
    SendSyntheticFocus(true);
    AcquireRecordingMouse(1);
    SendSyntheticMouseMotion(2, 1, 7, 0);
    bool seen = false;
    for (int i = 0; i < 100 && !seen; ++i) {
        SleepMilliseconds(5);
        VZ_CriticalSection::Scoped guard(recorder.GetLock());
        for (const InputEvent& event : recorder.GetEvents())
            seen = seen || (event.iType == kInputRecordedMoveX && event.iData == 7);
    }
    recorder.StopRecording();
    EXPECT_TRUE(seen);
}

}  // namespace
