// The main menu's pages as static tables of rows (text, command, visibility), each ended by a
// row of type 0. A row that leads to a screen this build does not have is hidden by its
// visibility test (VZ_NewMainMenuDlg.h).
#pragma once

#include "menus/VZ_MainMenuItemList.h"

namespace VZR {

// The table of a page (the bar included); the root page's for None.
const VZ_MainMenuItem* MainMenuPageTable(VZ_MainMenuPage page);

}  // namespace VZR
