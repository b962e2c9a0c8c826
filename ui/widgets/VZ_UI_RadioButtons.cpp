/*
 * Holds a list of options and makes at most one of them current. VUpdate polls the visible options
 * in list order and stops at the first click; Select then writes the bound ints, stores the
 * current option and only after that calls the callback. Drawing and moving reach just the owned
 * items, while a dialog child is only updated from here.
 */
#include "ui/widgets/VZ_UI_RadioButtons.h"

#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {

VZ_UI_RadioButtons::VZ_UI_RadioButtons(float px, float py, float pw, float ph, Callback fn, uint32_t groupStyle,
                                       void* data)
    : userData(data), callback(fn)
{
    x = px;
    y = py;
    w = pw;
    h = ph;
    style = groupStyle;
}

VZ_UI_RadioButtons::~VZ_UI_RadioButtons()
{
    for (Option& option : options)
        if (option.kind == kOwned) delete option.item;
}

void VZ_UI_RadioButtons::AddOption(VZ_UI_TickItem* item, int value, uint8_t kind)
{
    if (item == nullptr) return;
    // The options keep pointers into the list: the chosen one must stay where it is.
    const ptrdiff_t chosen = current != nullptr ? current - options.data() : -1;
    if (kind == kDialogChild) item->grouped = 1;
    options.push_back({item, value, kind});
    if (chosen >= 0) current = options.data() + chosen;
}

int VZ_UI_RadioButtons::Select(Option* option)
{
    // With a null option no address matches, so each bound int becomes 0, and the callback still
    // runs, with null.
    for (Option& each : options)
        if (each.item->bound != nullptr) *each.item->bound = &each == option ? 1 : 0;
    current = option;
    return callback != nullptr ? callback(option, userData) : 0;
}

int VZ_UI_RadioButtons::VUpdate()
{
    if (!IsVisible()) return 0;
    for (Option& option : options) {
        if (!option.item->IsVisible()) continue;
        int clicked = 0;
        if (option.kind == kOwned) {
            clicked = option.item->VClick();
        } else {
            // A grouped item does not toggle by itself, so the mark is lifted for this one call to
            // learn of a click and is back before Select runs.
            option.item->grouped = 0;
            clicked = option.item->VUpdate();
            option.item->grouped = 1;
        }
        if (clicked != 0) {
            Select(&option);
            return 1;
        }
    }
    return 0;
}

void VZ_UI_RadioButtons::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    for (Option& option : options)
        if (option.kind == kOwned) option.item->VDraw(active, layer);
}

void VZ_UI_RadioButtons::VMove(float dx, float dy)
{
    VZ_UI_Item::VMove(dx, dy);
    for (Option& option : options)
        if (option.kind == kOwned) option.item->VMove(dx, dy);
}

}  // namespace VZR
