/*
 * Paints textures in memory: noise functions supply repeatable variation, a pixel buffer takes
 * float colours and stores them as RGBA bytes, and a block font draws labels. The noise depends on
 * its coordinates and seed alone, so the same calls give the same picture again. Rectangles,
 * stripes and text all go through Set, which clips at the image's edges and converts to bytes, so
 * they need no bounds checks of their own.
 */
#include "tools/vzmodel/VZModelImage.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

namespace VZR::VZModel {

namespace {

float Hash(int x, int y, uint32_t seed)
{
    // Negative coordinates wrap to large unsigned values, which is well defined, so the lattice
    // continues across zero.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // 24 bits fit a float exactly; dividing by the largest 24-bit value gives 0..1 with both ends
    // included.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / 16777215.0f;
}

uint8_t Byte(float v)
{
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

uint32_t LatticeHash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

}  // namespace

float PeriodicNoise(float x, float y, int periodX, int periodY, uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    // The second modulo brings negative cells into range: with a period of 4, cell -1 gives (-1 +
    // 4) % 4 = 3 and cell 4 gives 0, so opposite edges read the same corners. The periods must be
    // above 0.
    auto corner = [&](int cx, int cy) {
        const uint32_t wx = static_cast<uint32_t>(((cx % periodX) + periodX) % periodX);
        const uint32_t wy = static_cast<uint32_t>(((cy % periodY) + periodY) % periodY);
        return (LatticeHash(wx, wy, seed) & 0xffff) / 65535.0f;
    };
    float tx = x - fx, ty = y - fy;
    // Eases the fraction so that its slope is 0 at both cell borders and neighbouring cells join
    // without a crease: 0.25 becomes 0.15625, 0.5 stays 0.5.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * tx;
    const float b = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * tx;
    return a + (b - a) * ty;
}

float PeriodicNoise(float x, float y, int period, uint32_t seed)
{
    return PeriodicNoise(x, y, period, period, seed);
}

// Each octave doubles the cells and halves the weight; the period equals the cell count, which
// keeps every octave tiling. With baseCells 4 and 3 octaves the lattices have 4, 8 and 16 cells,
// and the sum is divided by 0.5 + 0.25 + 0.125 = 0.875 to stay in 0..1. At least one octave is
// needed, or the division is 0 by 0.
float TiledFbm(float u, float v, int baseCells, int octaves, uint32_t seed)
{
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    int cells = baseCells;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * PeriodicNoise(u * cells, v * cells, cells, seed + o * 101u);
        total += amplitude;
        amplitude *= 0.5f;
        cells *= 2;
    }
    return sum / total;
}

float ValueNoise(float x, float y, uint32_t seed)
{
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed), c = Hash(xi, yi + 1, seed),
                d = Hash(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// A new image is opaque white.
Image::Image(int width, int height)
    : m_iWidth(width), m_iHeight(height), m_abPixels(static_cast<size_t>(width) * height * 4, 255)
{
}

void Image::Set(int x, int y, const Colour& c, float alpha)
{
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight) return;
    uint8_t* p = &m_abPixels[(static_cast<size_t>(y) * m_iWidth + x) * 4];
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = Byte(alpha);
}

// Unlike Set this does not check the range, so the caller must pass a pixel inside the image.
// Alpha is not returned.
Colour Image::Get(int x, int y) const
{
    const uint8_t* p = &m_abPixels[(static_cast<size_t>(y) * m_iWidth + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

void Image::Fill(float u0, float v0, float u1, float v1, const Colour& c, float noise, uint32_t seed)
{
    // The far edges round up, so a pixel the rectangle only partly covers is painted too; Stripes
    // rounds them down.
    const int x0 = static_cast<int>(u0 * m_iWidth), x1 = static_cast<int>(std::ceil(u1 * m_iWidth));
    const int y0 = static_cast<int>(v0 * m_iHeight), y1 = static_cast<int>(std::ceil(v1 * m_iHeight));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float fine = ValueNoise(x * 0.5f, y * 0.5f, seed) - 0.5f;
            const float coarse = ValueNoise(x * 0.06f, y * 0.06f, seed + 7) - 0.5f;
            // The two noises add at most 0.5 + 0.3, so the brightness stays within 1 ± 0.8 *
            // noise.
            const float k = 1.0f + noise * (fine + 0.6f * coarse);
            Set(x, y, {c.r * k, c.g * k, c.b * k});
        }
}

void Image::Stripes(float u0, float v0, float u1, float v1, const Colour& c, float period, float width)
{
    const int x0 = static_cast<int>(u0 * m_iWidth), x1 = static_cast<int>(u1 * m_iWidth);
    const int y0 = static_cast<int>(v0 * m_iHeight), y1 = static_cast<int>(v1 * m_iHeight);
    for (int y = y0; y < y1; ++y) {
        const float v = static_cast<float>(y) / static_cast<float>(m_iHeight);
        // Bands start at v0: with period 0.1 and width 0.03, a row 0.12 below v0 has remainder
        // 0.02 and is painted, one 0.15 below has 0.05 and is skipped.
        if (std::fmod(v - v0, period) > width) continue;
        for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
}

namespace {

// Rows top first, bit 4 the leftmost cell.
struct Glyph {
    char c;
    uint8_t rows[7];
};
// A row of 14 is binary 01110 and fills the three middle cells; 17 is 10001 and fills the two
// outer ones.
constexpr Glyph kGlyphs[] = {
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},
    {'3', {31, 2, 4, 2, 1, 17, 14}},     {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}},
    {'9', {14, 17, 17, 15, 1, 2, 12}},   {'A', {14, 17, 17, 31, 17, 17, 17}}, {'D', {28, 18, 17, 17, 17, 18, 28}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'R', {30, 17, 17, 30, 20, 18, 17}}, {'S', {15, 16, 16, 14, 1, 1, 30}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},
};

}  // namespace

int TextWidth(const char* text, int scale)
{
    int n = 0;
    while (text[n] != 0) ++n;
    // The gap after the last letter is not counted: three letters at scale 2 give (18 - 1) * 2 =
    // 34 pixels.
    return n > 0 ? (n * 6 - 1) * scale : 0;
}

void DrawText(Image& image, const char* text, int x, int y, int scale, const Colour& c)
{
    // A character without a glyph, such as the space, still advances by a full cell of 6 * scale.
    for (; *text != 0; ++text, x += 6 * scale)
        for (const Glyph& g : kGlyphs) {
            if (g.c != *text) continue;
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column)
                    if (g.rows[row] & (16 >> column))
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx)
                                image.Set(x + column * scale + dx, y + row * scale + dy, c);
        }
}

bool Image::SavePng(const std::string& path) const
{
    return stbi_write_png(path.c_str(), m_iWidth, m_iHeight, 4, m_abPixels.data(), m_iWidth * 4) != 0;
}

}  // namespace VZR::VZModel
