// VZ_UI_GameSkin: the game's look of the widgets, installed as the skin hooks
// (VZ_UI_SkinHooks.h) by the application: rounded black-outlined light panels with a dark
// title bar, capsule buttons and rows with a white glow under the mouse, white ticks with black
// outlines, capsule scroll bars with arrow buttons. Built from VZ_UI_SkinDrawing.h.
//
// Stateless: every hook draws from the widget's fields in the frame it is called. The hooks of
// the list box, slider, edit box and the sticky and tick-item buttons are those widgets'
// (they come with them) and answer 0 here. Main thread only.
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

    // The game's layout values, set at start-up before any item exists: row and title heights,
    // the inset, the template and UI colours, the widget metrics and the tick-item height.
    static void ApplyGameLayout();
};

}  // namespace VZR
