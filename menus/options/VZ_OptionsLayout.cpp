/*
 * Turns fractions of the back buffer into a pixel rectangle at the page's corner, builds a widget
 * there, adds it to the page or to a radio group, and returns it so the caller can adjust it. The
 * rectangle is worked out once, from the page's position and the screen size at the call: at 1024
 * wide, fx 0.5 gives the page's x plus 512.
 */
#include "menus/options/VZ_OptionsLayout.h"

#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_RadioButtons.h"
#include "ui/widgets/VZ_UI_SliderBar.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {

VZ_UI_StaticText* OptionsLayout::Heading(int textId, float fx, float fy, float fw, float fh, int font)
{
    return Text(GetUIString(static_cast<DWORD>(textId)), fx, fy, fw, fh, kTextColour, 0, font);
}

VZ_UI_StaticText* OptionsLayout::Text(const WCHAR* text, float fx, float fy, float fw, float fh, DWORD colour,
                                      uint32_t style, int font)
{
    auto* item = new VZ_UI_StaticText(X(fx), Y(fy), W(fw), H(fh), text, colour, style);
    // Font 0 leaves the font the widget was built with.
    if (font != 0) item->SetFont(font);
    m_xPage.AddChild(item);
    return item;
}

VZ_UI_SliderBar* OptionsLayout::Slider(VZ_UI_SliderValue* value, float fx, float fy, float fw, float fh,
                                       SliderShows shows)
{
    uint32_t style = VZ_UI_SliderBar::kShowValue;
    if (shows == kWholeNumber) style |= VZ_UI_SliderBar::kNumber | VZ_UI_SliderBar::kWhole;
    else if (shows == kPercent) style |= VZ_UI_SliderBar::kWhole;
    else style |= VZ_UI_SliderBar::kNumber;
    auto* slider = new VZ_UI_SliderBar(X(fx), Y(fy), W(fw), H(fh), value, style);
    m_xPage.AddChild(slider);
    return slider;
}

VZ_UI_TickItem* OptionsLayout::Tick(int textId, int* bound, float fx, float fy, float fw, float fh,
                                    VZ_UI_RadioButtons* group, int value)
{
    auto* tick = new VZ_UI_TickItem(X(fx), Y(fy), W(fw), H(fh), textId, bound, 0);
    // A grouped tick goes to the group alone; the group is itself a child of the page.
    if (group != nullptr) group->AddOption(tick, value, VZ_UI_RadioButtons::kOwned);
    else m_xPage.AddChild(tick);
    return tick;
}

VZ_UI_Button* OptionsLayout::Button(const WCHAR* text, VZ_UI_Callback callback, void* data, int argument, float fx,
                                    float fy, float fw, float fh)
{
    auto* button = new VZ_UI_Button(X(fx), Y(fy), W(fw), H(fh), text, callback, 0, data, argument);
    m_xPage.AddChild(button);
    return button;
}

VZ_UI_RadioButtons* OptionsLayout::Group()
{
    // The page's rectangle is already in pixels, so it skips the fraction helpers.
    auto* group = new VZ_UI_RadioButtons(m_xPage.x, m_xPage.y, m_xPage.w, m_xPage.h, nullptr, 0, nullptr);
    m_xPage.AddChild(group);
    return group;
}

}  // namespace VZR
