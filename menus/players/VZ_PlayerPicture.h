// The player's picture as the screens show it: any picture file the texture loader reads,
// scaled to 160 x 200, kept in the profile as the bytes of a DDS image and shown as a texture
// made from those bytes. Pictures come from outside (a chosen file, a player file, a network
// peer), so every one is checked before it is decoded: at most kMaxPictureBytes bytes and
// kMaxPictureSide pixels a side. A picture that is refused or fails to decode gives no texture
// and leaves whatever was there before.
//
// Textures are the caller's (one reference each; ReleasePicture gives it back). Main thread
// (the device).
#pragma once

#include <cstddef>
#include <vector>

#include "VZTypes.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "render/VZ_PictureTexture.h"

namespace VZR {

class VZ_PlayerProfile;

namespace PlayerPicture {

constexpr UINT kWidth = 160;
constexpr UINT kHeight = 200;
constexpr size_t kMaxPictureBytes = PictureTexture::kMaxPictureBytes;
constexpr UINT kMaxPictureSide = PictureTexture::kMaxPictureSide;

// A 160 x 200 texture from the bytes of an image file; null when refused or undecodable.
IDirect3DTexture9* CreateTexture(const BYTE* data, size_t size);
// The picture file read, scaled to 160 x 200 and stored in the profile as DDS bytes; returns
// its texture. A path that does not exist is tried again with the extension "jpg". On failure
// the profile keeps its old picture and null is returned.
IDirect3DTexture9* SetPictureFromFile(VZ_PlayerProfile& profile, const WCHAR* path);
// The default picture (below) stored in the profile as for SetPictureFromFile: a new player's.
IDirect3DTexture9* SetDefaultPicture(VZ_PlayerProfile& profile);
// The picture a player file holds, as a texture; null when it has none.
IDirect3DTexture9* LoadPictureTexture(const WCHAR* playerFile);
// The picture of the profile's bytes; null when it has none.
IDirect3DTexture9* LoadProfileTexture(const VZ_PlayerProfile& profile);
// "CreatePlayer\Def.tga" under the data root.
IDirect3DTexture9* LoadDefaultPicture();
void ReleasePicture(IDirect3DTexture9*& texture);

}  // namespace PlayerPicture
}  // namespace VZR

namespace VZR::PlayerPicture {

// The picture (when there is one) as a white quad with those texture coordinates.
void Draw(IDirect3DTexture9* texture, float x, float y, float w, float h, float u, float v, float du, float dv,
          int layer);
// The black frame behind a picture: the rectangle grown by round(0.0025 H + 0.5) pixels.
void DrawFrame(float x, float y, float w, float h, int layer);

}  // namespace VZR::PlayerPicture
