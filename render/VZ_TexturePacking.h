// Textures prepared for a course or archive that travels to another machine: each image is
// loaded at its own size into a one-level texture, limited to a largest side, and encoded as a
// DDS file (in the texture's own format) in memory.
//
// PackedTextureSize decides the packed size: an entry marked never-shrink keeps its size
// unless play-by-mail; otherwise each side is limited to the largest side, and in play-by-mail
// the shape is kept (1024 x 256 at 32 gives 32 x 8).
//
// ShrinkTextureToDDS rewrites one texture file as a DDS file no larger than the largest side
// on each side (each side clamped on its own); the file is replaced only when the new bytes
// were written whole.
//
// Thread: main (the device).
#pragma once

#include <vector>

#include "VZTypes.h"

namespace VZR {

class VZ_Texture;

struct PackedTextureSize {
    UINT uWidth = 0;
    UINT uHeight = 0;
};
PackedTextureSize DecidePackedTextureSize(UINT uWidth, UINT uHeight, UINT uLargest, bool bPlayMail, bool bNeverShrink);

enum class PackedTexture {
    Encoded,
    NotLoaded,   // nothing to load ("<Publish>: Failed to load texture %s\n" logged for a file)
    NotEncoded,  // loaded, but the DDS encoding failed
};
// The image file (or, with a null path, the held texture's top level) as DDS bytes of the
// packed size.
PackedTexture EncodeTextureForPacking(const WCHAR* pszFile, const VZ_Texture* pxHeld, UINT uLargest, bool bPlayMail,
                                      bool bNeverShrink, std::vector<BYTE>& xDDS, PackedTextureSize* pxSize = nullptr);

void ShrinkTextureToDDS(const WCHAR* pszPath, UINT uLargest);

}  // namespace VZR
