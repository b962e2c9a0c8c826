// A block of bytes D3DX hands out (an image file saved into memory). Released by its holder.
// Any thread that owns it.
#pragma once

#include "platform/d3d9/IVZUnknown.h"

class ID3DXBuffer : public IVZUnknown {
public:
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;

protected:
    ~ID3DXBuffer() = default;
};
