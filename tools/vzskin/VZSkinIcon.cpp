#include "VZSkinIcon.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace VZR::SkinArt {
namespace {
constexpr int kIconSize = 64;

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

Canvas DrawAppIcon()
{
    Canvas c(kIconSize, kIconSize);
    // The green: a disc lit from the top left, darker towards its rim.
    const float cx = 32.0f, cy = 32.0f, radius = 30.5f;
    c.Shade(
        0, 0, kIconSize, kIconSize,
        [&](float x, float y) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            return Clamp01(radius + 0.5f - d);
        },
        [&](float x, float y) {
            const float light = Clamp01(1.0f - (std::hypot(x - 20.0f, y - 16.0f) / 52.0f));
            // Mowing stripes across the disc.
            const float stripe = (static_cast<int>((x + y) / 9.0f) % 2) ? 0.05f : 0.0f;
            return Colour{0.10f + 0.12f * light, 0.42f + 0.30f * light + stripe, 0.12f + 0.10f * light, 1.0f};
        });
    // A dark rim so the disc keeps its edge on a green desktop.
    c.Fill(
        0, 0, kIconSize, kIconSize,
        [&](float x, float y) {
            const float d = std::hypot(x - cx, y - cy);
            return d > radius - 1.6f && d <= radius;
        },
        Colour{0.03f, 0.20f, 0.06f, 0.9f});
    // The cup's shadow and the flagstick with its flag.
    c.Fill(
        0, 0, kIconSize, kIconSize,
        [](float x, float y) { return std::hypot((x - 41.0f) / 6.0f, (y - 46.0f) / 2.2f) <= 1.0f; },
        Colour{0.02f, 0.10f, 0.03f, 0.85f});
    c.Fill(
        0, 0, kIconSize, kIconSize,
        [](float x, float y) { return SegmentDistance(x, y, 41.0f, 46.0f, 41.0f, 9.0f) <= 1.1f; },
        Colour{0.95f, 0.95f, 0.92f, 1.0f});
    const std::vector<std::pair<float, float>> flag{{42.0f, 9.0f}, {57.0f, 14.0f}, {42.0f, 20.0f}};
    c.Fill(
        0, 0, kIconSize, kIconSize, [&](float x, float y) { return InPolygon(flag, x, y); },
        Colour{0.86f, 0.10f, 0.08f, 1.0f});
    // The ball: white, shaded from the light, with a ring of dimples and a soft shadow.
    const float bx = 23.0f, by = 40.0f, br = 11.0f;
    c.Fill(
        0, 0, kIconSize, kIconSize,
        [&](float x, float y) { return std::hypot((x - bx - 2.0f) / 12.0f, (y - by - 9.0f) / 4.0f) <= 1.0f; },
        Colour{0.0f, 0.12f, 0.0f, 0.45f});
    c.Shade(
        0, 0, kIconSize, kIconSize,
        [&](float x, float y) { return Clamp01(br + 0.5f - std::hypot(x + 0.5f - bx, y + 0.5f - by)); },
        [&](float x, float y) {
            const float dx = (x - bx) / br, dy = (y - by) / br;
            const float nz = std::sqrt(std::max(0.0f, 1.0f - dx * dx - dy * dy));
            const float lit = Clamp01(0.35f + 0.65f * (-0.45f * dx - 0.55f * dy + 0.7f * nz));
            // Dimples: a lattice of small dents darkened where the surface turns from the light.
            const float u = x - bx, v = y - by;
            const float du = std::fmod(std::fabs(u + 100.0f), 3.6f) - 1.8f,
                        dv = std::fmod(std::fabs(v + 100.0f), 3.6f) - 1.8f;
            const float dimple = (du * du + dv * dv < 0.9f) ? 0.10f * (0.5f + 0.5f * nz) : 0.0f;
            const float g = Clamp01(0.55f + 0.45f * lit - dimple);
            return Colour{g, g, std::min(1.0f, g * 1.02f), 1.0f};
        });
    return c;
}

}  // namespace VZR::SkinArt
