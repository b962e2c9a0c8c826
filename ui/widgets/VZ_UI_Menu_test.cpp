// Menus: building from a description (submenus from their rows, the table left untouched, bad
// tables bounded), popups kept on screen at every corner, submenus opening to the left,
// closing a popup (by a press outside or by Escape), row widths and toggle rows.
#include "ui/widgets/VZ_UI_Menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/VZ_Input.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/widgets/VZ_UI_MenuDescription.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {

class MenuTest : public UITest::UIFixture {
protected:
    // The pixel values expected below depend on this 1024 x 768 screen.
    void SetUp() override { SetUpUI({1024, 768, true, false}); }
};

// Shared by all tests here and never emptied between them, so a test that checks it must clear it
// first.
std::vector<int> g_fired;
void Record(int id, void*)
{
    g_fired.push_back(id);
}

// Not const: building must leave even a writable table as it was.
VZ_UI_MenuRowDescription g_rows[] = {
    {VZ_UI_MenuRowDescription::kRow, 0, u"Play", 0, 1},
    {VZ_UI_MenuRowDescription::kSubmenu, 0, u"View", 0, 2},
    {VZ_UI_MenuRowDescription::kRow, 0, u"Top", 0, 20},
    {VZ_UI_MenuRowDescription::kToggle, 0, u"Grid", 0, 21},
    {VZ_UI_MenuRowDescription::kBack, 0, nullptr, 0, 0},
    {VZ_UI_MenuRowDescription::kRow, 0, u"A much longer row text", 0, 3},
    {99, 0, u"skipped", 0, 98},
    {VZ_UI_MenuRowDescription::kEnd, 0, nullptr, 0, 0},
    {VZ_UI_MenuRowDescription::kRow, 0, u"after the end", 0, 99},
};

// Of the nine entries in g_rows, ids 1, 2 and 3 become the menu's own rows and 20 and 21 go into
// the submenu of row 2. The kBack entry ends that submenu, so the long row after it belongs to the
// main menu again.
TEST_F(MenuTest, SubmenusTakeTheRowsAfterTheirRow)
{
    // Must hold as many records as g_rows, because the copy below takes sizeof(g_rows) bytes.
    VZ_UI_MenuRowDescription before[9];
    std::memcpy(before, g_rows, sizeof(g_rows));
    const VZ_UI_MenuDescription d = {100.0f, 100.0f, 0, u"Main", VZ_UI_Menu::kPopup, g_rows, 9};
    VZ_UI_Menu menu(d, &Record, nullptr);
    EXPECT_EQ(std::memcmp(before, g_rows, sizeof(g_rows)), 0) << "the table is not written";
    ASSERT_EQ(menu.rows.size(), 3u);
    VZ_UI_MenuItem* view = menu.FindItem(2);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->submenu, nullptr);
    EXPECT_FALSE(view->submenu->IsVisible());
    EXPECT_EQ(view->submenu->rows.size(), 2u);
    EXPECT_EQ(view->submenu->parentMenu, &menu);
    // The search starts at the main menu yet finds a row of the submenu; its owner is the menu
    // that holds it, not the one searched.
    EXPECT_EQ(menu.FindItem(21)->owner, view->submenu);
    EXPECT_EQ(menu.FindItem(99), nullptr) << "nothing after the end row";
    EXPECT_EQ(menu.FindItem(98), nullptr) << "an unknown kind is skipped";
    // The table gives this row style 0, so the flag can only have been added while the menu was
    // built.
    EXPECT_NE(menu.FindItem(1)->style & VZ_UI_MenuItem::kClosesPopup, 0u) << "a popup's rows close it";
    // The last of the three rows has the longest text, so its width is the one the others must
    // take.
    const float widest = menu.rows[2]->w;
    for (VZ_UI_MenuItem* row : menu.rows) EXPECT_FLOAT_EQ(row->w, widest) << "rows take the widest row's width";
    EXPECT_EQ(view->callback, nullptr) << "a submenu row has no callback";

    // Three rows are claimed but there is no table, so CountRows returns -1 and the run is
    // refused.
    const VZ_UI_MenuDescription missing = {0, 0, 0, u"", 0, nullptr, 3};
    VZ_UI_Menu empty(missing, &Record, nullptr);
    EXPECT_TRUE(empty.rows.empty()) << "a count past a missing table builds nothing";
    // A count of 0 is accepted even without a table, and the menu still gets its place: 0.5 * 1024
    // = 512 and 0.25 * 768 = 192.
    const VZ_UI_MenuDescription screen = {0.5f, 0.25f, 0, u"", VZ_UI_Menu::kUpwards, nullptr, 0};
    VZ_UI_Menu placed(screen, &Record, nullptr);
    EXPECT_FLOAT_EQ(placed.x, 512.0f) << "fractions of the screen without the popup style";
    EXPECT_FLOAT_EQ(placed.y, 192.0f);
}

TEST_F(MenuTest, PopupKeptOnScreenAtEveryCorner)
{
    // The margin kept free at the screen's edges, 4 pixels both ways at this size.
    const float mx = 1024.0f / 256.0f, my = 768.0f / 192.0f;
    const struct {
        const char* name;
        float x, y;
    } corners[] = {{"top-left", 0.0f, 0.0f},
                   {"top-right", 1000.0f, 0.0f},
                   {"bottom-left", 0.0f, 760.0f},
                   {"bottom-right", 1000.0f, 760.0f},
                   {"middle", 400.0f, 300.0f}};
    for (const auto& c : corners) {
        const VZ_UI_MenuDescription d = {c.x, c.y, 0, nullptr, VZ_UI_Menu::kPopup, g_rows, 9};
        // Built on the stack and never given to the manager, which would delete it on closing.
        VZ_UI_Menu menu(d, &Record, nullptr);
        menu.KeepOnScreen(nullptr);
        EXPECT_GE(menu.left, mx - 0.01f) << c.name;
        EXPECT_GE(menu.top, my - 0.01f) << c.name;
        EXPECT_LE(menu.right, 1024.0f - mx + 0.01f) << c.name;
        EXPECT_LE(menu.bottom, 768.0f - my + 0.01f) << c.name;
        // Rows are at least 120 wide, so a menu opened at x 1000 would end at 1120 or beyond; it
        // has to come back until its right edge is at 1020.
        if (c.x > 900.0f) {
            EXPECT_NEAR(menu.right, 1024.0f - mx, 0.01f) << c.name << ": right edge on the margin";
        }
        if (c.x == 0.0f) {
            EXPECT_NEAR(menu.x, mx, 0.01f) << c.name << ": moved right by the margin";
        }
        if (c.x == 400.0f) {
            EXPECT_FLOAT_EQ(menu.x, 400.0f) << "room enough: not moved";
        }
    }
}

TEST_F(MenuTest, SubmenuOpensFromItsRowAndToTheLeftWithoutRoom)
{
    // From 880, rows at least 120 wide put the menu's right edge at 1000 or more. A submenu as
    // wide would pass the edge of the screen, so the only room is on the left.
    const VZ_UI_MenuDescription d = {880.0f, 200.0f, 0, nullptr, VZ_UI_Menu::kPopup, g_rows, 9};
    // Allocated with new because the manager deletes the popup when it closes.
    auto* menu = new VZ_UI_Menu(d, &Record, nullptr);
    menu->KeepOnScreen(nullptr);
    GetUIManager().AddItem(menu);
    // SetPopup only records the pointer, so the menu must also be added as an item to be updated.
    GetUIManager().SetPopup(menu);
    VZ_UI_MenuItem* view = menu->FindItem(2);
    Click(view->x + 5.0f, view->y + view->h / 2.0f);
    ASSERT_TRUE(view->submenu->IsVisible());
    EXPECT_EQ(menu->openRow, view);
    EXPECT_LE(view->submenu->right, menu->left + 0.01f) << "opened on the parent's left";

    // A row of the submenu fires, the popup closes.
    g_fired.clear();
    VZ_UI_MenuItem* top = menu->FindItem(20);
    // This click closes the popup and deletes its rows, so menu, view and top must not be used
    // afterwards; the checks below look only at the manager and the recorded ids.
    Click(top->x + 5.0f, top->y + top->h / 2.0f);
    EXPECT_EQ(g_fired, std::vector<int>{20});
    EXPECT_EQ(GetUIManager().GetPopup(), nullptr);
    EXPECT_TRUE(GetUIManager().GetItems().empty());
}

TEST_F(MenuTest, PressOutsideClosesThePopupInThatFrame)
{
    const VZ_UI_MenuDescription d = {200.0f, 200.0f, 0, nullptr, VZ_UI_Menu::kPopup, g_rows, 9};
    auto* menu = new VZ_UI_Menu(d, &Record, nullptr);
    GetUIManager().AddItem(menu);
    GetUIManager().SetPopup(menu);
    // The press lands at 10, 10, well away from the menu at 200, 200. The popup must be gone after
    // this one update, before the button is let go.
    MouseFrame(10.0f, 10.0f, true);
    EXPECT_EQ(GetUIManager().Update(), 1);
    EXPECT_EQ(GetUIManager().GetPopup(), nullptr);
    // Leaves the button up at the end of the test.
    MouseFrame(10.0f, 10.0f, false);
}

TEST_F(MenuTest, EscapeLetGoClosesThePopup)
{
    Platform::SendSyntheticFocus(true);
    ASSERT_TRUE(InitialiseInput(nullptr, 0));
    const VZ_UI_MenuDescription d = {200.0f, 200.0f, 0, nullptr, VZ_UI_Menu::kPopup, g_rows, 9};
    auto* menu = new VZ_UI_Menu(d, &Record, nullptr);
    ASSERT_TRUE(GetUIManager().OpenPopup(menu));
    // Drops ids recorded by earlier tests, which would make the final check fail.
    g_fired.clear();
    // The first pass presses Escape and expects the popup to stay; the second lets it go and
    // expects no popup.
    for (bool down : {true, false}) {
        ASSERT_TRUE(Platform::SendSyntheticKey(Platform::DIK_ESCAPE, down));
        UpdateInputIdleTimers();
        GetUIManager().HandleKeys();
        // Held, it stays: the key counts when it is let go.
        EXPECT_EQ(GetUIManager().GetPopup(), down ? menu : nullptr);
    }
    EXPECT_TRUE(g_fired.empty()) << "no row's command runs";
    ShutdownInput();
}

TEST_F(MenuTest, OpeningAPopupNeedsAVisibleRow)
{
    VZ_UI_Manager& manager = GetUIManager();
    EnterCapturedMouse();
    // OpenPopup deletes a menu it refuses, so this pointer is dead after the call and the test
    // must not delete it.
    auto* empty = new VZ_UI_Menu(10.0f, 10.0f, nullptr, VZ_UI_Menu::kPopup);
    EXPECT_FALSE(manager.OpenPopup(empty));
    // OpenPopup leaves captured mode before it looks for visible rows, so the mode changes even
    // though the popup was refused.
    EXPECT_EQ(GetUICursor().uiCursorMode, 1) << "the opener leaves captured mode";
    EXPECT_EQ(manager.GetPopup(), nullptr);
    EXPECT_TRUE(manager.GetItems().empty());
    // Starts 4 pixels from the right edge, so the menu fits only because OpenPopup moves it inside
    // the screen.
    const VZ_UI_MenuDescription d = {1020.0f, 760.0f, 0, nullptr, VZ_UI_Menu::kPopup, g_rows, 9};
    auto* menu = new VZ_UI_Menu(d, &Record, nullptr);
    EXPECT_TRUE(manager.OpenPopup(menu));
    EXPECT_EQ(manager.GetPopup(), menu);
    EXPECT_LE(menu->right, 1024.0f) << "kept on screen";
}

TEST_F(MenuTest, ToggleRowFlipsItsBitAndTick)
{
    const VZ_UI_MenuRowDescription row = {VZ_UI_MenuRowDescription::kToggle, 0, u"Grid", 0, 7};
    VZ_UI_Menu menu(100.0f, 100.0f, nullptr, VZ_UI_Menu::kPopup);
    // The menu takes ownership in AddItem, so the test keeps the pointer only to read and bind the
    // row.
    auto* toggle = new VZ_UI_MenuItem_Toggle(row);
    menu.AddItem(toggle);
    // Bit 0 is set and bit 3 clear: the tick starts off, and a toggle that disturbed other bits
    // would show up in the word.
    uint32_t word = 0x1u;
    toggle->BindBit(&word, 3);
    EXPECT_FALSE(toggle->IsTicked());
    // Each pass is one full click, and only the update after the release toggles. The word goes
    // from 0x1 to 0x9 in the first pass and back to 0x1 in the second.
    for (uint32_t expected : {0x9u, 0x1u}) {
        MouseFrame(toggle->x + 5.0f, toggle->y + 5.0f, true);
        menu.VUpdate();
        MouseFrame(toggle->x + 5.0f, toggle->y + 5.0f, false);
        menu.VUpdate();
        EXPECT_EQ(word, expected);
        EXPECT_EQ(toggle->IsTicked(), expected == 0x9u);
    }
}

TEST_F(MenuTest, OwnWidthsAndBars)
{
    VZ_UI_Menu own(0.0f, 0.0f, nullptr, VZ_UI_Menu::kPopup | VZ_UI_Menu::kOwnWidths);
    own.AddItem(new VZ_UI_MenuItem(u"a", nullptr, 0, 1, nullptr));
    auto* wide = new VZ_UI_MenuItem(u"b", nullptr, 0, 2, nullptr);
    // Set before AddItem, so the menu already sees the 300 when it takes the row.
    wide->w = 300.0f;
    own.AddItem(wide);
    // The first row keeps its default 120; without kOwnWidths it would be widened to match the 300
    // of the second.
    EXPECT_LT(own.rows[0]->w, 300.0f);
    VZ_UI_Menu bar(0.0f, 700.0f, nullptr, VZ_UI_Menu::kBar);
    bar.AddItem(new VZ_UI_MenuItem(u"File", nullptr, 0, 1, nullptr));
    bar.AddItem(new VZ_UI_MenuItem(u"Edit", nullptr, 0, 2, nullptr));
    // Strictly greater, so the rows must have a gap between them and not merely touch.
    EXPECT_GT(bar.rows[1]->x, bar.rows[0]->x + bar.rows[0]->w) << "a bar runs left to right";
    EXPECT_FLOAT_EQ(bar.rows[1]->y, bar.rows[0]->y);
}

}  // namespace
}  // namespace VZR
