/*
 * Feeds hand-made SDL events straight to HandleInputEvent, without a window or framework, and
 * checks the device buffers, the key table, the mouse callback and the time stamps. MakeDevice
 * gives a configured, acquired device and ReadAll drains it. The focus, the buttons, the key table
 * and the clocks belong to the whole process and outlast a test. The fixture therefore restores
 * the focus and clears the mouse handler, while tests that install a clock remove it themselves.
 */
#include "platform/input/VZPlatformInput.h"

#include <gtest/gtest.h>

#include <vector>

#include <SDL_syswm.h>

#include "platform/input/VZPlatformInputEvents.h"
#include "platform/input/VZPlatformKeyCodes.h"

using namespace VZR::Platform;

namespace {

// With a zero timestamp EventTime takes the input clock's present reading, which the test of the
// installed clock counts on.
SDL_Event KeyEvent(SDL_Scancode scancode, bool down, bool repeat = false)
{
    SDL_Event event{};
    event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    return event;
}

SDL_Event FocusEvent(bool gained)
{
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return event;
}

// The data format has to come before Acquire, and a foreground level needs the window to have the
// focus. The checks are EXPECT because googletest's ASSERT macros return without a value and
// cannot be used in a function that returns one.
std::unique_ptr<InputDevice> MakeDevice(InputDeviceType type, DWORD cooperative, DWORD bufferSize)
{
    std::unique_ptr<InputDevice> device;
    EXPECT_EQ(DirectInput().CreateDevice(type, device), DI_OK);
    const InputDataFormat format =
        type == InputDeviceType::Keyboard ? InputDataFormat::Keyboard : InputDataFormat::Mouse2;
    EXPECT_EQ(device->SetDataFormat(format), DI_OK);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, cooperative), DI_OK);
    EXPECT_EQ(device->SetBufferSize(bufferSize), DI_OK);
    EXPECT_EQ(device->Acquire(), DI_OK);
    return device;
}

// Takes at most 64 items in one call. GetDeviceData sets the count to 0 on the errors met here, so
// the list comes back empty and only the result tells an error from an empty buffer.
std::vector<DIDEVICEOBJECTDATA> ReadAll(InputDevice& device, HRESULT* result = nullptr)
{
    std::vector<DIDEVICEOBJECTDATA> items(64);
    DWORD count = static_cast<DWORD>(items.size());
    const HRESULT hr = device.GetDeviceData(items.data(), &count);
    if (result) *result = hr;
    items.resize(count);
    return items;
}

class DirectInputTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Without the focus, the next test's MakeDevice could not acquire a foreground device.
        HandleInputEvent(FocusEvent(true));
        // The handler's context may point to a local of the test that has just ended, so it must
        // not be called again.
        SetMouseMessageHandler(nullptr, false, nullptr);
    }
};

TEST_F(DirectInputTest, KeysBecomeDirectInputCodesWithTheDownBit)
{
    struct Case {
        SDL_Scancode scancode;
        BYTE code;
    };
    // The codes above 127 matter as much as the low ones: right control is 157, which is left
    // control's 29 plus 128, and the two must stay apart.
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},       {SDL_SCANCODE_W, 17},          {SDL_SCANCODE_S, 31},
        {SDL_SCANCODE_A, 30},           {SDL_SCANCODE_D, 32},          {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_LSHIFT, 42},      {SDL_SCANCODE_T, 20},          {SDL_SCANCODE_F6, 64},
        {SDL_SCANCODE_F7, 65},          {SDL_SCANCODE_F8, 66},         {SDL_SCANCODE_F10, 68},
        {SDL_SCANCODE_M, 50},           {SDL_SCANCODE_LCTRL, 29},      {SDL_SCANCODE_RCTRL, 157},
        {SDL_SCANCODE_UP, 200},         {SDL_SCANCODE_LEFT, 203},      {SDL_SCANCODE_RIGHT, 205},
        {SDL_SCANCODE_DOWN, 208},       {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_DELETE, 0xD3},   {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    };
    auto keyboard = MakeDevice(InputDeviceType::Keyboard, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, 128);
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeFromScancode(c.scancode), c.code) << c.scancode;
        // The way back must give the same scancode, so no two rows may share a code.
        EXPECT_EQ(ScancodeFromKeyCode(c.code), c.scancode) << int(c.code);
        HandleInputEvent(KeyEvent(c.scancode, true));
        HandleInputEvent(KeyEvent(c.scancode, true, true));  // auto-repeat: no item
        HandleInputEvent(KeyEvent(c.scancode, false));
        // Read after each key, so the buffer holds just this key's press and release.
        const auto items = ReadAll(*keyboard);
        ASSERT_EQ(items.size(), 2u) << c.scancode;
        EXPECT_EQ(items[0].dwOfs, c.code);
        EXPECT_EQ(items[0].dwData, 0x80u);
        EXPECT_EQ(items[1].dwOfs, c.code);
        EXPECT_EQ(items[1].dwData, 0u);
        EXPECT_GT(items[1].dwSequence, items[0].dwSequence);
    }
    // A key without a code gives nothing.
    HandleInputEvent(KeyEvent(SDL_SCANCODE_F24, true));
    EXPECT_TRUE(ReadAll(*keyboard).empty());
}

// With a source installed, items are stamped on its clock (a scripted run's game clock); the
// counter's clock comes back when it is removed.
TEST_F(DirectInputTest, ItemsAreStampedOnTheInstalledClock)
{
    // Static because the clock is a plain function pointer: the lambda can capture nothing, but it
    // can read a static variable.
    static DWORD s_now = 0;
    auto keyboard = MakeDevice(InputDeviceType::Keyboard, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, 16);
    SetInputTimeSource([] { return s_now; });
    s_now = 1000;
    HandleInputEvent(KeyEvent(SDL_SCANCODE_SPACE, true));
    s_now = 1250;
    HandleInputEvent(KeyEvent(SDL_SCANCODE_SPACE, false));
    EXPECT_EQ(GetInputTime(), 1250u);
    // Removed before the first ASSERT, which would leave the test on failure with the source still
    // installed for the tests that follow.
    SetInputTimeSource(nullptr);
    const auto items = ReadAll(*keyboard);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].dwTimeStamp, 1000u);
    EXPECT_EQ(items[1].dwTimeStamp, 1250u);
    // If the source were still in use, the clock would now answer 7.
    s_now = 7;
    EXPECT_NE(GetInputTime(), 7u) << "the counter again";
}

// A click is stamped with the time the person made it, which the window server gives with the
// event, not the time the frame got round to reading it: the server's clock is taken onto the
// input clock by the least difference seen.
TEST_F(DirectInputTest, AClickIsStampedWhenItWasMadeNotWhenItWasRead)
{
    auto mouse = MakeDevice(InputDeviceType::Mouse, DISCL_EXCLUSIVE | DISCL_FOREGROUND, 16);
    SDL_Event button{};
    button.button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    auto serverEvent = [](int type, Time time) {
        // Static because the event carries only a pointer to the message, which must outlive the
        // lambda. Each call overwrites it, so one event has to be handled before the next is
        // built.
        static SDL_SysWMmsg msg{};
        msg = SDL_SysWMmsg{};
        msg.subsystem = SDL_SYSWM_X11;
        msg.msg.x11.event.type = type;
        msg.msg.x11.event.xbutton.time = time;
        SDL_Event event{};
        event.syswm.type = SDL_SYSWMEVENT;
        event.syswm.msg = &msg;
        return event;
    };
    // Forgets any earlier pairing, so the next event alone sets the offset between the clocks.
    ForgetServerTime();
    // Read at once: the two clocks are paired.
    HandleInputEvent(serverEvent(ButtonPress, 100000));
    const DWORD paired = GetInputTime();
    HandleInputEvent(button);
    // Made 250 ms before the frame read it.
    const DWORD read = GetInputTime();
    // Suppose pairing happened at 7000 and this read is at 7003. The server time is then 100000 +
    // 3 - 250 = 99753, and with the offset -93000 the stamp becomes 6753, which is 250 ms before
    // the read.
    HandleInputEvent(serverEvent(ButtonRelease, static_cast<Time>(100000 + (read - paired) - 250)));
    button.button.type = SDL_MOUSEBUTTONUP;
    HandleInputEvent(button);
    // An event the server said nothing about: when it was read.
    const DWORD plain = GetInputTime();
    // The release used up the pending server time, so this press falls back to the input clock.
    button.button.type = SDL_MOUSEBUTTONDOWN;
    HandleInputEvent(button);
    const auto items = ReadAll(*mouse);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_LE(items[0].dwTimeStamp, paired);
    // The slack allows for milliseconds passing between the calls. It is added on the left because
    // subtracting from an unsigned time could wrap.
    EXPECT_GE(items[0].dwTimeStamp + 2, paired);
    // Together with the next check this puts the stamp 248 to 252 ms before the read.
    EXPECT_GE(items[1].dwTimeStamp + 252, read);
    EXPECT_LE(items[1].dwTimeStamp + 248, read);
    EXPECT_GE(items[2].dwTimeStamp, plain);

    // On an installed clock (a scripted run) the server's times are not used.
    static DWORD s_now = 0;
    SetInputTimeSource([] { return s_now; });
    s_now = 5000;
    // A server time of 1 would pair with the clock if it were used; the installed source makes
    // OnSystemEvent return first.
    HandleInputEvent(serverEvent(ButtonPress, 1));
    HandleInputEvent(button);
    SetInputTimeSource(nullptr);
    const auto scripted = ReadAll(*mouse);
    ASSERT_EQ(scripted.size(), 1u);
    EXPECT_EQ(scripted[0].dwTimeStamp, 5000u);
    // The button state is shared by the whole process, and the mouse message test expects the left
    // button to be up.
    button.button.type = SDL_MOUSEBUTTONUP;  // the button is left up
    HandleInputEvent(button);
    ForgetServerTime();
}

TEST_F(DirectInputTest, KeyboardStateFollowsKeys)
{
    auto keyboard = MakeDevice(InputDeviceType::Keyboard, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, 16);
    BYTE state[kKeyboardStateSize];
    HandleInputEvent(KeyEvent(SDL_SCANCODE_G, true));
    ASSERT_EQ(keyboard->GetDeviceState(sizeof state, state), DI_OK);
    EXPECT_EQ(state[DIK_G], 0x80);
    HandleInputEvent(KeyEvent(SDL_SCANCODE_G, false));
    ASSERT_EQ(keyboard->GetDeviceState(sizeof state, state), DI_OK);
    EXPECT_EQ(state[DIK_G], 0);
    // Only the full table of 256 bytes is accepted; a smaller size is refused, not filled in part.
    EXPECT_EQ(keyboard->GetDeviceState(20, state), DIERR_INVALIDPARAM);
}

TEST_F(DirectInputTest, ItemsOnlyWhileAcquiredAndOldestDroppedWhenFull)
{
    auto keyboard = MakeDevice(InputDeviceType::Keyboard, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, 4);
    ASSERT_EQ(keyboard->Unacquire(), DI_OK);
    // The device is not acquired, so this press is not buffered, though the common key table still
    // records it.
    HandleInputEvent(KeyEvent(SDL_SCANCODE_Q, true));
    HRESULT hr = DI_OK;
    EXPECT_TRUE(ReadAll(*keyboard, &hr).empty());
    EXPECT_EQ(hr, DIERR_NOTACQUIRED);

    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    const SDL_Scancode keys[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3,
                                 SDL_SCANCODE_4, SDL_SCANCODE_5, SDL_SCANCODE_6};
    // Six presses go into a ring of four: 5 pushes out 1, and 6 pushes out 2, so 3 to 6 remain in
    // order.
    for (SDL_Scancode key : keys) HandleInputEvent(KeyEvent(key, true));
    const auto items = ReadAll(*keyboard, &hr);
    EXPECT_EQ(hr, DI_BUFFEROVERFLOW);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].dwOfs, DIK_3);
    EXPECT_EQ(items[3].dwOfs, DIK_6);
    // The overflow was reported by the read before, which cleared it.
    ReadAll(*keyboard, &hr);
    EXPECT_EQ(hr, DI_OK);
    // Leaves these keys up in the common table for later tests.
    for (SDL_Scancode key : keys) HandleInputEvent(KeyEvent(key, false));
}

TEST_F(DirectInputTest, MouseGivesRelativeAxesButtonsAndWheel)
{
    auto mouse = MakeDevice(InputDeviceType::Mouse, DISCL_EXCLUSIVE | DISCL_FOREGROUND, 256);
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = 100;
    event.motion.y = 50;
    event.motion.xrel = 5;
    event.motion.yrel = -3;
    HandleInputEvent(event);

    event = {};
    event.button.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    HandleInputEvent(event);
    event.button.type = SDL_MOUSEBUTTONUP;
    HandleInputEvent(event);

    event = {};
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.y = 1;
    HandleInputEvent(event);
    // The same event with the direction flipped: one notch forwards counts as one backwards, so
    // 120 becomes -120.
    event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    HandleInputEvent(event);

    const auto items = ReadAll(*mouse);
    // Two axis items, two for the button and two for the wheel.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].dwOfs, DIMOFS_X);
    EXPECT_EQ(static_cast<LONG>(items[0].dwData), 5);
    EXPECT_EQ(items[1].dwOfs, DIMOFS_Y);
    EXPECT_EQ(static_cast<LONG>(items[1].dwData), -3);
    // The right button is number 1, so its offset is 12 + 1 = 13.
    EXPECT_EQ(items[2].dwOfs, DIMOFS_BUTTON0 + 1);
    EXPECT_EQ(items[2].dwData, 0x80u);
    EXPECT_EQ(items[3].dwOfs, DIMOFS_BUTTON0 + 1);
    EXPECT_EQ(items[3].dwData, 0u);
    EXPECT_EQ(items[4].dwOfs, DIMOFS_Z);
    EXPECT_EQ(static_cast<LONG>(items[4].dwData), 120);
    EXPECT_EQ(static_cast<LONG>(items[5].dwData), -120);
}

TEST_F(DirectInputTest, MouseMessagesCarryButtonsWheelAndPosition)
{
    struct Message {
        bool left, right, middle;
        int wheel, x, y;
    };
    std::vector<Message> messages;
    // The handler is a plain function pointer, so the lambda captures nothing and reaches the list
    // through the context.
    auto record = [](bool l, bool r, bool m, int wheel, int x, int y, void* context) {
        static_cast<std::vector<Message>*>(context)->push_back({l, r, m, wheel, x, y});
    };
    SetMouseMessageHandler(record, false, &messages);

    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = 10;
    event.motion.y = 20;
    HandleInputEvent(event);
    EXPECT_TRUE(messages.empty());  // moves were not asked for

    event = {};
    event.button.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_MIDDLE;
    event.button.x = 30;
    event.button.y = 40;
    HandleInputEvent(event);
    event = {};
    // No position is set here: the wheel message must repeat the one stored by the button event
    // and still show the middle button down.
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.y = -2;
    HandleInputEvent(event);
    event = {};
    event.button.type = SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_MIDDLE;
    event.button.x = 31;
    event.button.y = 41;
    HandleInputEvent(event);

    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[0].middle);
    EXPECT_FALSE(messages[0].left || messages[0].right);
    EXPECT_EQ(messages[0].x, 30);
    EXPECT_EQ(messages[0].y, 40);
    // Two notches backwards: -2 * 120.
    EXPECT_EQ(messages[1].wheel, -240);
    EXPECT_TRUE(messages[1].middle);
    EXPECT_FALSE(messages[2].middle);
    EXPECT_EQ(messages[2].x, 31);

    // Installing again replaces the handler's settings; now a move alone sends a message, with a
    // wheel delta of 0.
    SetMouseMessageHandler(record, true, &messages);
    event = {};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = 7;
    event.motion.y = 8;
    HandleInputEvent(event);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[3].x, 7);
    EXPECT_EQ(messages[3].wheel, 0);
}

TEST_F(DirectInputTest, FocusLossDropsExclusiveForegroundDevicesOnly)
{
    auto mouse = MakeDevice(InputDeviceType::Mouse, DISCL_EXCLUSIVE | DISCL_FOREGROUND, 16);
    auto keyboard = MakeDevice(InputDeviceType::Keyboard, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, 16);
    // Both devices are foreground, but only the mouse is exclusive as well, so only the mouse
    // loses its acquisition.
    HandleInputEvent(FocusEvent(false));
    EXPECT_FALSE(InputWindowHasFocus());

    HRESULT hr = DI_OK;
    ReadAll(*mouse, &hr);
    EXPECT_EQ(hr, DIERR_INPUTLOST);
    // The first read cleared the loss, so the second finds a device that is simply not acquired.
    ReadAll(*mouse, &hr);
    EXPECT_EQ(hr, DIERR_NOTACQUIRED);
    EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
    // Still acquired, so the read succeeds, merely with nothing to give.
    ReadAll(*keyboard, &hr);
    EXPECT_EQ(hr, DI_OK);

    HandleInputEvent(FocusEvent(true));
    // The focus alone does not bring the device back; this call does.
    EXPECT_EQ(mouse->Acquire(), DI_OK);
}

TEST_F(DirectInputTest, ConfigurationErrors)
{
    std::unique_ptr<InputDevice> mouse;
    ASSERT_EQ(DirectInput().CreateDevice(InputDeviceType::Mouse, mouse), DI_OK);
    EXPECT_EQ(mouse->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
    EXPECT_EQ(mouse->SetDataFormat(InputDataFormat::Keyboard), DIERR_INVALIDPARAM);
    EXPECT_EQ(mouse->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
              DIERR_INVALIDPARAM);
    // Exclusive is settled, but neither foreground nor background is given.
    EXPECT_EQ(mouse->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE), DIERR_INVALIDPARAM);
    ASSERT_EQ(mouse->SetDataFormat(InputDataFormat::Mouse2), DI_OK);
    // The refused calls changed nothing, so the default level, non-exclusive and background, still
    // holds and needs no focus.
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    HRESULT hr = DI_OK;
    ReadAll(*mouse, &hr);
    // No buffer size was set, so it is still 0: the device is acquired but has nowhere to keep
    // items.
    EXPECT_EQ(hr, DIERR_NOTBUFFERED);
}

}  // namespace
