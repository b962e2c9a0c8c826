#include "platform/framework/VZSDLGLContext.h"

#include <algorithm>
#include <thread>

// Last: the X11 headers define words (None, Status, Bool) that nothing after them may use.
#include <SDL_syswm.h>

namespace VZR::Platform {

std::unique_ptr<VZSDLGLContext> VZSDLGLContext::Create(SDL_Window* window)
{
    if (window == nullptr) return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) return nullptr;
    std::unique_ptr<VZSDLGLContext> result(new VZSDLGLContext());
    result->m_window = window;
    result->m_context = context;
    if (!result->MakeCurrent()) return nullptr;
    return result;
}

VZSDLGLContext::~VZSDLGLContext()
{
    if (m_cursor != nullptr) SDL_FreeCursor(m_cursor);
    if (m_context != nullptr) SDL_GL_DeleteContext(m_context);
}

bool VZSDLGLContext::MakeCurrent()
{
    if (SDL_GL_GetCurrentContext() == m_context) return true;
    return SDL_GL_MakeCurrent(m_window, m_context) == 0;
}

// SDL's idea of the size can be wrong: asked for a full-screen mode that the X server cannot
// give (no window manager to resize the window, no such display mode), it reports the mode's
// size while the window keeps its own, and a frame stretched to the reported size shows only
// its lower-left part. On X11 the server's answer is taken; it is asked again whenever SDL's
// size changes, and at least every half second.
void VZSDLGLContext::GetDrawableSize(int& width, int& height) const
{
    constexpr Uint32 kAskAgainMs = 500;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    const Uint32 now = SDL_GetTicks();
    if (width == m_askedWidth && height == m_askedHeight && now - m_askedAt < kAskAgainMs) {
        if (m_serverWidth > 0 && m_serverHeight > 0) {
            width = m_serverWidth;
            height = m_serverHeight;
        }
        return;
    }
    m_askedWidth = width;
    m_askedHeight = height;
    m_askedAt = now;
    m_serverWidth = m_serverHeight = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(m_window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) return;
    if (attributes.width <= 0 || attributes.height <= 0) return;
    width = m_serverWidth = attributes.width;
    height = m_serverHeight = attributes.height;
}

void VZSDLGLContext::GetScreenPosition(int& x, int& y) const
{
    SDL_GetWindowPosition(m_window, &x, &y);
}

void VZSDLGLContext::SwapWindow()
{
    SDL_GL_SwapWindow(m_window);
    const VZSwapPacer::Clock::duration wait = m_pacer.WaitAfterSwap(VZSwapPacer::Clock::now());
    if (wait > VZSwapPacer::Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

// A window system that cannot wait for the vertical blank (an X server with no display, such as
// Xvfb) refuses the interval: the swap then waits out the display's refresh itself.
void VZSDLGLContext::SetSwapInterval(int interval)
{
    const bool driverWaits = SDL_GL_SetSwapInterval(interval) == 0;
    m_pacer.Set(driverWaits ? 0 : interval, GetCurrentMode().RefreshRate);
}

D3DDISPLAYMODE VZSDLGLContext::GetCurrentMode() const
{
    SDL_DisplayMode mode{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return {1024, 768, 60, D3DFMT_X8R8G8B8};
    return {static_cast<UINT>(mode.w), static_cast<UINT>(mode.h), static_cast<UINT>(mode.refresh_rate),
            D3DFMT_X8R8G8B8};
}

void VZSDLGLContext::GetModes(std::vector<D3DDISPLAYMODE>& modes) const
{
    modes.clear();
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
        const D3DDISPLAYMODE d3d = {static_cast<UINT>(mode.w), static_cast<UINT>(mode.h),
                                    static_cast<UINT>(mode.refresh_rate), D3DFMT_X8R8G8B8};
        const bool known = std::any_of(modes.begin(), modes.end(), [&](const D3DDISPLAYMODE& m) {
            return m.Width == d3d.Width && m.Height == d3d.Height && m.RefreshRate == d3d.RefreshRate;
        });
        if (!known) modes.push_back(d3d);
    }
    // Smallest first, as Direct3D lists them.
    std::sort(modes.begin(), modes.end(), [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
        if (a.Width != b.Width) return a.Width < b.Width;
        if (a.Height != b.Height) return a.Height < b.Height;
        return a.RefreshRate < b.RefreshRate;
    });
    if (modes.empty()) modes.push_back(GetCurrentMode());
}

void VZSDLGLContext::SetCursorImage(const uint32_t* pixels, int hotX, int hotY)
{
    SDL_Surface* image =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), 32, 32, 32, 32 * 4, SDL_PIXELFORMAT_ARGB8888);
    if (image == nullptr) return;
    SDL_Cursor* cursor = SDL_CreateColorCursor(image, hotX, hotY);
    SDL_FreeSurface(image);
    if (cursor == nullptr) return;
    SDL_SetCursor(cursor);
    if (m_cursor != nullptr) SDL_FreeCursor(m_cursor);
    m_cursor = cursor;
}

bool VZSDLGLContext::ShowCursor(bool show)
{
    const bool was = m_cursorShown;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    m_cursorShown = show;
    return was;
}

}  // namespace VZR::Platform
