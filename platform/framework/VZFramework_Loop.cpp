// The framework's main loop: the message pump and the frame step (order in VZFramework.h).
#include <chrono>
#include <string>
#include <thread>

#include "platform/VZPlatformText.h"
#include "platform/VZPlatformTime.h"
#include "platform/framework/VZFramework.h"
#include "platform/framework/VZFrameworkEventHook.h"
#include "platform/framework/VZFrameworkWindow.h"
#include "platform/framework/VZKeyTranslation.h"
#include "platform/input/VZPlatformInput.h"

namespace VZR::Platform {

namespace {

constexpr int kWheelDelta = 120;  // one notch, as Windows counts it

}  // namespace

int VZFramework::MainLoop()
{
    while (Step()) {}
    return m_exitCode;
}

bool VZFramework::Step()
{
    if (m_shutdown) return false;
    PumpMessages();
    if (m_shutdown) return false;
    FrameStep();
    return !m_shutdown;
}

void VZFramework::Shutdown(int exitCode)
{
    m_shutdown = true;
    m_exitCode = exitCode;
}

void VZFramework::Pause(bool pauseTime, bool pauseRendering)
{
    m_pauseTime = pauseTime;
    m_pauseRendering = pauseRendering;
}

void VZFramework::SetConstantFrameTime(bool enabled, float seconds)
{
    m_constantFrameTime = enabled;
    if (seconds > 0.0f) m_frameTime = seconds;
}

// --- Messages ---------------------------------------------------------------------------------

namespace {
FrameworkEventListener g_eventListener = nullptr;
}  // namespace

void SetFrameworkEventListener(FrameworkEventListener listener)
{
    g_eventListener = listener;
}

void VZFramework::PumpMessages()
{
    if (m_callbacks.scriptedInput) m_callbacks.scriptedInput();
    if (!m_sdlVideo) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(&event);
}

void VZFramework::HandleEvent(const void* raw)
{
    // The pointer is placed in the back buffer's pixels, where the picture is drawn, whatever
    // size the window shows it at.
    SDL_Event event = *static_cast<const SDL_Event*>(raw);
    if (event.type == SDL_MOUSEMOTION) {
        WindowToBackBuffer(event.motion.x, event.motion.y);
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        WindowToBackBuffer(event.button.x, event.button.y);
    }
    if (g_eventListener) g_eventListener(event);
    bool handled = false;
    auto message = [&](UINT id, WPARAM wParam, LPARAM lParam) {
        if (m_callbacks.message) m_callbacks.message(GetHWND(), id, wParam, lParam, &handled);
    };
    switch (event.type) {
    case SDL_QUIT:
        Shutdown(0);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != m_window->SdlId()) break;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) Shutdown(0);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            m_active = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            message(WM_ACTIVATE, m_active ? WA_ACTIVE : WA_INACTIVE, 0);
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) OnClientSizeChanged();
        // A window made before its frame was known (the first start is full screen) may
        // stand larger than the screen shows once framed.
        if ((event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_MOVED ||
             event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
            m_window->RememberFrame())
            RefitWindow();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        const UINT key = VirtualKeyFromSdl(event.key.keysym.sym);
        if (key != 0 && m_callbacks.keyboard) m_callbacks.keyboard(key, down, (event.key.keysym.mod & KMOD_ALT) != 0);
        const WCHAR control = ControlCharacterFromSdl(event.key.keysym.sym);
        if (down && control != 0) message(WM_CHAR, control, 1);
        break;
    }
    case SDL_TEXTINPUT:
        for (char16_t unit : ToUtf16(event.text.text)) message(WM_CHAR, unit, 1);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: {
        int wheel = 0;
        if (event.type == SDL_MOUSEMOTION) {
            m_mouseX = event.motion.x;
            m_mouseY = event.motion.y;
        } else if (event.type == SDL_MOUSEWHEEL) {
            wheel = event.wheel.y * kWheelDelta;
        } else {
            m_mouseX = event.button.x;
            m_mouseY = event.button.y;
        }
        const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        if (m_callbacks.mouse)
            m_callbacks.mouse((buttons & SDL_BUTTON_LMASK) != 0, (buttons & SDL_BUTTON_RMASK) != 0,
                              (buttons & SDL_BUTTON_MMASK) != 0, (buttons & SDL_BUTTON_X1MASK) != 0,
                              (buttons & SDL_BUTTON_X2MASK) != 0, wheel, m_mouseX, m_mouseY);
        break;
    }
    default:
        break;
    }
}

// --- The frame step -----------------------------------------------------------------------------

void VZFramework::FrameStep()
{
    if (m_deviceLost || m_pauseRendering || !m_active) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (m_device == nullptr) {
        if (m_createFailed && FAILED(CreateDevice())) return;
        if (m_device == nullptr) return;
    }
    if (m_deviceLost && !m_pauseRendering) {
        const HRESULT level = m_device->TestCooperativeLevel();
        if (level == D3DERR_DEVICELOST) return;  // not yet: try again next pass
        const HRESULT reset = ResetDevice();
        if (reset == D3DERR_DEVICELOST) return;
        if (FAILED(reset)) {
            Shutdown(1);  // the device objects could not be made again
            return;
        }
        m_deviceLost = false;
    }
    // A window's back buffer follows the size the window system gave it, whether or not it
    // said so with an event.
    if (!m_deviceLost && IsWindowed()) OnClientSizeChanged();
    const UINT64 counter = QueryCounter();
    const UINT64 frequency = QueryCounterFrequency();
    if (m_constantFrameTime) {
        m_elapsed = m_pauseTime ? 0.0f : m_frameTime;
    } else if (m_lastCounter == 0 || frequency == 0 || m_pauseTime) {
        m_elapsed = 0.0f;
    } else {
        m_elapsed = static_cast<float>(static_cast<double>(counter - m_lastCounter) / static_cast<double>(frequency));
    }
    m_lastCounter = counter;
    m_time += m_elapsed;
    if (m_callbacks.frameMove) m_callbacks.frameMove(m_time, m_elapsed);
    if (m_device == nullptr) return;
    // The skip test runs only when the frame would render, so a pending skip isn't used up
    // by a paused frame.
    if (!m_pauseRendering && !(m_callbacks.skipRender && m_callbacks.skipRender())) {
        if (m_callbacks.frameRender) m_callbacks.frameRender(m_device, m_time, m_elapsed);
        const HRESULT presented = m_device->Present(nullptr, nullptr, nullptr, nullptr);
        if (presented == D3DERR_DEVICELOST || presented == D3DERR_DRIVERINTERNALERROR) m_deviceLost = true;
        if (SUCCEEDED(presented)) {
            m_lastPresentInputTime = GetInputTime();
            ++m_presents;
        }
    }
    ++m_frames;
    if (m_frameLimit > 0 && m_frames >= m_frameLimit) Shutdown(0);
}

}  // namespace VZR::Platform
