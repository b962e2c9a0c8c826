// Platform-internal: DXT1, DXT3 and DXT5 (S3TC) blocks to and from ARGB pixels.
//
// A block holds 4 x 4 pixels, rows top first. Decoding follows the S3TC rules: a DXT1 block
// whose first colour is not above the second has three colours and transparent black; DXT3
// keeps 4 bits of alpha a pixel; DXT5 interpolates alpha between two end values. Encoding
// picks colour end points with stb_dxt; DXT1 uses its transparent mode where a pixel's alpha
// is below 128. Any thread (pure functions).
#pragma once

#include <cstdint>

#include "VZTypes.h"

namespace VZR::Platform {

// Bytes of one block: 8 for DXT1, 16 for DXT3 and DXT5.
enum class VZDXTKind { Dxt1, Dxt3, Dxt5 };

void DecodeDXTBlock(VZDXTKind kind, const BYTE* block, uint32_t (&pixels)[16]);
void EncodeDXTBlock(VZDXTKind kind, const uint32_t (&pixels)[16], BYTE* block);

}  // namespace VZR::Platform
