// Platform-internal: the framebuffers of a device.
//
// One draw framebuffer carries the bound render targets (slots 0 and 1) and the depth-stencil
// surface, re-attached only when a slot changes. Two more serve the copies: reading a GPU
// surface back into memory, writing memory into a renderbuffer, and scaled copies between
// surfaces (StretchRect, Present). Multisampled sources are resolved first. Every surface holds
// its rows top first, in GL as in memory, so nothing is turned over except on the way to the
// window. Scissor and write masks are the caller's to clear (VZGLDevice does it around every
// copy). Owned by the device; main thread, context current.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

#include "platform/d3d9/VZD3D9Records.h"

namespace VZR::Platform {

class VZGLSurface;

constexpr UINT kMaxRenderTargets = 2;

class VZGLTargets {
public:
    VZGLTargets() = default;
    ~VZGLTargets();
    VZGLTargets(const VZGLTargets&) = delete;
    VZGLTargets& operator=(const VZGLTargets&) = delete;

    bool Initialise();

    // Binds the draw framebuffer with these surfaces attached (null slots draw nowhere).
    void BindDraw(VZGLSurface* const (&colour)[kMaxRenderTargets], VZGLSurface* depth);
    // The draw framebuffer binding was changed by someone else.
    void ForgetBinding() { m_drawBound = false; }

    // A colour surface's rectangle into memory in its format's layout, rows pitch bytes apart,
    // in a buffer of size bytes. False, with nothing written, when the rectangle leaves the
    // surface or the rows do not fit the buffer (GL would write past it unchecked).
    bool ReadPixels(VZGLSurface& surface, const RECT& rect, BYTE* pixels, UINT pitch, size_t size);
    // Memory into a GPU colour surface.
    bool WritePixels(VZGLSurface& surface, const RECT& rect, const BYTE* pixels, UINT pitch);
    // Scaled copy between GPU surfaces of one kind (colour or depth-stencil).
    bool Blit(VZGLSurface& source, const RECT& sourceRect, VZGLSurface& target, const RECT& targetRect, bool linear);
    // A colour surface into a GL texture of its size (RGBA8), resolving multisampling.
    bool CopyToTexture(VZGLSurface& source, GLuint texture, UINT width, UINT height);
    // A GL texture (RGBA8) onto the window's framebuffer (bottom row first), scaled to it.
    void PresentTexture(GLuint texture, UINT width, UINT height, int windowWidth, int windowHeight);
    // A GL texture's RGBA8 pixels as A8R8G8B8 rows, top first, into a buffer of size bytes;
    // false, with nothing written, when the rows do not fit it.
    bool ReadTexture(GLuint texture, UINT width, UINT height, BYTE* pixels, UINT pitch, size_t size);

private:
    static GLenum DepthAttachment(const VZGLSurface& surface);
    bool ResolveIfMultisampled(VZGLSurface& surface, GLuint& readFramebuffer, GLuint& temporary);

    GLuint m_draw = 0;
    GLuint m_read = 0;
    GLuint m_write = 0;
    GLuint m_resolve = 0;  // holds the resolved copy of a multisampled source
    bool m_drawBound = false;
    uint64_t m_colourSerial[kMaxRenderTargets] = {};
    uint64_t m_depthSerial = 0;
    GLenum m_depthAttachment = 0;
};

}  // namespace VZR::Platform
