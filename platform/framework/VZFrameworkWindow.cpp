/*
 * Wraps one SDL window, or, when m_window is null, a plain record of a client size that answers
 * the same calls. The two factory methods settle which kind an object is for its whole life, and
 * the methods that size or place the window branch on that pointer. Sizes of an SDL window are
 * asked from SDL each time, so m_width and m_height matter only to the headless kind.
 * RememberFrame stores the border widths that GetScreenRoom and SetWindowed later use; until it
 * has succeeded once, they count the frame as zero.
 */
#include "platform/framework/VZFrameworkWindow.h"

#include <algorithm>

#include "platform/VZPlatformText.h"
#include "platform/d3dx/VZImageFile.h"

namespace VZR::Platform {

std::unique_ptr<VZFrameworkWindow> VZFrameworkWindow::CreateHeadless(const WCHAR* title, int width, int height)
{
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<VZFrameworkWindow> window(new VZFrameworkWindow());
    window->m_title = title != nullptr ? title : u"";
    window->m_width = width;
    window->m_height = height;
    return window;
}

std::unique_ptr<VZFrameworkWindow> VZFrameworkWindow::CreateSdl(const WCHAR* title, int width, int height)
{
    // The device draws into its own framebuffers: the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // SDL reads these attributes when it creates the window and its GL context, so they must be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    const std::string utf8 = ToUtf8(title != nullptr ? title : u"");
    SDL_Window* sdl = SDL_CreateWindow(utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    // No object is made on failure; null lets VZFramework::CreateWindow fall back to the headless
    // kind.
    if (sdl == nullptr) return nullptr;
    std::unique_ptr<VZFrameworkWindow> window(new VZFrameworkWindow());
    window->m_window = sdl;
    window->m_title = title != nullptr ? title : u"";
    return window;
}

VZFrameworkWindow::~VZFrameworkWindow()
{
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
}

void VZFrameworkWindow::GetClientSize(int& width, int& height) const
{
    if (m_window != nullptr) {
        // The drawable size is in pixels, the unit the back buffer is measured in.
        SDL_GL_GetDrawableSize(m_window, &width, &height);
        return;
    }
    width = m_width;
    height = m_height;
}

void VZFrameworkWindow::SetClientSize(int width, int height)
{
    if (m_window != nullptr) {
        // Without a window manager SDL waits for the server's answer to every size request,
        // even one that changes nothing.
        int now = 0, nowHeight = 0;
        // Compared in the units SDL_SetWindowSize takes, which is why GetClientSize's drawable
        // pixels are not used here.
        SDL_GetWindowSize(m_window, &now, &nowHeight);
        if (now != width || nowHeight != height) SDL_SetWindowSize(m_window, width, height);
        return;
    }
    m_width = width;
    m_height = height;
}

bool VZFrameworkWindow::SetFullScreen(int width, int height, int refreshRate, bool desktop)
{
    if (m_window == nullptr) {
        m_width = width;
        m_height = height;
        return true;
    }
    // SDL takes the screen's own mode here, so the size passed in matters only to the headless
    // branch above.
    if (desktop) return SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    SDL_DisplayMode wanted = {SDL_PIXELFORMAT_RGB888, width, height, refreshRate, nullptr};
    SDL_DisplayMode closest;
    // SDL may answer with a larger mode than asked for, and gives null when no mode is large
    // enough. A refresh rate of 0 leaves the rate to the desktop's.
    if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(m_window), &wanted, &closest) == nullptr) return false;
    // The mode is set first because the full-screen switch uses whichever mode the window holds by
    // then.
    return SDL_SetWindowDisplayMode(m_window, &closest) == 0 &&
           SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) == 0;
}

bool VZFrameworkWindow::SetWindowed(int width, int height)
{
    if (m_window == nullptr) {
        m_width = width;
        m_height = height;
        return true;
    }
    // A full-screen window goes back to its windowed size: that size is set first, and again
    // once it is a window (a window manager restores the size it knew).
    if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowSize(m_window, width, height);
        if (SDL_SetWindowFullscreen(m_window, 0) != 0) return false;
    }
    SetClientSize(width, height);
    // Centred in the usable area with its frame, so that the title bar stays on the screen.
    SDL_Rect usable{};
    // SDL returns a negative index when it cannot tell the display; the first display is used
    // then. Without usable bounds, SDL centres the window and the frame is not counted.
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &usable) != 0) {
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return true;
    }
    // SDL positions the client area, not the frame, so the left and top borders are added back.
    // For 1280 x 720 in a usable 1920 x 1040 at 0, 0, with a top border of 30 and 1 elsewhere, the
    // outer size is 1282 x 751, giving x = 319 + 1 = 320 and y = 144 + 30 = 174. The clamp to 0
    // keeps the top left corner of an oversized window on the screen.
    const int outerWidth = width + m_frame[1] + m_frame[3], outerHeight = height + m_frame[0] + m_frame[2];
    const int x = usable.x + std::max(0, (usable.w - outerWidth) / 2) + m_frame[1];
    const int y = usable.y + std::max(0, (usable.h - outerHeight) / 2) + m_frame[0];
    SDL_SetWindowPosition(m_window, x, y);
    return true;
}

void VZFrameworkWindow::GetScreenRoom(int screenWidth, int screenHeight, int& usableWidth, int& usableHeight,
                                      int& frameWidth, int& frameHeight) const
{
    // The caller's screen size stands unless SDL reports a usable area that is not empty.
    usableWidth = screenWidth;
    usableHeight = screenHeight;
    frameWidth = m_frame[1] + m_frame[3];
    frameHeight = m_frame[0] + m_frame[2];
    if (m_window == nullptr) return;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &usable) == 0 && usable.w > 0 &&
        usable.h > 0) {
        usableWidth = usable.w;
        usableHeight = usable.h;
    }
}

bool VZFrameworkWindow::RememberFrame()
{
    // A full-screen window has no frame: the one it had as a window is kept.
    if (m_window == nullptr || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0) return false;
    int top = 0, left = 0, bottom = 0, right = 0;
    // Borders that are all zero are treated as not known yet, so they never overwrite a frame seen
    // earlier.
    if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0 || top + left + bottom + right <= 0)
        return false;
    // Reporting only a change lets the caller refit the window once per new frame instead of at
    // every check.
    if (m_frame[0] == top && m_frame[1] == left && m_frame[2] == bottom && m_frame[3] == right) return false;
    m_frame[0] = top;
    m_frame[1] = left;
    m_frame[2] = bottom;
    m_frame[3] = right;
    return true;
}

void VZFrameworkWindow::SetTitle(const WCHAR* title)
{
    m_title = title != nullptr ? title : u"";
    if (m_window != nullptr) SDL_SetWindowTitle(m_window, ToUtf8(m_title).c_str());
}

bool VZFrameworkWindow::SetIcon(const BYTE* data, size_t size)
{
    constexpr UINT kLargestIcon = 256;
    D3DXIMAGE_INFO info{};
    // The size limit is tested on the image's description, before ReadImageFile is asked for the
    // pixels.
    if (data == nullptr || !ReadImageInfo(data, size, info) || info.Width == 0 || info.Height == 0 ||
        info.Width > kLargestIcon || info.Height > kLargestIcon)
        return false;
    VZImageFile file;
    if (!ReadImageFile(data, size, file) || file.top.width == 0) return false;
    if (m_window != nullptr) {
        // The image's pixels are ARGB words, which SDL reads as its ARGB8888 format.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            file.top.pixels.data(), static_cast<int>(file.top.width), static_cast<int>(file.top.height), 32,
            static_cast<int>(file.top.width * 4), SDL_PIXELFORMAT_ARGB8888);
        // The surface borrows the pixels in file, which must outlive it. SDL_SetWindowIcon makes
        // its own copy, so the surface can be freed straight after.
        if (surface == nullptr) return false;
        SDL_SetWindowIcon(m_window, surface);
        SDL_FreeSurface(surface);
    }
    // Recorded only after every check has passed, so a refused picture leaves the earlier icon
    // size in place.
    m_iconWidth = static_cast<int>(file.top.width);
    m_iconHeight = static_cast<int>(file.top.height);
    return true;
}

}  // namespace VZR::Platform
