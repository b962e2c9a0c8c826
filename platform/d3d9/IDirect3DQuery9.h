// An occlusion query (the number of samples that passed the depth and stencil tests between
// D3DISSUE_BEGIN and D3DISSUE_END, a DWORD) or an event query (BOOL: the GPU has passed the
// point of D3DISSUE_END). GetData answers S_FALSE while the result is not ready, S_OK with the
// result when it is. Main thread only.
#pragma once

#include "platform/d3d9/IVZUnknown.h"
#include "platform/d3d9/VZD3D9Constants.h"

class IDirect3DDevice9;

class IDirect3DQuery9 : public IVZUnknown {
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    virtual D3DQUERYTYPE GetType() = 0;
    virtual DWORD GetDataSize() = 0;
    virtual HRESULT Issue(DWORD dwIssueFlags) = 0;
    virtual HRESULT GetData(void* pData, DWORD dwSize, DWORD dwGetDataFlags) = 0;

protected:
    ~IDirect3DQuery9() = default;
};
