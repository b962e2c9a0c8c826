// Menu rows: VZ_UI_MenuItem (a row that calls back with its command id and may open a
// submenu it owns), VZ_UI_MenuItem_Toggle (a row with a tick bound to an int or to one bit of a
// caller's word) and VZ_UI_MenuItem_Info (a row that shows the name of what the application
// reports under the mouse). The HUD's widgets derive from VZ_UI_MenuItem.
//
// The row's text is borrowed (the caller's, the description's or the language table's).
// Owned by its menu; a row owns its submenu. Main thread only.
#pragma once

#include "ui/core/VZ_UI_Item.h"

namespace VZR {

class VZ_UI_Menu;
struct VZ_UI_MenuRowDescription;

// Menu rows call back with their command id and the data given with the callback.
using VZ_UI_MenuCallback = void (*)(int id, void* data);

class VZ_UI_MenuItem : public VZ_UI_Item {
public:
    enum Style : uint32_t { kNoHover = 0x1, kCentred = 0x2, kClosesPopup = 0x4 };
    enum AttachFlags : int { kAttachRight = 1, kAttachInPlace = 4 };

    VZ_UI_MenuItem(const WCHAR* text, VZ_UI_MenuCallback callback, uint32_t style, int id, void* data);
    VZ_UI_MenuItem(int textId, VZ_UI_MenuCallback callback, uint32_t style, int id, void* data);
    // The row's text (or its id's), width at least the text's in the menu font + 8.
    explicit VZ_UI_MenuItem(const VZ_UI_MenuRowDescription& row);
    ~VZ_UI_MenuItem() override;

    void VDraw(int active, int layer) override;
    int VUpdate() override;
    virtual void VAttachSubmenu(VZ_UI_Menu* menu, int flags);

    // The submenu at the row's corner, to its right unless the parent is a horizontal bar.
    void PlaceSubmenu();
    // Active, enabled, hoverable and under the mouse.
    bool IsHot(int active) const;

    const WCHAR* text = u"";
    VZ_UI_MenuCallback callback = nullptr;
    void* data = nullptr;
    int id = 0;
    VZ_UI_Menu* owner = nullptr;
    VZ_UI_Menu* submenu = nullptr;  // owned
    int buttonLook = 0;

protected:
    // Background and frame of a row.
    void DrawRowBody(int layer) const;
    bool Fire();
};

class VZ_UI_MenuItem_Toggle : public VZ_UI_MenuItem {
public:
    explicit VZ_UI_MenuItem_Toggle(const VZ_UI_MenuRowDescription& row);

    void VDraw(int active, int layer) override;
    int VUpdate() override;

    // The tick follows bit n of the word, which a toggle flips too.
    void BindBit(uint32_t* boundWord, int n);
    // Points the tick at a caller's int.
    void BindInt(int* boundInt) { target = boundInt != nullptr ? boundInt : &own; }
    void Toggle();
    bool IsTicked() const { return *target == 1; }

    int own = 0;
    int bitNumber = 0;
    uint32_t* word = nullptr;
    int* target = &own;
    void (*toggleCallback)(int newValue) = nullptr;
};

class VZ_UI_MenuItem_Info : public VZ_UI_MenuItem {
public:
    explicit VZ_UI_MenuItem_Info(float width);

    void VDraw(int active, int layer) override;
    int VUpdate() override { return 0; }
    // The reported name, title-cased, at most 1024 characters; empty when nothing is reported
    // or the user interface holds the mouse.
    const WCHAR* GetInfoText();

private:
    WCHAR m_szName[1024] = {};
};

// Fraction of the screen height a menu row is high (20/768 until the application sets it).
float& MenuItemHeight();

}  // namespace VZR
