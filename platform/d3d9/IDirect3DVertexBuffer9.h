// Vertex data for stream 0. Main thread only.
//
// Lock (offset, size 0 = to the end) hands out the bytes of the range; a WRITEONLY buffer's
// bytes are undefined to read. DISCARD (DYNAMIC buffers) gives the whole buffer fresh storage
// so earlier draws keep what they read; NOOVERWRITE promises not to touch data a queued draw
// uses; READONLY uploads nothing on Unlock. A range outside the buffer is D3DERR_INVALIDCALL.
#pragma once

#include "platform/d3d9/IDirect3DResource9.h"
#include "platform/d3d9/VZD3D9Records.h"

class IDirect3DVertexBuffer9 : public IDirect3DResource9 {
public:
    virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) = 0;

protected:
    ~IDirect3DVertexBuffer9() = default;
};
