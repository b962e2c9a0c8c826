/*
 * Pairs a GL buffer storage with the Direct3D description of an index buffer; locking passes
 * through to the storage, and destruction clears the pipeline's record of the GL name.
 */
#include "platform/d3d9/VZGLIndexBuffer.h"

#include "platform/d3d9/VZGLDevice.h"

namespace VZR::Platform {

VZGLIndexBuffer* VZGLIndexBuffer::Create(VZGLDevice* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
{
    VZGLIndexBuffer* buffer = new VZGLIndexBuffer(device, pool);
    // A failed storage ends before AdoptCreation, so the caller gets null and owns nothing.
    if (!buffer->m_storage.Create(length, (usage & D3DUSAGE_DYNAMIC) != 0)) {
        delete buffer;
        return nullptr;
    }
    buffer->m_desc = {format, D3DRTYPE_INDEXBUFFER, usage, pool, length};
    buffer->AdoptCreation();
    return buffer;
}

VZGLIndexBuffer::~VZGLIndexBuffer()
{
    // m_storage is destroyed after this body, with the context made current here.
    Device()->MakeCurrent();
    Device()->Pipeline().ForgetBuffer(m_storage.Name());  // GL hands the name out again
}

HRESULT VZGLIndexBuffer::GetDevice(IDirect3DDevice9** ppDevice)
{
    return Device()->HandOut(ppDevice);
}

HRESULT VZGLIndexBuffer::Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags)
{
    return m_storage.Lock(OffsetToLock, SizeToLock, ppbData, Flags);
}

HRESULT VZGLIndexBuffer::Unlock()
{
    Device()->MakeCurrent();
    return m_storage.Unlock();
}

HRESULT VZGLIndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* pDesc)
{
    if (pDesc == nullptr) return D3DERR_INVALIDCALL;
    *pDesc = m_desc;
    return D3D_OK;
}

}  // namespace VZR::Platform
