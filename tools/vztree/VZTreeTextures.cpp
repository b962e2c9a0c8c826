/*
 * Paints the bark, leaf and frond textures of the trees as arrays of 0xAARRGGBB pixels, row by
 * row. Nothing is kept between calls, so the same size, seed and style or tint give the same
 * picture. Bark is computed per pixel from wrapping lattice noise, while leaves and fronds draw
 * from a sequential random generator, where the order of the draws is part of the result. Clear
 * pixels still carry a green, because texture filtering blends their colour into the edges.
 */
#include "tools/vztree/VZTreeTextures.h"

#include <algorithm>
#include <cmath>

namespace VZR::VZTreeTextures {

namespace {

// A linear congruential generator that relies on 32-bit wraparound. Next drops the lowest 8 bits,
// which repeat with short periods in such a generator, and returns 0 to 1 with both ends possible.
// From s = 0 the first value is about 0.236.
struct Rng {
    uint32_t s;
    float Next()
    {
        s = s * 1664525u + 1013904223u;
        return float((s >> 8) & 0xffffff) / float(0xffffff);
    }
};

uint32_t Pack(float r, float g, float b, float a)
{
    // Clamping keeps a shade above 1 from spilling into the neighbouring channel; adding 0.5
    // rounds, so 0.5 becomes 128.
    auto c = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Smooth value noise on a wrapping grid of the given period.
float Noise(float x, float y, int period, uint32_t seed)
{
    // Hashed value of a lattice point, 0 to 1. The double modulo also wraps negative indices: with
    // period 16, -1 becomes 15 and 16 becomes 0.
    auto h = [&](int i, int j) {
        i = ((i % period) + period) % period;
        j = ((j % period) + period) % period;
        uint32_t v = uint32_t(i) * 374761393u + uint32_t(j) * 668265263u + seed * 2246822519u;
        v = (v ^ (v >> 13)) * 1274126177u;
        return float(v & 0xffff) / 65535.0f;
    };
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - float(xi), fy = y - float(yi);
    // Eases the blend so its slope is zero at the lattice points, which hides the grid.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = h(xi, yi) + (h(xi + 1, yi) - h(xi, yi)) * fx;
    const float b = h(xi, yi + 1) + (h(xi + 1, yi + 1) - h(xi, yi + 1)) * fx;
    return a + (b - a) * fy;
}

}  // namespace

// Each noise spans exactly its period across u, so the left and right edges meet around the trunk.
// The strand noises run through far fewer cells along v (3 against 16), which stretches them into
// strands.
std::vector<uint32_t> PaintBark(int n, uint32_t seed, const float tint[3])
{
    std::vector<uint32_t> px(size_t(n) * size_t(n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = float(x) / float(n), v = float(y) / float(n);
            // Strands run along v; furrows are the low parts of stretched noise.
            const float strands =
                Noise(u * 16.0f, v * 3.0f, 16, seed) * 0.6f + Noise(u * 32.0f, v * 6.0f, 32, seed + 1) * 0.4f;
            // Noise below about 0.115 becomes 0 and above about 0.885 becomes 1; the clamp also
            // keeps pow from a negative base. A strand value of 0.5 gives about 0.62, hence a
            // shade near 0.75 before the grain adds or takes up to 0.06.
            const float furrow = std::pow(std::clamp(strands * 1.3f - 0.15f, 0.0f, 1.0f), 0.7f);
            const float grain = Noise(u * 64.0f, v * 64.0f, 64, seed + 2);
            const float shade = 0.35f + 0.65f * furrow + 0.12f * (grain - 0.5f);
            px[size_t(y) * size_t(n) + size_t(x)] = Pack(tint[0] * shade, tint[1] * shade, tint[2] * shade, 1.0f);
        }
    return px;
}

// Scatters leaves at random places and angles; a later leaf overwrites those beneath it, with no
// blending.
std::vector<uint32_t> PaintLeafCluster(int n, uint32_t seed, LeafStyle style)
{
    std::vector<uint32_t> px(size_t(n) * size_t(n), 0);
    Rng r{seed * 7919u + 3u};
    const bool needles = style == LeafStyle::Needles;
    const int count = needles ? 140 : style == LeafStyle::Bush ? 48 : 34;
    // Background colour under the clear pixels, so filtering at the edges stays green.
    const float base[3] = {needles ? 0.13f : 0.2f, needles ? 0.27f : 0.36f, needles ? 0.12f : 0.1f};
    for (auto& p : px) p = Pack(base[0], base[1], base[2], 0.0f);
    for (int k = 0; k < count; ++k) {
        // Centres stay within 0.14 to 0.86 of the tile. An added or removed draw changes every
        // leaf after it.
        const float cx = 0.5f + (r.Next() - 0.5f) * 0.72f, cy = 0.5f + (r.Next() - 0.5f) * 0.72f;
        const float ang = r.Next() * 6.2831853f;
        const float len = needles ? 0.10f + 0.06f * r.Next() : 0.13f + 0.07f * r.Next();
        const float wid = needles ? 0.008f : len * 0.42f;
        const float light = 0.7f + 0.5f * r.Next();
        const float hue = r.Next();
        const float cr = (needles ? 0.12f : 0.22f + 0.14f * hue) * light;
        const float cg = (needles ? 0.30f : 0.42f + 0.12f * hue) * light;
        const float cb = (needles ? 0.14f : 0.10f + 0.04f * hue) * light;
        const float ca = std::cos(ang), sa = std::sin(ang);
        // The square of half side len holds the leaf at any angle. A leaf near the border can
        // reach past it (0.86 + 0.20 = 1.06), so the range is cut to the image.
        const int x0 = std::max(0, int((cx - len) * float(n))), x1 = std::min(n - 1, int((cx + len) * float(n)));
        const int y0 = std::max(0, int((cy - len) * float(n))), y1 = std::min(n - 1, int((cy + len) * float(n)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float dx = float(x) / float(n) - cx, dy = float(y) / float(n) - cy;
                const float a = dx * ca + dy * sa;   // along the leaf
                const float b = -dx * sa + dy * ca;  // across
                const float t = a / len;             // -1..1
                if (t < -1.0f || t > 1.0f) continue;
                // Half width at t, an ellipse that the last factor makes egg-shaped for leaves:
                // about 1.0 wid at t -0.5 but 0.74 wid at t 0.5. Needles stay symmetrical.
                const float half = wid * std::sqrt(std::max(0.0f, 1.0f - t * t)) * (needles ? 1.0f : 1.0f - 0.3f * t);
                if (std::fabs(b) > half) continue;
                // Midrib and a little shading across the blade.
                const float rib = std::fabs(b) < half * 0.12f && !needles ? 0.8f : 1.0f;
                // Falls from 1 at the middle to 0.75 at the edge. At a tip half can be 0, and the
                // lower bound avoids dividing by it.
                const float across = 1.0f - 0.25f * std::fabs(b) / std::max(half, 1e-4f);
                px[size_t(y) * size_t(n) + size_t(x)] = Pack(cr * rib * across * 1.1f, cg * across, cb * across, 1.0f);
            }
    }
    return px;
}

// The frond runs along v with its rib at the middle of the width, and its halves mirror each other
// because the shape depends on the distance d from the rib.
std::vector<uint32_t> PaintFrond(int w, int h, uint32_t seed)
{
    std::vector<uint32_t> px(size_t(w) * size_t(h), Pack(0.2f, 0.33f, 0.1f, 0.0f));
    Rng r{seed * 31u + 17u};
    for (int y = 0; y < h; ++y) {
        // The reach of the leaflets peaks at 0.48 near v 0.41, just inside the image's sides, and
        // drops to nothing from about v 0.86, where the rib continues alone.
        const float v = float(y) / float(h);
        // Leaflets: angled strips either side of the rib, longest in the middle of the frond.
        const float reach = 0.48f * std::sin(3.14159f * std::min(1.0f, v * 1.1f + 0.05f));
        for (int x = 0; x < w; ++x) {
            const float u = float(x) / float(w) - 0.5f;
            const float d = std::fabs(u);
            float alpha = 0.0f;
            float shade = 0.8f;
            if (d < 0.025f) {
                alpha = 1.0f;
                shade = 0.65f;
            } else if (d < reach) {
                // Makes 38 leaflets along the frond, about 13 rows each at a height of 512. The d
                // term slants them, and the first 55% of each period is leaf, the rest gap.
                const float phase = (v * 38.0f + d * 9.0f);
                const float f = phase - std::floor(phase);
                if (f < 0.55f) {
                    alpha = 1.0f;
                    shade = 0.75f + 0.35f * (f / 0.55f) - 0.2f * (d / std::max(reach, 1e-3f));
                }
            }
            if (alpha > 0.0f) {
                // Drawn only for covered pixels, so a change to the frond's shape also shifts the
                // grain of the pixels after it.
                const float n = 0.9f + 0.2f * r.Next();
                px[size_t(y) * size_t(w) + size_t(x)] =
                    Pack(0.24f * shade * n, 0.44f * shade * n, 0.13f * shade * n, 1.0f);
            }
        }
    }
    return px;
}

}  // namespace VZR::VZTreeTextures
