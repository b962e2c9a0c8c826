/*
 * Presents a GL buffer through the Direct3D vertex buffer interface: locks and unlocks pass to the
 * storage member, while the description is recorded once at creation and only copied out
 * afterwards. Unlock and destruction first call MakeCurrent on the device.
 */
#include "platform/d3d9/VZGLVertexBuffer.h"

#include "platform/d3d9/VZGLDevice.h"

namespace VZR::Platform {

VZGLVertexBuffer* VZGLVertexBuffer::Create(VZGLDevice* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
{
    VZGLVertexBuffer* buffer = new VZGLVertexBuffer(device, pool);
    if (!buffer->m_storage.Create(length, (usage & D3DUSAGE_DYNAMIC) != 0)) {
        delete buffer;
        return nullptr;
    }
    buffer->m_desc = {D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf};
    buffer->AdoptCreation();
    return buffer;
}

VZGLVertexBuffer::~VZGLVertexBuffer()
{
    // The storage member is destroyed only after this body has run, so its name can still be read
    // here.
    Device()->MakeCurrent();
    Device()->Pipeline().ForgetBuffer(m_storage.Name());  // GL hands the name out again
}

HRESULT VZGLVertexBuffer::GetDevice(IDirect3DDevice9** ppDevice)
{
    return Device()->HandOut(ppDevice);
}

HRESULT VZGLVertexBuffer::Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags)
{
    return m_storage.Lock(OffsetToLock, SizeToLock, ppbData, Flags);
}

HRESULT VZGLVertexBuffer::Unlock()
{
    Device()->MakeCurrent();
    return m_storage.Unlock();
}

HRESULT VZGLVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* pDesc)
{
    if (pDesc == nullptr) return D3DERR_INVALIDCALL;
    *pDesc = m_desc;
    return D3D_OK;
}

}  // namespace VZR::Platform
