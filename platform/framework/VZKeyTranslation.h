// Platform-internal: SDL keys to the Windows virtual-key codes the framework's keyboard
// callback reports, and the character messages a key press makes on Windows (Backspace,
// Tab, Enter and Escape give characters 8, 9, 13 and 27; text comes from SDL's text events).
// Any thread (pure functions).
#pragma once

#include <SDL.h>

#include "VZTypes.h"

namespace VZR::Platform {

// The virtual-key code of an SDL key; 0 for a key Windows has no code for.
UINT VirtualKeyFromSdl(SDL_Keycode key);
// The character Windows sends for a key that makes one without text (0 for others).
WCHAR ControlCharacterFromSdl(SDL_Keycode key);

}  // namespace VZR::Platform
