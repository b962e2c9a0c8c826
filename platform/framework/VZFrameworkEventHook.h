// Platform-internal: where the input stand-in sees the window system's events. The framework's
// pump hands every event it takes to the one listener set here, before handling it itself.
// Only platform/ includes this header: it names the window system's own event type.
//
// Main thread (the pump's).
#pragma once

#include <SDL.h>

namespace VZR::Platform {

using FrameworkEventListener = void (*)(const SDL_Event& event);

// Null stops the calls.
void SetFrameworkEventListener(FrameworkEventListener listener);

}  // namespace VZR::Platform
