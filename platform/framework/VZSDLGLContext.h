// Platform-internal: the OpenGL 3.3 core context of the framework's SDL window; the screen it
// reports is the window's display, the cursor the window's. Owned by the Direct3D object the
// framework makes; main thread.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/d3d9/VZGLContext.h"
#include "platform/framework/VZSwapPacer.h"

namespace VZR::Platform {

class VZSDLGLContext final : public VZGLContext {
public:
    // The context, current, or null when SDL cannot make one on the window.
    static std::unique_ptr<VZSDLGLContext> Create(SDL_Window* window);
    ~VZSDLGLContext() override;

    bool MakeCurrent() override;
    bool HasWindow() const override { return true; }
    void GetDrawableSize(int& width, int& height) const override;
    void GetScreenPosition(int& x, int& y) const override;
    void SwapWindow() override;
    void SetSwapInterval(int interval) override;
    D3DDISPLAYMODE GetCurrentMode() const override;
    void GetModes(std::vector<D3DDISPLAYMODE>& modes) const override;
    void SetCursorImage(const uint32_t* pixels, int hotX, int hotY) override;
    bool ShowCursor(bool show) override;

private:
    VZSDLGLContext() = default;

    SDL_Window* m_window = nullptr;  // borrowed: the framework's window outlives the device
    SDL_GLContext m_context = nullptr;
    SDL_Cursor* m_cursor = nullptr;
    bool m_cursorShown = false;
    VZSwapPacer m_pacer;  // waits only where the window system refused the swap interval
    // The X server's last answer on the window's size, and SDL's size and the time (SDL
    // ticks) when it was asked: a round trip to the server every frame costs the window's
    // frame a millisecond.
    mutable int m_serverWidth = 0, m_serverHeight = 0;
    mutable int m_askedWidth = -1, m_askedHeight = -1;
    mutable Uint32 m_askedAt = 0;
};

}  // namespace VZR::Platform
