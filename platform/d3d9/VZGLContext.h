// Platform-internal: the OpenGL context a device draws with, and the screen around it.
//
// Two kinds exist: the headless EGL surfaceless context (VZEGLContext) and the context of the
// framework's SDL window (framework/VZSDLGLContext). The device draws into its own off-screen
// back buffer either way; a windowed context then shows the presented frame in the window.
// Owned by the Direct3D object; used on the thread that created it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/VZD3D9Records.h"

namespace VZR::Platform {

class VZGLContext {
public:
    virtual ~VZGLContext() = default;

    virtual bool MakeCurrent() = 0;
    virtual bool HasWindow() const = 0;
    // The window's drawable size in pixels; 0 x 0 headless.
    virtual void GetDrawableSize(int& width, int& height) const = 0;
    // The window's client area on the screen (0, 0 headless).
    virtual void GetScreenPosition(int& x, int& y) const = 0;
    // Shows the default framebuffer (after the device drew the frame into it).
    virtual void SwapWindow() = 0;
    // 0 immediate, 1 wait for the vertical blank.
    virtual void SetSwapInterval(int interval) = 0;

    // The display: its current mode and every mode it offers (X8R8G8B8).
    virtual D3DDISPLAYMODE GetCurrentMode() const = 0;
    virtual void GetModes(std::vector<D3DDISPLAYMODE>& modes) const = 0;

    // The mouse cursor: a 32 x 32 image of A8R8G8B8 pixels (rows top first) with a hot spot.
    virtual void SetCursorImage(const uint32_t* pixels, int hotX, int hotY) = 0;
    // Shows or hides it; returns whether it was shown.
    virtual bool ShowCursor(bool show) = 0;
    // A context without a window has no system cursor: it keeps the image and the screen
    // (GetFrontBufferData) draws it. Its pixels and hot spot while one is set and shown, else
    // null.
    virtual const uint32_t* GetSoftwareCursor(int& hotX, int& hotY) const { return nullptr; }
};

}  // namespace VZR::Platform
