// Platform-internal: IDirect3DVertexBuffer9 over a VZGLBufferStorage. Created by the device;
// main thread only.
#pragma once

#include "platform/d3d9/IDirect3DVertexBuffer9.h"
#include "platform/d3d9/VZGLBufferStorage.h"
#include "platform/d3d9/VZGLResource.h"

namespace VZR::Platform {

class VZGLVertexBuffer final : public VZGLResource<IDirect3DVertexBuffer9> {
public:
    // The buffer with one reference for the caller, or null when GL cannot make it.
    static VZGLVertexBuffer* Create(VZGLDevice* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) override;

    const VZGLBufferStorage& Storage() const { return m_storage; }

private:
    VZGLVertexBuffer(VZGLDevice* device, D3DPOOL pool) : VZGLResource(device, pool, false) {}
    ~VZGLVertexBuffer() override;

    VZGLBufferStorage m_storage;
    D3DVERTEXBUFFER_DESC m_desc{};
};

}  // namespace VZR::Platform
