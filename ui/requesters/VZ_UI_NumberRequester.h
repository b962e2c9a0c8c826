// VZ_UI_NumberRequester: a modal OK / Cancel dialog that edits one number with a numeric edit
// box and a slider over the range (labelled with its ends), and optionally a "Default" button.
// The box and the slider follow each other: dragging rewrites the text, a valid typed number
// moves the thumb. OK closes only on a number inside the range. The caller builds it, pushes
// it, runs the modal loop, reads ok and GetValue, and destroys it. Main thread only.
#pragma once

#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {

class VZ_UI_EditBox;
class VZ_UI_StaticText;

struct VZ_UI_NumberRequesterDesc {
    int titleId = 0;
    const WCHAR* title = nullptr;  // null: titleId's text
    float value = 0.0f;
    float minimum = 0.0f;
    float maximum = 100.0f;
    uint32_t flags = 0;
    float resetValue = 0.0f;
    uint32_t dialogStyle = 0x3F;
    float step = 1.0f;      // the slider's arrow click
    float bigStep = 10.0f;  // the slider's track click
};

class VZ_UI_NumberRequester : public VZ_UI_DlgOkCancel {
public:
    enum Flags : uint32_t {
        kNoEditBox = 0x1,
        kNoSlider = 0x2,
        kDefaultButton = 0x4,
        kWhole = 0x8,
        kValueOnThumb = 0x10
    };
    static constexpr int kTextCapacity = 32;
    static constexpr int kDefaultTextId = 126;

    explicit VZ_UI_NumberRequester(const VZ_UI_NumberRequesterDesc& description);

    int VUpdate() override;
    int VHandleKeys() override;
    int VOnOk() override;

    // Clamped to the range; with updateText the edit box shows it.
    void SetValue(float v, bool updateText);
    // The text as a number (empty: 0), in steps of 1e-8; true when inside the range.
    bool ParseText(float& out) const;
    float GetValue() const { return range.value; }
    const WCHAR* GetText() const { return text; }
    VZ_UI_EditBox* GetEditBox() const { return editBox; }
    VZ_UI_SliderBar* GetSlider() const { return slider; }

private:
    static int OnDefault(int code, void* data, int argument);

    WCHAR text[kTextCapacity] = {};
    float resetValue = 0.0f;
    VZ_UI_SliderValue range;
    float lastValue = 0.0f;
    uint32_t flags = 0;
    VZ_UI_EditBox* editBox = nullptr;
    VZ_UI_SliderBar* slider = nullptr;
};

}  // namespace VZR
