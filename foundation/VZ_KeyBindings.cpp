#include "foundation/VZ_KeyBindings.h"

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Mouse.h"
#include "platform/input/VZPlatformKeyCodes.h"

namespace VZR {

namespace {

using namespace Platform;

constexpr INT kDefaults[kActionCount] = {
    DIK_ESCAPE, DIK_F6, DIK_F7,   DIK_F8, DIK_R, DIK_LSHIFT, DIK_LEFT, DIK_RIGHT, DIK_Q,
    DIK_A,      DIK_UP, DIK_DOWN, DIK_G,  DIK_F, DIK_T,      DIK_C,    DIK_SPACE, VZ_KeyBindings::kLeftMouseButton,
    DIK_S,      DIK_V,
};

bool IsMouseBinding(INT iKey)
{
    return (iKey & 0xFF) == VZ_KeyBindings::kMouseButtonMark;
}
int MouseButtonOf(INT iKey)
{
    return static_cast<int>((static_cast<DWORD>(iKey) >> 16) & 0xFFFF);
}
int KeyCodeOf(INT iKey)
{
    return iKey & 0xFF;
}

INT EntryValue(const VZ_KeyBindings& xBindings, int iEntry)
{
    return (iEntry >= 0 && iEntry < VZ_KeyBindings::kEntries) ? xBindings.m_aiKeys[iEntry] : 0;
}

}  // namespace

INT VZ_KeyBindings::GetDefault(int iEntry)
{
    return (iEntry >= 0 && iEntry < kActionCount) ? kDefaults[iEntry] : 0;
}

void VZ_KeyBindings::SetDefaults()
{
    for (int i = 0; i < kEntries; ++i) m_aiKeys[i] = GetDefault(i);
}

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

bool VZ_KeyBindings::IsAction17Pressed() const
{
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

}  // namespace VZR
