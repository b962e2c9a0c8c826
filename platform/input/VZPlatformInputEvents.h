// Platform-internal: the entry through which the window's event pump hands every SDL event to
// the input stand-in. Only platform/ includes this header (it carries SDL's types).
//
// Keys become DirectInput key codes in the keyboard devices' buffers (key repeats are not
// items, as in DirectInput); mouse motion, buttons and wheel become items of the mouse devices
// and the window's mouse messages; focus changes decide which devices stay acquired. Other
// events are ignored.
//
// Thread: the main thread (the thread that polls SDL).
#pragma once

#include <SDL2/SDL.h>

namespace VZR::Platform {

void HandleInputEvent(const SDL_Event& event);

}  // namespace VZR::Platform
