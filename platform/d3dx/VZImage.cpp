/*
 * Sizes, scales, crops and colour-keys ARGB images. Resampling walks the target and maps each
 * pixel back to the source, then takes one pixel, blends four or averages an area. Scaling and
 * cropping build their result in a local image and move it into the target last, so source and
 * target may be the same object and a failed Allocate leaves the target as it was.
 */
#include "platform/d3dx/VZImage.h"

#include <algorithm>
#include <cmath>

#include "platform/d3dx/VZD3DXTypes.h"

namespace VZR::Platform {

namespace {

uint32_t Channel(uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFF;
}

// Bilinear sample at pixel-centre coordinates (x, y) with clamped edges.
uint32_t SampleLinear(const VZImage& image, float x, float y)
{
    // Both sides must be at least 1, since width - 1 is unsigned and would wrap; ResampleImage
    // refuses empty images beforehand. Clamping also removes negative positions before the cast:
    // enlarging 2 pixels to 4 starts at -0.25.
    x = std::clamp(x, 0.0f, static_cast<float>(image.width - 1));
    y = std::clamp(y, 0.0f, static_cast<float>(image.height - 1));
    const UINT x0 = static_cast<UINT>(x), y0 = static_cast<UINT>(y);
    // On the last column or row both neighbours are the same pixel, so nothing past the edge is
    // read.
    const UINT x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    uint32_t result = 0;
    // Alpha is blended like the colours, and the colours are not weighted by it.
    for (int shift = 0; shift < 32; shift += 8) {
        const float top = Channel(image.At(x0, y0), shift) * (1 - fx) + Channel(image.At(x1, y0), shift) * fx;
        const float bottom = Channel(image.At(x0, y1), shift) * (1 - fx) + Channel(image.At(x1, y1), shift) * fx;
        const float value = top * (1 - fy) + bottom * fy;
        result |= static_cast<uint32_t>(std::min(255.0f, value + 0.5f)) << shift;
    }
    return result;
}

// The average of the source pixels under target pixel (x, y), weighted by the area covered.
uint32_t SampleBox(const VZImage& image, UINT x, UINT y, double scaleX, double scaleY)
{
    // With 5 source columns for 2 target ones the scale is 2.5: target 0 spans 0 to 2.5, taking
    // columns 0 and 1 whole and column 2 at weight 0.5. Target 1 takes the other half of column 2.
    const double left = x * scaleX, right = (x + 1) * scaleX;
    const double top = y * scaleY, bottom = (y + 1) * scaleY;
    double sums[4] = {0, 0, 0, 0};
    double total = 0;
    // The image edge is tested as well as the span, since rounding could put the span's end
    // slightly beyond the last row.
    for (UINT sy = static_cast<UINT>(top); sy < image.height && sy < bottom; ++sy) {
        const double wy = std::min(bottom, sy + 1.0) - std::max(top, static_cast<double>(sy));
        for (UINT sx = static_cast<UINT>(left); sx < image.width && sx < right; ++sx) {
            const double w = wy * (std::min(right, sx + 1.0) - std::max(left, static_cast<double>(sx)));
            const uint32_t pixel = image.At(sx, sy);
            for (int c = 0; c < 4; ++c) sums[c] += w * Channel(pixel, c * 8);
            total += w;
        }
    }
    uint32_t result = 0;
    // Dividing by the weights actually gathered keeps the average right even if the edge cut the
    // span short; the 1 avoids dividing by zero.
    for (int c = 0; c < 4; ++c)
        result |= static_cast<uint32_t>(std::min(255.0, sums[c] / (total > 0 ? total : 1) + 0.5)) << (c * 8);
    return result;
}

}  // namespace

bool VZImage::Allocate(UINT w, UINT h)
{
    try {
        // One side is widened first so that the pixel count is not computed in 32 bits.
        pixels.assign(static_cast<size_t>(w) * h, 0);
    } catch (const std::bad_alloc&) {
        // A failed call leaves an empty 0 x 0 image, so the sizes never disagree with the pixel
        // vector.
        pixels.clear();
        width = height = 0;
        return false;
    }
    width = w;
    height = h;
    return true;
}

VZFilter FilterFromD3DX(DWORD filter, VZFilter whenDefault)
{
    if (filter == D3DX_DEFAULT) return whenDefault;
    // Only the low byte names a filter; D3DX's mirror and dither flags lie above it and have no
    // effect here. A low byte that matches no case gives the caller's default.
    switch (filter & 0xFF) {
    case D3DX_FILTER_NONE:
        return VZFilter::None;
    case D3DX_FILTER_POINT:
        return VZFilter::Point;
    case D3DX_FILTER_LINEAR:
        return VZFilter::Linear;
    case D3DX_FILTER_TRIANGLE:
    case D3DX_FILTER_BOX:
        return VZFilter::Box;
    default:
        return whenDefault;
    }
}

bool ResampleImage(const VZImage& source, UINT width, UINT height, VZFilter filter, VZImage& target)
{
    if (width == 0 || height == 0 || source.width == 0 || source.height == 0) return false;
    // At its own size every filter gives back each pixel exactly.
    if (width == source.width && height == source.height) {
        if (&target != &source) target = source;
        return true;
    }
    VZImage result;
    if (!result.Allocate(width, height)) return false;
    // Source pixels per target pixel: 256 to 64 gives 4. Below 1 means enlarging, and enlarging
    // along either axis is enough to turn Box into Linear for both.
    const double scaleX = static_cast<double>(source.width) / width;
    const double scaleY = static_cast<double>(source.height) / height;
    // Box filtering only pays when shrinking; enlarging interpolates.
    if (filter == VZFilter::Box && (scaleX < 1.0 || scaleY < 1.0)) filter = VZFilter::Linear;
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            switch (filter) {
            case VZFilter::None:
                pixel = (x < source.width && y < source.height) ? source.At(x, y) : 0;
                break;
            case VZFilter::Point:
                // Samples at the target pixel's centre: going from 4 to 2, targets 0 and 1 read
                // columns 1 and 3. The minimum guards against rounding up to the width.
                pixel = source.At(std::min(source.width - 1, static_cast<UINT>((x + 0.5) * scaleX)),
                                  std::min(source.height - 1, static_cast<UINT>((y + 0.5) * scaleY)));
                break;
            case VZFilter::Linear:
                // SampleLinear counts from the centre of pixel 0, hence the final - 0.5. At scale
                // 2 target 0 lands on 0.5, an even blend of pixels 0 and 1.
                pixel = SampleLinear(source, static_cast<float>((x + 0.5) * scaleX - 0.5),
                                     static_cast<float>((y + 0.5) * scaleY - 0.5));
                break;
            case VZFilter::Box:
                pixel = SampleBox(source, x, y, scaleX, scaleY);
                break;
            }
            result.At(x, y) = pixel;
        }
    }
    target = std::move(result);
    return true;
}

bool CropImage(const VZImage& source, const RECT& rect, VZImage& target)
{
    const LONG left = std::max<LONG>(0, rect.left), top = std::max<LONG>(0, rect.top);
    const LONG right = std::min<LONG>(rect.right, static_cast<LONG>(source.width));
    const LONG bottom = std::min<LONG>(rect.bottom, static_cast<LONG>(source.height));
    // Tested while still signed, before the casts below. It catches empty and reversed rectangles
    // and those wholly outside: left 10 on an 8-wide image leaves right at 8.
    if (right <= left || bottom <= top) return false;
    VZImage result;
    if (!result.Allocate(static_cast<UINT>(right - left), static_cast<UINT>(bottom - top))) return false;
    for (UINT y = 0; y < result.height; ++y)
        for (UINT x = 0; x < result.width; ++x) result.At(x, y) = source.At(x + left, y + top);
    target = std::move(result);
    return true;
}

void ApplyColourKey(VZImage& image, DWORD colourKey)
{
    // The match below is exact, so pixels a filter has already blended with the key colour are
    // kept. Keying before or after ResampleImage therefore gives different edges.
    if (colourKey == 0) return;
    for (uint32_t& pixel : image.pixels)
        if (pixel == colourKey) pixel = 0;
}

}  // namespace VZR::Platform
