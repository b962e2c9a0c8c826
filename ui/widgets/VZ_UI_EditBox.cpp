/*
 * Turns key events and typed characters into edits of the creator's buffer and shows the result.
 * The hooks carry the box as their context, so two plain functions can forward into OnKey and
 * OnCharacter, which write to the buffer as the input arrives, between frames. OnKey also leaves
 * flags behind, and the next VHandleKeys collects them and runs the Return callback. VUpdate moves
 * the focus when the mouse button is released. VDraw advances the caret and builds the shown text
 * afresh, so stars, shortened paths and the caret never enter the buffer.
 */
#include "ui/widgets/VZ_UI_EditBox.h"

#include <algorithm>
#include <cwctype>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Input.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_LayoutReader.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"

namespace VZR {

namespace {

// Backspace, Return and Escape have the same values as key codes and as control characters, so
// OnKey and OnCharacter can share these.
constexpr unsigned kKeyBack = 0x08, kKeyReturn = 0x0D, kKeyEscape = 0x1B;

// The context is the box TakeInput registered. The cast stays valid because the destructor clears
// a hook that still points at its box.
void KeyReceiver(UINT key, bool down, void* context)
{
    static_cast<VZ_UI_EditBox*>(context)->OnKey(key, down);
}

LRESULT CharacterReceiver(WPARAM character, LPARAM, void* context)
{
    static_cast<VZ_UI_EditBox*>(context)->OnCharacter(static_cast<WCHAR>(character));
    return 0;
}

// The character a key gives in a numeric box: digits (main row and keypad), minus and point.
WCHAR NumericCharacter(unsigned key)
{
    if (key >= '0' && key <= '9') return static_cast<WCHAR>(key);
    // Keypad digits have consecutive codes: 0x65 - 0x60 = 5 gives '5'.
    if (key >= 0x60 && key <= 0x69) return static_cast<WCHAR>(u'0' + (key - 0x60));
    if (key == 0xBD || key == 0x6D) return u'-';
    if (key == 0xBE || key == 0x6E) return u'.';
    return 0;
}

WCHAR ToUpper(WCHAR c)
{
    return static_cast<WCHAR>(std::towupper(static_cast<wint_t>(c)));
}

}  // namespace

VZ_UI_EditBox::VZ_UI_EditBox(float px, float py, float pw, float ph, WCHAR* text, int size, DWORD colour,
                             uint32_t boxStyle, VZ_UI_Callback fn, void* data, int argument)
    : buffer(text), capacity(text != nullptr ? size : 0), textColour(colour)
{
    x = px;
    y = py;
    w = pw;
    h = ph;
    style = boxStyle;
    callback.Set(fn, data, argument);
    font = (style & kSmallFont) != 0 ? VZ_Rendering::GetSecondDefaultFont() : VZ_Rendering::GetDefaultFont();
    // The newest box built with either style takes the hooks from the one before. In a constructor
    // this class's VSetFocus runs, even if a derived class overrides it.
    if ((style & (kTakeFocus | kKeepFocus)) != 0) {
        TakeInput();
        VSetFocus(1);
    }
}

VZ_UI_EditBox::VZ_UI_EditBox() : font(VZ_Rendering::GetDefaultFont()) {}

// Each hook is cleared only if it still names this box; one that another box has since taken stays
// with that box.
VZ_UI_EditBox::~VZ_UI_EditBox()
{
    if (GetTextInputContext() == this) SetTextInputHook(nullptr, nullptr);
    if (GetKeyInputContext() == this) SetKeyInputHook(nullptr, nullptr);
}

void VZ_UI_EditBox::TakeInput()
{
    SetTextInputHook(CharacterReceiver, this);
    SetKeyInputHook(KeyReceiver, this);
    receiving = 1;
}

// Sets the focus bit only. The hooks are a separate state, which HoldInput brings into line for a
// focused box.
void VZ_UI_EditBox::VSetFocus(int on)
{
    state = on != 0 ? state | kFocus : state & ~kFocus;
}

void VZ_UI_EditBox::VResizeByHandle(int handle, const float delta[2])
{
    VZ_UI_Item::VResizeByHandle(handle, delta);
    // The minimum is one line of the default font, also for a box that uses the small one.
    h = std::max(h, GetFontLineHeight(VZ_Rendering::GetDefaultFont()));
}

void VZ_UI_EditBox::VSetCallback(VZ_UI_Callback fn, void* data, int argument)
{
    callback.Set(fn, data, argument);
}

void VZ_UI_EditBox::VToTemplate(VZ_UI_ItemTemplate& out, const float origin[2]) const
{
    VZ_UI_Item::VToTemplate(out, origin);
    out.type = VZ_UI_ItemTemplate::kEditBox;
}

VZ_UI_Item* VZ_UI_EditBox::VClone() const
{
    // Buffer and callback stay empty, so two boxes never edit the same text. The default
    // constructor takes no input either, whatever style is copied afterwards.
    auto* copy = new VZ_UI_EditBox();
    copy->x = x;
    copy->y = y;
    copy->w = w;
    copy->h = h;
    copy->style = style;
    copy->font = font;
    return copy;
}

size_t VZ_UI_EditBox::Length() const
{
    if (buffer == nullptr) return 0;
    // The bound on capacity keeps an unterminated buffer from being read past its end; Full then
    // reports it as full.
    size_t n = 0;
    while (static_cast<int>(n) < capacity && buffer[n] != 0) ++n;
    return n;
}

void VZ_UI_EditBox::Append(WCHAR c)
{
    // Full leaves room for the terminator: with capacity 16 the last character accepted goes to
    // index 14 and the 0 to index 15.
    if (Full()) return;
    const size_t n = Length();
    buffer[n] = c;
    buffer[n + 1] = 0;
}

void VZ_UI_EditBox::OnKey(unsigned key, bool down)
{
    if (buffer == nullptr || capacity <= 0 || !down) return;
    // Handled before the Full test, so that a full box can still be shortened.
    if (key == kKeyBack) {
        const size_t n = Length();
        // A leading tab marks a password that one Backspace erases whole instead of by its last
        // character.
        if ((style & kPassword) != 0 && buffer[0] == u'\t') {
            buffer[0] = 0;
            changed = 1;
        } else if (n > 0) {
            buffer[n - 1] = 0;
            changed = 1;
        }
        return;
    }
    // Noted before the Full test, so Return still reaches the callback when no more text fits.
    if (key == kKeyReturn) returnPressed = 1;
    if (Full()) return;
    if (key == kKeyReturn) {
        if ((style & kNoReturnBreak) != 0 || callback.fn != nullptr) return;
        if ((style & kMultiLine) != 0) {
            Append(u'\n');
            changed = 1;
        }
    } else if ((style & kNumeric) != 0) {
        if (const WCHAR c = NumericCharacter(key)) Append(c);
        changed = 1;
    }
    if ((style & kMultiLine) != 0) WrapLastLine();
}

void VZ_UI_EditBox::OnCharacter(WCHAR c)
{
    // These arrive as key events too; appending them here would put control characters into the
    // text.
    if (c == kKeyBack || c == kKeyReturn || c == kKeyEscape) return;
    if (buffer == nullptr || Full() || (style & kNumeric) != 0) return;
    Append(c == u'\n' && (style & kMultiLine) != 0 ? u'\n' : c);
    // The whole buffer is converted, including text that was there before. Append has just written
    // the terminator the loop stops at.
    if ((style & kUpperCase) != 0)
        for (WCHAR* p = buffer; *p != 0; ++p) *p = ToUpper(*p);
    if ((style & kMultiLine) != 0) WrapLastLine();
}

// Breaks the last line once, at the last space that fits. The space is overwritten by the line
// break, so the length stays the same and no capacity check is needed.
void VZ_UI_EditBox::WrapLastLine()
{
    const float limit = w - rightMargin;
    if (VZ_Rendering::GetTextWidth(buffer, font, 1.0f, 0.0f) < limit) return;
    const size_t n = Length();
    size_t start = n;
    while (start > 0 && buffer[start - 1] != u'\n') --start;
    const std::u16string last(buffer + start, buffer + n);
    if (VZ_Rendering::GetTextWidth(last.c_str(), font, 1.0f, 0.0f) < limit) return;
    const float stop = static_cast<float>(static_cast<int>(limit));
    float sum = 0.0f;
    size_t space = n;
    // With a stop of 100 and glyphs 10 wide, the tenth glyph brings the sum to 100 and ends the
    // search, so only a space among the first nine counts. If there is none, space stays n and the
    // line is left whole.
    for (size_t i = start; i < n; ++i) {
        sum += VZ_Rendering::GetGlyphAdvance(buffer[i], font, 1.0f);
        if (sum >= stop) break;
        if (buffer[i] == u' ') space = i;
    }
    if (space < n) buffer[space] = u'\n';
}

int VZ_UI_EditBox::VHandleKeys()
{
    // Taken before the early exit, so a Return pressed while the box is hidden or unfocused is
    // dropped, not reported later.
    const int pressed = returnPressed;
    returnPressed = 0;
    if (!IsVisible() || (style & kReadOnly) != 0 || !IsEnabled() || !HasFocus()) return 0;
    HoldInput();
    if (pressed != 0 && callback.fn != nullptr) {
        // A callback that returns 1 ends the call with changed still set, for the next call to
        // report.
        if (callback.fn(0, callback.data, callback.argument) == 1) return 1;
    }
    const int result = changed;
    changed = 0;
    return result;
}

int VZ_UI_EditBox::VUpdate()
{
    if (!LeftButtonReleased() || !IsVisible() || !IsEnabled() || MouseHeld()) return 0;
    if (VHitTest() != 0 && (style & kReadOnly) == 0) {
        if (!HasFocus()) {
            VSetFocus(1);
            // With the timer at 0 the next UpdateCaret switches the caret on, so it shows in the
            // first frame drawn after the click.
            caretOn = 0;
            caretTimer = 0.0f;
        }
        HoldInput();
    } else if ((style & kKeepFocus) == 0) {
        VSetFocus(0);
    }
    return 0;
}

// Held only on drawn frames, the hooks would stay with the box clicked before (or with none)
// until a frame is drawn, and whatever was typed in between would be lost.
void VZ_UI_EditBox::HoldInput()
{
    if (HasFocus() && (GetTextInputContext() != this || GetKeyInputContext() != this)) TakeInput();
}

void VZ_UI_EditBox::UpdateCaret()
{
    if (!HasFocus() || !IsEnabled() || (style & kReadOnly) != 0) {
        caretOn = 0;
        caretTimer = kBlink;
        return;
    }
    caretTimer -= VZ_GameClock::GetRawFrameTime();
    if (caretTimer <= 0.0f) {
        // Adding the period keeps the overshoot: -0.006 becomes 0.494, so the blink does not
        // drift.
        caretTimer += kBlink;
        caretOn = caretOn != 0 ? 0 : 1;
    }
}

std::u16string VZ_UI_EditBox::DisplayText() const
{
    std::u16string text = buffer != nullptr ? std::u16string(buffer, Length()) : std::u16string();
    // Leaves room for the caret and a terminator within kMaxDisplay.
    if (text.size() > kMaxDisplay - 2) text.resize(kMaxDisplay - 2);
    if ((style & (kPathName | kPathLast)) == (kPathName | kPathLast)) {
        const size_t slash = text.find_last_of(u"\\/");
        std::u16string name = slash == std::u16string::npos ? text : text.substr(slash + 1);
        // Only the last extension goes: "a.tar.gz" becomes "a.tar".
        const size_t dot = name.find_last_of(u'.');
        if ((style & kNoExtension) != 0) {
            if (dot != std::u16string::npos) name.resize(dot);
        }
        text = name;
    }
    // After the path is cut and before the caret is added, so the caret is not starred.
    if ((style & kPassword) != 0) text.assign(text.size(), u'*');
    if (caretOn != 0) text += u'|';
    return text;
}

void VZ_UI_EditBox::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    // Caret and hooks are brought up to date before the skin is asked, since a skin that draws the
    // box ends this method.
    UpdateCaret();
    HoldInput();
    // A skin that draws the box draws its text too.
    if (GetUISkinHooks().VDrawUIEditBox(*this, active, layer) != 0) return;
    DrawUISolid(x, y, x + w, y + h, 0x64000000u, layer + 4);
    textColour = SkinColour(0);
    DrawUIFrame(x - 4.0f, y - 2.0f, w + 8.0f, h + 4.0f, layer, 0xF0FFFFFFu);
    if (buffer == nullptr) return;
    std::u16string text = DisplayText();
    VZ_Rendering::SetClipRect(x - 1.0f, y - 1.0f, w + 2.0f, h + 2.0f);
    const float lineHeight = GetFontLineHeight(font);
    const float ty = (style & kCentredVertically) != 0 ? y + h / 2.0f - lineHeight / 2.0f : y;
    if ((style & kMultiLine) != 0) {
        VZ_Rendering::DrawText(nullptr, x, y, textColour, 0x10u, text.c_str(), layer + 1, 0, font, 1.0f, 1.0f);
    } else if ((style & kCentred) != 0) {
        // Centring the text with its caret would shift it at every blink. DisplayText added the
        // caret under the same condition, so only the caret is removed.
        if (caretOn != 0 && !text.empty()) text.pop_back();
        VZ_Vector2 end{};
        VZ_Rendering::DrawText(&end, x + w / 2.0f, ty, textColour, 1u, text.c_str(), layer + 1, 0, font, 1.0f, 1.0f);
        if (caretOn != 0)
            VZ_Rendering::DrawText(nullptr, end.x, ty, textColour, 0, u"|", layer + 1, 0, font, 1.0f, 1.0f);
    } else {
        VZ_Rendering::DrawText(nullptr, x, ty, textColour, 0, text.c_str(), layer + 1, 0, font, 1.0f, 1.0f);
    }
    VZ_Rendering::ClearClip();
}

int VZ_UI_EditBox::VReadLayout(VZ_UI_LayoutReader& stream, const float origin[2])
{
    VZ_UI_LayoutPlacement place;
    // The placement is read into a local first, so a failed read leaves the box unchanged.
    if (!stream.SkipLine() || !place.Read(stream, origin)) return 0;
    place.ApplyTo(*this);
    return 1;
}

}  // namespace VZR
