#include "courseeditor/shell/VZ_EditorCommandTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

#include "courseeditor/heighttools/VZ_CreateHeightMenuCommands.h"
#include "courseeditor/sky/VZ_CreateStateSky.h"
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
// application rows, the Height and Sky popups' along their routes.
TEST(EditorCommandTable, EveryItemOfTheMenuTablesHasARow)
{
    using Find = std::function<const VZ_EditorCommand*(int)>;
    const struct {
        const char* pszMenu;
        const VZ_UI_MenuDescription& xDescription;
        Find fnFind;
    } axMenus[] = {
        {"menu bar", EditorMenuBarDescription(),
         [](int iId) {
             return FindEditorCommand(EditorMenu::MenuBar, iId, {EditorBy::Editor, EditorBy::Application});
         }},
        {"Surface popup", VZ_CreateSurfacePopupMenu::Description(),
         [](int iId) {
             return FindEditorCommand(EditorMenu::SurfacePopup, iId,
                                      {EditorBy::Objects, EditorBy::Lines, EditorBy::Application});
         }},
        {"Height popup", VZ_CreateHeightPopupMenu::Description(),
         [](int iId) { return FindPopupCommand(EditorMenu::HeightPopup, iId); }},
        {"Sky popup", VZ_CreateStateSky::PopupDescription(),
         [](int iId) { return FindPopupCommand(EditorMenu::SkyPopup, iId); }},
    };
    for (const auto& xMenu : axMenus) {
        const int iRows = xMenu.xDescription.CountRows();
        ASSERT_GT(iRows, 0) << xMenu.pszMenu;
        for (int i = 0; i < iRows; ++i) {
            const VZ_UI_MenuRowDescription& xItem = xMenu.xDescription.rows[i];
            if (xItem.kind != VZ_UI_MenuRowDescription::kRow && xItem.kind != VZ_UI_MenuRowDescription::kToggle)
                continue;
            EXPECT_NE(xMenu.fnFind(xItem.id), nullptr) << xMenu.pszMenu << " item " << xItem.id;
        }
    }
}
}  // namespace
}  // namespace VZR
