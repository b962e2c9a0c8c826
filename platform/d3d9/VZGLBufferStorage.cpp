#include "platform/d3d9/VZGLBufferStorage.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/VZD3D9Constants.h"

namespace VZR::Platform {

VZGLBufferStorage::~VZGLBufferStorage()
{
    if (m_name != 0) glDeleteBuffers(1, &m_name);
}

bool VZGLBufferStorage::Create(UINT size, bool dynamic)
{
    if (size == 0) return false;
    try {
        m_bytes.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_dynamic = dynamic;
    while (glGetError() != GL_NO_ERROR) {}
    glGenBuffers(1, &m_name);
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_name);
    glBufferData(GL_COPY_WRITE_BUFFER, size, m_bytes.data(), dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteBuffers(1, &m_name);
        m_name = 0;
        m_bytes.clear();
        return false;
    }
    return true;
}

HRESULT VZGLBufferStorage::Lock(UINT offset, UINT size, void** data, DWORD flags)
{
    if (data == nullptr) return D3DERR_INVALIDCALL;
    *data = nullptr;
    const UINT total = Size();
    if (offset > total) return D3DERR_INVALIDCALL;
    if (size == 0) size = total - offset;
    if (size > total - offset) return D3DERR_INVALIDCALL;
    if (m_lockCount == 0) {
        m_dirtyBegin = m_dirtyEnd = 0;
        m_discard = false;
        m_noOverwrite = true;
    }
    ++m_lockCount;
    if ((flags & D3DLOCK_READONLY) == 0 && size > 0) {
        if (m_dirtyBegin == m_dirtyEnd) {
            m_dirtyBegin = offset;
            m_dirtyEnd = offset + size;
        } else {
            m_dirtyBegin = std::min(m_dirtyBegin, offset);
            m_dirtyEnd = std::max(m_dirtyEnd, offset + size);
        }
        // DISCARD and NOOVERWRITE are promises about GPU use; they only hold for dynamic data.
        if (m_dynamic && (flags & D3DLOCK_DISCARD) != 0) m_discard = true;
        if (!m_dynamic || (flags & D3DLOCK_NOOVERWRITE) == 0) m_noOverwrite = false;
    }
    *data = m_bytes.data() + offset;
    return D3D_OK;
}

HRESULT VZGLBufferStorage::Unlock()
{
    if (m_lockCount == 0) return D3DERR_INVALIDCALL;
    if (--m_lockCount == 0 && m_dirtyEnd > m_dirtyBegin) Upload();
    return D3D_OK;
}

void VZGLBufferStorage::Upload()
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_name);
    const UINT size = m_dirtyEnd - m_dirtyBegin;
    // DISCARD invalidates the whole store: draws already queued keep the old contents and the
    // CPU does not wait for them. Re-specifying the store instead (glBufferData) would have the
    // driver allocate and clear new memory, its pages faulted in afresh, on every such lock.
    GLbitfield access = GL_MAP_WRITE_BIT;
    if (m_discard) access |= GL_MAP_INVALIDATE_BUFFER_BIT;
    else if (m_noOverwrite) access |= GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
    else access |= GL_MAP_INVALIDATE_RANGE_BIT;
    void* target = glMapBufferRange(GL_COPY_WRITE_BUFFER, m_dirtyBegin, size, access);
    if (target != nullptr) {
        std::memcpy(target, m_bytes.data() + m_dirtyBegin, size);
        glUnmapBuffer(GL_COPY_WRITE_BUFFER);
    } else {
        glBufferSubData(GL_COPY_WRITE_BUFFER, m_dirtyBegin, size, m_bytes.data() + m_dirtyBegin);
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    m_dirtyBegin = m_dirtyEnd = 0;
}

}  // namespace VZR::Platform
