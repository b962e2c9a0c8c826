// VZ_UI_GameSkin: the game's look of the widgets, installed as the skin hooks
// (VZ_UI_SkinHooks.h) by the application: rounded black-outlined light panels with a dark
// title bar, capsule buttons and rows with a white glow under the mouse, white ticks with black
// outlines, capsule scroll bars with arrow buttons. Built from VZ_UI_SkinDrawing.h.
//
// A list is a rounded grey well with a black selection bar (rounded where it meets the well's
// corners) and white text on it; an edit box is a black-bordered grey box that glows under the
// mouse; a sticky button is a rounded panel, white-bordered and lighter while in; a picture
// button is a light frame round its picture, dimmed until chosen; the slider's track is a
// scroll bar's. Stateless: every hook draws from the widget's fields in the frame it is called.
// Main thread only.
#pragma once

#include "ui/core/VZ_UI_SkinHooks.h"

namespace VZR {

class VZ_UI_GameSkin : public VZ_UI_SkinHooks {
public:
    int VDrawUIMenu(VZ_UI_Menu& menu, int active, int layer) override;
    int VDrawUIMenuItem(VZ_UI_MenuItem& row, int active, int layer) override;
    int VDrawUIMenuItemToggle(VZ_UI_MenuItem_Toggle& row, int active, int layer) override;
    int VDrawUIDialog(VZ_UI_Dialog& dialog, int active, int layer) override;
    int VDrawUIButton(VZ_UI_Button& button, int active, int layer) override;
    int VDrawUITickItem(VZ_UI_TickItem& item, int active, int layer) override;
    int VDrawUIScrollBar(VZ_UI_ScrollBar& bar, float arrowFactor, int active, int layer) override;
    int VDrawUIMenuItemInfo(VZ_UI_MenuItem_Info& row, int active, int layer) override;
    int VDrawUIListBox(VZ_UI_ListBox& list, int active, int layer) override;
    int VDrawUIListBoxRow(VZ_UI_ListBoxElement& row, VZ_UI_ListBox& list, float rowY, int active, int layer) override;
    int VDrawUIListBoxElement(VZ_UI_ListBoxElement& row, float x, float y, int hot, int layer) override;
    int VDrawUISliderBar(VZ_UI_SliderBar& slider, float arrowFactor, int active, int layer) override;
    int VDrawUIEditBox(VZ_UI_EditBox& box, int active, int layer) override;
    int VDrawUIStickyButton(VZ_UI_StickyButton& button, int active, int layer) override;
    int VDrawUITickItemButton(VZ_UI_TickItemButton& button, int active, int layer) override;

    // The game's layout values, set at start-up before any item exists: row and title heights,
    // the inset, the template and UI colours, the widget metrics and the tick-item height.
    static void ApplyGameLayout();
};

}  // namespace VZR
