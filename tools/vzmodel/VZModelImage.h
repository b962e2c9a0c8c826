// The painted textures of the model tool: an RGBA image with a few painting helpers (filled
// rectangles with shading, value noise, stripes) saved as PNG. Any thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace VZR::VZModel {

struct Colour {
    float r, g, b;  // 0..1
};

class Image {
public:
    Image(int width, int height);

    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }
    void Set(int x, int y, const Colour& c, float alpha = 1.0f);
    Colour Get(int x, int y) const;
    // Fills the rectangle of texture coordinates [u0, u1] x [v0, v1] with the colour, varied
    // by fine noise of the given strength (cloth, skin, paint).
    void Fill(float u0, float v0, float u1, float v1, const Colour& c, float noise, uint32_t seed);
    // Horizontal bands of the colour, period and width in texture coordinates.
    void Stripes(float u0, float v0, float u1, float v1, const Colour& c, float period, float width);
    bool SavePng(const std::string& path) const;

private:
    int m_iWidth, m_iHeight;
    std::vector<uint8_t> m_abPixels;  // RGBA rows, top first
};

// Letters of a small block font (digits, "A", "D", "P", "R", "S", "Y" and the space), each
// 5 x 7 cells of scale pixels, drawn from the top-left corner (x, y) with one cell between.
void DrawText(Image& image, const char* text, int x, int y, int scale, const Colour& c);
// The width in pixels that DrawText gives the text.
int TextWidth(const char* text, int scale);

// Paints the hut's texture atlas (VZModelHut.cpp).
void PaintHut(Image& image);

// Smooth value noise in 0..1 at (x, y) with the lattice spacing 1.
float ValueNoise(float x, float y, uint32_t seed);
// Value noise on a lattice that repeats every period cells (periodX across, periodY down), so
// a picture made of it tiles.
float PeriodicNoise(float x, float y, int period, uint32_t seed);
float PeriodicNoise(float x, float y, int periodX, int periodY, uint32_t seed);
// Fractal sum of octaves over the unit square (u, v in 0..1), tiling at the square's edges.
float TiledFbm(float u, float v, int baseCells, int octaves, uint32_t seed);

// Paints f(u, v, x, y) -> colour over a region of the image given in texture coordinates, u
// and v local to it (0..1).
template <class F> void Paint(Image& image, float u0, float v0, float u1, float v1, F f)
{
    const int x0 = static_cast<int>(u0 * image.Width()), x1 = static_cast<int>(u1 * image.Width());
    const int y0 = static_cast<int>(v0 * image.Height()), y1 = static_cast<int>(v1 * image.Height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float u = (static_cast<float>(x - x0) + 0.5f) / static_cast<float>(x1 - x0);
            const float v = (static_cast<float>(y - y0) + 0.5f) / static_cast<float>(y1 - y0);
            image.Set(x, y, f(u, v, x, y));
        }
}

inline Colour Mix(const Colour& a, const Colour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline Colour Shade(const Colour& c, float k)
{
    return {c.r * k, c.g * k, c.b * k};
}

// 0 below e0, 1 above e1, a smooth step between.
inline float Smooth(float e0, float e1, float x)
{
    const float t = std::fmin(std::fmax((x - e0) / (e1 - e0), 0.0f), 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace VZR::VZModel
