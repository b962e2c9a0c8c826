/*
 * Composites shapes in software into a row-major array of 32-bit pixels, alpha in the top byte and
 * colour not premultiplied. Fill turns an inside-test into a coverage fraction and passes it to
 * Shade, which walks the rectangle and sends each pixel to Blend. Later shapes go over earlier
 * ones, so callers draw from back to front.
 */
#include "VZSkinCanvas.h"

#include <algorithm>
#include <cmath>

namespace VZR::SkinArt {

namespace {

constexpr int kSamples = 4;

}  // namespace

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, 0u)
{
}

void Canvas::Blend(int x, int y, const Colour& c, float coverage)
{
    // Clipping here lets callers pass rectangles that run past the canvas.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.0f) return;
    uint32_t& p = m_pixels[static_cast<size_t>(y) * m_width + x];
    const float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    const float da = static_cast<float>(p >> 24) / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    auto channel = [&](int shift, float s) {
        const float d = static_cast<float>((p >> shift) & 0xFF) / 255.0f;
        // Dividing by the resulting alpha keeps the stored colour unpremultiplied:
        // half-transparent red over an empty pixel stays full red at alpha 128. The test avoids 0
        // / 0 when both alphas are zero.
        return oa > 0.0f ? (s * sa + d * da * (1.0f - sa)) / oa : 0.0f;
    };
    const float r = channel(16, c.r), g = channel(8, c.g), b = channel(0, c.b);
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    p = byte(oa) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

void Canvas::Fill(int x, int y, int w, int h, const std::function<bool(float, float)>& inside, const Colour& colour)
{
    Shade(
        x, y, w, h,
        [&](float px, float py) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += inside(px + (static_cast<float>(sx) + 0.5f) / kSamples,
                                   py + (static_cast<float>(sy) + 0.5f) / kSamples)
                                ? 1
                                : 0;
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 on each axis; a pixel half covered by
            // an upright edge gets 8 / 16.
            return static_cast<float>(hits) / (kSamples * kSamples);
        },
        [&](float, float) { return colour; });
}

void Canvas::Shade(int x, int y, int w, int h, const std::function<float(float, float)>& coverage,
                   const std::function<Colour(float, float)>& colour)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const float px = static_cast<float>(i), py = static_cast<float>(j);
            // Coverage receives the pixel's corner so Fill can add its sample offsets; colour
            // receives the centre.
            Blend(x + i, y + j, colour(px + 0.5f, py + 0.5f), coverage(px, py));
        }
}

bool InPolygon(const std::vector<std::pair<float, float>>& points, float x, float y)
{
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const auto [xi, yi] = points[i];
        const auto [xj, yj] = points[j];
        // Counts edges crossed to the right of the point. The strict comparison on both ends
        // counts a shared vertex once and skips level edges, which would divide by zero.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    const float len = dx * dx + dy * dy;
    // Clamping gives the segment round ends; a zero-length segment measures to its single point.
    const float t = len > 0.0f ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len, 0.0f, 1.0f) : 0.0f;
    const float cx = ax + t * dx - px, cy = ay + t * dy - py;
    return std::sqrt(cx * cx + cy * cy);
}

}  // namespace VZR::SkinArt
