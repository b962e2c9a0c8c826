// A texture's levels read, decoded and scaled from an image file ahead of the texture: what
// D3DXCreateTextureFromFileExW puts into a texture of that size and level count (as
// D3DXCheckTextureRequirements settled them) with the default filters and no colour key.
// Prepared on any thread (it touches no device); made into the texture on the device's thread.
#pragma once

#include <vector>

#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3dx/VZImage.h"

namespace VZR::Platform {

struct VZPreparedTexture {
    std::vector<VZImage> levels;  // level 0 first
};

// False when the file cannot be read or decoded, or is a DDS file (its levels are its own).
bool PrepareTextureLevels(const WCHAR* path, UINT width, UINT height, UINT levels, VZPreparedTexture& prepared);
// The device's result of the creation, or D3DXERR_INVALIDDATA when the levels do not fit it.
HRESULT CreatePreparedTexture(IDirect3DDevice9* device, const VZPreparedTexture& prepared, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9** texture);

}  // namespace VZR::Platform
