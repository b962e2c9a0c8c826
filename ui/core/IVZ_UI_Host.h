// What the user interface needs of the program around it and cannot reach from its own layer:
// the pieces of one whole frame that a modal loop runs inside its caller (the message pump,
// the input update, the frame step, the screenshot), and the window that the cursor module
// reads and steers (whether it is active, its client rectangle, putting the system cursor
// somewhere in it).
//
// The application installs itself (SetUIHost) at start-up and removes itself at shutdown;
// while none is installed a quiet default answers: no frame pieces, an active window whose
// client rectangle is the back buffer, a system cursor that stays where it is.
//
// Main thread only.
#pragma once

namespace VZR {

class IVZ_UI_Host {
public:
    virtual ~IVZ_UI_Host() = default;

    // --- One frame inside a modal loop -----------------------------------------------------
    // Removes, translates and dispatches the pending window messages.
    virtual void VPumpMessages() {}
    // The per-frame input: keyboard (which hands the keys to the UI manager), mouse, the
    // cursor's movement, then the UI manager's Update.
    virtual void VRunInputUpdate() {}
    // One step of the frame loop: frame move and render (which draws the UI) and present.
    virtual void VRunFrame() {}
    virtual void VSaveScreenshot() {}
    // The program is ending (its window closed, its frames used up): a modal loop stops
    // running frames and returns, its dialog unanswered.
    virtual bool VIsEnding() { return false; }

    // --- The window ------------------------------------------------------------------------
    virtual bool VIsWindowActive() { return true; }
    // Client rectangle in client coordinates (left and top are 0 on every window here).
    virtual void VGetClientRect(int& left, int& top, int& right, int& bottom);
    // Moves the system cursor to that client position.
    virtual void VSetSystemCursorPos(int x, int y) {}
};

// The installed host, or the quiet default; never null.
IVZ_UI_Host& GetUIHost();
// Null restores the default. The host is borrowed.
void SetUIHost(IVZ_UI_Host* host);
// A host is installed: modal loops can run frames.
bool IsUIHostInstalled();

}  // namespace VZR
