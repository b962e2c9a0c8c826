// A system message box with an OK button, for failures before the game's own interface
// exists (a second running copy, a broken language file). The caption and text always go to
// standard error; when a person can answer it (MessageBoxCanWait) SDL shows the box as well,
// and the call blocks until it is dismissed.
//
// Thread: the main thread.
#pragma once

#include "VZTypes.h"

namespace VZR::Platform {

enum class MessageBoxIcon { Information, Warning, Error };

// A box may wait for a click: a display is named (DISPLAY or WAYLAND_DISPLAY), VZ_HEADLESS is
// not 1, and VZ_MAX_FRAMES is unset or empty (a run limited to a number of frames is a
// scripted one that nobody watches; a box would hang it).
bool MessageBoxCanWait();

// The frame limit of a run nobody watches: VZ_MAX_FRAMES when it is a positive whole number,
// else 0. A dialog of the game's own interface that waits for an answer answers itself after
// that many frames, as the system box above does not wait at all.
int UnattendedFrameLimit();

void ShowMessageBox(const WCHAR* caption, const WCHAR* text, MessageBoxIcon icon);

}  // namespace VZR::Platform
