/*
 * Answers whether a stored binding is held, was just released or was just pressed, and gives
 * bindings their defaults and display names. A query reads its entry, picks the keyboard or the
 * mouse by the low byte, and asks that device for the state left by its last poll. Nothing is
 * cached here, so a changed entry takes effect at the next query. The entries have no initial
 * value: SetDefaults or a stored record must fill them before FillUnbound or a query reads them.
 * Naming a binding touches neither device.
 */
#include "foundation/VZ_KeyBindings.h"

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Mouse.h"
#include "platform/VZPlatformText.h"
#include "platform/input/VZPlatformKeyCodes.h"

namespace VZR {

namespace {

using namespace Platform;

// Indexed by VZ_KeyAction, so the order must follow that enumeration: position 17, the left mouse
// button, belongs to kActionStartSwing.
constexpr INT kDefaults[kActionCount] = {
    DIK_ESCAPE, DIK_F6, DIK_F7,   DIK_F8, DIK_R, DIK_LSHIFT, DIK_LEFT, DIK_RIGHT, DIK_Q,
    DIK_A,      DIK_UP, DIK_DOWN, DIK_G,  DIK_F, DIK_T,      DIK_C,    DIK_SPACE, VZ_KeyBindings::kLeftMouseButton,
    DIK_S,      DIK_V,
};

// The code is compared with a binding's low byte alone. The names are fixed literals, so a code
// reads the same whatever keyboard layout is in use.
struct KeyName {
    int code;
    const char16_t* name;
};

// By DirectInput key code.
constexpr KeyName kKeyNames[] = {
    {0x01, u"Esc"},
    {0x02, u"1"},
    {0x03, u"2"},
    {0x04, u"3"},
    {0x05, u"4"},
    {0x06, u"5"},
    {0x07, u"6"},
    {0x08, u"7"},
    {0x09, u"8"},
    {0x0A, u"9"},
    {0x0B, u"0"},
    {0x0C, u"-"},
    {0x0D, u"="},
    {0x0E, u"BkSpc"},
    {0x0F, u"Tab"},
    {0x10, u"Q"},
    {0x11, u"W"},
    {0x12, u"E"},
    {0x13, u"R"},
    {0x14, u"T"},
    {0x15, u"Y"},
    {0x16, u"U"},
    {0x17, u"I"},
    {0x18, u"O"},
    {0x19, u"P"},
    {0x1A, u"["},
    {0x1B, u"]"},
    {0x1C, u"Return"},
    {0x1D, u"Left Ctrl"},
    {0x1E, u"A"},
    {0x1F, u"S"},
    {0x20, u"D"},
    {0x21, u"F"},
    {0x22, u"G"},
    {0x23, u"H"},
    {0x24, u"J"},
    {0x25, u"K"},
    {0x26, u"L"},
    {0x27, u";"},
    {0x28, u"'"},
    {0x29, u"#"},
    {0x2A, u"Left Shift"},
    {0x2B, u"\\"},
    {0x2C, u"Z"},
    {0x2D, u"X"},
    {0x2E, u"C"},
    {0x2F, u"V"},
    {0x30, u"B"},
    {0x31, u"N"},
    {0x32, u"M"},
    {0x33, u","},
    {0x34, u"."},
    {0x35, u"/"},
    {0x36, u"Right Shift"},
    {0x38, u"Left Menu"},
    {0x39, u"Space"},
    {0x3A, u"Caps Lock"},
    {0x3B, u"F1"},
    {0x3C, u"F2"},
    {0x3D, u"F3"},
    {0x3E, u"F4"},
    {0x3F, u"F5"},
    {0x40, u"F6"},
    {0x41, u"F7"},
    {0x42, u"F8"},
    {0x43, u"F9"},
    {0x44, u"F10"},
    {0x45, u"Num Lock"},
    {0x46, u"Scroll"},
    {0x47, u"NumPad 7"},
    {0x48, u"NumPad 8"},
    {0x49, u"NumPad 9"},
    {0x4A, u"NumPad -"},
    {0x4B, u"NumPad 4"},
    {0x4C, u"NumPad 5"},
    {0x4D, u"NumPad 6"},
    {0x4E, u"NumPad +"},
    {0x4F, u"NumPad 1"},
    {0x50, u"NumPad 2"},
    {0x51, u"NumPad 3"},
    {0x52, u"NumPad 0"},
    {0x53, u"NumPad ."},
    {0x56, u"OEM 102"},
    {0x57, u"F11"},
    {0x58, u"F12"},
    {0x64, u"F13"},
    {0x65, u"F14"},
    {0x66, u"F15"},
    {0x70, u"Kana"},
    {0x73, u"Abnt C1"},
    {0x79, u"Convert"},
    {0x7B, u"No Convert"},
    {0x7D, u"Yen"},
    {0x7E, u"Abnt C2"},
    {0x8D, u"NumPad ="},
    {0x90, u"Prev Track"},
    {0x91, u"At"},
    {0x92, u"Colon"},
    {0x93, u"Underline"},
    {0x94, u"Kanji"},
    {0x95, u"Stop"},
    {0x96, u"Ax"},
    {0x97, u"Unlabeled"},
    {0x99, u"Next Track"},
    {0x9C, u"NumPad Enter"},
    {0x9D, u"Rigth Ctrl"},
    {0xA0, u"Mute"},
    {0xA1, u"Calc"},
    {0xA2, u"Play/Pause"},
    {0xA4, u"Media Stop"},
    {0xAE, u"Vol Down"},
    {0xB0, u"Vol Up"},
    {0xB2, u"Web Home"},
    {0xB3, u"NumPad ,"},
    {0xB5, u"Divide"},
    {0xB7, u"SysRq"},
    {0xB8, u"Right Menu"},
    {0xC5, u"Pause"},
    {0xC7, u"Home"},
    {0xC8, u"Up"},
    {0xC9, u"Prior"},
    {0xCB, u"Left"},
    {0xCD, u"Right"},
    {0xCF, u"End"},
    {0xD0, u"Down"},
    {0xD1, u"Next"},
    {0xD2, u"Insert"},
    {0xD3, u"Delete"},
    {0xDB, u"Left Win"},
    {0xDC, u"Rigth Win"},
    {0xDD, u"Apps"},
    {0xDE, u"Power"},
    {0xDF, u"Sleep"},
    {0xE3, u"Wake"},
    {0xE5, u"WebSearch"},
    {0xE6, u"WebFavourites"},
    {0xE7, u"WebRefresh"},
    {0xE8, u"WebStop"},
    {0xE9, u"WebForward"},
    {0xEA, u"WebBack"},
    {0xEB, u"My Computer"},
    {0xEC, u"Mail"},
    {0xED, u"Media Select"},
};

// The mark takes the value 0xFF away from the key codes, so this test must come before the low
// byte is used as a key.
bool IsMouseBinding(INT iKey)
{
    return (iKey & 0xFF) == VZ_KeyBindings::kMouseButtonMark;
}
// Meaningful only for a mouse binding: 0x300FF shifted right by 16 gives 3, while a plain key code
// gives 0.
int MouseButtonOf(INT iKey)
{
    return static_cast<int>((static_cast<DWORD>(iKey) >> 16) & 0xFFFF);
}
// The mask keeps the result within 0 to 255, the span of one frame's half of the key table.
int KeyCodeOf(INT iKey)
{
    return iKey & 0xFF;
}

// An index outside the record reads as 0, so the callers' single test for an unbound entry also
// covers a bad index such as -1.
INT EntryValue(const VZ_KeyBindings& xBindings, int iEntry)
{
    return (iEntry >= 0 && iEntry < VZ_KeyBindings::kEntries) ? xBindings.m_aiKeys[iEntry] : 0;
}

}  // namespace

// Entries 20 to 37 lie inside the record but past the table, so they get 0 like an index out of
// range.
INT VZ_KeyBindings::GetDefault(int iEntry)
{
    return (iEntry >= 0 && iEntry < kActionCount) ? kDefaults[iEntry] : 0;
}

void VZ_KeyBindings::SetDefaults()
{
    for (int i = 0; i < kEntries; ++i) m_aiKeys[i] = GetDefault(i);
}

// An action with a default therefore can't stay unbound through this call. Other entries aren't
// compared, so a filled-in default may repeat a key already bound elsewhere.
void VZ_KeyBindings::FillUnbound()
{
    for (int i = 0; i < kEntries; ++i)
        if (m_aiKeys[i] == 0) m_aiKeys[i] = GetDefault(i);
}

bool VZ_KeyBindings::IsActionDown(int iEntry) const
{
    const INT iKey = EntryValue(*this, iEntry);
    if (iKey == 0) return false;
    if (!IsMouseBinding(iKey)) return GetKeyboard().IsKeyDown(KeyCodeOf(iKey));
    const VZ_Mouse& xMouse = GetMouse();
    // The hold applies to mouse bindings only; an action bound to a key still answers while the
    // interface has the mouse. The next poll clears the hold, and a button still down then counts
    // again.
    if (xMouse.DoesInterfaceHoldMouse()) return false;
    switch (MouseButtonOf(iKey)) {
    case 1:
        return xMouse.IsLeftButtonDown();
    case 2:
        return xMouse.IsRightButtonDown();
    default:
        return false;
    }
}

// A click made entirely between two polls is reported here although IsActionDown never sees it
// held. For a key, frames of down, up, up give false, true, false.
bool VZ_KeyBindings::IsActionReleased(int iEntry) const
{
    const INT iKey = EntryValue(*this, iEntry);
    if (iKey == 0) return false;
    if (!IsMouseBinding(iKey)) {
        const VZ_Keyboard& xKeyboard = GetKeyboard();
        return !xKeyboard.IsKeyDown(KeyCodeOf(iKey)) && xKeyboard.WasKeyDown(KeyCodeOf(iKey));
    }
    const VZ_Mouse& xMouse = GetMouse();
    switch (MouseButtonOf(iKey)) {
    case 1:
        return xMouse.WasLeftButtonReleased();
    case 2:
        return xMouse.WasRightButtonReleased();
    case 3:
        return xMouse.WasMiddleButtonReleased();
    default:
        return false;
    }
}

// True for one frame per press, however long the key or button is held. The keyboard spreads a
// quick tap over two polls, so comparing this frame with the previous one still catches it.
bool VZ_KeyBindings::IsAction17Pressed() const
{
    // The index is a constant inside the record, so no range check is needed.
    const INT iKey = m_aiKeys[kActionStartSwing];
    if (iKey == 0) return false;
    if (!IsMouseBinding(iKey)) {
        const VZ_Keyboard& xKeyboard = GetKeyboard();
        return xKeyboard.IsKeyDown(KeyCodeOf(iKey)) && !xKeyboard.WasKeyDown(KeyCodeOf(iKey));
    }
    const VZ_Mouse& xMouse = GetMouse();
    switch (MouseButtonOf(iKey)) {
    case 1:
        return xMouse.WasLeftButtonPressed();
    case 2:
        return xMouse.WasRightButtonPressed();
    case 3:
        return xMouse.WasMiddleButtonPressed();
    default:
        return false;
    }
}

// For example, 0x39 gives "Space", 0x200FF gives "Right Mouse" and 0x54, which has no table entry,
// gives "---".
void GetKeyName(INT binding, WCHAR* buffer, size_t capacity)
{
    const int code = binding & 0xFF;
    // This stays in place when the table search finds nothing or the button number isn't 1 to 3.
    const char16_t* name = u"---";
    // Code 0x37 is absent from the table and shares the empty name, so it bypasses the "---"
    // fallback.
    if (code == 0x00 || code == 0x37) {
        name = u"";
    } else if (code == 0xFF) {
        switch ((binding >> 16) & 0xFFFF) {
        case 1:
            name = u"Left Mouse";
            break;
        case 2:
            name = u"Right Mouse";
            break;
        case 3:
            name = u"Middle Mouse";
            break;
        default:
            break;
        }
    } else {
        for (const KeyName& k : kKeyNames)
            if (k.code == code) {
                name = k.name;
                break;
            }
    }
    Platform::WideCopy(buffer, capacity, name);
}

}  // namespace VZR
