/*
 * Connects the application object's virtual operations to a framework that it makes on demand,
 * owns and destroys. CreateDevice ensures a window, installs the callbacks and then asks for the
 * device; after that Run or RunOneFrame drives the frames, and the framework calls back into
 * VUpdate, VRender and the event operations. The callbacks hold a plain pointer to this object, so
 * the framework must not outlive it.
 */
#include "app/VZGameApplication.h"

#include "foundation/VZ_Input.h"
#include "platform/framework/VZFramework.h"

namespace VZR {

using Platform::VZFramework;

namespace {

constexpr int kDefaultClientWidth = 800;
constexpr int kDefaultClientHeight = 600;

}  // namespace

VZGameApplication::VZGameApplication() = default;

VZGameApplication::~VZGameApplication()
{
    // The derived parts are already gone here, so virtual calls resolve to this class's versions.
    // A derived class whose own OnDeviceLost must run has to call ShutdownFramework earlier.
    ShutdownFramework();
}

bool VZGameApplication::CreateFrameworkWindow(const WCHAR* title, int clientWidth, int clientHeight)
{
    if (!m_pxFramework) m_pxFramework = std::make_unique<VZFramework>();
    return m_pxFramework->CreateWindow(title, clientWidth, clientHeight);
}

HRESULT VZGameApplication::CreateDevice(const Platform::VZDeviceSettings& settings)
{
    // CreateFrameworkWindow also makes the framework, so the pointer is set on every path that
    // reaches the calls below.
    if (!m_pxFramework || m_pxFramework->GetHWND() == nullptr) {
        if (!CreateFrameworkWindow(u"Direct3D Window", kDefaultClientWidth, kDefaultClientHeight)) return E_FAIL;
    }
    // Installed before the device is requested, so that ModifyDeviceSettings can be consulted
    // about the settings.
    InstallCallbacks();
    return m_pxFramework->CreateDeviceFromSettings(settings);
}

void VZGameApplication::InstallCallbacks()
{
    Platform::VZFrameworkCallbacks callbacks;
    callbacks.frameMove = [this](double time, float elapsed) { VUpdate(time, elapsed); };
    callbacks.frameRender = [this](IDirect3DDevice9* device, double, float) {
        if (device != nullptr) VRender();
    };
    callbacks.skipRender = [this]() { return TestFrameSkip(); };
    callbacks.message = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
        return OnMessage(window, message, wParam, lParam, handled);
    };
    callbacks.keyboard = [this](UINT key, bool down, bool alt) { OnKeyboard(key, down, alt); };
    callbacks.deviceReset = [this](IDirect3DDevice9* device, const D3DSURFACE_DESC& backBuffer) {
        return OnDeviceReset(device, backBuffer);
    };
    callbacks.deviceLost = [this]() { OnDeviceLost(); };
    callbacks.modifyDeviceSettings = [this](Platform::VZDeviceSettings& settings) {
        return ModifyDeviceSettings(settings);
    };
    callbacks.scriptedInput = [this]() {
        // The member is looked up at each call, so SetScriptedInput can set, replace or clear it
        // without installing the callbacks again.
        if (m_fnScriptedInput) m_fnScriptedInput();
    };
    m_pxFramework->SetCallbacks(std::move(callbacks));
}

int VZGameApplication::Run()
{
    return m_pxFramework ? m_pxFramework->MainLoop() : 0;
}

void VZGameApplication::ShutdownFramework()
{
    // The framework's destructor releases the device through the device-lost callback, which
    // still reaches this object's overrides: destroy it before they go.
    m_pxFramework.reset();
}

void VZGameApplication::OnKeyboard(UINT key, bool down, bool alt)
{
    DispatchKey(key, down);
    if (m_pfnKeyboard != nullptr) m_pfnKeyboard(key, down, alt, m_pKeyboardUser);
}

void VZGameApplication::SetKeyboardHandler(KeyboardHandler handler, void* user)
{
    m_pfnKeyboard = handler;
    m_pKeyboardUser = handler != nullptr ? user : nullptr;
}

HWND VZGameApplication::GetWindow() const
{
    return m_pxFramework ? m_pxFramework->GetHWND() : nullptr;
}

IDirect3DDevice9* VZGameApplication::GetDevice() const
{
    return m_pxFramework ? m_pxFramework->GetDevice() : nullptr;
}

bool VZGameApplication::RunOneFrame()
{
    return m_pxFramework && m_pxFramework->Step();
}

void VZGameApplication::LimitFrames(int frames)
{
    if (!m_pxFramework) return;
    // The framework's limit counts from its first frame: at frame 120, a request for 5 more sets
    // 125. Zero or a negative number sets 0, no limit.
    m_pxFramework->SetFrameLimit(frames > 0 ? m_pxFramework->GetFrameCount() + frames : 0);
}

LRESULT VZGameApplication::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, bool*)
{
    if (message == WM_ACTIVATE) {
        AcquireRecordingMouse(static_cast<int>(wParam));
        if (wParam != WA_INACTIVE) OnActivated();
    }
    if (message == WM_CHAR) DispatchCharacter(wParam, lParam);
    return 0;
}

}  // namespace VZR
