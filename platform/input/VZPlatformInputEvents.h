// Platform-internal: the entry through which the window's event pump hands every SDL event to
// the input stand-in. Only platform/ includes this header (it carries SDL's types).
//
// Keys become DirectInput key codes in the keyboard devices' buffers (key repeats are not
// items, as in DirectInput); mouse motion, buttons and wheel become items of the mouse devices
// and the window's mouse messages; focus changes decide which devices stay acquired. Other
// events are ignored. The window system's own event (SDL_SYSWMEVENT, enabled once input is
// connected to the framework) gives the time the person made the event that follows it.
//
// Thread: the main thread (the thread that polls SDL).
#pragma once

#include <SDL2/SDL.h>

#include "VZTypes.h"

namespace VZR::Platform {

void HandleInputEvent(const SDL_Event& event);

// The window server's time (milliseconds of its own clock) of the event dispatched next: its
// device items are stamped with it, taken onto the input clock. No effect on later events.
void ObserveServerTime(DWORD serverMilliseconds);
// Forgets what was learnt of the server's clock (tests).
void ForgetServerTime();
// The input-clock time of the next device event dispatched, as its sender made it (synthetic
// input).
void GiveNextEventTime(DWORD inputTime);

}  // namespace VZR::Platform
