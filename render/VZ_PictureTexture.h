// A small picture from outside (a player file, a chosen file, a network peer) made into a
// texture of a fixed size. The bytes are checked before they are decoded: at most
// kMaxPictureBytes and kMaxPictureSide pixels a side; a refused or undecodable picture gives no
// texture. The texture is the caller's (one reference). Main thread (the device).
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "platform/d3d9/IDirect3DTexture9.h"

namespace VZR::PictureTexture {

constexpr size_t kMaxPictureBytes = 16u << 20;
constexpr UINT kMaxPictureSide = 4096;

IDirect3DTexture9* Create(const BYTE* data, size_t size, UINT width, UINT height);

}  // namespace VZR::PictureTexture
