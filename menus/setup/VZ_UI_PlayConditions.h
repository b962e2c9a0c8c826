// VZ_UI_PlayConditions: the set-up panel of a round's conditions: the weather, the wind class
// (when the set-up offers it) and the start time on a slider from 06:00 to 18:00. It shows the
// set-up's values when built and, when destroyed, stores the choices and draws a new wind for
// the chosen class, so every leave of its page (back or next) gives a fresh wind.
//
// Owned by its page, which deletes it before the page's own destructor; its widgets are the
// page's children. Main thread only.
#pragma once

#include "VZTypes.h"
#include "menus/setup/VZ_SetupPanel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {

class VZ_BaseGameModeData;
class VZ_BaseMenuScreen;

class VZ_UI_PlayConditions : public VZ_SetupPanelBase {
public:
    static constexpr int kWeatherText = 1001077;
    static constexpr int kWeatherTexts[4] = {1001078, 1001079, 1001080, 1001081};
    static constexpr int kWindText = 60;
    static constexpr int kWindTexts[4] = {1001082, 1001083, 1001084, 1001085};
    static constexpr int kTimeText = 1001086;

    VZ_UI_PlayConditions(VZ_BaseGameModeData& data, VZ_BaseMenuScreen& page);
    ~VZ_UI_PlayConditions() override;

    // The slider's value as a time of day, centred under the slider.
    void VDrawContents(int active, int layer) override;

    // "%02d:%02d" of hours (the minutes truncated).
    static void FormatTime(float hours, WCHAR* text, size_t capacity);

    int m_abWeather[4] = {};
    int m_abWind[4] = {};
    VZ_UI_SliderValue m_xTimeRange;

private:
    static int OnWeatherButton(int code, void* panel, int index);
    static int OnWindButton(int code, void* panel, int index);

    VZ_BaseMenuScreen* m_pxPage;
    VZ_BaseGameModeData* m_pxGameModeData;
};

}  // namespace VZR
