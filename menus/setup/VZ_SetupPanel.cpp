/*
 * Collects the small helpers the set-up panels build on: screen size, flag groups and the page's
 * widgets and Next button. The flag arrays stay with the caller; a sticky button is handed the
 * address of its flag, so the array has to stay in place while the button uses it. The widgets are
 * created here and passed to the page through AddChild, and the returned pointers are for
 * reference, not for deleting.
 */
#include "menus/setup/VZ_SetupPanel.h"

#include "foundation/VZ_Language.h"
#include "menus/VZ_BaseMenuScreen.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_StickyButton.h"

namespace VZR::Setup {

float ScreenW()
{
    return UI::ScreenWidth();
}

float ScreenH()
{
    return UI::ScreenHeight();
}

int FirstSet(const int* flags, int count)
{
    for (int i = 0; i < count; ++i)
        if (flags[i] != 0) return i;
    // An empty group gives the same answer as a set first flag, so callers cannot tell the two
    // apart.
    return 0;
}

void SetOnly(int* flags, int count, int index)
{
    for (int i = 0; i < count; ++i) flags[i] = 0;
    // With count 5, an index of -1 or 5 sets flag 0. The write happens even for count 0, so the
    // group needs at least one flag.
    flags[index >= 0 && index < count ? index : 0] = 1;
}

VZ_UI_StickyButton* AddStickyButton(VZ_BaseMenuScreen& page, float x, float y, float w, float h, const WCHAR* text,
                                    int* flag, int (*callback)(int, void*, int), void* data, int argument)
{
    auto* button = new VZ_UI_StickyButton(x, y, w, h, text, 0, flag);
    button->font = 2;
    button->VSetCallback(callback, data, argument);
    page.AddChild(button);
    return button;
}

VZ_UI_Item* AddCaption(VZ_BaseMenuScreen& page, float x, float y, float w, float h, int textId)
{
    auto* caption = new VZ_UI_StaticText(x, y, w, h, textId, UIColour(0, 0xffu), 0);
    caption->SetFont(3);
    page.AddChild(caption);
    return caption;
}

void ShowNext(VZ_BaseMenuScreen* page, bool shown)
{
    if (page != nullptr && page->GetNextButton() != nullptr) page->GetNextButton()->SetVisible(shown);
}

bool IsNextShown(const VZ_BaseMenuScreen* page)
{
    return page != nullptr && page->GetNextButton() != nullptr && page->GetNextButton()->IsVisible();
}

}  // namespace VZR::Setup
