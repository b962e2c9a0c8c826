// 16-bit (D3DFMT_INDEX16) or 32-bit (D3DFMT_INDEX32) indices. Locks behave as for vertex
// buffers (see IDirect3DVertexBuffer9.h). Main thread only.
#pragma once

#include "platform/d3d9/IDirect3DResource9.h"
#include "platform/d3d9/VZD3D9Records.h"

class IDirect3DIndexBuffer9 : public IDirect3DResource9 {
public:
    virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc) = 0;

protected:
    ~IDirect3DIndexBuffer9() = default;
};
