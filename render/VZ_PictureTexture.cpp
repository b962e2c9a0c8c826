/*
 * Turns picture bytes into a managed texture, reading the picture's dimensions from its header
 * first so that an oversized one is refused before the full decode.
 */
#include "render/VZ_PictureTexture.h"

#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_Rendering.h"

namespace VZR::PictureTexture {

namespace {

bool Acceptable(const BYTE* data, size_t size)
{
    // The byte limit also keeps the casts of size to UINT lossless.
    if (data == nullptr || size == 0 || size > kMaxPictureBytes) return false;
    D3DXIMAGE_INFO info{};
    if (FAILED(D3DXGetImageInfoFromFileInMemory(data, static_cast<UINT>(size), &info))) return false;
    return info.Width > 0 && info.Height > 0 && info.Width <= kMaxPictureSide && info.Height <= kMaxPictureSide;
}

}  // namespace

IDirect3DTexture9* Create(const BYTE* data, size_t size, UINT width, UINT height)
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (device == nullptr || !Acceptable(data, size)) return nullptr;
    IDirect3DTexture9* texture = nullptr;
    // One mip level, stretched to the requested size; a managed texture survives a device reset.
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(device, data, static_cast<UINT>(size), width, height, 1, 0,
                                                   D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
                                                   D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &texture)))
        return nullptr;
    return texture;
}

}  // namespace VZR::PictureTexture
