// The UI manager's popup calls that take or give the popup as a menu. The manager holds the
// popup as an item; only menus are ever put there, through these calls.
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Menu.h"

namespace VZR {

void VZ_UI_Manager::SetPopup(VZ_UI_Menu* menu)
{
    m_pxPopup = menu;
}

VZ_UI_Menu* VZ_UI_Manager::GetPopup() const
{
    return static_cast<VZ_UI_Menu*>(m_pxPopup);
}

bool VZ_UI_Manager::OpenPopup(VZ_UI_Menu* menu)
{
    if (menu == nullptr) return false;
    LeaveCapturedMouse();
    menu->KeepOnScreen(nullptr);
    popupOwner = nullptr;
    if (!menu->HasVisibleItems()) {
        delete menu;
        return false;
    }
    AddItem(menu);
    m_pxPopup = menu;
    return true;
}

void VZ_UI_Manager::ClosePopup(VZ_UI_Menu* menu)
{
    if (menu == nullptr || menu != GetPopup()) return;
    Remove(m_pxPopup);
    delete m_pxPopup;
    m_pxPopup = nullptr;
}

}  // namespace VZR
