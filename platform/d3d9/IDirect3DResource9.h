// Base of every Direct3D 9 resource: textures, surfaces, vertex and index buffers.
// Main thread only.
#pragma once

#include "platform/d3d9/IVZUnknown.h"
#include "platform/d3d9/VZD3D9Constants.h"

class IDirect3DDevice9;

class IDirect3DResource9 : public IVZUnknown {
public:
    // The device that created the resource, with one more reference.
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    virtual D3DRESOURCETYPE GetType() = 0;

protected:
    ~IDirect3DResource9() = default;
};
