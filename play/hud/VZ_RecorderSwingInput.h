// VZ_RecorderSwingInput: the swing's timed input from the program's input recorder
// (VZ_RecordDInputThread): its recorded mouse and keyboard items become the meter's swing
// events. The round gives one to the HUD (VZ_HUDRound::GetSwingInput).
//
// Borrows the recorder; main thread (the recorder's list is read under its lock).
#pragma once

#include "play/hud/VZ_SwingInput.h"

namespace VZR {

class VZ_RecordDInputThread;
struct InputEvent;

class VZ_RecorderSwingInput : public VZ_SwingInput {
public:
    explicit VZ_RecorderSwingInput(VZ_RecordDInputThread& recorder) : m_xRecorder(recorder) {}

    void VStart(int capacity) override;
    void VStartAfterRelease(int capacity, bool bindingIsMouse, int bindingCode) override;
    void VStop() override;
    bool VIsRecording() const override;
    float VNow() const override;
    void VDrain(std::vector<SwingEvent>& out, bool bindingIsMouse, int bindingCode) override;
    // The framework's last present on the recording's clock.
    float VPresentedAt() const override;

    // The recorded items as swing events: the bound button's presses and releases; an X move
    // and the Y move of the same stamp right after it (or the other way round) as one event;
    // other buttons, keys and the wheel as empty events.
    static void Convert(const std::vector<InputEvent>& items, std::vector<SwingEvent>& out, bool bindingIsMouse,
                        int bindingCode);

private:
    VZ_RecordDInputThread& m_xRecorder;
};

}  // namespace VZR
