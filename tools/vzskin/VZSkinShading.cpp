/*
 * Makes repeatable texture without stored state: Hash gives each lattice point a value, Noise
 * blends the four around a position, and Fractal sums that at rising frequencies.
 */
#include "VZSkinShading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace VZR::SkinArt {

float Hash(int x, int y)
{
    // The unsigned casts let negative coordinates wrap with a defined result.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Noise(float x, float y)
{
    // floor, not a plain cast, keeps fx and fy from going negative left of or above zero.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1), d = Hash(ix + 1, iy + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Fractal(float x, float y)
{
    float sum = 0.0f, amp = 0.5f;
    // The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, the highest sum possible.
    for (int octave = 0; octave < 4; ++octave) {
        sum += amp * Noise(x, y);
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum;
}

Colour Mix(const Colour& a, const Colour& b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour Scale(const Colour& c, float f)
{
    return {c.r * f, c.g * f, c.b * f, c.a};
}

}  // namespace VZR::SkinArt
