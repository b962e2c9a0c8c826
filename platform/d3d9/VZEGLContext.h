// Platform-internal: a headless OpenGL 3.3 core context on EGL's surfaceless platform (Mesa's
// llvmpipe where there is no GPU). It has no default framebuffer and no window; the screen it
// reports is a fixed list of modes with 1024 x 768 current unless a test chose another
// (SetHeadlessScreen). Used on the creating thread.
#pragma once

#include <memory>

#include "platform/d3d9/VZGLContext.h"

namespace VZR::Platform {

class VZEGLContext final : public VZGLContext {
public:
    // The context, current on this thread, or null when EGL cannot make one.
    static std::unique_ptr<VZEGLContext> Create();
    ~VZEGLContext() override;

    bool MakeCurrent() override;
    bool HasWindow() const override { return false; }
    void GetDrawableSize(int& width, int& height) const override;
    void GetScreenPosition(int& x, int& y) const override;
    void SwapWindow() override {}
    void SetSwapInterval(int) override {}
    D3DDISPLAYMODE GetCurrentMode() const override;
    void GetModes(std::vector<D3DDISPLAYMODE>& modes) const override;
    void SetCursorImage(const uint32_t* pixels, int hotX, int hotY) override;
    bool ShowCursor(bool show) override;
    const uint32_t* GetSoftwareCursor(int& hotX, int& hotY) const override;

private:
    VZEGLContext() = default;

    void* m_display = nullptr;  // EGLDisplay
    void* m_context = nullptr;  // EGLContext
    void* m_marker = nullptr;   // GLsync made in this context, which shares its objects with no other
    bool m_cursorShown = false;
    bool m_hasCursor = false;
    uint32_t m_cursor[32 * 32] = {};
    int m_cursorHotX = 0, m_cursorHotY = 0;
};

}  // namespace VZR::Platform
