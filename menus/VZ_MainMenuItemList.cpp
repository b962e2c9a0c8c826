/*
 * Runs a menu list drawn as capsule rows, from a table of items to the handler call when a row is
 * chosen. SetTable builds the rows and Layout places them; HandleInput then tracks hover and
 * presses, while Draw advances the appear timers and paints. Tick moves the list through
 * appearing, shown, leaving and gone, and that state decides whether input and drawing do
 * anything. Layout must follow SetTable before rows can be hit or drawn in place.
 */
#include "menus/VZ_MainMenuItemList.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Language.h"
#include "foundation/VZ_SoundEffectTable.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"

namespace VZR {

namespace {

constexpr DWORD kOutline = 0xff000000u;
constexpr DWORD kPressedOutline = 0xffc0c0c0u;
constexpr DWORD kHotOutline = 0xffffffffu;
constexpr DWORD kInsetDark = 0xff404040u;
constexpr DWORD kInsetLight = 0xffc0c0c0u;
constexpr DWORD kLabel = 0xff000000u;
constexpr DWORD kPressedLabel = 0xffc0c0c0u;
constexpr DWORD kDisabledLabel = 0xff404040u;
constexpr int kGlowPasses = 5;

const WCHAR* Label(const VZ_MainMenuRow& row)
{
    return GetUIString(static_cast<DWORD>(row.item->textId));
}

int MenuFont()
{
    return VZ_UI_Skin::Get().menuFont;
}

// Caps and middle of a capsule of total width w (at least the two caps).
void DrawCapsule(float x, float y, float w, float h, DWORD colour, int layer)
{
    // For w 100 and h 40 the caps are 20 wide and the body 60. For w 30 the body is skipped and
    // the right cap starts at x + 20, so the capsule is never narrower than its two caps.
    const float c = UI::Trunc(h / 2.0f);
    DrawUISprite(VZ_UI_Skin::kCapsuleLeft, x, y, c, h, colour, layer);
    if (w > 2.0f * c) DrawUISprite(VZ_UI_Skin::kCapsuleBody, x + c, y, w - 2.0f * c, h, colour, layer);
    DrawUISprite(VZ_UI_Skin::kCapsuleRight, x + std::max(w - c, c), y, c, h, colour, layer);
}

DWORD WithAlpha(DWORD colour, float alpha)
{
    // Adding 0.5 rounds to the nearest step before the cast cuts the fraction: alpha 0.5 gives
    // 128. The clamp keeps the value within one byte.
    const DWORD a = static_cast<DWORD>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    return (colour & 0x00ffffffu) | (a << 24);
}

}  // namespace

void VZ_MainMenuItemList::SetTable(const VZ_MainMenuItem* table, VZ_MainMenuPage page, Handler rowHandler,
                                   void* userValue, int listKind)
{
    m_pxTable = table;
    m_ePage = page;
    handler = rowHandler;
    user = userValue;
    kind = listKind;
    labelScale = 1.0f;
    m_iHover = -1;
    // Lets HandleInput notice that a handler replaced the table while it was walking the old rows.
    ++m_iGeneration;
    m_axRows.clear();
    // An entry of type 0 ends the table, and a null table gives an empty list. Rows keep pointers
    // into the table, so it must outlive them.
    for (const VZ_MainMenuItem* item = table; item != nullptr && item->type != 0; ++item) {
        VZ_MainMenuRow row;
        row.item = item;
        m_axRows.push_back(row);
    }
}

bool VZ_MainMenuItemList::IsRowShown(const VZ_MainMenuRow& row) const
{
    // The callback is asked anew on each call, so a row can appear or vanish between frames
    // without SetTable.
    return row.item->visible == nullptr || row.item->visible(user) != 0;
}

VZ_MainMenuRow* VZ_MainMenuItemList::FindCommand(int commandId)
{
    // Hidden rows are found too. The returned pointer is good only until the next SetTable, which
    // clears the rows.
    for (VZ_MainMenuRow& row : m_axRows)
        if (row.item->commandId == commandId) return &row;
    return nullptr;
}

float VZ_MainMenuItemList::LabelWidth(const VZ_MainMenuRow& row) const
{
    const float sw = UI::ScreenWidth();
    // Reads row.h for the cap size, so the height must be set before the width is asked for.
    return VZ_Rendering::GetTextWidth(Label(row), MenuFont(), 1.0f, 0.0f) +
           2.0f * (0.0078125f * sw + 0.003125f * sw + UI::Trunc(row.h / 2.0f));
}

void VZ_MainMenuItemList::Layout(float sw, float sh)
{
    if (kind == kBar) {
        bool first = true;
        float right = 0.0f, top = 0.88f * sh;
        for (VZ_MainMenuRow& row : m_axRows) {
            if (!IsRowShown(row)) continue;
            row.h = 0.04f * sh;
            row.w = LabelWidth(row);
            if (first) {
                row.x = sw - row.w - 0.01f * sw;
                row.y = top;
                first = false;
            } else {
                top += 0.05f * sh;
                // The right edge of each shown row lies 0.0390625 of the screen width left of the
                // one before, whatever their widths. At 1280 by 720 that is 50 pixels left and 36
                // down per row.
                row.x = right - 0.0390625f * sw - row.w;
                row.y = top;
            }
            right = row.x + row.w;
        }
        return;
    }
    float x = 0.45f * sw, y = 0.55f * sh, widest = 0.0f;
    for (VZ_MainMenuRow& row : m_axRows) {
        // A hidden row takes no slot, so the next shown row closes the gap.
        if (!IsRowShown(row)) continue;
        row.w = 0.15625f * sw;
        row.h = 0.05f * sh;
        row.x = x;
        row.y = y;
        x += 0.02f * sw;
        y += 0.06f * sh;
    }
    // The column shares one width, that of its widest label. Hidden rows are measured as well,
    // unlike in the bar layout.
    for (VZ_MainMenuRow& row : m_axRows) {
        row.w = LabelWidth(row);
        widest = std::max(widest, row.w);
    }
    for (VZ_MainMenuRow& row : m_axRows) row.w = widest;
}

void VZ_MainMenuItemList::ResetAppearTimers()
{
    float timer = 0.0f;
    for (VZ_MainMenuRow& row : m_axRows) {
        // Timers start at 0, then one stagger below, then two, and a row stays closed until its
        // own passes zero. Hidden rows use up a step too.
        row.appearTimer = timer;
        timer -= kAppearStagger;
    }
}

void VZ_MainMenuItemList::ClearChosen()
{
    for (VZ_MainMenuRow& row : m_axRows) row.flags &= ~VZ_MainMenuRow::kChosen;
}

void VZ_MainMenuItemList::Tick()
{
    // The else chain allows one change per call, so a list that has just become shown keeps its
    // chosen flags until the next Tick.
    if (state == kAppearing) state = kShown;
    else if (state == kShown) ClearChosen();
    else if (state == kLeaving) state = kGone;
}

bool VZ_MainMenuItemList::HandleInput(const Mouse& mouse)
{
    if (state != kAppearing && state != kShown) return false;
    bool took = false;
    int hover = -1;
    for (size_t i = 0; i < m_axRows.size(); ++i) {
        VZ_MainMenuRow& row = m_axRows[i];
        if (!IsRowShown(row)) continue;
        const bool inside =
            mouse.x >= row.x && mouse.x <= row.x + row.w && mouse.y >= row.y && mouse.y <= row.y + row.h;
        // Where rows overlap, the first in table order gets the hover.
        if (inside && hover < 0) hover = static_cast<int>(i);
        if ((row.flags & VZ_MainMenuRow::kPressed) != 0) {
            // Once pressed, a row waits for the release wherever the pointer is by then.
            if (!mouse.released) continue;
            row.flags = (row.flags & ~VZ_MainMenuRow::kPressed) | VZ_MainMenuRow::kChosen;
            took = true;
            // Copied before the call because SetTable inside the handler clears m_axRows and
            // leaves the row reference dangling. After such a change neither row nor the loop may
            // go on.
            const int generation = m_iGeneration;
            const int kept = handler != nullptr ? handler(row, user) : 0;
            // The handler may have given this list another table: its rows are new.
            if (generation != m_iGeneration) return true;
            // A handler that returns non-zero keeps the row marked chosen, until ClearChosen or a
            // Tick in the shown state.
            if (kept == 0) row.flags &= ~VZ_MainMenuRow::kChosen;
        } else if (inside && (row.flags & VZ_MainMenuRow::kDisabled) == 0 && mouse.pressed) {
            row.flags |= VZ_MainMenuRow::kPressed;
            took = true;
        }
    }
    // Acting only on a change plays the sound once per entry, not every frame. A disabled row
    // still becomes the hovered one, but silently.
    if (hover != m_iHover) {
        m_iHover = hover;
        if (hover >= 0 && (m_axRows[static_cast<size_t>(hover)].flags & VZ_MainMenuRow::kDisabled) == 0) {
            ++m_iHoverSounds;
            VZ_SoundEffectTable::Play(kHoverSound, 0, 1.0f);
        }
    }
    return took;
}

void VZ_MainMenuItemList::Draw(const DrawContext& context)
{
    if (state < kAppearing || state > kLeaving) return;
    const bool canHighlight = context.active && (state == kAppearing || state == kShown);
    for (size_t i = 0; i < m_axRows.size(); ++i) {
        VZ_MainMenuRow& row = m_axRows[i];
        if (!IsRowShown(row)) continue;
        // Time is added only for rows that are drawn, so a hidden row's growth waits until it is
        // shown.
        row.appearTimer += context.frameTime;
        DrawRow(row, canHighlight && static_cast<int>(i) == m_iHover, context);
    }
}

void VZ_MainMenuItemList::DrawRow(const VZ_MainMenuRow& row, bool highlighted, const DrawContext& context)
{
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    const int layer = context.layer;
    const float p = std::clamp(row.appearTimer, 0.0f, kAppearSeconds) * (1.0f / kAppearSeconds);
    const bool disabled = (row.flags & VZ_MainMenuRow::kDisabled) != 0;
    const bool pressed = (row.flags & VZ_MainMenuRow::kPressed) != 0;
    const float c = UI::Trunc(row.h / 2.0f);
    // The caps stay whole and only the middle grows: with w 200, h 40 and p 0.5 the width is 40 +
    // 160 * 0.5 = 120.
    const float width = 2.0f * c + (row.w - 2.0f * c) * p;

    // 3. The body, with a glow while hot and fully grown.
    if (!highlighted || disabled) {
        DrawCapsule(row.x, row.y, width, row.h, kOutline, layer + 7);
    } else {
        const DWORD colour = pressed ? kPressedOutline : kHotOutline;
        const int passes = p > 0.9f ? kGlowPasses : 1;
        float alpha = 1.0f;
        for (int pass = 0; pass < passes; ++pass) {
            // Each pass spreads 2 pixels further on every side at a third of the previous alpha:
            // 1, 1/3, 1/9 and so on, out to 8 pixels on the fifth.
            const float grow = 2.0f * static_cast<float>(pass);
            DrawCapsule(row.x - grow, row.y - grow, width + 2.0f * grow, row.h + 2.0f * grow, WithAlpha(colour, alpha),
                        layer + 7);
            alpha /= 3.0f;
        }
    }

    // 4. The inset: a dark tab at the left, the rest light.
    const float b = UI::Trunc(0.0025f * sh + 0.5f);
    const float ix = row.x + b, iy = row.y + b, ih = row.h - 2.0f * b, iw = width - 2.0f * b;
    const float ic = UI::Trunc(ih / 2.0f);
    // A closed row has no room for the inset. With h 40 and b 2, both iw and ih are 36 and ic is
    // 18, so the test fails until the row grows.
    if (iw > 2.0f * ic && ih > 0.0f) {
        // The dark tab is cut to the space between the caps, which keeps the light part's width
        // from going negative early in the growth.
        const float tab = std::min(0.0078125f * sw, iw - 2.0f * ic);
        DrawUISprite(VZ_UI_Skin::kCapsuleLeft, ix, iy, ic, ih, kInsetDark, layer + 6);
        DrawUISprite(VZ_UI_Skin::kCapsuleBody, ix + ic, iy, tab, ih, kInsetDark, layer + 6);
        DrawUISprite(VZ_UI_Skin::kCapsuleBody, ix + ic + tab, iy, iw - 2.0f * ic - tab, ih, kInsetLight, layer + 6);
        DrawUISprite(VZ_UI_Skin::kCapsuleRight, ix + iw - ic, iy, ic, ih, kInsetLight, layer + 6);
    }

    // 5. The label, clipped to the grown row.
    const WCHAR* label = Label(row);
    const float left = row.x + c + 0.00375f * sw;
    // Measured from the full row.w, not the grown width, so the text keeps its size while the row
    // opens. Text wider than this is shrunk: 120 into 90 gives a scale of 0.75.
    const float space = row.w - c - 0.00375f * sw - c;
    const float labelWidth = VZ_Rendering::GetTextWidth(label, MenuFont(), 1.0f, 0.0f);
    labelScale = labelWidth > space && labelWidth > 0.0f ? space / labelWidth : 1.0f;
    const DWORD labelColour = disabled ? kDisabledLabel : (pressed ? kPressedLabel : kLabel);
    // Clipping to the grown width uncovers the label as the row opens; it must be cleared
    // afterwards or later drawing would be cut to this row.
    VZ_Rendering::SetClipRect(row.x, row.y, width, row.h);
    VZ_Rendering::DrawText(nullptr, left, row.y + row.h / 2.0f, labelColour, VZ_TextRecord::kVCentred, label, layer + 1,
                           0xffffffffu, MenuFont(), labelScale, labelScale);
    VZ_Rendering::ClearClip();
}

}  // namespace VZR
