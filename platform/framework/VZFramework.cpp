// The framework's window and device management (the loop is in VZFramework_Loop.cpp).
#include "platform/framework/VZFramework.h"

#include <cstdlib>
#include <cstring>

#include "platform/d3d9/VZGLDirect3D.h"
#include "platform/framework/VZFrameworkWindow.h"
#include "platform/framework/VZSDLGLContext.h"
#include "platform/input/VZPlatformInput.h"

namespace VZR::Platform {

namespace {

VZFramework* s_current = nullptr;  // the sample framework is one per process, as on Windows

bool WantsHeadless()
{
    const char* headless = std::getenv("VZ_HEADLESS");
    if (headless != nullptr && std::strcmp(headless, "1") == 0) return true;
    return std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
}

}  // namespace

VZFramework::VZFramework()
{
    s_current = this;
}

VZFramework::~VZFramework()
{
    ReleaseDevice();
    if (m_d3d != nullptr) m_d3d->Release();
    m_d3d = nullptr;
    m_window.reset();
    if (m_sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (s_current == this) s_current = nullptr;
}

VZFramework* VZFramework::Current()
{
    return s_current;
}

// --- Window -----------------------------------------------------------------------------------

bool VZFramework::SetWindowIcon(const BYTE* data, size_t size)
{
    return m_window != nullptr && m_window->SetIcon(data, size);
}

void VZFramework::GetWindowIconSize(int& width, int& height) const
{
    width = height = 0;
    if (m_window != nullptr) m_window->GetIconSize(width, height);
}

bool VZFramework::CreateWindow(const WCHAR* title, int clientWidth, int clientHeight)
{
    if (m_window != nullptr) {
        m_window->SetTitle(title);
        return true;
    }
    if (!WantsHeadless() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        m_sdlVideo = true;
        m_window = VZFrameworkWindow::CreateSdl(title, clientWidth, clientHeight);
        if (m_window != nullptr) {
            m_d3d = VZGLDirect3D::Create(VZSDLGLContext::Create(m_window->Sdl()));
            if (m_d3d == nullptr) m_window.reset();  // no GL 3.3 on this display
        }
        if (m_window == nullptr) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            m_sdlVideo = false;
        } else {
            SDL_StartTextInput();
        }
    }
    if (m_window == nullptr) {
        m_window = VZFrameworkWindow::CreateHeadless(title, clientWidth, clientHeight);
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
    }
    return m_d3d != nullptr;
}

HWND VZFramework::GetHWND() const
{
    return m_window != nullptr ? m_window->Handle() : nullptr;
}

bool VZFramework::IsHeadless() const
{
    return m_window == nullptr || m_window->IsHeadless();
}

void VZFramework::GetClientSize(int& width, int& height) const
{
    width = height = 0;
    if (m_window != nullptr) m_window->GetClientSize(width, height);
}

bool VZFramework::GetClientScreenRect(RECT& rect) const
{
    if (m_window == nullptr) return false;
    int x = 0, y = 0, width = 0, height = 0;
    if (m_window->Sdl() != nullptr) SDL_GetWindowPosition(m_window->Sdl(), &x, &y);
    m_window->GetClientSize(width, height);
    rect = {x, y, x + width, y + height};
    return true;
}

void VZFramework::WarpCursor(int x, int y)
{
    if (m_window != nullptr && m_window->Sdl() != nullptr)
        SDL_WarpMouseInWindow(m_window->Sdl(), x, y);
    else
        SetInputCursorPosition(x, y);
}

void VZFramework::ResizeWindow(int clientWidth, int clientHeight)
{
    if (m_window == nullptr || clientWidth <= 0 || clientHeight <= 0) return;
    m_window->SetClientSize(clientWidth, clientHeight);
    OnClientSizeChanged();
}

void VZFramework::OnClientSizeChanged()
{
    if (m_window == nullptr || m_device == nullptr || !IsWindowed()) return;
    int width = 0, height = 0;
    m_window->GetClientSize(width, height);
    if (static_cast<UINT>(width) == m_settings.pp.BackBufferWidth &&
        static_cast<UINT>(height) == m_settings.pp.BackBufferHeight)
        return;
    m_settings.pp.BackBufferWidth = static_cast<UINT>(width);
    m_settings.pp.BackBufferHeight = static_cast<UINT>(height);
    if (FAILED(ResetDevice())) m_deviceLost = true;  // the frame step tries again
}

// --- Device -----------------------------------------------------------------------------------

HRESULT VZFramework::CreateDeviceFromSettings(const VZDeviceSettings& settings)
{
    if (m_d3d == nullptr) return D3DERR_INVALIDCALL;
    VZDeviceSettings chosen = settings;
    if (m_callbacks.modifyDeviceSettings && !m_callbacks.modifyDeviceSettings(chosen)) return E_ABORT;
    const bool sameAdapter = chosen.AdapterOrdinal == m_settings.AdapterOrdinal &&
                             chosen.DeviceType == m_settings.DeviceType;
    if (m_device != nullptr && sameAdapter) {
        m_settings = chosen;
        return ResetDevice();
    }
    ReleaseDevice();
    m_settings = chosen;
    return CreateDevice();
}

bool VZFramework::ApplyWindowMode()
{
    const D3DPRESENT_PARAMETERS& pp = m_settings.pp;
    if (!pp.Windowed)
        return m_window->SetFullScreen(true, static_cast<int>(pp.BackBufferWidth), static_cast<int>(pp.BackBufferHeight),
                                       static_cast<int>(pp.FullScreen_RefreshRateInHz));
    int width = 0, height = 0;
    m_window->GetClientSize(width, height);
    if (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0) return true;
    if (static_cast<UINT>(width) == pp.BackBufferWidth && static_cast<UINT>(height) == pp.BackBufferHeight) return true;
    return m_window->SetFullScreen(false, static_cast<int>(pp.BackBufferWidth), static_cast<int>(pp.BackBufferHeight), 0);
}

D3DPRESENT_PARAMETERS VZFramework::WindowPresentParameters() const
{
    D3DPRESENT_PARAMETERS pp = m_settings.pp;
    pp.hDeviceWindow = GetHWND();
    if (pp.Windowed && (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0)) {
        int width = 0, height = 0;
        m_window->GetClientSize(width, height);
        pp.BackBufferWidth = static_cast<UINT>(width);
        pp.BackBufferHeight = static_cast<UINT>(height);
    }
    return pp;
}

HRESULT VZFramework::CreateDevice()
{
    ApplyWindowMode();
    D3DPRESENT_PARAMETERS pp = WindowPresentParameters();
    const HRESULT result = m_d3d->CreateDevice(m_settings.AdapterOrdinal, m_settings.DeviceType, GetHWND(),
                                               m_settings.BehaviorFlags, &pp, &m_device);
    if (FAILED(result)) {
        m_device = nullptr;
        m_createFailed = true;
        return result;
    }
    m_createFailed = false;
    m_settings.pp = pp;
    m_deviceLost = false;
    UpdateBackBufferDesc();
    return CallDeviceReset();
}

HRESULT VZFramework::ResetDevice()
{
    if (m_device == nullptr) return D3DERR_INVALIDCALL;
    if (m_deviceObjectsReset && m_callbacks.deviceLost) m_callbacks.deviceLost();
    m_deviceObjectsReset = false;
    ApplyWindowMode();
    D3DPRESENT_PARAMETERS pp = WindowPresentParameters();
    const HRESULT result = m_device->Reset(&pp);
    if (FAILED(result)) {
        m_deviceLost = true;
        return result;
    }
    m_settings.pp = pp;
    m_deviceLost = false;
    UpdateBackBufferDesc();
    return CallDeviceReset();
}

HRESULT VZFramework::CallDeviceReset()
{
    HRESULT result = D3D_OK;
    if (m_callbacks.deviceReset) result = m_callbacks.deviceReset(m_device, m_backBufferDesc);
    m_deviceObjectsReset = SUCCEEDED(result);
    return result;
}

void VZFramework::ReleaseDevice()
{
    if (m_device == nullptr) return;
    if (m_deviceObjectsReset && m_callbacks.deviceLost) m_callbacks.deviceLost();
    m_deviceObjectsReset = false;
    m_device->Release();
    m_device = nullptr;
}

void VZFramework::UpdateBackBufferDesc()
{
    IDirect3DSurface9* back = nullptr;
    if (m_device != nullptr && SUCCEEDED(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
        back->GetDesc(&m_backBufferDesc);
        back->Release();
    }
}

}  // namespace VZR::Platform
