// VZ_UI_Menu: a menu of rows (VZ_UI_MenuItem) laid out as a vertical list growing down or up,
// or as a horizontal bar across the screen; rows can open submenus; a popup menu opens at the
// mouse, stays inside the screen and closes on a press outside it or on a row that closes it.
// Built from a description (VZ_UI_MenuDescription.h) or row by row.
//
// Owns its rows (each row owns its submenu). A popup is a top-level item of the UI manager and
// its popup; the manager deletes it when it closes. Main thread only.
#pragma once

#include <vector>

#include "ui/core/VZ_UI_Item.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {

struct VZ_UI_MenuDescription;
struct VZ_UI_MenuRowDescription;

class VZ_UI_Menu : public VZ_UI_Item {
public:
    static constexpr int kTitleCapacity = 256;
    static constexpr int kPopupLayer = 13;
    static constexpr float kMenuBarHeight = 0.046875f;  // fraction of the screen height
    static constexpr DWORD kMenuBoxColour = 0x32000000u;
    static constexpr DWORD kPopupBoxColour = 0x96000000u;

    enum Style : uint32_t { kPopup = 0x01, kBar = 0x02, kUpwards = 0x04, kOwnWidths = 0x08, kNoBackground = 0x10 };

    VZ_UI_Menu(float x, float y, const WCHAR* title, uint32_t style);
    // A description whose rows are refused builds an empty menu (and is logged).
    VZ_UI_Menu(const VZ_UI_MenuDescription& description, VZ_UI_MenuCallback callback, void* data);
    ~VZ_UI_Menu() override;

    void VDraw(int active, int layer) override;
    int VUpdate() override;
    // Escape let go closes the open popup (and this menu with it when it is that popup).
    int VHandleKeys() override;
    // Moves the menu, its rows and their submenus.
    void VMove(float dx, float dy) override;

    virtual void VCloseSubmenus();
    virtual VZ_UI_MenuItem* VCreateItem(const VZ_UI_MenuRowDescription& row);
    virtual VZ_UI_MenuItem* VCreateToggleItem(const VZ_UI_MenuRowDescription& row);
    virtual VZ_UI_Menu* VCreateSubmenu(float sx, float sy, const WCHAR* title, uint32_t subStyle);
    virtual void VPlaceFirstItem();
    virtual void VPlaceNextItem(float rw, float rh);

    void Setup(float mx, float my, const WCHAR* title, uint32_t menuStyle);
    // Takes ownership of the row.
    void AddItem(VZ_UI_MenuItem* row);
    VZ_UI_MenuItem* FindItem(int id) const;
    VZ_UI_MenuItem* ShowItem(int id, bool show);
    void ShowAll(bool show);
    bool HasVisibleItems() const;
    void Layout();
    // Moves a popup inside the screen (to the parent's left when it has no room on its right).
    void KeepOnScreen(const VZ_UI_Menu* parent);
    void ComputeBounds();

    const std::vector<VZ_UI_MenuItem*>& GetRows() const { return rows; }
    const WCHAR* GetTitle() const { return m_szTitle; }
    bool IsPopup() const { return (style & kPopup) != 0; }

    float width = 0.0f;  // the widest row so far
    VZ_UI_MenuItem* openRow = nullptr;
    VZ_UI_Menu* parentMenu = nullptr;
    std::vector<VZ_UI_MenuItem*> rows;                                 // owned
    float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;  // box of the visible rows
    float spacing = 0.0052083335f;                                     // fraction of the screen height between rows
    float nextX = 0.0f, nextY = 0.0f;

private:
    void BuildFromDescription(const VZ_UI_MenuDescription& description, VZ_UI_MenuCallback callback, void* data);
    void PlaceItem(VZ_UI_MenuItem* row);
    void DrawBar(int layer) const;
    void DrawBox(bool popup, int layer) const;
    bool IsManagersPopup() const;

    WCHAR m_szTitle[kTitleCapacity] = {};
};

}  // namespace VZR
