#include "VZSkinParticles.h"

#include <algorithm>
#include <cmath>

namespace VZR::SkinArt {
namespace {
// The distance of a pixel's middle from the picture's middle, 1 at the edge's middle.
float Radius(float x, float y, int size)
{
    const float centre = size * 0.5f;
    return std::hypot(x + 0.5f - centre, y + 0.5f - centre) / centre;
}

Canvas White(int size, float (*coverage)(float))
{
    Canvas c(size, size);
    c.Shade(
        0, 0, size, size, [&](float x, float y) { return coverage(Radius(x, y, size)); },
        [](float, float) {
            return Colour{1, 1, 1, 1};
        });
    return c;
}
}  // namespace

Canvas DrawParticleDot()
{
    // A smooth bell: no hard rim, so many small dots blend into a cloud of spray or sand.
    return White(32, [](float r) {
        const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    });
}

Canvas DrawWaterRing()
{
    return White(64, [](float r) {
        if (r >= 1.0f) return 0.0f;
        const float band = std::exp(-std::pow((r - 0.75f) / 0.12f, 2.0f));
        return std::max(band, 0.15f * (1.0f - r));
    });
}

}  // namespace VZR::SkinArt
