// A system message box with an OK button, for failures before the game's own interface
// exists (a second running copy, a broken language file). The caption and text always go to
// standard error; with a display (and VZ_HEADLESS unset) SDL shows the box as well, and the
// call blocks until it is dismissed.
//
// Thread: the main thread.
#pragma once

#include "VZTypes.h"

namespace VZR::Platform {

enum class MessageBoxIcon { Information, Warning, Error };

void ShowMessageBox(const WCHAR* caption, const WCHAR* text, MessageBoxIcon icon);

}  // namespace VZR::Platform
