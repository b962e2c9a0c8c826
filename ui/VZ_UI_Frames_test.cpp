// Whole frames of the toolkit in the game's look, drawn on the headless device over a course
// backdrop and saved as PNG for eyes (ui_*.png in the build's frames folder): a dialog with
// text, buttons, tick boxes and a scroll bar; a menu with a submenu open; a message box; a list
// dialog with more rows than it shows.
#include <gtest/gtest.h>

#include "ui/VZ_UITestSupport.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/requesters/VZ_UI_ListBoxDlg.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuDescription.h"
#include "ui/widgets/VZ_UI_ScrollBar.h"
#include "ui/widgets/VZ_UI_ScrollModel.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {

// Draws a dialog, an open menu, a message box and a long list over the course backdrop and saves
// each as a PNG. The dialog and the menu come from constant tables, whose order and ids the tests
// use to find single items; the other two are built by calls. The mouse is placed before each
// drawing, because the frame shows what lies under it. Besides saving a picture, the dialog test
// reads pixels back and the list test checks the scroll bar's geometry.
class Frames : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({1280, 1024, true, true}); }

    // Pixels that differ from the backdrop inside the rectangle.
    int Changed(const std::vector<DWORD>& pixels, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        const int w = static_cast<int>(ScreenW());
        // The right and bottom edges are left out. Nothing is clipped, so the rectangle must lie
        // on the screen, and pixels must hold full rows of the screen's width.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Drops the top byte, which carries no colour.
                const DWORD p = pixels[static_cast<size_t>(y) * w + x] & 0xFFFFFFu;
                const int g = (p >> 8) & 0xFF, b = p & 0xFF;
                // Judges by fixed limits on green and blue, not by comparing with a stored
                // backdrop. Grass of 3F7D3A has green 7D and blue 3A and adds nothing; pure white
                // adds one.
                n += g < 0x30 || g > 0xE0 || b > 0x90 ? 1 : 0;
            }
        return n;
    }
};

// Order matters: the test fetches children by index, 1 to 3 for the tick boxes and 5 for the
// Course button. An item inserted earlier shifts them. Places and sizes are fractions, not pixels.
const VZ_UI_ItemTemplate kOptionsItems[] = {
    {VZ_UI_ItemTemplate::kStaticText, 0.02f, 0.02f, 0.36f, 0.03f, 0, u"Choose how the round is played.", 0x0, 5},
    {VZ_UI_ItemTemplate::kTickBox, 0.02f, 0.07f, 0.25f, 0.03f, 0, u"Mulligans allowed", 0, 5},
    {VZ_UI_ItemTemplate::kTickBox, 0.02f, 0.11f, 0.25f, 0.03f, 0, u"Gimme putts inside 2 ft", 0, 5},
    {VZ_UI_ItemTemplate::kTickBox, 0.02f, 0.15f, 0.25f, 0.03f, 0, u"Show the green grid", 0, 5},
    {VZ_UI_ItemTemplate::kStaticText, 0.02f, 0.20f, 0.30f, 0.08f, 0,
     u"Stroke play counts every shot. Stableford scores points against par on each hole, so one bad hole "
     u"does not end a round.",
     0x8, 5},
    {VZ_UI_ItemTemplate::kButton, 0.29f, 0.07f, 0.11f, 0.035f, 0, u"Course...", 0, 5},
    {VZ_UI_ItemTemplate::kButton, 0.29f, 0.12f, 0.11f, 0.035f, 0, u"Players...", 0, 5},
    {VZ_UI_ItemTemplate::kEnd, 0, 0, 0, 0, 0, u"", 0, 5},
};
// The 8 counts the closing kEnd entry as well, so it must change along with the table.
const VZ_UI_DialogTemplate kOptions = {0, 0, 0.45f, 0.36f, 0, u"Round Options", 0x3F, kOptionsItems, 8};

TEST_F(Frames, DialogWithTextButtonsTickBoxesAndScrollBar)
{
    VZ_UI_DlgOkCancel dialog(kOptions);
    static int ticks[3] = {1, 0, 1};
    // The cast is unchecked and relies on items 1 to 3 of the table being tick boxes. Each box is
    // bound to an int that is static and so outlives the dialog.
    for (int i = 0; i < 3; ++i) static_cast<VZ_UI_TickItem*>(dialog.GetChild(1 + i))->bound = &ticks[i];
    VZ_UI_ScrollModel model;
    // A third of the content is in view, 200 of 600, beginning a quarter of the way down at 150.
    model.total = 600;
    model.page = 200;
    model.position = 150;
    const float barX = dialog.x + dialog.w - ScreenW() * 0.04f;
    auto* bar = new VZ_UI_ScrollBar(barX, dialog.y + ScreenH() * 0.03f, 0, ScreenH() * 0.26f, &model, 2);
    dialog.AddChild(bar);
    GetUIManager().Push(&dialog);
    // The mouse rests on the first button: its glow shows.
    VZ_UI_Item* course = dialog.GetChild(5);
    // The scroll bar was added after the table's items, so index 5 still means the Course button.
    MoveTo(course->x + course->w / 2.0f, course->y + course->h / 2.0f);

    const std::string path = DrawAndSave("dialog");
    // An empty path means that the frame was not drawn or saved, so reading pixels back would
    // prove nothing.
    ASSERT_FALSE(path.empty());
    const std::vector<DWORD> pixels = Platform::Test::ReadBackBufferPixels(real);
    EXPECT_GT(Changed(pixels, static_cast<int>(dialog.x), static_cast<int>(dialog.y),
                      static_cast<int>(dialog.x + dialog.w), static_cast<int>(dialog.y + dialog.h)),
              static_cast<int>(dialog.w * dialog.h * 0.5f))
        << "the dialog's panel covers its rectangle";
    GetUIManager().Remove(&dialog);
}

// A flat list that describes a nested menu: the rows between kSubmenu and kBack belong to Camera.
// The last number is the id that FindItem takes. The description's count of 10 includes kEnd.
const VZ_UI_MenuRowDescription kMenuRows[] = {
    {VZ_UI_MenuRowDescription::kRow, 0, u"Resume Round", 0, 1},
    {VZ_UI_MenuRowDescription::kSubmenu, 0, u"Camera", 0, 2},
    {VZ_UI_MenuRowDescription::kRow, 0, u"Follow Ball", 0, 20},
    {VZ_UI_MenuRowDescription::kRow, 0, u"Green View", 0, 21},
    {VZ_UI_MenuRowDescription::kToggle, 0, u"Ball Trail", 0, 22},
    {VZ_UI_MenuRowDescription::kBack, 0, nullptr, 0, 0},
    {VZ_UI_MenuRowDescription::kRow, 0, u"Scorecard", 0, 3},
    {VZ_UI_MenuRowDescription::kRow, 0, u"Options", 0, 4},
    {VZ_UI_MenuRowDescription::kRow, 0, u"Quit to Menu", 0, 5},
    {VZ_UI_MenuRowDescription::kEnd, 0, nullptr, 0, 0},
};

// The menu is given a callback, but this test looks only at the picture, so choices do nothing.
void Ignore(int, void*) {}

TEST_F(Frames, PopupMenuWithSubmenuOpen)
{
    const VZ_UI_MenuDescription description = {420.0f, 300.0f, 0, nullptr, VZ_UI_Menu::kPopup, kMenuRows, 10};
    auto* menu = new VZ_UI_Menu(description, &Ignore, nullptr);
    // Id 22 sits inside the Camera submenu, so the search reaches rows that are not open yet. The
    // cast needs that row to stay a kToggle.
    static_cast<VZ_UI_MenuItem_Toggle*>(menu->FindItem(22))->own = 1;
    menu->KeepOnScreen(nullptr);
    GetUIManager().AddItem(menu);
    // Unlike the dialogs, the menu is not removed here: TearDown clears the popup and then the
    // manager's items.
    GetUIManager().SetPopup(menu);
    VZ_UI_MenuItem* camera = menu->FindItem(2);
    ASSERT_NE(camera, nullptr);
    // Click runs the manager's Update after the press and again after the release, so the submenu
    // has had its chance to open before the check below.
    Click(camera->x + 10.0f, camera->y + camera->h / 2.0f);
    ASSERT_TRUE(camera->submenu->IsVisible());
    VZ_UI_MenuItem* green = menu->FindItem(21);
    MoveTo(green->x + 20.0f, green->y + green->h / 2.0f);

    EXPECT_FALSE(DrawAndSave("menu").empty());
}

TEST_F(Frames, MessageBox)
{
    VZ_UI_MessageBox box(u"Save Course",
                         u"The course has changes that are not saved yet. Save them before you leave the editor? "
                         u"Leaving without saving loses every change since the last save.",
                         VZ_UI_Dialog::kYesNo);
    GetUIManager().Push(&box);
    // Parks the cursor at the lower left, about (256, 819), instead of aiming at an item as the
    // other tests do.
    MoveTo(0.2f * ScreenW(), 0.8f * ScreenH());
    EXPECT_FALSE(DrawAndSave("message_box").empty());
    GetUIManager().Remove(&box);
}

// In the game's widget metrics (its start-up values): the list, sized to sixteen rows, shows its
// vertical bar to its right at the list's own width across, inside the dialog.
TEST_F(Frames, ListDialogWithMoreRowsThanItShows)
{
    VZ_UI_Metrics& metrics = GetUIMetrics();
    // Changes the shared metrics, so it comes before the dialog is built. The next test's SetUpUI
    // resets them.
    metrics = {0.0078125f, 0.0104167f, 1.0f, 0.5f, 0.0078125f, 0.0f, 0.0286458f};
    VZ_UI_ListBoxDlg dialog(u"Choose A Spline Type");
    for (const WCHAR* kind :
         {u"Selection",   u"Closed Shape",  u"Open Shape", u"Cart Path", u"Overlay",   u"Water",
          u"Forest",      u"Hybrid",        u"Fence",      u"Wall",      u"Bridge",    u"Path Edge",
          u"Stream",      u"Out Of Bounds", u"Hazard",     u"Drop Zone", u"Tee Box",   u"Green Edge",
          u"Grass Patch", u"Flower Bed",    u"Rock Line",  u"Hedge",     u"Boardwalk", u"Ditch"})
        dialog.AddRow(kind, 0);
    // Twenty-four rows are added and sixteen fit, so eight stay out of view and the vertical bar
    // is needed.
    dialog.FitToRows(16);
    // VMove takes a distance, not a place, hence the subtraction. A dialog 400 wide at x 100
    // should start at 440 and so moves by 340.
    dialog.VMove((ScreenW() - dialog.w) / 2.0f - dialog.x, (ScreenH() - dialog.h) / 2.0f - dialog.y);
    VZ_UI_ListBox* list = dialog.GetList();
    list->SelectRowAt(3);
    ASSERT_EQ(list->needV, 1);
    // Stops the test before the lines below read through a null bar.
    ASSERT_NE(list->vBar, nullptr);
    // On a screen 1280 wide this is 25 pixels; the bar grows with the screen from 20 at 1024.
    EXPECT_FLOAT_EQ(list->vBar->w, ScreenW() * 20.0f / 1024.0f);
    // One pixel is left between the list and its bar.
    EXPECT_FLOAT_EQ(list->vBar->x, list->x + list->w + 1.0f);
    EXPECT_LE(list->vBar->x + list->vBar->w, dialog.x + dialog.w) << "the bar lies inside the dialog";
    GetUIManager().Push(&dialog);
    MoveTo(list->x + 30.0f, list->y + list->h * 0.5f);
    EXPECT_FALSE(DrawAndSave("list_dialog").empty());
    GetUIManager().Remove(&dialog);
}

}  // namespace
}  // namespace VZR
