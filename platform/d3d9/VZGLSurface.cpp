/*
 * Puts three kinds of storage behind one Direct3D surface: a level of a texture, a GL
 * renderbuffer, or plain system memory. Which of m_container and m_renderbuffer is set decides the
 * branch in nearly every method, and with neither set the pixels are in m_memory. Texture levels
 * hand locking and reference counting to their texture. Locks on a renderbuffer go through a
 * temporary copy, filled by ReadPixels and written back by WritePixels at unlock.
 */
#include "platform/d3d9/VZGLSurface.h"

#include <cstring>

#include "platform/d3d9/VZGLDevice.h"
#include "platform/d3d9/VZGLTexture.h"

namespace VZR::Platform {

namespace {

// Copies a rectangle between two images of one format (DXT: rows of blocks).
void CopyRect(const VZFormatInfo& format, const RECT& rect, const BYTE* source, UINT sourcePitch, BYTE* target,
              UINT targetPitch)
{
    // The casts to unsigned rely on a rectangle that IsValidRect has accepted; an inverted one
    // would turn into a huge size.
    const UINT width = static_cast<UINT>(rect.right - rect.left);
    const UINT rows = FormatRowCount(format, static_cast<UINT>(rect.bottom - rect.top));
    const UINT bytes = FormatRowPitch(format, width);
    for (UINT row = 0; row < rows; ++row)
        std::memcpy(target + static_cast<size_t>(row) * targetPitch, source + static_cast<size_t>(row) * sourcePitch,
                    bytes);
}

// Byte offset of a rectangle's first pixel (block) in an image with that pitch.
size_t RectOffset(const VZFormatInfo& format, const RECT& rect, UINT pitch)
{
    // DXT stores 4 x 4 blocks, so the pitch spans a row of blocks. With 16-byte blocks and a
    // 16-pixel-wide image the pitch is 64, and a rectangle at left 8, top 4 starts at 1 * 64 + 2 *
    // 16 = 96.
    if (format.blockBytes != 0)
        return static_cast<size_t>(rect.top / 4) * pitch + static_cast<size_t>(rect.left / 4) * format.blockBytes;
    return static_cast<size_t>(rect.top) * pitch + static_cast<size_t>(rect.left) * format.bytesPerPixel;
}

// True when a rectangle's rows (of blocks for DXT), pitch bytes apart, fit a buffer of size bytes.
bool RectFits(const VZFormatInfo& format, const RECT& rect, UINT pitch, size_t size)
{
    const UINT rows = FormatRowCount(format, static_cast<UINT>(rect.bottom - rect.top));
    const UINT bytes = FormatRowPitch(format, static_cast<UINT>(rect.right - rect.left));
    // Zero rows must be ruled out before rows - 1 is computed, since the unsigned value would
    // wrap.
    if (rows == 0 || pitch < bytes) return false;
    // The final row is counted without padding. An 8 x 8 surface with 4-byte pixels at pitch 32
    // needs 32 * 7 + 32 = 256 bytes, so 255 is refused. Widening the pitch first makes the product
    // a size_t.
    return static_cast<size_t>(pitch) * (rows - 1) + bytes <= size;
}

}  // namespace

// AdoptCreation is not called, because a level has no count of its own: its references are taken
// on the container.
VZGLSurface* VZGLSurface::CreateLevel(VZGLDevice* device, VZGLTexture* container, UINT level,
                                      const D3DSURFACE_DESC& desc)
{
    VZGLSurface* surface = new VZGLSurface(device, desc.Pool, false);
    surface->m_desc = desc;
    surface->m_format = FindFormatInfo(desc.Format);
    surface->m_container = container;
    surface->m_level = level;
    surface->m_serial = device->NextSerial();
    return surface;
}

VZGLSurface* VZGLSurface::CreateRenderbuffer(VZGLDevice* device, const D3DSURFACE_DESC& desc, bool lockable,
                                             bool deviceOwned)
{
    const VZFormatInfo* format = FindFormatInfo(desc.Format);
    if (format == nullptr || format->internalFormat == 0) return nullptr;
    device->MakeCurrent();
    // Errors left by earlier calls are drained so that the check after allocation reports this
    // renderbuffer alone.
    while (glGetError() != GL_NO_ERROR) {}
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    const GLsizei width = static_cast<GLsizei>(desc.Width), height = static_cast<GLsizei>(desc.Height);
    // The enumerators from 2 samples up have the sample count as their value, so
    // D3DMULTISAMPLE_4_SAMPLES asks GL for 4. Lower values take the single-sampled path.
    if (desc.MultiSampleType >= D3DMULTISAMPLE_2_SAMPLES)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(desc.MultiSampleType),
                                         format->internalFormat, width, height);
    else glRenderbufferStorage(GL_RENDERBUFFER, format->internalFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteRenderbuffers(1, &name);
        return nullptr;
    }
    VZGLSurface* surface = new VZGLSurface(device, desc.Pool, deviceOwned);
    surface->m_desc = desc;
    surface->m_format = format;
    surface->m_renderbuffer = name;
    // The caller's wish is not enough: a lock needs a plain colour read-back, so multisampled and
    // depth surfaces stay unlockable.
    surface->m_lockable = lockable && desc.MultiSampleType < D3DMULTISAMPLE_2_SAMPLES && !format->depth;
    surface->m_serial = device->NextSerial();
    // A surface the device owns starts with no public reference, and Release will not delete it
    // when its count returns to 0.
    if (!deviceOwned) surface->AdoptCreation();
    return surface;
}

VZGLSurface* VZGLSurface::CreateMemory(VZGLDevice* device, const D3DSURFACE_DESC& desc)
{
    const VZFormatInfo* format = FindFormatInfo(desc.Format);
    if (format == nullptr || format->depth) return nullptr;
    VZGLSurface* surface = new VZGLSurface(device, desc.Pool, false);
    try {
        surface->m_memory.assign(FormatImageSize(*format, desc.Width, desc.Height), 0);
    } catch (const std::bad_alloc&) {
        // No public reference has been adopted yet, so the device has nothing to give back, and a
        // direct delete is right.
        delete surface;
        return nullptr;
    }
    surface->m_desc = desc;
    surface->m_format = format;
    surface->m_serial = device->NextSerial();
    surface->AdoptCreation();
    return surface;
}

VZGLSurface::~VZGLSurface()
{
    if (m_renderbuffer != 0) {
        Device()->MakeCurrent();
        glDeleteRenderbuffers(1, &m_renderbuffer);
    }
}

// Holding a level means holding its whole texture: all four counting methods forward, so the
// level's own counts stay at 0 and cannot delete it separately.
ULONG VZGLSurface::AddRef()
{
    return m_container != nullptr ? m_container->AddRef() : VZGLResource::AddRef();
}

ULONG VZGLSurface::Release()
{
    return m_container != nullptr ? m_container->Release() : VZGLResource::Release();
}

void VZGLSurface::BindRef()
{
    if (m_container != nullptr) m_container->BindRef();
    else VZGLResource::BindRef();
}

void VZGLSurface::BindUnref()
{
    if (m_container != nullptr) m_container->BindUnref();
    else VZGLResource::BindUnref();
}

HRESULT VZGLSurface::GetDevice(IDirect3DDevice9** ppDevice)
{
    return Device()->HandOut(ppDevice);
}

HRESULT VZGLSurface::GetDesc(D3DSURFACE_DESC* pDesc)
{
    if (pDesc == nullptr) return D3DERR_INVALIDCALL;
    *pDesc = m_desc;
    return D3D_OK;
}

RECT VZGLSurface::FullRect() const
{
    return {0, 0, static_cast<LONG>(m_desc.Width), static_cast<LONG>(m_desc.Height)};
}

bool VZGLSurface::IsValidRect(const RECT& rect) const
{
    const LONG width = static_cast<LONG>(m_desc.Width), height = static_cast<LONG>(m_desc.Height);
    if (rect.left < 0 || rect.top < 0 || rect.right > width || rect.bottom > height) return false;
    // Refusing empty and inverted rectangles here lets the code after this check treat width and
    // height as positive.
    if (rect.left >= rect.right || rect.top >= rect.bottom) return false;
    if (m_format->blockBytes == 0) return true;
    // Block formats need edges on multiples of 4, except where the rectangle reaches the surface's
    // own edge. On a surface 10 wide, a right edge of 8 or 10 passes and 6 does not.
    return rect.left % 4 == 0 && rect.top % 4 == 0 && (rect.right % 4 == 0 || rect.right == width) &&
           (rect.bottom % 4 == 0 || rect.bottom == height);
}

bool VZGLSurface::IsOnGpu() const
{
    // A texture can have a GL name and a memory copy at once, so true here does not mean that
    // reads go through GL.
    return m_renderbuffer != 0 || (m_container != nullptr && m_container->Name() != 0);
}

void VZGLSurface::Attach(GLenum framebufferTarget, GLenum attachment) const
{
    if (m_renderbuffer != 0) glFramebufferRenderbuffer(framebufferTarget, attachment, GL_RENDERBUFFER, m_renderbuffer);
    else if (m_container != nullptr)
        glFramebufferTexture2D(framebufferTarget, attachment, GL_TEXTURE_2D, m_container->Name(),
                               static_cast<GLint>(m_level));
}

HRESULT VZGLSurface::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags)
{
    if (m_container != nullptr) return m_container->LockRect(m_level, pLockedRect, pRect, Flags);
    if (pLockedRect == nullptr || m_locked) return D3DERR_INVALIDCALL;
    const RECT rect = pRect != nullptr ? *pRect : FullRect();
    if (!IsValidRect(rect)) return D3DERR_INVALIDCALL;
    if (m_renderbuffer == 0) {
        // The pointer goes straight into the surface's memory, so the pitch is that of the full
        // image even for a partial lock, and writes need no copy back.
        const UINT pitch = FormatRowPitch(*m_format, m_desc.Width);
        pLockedRect->Pitch = static_cast<INT>(pitch);
        pLockedRect->pBits = m_memory.data() + RectOffset(*m_format, rect, pitch);
    } else {
        if (!m_lockable) return D3DERR_INVALIDCALL;
        const UINT width = static_cast<UINT>(rect.right - rect.left);
        const UINT pitch = FormatRowPitch(*m_format, width);
        // The copy holds just the locked rectangle, tightly packed. UnlockRect derives the same
        // pitch from m_lockRect, so the two must stay in step.
        m_lockCopy.assign(static_cast<size_t>(pitch) * static_cast<UINT>(rect.bottom - rect.top), 0);
        if (!ReadPixels(rect, m_lockCopy.data(), pitch, m_lockCopy.size())) return D3DERR_INVALIDCALL;
        pLockedRect->Pitch = static_cast<INT>(pitch);
        pLockedRect->pBits = m_lockCopy.data();
    }
    // State changes come last, so a failed lock leaves the surface unlocked.
    m_locked = true;
    m_lockReadOnly = (Flags & D3DLOCK_READONLY) != 0;
    m_lockRect = rect;
    return D3D_OK;
}

HRESULT VZGLSurface::UnlockRect()
{
    if (m_container != nullptr) return m_container->UnlockRect(m_level);
    if (!m_locked) return D3DERR_INVALIDCALL;
    m_locked = false;
    // Memory surfaces were edited in place. For a renderbuffer, a read-only lock skips the write,
    // so changes made to its copy are dropped.
    if (m_renderbuffer != 0 && !m_lockReadOnly) {
        const UINT pitch = FormatRowPitch(*m_format, static_cast<UINT>(m_lockRect.right - m_lockRect.left));
        WritePixels(m_lockRect, m_lockCopy.data(), pitch);
    }
    m_lockCopy.clear();
    return D3D_OK;
}

bool VZGLSurface::ReadPixels(const RECT& rect, BYTE* pixels, UINT pitch, size_t size)
{
    if (pixels == nullptr || !IsValidRect(rect) || !RectFits(*m_format, rect, pitch, size)) return false;
    // Memory is preferred to the GL texture when the container has both, which avoids a GPU read
    // and also serves DXT, which the framebuffer path below refuses.
    if (m_container != nullptr && m_container->HasMemory()) {
        const UINT levelPitch = m_container->LevelPitch(m_level);
        CopyRect(*m_format, rect, m_container->LevelBytes(m_level) + RectOffset(*m_format, rect, levelPitch),
                 levelPitch, pixels, pitch);
        return true;
    }
    if (m_container == nullptr && m_renderbuffer == 0) {
        const UINT memoryPitch = FormatRowPitch(*m_format, m_desc.Width);
        CopyRect(*m_format, rect, m_memory.data() + RectOffset(*m_format, rect, memoryPitch), memoryPitch, pixels,
                 pitch);
        return true;
    }
    if (m_format->depth || m_format->blockBytes != 0) return false;
    return Device()->Targets().ReadPixels(*this, rect, pixels, pitch, size);
}

bool VZGLSurface::WritePixels(const RECT& rect, const BYTE* pixels, UINT pitch)
{
    // No buffer size is passed, so the caller must supply enough bytes for every row at the given
    // pitch.
    if (!IsValidRect(rect)) return false;
    if (m_container != nullptr && m_container->HasMemory()) {
        const UINT levelPitch = m_container->LevelPitch(m_level);
        CopyRect(*m_format, rect, pixels, pitch,
                 m_container->LevelBytes(m_level) + RectOffset(*m_format, rect, levelPitch), levelPitch);
        // Upload gets a level and a rectangle but no pixels, so the copy into the level's memory
        // has to come first.
        m_container->Upload(m_level, rect);
        return true;
    }
    if (m_container == nullptr && m_renderbuffer == 0) {
        const UINT memoryPitch = FormatRowPitch(*m_format, m_desc.Width);
        CopyRect(*m_format, rect, pixels, pitch, m_memory.data() + RectOffset(*m_format, rect, memoryPitch),
                 memoryPitch);
        return true;
    }
    // What is left lives on the GPU alone and is written through the framebuffer code, which is
    // used here for uncompressed colour formats.
    if (m_format->depth || m_format->blockBytes != 0) return false;
    return Device()->Targets().WritePixels(*this, rect, pixels, pitch);
}

}  // namespace VZR::Platform
