// The sample framework: the window, the message pump, the main loop with its per-frame
// callbacks and frame-skip hook, the keyboard, character and mouse callbacks, device creation
// from a settings record, and the device-lost and device-reset callbacks that every owner of
// device objects follows.
//
// With a display (and VZ_HEADLESS not set to 1) the window is an SDL window and the device
// draws into it through OpenGL; without one the window is a headless stand-in and the device
// runs on an EGL surfaceless context: the same callbacks, the same frame step, no pixels on a
// screen. A window resize or a change of display mode runs the device-lost and reset sequence
// for real.
//
// One framework object at a time, made and owned by the application; it registers itself as
// the current one (Current) for the code that reaches "the framework" without a pointer (the
// renderer takes its device and back-buffer description from it). Every device object must be
// released before the framework ends: its window and GL context go with it. Main thread only.
//
// A frame step (one pass of the loop when no window message waits):
//  1. while the device is lost, rendering is paused or the window is inactive, sleep 50 ms;
//  2. no device: try to create it again when its creation failed; stop;
//  3. a lost device: test the cooperative level; still lost, stop; otherwise run the reset
//     sequence (a failure other than a lost device ends the loop);
//  4. read the timer (or advance by the constant frame time);
//  5. frame move (time, elapsed);
//  6. unless rendering is paused or the frame-skip hook says skip: frame render, then Present
//     (a lost device or a driver error marks the device lost);
//  7. count the frame; at the frame limit end the loop.
#pragma once

#include <functional>
#include <memory>

#include "platform/d3d9/IDirect3D9.h"
#include "platform/framework/VZDeviceSettings.h"

// Window messages the message callback receives (Windows' numbers).
#define WM_ACTIVATE 0x0006
#define WM_CHAR 0x0102
#define WA_INACTIVE 0
#define WA_ACTIVE 1

namespace VZR::Platform {

class VZFrameworkWindow;

struct VZFrameworkCallbacks {
    // time: seconds since the loop began; elapsed: seconds since the previous frame.
    std::function<void(double time, float elapsed)> frameMove;
    std::function<void(IDirect3DDevice9* device, double time, float elapsed)> frameRender;
    // True: skip this frame's render and present (asked between the two).
    std::function<bool()> skipRender;
    // WM_ACTIVATE (wParam WA_ACTIVE or WA_INACTIVE) and WM_CHAR (wParam one UTF-16 unit).
    std::function<LRESULT(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool* handled)> message;
    // Windows virtual-key code, pressed or released, Alt held.
    std::function<void(UINT key, bool down, bool alt)> keyboard;
    // Buttons held, wheel turned (120 a notch, away from the user positive), client position.
    std::function<void(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x, int y)> mouse;
    // After the device was created or reset: make the DEFAULT-pool objects. A failure ends
    // the loop.
    std::function<HRESULT(IDirect3DDevice9* device, const D3DSURFACE_DESC& backBuffer)> deviceReset;
    // Before a reset or the device's end: release the DEFAULT-pool objects.
    std::function<void()> deviceLost;
    // May change the settings before a device is made from them; false refuses them.
    std::function<bool(VZDeviceSettings& settings)> modifyDeviceSettings;
    // At the start of every pump, before the window system's events: a scripted user's input
    // (platform/input/VZPlatformSyntheticInput.h) joins the frame there, so it reaches the
    // frames a modal loop runs as a person's input would.
    std::function<void()> scriptedInput;
};

class VZFramework {
public:
    VZFramework();
    ~VZFramework();
    VZFramework(const VZFramework&) = delete;
    VZFramework& operator=(const VZFramework&) = delete;

    // The framework made last and not yet destroyed, or null.
    static VZFramework* Current();

    void SetCallbacks(VZFrameworkCallbacks callbacks) { m_callbacks = std::move(callbacks); }

    // --- Window --------------------------------------------------------------------------
    // A window with that client size, centred on the screen (headless without a display).
    bool CreateWindow(const WCHAR* title, int clientWidth, int clientHeight);
    HWND GetHWND() const;
    bool IsHeadless() const;
    // The window's icon from an image file in memory; false without a window or a readable
    // picture (the icon then stays the system's).
    bool SetWindowIcon(const BYTE* data, size_t size);
    // The icon's size, 0 x 0 when none was set.
    void GetWindowIconSize(int& width, int& height) const;
    void GetClientSize(int& width, int& height) const;
    // The client area in desktop pixels; false without a window (headless: at the origin).
    bool GetClientScreenRect(RECT& rect) const;
    // The window's client size changed (as a user's drag would): a windowed device is reset
    // to the new size through the lost and reset callbacks.
    void ResizeWindow(int clientWidth, int clientHeight);
    // Puts the system cursor at that position (the user interface's captured mouse); headless
    // only the software cursor moves there. Pointer positions, here and in the mouse events the
    // window delivers, are in the back buffer's pixels however large the window shows it.
    void WarpCursor(int x, int y);

    // --- Device --------------------------------------------------------------------------
    // Creates the device from the settings, or changes the running one to them (a reset, or a
    // new device for another adapter), through the callbacks. A zero back-buffer size takes
    // the window's client size. Returns the Direct3D result.
    HRESULT CreateDeviceFromSettings(const VZDeviceSettings& settings);
    IDirect3DDevice9* GetDevice() const { return m_device; }
    IDirect3D9* GetD3D() const { return m_d3d; }
    const VZDeviceSettings& GetDeviceSettings() const { return m_settings; }
    const D3DSURFACE_DESC& GetBackBufferSurfaceDesc() const { return m_backBufferDesc; }
    bool IsWindowed() const { return m_settings.pp.Windowed != FALSE; }
    bool IsDeviceLost() const { return m_deviceLost; }

    // --- Loop ----------------------------------------------------------------------------
    // Runs frames until the window closes or Shutdown; returns the exit code.
    int MainLoop();
    // Pumps waiting messages, then runs one frame step; false once the loop should end.
    bool Step();
    void Pause(bool pauseTime, bool pauseRendering);
    void SetConstantFrameTime(bool enabled, float seconds);
    // Ends the loop after that many frames (0: no limit).
    void SetFrameLimit(int frames) { m_frameLimit = frames; }
    void Shutdown(int exitCode = 0);
    bool IsActive() const { return m_active; }
    double GetTime() const { return m_time; }
    float GetElapsedTime() const { return m_elapsed; }
    int GetFrameCount() const { return m_frames; }
    // Frames handed to the screen, and the input clock (GetInputTime) when the last present
    // returned: from then on the window shows that frame.
    int GetPresentCount() const { return m_presents; }
    DWORD GetLastPresentInputTime() const { return m_lastPresentInputTime; }
    // Handles one window-system event (an SDL_Event) as the pump does: synthetic input that
    // needs the window's own messages (typed characters) comes in here.
    void DeliverEvent(const void* event) { HandleEvent(event); }

private:
    void PumpMessages();
    // The window has its new client size already (the user or the system resized it): a
    // windowed device whose back buffer differs is reset to it. The window is left alone, so
    // the size-changed event it answers with does not come round again.
    void OnClientSizeChanged();
    void HandleEvent(const void* event);
    // A position in the window's pixels as the back buffer's pixel under it.
    void WindowToBackBuffer(int& x, int& y) const;
    void FrameStep();
    HRESULT CreateDevice();
    HRESULT ResetDevice();
    void ReleaseDevice();
    HRESULT CallDeviceReset();
    bool ApplyWindowMode();
    // The adapter has a display mode of that size.
    bool DisplayOffers(UINT width, UINT height) const;
    // Shrinks a window's client size to what the screen shows of a window with its frame.
    void FitWindowToScreen(UINT& width, UINT& height) const;
    // A window whose frame the window manager has just made known is shrunk, when it must be,
    // to show whole on the screen; its back buffer follows the size it gets.
    void RefitWindow();
    // The settings' present parameters for this window; a windowed size of 0 takes the client size.
    D3DPRESENT_PARAMETERS WindowPresentParameters() const;
    void UpdateBackBufferDesc();

    VZFrameworkCallbacks m_callbacks;
    std::unique_ptr<VZFrameworkWindow> m_window;
    bool m_sdlVideo = false;
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    VZDeviceSettings m_settings;
    D3DSURFACE_DESC m_backBufferDesc{};
    bool m_deviceLost = false;
    bool m_wasFullScreen = false;       // the window is full screen (as the device was last made or reset)
    bool m_deviceObjectsReset = false;  // the reset callback ran for the current device
    bool m_createFailed = false;
    bool m_active = true;
    bool m_pauseTime = false;
    bool m_pauseRendering = false;
    bool m_constantFrameTime = false;
    float m_frameTime = 1.0f / 60.0f;
    int m_frameLimit = 0;
    int m_frames = 0;
    int m_presents = 0;
    DWORD m_lastPresentInputTime = 0;
    bool m_shutdown = false;
    int m_exitCode = 0;
    double m_time = 0.0;
    float m_elapsed = 0.0f;
    UINT64 m_lastCounter = 0;
    int m_mouseX = 0;
    int m_mouseY = 0;
};

}  // namespace VZR::Platform
