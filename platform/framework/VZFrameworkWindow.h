// Platform-internal: the framework's window. An SDL window with an OpenGL surface when there
// is a display; otherwise a headless stand-in that only keeps a title and a client size, so
// the framework's window paths (size changes, the handle) run the same either way.
// The handle (HWND) handed to the game is the address of this object.
// Owned by VZFramework; main thread.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "VZTypes.h"

namespace VZR::Platform {

class VZFrameworkWindow {
public:
    static std::unique_ptr<VZFrameworkWindow> CreateHeadless(const WCHAR* title, int width, int height);
    // Null when SDL cannot make the window. The window is centred on the primary display.
    static std::unique_ptr<VZFrameworkWindow> CreateSdl(const WCHAR* title, int width, int height);
    ~VZFrameworkWindow();
    VZFrameworkWindow(const VZFrameworkWindow&) = delete;
    VZFrameworkWindow& operator=(const VZFrameworkWindow&) = delete;

    HWND Handle() { return reinterpret_cast<HWND>(this); }
    bool IsHeadless() const { return m_window == nullptr; }
    SDL_Window* Sdl() const { return m_window; }
    Uint32 SdlId() const { return m_window != nullptr ? SDL_GetWindowID(m_window) : 0; }

    void GetClientSize(int& width, int& height) const;
    void SetClientSize(int width, int height);
    // Full screen: in the display mode of that size, or (desktop) over the whole screen in the
    // screen's own mode, which then has that size.
    bool SetFullScreen(int width, int height, int refreshRate, bool desktop);
    // A window again, with that client size, placed on the screen with its frame.
    bool SetWindowed(int width, int height);
    // The room a window has on the screen: the usable area (without panels) and the size its
    // frame adds (title bar and borders, as last seen framed). Headless: the given screen, no frame.
    void GetScreenRoom(int screenWidth, int screenHeight, int& usableWidth, int& usableHeight, int& frameWidth,
                       int& frameHeight) const;
    // Notes the frame the window manager gives the window while it is not full screen (the
    // window system's answer comes some time after the window is shown); true when it differs
    // from the frame known before.
    bool RememberFrame();
    void SetTitle(const WCHAR* title);
    // The window's icon from an image file in memory (PNG and the other readable kinds); false,
    // and the icon left as it was, when the bytes are not a picture of at most 256 pixels a side.
    bool SetIcon(const BYTE* data, size_t size);
    // The icon's size (0 x 0 before one was set); headless windows keep it too.
    void GetIconSize(int& width, int& height) const
    {
        width = m_iconWidth;
        height = m_iconHeight;
    }

private:
    VZFrameworkWindow() = default;

    SDL_Window* m_window = nullptr;
    int m_width = 0;  // headless client size
    int m_height = 0;
    std::u16string m_title;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    // The frame (top, left, bottom, right) the window manager last gave the window.
    int m_frame[4] = {};
};

}  // namespace VZR::Platform
