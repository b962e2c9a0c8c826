// An ARGB canvas for the interface art the build generates: shapes given as inside-tests are
// filled with anti-aliased edges (4 x 4 samples a pixel) and blended over what is there.
// Tool code; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace VZR::SkinArt {

struct Colour {
    float r, g, b, a;  // 0..1
};

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<uint32_t>& Pixels() const { return m_pixels; }

    // Blends the colour, scaled by the covered part of each pixel, over the rectangle's pixels.
    void Fill(int x, int y, int w, int h, const std::function<bool(float, float)>& inside, const Colour& colour);
    // The same with a colour that varies over the rectangle (local coordinates in pixels).
    void Shade(int x, int y, int w, int h, const std::function<float(float, float)>& coverage,
               const std::function<Colour(float, float)>& colour);

private:
    void Blend(int x, int y, const Colour& colour, float coverage);

    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
};

// Inside-tests used by the art: a convex or concave polygon (even-odd), a disk, a thick segment.
bool InPolygon(const std::vector<std::pair<float, float>>& points, float x, float y);
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by);

}  // namespace VZR::SkinArt
