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
    // Full screen in a display mode of that size, or back to a centred window.
    bool SetFullScreen(bool fullScreen, int width, int height, int refreshRate);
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
    int m_width = 0;   // headless client size
    int m_height = 0;
    std::u16string m_title;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
};

}  // namespace VZR::Platform
