/*
 * Generates grass content from fixed seeds and writes it to a folder: a file of blade records, two
 * pairs of slice textures with their mip levels, and one picture of a single blade.
 * WriteGrassContent drives the run. Blades go from MakeBlades through BladeFile to disk, while
 * each slice pair is painted together by PaintSlices and then saved through SaveDDS, which builds
 * the smaller levels. Each painter seeds its own generator, so its result depends on the order of
 * its draws: adding, removing or moving one changes what follows it.
 */
#include "tools/vzmodel/VZModelGrass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/d3dx/VZDDSFile.h"
#include "scenery/grass/VZ_GrassBlade.h"
#include "tools/vzmodel/VZModelImage.h"
#include "foundation/VZ_Maths.h"

namespace VZR::VZModel {

namespace {

// A small deterministic generator, so every build paints the same grass.
struct Random {
    uint32_t state;
    float Next()
    {
        // The unsigned product wraps modulo 2^32, which is the modulus of this linear congruential
        // generator.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in such a generator, and divides the
        // remaining 24 by their largest value. The result can therefore be exactly 1, which
        // callers that turn it into an index must allow for.
        return static_cast<float>((state >> 8) & 0xFFFFFF) / 16777215.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

float Clamp01(float x)
{
    return std::min(1.0f, std::max(0.0f, x));
}

bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    // A failed open leaves the stream in its failed state, so this write does nothing and the
    // check below reports both cases.
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// --- Blades ---------------------------------------------------------------------------------

std::vector<VZ_GrassBlade> MakeBlades(int count, uint32_t seed)
{
    Random rnd{seed};
    std::vector<VZ_GrassBlade> blades(static_cast<size_t>(count));
    for (int b = 0; b < count; ++b) {
        VZ_GrassBlade& blade = blades[static_cast<size_t>(b)];
        // BladeFile copies whole records to disk, so bytes that nothing below sets must still have
        // a fixed value.
        std::memset(&blade, 0, sizeof(blade));
        const float rootX = rnd.Range(-0.22f, 0.22f), rootZ = rnd.Range(-0.22f, 0.22f);
        const float height = rnd.Range(0.3f, 0.5f);
        const float facing = rnd.Range(0.0f, 2.0f * VZ_PI);
        const float leanAngle = rnd.Range(0.0f, 2.0f * VZ_PI);
        const float lean = rnd.Range(0.03f, 0.14f);  // how far the tip falls over
        const float side[3] = {std::cos(facing), 0.0f, std::sin(facing)};
        for (int k = 0; k < 5; ++k) {
            const float t = static_cast<float>(k) / 4.0f;
            float* p = blade.m_afSpine[k];
            p[0] = rootX + lean * t * t * std::cos(leanAngle);
            // Lowers the spine as it leans. At the largest lean, 0.14, the tip loses 0.25 * 0.3 =
            // 0.075 and ends at 92.5% of height; the spine still rises at every step, so the
            // length ul below is not zero.
            p[1] = height * (t - 0.25f * lean * t * t / 0.14f * 0.3f);
            p[2] = rootZ + lean * t * t * std::sin(leanAngle);
        }
        for (int k = 0; k < 5; ++k) {
            // The face normal: across the side vector and the spine, tilted outward at each edge
            // so the blade reads as folded along its rib.
            const float* a = blade.m_afSpine[std::max(k - 1, 0)];
            // With the line above, takes the direction from the neighbouring points on both sides.
            // The clamps make it one-sided at the ends: points 0 and 1 at the root, 3 and 4 at the
            // tip.
            const float* c = blade.m_afSpine[std::min(k + 1, 4)];
            float up[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const float ul = std::sqrt(up[0] * up[0] + up[1] * up[1] + up[2] * up[2]);
            for (float& u : up) u /= ul;
            float n[3] = {side[1] * up[2] - side[2] * up[1], side[2] * up[0] - side[0] * up[2],
                          side[0] * up[1] - side[1] * up[0]};
            for (int s = 0; s < 2; ++s) {
                const float tilt = s == 0 ? -0.35f : 0.35f;
                // Two normals per spine point, so point 3 fills entries 6 and 7. The cross product
                // is perpendicular to side, so adding the tilt cannot cancel it and len stays
                // above zero.
                float* out = blade.m_afNormals[2 * k + s];
                float len = 0.0f;
                for (int i = 0; i < 3; ++i) {
                    out[i] = n[i] + tilt * side[i];
                    len += out[i] * out[i];
                }
                len = std::sqrt(len);
                for (int i = 0; i < 3; ++i) out[i] /= len;
            }
            const float t = static_cast<float>(k) / 4.0f;
            blade.m_afA[k] = t * t;              // bend with the wind
            blade.m_afB[k] = 0.35f + 0.65f * t;  // light under the neighbours
        }
        // Gives each blade its own slot of width 1 / count, so the ranks cover 0..1 evenly. With
        // 64 blades, blade 10 gets a value from 10/64 to 11/64, about 0.156 to 0.172.
        blade.m_fC = (static_cast<float>(b) + rnd.Next()) / static_cast<float>(count);  // rank
        blade.m_fWidth = rnd.Range(0.012f, 0.022f);
        blade.m_fD = rnd.Range(-1.0f, 1.0f);  // tint
    }
    // The ranks were laid out in order; shuffle which blade has which so thin grass is spread.
    for (int b = count - 1; b > 0; --b) {
        // The draw can be exactly 1, which would give b + 1, one past the blades still to be
        // shuffled; the remainder turns that into 0.
        const int o = static_cast<int>(rnd.Next() * static_cast<float>(b + 1)) % (b + 1);
        std::swap(blades[static_cast<size_t>(b)].m_fC, blades[static_cast<size_t>(o)].m_fC);
    }
    return blades;
}

std::vector<uint8_t> BladeFile(const std::vector<VZ_GrassBlade>& blades)
{
    // The zero fill covers any header bytes after the 4-byte count. The records follow as they lie
    // in memory, so a change to the struct's layout changes the file format.
    std::vector<uint8_t> bytes(VZ_GrassBlade::kFileHeaderBytes + blades.size() * sizeof(VZ_GrassBlade), 0);
    const uint32_t count = static_cast<uint32_t>(blades.size());
    std::memcpy(bytes.data(), &count, 4);
    std::memcpy(bytes.data() + VZ_GrassBlade::kFileHeaderBytes, blades.data(), blades.size() * sizeof(VZ_GrassBlade));
    return bytes;
}

// --- Slice textures -------------------------------------------------------------------------

struct Texel {
    float r = 0, g = 0, b = 0, a = 0;
};

// Rows of float texels from the top down. A new picture is all zero, and PaintSlices relies on
// that: a diffuse alpha of 0 is how it recognises a texel no blade has touched.
struct Picture {
    int w, h;
    std::vector<Texel> px;
    Picture(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {}
    // Only x wraps, negative values included: at width 512, x = -3 gives 509. The caller must keep
    // y inside the picture.
    Texel& At(int x, int y) { return px[static_cast<size_t>(y) * w + static_cast<size_t>(((x % w) + w) % w)]; }
};

// Four bands of tufts, 64 texels each: band k is the k-th slice of a sub-cell, its top row the
// blades' tips, its bottom row the ground. Blades wrap across, so the picture tiles in u.
void PaintSlices(Picture& diffuse, Picture& normal, uint32_t seed)
{
    Random rnd{seed};
    // Both pictures must have the same size, as the band layout and the final fill are taken from
    // diffuse alone. A height of 256 gives bands of 64 rows, with bottoms at rows 63, 127, 191 and
    // 255.
    const int bandHeight = diffuse.h / 4;
    for (int band = 0; band < 4; ++band) {
        const int bottom = (band + 1) * bandHeight - 1;
        const int blades = 110;
        for (int i = 0; i < blades; ++i) {
            const float root = rnd.Range(0.0f, static_cast<float>(diffuse.w));
            const float height = static_cast<float>(bandHeight) * rnd.Range(0.45f, 1.0f);
            const float lean = rnd.Range(-14.0f, 14.0f);
            const float baseWidth = rnd.Range(1.4f, 3.0f);
            const float rank = rnd.Next();
            const float tint = rnd.Range(-1.0f, 1.0f);
            const float shade = rnd.Range(0.8f, 1.1f);
            // Truncating keeps r / height at or below 1, so the pow below never gets a negative
            // base.
            const int rows = static_cast<int>(height);
            for (int r = 0; r <= rows; ++r) {
                const float t = static_cast<float>(r) / height;  // 0 root .. 1 tip
                const float centre = root + lean * t * t;
                // The added 0.35 keeps the half width above zero at the tip, where the tapered
                // part vanishes; across divides by it.
                const float half = baseWidth * std::pow(1.0f - t, 0.6f) + 0.35f;
                const int y = bottom - r;
                for (int x = static_cast<int>(std::floor(centre - half));
                     x <= static_cast<int>(std::ceil(centre + half)); ++x) {
                    const float across = (static_cast<float>(x) + 0.5f - centre) / half;
                    // The x range is rounded outwards, so texels whose centres miss the blade are
                    // dropped here.
                    if (std::fabs(across) > 1.0f) continue;
                    // Darker near the ground (the neighbours' shade), lighter and drier at tips.
                    const float light = (0.45f + 0.55f * std::pow(t, 0.7f)) * shade;
                    const float dry = Clamp01(0.25f * t + 0.2f * tint);
                    const float rib = 1.0f - 0.12f * std::fabs(across);
                    // A later blade overwrites an earlier one in both pictures, so a texel's
                    // colour, normal and rank belong to the same blade.
                    Texel& d = diffuse.At(x, y);
                    d.r = Clamp01(light * rib * (0.42f + 0.22f * dry));
                    d.g = Clamp01(light * rib * (0.56f + 0.04f * dry));
                    d.b = Clamp01(light * rib * (0.30f - 0.06f * dry));
                    d.a = 1.0f;
                    // Tangent-space normal: the blade folds along its rib and leans back.
                    const float nx = 0.55f * across, ny = 0.15f + 0.1f * t;
                    const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
                    Texel& n = normal.At(x, y);
                    // Maps -1..1 to 0..1 for storage: an nx of 0.55 at the blade's edge becomes
                    // 0.775.
                    n.r = 0.5f + 0.5f * nx;
                    n.g = 0.5f + 0.5f * ny;
                    n.b = 0.5f + 0.5f * nz;
                    n.a = rank;
                }
            }
        }
    }
    // Bare texels take the colour of the grass (so filtering at edges does not darken it) and a
    // flat normal; their alpha stays 0.
    for (size_t i = 0; i < diffuse.px.size(); ++i)
        if (diffuse.px[i].a == 0.0f) {
            diffuse.px[i] = {0.3f, 0.4f, 0.22f, 0.0f};
            // In the normal map the bare texel's alpha is 1, the top of the rank range; only the
            // diffuse alpha is 0.
            normal.px[i] = {0.5f, 0.5f, 1.0f, 1.0f};
        }
}

// A8R8G8B8 levels down to 1 x 1. Alpha keeps the largest of each 2 x 2, so the tufts stay
// solid at a distance under the slices' strict alpha test; colour averages the covered texels.
std::vector<std::vector<BYTE>> Levels(const Picture& top, bool coverage)
{
    std::vector<std::vector<BYTE>> levels;
    // Each level is reduced from the float picture above it, not from rounded bytes, so rounding
    // does not build up down the chain. A 512 x 256 picture gives 10 levels.
    Picture level = top;
    while (true) {
        std::vector<BYTE> bytes(static_cast<size_t>(level.w) * level.h * 4);
        for (size_t i = 0; i < level.px.size(); ++i) {
            const Texel& t = level.px[i];
            // A8R8G8B8 lies in memory as blue, green, red, alpha.
            bytes[i * 4 + 0] = static_cast<BYTE>(std::lround(Clamp01(t.b) * 255.0f));
            bytes[i * 4 + 1] = static_cast<BYTE>(std::lround(Clamp01(t.g) * 255.0f));
            bytes[i * 4 + 2] = static_cast<BYTE>(std::lround(Clamp01(t.r) * 255.0f));
            bytes[i * 4 + 3] = static_cast<BYTE>(std::lround(Clamp01(t.a) * 255.0f));
        }
        levels.push_back(std::move(bytes));
        if (level.w == 1 && level.h == 1) break;
        Picture next(std::max(1, level.w / 2), std::max(1, level.h / 2));
        for (int y = 0; y < next.h; ++y)
            for (int x = 0; x < next.w; ++x) {
                Texel sum, best;
                float weight = 0.0f;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        // The clamps matter once one side has shrunk to 1: reducing 2 x 1 to 1 x 1
                        // reads the single row twice.
                        const Texel& s = level.At(std::min(2 * x + dx, level.w - 1), std::min(2 * y + dy, level.h - 1));
                        // The small constant keeps the total above zero when all four texels are
                        // bare. With one covered and three bare, the weights are 1.001 and three
                        // times 0.001, so the covered colour makes up about 99.7% of the result.
                        const float w = coverage ? s.a + 1e-3f : 1.0f;
                        sum.r += s.r * w;
                        sum.g += s.g * w;
                        sum.b += s.b * w;
                        sum.a += s.a;
                        best.a = std::max(best.a, s.a);
                        weight += w;
                    }
                Texel& out = next.At(x, y);
                out.r = sum.r / weight;
                out.g = sum.g / weight;
                out.b = sum.b / weight;
                // One covered texel in four gives 1 with coverage and 0.25 without. The normal map
                // takes the plain average because its alpha holds ranks.
                out.a = coverage ? best.a : sum.a / 4.0f;
            }
        level = std::move(next);
    }
    return levels;
}

bool SaveDDS(const std::string& path, const Picture& picture, bool coverage)
{
    const std::vector<BYTE> bytes = Platform::WriteDDS(D3DFMT_A8R8G8B8, static_cast<UINT>(picture.w),
                                                       static_cast<UINT>(picture.h), Levels(picture, coverage));
    // An empty result from WriteDDS counts as failure, and no file is opened for it.
    return !bytes.empty() && SaveBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// --- The blade texture ----------------------------------------------------------------------

// u across the blade, v from the tip (0) to the root (1): a tapered leaf with a pale rib.
Image PaintBlade()
{
    Image image(64, 256);
    for (int y = 0; y < image.Height(); ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(image.Height());
        // Half the leaf's width as a fraction of the picture: about 0.03 in the top row, nearly
        // 0.5 in the bottom one.
        const float half = 0.5f * std::pow(v, 0.45f);
        for (int x = 0; x < image.Width(); ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(image.Width()) - 0.5f;
            const float across = std::fabs(u) / std::max(half, 1e-3f);
            // Opaque out to 5/6 of the half width, then fading to 0 at the edge; at across = 0.9
            // alpha is 0.6.
            const float alpha = Clamp01((1.0f - across) * 6.0f);
            const float rib = 1.0f + 0.18f * std::exp(-across * across * 40.0f);
            const float vein = 0.96f + 0.04f * std::sin(static_cast<float>(x) * 1.7f);
            const float light = (0.55f + 0.45f * (1.0f - v)) * rib * vein;
            // Texels outside the leaf get its colour too, with alpha 0, so filtering at the edge
            // does not pull in a foreign colour.
            image.Set(x, y, {Clamp01(0.46f * light), Clamp01(0.6f * light), Clamp01(0.3f * light)}, alpha);
        }
    }
    return image;
}

}  // namespace

bool WriteGrassContent(const std::string& folder)
{
    std::error_code error;
    // The error code overload reports failure without throwing. The code is not read: if the
    // folder is unusable, the saves below fail and clear ok.
    std::filesystem::create_directories(folder, error);
    bool ok = SaveBytes(folder + "/3DBlades.bin", BladeFile(MakeBlades(64, 20101)));
    const struct {
        const char* diffuse;
        const char* normal;
        uint32_t seed;
    } slices[] = {{"VertXDiffuse.dds", "VertXNormal.dds", 7}, {"VertZDiffuse.dds", "VertZNormal.dds", 13}};
    for (const auto& s : slices) {
        Picture diffuse(512, 256), normal(512, 256);
        PaintSlices(diffuse, normal, s.seed);
        // The save stands before && ok so that it runs even after an earlier failure; the other
        // order would skip the remaining files.
        ok = SaveDDS(folder + "/" + s.diffuse, diffuse, true) && ok;
        ok = SaveDDS(folder + "/" + s.normal, normal, false) && ok;
    }
    ok = PaintBlade().SavePng(folder + "/Grass Blade.png") && ok;
    if (!ok) std::fprintf(stderr, "vzmodel: cannot write the grass content into %s\n", folder.c_str());
    return ok;
}

}  // namespace VZR::VZModel
