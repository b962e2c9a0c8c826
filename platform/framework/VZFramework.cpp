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

// Headless is chosen when VZ_HEADLESS is exactly "1", or when neither display variable is set.
// Another value such as "0" does not force a window: the display variables still decide.
bool WantsHeadless()
{
    const char* headless = std::getenv("VZ_HEADLESS");
    if (headless != nullptr && std::strcmp(headless, "1") == 0) return true;
    return std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
}

}  // namespace

VZFramework::VZFramework()
{
    // The framework constructed last takes over as the current one.
    s_current = this;
}

VZFramework::~VZFramework()
{
    // The order matters. ReleaseDevice may call the deviceLost callback, which can still use the
    // device, the window and Current(). The window goes after the Direct3D object whose GL context
    // was made on it, and before SDL's video subsystem, because destroying the window calls SDL.
    ReleaseDevice();
    if (m_d3d != nullptr) m_d3d->Release();
    m_d3d = nullptr;
    m_window.reset();
    if (m_sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A framework made later may have registered itself meanwhile; its registration is left alone.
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
    // A second call only changes the title: the given size is ignored and the window and Direct3D
    // object stay.
    if (m_window != nullptr) {
        m_window->SetTitle(title);
        return true;
    }
    // Tries the SDL window first. A failure of the video subsystem, the window or the GL-backed
    // Direct3D object leaves m_window null, and the headless branch below then takes over.
    if (!WantsHeadless() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        m_sdlVideo = true;
        m_window = VZFrameworkWindow::CreateSdl(title, clientWidth, clientHeight);
        if (m_window != nullptr) {
            m_d3d = VZGLDirect3D::Create(VZSDLGLContext::Create(m_window->Sdl()));
            if (m_d3d == nullptr) m_window.reset();  // no GL 3.3 on this display
        }
        // Undoes the subsystem start before going headless, and clears the flag so that the
        // destructor does not quit it a second time.
        if (m_window == nullptr) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            m_sdlVideo = false;
        } else {
            // SDL sends typed characters as text events only while text input is on.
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
    // A headless window has no position, so its rectangle starts at 0, 0. Right and bottom are one
    // past the last pixel.
    if (m_window->Sdl() != nullptr) SDL_GetWindowPosition(m_window->Sdl(), &x, &y);
    m_window->GetClientSize(width, height);
    rect = {x, y, x + width, y + height};
    return true;
}

// Takes back-buffer pixels and scales them to the window before handing them to SDL, the inverse
// of WindowToBackBuffer. With a 1280-wide back buffer shown in a 1920-wide window, x = 640 becomes
// 640 * 1920 / 1280 = 960.
void VZFramework::WarpCursor(int x, int y)
{
    if (m_window != nullptr && m_window->Sdl() != nullptr) {
        int width = 0, height = 0;
        m_window->GetClientSize(width, height);
        const UINT bbWidth = m_settings.pp.BackBufferWidth, bbHeight = m_settings.pp.BackBufferHeight;
        // The 64-bit product cannot overflow and keeps a negative coordinate negative. A size of 0
        // on either side, as before a device is made, passes the coordinate through unscaled.
        const int wx = bbWidth > 0 && width > 0 ? static_cast<int>(static_cast<long long>(x) * width / bbWidth) : x;
        const int wy = bbHeight > 0 && height > 0 ? static_cast<int>(static_cast<long long>(y) * height / bbHeight) : y;
        SDL_WarpMouseInWindow(m_window->Sdl(), wx, wy);
    } else {
        SetInputCursorPosition(x, y);
    }
}

void VZFramework::WindowToBackBuffer(int& x, int& y) const
{
    // Without a device there is no back buffer to map to, so the position stays in window pixels.
    // Each axis is scaled on its own: 960 in a 1920-wide window over a 1280-wide back buffer gives
    // 960 * 1280 / 1920 = 640.
    if (m_window == nullptr || m_device == nullptr) return;
    int width = 0, height = 0;
    m_window->GetClientSize(width, height);
    const UINT bbWidth = m_settings.pp.BackBufferWidth, bbHeight = m_settings.pp.BackBufferHeight;
    if (width > 0 && bbWidth > 0 && static_cast<UINT>(width) != bbWidth)
        x = static_cast<int>(static_cast<long long>(x) * bbWidth / width);
    if (height > 0 && bbHeight > 0 && static_cast<UINT>(height) != bbHeight)
        y = static_cast<int>(static_cast<long long>(y) * bbHeight / height);
}

void VZFramework::ResizeWindow(int clientWidth, int clientHeight)
{
    if (m_window == nullptr || clientWidth <= 0 || clientHeight <= 0) return;
    m_window->SetClientSize(clientWidth, clientHeight);
    // Runs the device reset at once instead of waiting for a window event. A later call for the
    // same size finds the back buffer matching and does nothing.
    OnClientSizeChanged();
}

void VZFramework::OnClientSizeChanged()
{
    // A full-screen back buffer keeps the size ApplyWindowMode chose for it; only a windowed one
    // follows the client area.
    if (m_window == nullptr || m_device == nullptr || !IsWindowed()) return;
    int width = 0, height = 0;
    m_window->GetClientSize(width, height);
    if (width <= 0 || height <= 0) return;  // minimised: nothing to draw into
    if (static_cast<UINT>(width) == m_settings.pp.BackBufferWidth &&
        static_cast<UINT>(height) == m_settings.pp.BackBufferHeight)
        return;
    // The new size goes into the settings first because ResetDevice takes the back-buffer size
    // from there, through ApplyWindowMode and WindowPresentParameters.
    m_settings.pp.BackBufferWidth = static_cast<UINT>(width);
    m_settings.pp.BackBufferHeight = static_cast<UINT>(height);
    // ResetDevice marks the device lost itself when Reset fails, but not when Reset succeeds and
    // the deviceReset callback then fails; this covers both.
    if (FAILED(ResetDevice())) m_deviceLost = true;  // the frame step tries again
}

// --- Device -----------------------------------------------------------------------------------

HRESULT VZFramework::CreateDeviceFromSettings(const VZDeviceSettings& settings)
{
    if (m_d3d == nullptr) return D3DERR_INVALIDCALL;
    // The callback edits a copy, so a refusal returns E_ABORT with the current settings and the
    // running device untouched.
    VZDeviceSettings chosen = settings;
    if (m_callbacks.modifyDeviceSettings && !m_callbacks.modifyDeviceSettings(chosen)) return E_ABORT;
    // A Direct3D 9 reset cannot move a device to another adapter or device type. A change of
    // either takes the longer way: release the old device, then create a new one.
    const bool sameAdapter =
        chosen.AdapterOrdinal == m_settings.AdapterOrdinal && chosen.DeviceType == m_settings.DeviceType;
    if (m_device != nullptr && sameAdapter) {
        m_settings = chosen;
        return ResetDevice();
    }
    // Released before the settings are replaced, so the deviceLost callback still sees those the
    // old device was made from.
    ReleaseDevice();
    m_settings = chosen;
    return CreateDevice();
}

// Compares sizes only. A display lists one size several times at different refresh rates, and the
// first match is enough.
bool VZFramework::DisplayOffers(UINT width, UINT height) const
{
    const UINT count = m_d3d->GetAdapterModeCount(m_settings.AdapterOrdinal, D3DFMT_X8R8G8B8);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        if (SUCCEEDED(m_d3d->EnumAdapterModes(m_settings.AdapterOrdinal, D3DFMT_X8R8G8B8, i, &mode)) &&
            mode.Width == width && mode.Height == height)
            return true;
    }
    return false;
}

// Works on each axis separately and never enlarges. With a usable area of 1920 x 1040 and a frame
// adding 2 x 32, the room is 1918 x 1008, so a request for 1920 x 1080 becomes 1918 x 1008 while
// 1280 x 720 stays. An unreadable screen mode, or a frame that leaves no room, keeps the size as
// it came.
void VZFramework::FitWindowToScreen(UINT& width, UINT& height) const
{
    D3DDISPLAYMODE screen{};
    if (FAILED(m_d3d->GetAdapterDisplayMode(m_settings.AdapterOrdinal, &screen))) return;
    int usableWidth = 0, usableHeight = 0, frameWidth = 0, frameHeight = 0;
    m_window->GetScreenRoom(static_cast<int>(screen.Width), static_cast<int>(screen.Height), usableWidth, usableHeight,
                            frameWidth, frameHeight);
    const int roomWidth = usableWidth - frameWidth, roomHeight = usableHeight - frameHeight;
    if (roomWidth > 0 && width > static_cast<UINT>(roomWidth)) width = static_cast<UINT>(roomWidth);
    if (roomHeight > 0 && height > static_cast<UINT>(roomHeight)) height = static_cast<UINT>(roomHeight);
}

void VZFramework::RefitWindow()
{
    if (m_window == nullptr || m_device == nullptr || !IsWindowed()) return;
    int width = 0, height = 0;
    m_window->GetClientSize(width, height);
    if (width <= 0 || height <= 0) return;
    UINT fittedWidth = static_cast<UINT>(width), fittedHeight = static_cast<UINT>(height);
    FitWindowToScreen(fittedWidth, fittedHeight);
    // A window that already fits is left where it is: SetWindowed would also centre it again, even
    // at an unchanged size.
    if (fittedWidth == static_cast<UINT>(width) && fittedHeight == static_cast<UINT>(height)) return;
    m_window->SetWindowed(static_cast<int>(fittedWidth), static_cast<int>(fittedHeight));
}

// Full screen shows a display mode of the back buffer's size when the display offers one; else
// (a screen that cannot change its mode, a size it lacks) the screen in its own mode, and the
// back buffer takes that size, so that the picture is never stretched and the pointer lands
// where it points. A window is made no larger than the screen shows with its frame, and the
// back buffer takes the window's size.
bool VZFramework::ApplyWindowMode()
{
    // A reference, not a copy: the sizes chosen here land in m_settings, where
    // WindowPresentParameters picks them up. That is why CreateDevice and ResetDevice call this
    // method first.
    D3DPRESENT_PARAMETERS& pp = m_settings.pp;
    if (!pp.Windowed) {
        const bool offered =
            pp.BackBufferWidth > 0 && pp.BackBufferHeight > 0 && DisplayOffers(pp.BackBufferWidth, pp.BackBufferHeight);
        // A zero size counts as not offered too. For example, 1000 x 700 on a 1920 x 1080 screen
        // without such a mode gives a 1920 x 1080 back buffer and the desktop kind of full screen.
        if (!offered) {
            D3DDISPLAYMODE screen{};
            if (FAILED(m_d3d->GetAdapterDisplayMode(m_settings.AdapterOrdinal, &screen))) return false;
            pp.BackBufferWidth = screen.Width;
            pp.BackBufferHeight = screen.Height;
        }
        return m_window->SetFullScreen(static_cast<int>(pp.BackBufferWidth), static_cast<int>(pp.BackBufferHeight),
                                       static_cast<int>(pp.FullScreen_RefreshRateInHz), !offered);
    }
    int width = 0, height = 0;
    m_window->GetClientSize(width, height);
    // Zero means the back buffer takes the window's size, so there is no size to impose on the
    // window.
    if (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0) return true;
    FitWindowToScreen(pp.BackBufferWidth, pp.BackBufferHeight);
    // A matching window is not touched, which keeps the place the user gave it. After full screen
    // the sizes may match as well, but the window must still leave that mode.
    if (!m_wasFullScreen && static_cast<UINT>(width) == pp.BackBufferWidth &&
        static_cast<UINT>(height) == pp.BackBufferHeight)
        return true;
    return m_window->SetWindowed(static_cast<int>(pp.BackBufferWidth), static_cast<int>(pp.BackBufferHeight));
}

D3DPRESENT_PARAMETERS VZFramework::WindowPresentParameters() const
{
    // Fills in a copy, so the client size replaces a zero in m_settings only once the device has
    // accepted it.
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
        // Tells a failed creation apart from a device never asked for, so that the frame step can
        // try again.
        m_createFailed = true;
        return result;
    }
    m_createFailed = false;
    // Direct3D may complete the parameters it is given, so the settings keep what the device
    // really uses.
    m_settings.pp = pp;
    m_wasFullScreen = !pp.Windowed;
    m_deviceLost = false;
    // Must come before CallDeviceReset, which hands this description to the callback.
    UpdateBackBufferDesc();
    return CallDeviceReset();
}

HRESULT VZFramework::ResetDevice()
{
    if (m_device == nullptr) return D3DERR_INVALIDCALL;
    // The flag pairs the two callbacks: deviceLost runs once for each deviceReset that succeeded,
    // however often a lost device is retried. It must run before Reset, which fails in Direct3D 9
    // while DEFAULT-pool objects are alive.
    if (m_deviceObjectsReset && m_callbacks.deviceLost) m_callbacks.deviceLost();
    m_deviceObjectsReset = false;
    ApplyWindowMode();
    D3DPRESENT_PARAMETERS pp = WindowPresentParameters();
    const HRESULT result = m_device->Reset(&pp);
    if (FAILED(result)) {
        // The device object is kept; the flag makes the frame step test it and try the reset
        // again.
        m_deviceLost = true;
        return result;
    }
    m_settings.pp = pp;
    m_wasFullScreen = !pp.Windowed;
    m_deviceLost = false;
    UpdateBackBufferDesc();
    return CallDeviceReset();
}

HRESULT VZFramework::CallDeviceReset()
{
    HRESULT result = D3D_OK;
    if (m_callbacks.deviceReset) result = m_callbacks.deviceReset(m_device, m_backBufferDesc);
    // With no callback set this counts as success. After a failed callback no deviceLost follows,
    // so the callback itself has to release what it made before failing.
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
        // GetBackBuffer adds a reference, and one still held would make the next Reset fail. When
        // the call fails, the previous description stays.
        back->Release();
    }
}

}  // namespace VZR::Platform
