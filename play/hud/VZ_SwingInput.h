// VZ_SwingInput: the timed input a swing is read from. The game's is the input recorder
// (VZ_RecorderSwingInput over VZ_RecordDInputThread): every mouse and keyboard item stamped
// with its own time, so a click's place on the meter does not depend on the frame rate. Tests
// give recorded clicks at chosen times.
//
// Times are seconds on the input's own clock (0 at StartRecording); Now reads the same clock.
// Main thread (the recorder's own thread is behind the implementation's lock).
#pragma once

#include <vector>

namespace VZR {

// One recorded event as the meter reads it.
struct SwingEvent {
    int dx = 0, dy = 0;  // mouse counts
    int released = 0;    // the swing button went up
    int pressed = 0;     // the swing button went down
    float time = 0.0f;   // seconds on the input's clock
};

class VZ_SwingInput {
public:
    virtual ~VZ_SwingInput() = default;
    // Starts a recording with room for at least that many events; the clock restarts at 0.
    virtual void VStart(int capacity) = 0;
    // A recording begun on the swing button's release: it also keeps the events made after
    // that release which came in the same frame as it (a quick swing at a low frame rate).
    virtual void VStartAfterRelease(int capacity, bool /*bindingIsMouse*/, int /*bindingCode*/) { VStart(capacity); }
    virtual void VStop() = 0;
    virtual bool VIsRecording() const = 0;
    virtual float VNow() const = 0;
    // Moves every event recorded so far to the end of out, in order, converted for the swing
    // button: bindingIsMouse with bindingCode 1..3 (left, right, middle), else a keyboard code.
    virtual void VDrain(std::vector<SwingEvent>& out, bool bindingIsMouse, int bindingCode) = 0;
    // When the last drawn frame reached the screen (its present), on this clock; negative when
    // not known.
    virtual float VPresentedAt() const { return -1.0f; }
};

}  // namespace VZR
