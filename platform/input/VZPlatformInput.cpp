/*
 * Turns SDL events into buffered keyboard and mouse items, a table of keys that are down, and
 * mouse callbacks. HandleInputEvent picks a handler by event type; the handler settles one time
 * stamp through EventTime, offers the item to the registered devices of the matching type and
 * updates the shared InputSystem. A device enters itself in that shared list when constructed and
 * keeps its items in a locked ring until GetDeviceData takes them out. It needs a data format
 * before Acquire succeeds and a nonzero buffer size before items are kept.
 */
#include "platform/input/VZPlatformInput.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <SDL_syswm.h>

#include "platform/VZPlatformTime.h"
#include "platform/framework/VZFramework.h"
#include "platform/framework/VZFrameworkEventHook.h"
#include "platform/input/VZPlatformInputEvents.h"
#include "platform/input/VZPlatformKeyCodes.h"

namespace VZR::Platform {

namespace {

constexpr DWORD kMaxBufferSize = 4096;
constexpr int kInputWheelDelta = 120;  // one notch, as the window's wheel messages count it
// An SDL time stamp older than this is not trusted to map onto the input clock.
constexpr Uint32 kMaxEventAge = 5000;

// The system side of the devices: which devices exist, the keyboard's key state, the focus, the
// mouse buttons and position of the window's mouse messages.
struct InputSystem {
    std::mutex lock;  // guards the device list
    std::vector<InputDevice*> devices;
    // Indexed by key code, 0x80 while the key is down. There is one table for all devices, and it
    // follows the keys even while no device is acquired.
    BYTE keys[kKeyboardStateSize] = {};
    std::atomic<bool> focus{true};
    // Shared by the devices, so that keyboard and mouse items can be put in one order.
    std::atomic<DWORD> sequence{0};
    MouseMessageHandler mouseHandler = nullptr;
    void* mouseContext = nullptr;
    bool mouseMoves = false;
    bool buttons[3] = {};  // left, right, middle
    int x = 0;
    int y = 0;
};

// Built at first use. A device with static storage therefore finds the list ready in its
// constructor, and the list is destroyed after that device.
InputSystem& System()
{
    static InputSystem system;
    return system;
}

// The list lock is held while f runs, so no device can leave the list in the middle of a delivery.
// f must not create or destroy a device, which would take the same lock again. The lock order is
// the list first, then the device's own lock.
template <class F> void ForEachDevice(InputDeviceType type, F&& f)
{
    InputSystem& system = System();
    std::lock_guard<std::mutex> guard(system.lock);
    for (InputDevice* device : system.devices)
        if (device->GetType() == type) f(*device);
}

// The X server's own time of the event being dispatched (its SDL event follows at once). SDL
// stamps events when it reads them, once a frame: at a few frames a second that is up to a
// frame after the person pressed. The server's time is taken onto the input clock by the least
// difference seen between the two clocks (events read soonest after they happened).
struct ServerTime {
    bool pending = false;  // the next device event was made at `time`
    DWORD time = 0;
    bool known = false;
    long long offset = 0;  // input clock minus server clock, the least seen (milliseconds)
};

ServerTime& Server()
{
    static ServerTime server;
    return server;
}

bool InputClockInstalled();

void OnSystemEvent(const SDL_SysWMEvent& event)
{
    ServerTime& server = Server();
    // A time nobody used is dropped here. A key repeat, for one, returns from OnKey without asking
    // for its time, which must not pass to a later event.
    server.pending = false;
    // An installed clock need not run with real time, so server times cannot be carried over to
    // it.
    if (event.msg == nullptr || event.msg->subsystem != SDL_SYSWM_X11 || InputClockInstalled()) return;
    const XEvent& x = event.msg->msg.x11.event;
    Time made = 0;
    switch (x.type) {
    case ButtonPress:
    case ButtonRelease:
        made = x.xbutton.time;
        break;
    case KeyPress:
    case KeyRelease:
        made = x.xkey.time;
        break;
    case MotionNotify:
        made = x.xmotion.time;
        break;
    default:
        return;
    }
    ObserveServerTime(static_cast<DWORD>(made));
}

// The time given to the next event by its sender (GiveNextEventTime).
struct GivenTime {
    bool pending = false;
    DWORD time = 0;
};

GivenTime& Given()
{
    static GivenTime given;
    return given;
}

// The input-clock time of an SDL event: the time its sender gave it, else the server's time of
// it when known, else its own millisecond stamp when it is recent, else now.
DWORD EventTime(Uint32 timestamp)
{
    // The sender's time comes before the other sources and is good for one event: the flag is
    // cleared as the time is handed out.
    if (GivenTime& given = Given(); given.pending) {
        given.pending = false;
        return given.time;
    }
    const DWORD now = GetInputTime();
    ServerTime& server = Server();
    if (server.pending) {
        server.pending = false;
        // Unsigned subtraction stays right when the input clock wraps: now 5 and server time
        // 4294967290 give an age of 11. A time later than now gives a huge age and is refused
        // below.
        const DWORD age = now - server.time;
        if (age <= kMaxEventAge) return server.time;
    }
    if (timestamp == 0) return now;
    const Uint32 ticks = SDL_GetTicks();
    const Uint32 age = ticks - timestamp;
    // SDL's ticks and the input clock start at different moments, so only the age is carried over.
    // With ticks 9000, stamp 8990 and now 500000, the result is 499990. A stamp ahead of the ticks
    // counts as now.
    return (timestamp <= ticks && age <= kMaxEventAge) ? now - age : now;
}

// Sends the stored buttons and position, so callers must update them first. The list lock is
// already released by then, so the handler may create or destroy devices.
void CallMouseHandler(int wheelDelta)
{
    const InputSystem& system = System();
    if (system.mouseHandler)
        system.mouseHandler(system.buttons[0], system.buttons[1], system.buttons[2], wheelDelta, system.x, system.y,
                            system.mouseContext);
}

void OnKey(const SDL_KeyboardEvent& key)
{
    if (key.repeat) return;
    const BYTE code = KeyCodeFromScancode(key.keysym.scancode);
    if (code == 0) return;
    const bool down = key.type == SDL_KEYDOWN;
    System().keys[code] = down ? 0x80 : 0;
    // Asked once, outside the loop: EventTime uses up a pending time, so a second call would stamp
    // the next device differently.
    const DWORD time = EventTime(key.timestamp);
    ForEachDevice(InputDeviceType::Keyboard, [&](InputDevice& device) { device.AddItem(code, down ? 0x80 : 0, time); });
}

void OnMouseMotion(const SDL_MouseMotionEvent& motion)
{
    const DWORD time = EventTime(motion.timestamp);
    ForEachDevice(InputDeviceType::Mouse, [&](InputDevice& device) {
        // An axis that did not move gives no item; a diagonal move gives two with the same stamp.
        // Negative movement is kept as its 32-bit pattern (-3 becomes 4294967293), and the reader
        // casts it back to a signed type.
        if (motion.xrel != 0) device.AddItem(DIMOFS_X, static_cast<DWORD>(motion.xrel), time);
        if (motion.yrel != 0) device.AddItem(DIMOFS_Y, static_cast<DWORD>(motion.yrel), time);
    });
    InputSystem& system = System();
    system.x = motion.x;
    system.y = motion.y;
    if (system.mouseMoves) CallMouseHandler(0);
}

// DirectInput's button numbers: left, right, middle, then the side buttons.
int DirectInputButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return -1;
    }
}

void OnMouseButton(const SDL_MouseButtonEvent& event)
{
    const int button = DirectInputButton(event.button);
    if (button < 0) return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    const DWORD time = EventTime(event.timestamp);
    ForEachDevice(InputDeviceType::Mouse,
                  [&](InputDevice& device) { device.AddItem(DIMOFS_BUTTON0 + button, down ? 0x80 : 0, time); });
    InputSystem& system = System();
    system.x = event.x;
    system.y = event.y;
    if (button > 2) return;  // the window's mouse messages know three buttons
    system.buttons[button] = down;
    CallMouseHandler(0);
}

void OnMouseWheel(const SDL_MouseWheelEvent& wheel)
{
    int notches = wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    // A purely horizontal scroll ends here, with neither an item nor a message.
    if (notches == 0) return;
    const DWORD time = EventTime(wheel.timestamp);
    const int delta = notches * kInputWheelDelta;
    ForEachDevice(InputDeviceType::Mouse,
                  [&](InputDevice& device) { device.AddItem(DIMOFS_Z, static_cast<DWORD>(delta), time); });
    // The wheel event's own position is not read; the message repeats the buttons and position
    // stored last.
    CallMouseHandler(delta);
}

void OnWindowEvent(const SDL_WindowEvent& window)
{
    InputSystem& system = System();
    if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        // Gaining the focus acquires nothing again. A device that lost its acquisition stays
        // without it until its owner calls Acquire.
        system.focus = true;
    } else if (window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        system.focus = false;
        // A key let go while another window has the focus may bring no key-up here, and the table
        // would go on showing it down. Only the table is cleared; no key-up items are added to the
        // buffers.
        std::memset(system.keys, 0, sizeof system.keys);
        std::lock_guard<std::mutex> guard(system.lock);
        for (InputDevice* device : system.devices) device->OnFocusLost();
    }
}

}  // namespace

// --- InputDevice --------------------------------------------------------------------------

InputDevice::InputDevice(InputDeviceType type) : m_eType(type)
{
    // The list keeps the bare address, which holds because a device can be neither copied nor
    // moved.
    InputSystem& system = System();
    std::lock_guard<std::mutex> guard(system.lock);
    system.devices.push_back(this);
}

// Waits for the list lock, so a delivery under way ends before the device goes.
InputDevice::~InputDevice()
{
    InputSystem& system = System();
    std::lock_guard<std::mutex> guard(system.lock);
    system.devices.erase(std::remove(system.devices.begin(), system.devices.end(), this), system.devices.end());
}

HRESULT InputDevice::SetDataFormat(InputDataFormat format)
{
    // Both sides are true for a keyboard with the keyboard format and both false for a mouse with
    // the mouse format; a mixed pair differs and is refused.
    const bool suits = (m_eType == InputDeviceType::Keyboard) == (format == InputDataFormat::Keyboard);
    if (!suits) return DIERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(m_xLock);
    m_bFormatSet = true;
    return DI_OK;
}

HRESULT InputDevice::SetCooperativeLevel(HWND window, DWORD flags)
{
    const bool exclusive = flags & DISCL_EXCLUSIVE;
    const bool foreground = flags & DISCL_FOREGROUND;
    // Equal values mean that both flags are set or both are missing. Flags 0x05 (exclusive,
    // foreground) pass both tests; 0x03 fails here, and 0x01 fails at the next line for want of
    // foreground or background.
    if (exclusive == static_cast<bool>(flags & DISCL_NONEXCLUSIVE)) return DIERR_INVALIDPARAM;
    if (foreground == static_cast<bool>(flags & DISCL_BACKGROUND)) return DIERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(m_xLock);
    m_dwCooperative = flags;
    return DI_OK;
}

HRESULT InputDevice::SetBufferSize(DWORD items)
{
    if (items > kMaxBufferSize) return DIERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(m_xLock);
    // Unread items are discarded with the old ring. Size 0 makes the device unbuffered: AddItem
    // then ignores items and GetDeviceData answers DIERR_NOTBUFFERED.
    m_axBuffer.assign(items, DIDEVICEOBJECTDATA{});
    m_dwBufferSize = items;
    m_dwFirst = 0;
    m_dwCount = 0;
    return DI_OK;
}

HRESULT InputDevice::Acquire()
{
    std::lock_guard<std::mutex> guard(m_xLock);
    if (!m_bFormatSet) return DIERR_INVALIDPARAM;
    if ((m_dwCooperative & DISCL_FOREGROUND) && !InputWindowHasFocus()) return DIERR_OTHERAPPHASPRIO;
    m_bAcquired = true;
    // Acquiring again also drops a loss not yet reported, so the reader will not hear of it.
    m_bLost = false;
    m_bOverflow = false;
    m_dwFirst = 0;
    m_dwCount = 0;
    return DI_OK;
}

HRESULT InputDevice::Unacquire()
{
    // Items left in the ring cannot be read from here on, and the next Acquire empties it.
    std::lock_guard<std::mutex> guard(m_xLock);
    m_bAcquired = false;
    m_bLost = false;
    return DI_OK;
}

HRESULT InputDevice::Poll()
{
    std::lock_guard<std::mutex> guard(m_xLock);
    // The loss is reported but not cleared, so the next GetDeviceData or GetDeviceState still
    // answers it.
    if (m_bLost) return DIERR_INPUTLOST;
    return m_bAcquired ? DI_OK : DIERR_NOTACQUIRED;
}

HRESULT InputDevice::GetDeviceData(DIDEVICEOBJECTDATA* items, DWORD* count)
{
    // Null items are accepted with a count of 0. Such a call takes nothing, yet still reports and
    // clears an overflow.
    if (!count || (!items && *count != 0)) return DIERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(m_xLock);
    if (m_bLost) {
        m_bLost = false;
        *count = 0;
        return DIERR_INPUTLOST;
    }
    if (!m_bAcquired) {
        *count = 0;
        return DIERR_NOTACQUIRED;
    }
    // Must come before the ring arithmetic, which divides by the buffer size.
    if (m_dwBufferSize == 0) {
        *count = 0;
        return DIERR_NOTBUFFERED;
    }
    const DWORD given = std::min(*count, m_dwCount);
    // The ring may wrap within one read: with size 4, first 3 and two items given, slots 3 and 0
    // are read and the first slot becomes 1.
    for (DWORD i = 0; i < given; ++i) items[i] = m_axBuffer[(m_dwFirst + i) % m_dwBufferSize];
    m_dwFirst = (m_dwFirst + given) % m_dwBufferSize;
    m_dwCount -= given;
    *count = given;
    const bool overflow = m_bOverflow;
    m_bOverflow = false;
    return overflow ? DI_BUFFEROVERFLOW : DI_OK;
}

HRESULT InputDevice::GetDeviceState(DWORD size, void* data)
{
    if (m_eType != InputDeviceType::Keyboard || size != kKeyboardStateSize || !data) return DIERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(m_xLock);
    // This flag is shared with GetDeviceData; whichever is called first reports the loss, and the
    // other then finds the device not acquired.
    if (m_bLost) {
        m_bLost = false;
        return DIERR_INPUTLOST;
    }
    if (!m_bAcquired) return DIERR_NOTACQUIRED;
    // Copied from the common table, so a key pressed before Acquire shows as down. No buffer is
    // needed.
    std::memcpy(data, System().keys, kKeyboardStateSize);
    return DI_OK;
}

bool InputDevice::IsAcquired() const
{
    std::lock_guard<std::mutex> guard(m_xLock);
    return m_bAcquired;
}

void InputDevice::AddItem(DWORD offset, DWORD data, DWORD timeStamp)
{
    std::lock_guard<std::mutex> guard(m_xLock);
    if (!m_bAcquired || m_dwBufferSize == 0) return;
    if (m_dwCount == m_dwBufferSize) {
        // Full: the oldest item makes room, and the next read says so.
        m_dwFirst = (m_dwFirst + 1) % m_dwBufferSize;
        --m_dwCount;
        m_bOverflow = true;
    }
    // When full, the slot just freed is reused: with size 4 and first 0, the drop leaves first 1
    // and count 3, so the item goes to slot (1 + 3) % 4 = 0.
    DIDEVICEOBJECTDATA& item = m_axBuffer[(m_dwFirst + m_dwCount) % m_dwBufferSize];
    item.dwOfs = offset;
    item.dwData = data;
    item.dwTimeStamp = timeStamp;
    // Only a stored item takes a number. One event kept by two devices takes two.
    item.dwSequence = ++System().sequence;
    item.uAppData = 0;
    ++m_dwCount;
}

void InputDevice::OnFocusLost()
{
    std::lock_guard<std::mutex> guard(m_xLock);
    const DWORD exclusiveForeground = DISCL_EXCLUSIVE | DISCL_FOREGROUND;
    // Both bits must be set for the acquisition to be lost; other devices keep theirs, with their
    // unread items.
    if (!m_bAcquired || (m_dwCooperative & exclusiveForeground) != exclusiveForeground) return;
    m_bAcquired = false;
    m_bLost = true;
    m_dwCount = 0;
}

// --- DirectInput --------------------------------------------------------------------------

HRESULT DirectInput::Create(std::unique_ptr<DirectInput>& output)
{
    output = std::make_unique<DirectInput>();
    return DI_OK;
}

// The caller owns the device. DirectInput keeps no link to it, so the device may outlive the
// object that made it.
HRESULT DirectInput::CreateDevice(InputDeviceType type, std::unique_ptr<InputDevice>& output)
{
    output = std::make_unique<InputDevice>(type);
    return DI_OK;
}

bool ConnectInputToFramework()
{
    if (!VZFramework::Current()) return false;
    // The window system's own events carry the time each was made (EventTime).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SetFrameworkEventListener([](const SDL_Event& event) { HandleInputEvent(event); });
    return true;
}

void DisconnectInputFromFramework()
{
    SetFrameworkEventListener(nullptr);
}

namespace {
std::atomic<InputTimeSource> g_pfnInputTimeSource{nullptr};
}  // namespace

void SetInputTimeSource(InputTimeSource source)
{
    g_pfnInputTimeSource.store(source);
}

namespace {
bool InputClockInstalled()
{
    return g_pfnInputTimeSource.load() != nullptr;
}
}  // namespace

DWORD GetInputTime()
{
    // Loaded once into a local, so that a source removed between the test and the call cannot lead
    // to a call through null.
    if (const InputTimeSource source = g_pfnInputTimeSource.load()) return source();
    const UINT64 frequency = QueryCounterFrequency();
    if (frequency == 0) return 0;
    // With 10000000 counts a second, a counter of 25000000 gives 2 * 1000 from the whole seconds
    // and 500 from the rest: 2500 ms.
    const UINT64 counter = QueryCounter();
    // Split so that the product cannot overflow.
    const UINT64 milliseconds = counter / frequency * 1000 + counter % frequency * 1000 / frequency;
    return static_cast<DWORD>(milliseconds);
}

bool InputWindowHasFocus()
{
    return System().focus.load();
}

void GetInputCursorPosition(int& x, int& y)
{
    const InputSystem& system = System();
    x = system.x;
    y = system.y;
}

// Adds no item and sends no message; the next motion or button event replaces the position.
void SetInputCursorPosition(int x, int y)
{
    InputSystem& system = System();
    system.x = x;
    system.y = y;
}

void SetMouseMessageHandler(MouseMessageHandler handler, bool includeMoves, void* context)
{
    InputSystem& system = System();
    system.mouseHandler = handler;
    system.mouseMoves = handler && includeMoves;
    system.mouseContext = handler ? context : nullptr;
}

void HandleInputEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event.key);
        break;
    case SDL_MOUSEMOTION:
        OnMouseMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnMouseButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        OnMouseWheel(event.wheel);
        break;
    case SDL_WINDOWEVENT:
        OnWindowEvent(event.window);
        break;
    case SDL_SYSWMEVENT:
        OnSystemEvent(event.syswm);
        break;
    default:
        break;
    }
}

void ObserveServerTime(DWORD serverMilliseconds)
{
    ServerTime& server = Server();
    const DWORD now = GetInputTime();
    // Signed and 64 bits wide, as the server's clock may be ahead. If 5000 pairs with server time
    // 100000, the offset is -95000. An event with server time 100150 read at 5400 differs by
    // -94750, so it was made at 5150, 250 ms before it was read.
    const long long difference = static_cast<long long>(now) - static_cast<long long>(serverMilliseconds);
    // A server restarted or its clock wrapped: start again from this event.
    if (!server.known || difference < server.offset || difference - server.offset > kMaxEventAge) {
        server.offset = difference;
        server.known = true;
    }
    // Never later than now (the two clocks drift apart by a little).
    const long long made = static_cast<long long>(serverMilliseconds) + server.offset;
    // Just after the input clock starts or wraps, made can be negative. At now 100 with a delay of
    // 250 it is -150, stored as 4294967146, and EventTime's unsigned subtraction still finds an
    // age of 250.
    server.time = made > static_cast<long long>(now) ? now : static_cast<DWORD>(made);
    server.pending = true;
}

void ForgetServerTime()
{
    Server() = ServerTime{};
}

// A second call before the time is used replaces the first. Key repeats and keys without a code do
// not use it up.
void GiveNextEventTime(DWORD inputTime)
{
    Given() = GivenTime{true, inputTime};
}

}  // namespace VZR::Platform
