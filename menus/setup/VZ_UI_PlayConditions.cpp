/*
 * Places captions, buttons and a slider on the page and keeps the player's choices in the panel's
 * own flag arrays and slider value until the panel ends. Each row's buttons share one array, in
 * which the press callbacks mark the pressed index. The constructor copies the set-up data into
 * these fields and the destructor copies them back, so the set-up data keeps its old values while
 * the panel is open.
 */
#include "menus/setup/VZ_UI_PlayConditions.h"

#include "foundation/VZ_Language.h"
#include "menus/VZ_BaseMenuScreen.h"
#include "menus/setup/VZ_SetupPanel.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {

namespace {

constexpr float kConditionsLeft = 0.046875f;
constexpr float kConditionsButtonW = 0.09765625f, kConditionsButtonH = 0.065104164f, kConditionsGap = 0.0078125f;
constexpr float kConditionsCaptionH = 0.052083332f;

// Each button gets the address of its own flag and its column as callback index, so texts, flags
// and index share one order. Column 3 starts at 0.046875 + 3 * 0.10546875 = 0.36328125 of the
// screen width and ends at 0.4609375, level with the slider's right end.
void AddConditionRow(VZ_BaseMenuScreen& page, float y, const int (&texts)[4], int* flags,
                     int (*callback)(int, void*, int), void* panel)
{
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    for (int i = 0; i < 4; ++i) {
        const float x = (kConditionsLeft + static_cast<float>(i) * (kConditionsButtonW + kConditionsGap)) * sw;
        Setup::AddStickyButton(page, x, y * sh, kConditionsButtonW * sw, kConditionsButtonH * sh,
                               GetUIString(static_cast<DWORD>(texts[i])), &flags[i], callback, panel, i);
    }
}

}  // namespace

VZ_UI_PlayConditions::VZ_UI_PlayConditions(VZ_BaseGameModeData& data, VZ_BaseMenuScreen& page)
    : m_pxPage(&page), m_pxGameModeData(&data)
{
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    Setup::SetOnly(m_abWeather, 4, data.Weather);
    Setup::AddCaption(page, kConditionsLeft * sw, 0.125f * sh, kConditionsButtonW * sw, kConditionsCaptionH * sh,
                      kWeatherText);
    AddConditionRow(page, 0.16875f, kWeatherTexts, m_abWeather, &OnWeatherButton, this);
    if (data.WindChoiceOffered != 0) {
        Setup::SetOnly(m_abWind, 4, data.Wind);
        Setup::AddCaption(page, kConditionsLeft * sw, 0.275f * sh, kConditionsButtonW * sw, kConditionsCaptionH * sh,
                          kWindText);
        AddConditionRow(page, 0.31875f, kWindTexts, m_abWind, &OnWindButton, this);
    } else {
        // The destructor reads m_abWind whether or not the row was shown, so choice 0 is marked
        // here.
        Setup::SetOnly(m_abWind, 4, 0);
    }
    Setup::AddCaption(page, kConditionsLeft * sw, 0.425f * sh, 0.341796875f * sw, kConditionsCaptionH * sh, kTimeText);
    const DWORD labelColour = UIColour(0, 0xffu);
    page.AddChild(new VZ_UI_StaticText(kConditionsLeft * sw, 0.475f * sh, 0.01953125f * sw, kConditionsCaptionH * sh,
                                       u"06:00", labelColour, 0));
    page.AddChild(new VZ_UI_StaticText(kConditionsLeft * sw, 0.475f * sh, 0.4140625f * sw, kConditionsCaptionH * sh,
                                       u"18:00", labelColour, VZ_UI_StaticText::kRight));
    // The slider works on m_xTimeRange through its address and has no callback; drawing and the
    // destructor read the value from there.
    m_xTimeRange = {6.0f, 18.0f, data.Time, 1.0f, 3.0f};
    page.AddChild(new VZ_UI_SliderBar(kConditionsLeft * sw, 0.5f * sh, 0.4140625f * sw, 0.05f * sh, &m_xTimeRange,
                                      VZ_UI_SliderBar::kWhole));
}

VZ_UI_PlayConditions::~VZ_UI_PlayConditions()
{
    m_pxGameModeData->Weather = Setup::FirstSet(m_abWeather, 4);
    m_pxGameModeData->Wind = Setup::FirstSet(m_abWind, 4);
    // Wind must be stored first, because the new wind is drawn for the class held in the set-up
    // data.
    m_pxGameModeData->MakeRandomWind();
    m_pxGameModeData->Time = m_xTimeRange.value;
}

// The fraction of the hour becomes minutes: 13.75 gives 13 and 0.75 * 60 = 45, so "13:45".
void VZ_UI_PlayConditions::FormatTime(float hours, WCHAR* text, size_t capacity)
{
    const int whole = static_cast<int>(hours);
    const int minutes = static_cast<int>((hours - static_cast<float>(whole)) * 60.0f);
    Platform::FormatWideBuffer(text, capacity, u"%02d:%02d", whole, minutes);
}

void VZ_UI_PlayConditions::VDrawContents(int, int layer)
{
    WCHAR text[16];
    FormatTime(m_xTimeRange.value, text, 16);
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    // The width is measured in font 2, the font drawn below, and half of it is taken off the
    // slider's centre, 0.046875 + 0.4140625 / 2 = 0.25390625.
    const float width = VZ_Rendering::GetTextWidth(text, 2, 1.0f, 0.0f);
    VZ_Rendering::DrawText(nullptr, 0.25390625f * sw - 0.5f * width, 0.5375f * sh, UIColour(0, 0xffu), 0, text,
                           layer + 1, 0, 2, 1.0f, 1.0f);
}

int VZ_UI_PlayConditions::OnWeatherButton(int, void* panel, int index)
{
    Setup::SetOnly(static_cast<VZ_UI_PlayConditions*>(panel)->m_abWeather, 4, index);
    return 1;
}

int VZ_UI_PlayConditions::OnWindButton(int, void* panel, int index)
{
    Setup::SetOnly(static_cast<VZ_UI_PlayConditions*>(panel)->m_abWind, 4, index);
    return 1;
}

}  // namespace VZR
