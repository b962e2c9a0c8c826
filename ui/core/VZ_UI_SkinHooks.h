// The skin hooks: before a widget draws its own plain look it asks the installed hooks for its
// class; a hook that returns non-zero has drawn the widget and the plain look is skipped. The
// base answers 0 everywhere, so without installed hooks every widget draws itself.
//
// The application installs the game's look (VZ_UI_GameSkin) at start-up and removes it at
// shutdown. The hooks are borrowed. Main thread only.
#pragma once

#include "VZTypes.h"

namespace VZR {

class VZ_UI_Button;
class VZ_UI_Dialog;
class VZ_UI_Item;
class VZ_UI_ListBox;
class VZ_UI_ListBoxElement;
class VZ_UI_Menu;
class VZ_UI_MenuItem;
class VZ_UI_MenuItem_Info;
class VZ_UI_MenuItem_Toggle;
class VZ_UI_ScrollBar;
class VZ_UI_SliderBar;
class VZ_UI_EditBox;
class VZ_UI_StickyButton;
class VZ_UI_TickItemButton;
class VZ_UI_TickItem;

class VZ_UI_SkinHooks {
public:
    virtual ~VZ_UI_SkinHooks() = default;

    virtual int VDrawUIMenu(VZ_UI_Menu& menu, int active, int layer) { return 0; }
    virtual int VDrawUIMenuItem(VZ_UI_MenuItem& row, int active, int layer) { return 0; }
    virtual int VDrawUIMenuItemToggle(VZ_UI_MenuItem_Toggle& row, int active, int layer) { return 0; }
    virtual int VDrawUIDialog(VZ_UI_Dialog& dialog, int active, int layer) { return 0; }
    virtual int VDrawUIButton(VZ_UI_Button& button, int active, int layer) { return 0; }
    virtual int VDrawUIListBox(VZ_UI_ListBox& list, int active, int layer) { return 0; }
    // A selected row's highlight bar at rowY.
    virtual int VDrawUIListBoxRow(VZ_UI_ListBoxElement& row, VZ_UI_ListBox& list, float rowY, int active, int layer)
    {
        return 0;
    }
    virtual int VDrawUIListBoxElement(VZ_UI_ListBoxElement& row, float x, float y, int hot, int layer) { return 0; }
    virtual int VDrawUITickItem(VZ_UI_TickItem& item, int active, int layer) { return 0; }
    virtual int VDrawUISliderBar(VZ_UI_SliderBar& slider, float arrowFactor, int active, int layer) { return 0; }
    virtual int VDrawUIScrollBar(VZ_UI_ScrollBar& bar, float arrowFactor, int active, int layer) { return 0; }
    virtual int VDrawUITickItemButton(VZ_UI_TickItemButton& button, int active, int layer) { return 0; }
    virtual int VDrawUIEditBox(VZ_UI_EditBox& box, int active, int layer) { return 0; }
    virtual int VDrawUIStickyButton(VZ_UI_StickyButton& button, int active, int layer) { return 0; }
    virtual int VDrawUIMenuItemInfo(VZ_UI_MenuItem_Info& row, int active, int layer) { return 0; }
    // Under the top modal dialog; 0 lets the UI manager draw its tint.
    virtual int VDrawUIModalBackdrop(int layer) { return 0; }
};

// The installed hooks, or the base that draws nothing; never null.
VZ_UI_SkinHooks& GetUISkinHooks();
// Null restores the base.
void SetUISkinHooks(VZ_UI_SkinHooks* hooks);

// The object whose name the menu's information row shows, or null; the application answers.
using VZ_UI_PointedObjectNameFn = const WCHAR* (*)();
void SetUIPointedObjectName(VZ_UI_PointedObjectNameFn fn);
VZ_UI_PointedObjectNameFn GetUIPointedObjectNameHook();
// Null when nothing is pointed at.
const WCHAR* GetUIPointedObjectName();

}  // namespace VZR
