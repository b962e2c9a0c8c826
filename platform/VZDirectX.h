// The Direct3D 9 / D3DX stand-in in one include: the device and its objects, D3DX textures,
// render-to-surface and maths, result names, and CheckDirectXResult.
// The game's rendering code includes this; nothing here exposes GL, EGL or SDL.
#pragma once

#include <cstdio>

#include "platform/d3d9/IDirect3D9.h"
#include "platform/d3d9/VZD3DResultNames.h"
#include "platform/d3d9/VZDeviceLoss.h"
#include "platform/d3dx/ID3DXRenderToSurface.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "platform/d3dx/VZD3DXTexture.h"

// Prints a failed Direct3D result to the standard error stream: where the check lives (this
// header and its line) and the code's name. A success prints nothing.
inline void CheckDirectXResult(HRESULT result)
{
    if (SUCCEEDED(result)) return;
    // The line reported is this header's own (39), as the checks have always reported it.
    std::fprintf(stderr, "DirectX call failed in file %s, line %d\n", __FILE__, 39);
    std::fprintf(stderr, "DirectX error code: [%s]\n", VZR::Platform::GetDirectXErrorName(result));
}
