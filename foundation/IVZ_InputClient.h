// What the keyboard and mouse code hands to the user interface above it: the user-interface
// manager implements this and installs itself with SetInputClient (VZ_Input.h), so the
// foundation calls up without depending on the interface's library.
//
// Called on the main thread, from the keyboard poll and the per-frame input update.
#pragma once

namespace VZR {

class IVZ_InputClient {
public:
    virtual ~IVZ_InputClient() = default;
    // After the key tables were updated from a successful buffered read.
    virtual void VHandleKeys() = 0;
    // Once per frame with the last mouse position (client coordinates).
    virtual void VOnMouseMove(int x, int y) = 0;
    // Once per frame after keyboard and mouse were polled.
    virtual void VUpdate() = 0;
};

}  // namespace VZR
