// Synthetic input for tests and tools that run without a window: each call builds the SDL event
// a real keyboard, mouse or window would deliver and passes it through HandleInputEvent, the
// same path the event pump uses.
//
// Thread: the main thread, like the pump.
#pragma once

#include "VZTypes.h"

namespace VZR::Platform {

// The key with this DirectInput code goes down or up (a repeat is a held key's auto-repeat).
// False when no key has the code.
bool SendSyntheticKey(BYTE code, bool down, bool repeat = false);
// Mouse button in DirectInput's numbering (0 left, 1 right, 2 middle, 3 and 4 the side
// buttons) at the client position.
void SendSyntheticMouseButton(int button, bool down, int x, int y);
// The cursor moved by (dx, dy) to (x, y).
void SendSyntheticMouseMotion(int x, int y, int dx, int dy);
// The wheel turned by this many notches, positive forwards.
void SendSyntheticMouseWheel(int notches);
// Characters typed (UTF-8, at most 31 bytes a call), delivered as the window's character
// messages through the current framework (nothing without one).
void SendSyntheticText(const char* utf8);
// The window gained or lost the keyboard focus.
void SendSyntheticFocus(bool gained);
// The next key, button, motion or wheel event sent is stamped as made at this time of the input
// clock (GetInputTime), earlier or later than now, as a real event carries the time a person
// made it: a click timed between two frames, where a frame-bound caller cannot act.
void SetNextSyntheticEventTime(DWORD inputTime);

}  // namespace VZR::Platform
