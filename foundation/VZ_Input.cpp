/*
 * Owns the program's keyboard, mouse and input recorder and routes typed characters and keys to
 * whoever has installed a hook. Everything lives in one state object behind State(), which the
 * free functions share. InitialiseInput creates the devices and links them, UpdateInputIdleTimers
 * polls them once per call and then informs the client, and ShutdownInput takes them down in
 * dependency order. Hooks and the client can be set before the devices exist.
 */
#include "foundation/VZ_Input.h"

#include <algorithm>
#include <memory>

#include "foundation/IVZ_InputClient.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Mouse.h"
#include "foundation/VZ_RecordDInputThread.h"
#include "platform/input/VZPlatformInput.h"

namespace VZR {

namespace {

// The input of the program. The recorder is declared last so that it stops before the keyboard
// whose buffer it reads goes away.
struct InputState {
    // Declared first so that it is destroyed last: the keyboard and mouse are initialised with a
    // raw pointer to it.
    std::unique_ptr<Platform::DirectInput> pxDirectInput;
    VZ_Keyboard xKeyboard;
    VZ_Mouse xMouse;
    VZ_RecordDInputThread xRecorder;
    float fKeyboardIdle = 0.0f;
    float fMouseIdle = 0.0f;
    float fInputIdle = 0.0f;
    VZ_TextInputHook pfnTextHook = nullptr;
    void* pTextContext = nullptr;
    VZ_KeyInputHook pfnKeyHook = nullptr;
    void* pKeyContext = nullptr;
    // Not owned. It is kept here so that a client set before InitialiseInput can be handed to the
    // keyboard there.
    IVZ_InputClient* pxClient = nullptr;
};

InputState& State()
{
    // Built on the first call, so the setters and getters work before InitialiseInput.
    static InputState xState;
    return xState;
}

void LogCreateFailure(HRESULT hr)
{
    switch (hr) {
    case Platform::DIERR_OUTOFMEMORY:
        LogMessage(u"DirectInput8Create Failed: DIERR_OUTOFMEMORY\n");
        break;
    case Platform::DIERR_INVALIDPARAM:
        LogMessage(u"DirectInput8Create Failed: DIERR_INVALIDPARAM\n");
        break;
    case Platform::DIERR_OLDDIRECTINPUTVERSION:
        LogMessage(u"DirectInput8Create Failed: DIERR_OLDDIRECTINPUTVERSION\n");
        break;
    case Platform::DIERR_BETADIRECTINPUTVERSION:
        LogMessage(u"DirectInput8Create Failed: DIERR_BETADIRECTINPUTVERSION\n");
        break;
    default:
        LogMessage(u"DirectInput8Create Failed: Unknown reason\n");
        break;
    }
}

}  // namespace

bool InitialiseInput(HWND hWindow, DWORD dwCooperativeFlags)
{
    InputState& xState = State();
    const HRESULT hr = Platform::DirectInput::Create(xState.pxDirectInput);
    // A success code with no object also counts as failure; the log then reports an unknown
    // reason.
    if (FAILED(hr) || !xState.pxDirectInput) {
        LogCreateFailure(hr);
        return false;
    }
    if (!xState.xKeyboard.Initialise(xState.pxDirectInput.get(), hWindow, dwCooperativeFlags)) {
        LogMessage(u"VZ_Keyboard::Initialise Failed\n");
        return false;
    }
    if (!xState.xMouse.Initialise(xState.pxDirectInput.get())) {
        LogMessage(u"VZ_Mouse::Initialise Failed\n");
        return false;
    }
    // Without a window (tests, tools) there is no framework and no events to route.
    Platform::ConnectInputToFramework();
    // The recorder and the keyboard refer to each other, so both links are set here, once the
    // devices are ready.
    xState.xRecorder.SetDevices(xState.pxDirectInput.get(), &xState.xKeyboard);
    xState.xKeyboard.SetRecorder(&xState.xRecorder);
    xState.xKeyboard.SetClient(xState.pxClient);
    xState.fKeyboardIdle = 0.0f;
    xState.fMouseIdle = 0.0f;
    return true;
}

void ShutdownInput()
{
    InputState& xState = State();
    Platform::DisconnectInputFromFramework();
    // Recording stops while its devices still exist. Only then are its pointers cleared, the
    // devices released and, last, the DirectInput object they came from destroyed.
    if (xState.xRecorder.IsRecording()) xState.xRecorder.StopRecording();
    xState.xRecorder.SetDevices(nullptr, nullptr);
    xState.xKeyboard.Release();
    xState.xMouse.Shutdown();
    xState.pxDirectInput.reset();
}

bool UpdateInputIdleTimers()
{
    InputState& xState = State();
    const float fFrameTime = VZ_GameClock::GetFrameTime();
    // The frame time is added before polling, so a device used in this frame ends at exactly 0.
    // With a frame of 0.02 s, a key pressed and a mouse idle for 3 s, the timers read 0 and 3.02,
    // and the combined one 0.
    xState.fKeyboardIdle += fFrameTime;
    xState.fMouseIdle += fFrameTime;
    const bool bKeys = xState.xKeyboard.Poll();
    if (bKeys) xState.fKeyboardIdle = 0.0f;
    // Polled into its own variable: inside the || of the return, a key press would skip the mouse.
    const bool bMouse = xState.xMouse.Poll(nullptr, nullptr);
    if (bMouse) xState.fMouseIdle = 0.0f;
    xState.fInputIdle = std::min(xState.fKeyboardIdle, xState.fMouseIdle);
    // Told after both polls, so it gets this frame's mouse position, and on each update, moved or
    // not.
    if (xState.pxClient) {
        xState.pxClient->VOnMouseMove(xState.xMouse.GetX(), xState.xMouse.GetY());
        xState.pxClient->VUpdate();
    }
    return bKeys || bMouse;
}

void AcquireRecordingMouse(int iActivate)
{
    // Zero does nothing; it does not release the mouse.
    if (iActivate != 0) State().xRecorder.AcquireMouse();
}

LRESULT DispatchCharacter(WPARAM character, LPARAM keyData)
{
    const InputState& xState = State();
    // The hook's result goes back to the caller, or 0 when none is installed.
    return xState.pfnTextHook ? xState.pfnTextHook(character, keyData, xState.pTextContext) : 0;
}

void SetTextInputHook(VZ_TextInputHook pfnHook, void* pContext)
{
    InputState& xState = State();
    xState.pfnTextHook = pfnHook;
    // Removing the hook drops its context too, so GetTextInputContext returns null and no stale
    // pointer stays behind.
    xState.pTextContext = pfnHook ? pContext : nullptr;
}

void DispatchKey(UINT key, bool down)
{
    const InputState& xState = State();
    if (xState.pfnKeyHook) xState.pfnKeyHook(key, down, xState.pKeyContext);
}

void SetKeyInputHook(VZ_KeyInputHook pfnHook, void* pContext)
{
    InputState& xState = State();
    xState.pfnKeyHook = pfnHook;
    xState.pKeyContext = pfnHook ? pContext : nullptr;
}

void* GetTextInputContext()
{
    return State().pTextContext;
}
void* GetKeyInputContext()
{
    return State().pKeyContext;
}

void SetInputClient(IVZ_InputClient* pxClient)
{
    InputState& xState = State();
    xState.pxClient = pxClient;
    // Passed on at once, so the keyboard and the update loop always share one client. Null removes
    // it from both.
    xState.xKeyboard.SetClient(pxClient);
}

VZ_Keyboard& GetKeyboard()
{
    return State().xKeyboard;
}
VZ_Mouse& GetMouse()
{
    return State().xMouse;
}
VZ_RecordDInputThread& GetRecordDInputThread()
{
    return State().xRecorder;
}

float GetKeyboardIdleTime()
{
    return State().fKeyboardIdle;
}
float GetMouseIdleTime()
{
    return State().fMouseIdle;
}
float GetInputIdleTime()
{
    // As of the last UpdateInputIdleTimers; it is not worked out on the call.
    return State().fInputIdle;
}

}  // namespace VZR
