/*
 * Draws two small marks as plain shapes on square canvases, each by its own function: a disc whose
 * opacity depends on the distance from the centre, and an arrowhead made of two triangles.
 */
#include "VZSkinMeterMarks.h"

#include <cmath>
#include <vector>

namespace VZR::SkinArt {
namespace {
constexpr int kSize = 64;
}

Canvas DrawClickDisc()
{
    Canvas c(kSize, kSize);
    const float centre = kSize * 0.5f;
    // Solid to 80% of the radius, then fading to the rim: a disc that reads at any size.
    c.Shade(
        0, 0, kSize, kSize,
        [&](float x, float y) {
            // Dividing by 31 rather than 32 ends the fade just inside the canvas, so the outermost
            // pixels stay empty.
            const float r = std::hypot(x + 0.5f - centre, y + 0.5f - centre) / (centre - 1.0f);
            return r <= 0.8f ? 1.0f : (r >= 1.0f ? 0.0f : (1.0f - r) / 0.2f);
        },
        [](float, float) {
            return Colour{1, 1, 1, 1};
        });
    return c;
}

Canvas DrawPowerGuideMarker()
{
    Canvas c(kSize, kSize);
    const std::vector<std::pair<float, float>> outer{{2.0f, 32.0f}, {62.0f, 4.0f}, {62.0f, 60.0f}};
    const std::vector<std::pair<float, float>> inner{{12.0f, 32.0f}, {56.0f, 11.5f}, {56.0f, 52.5f}};
    c.Fill(
        0, 0, kSize, kSize, [&](float x, float y) { return InPolygon(outer, x, y); }, Colour{0.1f, 0.1f, 0.1f, 1});
    // Painted second, so the larger dark triangle remains visible only as a rim.
    c.Fill(
        0, 0, kSize, kSize, [&](float x, float y) { return InPolygon(inner, x, y); }, Colour{1, 1, 1, 1});
    return c;
}

}  // namespace VZR::SkinArt
