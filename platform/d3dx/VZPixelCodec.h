// Platform-internal: pixels of the Direct3D formats to and from ARGB images.
//
// Handles A8R8G8B8, X8R8G8B8, R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, A8, L8, A8L8, R32F
// and DXT1, DXT3, DXT5. Channels a format lacks read as Direct3D reads them (alpha 1, L8 grey);
// writing rounds each channel to its bits (luminance with Direct3D's weights 0.2125, 0.7154,
// 0.0721). Block formats take and give whole blocks; images of a size that is not a multiple
// of 4 are padded with their edge pixels. Any thread (pure functions).
#pragma once

#include "platform/d3d9/VZD3D9Constants.h"
#include "platform/d3dx/VZImage.h"

namespace VZR::Platform {

bool CanConvertFormat(D3DFORMAT format);

// An image of width x height from bytes in the format's layout, rows (of blocks) pitch apart.
bool DecodePixels(D3DFORMAT format, const BYTE* bytes, UINT pitch, UINT width, UINT height, VZImage& image);
// The image into bytes in the format's layout, rows (of blocks) pitch apart.
bool EncodePixels(D3DFORMAT format, const VZImage& image, BYTE* bytes, UINT pitch);

}  // namespace VZR::Platform
