// OptionsLayout: places an options page's widgets by fractions of the back buffer, relative
// to the page's corner, in the pages' shared look (headings in the second font).
// Main thread only.
#pragma once

#include "foundation/VZ_Language.h"
#include "ui/widgets/VZ_UI_Dialog.h"
#include "ui/core/VZ_UI_Screen.h"

namespace VZR {

class VZ_UI_Button;
class VZ_UI_RadioButtons;
class VZ_UI_SliderBar;
class VZ_UI_StaticText;
class VZ_UI_TickItem;
struct VZ_UI_SliderValue;

class OptionsLayout {
public:
    enum SliderShows { kWholeNumber, kPercent, kTwoDecimals };
    static constexpr DWORD kTextColour = 0xFF000000u;
    static constexpr int kHeadingFont = 2;

    explicit OptionsLayout(VZ_UI_Dialog& page) : m_xPage(page) {}

    float X(float fx) const { return m_xPage.x + fx * UI::ScreenWidth(); }
    float Y(float fy) const { return m_xPage.y + fy * UI::ScreenHeight(); }
    float W(float fw) const { return fw * UI::ScreenWidth(); }
    float H(float fh) const { return fh * UI::ScreenHeight(); }

    // A static text in the heading font (a plain one with font 0).
    VZ_UI_StaticText* Heading(int textId, float fx, float fy, float fw, float fh = 0.02474f, int font = kHeadingFont);
    VZ_UI_StaticText* Text(const WCHAR* text, float fx, float fy, float fw, float fh, DWORD colour, uint32_t style,
                           int font);
    VZ_UI_SliderBar* Slider(VZ_UI_SliderValue* value, float fx, float fy, float fw, float fh, SliderShows shows);
    // A tick; added to the group when one is given, else to the page.
    VZ_UI_TickItem* Tick(int textId, int* bound, float fx, float fy, float fw, float fh,
                         VZ_UI_RadioButtons* group = nullptr, int value = 0);
    VZ_UI_Button* Button(const WCHAR* text, VZ_UI_Callback callback, void* data, int argument, float fx, float fy,
                         float fw, float fh);
    // A radio group over the page, added to it.
    VZ_UI_RadioButtons* Group();

private:
    VZ_UI_Dialog& m_xPage;
};

}  // namespace VZR
