// Platform-internal: IDirect3DSurface9 in one of three places.
//  - a level of a VZGLTexture (the texture holds the GL texture and, unless the texture is a
//    render target or depth texture, a memory copy of every level); the surface shares the
//    texture's reference count;
//  - a GL renderbuffer: render targets and depth-stencil surfaces made by the device, and the
//    device's own back buffer and automatic depth surface;
//  - memory only: off-screen plain surfaces (SYSTEMMEM, SCRATCH, DEFAULT).
// ReadPixels and WritePixels move pixels in the format's memory layout whatever the place, for
// the device's copies and D3DX; LockRect keeps Direct3D's rules about what may be locked.
// Created by the device or a texture; main thread only.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3d9/VZGLFormat.h"
#include "platform/d3d9/VZGLResource.h"

namespace VZR::Platform {

class VZGLTexture;

class VZGLSurface final : public VZGLResource<IDirect3DSurface9> {
public:
    // A level of a texture (made by the texture; not counted on its own).
    static VZGLSurface* CreateLevel(VZGLDevice* device, VZGLTexture* container, UINT level,
                                    const D3DSURFACE_DESC& desc);
    // A render target or depth-stencil surface; deviceOwned for the back buffer and the
    // automatic depth surface (they start with no reference). Null when GL refuses it.
    static VZGLSurface* CreateRenderbuffer(VZGLDevice* device, const D3DSURFACE_DESC& desc, bool lockable,
                                           bool deviceOwned);
    // An off-screen plain surface in memory; null when out of memory.
    static VZGLSurface* CreateMemory(VZGLDevice* device, const D3DSURFACE_DESC& desc);

    // Deletes a surface its owner holds: a texture its levels, the device its swap surfaces.
    static void Destroy(VZGLSurface* surface) { delete surface; }

    // Levels share the texture's counts.
    ULONG AddRef() override;
    ULONG Release() override;
    void BindRef() override;
    void BindUnref() override;

    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override;
    HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect() override;

    const D3DSURFACE_DESC& Desc() const { return m_desc; }
    // Unique for the life of the device (GL names and addresses are reused).
    uint64_t Serial() const { return m_serial; }
    const VZFormatInfo& Format() const { return *m_format; }
    VZGLTexture* Container() const { return m_container; }
    UINT Level() const { return m_level; }
    bool IsRenderbuffer() const { return m_renderbuffer != 0; }
    // On the GPU: a renderbuffer or a level of a GL texture (it can be a draw target).
    bool IsOnGpu() const;
    bool IsDepth() const { return m_format->depth; }

    // Attaches the surface to the bound framebuffer at that attachment point.
    void Attach(GLenum framebufferTarget, GLenum attachment) const;

    // Pixels of a rectangle (inside the surface) in the format's memory layout, rows top first,
    // pitch bytes apart, into a buffer of size bytes. False, with nothing written, when they
    // cannot be read (a depth surface, a failed GL read) or do not fit the buffer.
    bool ReadPixels(const RECT& rect, BYTE* pixels, UINT pitch, size_t size);
    bool WritePixels(const RECT& rect, const BYTE* pixels, UINT pitch);

    // The whole surface rectangle.
    RECT FullRect() const;
    // True when the rectangle lies inside the surface (and on block edges for DXT formats).
    bool IsValidRect(const RECT& rect) const;

private:
    VZGLSurface(VZGLDevice* device, D3DPOOL pool, bool deviceOwned) : VZGLResource(device, pool, deviceOwned) {}
    ~VZGLSurface() override;

    D3DSURFACE_DESC m_desc{};
    uint64_t m_serial = 0;
    const VZFormatInfo* m_format = nullptr;
    VZGLTexture* m_container = nullptr;
    UINT m_level = 0;
    GLuint m_renderbuffer = 0;
    bool m_lockable = false;       // a lockable render target
    std::vector<BYTE> m_memory;    // memory-only surfaces
    std::vector<BYTE> m_lockCopy;  // a locked render target's pixels
    RECT m_lockRect{};
    bool m_locked = false;
    bool m_lockReadOnly = false;
};

}  // namespace VZR::Platform
