// The 38 action bindings of the options record (VZ_GameOptions at offset 7216). An entry holds
// a DirectInput key code (1 to 254) in its low byte, or, for a mouse button, 0xFF in the low
// byte and the button number in the high 16 bits (1 left, 2 right, 3 middle: the left button
// is 0x100FF); 0 is unbound. Entries 0 to 19 are the actions below; 20 to 37 have none and
// stay 0.
//
// The tests read the program's keyboard and mouse (VZ_Input.h) as of their last poll.
// A plain record inside the stored options; main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

enum VZ_KeyAction : int {
    kActionExit = 0,
    kActionToggleHUD = 1,
    kActionTakeScreenshot = 2,
    kActionTakeHighResScreenshot = 3,
    kActionRecordFlyby = 4,
    kActionKneeHighCamera = 5,
    kActionAimLeft = 6,
    kActionAimRight = 7,
    kActionCameraUp = 8,
    kActionCameraDown = 9,
    kActionCameraForwards = 10,
    kActionCameraBack = 11,
    kActionToggleGrid = 12,
    kActionRemovePin = 13,
    kActionChat = 14,
    kActionCycleShotCamera = 15,
    kActionAccelerateTime = 16,
    kActionStartSwing = 17,
    kActionToggleAimingStick = 18,
    kActionToggleSeeThrough = 19,
    kActionCount = 20,
};

struct VZ_KeyBindings {
    static constexpr int kEntries = 38;
    static constexpr INT kMouseButtonMark = 0xFF;
    static constexpr INT kLeftMouseButton = 0x100FF;
    static constexpr INT kRightMouseButton = 0x200FF;
    static constexpr INT kMiddleMouseButton = 0x300FF;

    // Clears all 38 entries, then sets entries 0 to 19 to their defaults.
    void SetDefaults();
    // Every entry that is 0 gets its default.
    void FillUnbound();
    static INT GetDefault(int iEntry);

    // Keyboard: the key is down this frame. Left or right button: down and the user interface
    // does not hold the mouse. Middle button, unbound or another entry: false.
    bool IsActionDown(int iEntry) const;
    // Keyboard: up this frame and down in the previous. Mouse buttons 1 to 3: the mouse's
    // released-this-frame test of that button.
    bool IsActionReleased(int iEntry) const;
    // "Start Swing" (entry 17): keyboard: down now and up in the previous frame. Mouse
    // buttons 1 to 3: the mouse's pressed-this-frame test.
    bool IsAction17Pressed() const;

    INT m_aiKeys[kEntries];
};
static_assert(sizeof(VZ_KeyBindings) == 152, "38 int32 entries");

// The name of a binding as the controls page shows it: a DirectInput key code, a mouse button
// (0xFF with the button in the high 16 bits), or 0 (empty); "---" for a code without a name.
void GetKeyName(INT binding, WCHAR* buffer, size_t capacity);

}  // namespace VZR
