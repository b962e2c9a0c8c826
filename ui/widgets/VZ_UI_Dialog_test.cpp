// Dialogs and templates: placement by style, template widgets and their offsets, refused
// templates, the OK / Cancel row and its captions, dragging by the title bar, clicks
// swallowed by a dialog.
#include "ui/widgets/VZ_UI_Dialog.h"

#include <gtest/gtest.h>

#include "ui/VZ_UITestSupport.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {

// Sets up no screen by itself, so each test must call SetUpUI before it builds a dialog.
class DialogTest : public UITest::UIFixture {};

// One label followed by the end record. The offsets are fractions of the screen, not of the
// dialog.
const VZ_UI_ItemTemplate kOneText[] = {
    {VZ_UI_ItemTemplate::kStaticText, 0.02f, 0.0167f, 0.2f, 0.03f, 0, u"Label", 0, 5},
    {VZ_UI_ItemTemplate::kEnd, 0, 0, 0, 0, 0, u"", 0, 5},
};

TEST_F(DialogTest, TemplatePlacedByStyleOnLargeScreen)
{
    SetUpUI({1280, 1024, false, false});
    // The style 0x3F contains kCentreX and no edge or kKeepY bit, so both coordinates of the
    // template are overruled. Width 0.5 * 1280 = 640 gives x = (1280 - 640) / 2 = 320, and height
    // 0.25 * 1024 = 256 gives y = (1024 - 256) / 2 = 384.
    const VZ_UI_DialogTemplate t = {77.0f, 99.0f, 0.5f, 0.25f, 0, u"Title", 0x3F, nullptr, 0};
    VZ_UI_Dialog dialog(t);
    EXPECT_FLOAT_EQ(dialog.w, 640.0f);
    EXPECT_FLOAT_EQ(dialog.h, 256.0f);
    EXPECT_FLOAT_EQ(dialog.x, 320.0f);
    EXPECT_FLOAT_EQ(dialog.y, 384.0f);
    EXPECT_EQ(std::u16string(dialog.GetTitle()), u"Title");
}

TEST_F(DialogTest, TemplateItemsOffsetFromTheDialogCorner)
{
    SetUpUI({1024, 768, false, false});
    // 0x10000 is kKeepY, and no horizontal bit is set, so the dialog stays at (0, 0) until it is
    // moved. The template height of 0 is ignored by VSetSize and leaves h at 0.
    const VZ_UI_DialogTemplate t = {0, 0, 0.375f, 0.0f, 0, nullptr, 0x10000, kOneText, 2};
    VZ_UI_Dialog dialog(t);
    // The label was built at (20.48, 12.83) and must travel with the dialog: 320 + 0.02 * 1024 =
    // 340.48 and 384 + 0.0167 * 768 = 396.83.
    dialog.VMoveTo(320.0f, 384.0f);
    ASSERT_EQ(dialog.GetChildCount(), 1u);
    const VZ_UI_Item* text = dialog.GetChild(0);
    EXPECT_EQ(text->VGetType(), VZ_UI_Item::kTypeStaticText);
    EXPECT_NEAR(text->x, 340.48f, 0.01f);
    EXPECT_NEAR(text->y, 396.83f, 0.01f);
    // The end record was counted in the template's 2 but makes no widget, so index 1 is past the
    // last child.
    EXPECT_EQ(dialog.GetChild(1), nullptr);
}

TEST_F(DialogTest, RefusedAndBoundedTemplates)
{
    SetUpUI({1024, 768, false, false});
    // Only the second record has a colour index outside the table, yet the first must not be built
    // either.
    const VZ_UI_ItemTemplate badColour[] = {
        {VZ_UI_ItemTemplate::kButton, 0, 0, 0.1f, 0.1f, 0, u"A", 0, 5},
        {VZ_UI_ItemTemplate::kButton, 0, 0, 0.1f, 0.1f, 0, u"B", 0, 12},
        {VZ_UI_ItemTemplate::kEnd, 0, 0, 0, 0, 0, u"", 0, 5},
    };
    // No end record: only the counted records are read.
    const VZ_UI_ItemTemplate unterminated[] = {
        {VZ_UI_ItemTemplate::kButton, 0, 0, 0.1f, 0.1f, 0, u"A", 0, 5},
        {VZ_UI_ItemTemplate::kTickBox, 0, 0, 0.1f, 0.1f, 0, u"B", 0, 5},
    };
    // Type 42 matches no case in CreateTemplateItem. Unlike a bad colour it does not refuse the
    // run: the button after it is still made.
    const VZ_UI_ItemTemplate unknownKind[] = {
        {42, 0, 0, 0.1f, 0.1f, 0, u"A", 0, 5},
        {VZ_UI_ItemTemplate::kButton, 0, 0, 0.1f, 0.1f, 0, u"B", 0, 5},
    };
    // The last number in each template is its record count. A count of 4 with a null list and a
    // count of 100000 must both end with no children, without any record being read past the
    // arrays.
    const struct {
        const char* name;
        VZ_UI_DialogTemplate t;
        size_t children;
    } cases[] = {
        {"colour outside the table", {0, 0, 0.2f, 0.2f, 0, u"", 0, badColour, 3}, 0},
        {"no end record", {0, 0, 0.2f, 0.2f, 0, u"", 0, unterminated, 2}, 2},
        {"count past a missing list", {0, 0, 0.2f, 0.2f, 0, u"", 0, nullptr, 4}, 0},
        {"too many records", {0, 0, 0.2f, 0.2f, 0, u"", 0, unterminated, 100000}, 0},
        {"unknown kind makes nothing", {0, 0, 0.2f, 0.2f, 0, u"", 0, unknownKind, 2}, 1},
    };
    for (const auto& c : cases) {
        VZ_UI_Dialog dialog(c.t);
        EXPECT_EQ(dialog.GetChildCount(), c.children) << c.name;
    }
}

TEST_F(DialogTest, ButtonRowsAndCaptions)
{
    SetUpUI({1024, 768, false, false});
    // 0x30 is kOkButton and kCancelButton together. kKeepY holds y at 200, which the expected row
    // positions rely on.
    VZ_UI_DlgOkCancel both(100.0f, 200.0f, 400.0f, 150.0f, u"", 0x30 | VZ_UI_Dialog::kKeepY);
    ASSERT_NE(both.GetOkButton(), nullptr);
    ASSERT_NE(both.GetCancelButton(), nullptr);
    // At this screen size the margins are 10 and a button is 100 by 24. Cancel starts at 100 + 10
    // = 110, OK at 100 + 400 - 100 - 10 = 390.
    EXPECT_FLOAT_EQ(both.GetCancelButton()->x, 110.0f);
    EXPECT_FLOAT_EQ(both.GetOkButton()->x, 390.0f);
    EXPECT_FLOAT_EQ(both.GetOkButton()->y, 200.0f + 150.0f - 24.0f - 10.0f);
    EXPECT_EQ(both.GetChild(0), both.GetCancelButton()) << "Cancel is added first";

    // kYesNo and kRetry are given without kOkButton or kCancelButton, because they must bring
    // their buttons by themselves. A lone OK button is centred at 100 + 200 - 50 = 250 unless
    // kOkAtRight puts it at 390.
    const struct {
        uint32_t style;
        const char16_t* ok;      // null: no OK button
        const char16_t* cancel;  // null: no Cancel button
        float okX;               // for a lone OK button
    } cases[] = {
        {VZ_UI_Dialog::kYesNo, u"Yes", u"No", 390.0f},
        {VZ_UI_Dialog::kRetry, u"Retry", nullptr, 100.0f + 200.0f - 50.0f},
        {VZ_UI_Dialog::kOkButton | VZ_UI_Dialog::kOkAtRight, u"OK", nullptr, 390.0f},
        {VZ_UI_Dialog::kCancelButton, nullptr, u"Cancel", 0.0f},
        {0, nullptr, nullptr, 0.0f},
    };
    for (const auto& c : cases) {
        VZ_UI_DlgOkCancel dialog(100.0f, 200.0f, 400.0f, 150.0f, u"", c.style | VZ_UI_Dialog::kKeepY);
        if (c.ok == nullptr) {
            EXPECT_EQ(dialog.GetOkButton(), nullptr) << c.style;
        } else {
            // A fatal assertion, since the lines after it use the pointer.
            ASSERT_NE(dialog.GetOkButton(), nullptr) << c.style;
            EXPECT_EQ(std::u16string(dialog.GetOkButton()->GetText()), c.ok);
            EXPECT_FLOAT_EQ(dialog.GetOkButton()->x, c.okX) << c.style;
        }
        if (c.cancel == nullptr) {
            EXPECT_EQ(dialog.GetCancelButton(), nullptr) << c.style;
        } else {
            ASSERT_NE(dialog.GetCancelButton(), nullptr) << c.style;
            EXPECT_EQ(std::u16string(dialog.GetCancelButton()->GetText()), c.cancel);
        }
    }
    // A resize moves the row with the dialog's bottom edge.
    both.VSetSize(0.0f, 300.0f);
    EXPECT_FLOAT_EQ(both.GetOkButton()->y, both.y + 300.0f - 24.0f - 10.0f);
}

TEST_F(DialogTest, DragsOnlyFromAFreshPressOnItsTitleBar)
{
    SetUpUI({1024, 768, false, false});
    VZ_UI_Dialog dialog(0.0f, 0.0f, 300.0f, 200.0f, u"Drag me",
                        VZ_UI_Dialog::kCentreX | VZ_UI_Dialog::kTitleBar | VZ_UI_Dialog::kDraggable);
    GetUIManager().Push(&dialog);
    // The constructor has centred the dialog, so the start is read back and not taken from the
    // zeros passed in: x is (1024 - 300) / 2 = 362.
    const float x0 = dialog.x, y0 = dialog.y, title = dialog.GetTitleBarHeight();
    // A press in the body does not drag.
    MouseFrame(x0 + 50.0f, y0 + 50.0f, true);
    GetUIManager().Update();
    // The mouse moves by (30, 10) with the button still down. The press began in the body, so no
    // drag is running and x must not change.
    MouseFrame(x0 + 80.0f, y0 + 60.0f, true);
    GetUIManager().Update();
    EXPECT_FLOAT_EQ(dialog.x, x0);
    // Releases the button, so that the next frame down is a new press and not the old one carried
    // on.
    MouseFrame(x0 + 80.0f, y0 + 60.0f, false);
    GetUIManager().Update();
    // A press on the title bar does.
    MouseFrame(x0 + 50.0f, y0 - title / 2.0f, true);
    GetUIManager().Update();
    // Moves the mouse by (20, 15) from the press point, which is exactly how far the dialog must
    // follow.
    MouseFrame(x0 + 70.0f, y0 - title / 2.0f + 15.0f, true);
    GetUIManager().Update();
    EXPECT_FLOAT_EQ(dialog.x, x0 + 20.0f);
    EXPECT_FLOAT_EQ(dialog.y, y0 + 15.0f);
    // The mouse goes another 20 to the right in the release frame. Drag clears its flag before it
    // would move, so that distance is not applied.
    MouseFrame(x0 + 90.0f, y0 + 40.0f, false);
    GetUIManager().Update();
    EXPECT_FLOAT_EQ(dialog.x, x0 + 20.0f) << "released: the drag ends";
    // The dialog lives on the stack, so the manager must let go of it before the test returns.
    GetUIManager().Remove(&dialog);
}

TEST_F(DialogTest, TopLevelDialogSwallowsTheMouseOverIt)
{
    SetUpUI({1024, 768, false, false});
    // Made with new and not deleted here, since a top-level dialog belongs to the manager once it
    // is added.
    auto* dialog = new VZ_UI_Dialog(100.0f, 100.0f, 200.0f, 100.0f, 0x10000);
    GetUIManager().AddItem(dialog);
    MoveTo(150.0f, 150.0f);
    EXPECT_EQ(GetUIManager().Update(), 1);
    MoveTo(50.0f, 50.0f);
    EXPECT_EQ(GetUIManager().Update(), 0);
    // With the flag off the dialog reports 0 even under the mouse, so the input is left for
    // whatever else wants it.
    dialog->swallowClicks = 0;
    MoveTo(150.0f, 150.0f);
    EXPECT_EQ(GetUIManager().Update(), 0);
}

TEST_F(DialogTest, ItemBaseHandlesAndHitTests)
{
    SetUpUI({1024, 768, false, false});
    // A plain dialog stands in for the item base class. It covers x 100 to 150 and y 100 to 140,
    // with kKeepY holding y.
    VZ_UI_Dialog item(100.0f, 100.0f, 50.0f, 40.0f, 0x10000);
    EXPECT_EQ(item.state, VZ_UI_Item::kVisible | VZ_UI_Item::kEnabled);
    int handle = -1;
    // The handles are hit from just outside the edges, here by 2 or 3 pixels; the point well
    // inside gives none.
    const struct {
        float x, y;
        int handle;
    } cases[] = {{97, 97, VZ_UI_Item::kTopLeft},
                 {125, 97, VZ_UI_Item::kTop},
                 {152, 120, VZ_UI_Item::kRight},
                 {125, 120, VZ_UI_Item::kNoHandle},
                 {152, 142, VZ_UI_Item::kBottomRight}};
    for (const auto& c : cases) {
        MoveTo(c.x, c.y);
        item.VGetResizeHandle(&handle);
        EXPECT_EQ(handle, c.handle) << c.x << ", " << c.y;
    }
    MoveTo(150.0f, 140.0f);
    EXPECT_EQ(item.VHitTest(), 1) << "the right and bottom edges count as inside";
    VZ_UI_StaticText narrow(0, 0, 10, 10, u"", 0, 0);
    // The left edge is pulled 20 to the right on an item only 10 wide. The edge follows the whole
    // way to x = 20, and the width stops at 0 and does not become -10.
    const float delta[2] = {20.0f, 0.0f};
    narrow.VResizeByHandle(VZ_UI_Item::kLeft, delta);
    EXPECT_FLOAT_EQ(narrow.x, 20.0f);
    EXPECT_FLOAT_EQ(narrow.w, 0.0f);
}

}  // namespace
}  // namespace VZR
