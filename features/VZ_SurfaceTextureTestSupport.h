// Believable surface textures for the frames the course-feature tests save: tiling value noise
// in octaves, with mowing stripes and grain, as uncompressed 32-bit TGA images. Test binaries
// only.
#pragma once

#include <cmath>
#include <vector>

#include "VZTypes.h"

namespace VZR::SurfaceTextureTest {
// Smooth value noise in [0, 1] over a tiling grid of the given period.
inline float Hash(int x, int y, int seed)
{
    unsigned h = static_cast<unsigned>(x) * 0x8da6b343u ^ static_cast<unsigned>(y) * 0xd8163841u ^
                 static_cast<unsigned>(seed) * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) / 16777215.0f;
}

inline float Noise(float x, float y, int period, int seed)
{
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto H = [&](int a, int b) {
        return Hash(((a % period) + period) % period, ((b % period) + period) % period, seed);
    };
    const float a = H(x0, y0) + (H(x0 + 1, y0) - H(x0, y0)) * sx;
    const float b = H(x0, y0 + 1) + (H(x0 + 1, y0 + 1) - H(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Octaves of noise on a 256-pixel tile.
inline float Fractal(int px, int py, int seed)
{
    float f = 0.0f, amplitude = 0.5f;
    for (int octave = 0; octave < 6; ++octave) {
        const int period = 2 << octave;
        f += amplitude * Noise(px * period / 256.0f, py * period / 256.0f, period, seed + octave);
        amplitude *= 0.5f;
    }
    return f;
}

struct Palette {
    float r, g, b;  // base colour
    float spread;   // how far the noise moves it
    float stripes;  // mowing stripes: brightness difference of alternate bands
    float grain;    // per-pixel speckle
};

// An uncompressed 32-bit TGA, rows top first.
inline std::vector<BYTE> SurfaceTexture(const Palette& p, int seed)
{
    constexpr int kSide = 256;
    std::vector<BYTE> out(18, 0);
    out[2] = 2;
    out[12] = out[14] = kSide & 0xff;
    out[13] = out[15] = kSide >> 8;
    out[16] = 32;
    out[17] = 0x28;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float v = 1.0f + (Fractal(x, y, seed) - 0.5f) * 2.0f * p.spread;
            v += (Hash(x, y, seed + 99) - 0.5f) * p.grain;
            if (p.stripes > 0.0f) v += ((x / 64) % 2 ? 0.5f : -0.5f) * p.stripes;
            auto Channel = [v](float c) {
                const float f = c * v;
                return static_cast<BYTE>(f < 0 ? 0 : (f > 255 ? 255 : f));
            };
            out.push_back(Channel(p.b));
            out.push_back(Channel(p.g));
            out.push_back(Channel(p.r));
            out.push_back(255);
        }
    return out;
}

}  // namespace VZR::SurfaceTextureTest
