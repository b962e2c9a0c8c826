/*
 * Keeps one number in two forms: range.value, which the slider is bound to, and text, the buffer
 * the edit box works on. SetValue goes from number to text and ParseText from text to number.
 * VUpdate notices slider moves by comparing range.value with lastValue and rewrites the text,
 * while VHandleKeys passes typed text on to the slider. VOnOk reads the text, not the slider, so
 * whatever changes the value must keep the text current.
 */
#include "ui/requesters/VZ_UI_NumberRequester.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_StringUtils.h"
#include "ui/core/VZ_UI_Metrics.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {

namespace {

constexpr int kReturnKey = 0x1C;  // keyboard table code
constexpr double kFixedPoint = 1e8;

// Whole numbers lose their fraction toward zero, so 10.9 is written as 10; others are rounded to
// two decimals. Copying stops one short of the capacity to leave room for the terminator.
void FormatNumber(WCHAR* out, int capacity, float value, bool whole)
{
    char buffer[64];
    if (whole) std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
    else std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    int i = 0;
    for (; buffer[i] != 0 && i + 1 < capacity; ++i) out[i] = static_cast<WCHAR>(buffer[i]);
    out[i] = 0;
}

}  // namespace

VZ_UI_NumberRequester::VZ_UI_NumberRequester(const VZ_UI_NumberRequesterDesc& d)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.500978f, UI::ScreenHeight() * 0.278649f,
                        d.title != nullptr ? d.title : GetUIString(static_cast<DWORD>(d.titleId)), d.dialogStyle),
      resetValue(d.resetValue), flags(d.flags)
{
    range.minimum = d.minimum;
    range.maximum = d.maximum;
    range.step = d.step;
    range.bigStep = d.bigStep;
    // The range must be filled in first, because SetValue clamps to it. It also fills text before
    // the edit box is built on that buffer.
    SetValue(d.value, true);
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const bool whole = (flags & kWhole) != 0;
    if ((flags & kDefaultButton) != 0)
        AddChild(new VZ_UI_Button(x + 0.181153f * W, y + 0.201825f * H, 0.138672f * W, 0.027f * H, kDefaultTextId,
                                  &OnDefault, 0, this, 0));
    if ((flags & kNoEditBox) == 0) {
        editBox = new VZ_UI_EditBox(x + 0.16047f * W, y + 0.041668f * H, 0.180039f * W, 0.024804f * H, text,
                                    kTextCapacity, TemplateColour(4),
                                    VZ_UI_EditBox::kTakeFocus | VZ_UI_EditBox::kNumeric, nullptr, nullptr, 0);
        AddChild(editBox);
    }
    if ((flags & kNoSlider) == 0) {
        uint32_t sliderStyle = whole ? 0x19u : 0x9u;
        if ((flags & kValueOnThumb) != 0) sliderStyle |= VZ_UI_SliderBar::kShowValue;
        slider = new VZ_UI_SliderBar(x + 0.027397f * W, y + 0.096305f * H, 0.446184f * W, 0.022193f * H, &range,
                                     sliderStyle);
        AddChild(slider);
        // Places the end labels below the slider: its top at 0.096305 of the height, plus the
        // scroll bar thickness and a gap of 0.01.
        const float ly = y + (GetUIMetrics().scrollBarThickness + 0.096305f + 0.01f) * H;
        WCHAR label[kTextCapacity];
        FormatNumber(label, kTextCapacity, range.minimum, whole);
        AddChild(
            new VZ_UI_StaticText(x + 0.037397f * W, ly, 0.101761f * W, 0.024804f * H, label, TemplateColour(4), 0));
        FormatNumber(label, kTextCapacity, range.maximum, whole);
        AddChild(
            new VZ_UI_StaticText(x + 0.36182f * W, ly, 0.101761f * W, 0.024804f * H, label, TemplateColour(4), 0x2));
    }
}

int VZ_UI_NumberRequester::OnDefault(int, void* data, int)
{
    auto* requester = static_cast<VZ_UI_NumberRequester*>(data);
    requester->SetValue(requester->resetValue, true);
    return 1;
}

// Stores the value, and lastValue with it, so that the next VUpdate does not mistake the change
// for a slider move. In a range of 0 to 200, 250 becomes 200; a value that is not finite becomes
// the lower end.
void VZ_UI_NumberRequester::SetValue(float v, bool updateText)
{
    // A range given upside down is read the right way up rather than clamping to nothing.
    const float low = std::min(range.minimum, range.maximum), high = std::max(range.minimum, range.maximum);
    v = std::isfinite(v) ? std::clamp(v, low, high) : low;
    range.value = v;
    lastValue = v;
    if (updateText) FormatNumber(text, kTextCapacity, v, (flags & kWhole) != 0);
}

// Compares as integers scaled by 1e8, with both ends counted as inside: 12.5 becomes 1250000000. A
// number outside the range is still written to out, so the caller must look at the result before
// using it.
bool VZ_UI_NumberRequester::ParseText(float& out) const
{
    const double parsed = text[0] == 0 ? 0.0 : static_cast<double>(ParseFloat(text));
    // Keeps the scaled number within 64 bits: 9.0e10 times 1e8 is 9.0e18, just under the int64_t
    // limit of about 9.22e18.
    if (!std::isfinite(parsed) || std::fabs(parsed) > 9.0e10) return false;
    const int64_t fixed = static_cast<int64_t>(parsed * kFixedPoint);
    out = static_cast<float>(static_cast<double>(fixed) / kFixedPoint);
    const int64_t low = static_cast<int64_t>(static_cast<double>(range.minimum) * kFixedPoint);
    const int64_t high = static_cast<int64_t>(static_cast<double>(range.maximum) * kFixedPoint);
    return low <= fixed && fixed <= high;
}

int VZ_UI_NumberRequester::VOnOk()
{
    float value = 0.0f;
    // Returning 0 leaves the dialog open and range.value as it was.
    if (!ParseText(value)) return 0;
    range.value = value;
    return VZ_UI_DlgOkCancel::VOnOk();
}

int VZ_UI_NumberRequester::VUpdate()
{
    // The base update runs first so that a slider move made in it is seen by the comparison below
    // in the same call.
    const int taken = VZ_UI_DlgOkCancel::VUpdate();
    // A drag reports nothing taken while the thumb moves; the text follows it all the same.
    if (slider != nullptr && range.value != lastValue) SetValue(range.value, true);
    return taken != 0 ? 1 : 0;
}

int VZ_UI_NumberRequester::VHandleKeys()
{
    if (VZ_UI_DlgOkCancel::VHandleKeys() != 0) {
        float value = 0.0f;
        // The text is left alone here: rewriting it would turn a freshly typed 1 into 1.00 while
        // the user is still typing. Text outside the range leaves the thumb where it is.
        if (ParseText(value)) SetValue(value, false);
    }
    const VZ_Keyboard& keyboard = GetKeyboard();
    // Only the change from up to down counts, so holding Return runs OK once. The key is reported
    // as taken even when OK refuses the number.
    if (keyboard.IsKeyDown(kReturnKey) && !keyboard.WasKeyDown(kReturnKey)) {
        VOnOk();
        return 1;
    }
    return 0;
}

}  // namespace VZR
