// The program's keyboard and mouse: one DirectInput object with the keyboard, the mouse, the
// input recording, the idle times and the text-input hook, created at start-up after the
// window and device and shut down at exit.
//
// Per frame the application calls UpdateInputIdleTimers; the window's message handler passes
// activation to AcquireRecordingMouse and character messages to DispatchCharacter.
//
// Thread: the main thread (the recording thread works inside VZ_RecordDInputThread).
#pragma once

#include "VZTypes.h"

namespace VZR {

class IVZ_InputClient;
class VZ_Keyboard;
class VZ_Mouse;
class VZ_RecordDInputThread;

// A character message's receiver: the character, the message's key data and the context.
using VZ_TextInputHook = LRESULT (*)(WPARAM character, LPARAM keyData, void* context);

// Creates DirectInput, the keyboard (cooperative flags plus non-exclusive and foreground) and
// the mouse, and routes the window's events to them; zeroes the idle times. False after logging
// the failure.
bool InitialiseInput(HWND hWindow, DWORD dwCooperativeFlags);
// Stops a running recording, releases the keyboard, stops the mouse messages and releases
// DirectInput.
void ShutdownInput();

// Once per frame: adds the frame time to both idle times, polls the keyboard and the mouse
// (an idle time restarts at 0 when its device had input), keeps the smaller as the input idle
// time, and hands the cursor to the user interface and lets it update. True when either device
// had input.
bool UpdateInputIdleTimers();

// Window activation (activate not 0) acquires the recording mouse again when it exists.
void AcquireRecordingMouse(int iActivate);
// A character message for the registered text-input hook; 0 when none is registered.
LRESULT DispatchCharacter(WPARAM character, LPARAM keyData);
// The edit box with the focus sets its hook and clears it (null) when it loses the focus.
void SetTextInputHook(VZ_TextInputHook pfnHook, void* pContext);
// A key event's receiver: the virtual key, down or up, and the context.
using VZ_KeyInputHook = void (*)(UINT key, bool down, void* context);
// A key event for the registered key hook (the application calls this for every key event).
void DispatchKey(UINT key, bool down);
// The edit box that takes the typed text sets its hook; null clears it.
void SetKeyInputHook(VZ_KeyInputHook pfnHook, void* pContext);
// The registered hooks' contexts (null when none), so a receiver can tell whether it holds them.
void* GetTextInputContext();
void* GetKeyInputContext();
// The user interface that handles keys and the cursor (null for none); borrowed.
void SetInputClient(IVZ_InputClient* pxClient);

VZ_Keyboard& GetKeyboard();
VZ_Mouse& GetMouse();
VZ_RecordDInputThread& GetRecordDInputThread();

// Seconds since the last keyboard input, the last mouse input, and the smaller of the two.
float GetKeyboardIdleTime();
float GetMouseIdleTime();
float GetInputIdleTime();

}  // namespace VZR
