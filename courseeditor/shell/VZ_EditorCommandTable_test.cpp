#include "courseeditor/shell/VZ_EditorCommandTable.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"
#include "courseeditor/state/VZ_EditorMenus.h"

namespace VZR {
namespace {
// A second row for the same menu, id and handler could never run.
TEST(EditorCommandTable, NoRowIsShadowedByAnother)
{
    std::set<std::tuple<EditorMenu, int, EditorBy>> xSeen;
    for (const VZ_EditorCommand& xRow : EditorCommands()) {
        EXPECT_NE(xRow.pfnRun, nullptr) << xRow.iId;
        EXPECT_TRUE(xSeen.insert({xRow.eMenu, xRow.iId, xRow.eBy}).second) << "row " << xRow.iId << " twice";
    }
}

// Every command item of the editor's own menu tables reaches a handler: the menu bar's through
// the editor or the application, the Surface popup's through the placed-thing, line or
// application rows.
TEST(EditorCommandTable, EveryItemOfTheMenuTablesHasARow)
{
    const struct {
        const char* pszMenu;
        const VZ_UI_MenuDescription& xDescription;
        EditorMenu eMenu;
        std::initializer_list<EditorBy> xBy;
    } axMenus[] = {
        {"menu bar", EditorMenuBarDescription(), EditorMenu::MenuBar, {EditorBy::Editor, EditorBy::Application}},
        {"Surface popup",
         VZ_CreateSurfacePopupMenu::Description(),
         EditorMenu::SurfacePopup,
         {EditorBy::Objects, EditorBy::Lines, EditorBy::Application}},
    };
    for (const auto& xMenu : axMenus) {
        const int iRows = xMenu.xDescription.CountRows();
        ASSERT_GT(iRows, 0) << xMenu.pszMenu;
        for (int i = 0; i < iRows; ++i) {
            const VZ_UI_MenuRowDescription& xItem = xMenu.xDescription.rows[i];
            if (xItem.kind != VZ_UI_MenuRowDescription::kRow && xItem.kind != VZ_UI_MenuRowDescription::kToggle)
                continue;
            EXPECT_NE(FindEditorCommand(xMenu.eMenu, xItem.id, xMenu.xBy), nullptr)
                << xMenu.pszMenu << " item " << xItem.id;
        }
    }
}
}  // namespace
}  // namespace VZR
