// A 2D image: a level of a texture, a render target, a depth-stencil surface or an off-screen
// plain surface. A level of a texture shares the texture's reference count. Main thread only.
//
// LockRect works on surfaces in the MANAGED, SYSTEMMEM and SCRATCH pools, on levels of DYNAMIC
// textures and on lockable render targets; others answer D3DERR_INVALIDCALL. Rows run from the
// top of the image down; a DXT surface locks whole 4 x 4 blocks (rect edges multiples of 4).
#pragma once

#include "platform/d3d9/IDirect3DResource9.h"
#include "platform/d3d9/VZD3D9Records.h"

class IDirect3DSurface9 : public IDirect3DResource9 {
public:
    virtual HRESULT GetDesc(D3DSURFACE_DESC* pDesc) = 0;
    virtual HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) = 0;
    virtual HRESULT UnlockRect() = 0;

protected:
    ~IDirect3DSurface9() = default;
};
