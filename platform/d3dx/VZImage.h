// Platform-internal: an image of 32-bit ARGB pixels (0xAARRGGBB), rows top first, packed.
// The common form D3DX's loaders, converters and savers pass images in; formats with more
// than 8 bits a channel (R32F) lose their low bits through it. Plain value; any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "VZTypes.h"

namespace VZR::Platform {

struct VZImage {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> pixels;

    // Sizes the image (false when out of memory); new pixels are transparent black.
    bool Allocate(UINT w, UINT h);
    uint32_t& At(UINT x, UINT y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t At(UINT x, UINT y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// D3DX's image filters, by the low byte of a D3DX_FILTER value.
enum class VZFilter { None, Point, Linear, Box };
VZFilter FilterFromD3DX(DWORD filter, VZFilter whenDefault);

// The image scaled to a new size with a filter (None copies the overlapping part unscaled, as
// D3DX does). Box averages every source pixel a target pixel covers; Linear interpolates.
bool ResampleImage(const VZImage& source, UINT width, UINT height, VZFilter filter, VZImage& target);

// The part of an image inside a rectangle (clipped to the image).
bool CropImage(const VZImage& source, const RECT& rect, VZImage& target);

// Pixels equal to the colour key (alpha included) become transparent black; 0 keys nothing.
void ApplyColourKey(VZImage& image, DWORD colourKey);

}  // namespace VZR::Platform
