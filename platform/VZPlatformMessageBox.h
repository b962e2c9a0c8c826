// A system message box with an OK button, for failures before the game's own interface
// exists (a second running copy, a broken language file). Shown with SDL when a display is
// available; otherwise, and always when VZ_HEADLESS=1, the caption and text go to standard
// error. Blocks until dismissed.
//
// Thread: the main thread.
#pragma once

#include "VZTypes.h"

namespace VZR::Platform {

enum class MessageBoxIcon { Information, Warning, Error };

void ShowMessageBox(const WCHAR* caption, const WCHAR* text, MessageBoxIcon icon);

}  // namespace VZR::Platform
