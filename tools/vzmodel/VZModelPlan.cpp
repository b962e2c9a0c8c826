// A course plan as an architect paints the routing: four holes in watercolour on cream paper,
// fairways, greens, tees, bunkers, a pond, stands of trees, the cart path and the hole
// numbers, the washes darker at their edges as paint dries there.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/vzmodel/VZModelCourseObjects.h"
#include "tools/vzmodel/VZModelImage.h"

namespace VZR::VZModel {

namespace {

struct Point {
    float x, y;  // pixels
};

float SegmentDistance(Point p, Point a, Point b)
{
    const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const float t = len2 > 0.0f ? std::fmax(0.0f, std::fmin(1.0f, ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2)) : 0.0f;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

float PathDistance(Point p, const std::vector<Point>& path)
{
    float d = 1e9f;
    for (size_t i = 0; i + 1 < path.size(); ++i) d = std::fmin(d, SegmentDistance(p, path[i], path[i + 1]));
    return d;
}

// Signed distance to an ellipse (approximate), negative inside.
float Ellipse(Point p, Point c, float rx, float ry)
{
    const float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
    return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::fmin(rx, ry);
}

struct Hole {
    std::vector<Point> line;  // tee to green
    float fairway;            // half width
    Point bunkers[2];
    float bunkerSize;
};

// A wash: the colour laid where the shape's distance is below 0, its edge wobbling with the
// brush and darker where the pigment pooled.
void Wash(Colour& c, float d, const Colour& paint, float x, float y, uint32_t seed, float opacity = 0.85f)
{
    const float wobble = 3.0f * (ValueNoise(x * 0.05f, y * 0.05f, seed) - 0.5f) +
                         1.2f * (ValueNoise(x * 0.3f, y * 0.3f, seed + 1) - 0.5f);
    const float e = d + wobble;
    if (e > 0.0f) return;
    const float pool = 1.0f - 0.25f * (1.0f - Smooth(0.0f, 3.5f, -e));
    const float grain = 0.92f + 0.12f * ValueNoise(x * 0.15f, y * 0.15f, seed + 2);
    c = Mix(c, Shade(paint, pool * grain), opacity);
}

}  // namespace

void PaintCoursePlan(Image& image)
{
    const int w = image.Width(), h = image.Height();
    const float sx = static_cast<float>(w) / 1024.0f, sy = static_cast<float>(h) / 512.0f;
    auto P = [&](float x, float y) { return Point{x * sx, y * sy}; };
    const std::vector<Hole> holes = {
        {{P(90, 430), P(170, 300), P(260, 190)}, 22 * sx, {P(205, 250), P(285, 165)}, 11 * sx},
        {{P(330, 150), P(470, 110), P(600, 120)}, 20 * sx, {P(455, 140), P(625, 98)}, 10 * sx},
        {{P(690, 90), P(780, 210), P(900, 300), P(930, 410)}, 24 * sx, {P(850, 240), P(905, 432)}, 12 * sx},
        {{P(850, 460), P(640, 420), P(470, 380)}, 21 * sx, {P(560, 420), P(445, 360)}, 11 * sx},
    };
    const Point pond = P(560, 300);
    const std::vector<Point> cartPath = {P(120, 460), P(300, 470), P(480, 455), P(640, 470), P(820, 490)};
    const Colour paper{0.93f, 0.89f, 0.78f}, rough{0.42f, 0.55f, 0.3f}, fairway{0.55f, 0.72f, 0.36f};
    const Colour green{0.45f, 0.75f, 0.38f}, sand{0.92f, 0.84f, 0.6f}, water{0.35f, 0.55f, 0.72f},
        tree{0.16f, 0.3f, 0.16f};

    // Each hole's box with room for its widest wash and the brush's wobble.
    std::vector<std::array<float, 4>> reach;
    for (const Hole& hole : holes) {
        std::array<float, 4> box{1e9f, -1e9f, 1e9f, -1e9f};
        for (const Point& p : hole.line)
            box = {std::fmin(box[0], p.x), std::fmax(box[1], p.x), std::fmin(box[2], p.y), std::fmax(box[3], p.y)};
        for (const Point& p : hole.bunkers)
            box = {std::fmin(box[0], p.x), std::fmax(box[1], p.x), std::fmin(box[2], p.y), std::fmax(box[3], p.y)};
        const float margin = 40.0f * sx;
        reach.push_back({box[0] - margin, box[1] + margin, box[2] - margin, box[3] + margin});
    }
    for (int yi = 0; yi < h; ++yi)
        for (int xi = 0; xi < w; ++xi) {
            const float x = static_cast<float>(xi), y = static_cast<float>(yi);
            const Point p{x, y};
            // Paper: fibres and a soft vignette.
            const float fibre =
                0.95f + 0.05f * ValueNoise(x * 0.4f, y * 0.4f, 311) + 0.03f * ValueNoise(x * 0.02f, y * 0.02f, 312);
            const float vx = (x / w - 0.5f) * 2.0f, vy = (y / h - 0.5f) * 2.0f;
            Colour c = Shade(paper, fibre * (1.0f - 0.12f * (vx * vx + vy * vy) * 0.5f));
            // The property inside its margin is rough.
            const float margin = std::fmax(std::fabs(x - w * 0.5f) - w * 0.46f, std::fabs(y - h * 0.5f) - h * 0.44f);
            Wash(c, margin, rough, x, y, 313, 0.55f);
            // Stands of trees between the holes: clusters of dabs.
            const float clump = ValueNoise(x * 0.025f, y * 0.025f, 314);
            if (clump > 0.62f && margin < -8.0f) {
                const float dab = ValueNoise(x * 0.22f, y * 0.22f, 315);
                if (dab > 0.45f) c = Mix(c, Shade(tree, 0.8f + 0.4f * dab), 0.8f);
            }
            for (size_t k = 0; k < holes.size(); ++k) {
                const Hole& hole = holes[k];
                if (x < reach[k][0] || x > reach[k][1] || y < reach[k][2] || y > reach[k][3])
                    continue;  // nothing of it here
                const uint32_t seed = 320 + static_cast<uint32_t>(k) * 10;
                const std::vector<Point> fair(hole.line.begin(), hole.line.end());
                const float toGreen = std::hypot(x - fair.back().x, y - fair.back().y);
                const float toTee = std::hypot(x - fair.front().x, y - fair.front().y);
                // The fairway starts some way from the tee and stops short of the green.
                if (toTee > 55.0f * sx)
                    Wash(c, PathDistance(p, fair) - hole.fairway * (toGreen < 40.0f * sx ? 0.8f : 1.0f), fairway, x, y,
                         seed);
                Wash(c, Ellipse(p, fair.back(), 26.0f * sx, 20.0f * sy), green, x, y, seed + 1, 0.9f);
                const Point tee = fair.front();
                Wash(c, std::fmax(std::fabs(x - tee.x) - 10.0f * sx, std::fabs(y - tee.y) - 7.0f * sy), green, x, y,
                     seed + 2, 0.9f);
                for (const Point& b : hole.bunkers)
                    Wash(c, Ellipse(p, b, hole.bunkerSize * 1.3f, hole.bunkerSize), sand, x, y, seed + 3, 0.95f);
            }
            Wash(c, Ellipse(p, pond, 70.0f * sx, 38.0f * sy), water, x, y, 361, 0.85f);
            // The cart path: a thin brown line, broken like a pen's dashes.
            const float path = PathDistance(p, cartPath);
            if (path < 1.6f * sx && std::fmod(x * 0.08f, 1.0f) < 0.7f) c = Mix(c, Colour{0.45f, 0.32f, 0.2f}, 0.8f);
            image.Set(xi, yi, c);
        }
    // Flags on the greens, the numbers in ink circles by the tees, the routing's dotted lines.
    const Colour ink{0.18f, 0.15f, 0.12f};
    for (size_t k = 0; k < holes.size(); ++k) {
        const Hole& hole = holes[k];
        for (size_t i = 0; i + 1 < hole.line.size(); ++i) {
            const Point a = hole.line[i], b = hole.line[i + 1];
            const float length = std::hypot(b.x - a.x, b.y - a.y);
            for (float t = 0.0f; t < length; t += 9.0f)
                for (int d = -1; d <= 1; ++d)
                    image.Set(static_cast<int>(a.x + (b.x - a.x) * t / length) + d,
                              static_cast<int>(a.y + (b.y - a.y) * t / length), ink);
        }
        const Point flag = hole.line.back();
        for (int y = -22; y <= 0; ++y) image.Set(static_cast<int>(flag.x), static_cast<int>(flag.y) + y, ink);
        for (int y = -22; y < -14; ++y)
            for (int x = 1; x < 11 + (y + 22) / -3; ++x)
                image.Set(static_cast<int>(flag.x) + x, static_cast<int>(flag.y) + y, {0.8f, 0.12f, 0.1f});
        const Point tee = hole.line.front();
        const int cx = static_cast<int>(tee.x - 30.0f * sx), cy = static_cast<int>(tee.y);
        const int r = static_cast<int>(15.0f * sx);
        for (int y = -r - 2; y <= r + 2; ++y)
            for (int x = -r - 2; x <= r + 2; ++x) {
                const float d = std::sqrt(static_cast<float>(x * x + y * y));
                if (d <= r) image.Set(cx + x, cy + y, {0.97f, 0.95f, 0.88f});
                else if (d <= r + 2) image.Set(cx + x, cy + y, ink);
            }
        const char number[2] = {static_cast<char>('1' + k), 0};
        const int scale = std::max(2, static_cast<int>(3.0f * sx));
        DrawText(image, number, cx - TextWidth(number, scale) / 2, cy - 7 * scale / 2, scale, ink);
    }
}

}  // namespace VZR::VZModel
