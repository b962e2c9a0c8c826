// Platform-internal: IDirect3DIndexBuffer9 over a VZGLBufferStorage (16 or 32-bit indices).
// Created by the device; main thread only.
#pragma once

#include "platform/d3d9/IDirect3DIndexBuffer9.h"
#include "platform/d3d9/VZGLBufferStorage.h"
#include "platform/d3d9/VZGLResource.h"

namespace VZR::Platform {

class VZGLIndexBuffer final : public VZGLResource<IDirect3DIndexBuffer9> {
public:
    // The buffer with one reference for the caller, or null when GL cannot make it.
    static VZGLIndexBuffer* Create(VZGLDevice* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);

    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc) override;

    const VZGLBufferStorage& Storage() const { return m_storage; }
    UINT IndexSize() const { return m_desc.Format == D3DFMT_INDEX32 ? 4 : 2; }

private:
    VZGLIndexBuffer(VZGLDevice* device, D3DPOOL pool) : VZGLResource(device, pool, false) {}
    ~VZGLIndexBuffer() override;

    VZGLBufferStorage m_storage;
    D3DINDEXBUFFER_DESC m_desc{};
};

}  // namespace VZR::Platform
