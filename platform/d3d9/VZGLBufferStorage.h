// Platform-internal: the bytes of a vertex or index buffer, in memory and in a GL buffer.
//
// Every buffer keeps its bytes in memory as well as in GL: locks hand out the memory copy,
// Unlock uploads the range written. That makes READONLY locks and partial ranges trivial and
// lets MANAGED buffers survive a device reset with their contents. DISCARD invalidates the GL
// store (earlier draws keep the old contents, nothing waits, and no store is allocated anew);
// NOOVERWRITE uploads without waiting for the GPU.
// Owned by its buffer object; main thread, with the device's context current.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "VZTypes.h"

namespace VZR::Platform {

class VZGLBufferStorage {
public:
    VZGLBufferStorage() = default;
    ~VZGLBufferStorage();
    VZGLBufferStorage(const VZGLBufferStorage&) = delete;
    VZGLBufferStorage& operator=(const VZGLBufferStorage&) = delete;

    // Creates the GL buffer of that size; false (and nothing made) when GL refuses.
    bool Create(UINT size, bool dynamic);

    // Direct3D's Lock and Unlock (see IDirect3DVertexBuffer9.h); answers D3D results.
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT Unlock();

    GLuint Name() const { return m_name; }
    UINT Size() const { return static_cast<UINT>(m_bytes.size()); }
    const BYTE* Bytes() const { return m_bytes.data(); }
    bool IsLocked() const { return m_lockCount > 0; }

private:
    void Upload();

    std::vector<BYTE> m_bytes;
    GLuint m_name = 0;
    bool m_dynamic = false;
    int m_lockCount = 0;
    UINT m_dirtyBegin = 0;  // range written by the locks since the last upload
    UINT m_dirtyEnd = 0;
    bool m_discard = false;
    bool m_noOverwrite = true;
};

}  // namespace VZR::Platform
