// VZ_UI_EditSwingMeter: the modal dialog with which the player sizes, places and fades the swing
// meter while watching it. Four sliders show the current golfer's meter size, horizontal and
// vertical position and transparency (x 100); the profile follows them live, so the meter on
// screen does. OK (the only way out) saves the profile to its player file when it has one to
// be saved to (never a computer's or a network player's).
//
// Built, pushed, run modally and destroyed by the HUD. Main thread only.
#pragma once

#include <functional>

#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {

class VZ_Golfer;

class VZ_UI_EditSwingMeter : public VZ_UI_DlgOkCancel {
public:
    // The meter's display state while the dialog is open.
    static constexpr int kEditingDisplayState = 5;

    // displayState: the HUD's swing-meter display state (5 now, 0 at OK); save: the profile
    // written to its file.
    VZ_UI_EditSwingMeter(VZ_Golfer* golfer, std::function<void(int)> displayState,
                         std::function<bool(VZ_Golfer&)> save);

    int VUpdate() override;
    int VOnOk() override;

    // Whether OK writes the golfer's player file.
    static bool ProfileIsSaved(const VZ_Golfer& golfer);
    VZ_UI_SliderValue& Slider(int n) { return m_axSliders[n]; }

private:
    void WriteProfile();

    VZ_UI_SliderValue m_axSliders[4];
    VZ_Golfer* m_pxGolfer = nullptr;
    std::function<void(int)> m_xDisplayState;
    std::function<bool(VZ_Golfer&)> m_xSave;
};

}  // namespace VZR
