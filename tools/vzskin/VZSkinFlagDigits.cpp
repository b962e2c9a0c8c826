/*
 * Draws the ten digits as thick pen strokes. Digit gives a numeral as polylines in a unit box,
 * built partly with Arc and Then, and DrawFlagDigits stretches that box into a narrow cell and
 * fills the points close enough to a segment. Thickness is measured after the stretch, so it stays
 * even although the box grows far more in height than in width.
 */
#include "VZSkinFlagDigits.h"

#include <cmath>
#include <utility>
#include <vector>

namespace VZR::SkinArt {
namespace {
using Stroke = std::vector<std::pair<float, float>>;  // points in a unit box, y down

// Samples 25 points, both ends included. With y down, growing angles turn clockwise on the
// picture: 0 is right, 90 bottom, 270 top, and an end past 360 carries on beyond the right.
Stroke Arc(float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees)
{
    Stroke s;
    const int n = 24;
    for (int i = 0; i <= n; ++i) {
        const float a = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / n) * 3.14159265f / 180.0f;
        s.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
    return s;
}

Stroke Then(Stroke s, std::initializer_list<std::pair<float, float>> more)
{
    s.insert(s.end(), more.begin(), more.end());
    return s;
}

std::vector<Stroke> Digit(int d)
{
    switch (d) {
    case 0:
        return {Arc(0.5f, 0.5f, 0.36f, 0.44f, 0.0f, 360.0f)};
    case 1:
        return {{{0.3f, 0.22f}, {0.56f, 0.05f}, {0.56f, 0.95f}}, {{0.28f, 0.95f}, {0.82f, 0.95f}}};
    case 2:
        return {Then(Arc(0.5f, 0.28f, 0.36f, 0.23f, 170.0f, 390.0f), {{0.12f, 0.95f}, {0.9f, 0.95f}})};
    case 3:
        // The arcs join at (0.5, 0.49): the upper one ends there at 450 degrees, the lower one
        // starts there at 270.
        return {Arc(0.5f, 0.27f, 0.34f, 0.22f, 200.0f, 450.0f), Arc(0.5f, 0.72f, 0.38f, 0.23f, 270.0f, 520.0f)};
    case 4:
        return {{{0.7f, 0.95f}, {0.7f, 0.05f}, {0.08f, 0.68f}, {0.93f, 0.68f}}};
    case 5:
        return {Then({{0.86f, 0.05f}, {0.22f, 0.05f}}, {}), Then({{0.22f, 0.05f}, {0.17f, 0.46f}}, {}),
                Arc(0.5f, 0.67f, 0.37f, 0.28f, 215.0f, 510.0f)};
    case 6:
        return {Arc(0.5f, 0.69f, 0.36f, 0.26f, 0.0f, 360.0f),
                {{0.14f, 0.69f}, {0.2f, 0.32f}, {0.44f, 0.07f}, {0.76f, 0.07f}}};
    case 7:
        return {{{0.1f, 0.05f}, {0.9f, 0.05f}, {0.42f, 0.95f}}};
    case 8:
        return {Arc(0.5f, 0.27f, 0.3f, 0.22f, 0.0f, 360.0f), Arc(0.5f, 0.72f, 0.37f, 0.23f, 0.0f, 360.0f)};
    // Draws the 9, and would do so for any value outside 0 to 8.
    default:
        return {Arc(0.5f, 0.31f, 0.36f, 0.26f, 0.0f, 360.0f),
                {{0.86f, 0.31f}, {0.8f, 0.68f}, {0.56f, 0.93f}, {0.24f, 0.93f}}};
    }
}
}  // namespace

Canvas DrawFlagDigits()
{
    // The half width of 3.2 texels is less than the margin of 4, so strokes within the unit box
    // cannot spill into the neighbouring cell.
    constexpr int kCell = 25, kHeight = 156, kMargin = 4;
    constexpr float kHalfWidth = 3.2f;
    Canvas canvas(256, 256);
    for (int d = 0; d < 10; ++d) {
        const std::vector<Stroke> strokes = Digit(d);
        const float w = static_cast<float>(kCell - 2 * kMargin), h = static_cast<float>(kHeight - 2 * kMargin);
        canvas.Fill(
            d * kCell, 0, kCell, kHeight,
            [&](float x, float y) {
                for (const Stroke& s : strokes)
                    for (size_t i = 0; i + 1 < s.size(); ++i) {
                        const float ax = kMargin + s[i].first * w, ay = kMargin + s[i].second * h;
                        const float bx = kMargin + s[i + 1].first * w, by = kMargin + s[i + 1].second * h;
                        if (SegmentDistance(x, y, ax, ay, bx, by) <= kHalfWidth) return true;
                    }
                return false;
            },
            Colour{1.0f, 1.0f, 1.0f, 1.0f});
    }
    return canvas;
}
}  // namespace VZR::SkinArt
