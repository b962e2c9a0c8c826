/*
 * Each call fills in an SDL event for one input action and hands it on before returning, so its
 * effects have run by the time the caller continues. Keys, buttons, motion, the wheel and focus go
 * to HandleInputEvent, while text goes straight to the current framework. A time given in advance
 * is passed to the input code, which keeps it for a later event.
 */
#include "platform/input/VZPlatformSyntheticInput.h"

#include <cstring>

#include "platform/framework/VZFramework.h"
#include "platform/input/VZPlatformInputEvents.h"
#include "platform/input/VZPlatformKeyCodes.h"

namespace VZR::Platform {

namespace {

// Indexed by DirectInput's button number. SDL counts the middle button as 2 and the right one as
// 3, so the numbers cannot be passed through.
constexpr Uint8 kSdlButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1, SDL_BUTTON_X2};

}  // namespace

bool SendSyntheticKey(BYTE code, bool down, bool repeat)
{
    // Only the scancode identifies the key; keysym.sym and the modifiers are not filled in.
    const int scancode = ScancodeFromKeyCode(code);
    if (scancode == 0) return false;
    SDL_Event event{};
    event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    HandleInputEvent(event);
    return true;
}

void SendSyntheticMouseButton(int button, bool down, int x, int y)
{
    // The entries are one byte each, so sizeof is also their count.
    if (button < 0 || button >= static_cast<int>(sizeof kSdlButtons)) return;
    SDL_Event event{};
    event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = kSdlButtons[button];
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    HandleInputEvent(event);
}

void SendSyntheticMouseMotion(int x, int y, int dx, int dy)
{
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    HandleInputEvent(event);
}

void SendSyntheticMouseWheel(int notches)
{
    SDL_Event event{};
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    // Carries the same value as y, so a reader of either field sees the same turn.
    event.wheel.preciseY = static_cast<float>(notches);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    HandleInputEvent(event);
}

void SendSyntheticText(const char* utf8)
{
    VZFramework* framework = VZFramework::Current();
    if (framework == nullptr || utf8 == nullptr) return;
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    framework->DeliverEvent(&event);
}

void SendSyntheticFocus(bool gained)
{
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    HandleInputEvent(event);
}

void SetNextSyntheticEventTime(DWORD inputTime)
{
    GiveNextEventTime(inputTime);
}

}  // namespace VZR::Platform
