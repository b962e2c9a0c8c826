/*
 * Edits a golfer's four meter settings as percentages while the profile keeps them as fractions.
 * The constructor loads the stored values into the slider values and binds the widgets to those.
 * Each update lets the widgets change the values first and then copies them back to the profile.
 * OK copies once more, returns the HUD to display state 0 and saves if the golfer qualifies.
 */
#include "play/hud/VZ_UI_EditSwingMeter.h"

#include <cmath>

#include "round/golfers/VZ_Golfer.h"
#include "ui/core/VZ_UI_DialogTemplate.h"

namespace VZR {
namespace {
using T = VZ_UI_ItemTemplate;

constexpr uint32_t kWholePercent = VZ_UI_SliderBar::kShowValue | VZ_UI_SliderBar::kNumber | VZ_UI_SliderBar::kWhole;
constexpr int kTitleText = 1001102;

// Captions and sliders alternate, so slider i is child 2 * i + 1, which the constructor counts on.
// A row added or moved here shifts that mapping. The end marker is included in the template's
// count of 9.
const VZ_UI_ItemTemplate kItems[] = {
    {T::kStaticText, 0.02f, 0.0167f, 0.145f, 0.0233f, 1000748, u"", 0, 2},
    {T::kSlider, 0.04f, 0.0567f, 0.28f, 0.026f, 0, u"", kWholePercent, 2},
    {T::kStaticText, 0.02f, 0.11f, 0.145f, 0.0233f, 337, u"", 0, 2},
    {T::kSlider, 0.04f, 0.15f, 0.28f, 0.026f, 0, u"", kWholePercent, 2},
    {T::kStaticText, 0.02f, 0.2033f, 0.145f, 0.0233f, 338, u"", 0, 2},
    {T::kSlider, 0.04f, 0.2433f, 0.28f, 0.026f, 0, u"", kWholePercent, 2},
    {T::kStaticText, 0.02f, 0.2967f, 0.145f, 0.0233f, 266, u"", 0, 2},
    {T::kSlider, 0.04f, 0.3367f, 0.28f, 0.026f, 0, u"", kWholePercent, 2},
    {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 0},
};
const VZ_UI_DialogTemplate kTemplate = {0.25f, 0.25f, 0.3575f, 0.4333f, kTitleText, nullptr, 0x29C, kItems, 9};

// The sliders' ranges (percent): size, across, up, transparency.
constexpr float kLimits[4][2] = {{25.0f, 120.0f}, {-100.0f, 100.0f}, {-50.0f, 100.0f}, {50.0f, 100.0f}};

}  // namespace

// An empty path means there is no player file to write to.
bool VZ_UI_EditSwingMeter::ProfileIsSaved(const VZ_Golfer& golfer)
{
    return golfer.GetType() == VZ_Golfer::kTypeHuman && golfer.Profile.FilePath[0] != 0;
}

VZ_UI_EditSwingMeter::VZ_UI_EditSwingMeter(VZ_Golfer* golfer, std::function<void(int)> displayState,
                                           std::function<bool(VZ_Golfer&)> save)
    : VZ_UI_DlgOkCancel(kTemplate), m_pxGolfer(golfer), m_xDisplayState(std::move(displayState)),
      m_xSave(std::move(save))
{
    VSetTitleById(kTitleText);
    // These stand in when there is no golfer: full size, centred offsets of 0, full opacity.
    float values[4] = {100.0f, 0.0f, 0.0f, 100.0f};
    if (m_pxGolfer) {
        const auto& p = m_pxGolfer->Profile.Personal;
        const float stored[4] = {p.MeterSize, p.MeterX, p.MeterY, p.MeterOpacity};
        for (int i = 0; i < 4; ++i) values[i] = stored[i] * 100.0f;
    }
    // A stored value outside its limits is pulled in here, and the next write puts the clamped
    // value in the profile: a size of 1.5 becomes 150, then 120, and is written back as 1.2.
    for (int i = 0; i < 4; ++i) {
        VZ_UI_SliderValue& s = m_axSliders[i];
        s.minimum = kLimits[i][0];
        s.maximum = kLimits[i][1];
        s.value = std::fmin(std::fmax(values[i], s.minimum), s.maximum);
        s.step = 1.0f;
        s.bigStep = 10.0f;
        // The widget keeps a pointer into this dialog, so the values must stay at this address
        // while it is in use.
        if (auto* slider = dynamic_cast<VZ_UI_SliderBar*>(GetChild(static_cast<size_t>(2 * i + 1)))) slider->bound = &s;
    }
    // The scene behind stays as bright as in play: the player sizes the meter against it.
    state |= VZ_UI_Item::kNoTint;
    if (m_xDisplayState) m_xDisplayState(kEditingDisplayState);
}

// The inverse of the constructor's scaling; the slider order must match the one used there and in
// kLimits.
void VZ_UI_EditSwingMeter::WriteProfile()
{
    if (!m_pxGolfer) return;
    auto& p = m_pxGolfer->Profile.Personal;
    p.MeterSize = m_axSliders[0].value / 100.0f;
    p.MeterX = m_axSliders[1].value / 100.0f;
    p.MeterY = m_axSliders[2].value / 100.0f;
    p.MeterOpacity = m_axSliders[3].value / 100.0f;
}

// When the base returns 0 nothing is written in this pass, which is why VOnOk does its own write.
int VZ_UI_EditSwingMeter::VUpdate()
{
    if (VZ_UI_DlgOkCancel::VUpdate() == 0) return 0;
    WriteProfile();
    return 1;
}

int VZ_UI_EditSwingMeter::VOnOk()
{
    // Must come before the save, or the file could miss the last slider change.
    WriteProfile();
    if (m_xDisplayState) m_xDisplayState(0);
    if (m_pxGolfer && m_xSave && ProfileIsSaved(*m_pxGolfer)) m_xSave(*m_pxGolfer);
    return VZ_UI_DlgOkCancel::VOnOk();
}

}  // namespace VZR
