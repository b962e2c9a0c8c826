// The application layer over the platform's sample framework (platform/framework/VZFramework.h):
// it owns the framework, hooks the application's operations into the framework's callbacks,
// creates the device from a settings record and runs the main loop.
//
// Callbacks, each forwarding to an operation of the application object:
//   frame move -> VUpdate; frame render -> VRender (only while a device exists);
//   frame-skip test -> TestFrameSkip; keyboard -> OnKeyboard; device lost -> OnDeviceLost;
//   device reset -> OnDeviceReset; modify device settings -> ModifyDeviceSettings;
//   window message -> WM_ACTIVATE to AcquireRecordingMouse (and OnActivated when the window
//   becomes active), WM_CHAR to DispatchCharacter
//   (foundation/VZ_Input.h), nothing marked handled.
// The mouse messages reach the input through its own registration with the framework.
//
// Owner: the program entry (through the application object). Main thread.
#pragma once

#include <functional>
#include <memory>

#include "app/DirectXGameApplication.h"
#include "platform/VZDirectX.h"
#include "platform/framework/VZDeviceSettings.h"

namespace VZR {

namespace Platform {
class VZFramework;
}

class VZGameApplication : public DirectXGameApplication {
public:
    // A handler of the framework's keyboard callback: Windows virtual-key code, down or up,
    // Alt held, and the value given with it.
    using KeyboardHandler = void (*)(UINT key, bool down, bool alt, void* user);

    VZGameApplication();
    ~VZGameApplication() override;

    // Makes the framework (when there is none) and its window: the client area of that size,
    // centred on the screen, titled with title; headless without a display or with
    // VZ_HEADLESS=1. False when no window (and no Direct3D for it) could be made.
    bool CreateFrameworkWindow(const WCHAR* title, int clientWidth, int clientHeight);

    // Hooks the callbacks, takes the window over (one titled "Direct3D Window" is made when
    // none exists) and creates the device from the settings. The Direct3D result.
    virtual HRESULT CreateDevice(const Platform::VZDeviceSettings& settings);
    // The framework's main loop until the window closes or the framework shuts down; its exit
    // code (0 unless the device could not be kept alive).
    int Run() override;
    // Ends the framework: the device (the device-lost callback runs first) and the window.
    virtual void ShutdownFramework();

    // The installed keyboard handler with its value; nothing when none is installed.
    virtual void OnKeyboard(UINT key, bool down, bool alt);
    // Accepts the settings unchanged.
    virtual bool ModifyDeviceSettings(Platform::VZDeviceSettings& settings) { return true; }
    virtual void OnDeviceLost() {}
    // The window became active again.
    virtual void OnActivated() {}
    virtual HRESULT OnDeviceReset(IDirect3DDevice9* device, const D3DSURFACE_DESC& backBuffer) { return S_OK; }
    // Asked between a frame's update and its render: true skips the render and the present.
    virtual bool TestFrameSkip() { return false; }

    void SetKeyboardHandler(KeyboardHandler handler, void* user);
    // A scripted user (tests): called at the start of every frame's message pump, start-up's
    // modal questions included, to send its synthetic input events. Empty: none.
    void SetScriptedInput(std::function<void()> input) { m_fnScriptedInput = std::move(input); }

    // Null before CreateFrameworkWindow and after ShutdownFramework.
    Platform::VZFramework* GetFramework() const { return m_pxFramework.get(); }
    HWND GetWindow() const;
    IDirect3DDevice9* GetDevice() const;
    // Pumps the waiting messages and runs one frame step; false once the loop should end.
    bool RunOneFrame();
    // The loop ends after that many more frames (0: no limit).
    void LimitFrames(int frames);

protected:
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);

private:
    void InstallCallbacks();

    std::unique_ptr<Platform::VZFramework> m_pxFramework;
    KeyboardHandler m_pfnKeyboard = nullptr;
    void* m_pKeyboardUser = nullptr;
    std::function<void()> m_fnScriptedInput;
};

}  // namespace VZR
