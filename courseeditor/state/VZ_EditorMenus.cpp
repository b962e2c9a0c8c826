/*
 * Holds the menu bar as a static table and the two steps that decide what a menu finally shows.
 * ShowOnlyItemsWithCommands prunes a built menu to the items the caller's predicate accepts, and
 * OpenPopupAt places a popup and hands it to the UI manager, or deletes it when nothing in it is
 * visible.
 */
#include "courseeditor/state/VZ_EditorMenus.h"

#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {
using Row = VZ_UI_MenuRowDescription;
constexpr uint32_t kSub = 4;  // submenu rows open their menu

// The flat list encodes nesting: kSubmenu opens a level, kBack closes it and kEnd ends the table.
// A row gives its text id second and its command last; they are equal except for Quit, whose text
// is 93 and command 0x40000000. Options has no rows here, so it stays hidden unless some are
// added.
const Row kMenuBarRows[] = {
    {Row::kSubmenu, EditorCmd::File, nullptr, kSub, EditorCmd::File},
    {Row::kRow, 14, nullptr, 0, 14},
    {Row::kRow, 15, nullptr, 0, 15},
    {Row::kRow, 92, nullptr, 0, 92},
    {Row::kRow, 117, nullptr, 0, 117},
    {Row::kRow, 276, nullptr, 0, 276},
    {Row::kRow, 16, nullptr, 0, 16},
    {Row::kRow, 2, nullptr, 0, 2},
    {Row::kRow, 91, nullptr, 0, 91},
    {Row::kRow, 93, nullptr, 0, EditorCmd::Quit},
    {Row::kBack, 0, nullptr, 0, 0},
    {Row::kSubmenu, EditorCmd::Edit, nullptr, kSub, EditorCmd::Edit},
    {Row::kRow, 326, nullptr, 0, 326},
    {Row::kRow, 17, nullptr, 0, 17},
    {Row::kRow, 18, nullptr, 0, 18},
    {Row::kRow, 95, nullptr, 0, 95},
    {Row::kRow, 325, nullptr, 0, 325},
    {Row::kRow, 22, nullptr, 0, 22},
    {Row::kRow, 20, nullptr, 0, 20},
    {Row::kRow, 21, nullptr, 0, 21},
    {Row::kRow, 332, nullptr, 0, 332},
    {Row::kRow, 333, nullptr, 0, 333},
    {Row::kBack, 0, nullptr, 0, 0},
    {Row::kSubmenu, EditorCmd::Layers, nullptr, kSub, EditorCmd::Layers},
    {Row::kRow, 289, nullptr, 0, 289},
    {Row::kRow, 99, nullptr, 0, 99},
    {Row::kRow, 96, nullptr, 0, 96},
    {Row::kBack, 0, nullptr, 0, 0},
    {Row::kSubmenu, EditorCmd::Tools, nullptr, kSub, EditorCmd::Tools},
    {Row::kRow, 300, nullptr, 0, 300},
    {Row::kToggle, 19, nullptr, 0, 19},
    {Row::kRow, 23, nullptr, 0, 23},
    {Row::kToggle, 275, nullptr, 0, 275},
    {Row::kRow, EditorCmd::CourseOverlay, nullptr, 0, EditorCmd::CourseOverlay},
    {Row::kRow, EditorCmd::Dxf, nullptr, 0, EditorCmd::Dxf},
    {Row::kBack, 0, nullptr, 0, 0},
    {Row::kSubmenu, EditorCmd::View, nullptr, kSub, EditorCmd::View},
    {Row::kRow, 37, nullptr, 0, 37},
    {Row::kToggle, 10, nullptr, 0, 10},
    {Row::kToggle, 8, nullptr, 0, 8},
    {Row::kToggle, 297, nullptr, 0, 297},
    {Row::kToggle, 9, nullptr, 0, 9},
    {Row::kToggle, 269, nullptr, 0, 269},
    {Row::kToggle, EditorCmd::HoleNumbers, nullptr, 0, EditorCmd::HoleNumbers},
    {Row::kToggle, EditorCmd::ViewCourseOverlay, nullptr, 0, EditorCmd::ViewCourseOverlay},
    {Row::kBack, 0, nullptr, 0, 0},
    {Row::kSubmenu, EditorCmd::Options, nullptr, kSub, EditorCmd::Options},
    {Row::kBack, 0, nullptr, 0, 0},
    {Row::kEnd, 0, nullptr, 0, 0},
};

const VZ_UI_MenuDescription kMenuBar = {0.0f,
                                        727.0f / 768.0f,
                                        EditorCmd::MainMenu,
                                        nullptr,
                                        2,
                                        kMenuBarRows,
                                        sizeof(kMenuBarRows) / sizeof(kMenuBarRows[0])};
}  // namespace

const VZ_UI_MenuDescription& EditorMenuBarDescription()
{
    return kMenuBar;
}

void ShowOnlyItemsWithCommands(VZ_UI_Menu& xMenu, const std::function<bool(int)>& fnHasCommand)
{
    for (VZ_UI_MenuItem* pxRow : xMenu.GetRows()) {
        if (!pxRow->submenu) {
            // Only ever hides: an accepted item that was hidden before stays hidden.
            if (!fnHasCommand(pxRow->id)) pxRow->SetVisible(false);
            continue;
        }
        // The submenu is pruned first because its own row's visibility is then derived from what
        // is left.
        ShowOnlyItemsWithCommands(*pxRow->submenu, fnHasCommand);
        pxRow->SetVisible(pxRow->submenu->HasVisibleItems());
    }
}

// Takes over pxPopup: after false it is deleted and the caller must not touch it.
bool OpenPopupAt(VZ_UI_Menu* pxPopup, float fX, float fY)
{
    pxPopup->Layout();
    // VMove takes an offset, so a popup laid out at (10, 20) and wanted at (300, 200) moves by
    // (290, 180). The screen correction comes last, as it depends on the final place.
    pxPopup->VMove(fX - pxPopup->x, fY - pxPopup->y);
    pxPopup->KeepOnScreen(nullptr);
    if (pxPopup->HasVisibleItems() && GetUIManager().OpenPopup(pxPopup)) return true;
    delete pxPopup;
    return false;
}
}  // namespace VZR
