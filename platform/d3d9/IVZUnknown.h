// The reference-counted base of the platform's COM-shaped interfaces (the D3D9 and D3DX
// objects). An object lives while its count is above 0; Release returns the count left and
// frees the object when it reaches 0. Callers hold these through a small RAII holder.
// Main thread only, like the device it belongs to.
#pragma once

#include "VZTypes.h"

class IVZUnknown {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IVZUnknown() = default;
};
