/*
 * Moves pixels between surfaces, textures, memory and the window through four framebuffer objects.
 * BindDraw keeps the attachments of m_draw in step with the current targets by comparing serial
 * numbers, so a repeated call with the same surfaces attaches nothing. The copies attach their
 * source and target to the other framebuffers for the length of one call and detach them before
 * returning. A copy that binds another draw framebuffer clears m_drawBound, so the next BindDraw
 * binds m_draw again and finds its attachments still in place. Initialise has to succeed before
 * the rest is used.
 */
#include "platform/d3d9/VZGLTargets.h"

#include "platform/d3d9/VZGLSurface.h"
#include "platform/d3d9/VZGLTexture.h"

namespace VZR::Platform {

namespace {

// GL keeps an error flag until it is read. Emptying the flags first makes the glGetError at the
// end of a copy speak for that copy alone.
void ClearErrors()
{
    while (glGetError() != GL_NO_ERROR) {}
}

// The enum's value is the sample count from 2 upward; D3DMULTISAMPLE_NONE (0) and
// D3DMULTISAMPLE_NONMASKABLE (1) fall below the test.
bool IsMultisampled(const VZGLSurface& surface)
{
    return surface.Desc().MultiSampleType >= D3DMULTISAMPLE_2_SAMPLES;
}

// Attaching renderbuffer 0 empties the attachment point whether a renderbuffer or a texture was
// there. It acts on the framebuffer currently bound to target, so the right one must be bound
// first.
void Detach(GLenum target, GLenum attachment)
{
    glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, 0);
}

// True when rows of width pixels, pitch bytes apart, fit a buffer of size bytes.
bool RowsFit(UINT width, UINT height, UINT bytesPerPixel, UINT pitch, size_t size)
{
    if (width == 0 || height == 0) return false;
    const size_t row = static_cast<size_t>(width) * bytesPerPixel;
    if (pitch < row) return false;
    // The last row needs its pixels but not the padding after them: 100 x 3 pixels of 4 bytes at
    // pitch 512 need 512 * 2 + 400 = 1424 bytes, not 1536.
    return static_cast<size_t>(pitch) * (height - 1) + row <= size;
}

}  // namespace

VZGLTargets::~VZGLTargets()
{
    // Names still 0 after a failed Initialise do no harm, since glDeleteFramebuffers ignores
    // zeros.
    const GLuint framebuffers[4] = {m_draw, m_read, m_write, m_resolve};
    glDeleteFramebuffers(4, framebuffers);
}

bool VZGLTargets::Initialise()
{
    glGenFramebuffers(1, &m_draw);
    glGenFramebuffers(1, &m_read);
    glGenFramebuffers(1, &m_write);
    glGenFramebuffers(1, &m_resolve);
    return m_draw != 0 && m_read != 0 && m_write != 0 && m_resolve != 0;
}

GLenum VZGLTargets::DepthAttachment(const VZGLSurface& surface)
{
    // A format with stencil goes on the combined point, so one attach or detach covers both parts.
    return surface.Format().stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
}

void VZGLTargets::BindDraw(VZGLSurface* const (&colour)[kMaxRenderTargets], VZGLSurface* depth)
{
    if (!m_drawBound) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_draw);
        m_drawBound = true;
    }
    bool buffersChanged = false;
    for (UINT slot = 0; slot < kMaxRenderTargets; ++slot) {
        // Serial 0 stands for an empty slot. Comparing serials rather than pointers notices a new
        // surface that was allocated at a deleted one's address.
        const uint64_t serial = colour[slot] != nullptr ? colour[slot]->Serial() : 0;
        if (serial == m_colourSerial[slot]) continue;
        if (colour[slot] != nullptr) colour[slot]->Attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + slot);
        else Detach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + slot);
        // The draw buffer list depends only on which slots are filled, so swapping one surface for
        // another leaves it alone. Filling an empty slot 1 beside a filled slot 0 changes the list
        // from {attachment 0, none} to {attachment 0, attachment 1}.
        if ((serial == 0) != (m_colourSerial[slot] == 0)) buffersChanged = true;
        m_colourSerial[slot] = serial;
    }
    if (buffersChanged) {
        GLenum buffers[kMaxRenderTargets];
        for (UINT slot = 0; slot < kMaxRenderTargets; ++slot)
            buffers[slot] = m_colourSerial[slot] != 0 ? GL_COLOR_ATTACHMENT0 + slot : GL_NONE;
        glDrawBuffers(kMaxRenderTargets, buffers);
    }
    const uint64_t depthSerial = depth != nullptr ? depth->Serial() : 0;
    if (depthSerial != m_depthSerial) {
        // The old surface leaves by the point it was attached to. Otherwise, when a depth-only
        // surface follows a depth-stencil one, the old stencil part would stay attached.
        if (m_depthAttachment != 0) Detach(GL_DRAW_FRAMEBUFFER, m_depthAttachment);
        m_depthAttachment = 0;
        if (depth != nullptr) {
            m_depthAttachment = DepthAttachment(*depth);
            depth->Attach(GL_DRAW_FRAMEBUFFER, m_depthAttachment);
        }
        m_depthSerial = depthSerial;
    }
}

// Leaves a single-sampled image of the colour surface attached to the bound read framebuffer and
// reports which framebuffer that is: m_read with the surface itself, or m_resolve with a resolved
// copy. The copy is needed because glReadPixels refuses a multisampled framebuffer and a blit from
// one cannot scale. The caller detaches the image and deletes temporary when it is not 0.
bool VZGLTargets::ResolveIfMultisampled(VZGLSurface& surface, GLuint& readFramebuffer, GLuint& temporary)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_read);
    surface.Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0);
    readFramebuffer = m_read;
    temporary = 0;
    if (!IsMultisampled(surface)) return true;
    const GLsizei width = static_cast<GLsizei>(surface.Desc().Width);
    const GLsizei height = static_cast<GLsizei>(surface.Desc().Height);
    glGenRenderbuffers(1, &temporary);
    glBindRenderbuffer(GL_RENDERBUFFER, temporary);
    // Same format and size as the source, so that the blit below resolves the samples one pixel to
    // one pixel.
    glRenderbufferStorage(GL_RENDERBUFFER, surface.Format().internalFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolve);
    m_drawBound = false;
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, temporary);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Done while m_read is still bound; after the next line the caller's own Detach reaches
    // m_resolve instead.
    Detach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolve);
    readFramebuffer = m_resolve;
    return true;
}

bool VZGLTargets::ReadPixels(VZGLSurface& surface, const RECT& rect, BYTE* pixels, UINT pitch, size_t size)
{
    const VZFormatInfo& format = surface.Format();
    // Block formats have no single pixels for glReadPixels to return, and a pixel size of 0 would
    // break the divisions below.
    if (format.depth || format.blockBytes != 0 || format.bytesPerPixel == 0) return false;
    if (pixels == nullptr || !surface.IsValidRect(rect)) return false;
    if (!RowsFit(static_cast<UINT>(rect.right - rect.left), static_cast<UINT>(rect.bottom - rect.top),
                 format.bytesPerPixel, pitch, size))
        return false;
    ClearErrors();
    GLuint framebuffer = 0, temporary = 0;
    ResolveIfMultisampled(surface, framebuffer, temporary);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // With GL's default alignment of 4, rows of five 2-byte pixels would be stored 12 bytes apart
    // instead of 10.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const GLsizei width = rect.right - rect.left, height = rect.bottom - rect.top;
    // GL counts the row length in pixels, so one call works only when the pitch is a whole number
    // of them: 512 bytes at 4 per pixel give 128. A pitch of 304 at 3 bytes per pixel leaves a
    // remainder of 1, and the rows are read one at a time.
    if (pitch % format.bytesPerPixel == 0) {
        glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(pitch / format.bytesPerPixel));
        glReadPixels(rect.left, rect.top, width, height, format.transferFormat, format.transferType, pixels);
    } else {
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        for (GLsizei row = 0; row < height; ++row)
            glReadPixels(rect.left, rect.top + row, width, 1, format.transferFormat, format.transferType,
                         pixels + static_cast<size_t>(row) * pitch);
    }
    // Pixel store settings belong to the context and would otherwise carry over into later reads.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    Detach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0);
    if (temporary != 0) glDeleteRenderbuffers(1, &temporary);
    return glGetError() == GL_NO_ERROR;
}

bool VZGLTargets::WritePixels(VZGLSurface& surface, const RECT& rect, const BYTE* pixels, UINT pitch)
{
    const VZFormatInfo& format = surface.Format();
    if (format.depth || format.blockBytes != 0 || IsMultisampled(surface)) return false;
    // The upload passes the pitch as a row length in pixels and has no path row by row, so other
    // pitches are refused.
    if (pitch % format.bytesPerPixel != 0) return false;
    ClearErrors();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(pitch / format.bytesPerPixel));
    const GLsizei width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (!surface.IsRenderbuffer()) {
        BindScratchTexture(surface.Container()->Name());
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(surface.Level()), rect.left, rect.top, width, height,
                        format.transferFormat, format.transferType, pixels);
        BindScratchTexture(0);
    } else {
        // A renderbuffer takes pixels only through a copy from a texture.
        GLuint texture = 0;
        glGenTextures(1, &texture);
        BindScratchTexture(texture);
        // The temporary texture has the size of the rectangle, not of the surface; the blit below
        // then places it at rect without scaling.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.internalFormat), width, height, 0,
                     format.transferFormat, format.transferType, pixels);
        BindScratchTexture(0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_read);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_write);
        // m_write has replaced m_draw as the draw framebuffer, so BindDraw must bind again.
        m_drawBound = false;
        surface.Attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0);
        glBlitFramebuffer(0, 0, width, height, rect.left, rect.top, rect.right, rect.bottom, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        Detach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0);
        Detach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0);
        glDeleteTextures(1, &texture);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return glGetError() == GL_NO_ERROR;
}

// Scales colour or depth from one surface to another. Both must be of the same kind and the target
// single-sampled; a multisampled colour source is resolved before it is scaled.
bool VZGLTargets::Blit(VZGLSurface& source, const RECT& sourceRect, VZGLSurface& target, const RECT& targetRect,
                       bool linear)
{
    if (source.IsDepth() != target.IsDepth() || IsMultisampled(target)) return false;
    ClearErrors();
    const bool depth = source.IsDepth();
    GLuint temporary = 0;
    GLuint readFramebuffer = m_read;
    if (depth) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_read);
        source.Attach(GL_READ_FRAMEBUFFER, DepthAttachment(source));
    } else {
        ResolveIfMultisampled(source, readFramebuffer, temporary);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_write);
    m_drawBound = false;
    const GLenum attachment = depth ? DepthAttachment(target) : GL_COLOR_ATTACHMENT0;
    target.Attach(GL_DRAW_FRAMEBUFFER, attachment);
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (depth)
        mask = source.Format().stencil && target.Format().stencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
                                                                  : GL_DEPTH_BUFFER_BIT;
    // GL rejects linear filtering in a blit that includes depth or stencil, so the caller's wish
    // counts for colour only.
    glBlitFramebuffer(sourceRect.left, sourceRect.top, sourceRect.right, sourceRect.bottom, targetRect.left,
                      targetRect.top, targetRect.right, targetRect.bottom, mask,
                      (linear && !depth) ? GL_LINEAR : GL_NEAREST);
    Detach(GL_DRAW_FRAMEBUFFER, attachment);
    // Detach works on the bound framebuffer, and the source image sits in m_resolve if it was
    // resolved, in m_read otherwise.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    Detach(GL_READ_FRAMEBUFFER, depth ? DepthAttachment(source) : GL_COLOR_ATTACHMENT0);
    if (temporary != 0) glDeleteRenderbuffers(1, &temporary);
    return glGetError() == GL_NO_ERROR;
}

bool VZGLTargets::CopyToTexture(VZGLSurface& source, GLuint texture, UINT width, UINT height)
{
    ClearErrors();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_read);
    source.Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_write);
    m_drawBound = false;
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLint w = static_cast<GLint>(width), h = static_cast<GLint>(height);
    // Source and destination rectangles are equal, which lets GL resolve a multisampled source
    // within this blit; no temporary renderbuffer is needed.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    Detach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0);
    Detach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0);
    return glGetError() == GL_NO_ERROR;
}

void VZGLTargets::PresentTexture(GLuint texture, UINT width, UINT height, int windowWidth, int windowHeight)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_read);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Framebuffer 0 is the window itself. It stays bound on return, hence the cleared flag.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    m_drawBound = false;
    // The frame covers the whole window: nothing to clear, and at the window's own size
    // nothing to filter (each costs a pass over the window on a software rasteriser).
    const bool sameSize = static_cast<int>(width) == windowWidth && static_cast<int>(height) == windowHeight;
    if (!sameSize) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The destination runs from windowHeight down to 0, which turns the picture over: GL puts the
    // window's row 0 at the bottom. In a window 600 high with a frame of that size, source row 0
    // lands on row 599, the top.
    glBlitFramebuffer(0, 0, static_cast<GLint>(width), static_cast<GLint>(height), 0, windowHeight, windowWidth, 0,
                      GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    Detach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0);
}

bool VZGLTargets::ReadTexture(GLuint texture, UINT width, UINT height, BYTE* pixels, UINT pitch, size_t size)
{
    // The row length set below is pitch / 4, so the pitch must be a whole number of 4-byte pixels.
    if (pixels == nullptr || pitch % 4 != 0 || !RowsFit(width, height, 4, pitch, size)) return false;
    ClearErrors();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_read);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(pitch / 4));
    // This format and type pack each pixel into a 32-bit word with alpha in the top byte and blue
    // in the lowest: opaque red reads as 0xFFFF0000.
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 pixels);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    Detach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace VZR::Platform
