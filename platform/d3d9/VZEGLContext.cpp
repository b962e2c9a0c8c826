#include "platform/d3d9/VZEGLContext.h"
#include "platform/d3d9/VZHeadlessScreen.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace VZR::Platform {

namespace {

// The modes a headless screen offers, smallest first; the current one is 1024 x 768.
const D3DDISPLAYMODE kHeadlessModes[] = {
    {640, 480, 60, D3DFMT_X8R8G8B8},   {800, 600, 60, D3DFMT_X8R8G8B8},   {1024, 768, 60, D3DFMT_X8R8G8B8},
    {1280, 720, 60, D3DFMT_X8R8G8B8},  {1280, 800, 60, D3DFMT_X8R8G8B8},  {1280, 1024, 60, D3DFMT_X8R8G8B8},
    {1600, 900, 60, D3DFMT_X8R8G8B8},  {1680, 1050, 60, D3DFMT_X8R8G8B8}, {1920, 1080, 60, D3DFMT_X8R8G8B8},
    {1920, 1200, 60, D3DFMT_X8R8G8B8},
};

bool HasClientExtension(const char* name)
{
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    return extensions != nullptr && epoxy_extension_in_string(extensions, name);
}

}  // namespace

std::unique_ptr<VZEGLContext> VZEGLContext::Create()
{
    if (!HasClientExtension("EGL_MESA_platform_surfaceless") || !HasClientExtension("EGL_EXT_platform_base"))
        return nullptr;
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return nullptr;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return nullptr;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        eglTerminate(display);
        return nullptr;
    }
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        return nullptr;
    }
    std::unique_ptr<VZEGLContext> result(new VZEGLContext());
    result->m_display = display;
    result->m_context = context;
    if (!result->MakeCurrent()) return nullptr;
    return result;
}

VZEGLContext::~VZEGLContext()
{
    if (m_display == nullptr) return;
    if (m_marker != nullptr && MakeCurrent()) glDeleteSync(static_cast<GLsync>(m_marker));
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context != nullptr) eglDestroyContext(m_display, m_context);
    // The display stays initialised: EGL displays are shared per process, and terminating it
    // would pull the rug from another headless device that may still be alive.
}

bool VZEGLContext::MakeCurrent()
{
    // Asked before every draw. EGL's own question costs a system call (the dispatch library
    // checks for a fork on every entry), so the context is recognised by an object only it
    // knows: with no context current, or another one, the GL says no.
    if (m_marker != nullptr && glIsSync(static_cast<GLsync>(m_marker))) return true;
    if (eglGetCurrentContext() != m_context &&
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) != EGL_TRUE)
        return false;
    if (m_marker == nullptr) m_marker = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    return true;
}

void VZEGLContext::GetDrawableSize(int& width, int& height) const
{
    width = 0;
    height = 0;
}

void VZEGLContext::GetScreenPosition(int& x, int& y) const
{
    x = 0;
    y = 0;
}

// The screen a test set up (SetHeadlessScreen), current mode first; empty: the built-in one.
static std::vector<D3DDISPLAYMODE>& ChosenScreen()
{
    static std::vector<D3DDISPLAYMODE> modes;
    return modes;
}

D3DDISPLAYMODE VZEGLContext::GetCurrentMode() const
{
    return ChosenScreen().empty() ? kHeadlessModes[2] : ChosenScreen().front();
}

void VZEGLContext::GetModes(std::vector<D3DDISPLAYMODE>& modes) const
{
    if (ChosenScreen().empty()) {
        modes.assign(std::begin(kHeadlessModes), std::end(kHeadlessModes));
        return;
    }
    modes = ChosenScreen();
    std::sort(modes.begin(), modes.end(), [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
        return a.Width != b.Width     ? a.Width < b.Width
               : a.Height != b.Height ? a.Height < b.Height
                                      : a.RefreshRate < b.RefreshRate;
    });
}

void SetHeadlessScreen(std::vector<D3DDISPLAYMODE> modes)
{
    ChosenScreen() = std::move(modes);
}

void VZEGLContext::SetCursorImage(const uint32_t* pixels, int hotX, int hotY)
{
    std::copy_n(pixels, 32 * 32, m_cursor);
    m_cursorHotX = hotX;
    m_cursorHotY = hotY;
    m_hasCursor = true;
}

const uint32_t* VZEGLContext::GetSoftwareCursor(int& hotX, int& hotY) const
{
    if (!m_hasCursor || !m_cursorShown) return nullptr;
    hotX = m_cursorHotX;
    hotY = m_cursorHotY;
    return m_cursor;
}

bool VZEGLContext::ShowCursor(bool show)
{
    const bool was = m_cursorShown;
    m_cursorShown = show;
    return was;
}

}  // namespace VZR::Platform
