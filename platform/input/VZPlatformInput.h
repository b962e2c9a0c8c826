// DirectInput 8 stand-in: the system keyboard and mouse as buffered devices, fed from the
// window's SDL events (see VZPlatformInputEvents.h), and the window's mouse messages.
//
// What the game sees is DirectInput's view: keys by DirectInput key code (VZPlatformKeyCodes.h;
// the codes are stored in the key bindings), buffered items with the down bit 0x80 in their
// data, time stamps in milliseconds of the input clock and a sequence number; the mouse as
// relative X, Y and wheel (Z) movements and eight buttons in the layout of DirectInput's
// eight-button mouse state. Items are collected only while a device is acquired.
//
// Focus: a device with the foreground level loses its acquisition when the window loses the
// keyboard focus (further reads answer DIERR_INPUTLOST once, then DIERR_NOTACQUIRED) only when
// it is also exclusive; a non-exclusive foreground device stays acquired and simply receives
// nothing while the window is in the background. Acquiring a foreground device while the window
// has no focus answers DIERR_OTHERAPPHASPRIO.
//
// Threads: events arrive on the main thread (the SDL pump). A device may be read from any one
// thread at a time (the input-recording thread reads while the main thread's poll stands aside);
// each device locks its own buffer. Creating, configuring and releasing devices, and the
// mouse-message handler, belong to the main thread.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "VZTypes.h"

namespace VZR::Platform {

// Result codes with DirectInput's values.
constexpr HRESULT DI_OK = S_OK;
constexpr HRESULT DI_BUFFEROVERFLOW = S_FALSE;  // success, but the oldest items were dropped
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = static_cast<HRESULT>(0x8007047EL);
constexpr HRESULT DIERR_BETADIRECTINPUTVERSION = static_cast<HRESULT>(0x80070481L);
constexpr HRESULT DIERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000CL);
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001EL);
constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005L);
constexpr HRESULT DIERR_NOTBUFFERED = static_cast<HRESULT>(0x80040207L);

// Cooperative levels.
constexpr DWORD DISCL_EXCLUSIVE = 0x01;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x02;
constexpr DWORD DISCL_FOREGROUND = 0x04;
constexpr DWORD DISCL_BACKGROUND = 0x08;
constexpr DWORD DISCL_NOWINKEY = 0x10;

// Item offsets of the eight-button mouse format.
constexpr DWORD DIMOFS_X = 0;
constexpr DWORD DIMOFS_Y = 4;
constexpr DWORD DIMOFS_Z = 8;
constexpr DWORD DIMOFS_BUTTON0 = 12;  // buttons 0 to 7 at 12 to 19: left, right, middle, ...

// One buffered item: for the keyboard the key code and 0x80 when it went down; for the mouse
// the axis (data: the signed movement) or button (data: 0x80 when it went down).
struct DIDEVICEOBJECTDATA {
    DWORD dwOfs;
    DWORD dwData;
    DWORD dwTimeStamp;  // milliseconds of the input clock (GetInputTime)
    DWORD dwSequence;   // increases with every item of every device
    UINT_PTR uAppData;
};

// The system devices and their data formats.
enum class InputDeviceType { Keyboard, Mouse };
enum class InputDataFormat { Keyboard, Mouse2 };

// Keys of the immediate keyboard state.
constexpr DWORD kKeyboardStateSize = 256;

class InputDevice {
public:
    explicit InputDevice(InputDeviceType type);
    ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    InputDeviceType GetType() const { return m_eType; }

    // The format must suit the device (keyboard or eight-button mouse); DIERR_INVALIDPARAM
    // otherwise.
    HRESULT SetDataFormat(InputDataFormat format);
    // Exactly one of exclusive and non-exclusive, and one of foreground and background.
    HRESULT SetCooperativeLevel(HWND window, DWORD flags);
    // Items the buffer holds (DirectInput's buffer-size property); at most 4096.
    HRESULT SetBufferSize(DWORD items);

    // Starts collecting items (the buffer starts empty). DIERR_INVALIDPARAM without a data
    // format; DIERR_OTHERAPPHASPRIO for a foreground device while the window has no focus.
    HRESULT Acquire();
    HRESULT Unacquire();
    // DirectInput's poll: nothing to poll here; DI_OK while acquired.
    HRESULT Poll();

    // Moves up to *count items (in: room, out: items given) out of the buffer, oldest first.
    // DI_BUFFEROVERFLOW when items had to be dropped since the last read.
    HRESULT GetDeviceData(DIDEVICEOBJECTDATA* items, DWORD* count);
    // The keyboard's immediate state: kKeyboardStateSize bytes, 0x80 for a key that is down.
    // DIERR_INVALIDPARAM for the mouse or another size.
    HRESULT GetDeviceState(DWORD size, void* data);

    bool IsAcquired() const;

    // Called by the event handler (main thread).
    void AddItem(DWORD offset, DWORD data, DWORD timeStamp);
    void OnFocusLost();

private:
    mutable std::mutex m_xLock;
    InputDeviceType m_eType;
    bool m_bFormatSet = false;
    DWORD m_dwCooperative = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    bool m_bAcquired = false;
    bool m_bLost = false;                        // lost acquisition to the focus, not yet reported
    bool m_bOverflow = false;                    // items dropped since the last read
    std::vector<DIDEVICEOBJECTDATA> m_axBuffer;  // ring of m_dwBufferSize items
    DWORD m_dwBufferSize = 0;
    DWORD m_dwFirst = 0;
    DWORD m_dwCount = 0;
};

// The DirectInput object: creates the system devices.
class DirectInput {
public:
    // DirectInput8Create's answer; always DI_OK here.
    static HRESULT Create(std::unique_ptr<DirectInput>& output);

    HRESULT CreateDevice(InputDeviceType type, std::unique_ptr<InputDevice>& output);
};

// Routes the window's events to the devices: makes the input the current framework's event
// listener. False when no framework exists (without a window no events come; tests feed events
// through VZPlatformSyntheticInput.h). DisconnectInputFromFramework removes the listener.
bool ConnectInputToFramework();
void DisconnectInputFromFramework();

// The input clock: milliseconds of the performance counter, wrapping at 32 bits; or of the
// source installed with SetInputTimeSource (a run on a game clock of fixed steps stamps its
// input on that clock, so that a script's timing repeats exactly).
DWORD GetInputTime();
// The clock GetInputTime reads; null: the performance counter again. Main thread, before input
// arrives; the source is called on the thread that delivers input.
using InputTimeSource = DWORD (*)();
void SetInputTimeSource(InputTimeSource source);

// Where the system cursor is, in client coordinates: the last mouse event's position, or the
// place it was put (SetInputCursorPosition, the headless window's cursor warp).
void GetInputCursorPosition(int& x, int& y);
void SetInputCursorPosition(int x, int y);

// The window had the keyboard focus at the last focus event (true until a window reports
// otherwise).
bool InputWindowHasFocus();

// The window's mouse messages (the sample framework's mouse callback): the three button states
// after the message, the wheel delta (120 per notch, positive forwards) and the position in
// client coordinates. Moves are delivered only when asked for. Null clears the handler.
using MouseMessageHandler = void (*)(bool left, bool right, bool middle, int wheelDelta, int x, int y, void* context);
void SetMouseMessageHandler(MouseMessageHandler handler, bool includeMoves, void* context);

}  // namespace VZR::Platform
