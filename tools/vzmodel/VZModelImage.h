// The painted textures of the model tool: an RGBA image with a few painting helpers (filled
// rectangles with shading, value noise, stripes) saved as PNG. Any thread.
#pragma once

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

}  // namespace VZR::VZModel
