// Base of the texture interfaces: what a texture stage accepts. Main thread only.
#pragma once

#include "platform/d3d9/IDirect3DResource9.h"

class IDirect3DBaseTexture9 : public IDirect3DResource9 {
public:
    virtual DWORD GetLevelCount() = 0;

protected:
    ~IDirect3DBaseTexture9() = default;
};
