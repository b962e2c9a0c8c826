// VZ_UI_ColourRequester: a modal OK / Cancel dialog with red, green and blue sliders (each
// limited to the bytes of a lowest and a highest colour), a swatch of the colour and an
// optional "Default" button. The result is always opaque. The three slider records are shared
// by every colour requester (only one is open at a time; each sets them afresh). Built,
// pushed, run modally, read (colour) and destroyed by the caller. Main thread only.
#pragma once

#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {

class VZ_UI_ColourRequester : public VZ_UI_DlgOkCancel {
public:
    enum Flags : uint32_t { kDefaultButton = 0x1 };
    enum TextId : int { kRedText = 160, kGreenText = 161, kBlueText = 162, kDefaultText = 126 };

    VZ_UI_ColourRequester(int titleId, DWORD initial, DWORD lowest, DWORD highest, uint32_t flags, DWORD defaultColour);

    void VDraw(int active, int layer) override;
    int VUpdate() override;

    void SetColour(DWORD c);
    // The shared records: red, green, blue.
    static VZ_UI_SliderValue& Channel(int n);

    DWORD colour = 0xFF000000u;
    DWORD defaultColour = 0xFF000000u;

private:
    static int OnDefault(int code, void* data, int argument);
};

}  // namespace VZR
