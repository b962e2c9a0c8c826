// The game skin's hooks draw the game's look: rounded black-outlined wells, a black selection
// bar, bordered edit boxes and the white rings of a hot box, a toggle row's tick and open
// submenu, the scroll arrows' outlined glyphs, checked quad by quad (rectangle, layer, colour)
// on a 1024 x 768 screen, where the border is 10 pixels and the inset 2.
#include "ui/widgets/VZ_UI_GameSkin.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinDrawing.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuDescription.h"
#include "ui/widgets/VZ_UI_MenuItem.h"
#include "ui/widgets/VZ_UI_ScrollBar.h"
#include "ui/widgets/VZ_UI_ScrollModel.h"
#include "ui/widgets/VZ_UI_StickyButton.h"
#include "ui/widgets/VZ_UI_TickItemButton.h"

namespace VZR {
namespace {

using namespace SkinColours;

// Left, top, width and height in pixels; the scroll arrow test also uses it for four insets, read
// as left, top, right and bottom.
struct Rect {
    float x, y, w, h;
};

// One quad a draw must have queued. layerOffset is added to the layer the widget was drawn on and
// may be negative; what names the case in a failure message.
struct Expected {
    const char* what;
    Rect rect;
    int layerOffset;
    DWORD colour;
};

// Searches the quad queue after a draw. Order in the queue is not looked at: what lies in front is
// checked through layers, where the lower number is nearer the viewer.
class GameSkinTest : public UITest::UIFixture {
protected:
    // The expected numbers below hold for this screen size only, such as the edit box's least
    // height of 768 / 32 = 24.
    void SetUp() override { SetUpUI({1024, 768, true, true}); }

    // The queued quad of that layer, colour and rectangle, if any.
    static bool Queued(const Rect& r, int layer, DWORD colour)
    {
        // The queue has no count here: the walk ends at the first index that gives null.
        for (int i = 0; const VZ_Quad2D* q = VZ_Rendering::GetQueuedQuad(i); ++i) {
            // Corner 0 stands for the whole quad, so a shaded quad would match by its first corner
            // alone.
            if (q->iLayer != layer || q->adwColours[0] != colour) continue;
            const float x = q->axCorners[0].x, y = q->axCorners[0].y;
            // Corner 2 is diagonally opposite corner 0, so their difference is the size.
            const float w = q->axCorners[2].x - x, h = q->axCorners[2].y - y;
            // A hundredth of a pixel absorbs float rounding and still tells a half-pixel shift
            // apart.
            if (std::abs(x - r.x) < 0.01f && std::abs(y - r.y) < 0.01f && std::abs(w - r.w) < 0.01f &&
                std::abs(h - r.h) < 0.01f)
                return true;
        }
        return false;
    }

    static void ExpectQuads(const Expected* cases, size_t count, int layer)
    {
        // The expectations are not fatal, so one run reports each missing quad by name.
        for (size_t n = 0; n < count; ++n) {
            const Expected& c = cases[n];
            EXPECT_TRUE(Queued(c.rect, layer + c.layerOffset, c.colour))
                << c.what << ": (" << c.rect.x << ", " << c.rect.y << ", " << c.rect.w << ", " << c.rect.h
                << ") on layer +" << c.layerOffset;
        }
    }
};

constexpr int kLayer = 20;

// The wells are looked up by their centre pieces. The list's 200 x 300 less the border of 10 on
// each side gives 180 x 280 at (110, 110); the inner well starts 2 further in, so its centre is
// 176 x 276 at (112, 112).
TEST_F(GameSkinTest, ListBoxIsABorderedWellWithABlackSelectionBar)
{
    VZ_UI_ListBox list(100.0f, 100.0f, 200.0f, 300.0f, nullptr, 0, nullptr);
    for (int i = 0; i < 6; ++i) list.AddRow(u"Row");
    // A middle row lies clear of the well's rounded corners, so its bar is one plain rectangle.
    VZ_UI_ListBoxElement* middle = list.GetRow(2);
    list.Select(middle);
    // Empties the queue, so that what is found afterwards comes from this draw.
    VZ_Rendering::FlushQuads();
    list.VDraw(0, kLayer);
    const float rh = middle->VGetHeight();
    // Two rows stand above row 2 and nothing is scrolled, so its top is the margin plus two row
    // heights.
    const float rowY = 100.0f + list.MarginY() + 2.0f * rh;
    const Expected cases[] = {
        {"outer well's centre", {110, 110, 180, 280}, 4, kBlack},
        {"inner well's centre", {112, 112, 176, 276}, 3, kMid},
        {"selection bar", {101, rowY, 198, rh}, 2, kBlack},
    };
    ExpectQuads(cases, std::size(cases), kLayer);
    VZ_Rendering::FlushQuads();
}

// Lighting depends on the mouse's height in the list and not on the width of the text; the list
// must also be drawn active, or no row counts as hot.
TEST_F(GameSkinTest, ARowUnderTheMouseIsLitAcrossTheListsWidth)
{
    VZ_UI_ListBox list(100.0f, 100.0f, 200.0f, 300.0f, nullptr, 0, nullptr);
    VZ_UI_ListBoxElement* row = list.AddRow(u"A");
    const float rh = row->VGetHeight(), rowY = 100.0f + list.MarginY();
    // Row text is told from the rest by its layer, one above the list's, and then by colour.
    auto textColoured = [](DWORD colour) {
        for (int i = 0; const VZ_Quad2D* q = VZ_Rendering::GetQueuedQuad(i); ++i)
            if (q->iLayer == kLayer + 1 && q->adwColours[0] == colour) return true;
        return false;
    };
    // Past the end of the short text, still on the row's line.
    MoveTo(250.0f, rowY + rh / 2.0f);
    VZ_Rendering::FlushQuads();
    list.VDraw(1, kLayer);
    EXPECT_TRUE(textColoured(kWhite)) << "the row under the mouse is lit";
    EXPECT_FALSE(textColoured(kBlack));
    // Three row heights further down there is no row, as the list holds a single one.
    MoveTo(250.0f, rowY + 3.0f * rh);
    VZ_Rendering::FlushQuads();
    list.VDraw(1, kLayer);
    EXPECT_TRUE(textColoured(kBlack)) << "below the row: not lit";
    VZ_Rendering::FlushQuads();
}

TEST_F(GameSkinTest, EditBoxIsABorderedBoxAtLeastAThirtySecondOfTheScreenHigh)
{
    WCHAR text[32] = u"Ann";
    // Each style is paired with the inner colour it should give: the read-only box is the lighter
    // one.
    for (const auto& [style, inner] :
         {std::pair(0u, kMid), std::pair(static_cast<uint32_t>(VZ_UI_EditBox::kReadOnly), kLight)}) {
        // The middle of a 16 high box at 200 is 208, so a height of 24 starts at 208 - 12 = 196.
        // The inner box loses 2 on each side: 146 x 20 at (302, 198).
        VZ_UI_EditBox box(300.0f, 200.0f, 150.0f, 16.0f, text, 32, kBlack, style, nullptr, nullptr, 0);
        VZ_Rendering::FlushQuads();
        box.VDraw(1, kLayer);
        // 16 pixels is below 768 / 32 = 24: drawn 24 high about the same middle.
        const Expected cases[] = {
            {"outer", {300, 196, 150, 24}, 3, kBlack},
            {"inner", {302, 198, 146, 20}, 2, inner},
        };
        ExpectQuads(cases, std::size(cases), kLayer);
    }
    VZ_Rendering::FlushQuads();
}

TEST_F(GameSkinTest, StickyButtonAndPictureButtonShowTheirStateAndGlow)
{
    // The button is given the address of its state, so it is already in when first drawn. Its
    // border of 10 leaves a centre of 100 x 20, and the inset of 2 makes that 96 x 16.
    int on = 1;
    VZ_UI_StickyButton sticky(100.0f, 500.0f, 120.0f, 40.0f, u"Sky", 0, &on);
    VZ_Rendering::FlushQuads();
    sticky.VDraw(0, kLayer);
    const Expected stickyCases[] = {
        {"lit border's centre", {110, 510, 100, 20}, 5, kWhite},
        {"lit inner centre", {112, 512, 96, 16}, 4, kMid},
    };
    ExpectQuads(stickyCases, std::size(stickyCases), kLayer);

    int ticked = 1;
    // The rings spread outward from the 64 x 48 frame: the first is 2 pixels out on each side, 68
    // x 52, the last 10 pixels out, 84 x 68, and nearly transparent.
    VZ_UI_TickItemButton picture(400.0f, 500.0f, 64.0f, 48.0f, 0.0f, 0.0f, 1.0f, 1.0f, nullptr, &ticked, 0);
    VZ_Rendering::FlushQuads();
    picture.VDraw(0, kLayer);
    const Expected pictureCases[] = {
        {"frame", {400, 500, 64, 48}, 4, kBlack},
        {"frame's inside", {402, 502, 60, 44}, 3, kLight},
        {"first ring", {398, 498, 68, 52}, 5, 0xFFFFFFFFu},
        {"last ring", {390, 490, 84, 68}, 5, 0x03FFFFFFu},
        {"picture, lit while ticked", {402, 502, 60, 44}, 0, kWhite},
    };
    ExpectQuads(pictureCases, std::size(pictureCases), kLayer);
    // The button reads the variable through its pointer, so the next draw shows the change without
    // a call to the button.
    ticked = 0;
    VZ_Rendering::FlushQuads();
    picture.VDraw(0, kLayer);
    const Expected unticked[] = {{"picture, dimmed", {402, 502, 60, 44}, 0, 0xFF606060u}};
    ExpectQuads(unticked, std::size(unticked), kLayer);
    EXPECT_FALSE(Queued({398, 498, 68, 52}, kLayer + 5, 0xFFFFFFFFu)) << "no rings when neither hot nor ticked";
    VZ_Rendering::FlushQuads();
}

TEST_F(GameSkinTest, ATickedToggleRowShowsAnOutlinedTickAndItsOpenSubmenu)
{
    const VZ_UI_MenuRowDescription description = {VZ_UI_MenuRowDescription::kToggle, 0, u"Ball Trail", 0, 7};
    VZ_UI_Menu menu(100.0f, 100.0f, nullptr, 0);
    auto* toggle = new VZ_UI_MenuItem_Toggle(description);
    menu.AddItem(toggle);
    auto* submenu = new VZ_UI_Menu(0.0f, 0.0f, nullptr, 0);
    auto* subrow = new VZ_UI_MenuItem(u"Colour", nullptr, 0, 8, nullptr);
    submenu->AddItem(subrow);
    toggle->VAttachSubmenu(submenu, VZ_UI_MenuItem::kAttachRight);
    toggle->PlaceSubmenu();
    toggle->own = 1;
    // Opened by hand, with no mouse involved; the toggle row's own draw then has to draw the
    // submenu as well.
    submenu->SetVisible(true);
    subrow->SetVisible(true);
    VZ_Rendering::FlushQuads();
    toggle->VDraw(0, kLayer);

    // The tick: 0.9 of the row high at its own aspect, at (x + 1.6, y - 1.5), black, then the
    // same quad less the inset on every side in white in front of it.
    const VZ_UI_SkinSprite& tick = VZ_UI_Skin::Sprite(VZ_UI_Skin::kTick);
    // The width follows from the sprite's proportions, so a change of the tick picture does not
    // break the test.
    const float th = 0.9f * toggle->h, tw = th * static_cast<float>(tick.width) / static_cast<float>(tick.height);
    // On this screen the offsets come to 1.6 pixels right and 1.5 up.
    const float tx = toggle->x + 1024.0f * 0.0015625f, ty = toggle->y - 768.0f / 512.0f;
    // Half the height is cut to a whole pixel and then doubled: a row 25 high would have caps 12
    // wide and 24 high.
    const float sh = 2.0f * std::trunc(subrow->h / 2.0f);
    const Expected cases[] = {
        {"tick", {tx, ty, tw, th}, 2, kBlack},
        {"tick's white", {tx + 2, ty + 2, tw - 4, th - 4}, 1, kWhite},
        {"submenu row's left cap", {subrow->x, subrow->y, std::trunc(subrow->h / 2.0f), sh}, 7, kBlack},
    };
    ExpectQuads(cases, std::size(cases), kLayer);

    // The submenu stays visible; only the tick has to go.
    toggle->own = 0;
    VZ_Rendering::FlushQuads();
    toggle->VDraw(0, kLayer);
    EXPECT_FALSE(Queued({tx, ty, tw, th}, kLayer + 2, kBlack)) << "no tick while unticked";
    VZ_Rendering::FlushQuads();
}

TEST_F(GameSkinTest, ScrollArrowGlyphsAreInsetLessTowardTheMiddleOfTheBar)
{
    // 600 units of content on a page of 200 leave something to scroll.
    VZ_UI_ScrollModel model;
    model.total = 600;
    model.page = 200;
    const float factor = 0.02f;  // arrows 20.48 pixels long
    const float i = 2.0f;
    // The back arrow's glyph: a square of 0.65 of the bar's thickness (or of the arrow's length)
    // centred in the arrow, black, then white inset by i, by i / 2 on the side toward the middle.
    struct Case {
        const char* what;
        Rect bar;
        uint32_t style;
        Rect inset;  // left, top, right, bottom
    };
    const Case cases[] = {
        {"vertical: half the inset at the up glyph's bottom", {300.0f, 100.0f, 22.0f, 240.0f}, 0, {i, i, i, i / 2}},
        {"horizontal: half the inset at the left glyph's right",
         {100.0f, 500.0f, 240.0f, 22.0f},
         VZ_UI_ScrollBar::kHorizontal,
         {i, i, i / 2, i}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VZ_UI_ScrollBar bar(c.bar.x, c.bar.y, c.bar.w, c.bar.h, &model, c.style);
        const bool across = bar.IsHorizontal();
        // Thickness is read back from the bar, which may set its own when made. With 22, half is
        // 11, the arrow is 20.48 + 11 = 31.48 long, and the glyph's side is the smaller of 14.3
        // and 20.46, so 14.3.
        const float half = std::trunc((across ? bar.h : bar.w) / 2.0f), length = 1024.0f * factor + half;
        const float side = std::min(0.65f * 2.0f * half, 0.65f * length);
        const float cx = across ? bar.x + length / 2.0f : bar.x + half;
        const float cy = across ? bar.y + half : bar.y + length / 2.0f;
        const Rect glyph = {cx - side / 2.0f, cy - side / 2.0f, side, side};
        // With that side, the vertical bar's white is 14.3 - 4 = 10.3 wide and 14.3 - 3 = 11.3
        // high.
        const Rect white = {glyph.x + c.inset.x, glyph.y + c.inset.y, side - c.inset.x - c.inset.w,
                            side - c.inset.y - c.inset.h};
        VZ_Rendering::FlushQuads();
        // The hook is called directly, which lets the test choose the arrow factor. The white lies
        // one layer below the black in number, hence in front of it.
        gameSkin.VDrawUIScrollBar(bar, factor, 0, kLayer);
        const Expected quads[] = {{"glyph", glyph, 0, kBlack}, {"glyph's white", white, -1, kWhite}};
        ExpectQuads(quads, std::size(quads), kLayer);
    }
    VZ_Rendering::FlushQuads();
}

}  // namespace
}  // namespace VZR
