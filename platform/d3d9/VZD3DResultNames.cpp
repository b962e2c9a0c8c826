/*
 * Turns a result code into its symbolic name by searching a constant table that pairs each value
 * with its own spelling. The table is built through a macro, so value and text come from one token
 * and cannot drift apart. Nothing is written after initialisation, so lookups need no lock.
 */
#include "platform/d3d9/VZD3DResultNames.h"

#include "platform/d3dx/VZD3DXTypes.h"

namespace VZR::Platform {

namespace {

struct Name {
    HRESULT result;
    const char* text;
};

// The # operator takes the argument as spelled, while the first use expands to the value:
// VZ_NAME(S_FALSE) becomes {1, "S_FALSE"}.
#define VZ_NAME(code)                                                                                                  \
    {                                                                                                                  \
        code, #code                                                                                                    \
    }
const Name kNames[] = {
    VZ_NAME(S_OK),
    VZ_NAME(S_FALSE),
    VZ_NAME(E_FAIL),
    VZ_NAME(E_INVALIDARG),
    VZ_NAME(E_OUTOFMEMORY),
    VZ_NAME(E_NOTIMPL),
    VZ_NAME(E_POINTER),
    VZ_NAME(E_ABORT),
    VZ_NAME(D3DERR_WRONGTEXTUREFORMAT),
    VZ_NAME(D3DERR_UNSUPPORTEDCOLOROPERATION),
    VZ_NAME(D3DERR_UNSUPPORTEDCOLORARG),
    VZ_NAME(D3DERR_UNSUPPORTEDALPHAOPERATION),
    VZ_NAME(D3DERR_UNSUPPORTEDALPHAARG),
    VZ_NAME(D3DERR_TOOMANYOPERATIONS),
    VZ_NAME(D3DERR_CONFLICTINGRENDERSTATE),
    VZ_NAME(D3DERR_DRIVERINTERNALERROR),
    VZ_NAME(D3DERR_NOTFOUND),
    VZ_NAME(D3DERR_MOREDATA),
    VZ_NAME(D3DERR_DEVICELOST),
    VZ_NAME(D3DERR_DEVICENOTRESET),
    VZ_NAME(D3DERR_NOTAVAILABLE),
    VZ_NAME(D3DERR_OUTOFVIDEOMEMORY),
    VZ_NAME(D3DERR_INVALIDDEVICE),
    VZ_NAME(D3DERR_INVALIDCALL),
    VZ_NAME(D3DERR_DRIVERINVALIDCALL),
    VZ_NAME(D3DERR_WASSTILLDRAWING),
    VZ_NAME(D3DXERR_INVALIDDATA),
};
#undef VZ_NAME

}  // namespace

const char* GetDirectXErrorName(HRESULT result)
{
    // A linear scan where the first match wins; the text is a string literal, so callers may keep
    // the pointer and must not free it.
    for (const Name& name : kNames)
        if (name.result == result) return name.text;
    return "Unknown";
}

}  // namespace VZR::Platform
