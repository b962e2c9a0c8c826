/*
 * Paints a flag marker on a transparent square canvas and returns it. Each part is laid down as a
 * dark shape with smaller, brighter ones over it, so the uncovered margin becomes its outline. The
 * pole comes first, then the pennant, then the ball over the pole's foot; changing that order
 * changes what is hidden.
 */
#include "VZSkinChallengeMarker.h"

#include <cmath>
#include <vector>

namespace VZR::SkinArt {
namespace {
// The shape coordinates below are absolute pixels and do not scale with this size.
constexpr int kMarkerSize = 128;
const Colour kRim{0.08f, 0.08f, 0.1f, 1};
}  // namespace

Canvas DrawChallengeMarker()
{
    Canvas c(kMarkerSize, kMarkerSize);
    const auto box = [](float x0, float y0, float x1, float y1) {
        // Captures by value, since the returned test outlives this call's parameters.
        return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    };
    // The pole, rim first.
    c.Fill(0, 0, kMarkerSize, kMarkerSize, box(60.0f, 8.0f, 68.0f, 124.0f), kRim);
    c.Fill(0, 0, kMarkerSize, kMarkerSize, box(62.0f, 10.0f, 66.0f, 122.0f), Colour{1, 1, 1, 1});
    // The pennant flies from the top of the pole.
    const std::vector<std::pair<float, float>> outer{{62.0f, 6.0f}, {124.0f, 32.0f}, {62.0f, 58.0f}};
    const std::vector<std::pair<float, float>> border{{66.0f, 11.0f}, {116.0f, 32.0f}, {66.0f, 53.0f}};
    const std::vector<std::pair<float, float>> inner{{69.0f, 16.0f}, {108.0f, 32.0f}, {69.0f, 48.0f}};
    c.Fill(
        0, 0, kMarkerSize, kMarkerSize, [&](float x, float y) { return InPolygon(outer, x, y); }, kRim);
    c.Fill(
        0, 0, kMarkerSize, kMarkerSize, [&](float x, float y) { return InPolygon(border, x, y); }, Colour{1, 1, 1, 1});
    c.Fill(
        0, 0, kMarkerSize, kMarkerSize, [&](float x, float y) { return InPolygon(inner, x, y); },
        Colour{1.0f, 0.42f, 0.05f, 1});
    // A yellow ball at the foot, so the spot itself reads close up.
    const auto disc = [](float cx, float cy, float r) {
        return [=](float x, float y) { return std::hypot(x - cx, y - cy) <= r; };
    };
    // The disc spans y 105 to 127, just inside the canvas; the smaller one leaves a 2.5-pixel rim.
    c.Fill(0, 0, kMarkerSize, kMarkerSize, disc(64.0f, 116.0f, 11.0f), kRim);
    c.Fill(0, 0, kMarkerSize, kMarkerSize, disc(64.0f, 116.0f, 8.5f), Colour{1.0f, 0.9f, 0.1f, 1});
    return c;
}

}  // namespace VZR::SkinArt
