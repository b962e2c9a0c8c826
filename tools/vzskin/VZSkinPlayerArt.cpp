/*
 * Paints the player screens' pictures as stacks of shapes, each handed to the canvas as a
 * rectangle, a test that says whether a point belongs to the shape, and a colour. The tests count
 * from that rectangle's corner, and later shapes cover earlier ones, so the order of the calls
 * decides what shows. The player picture and the logos each come back on a new canvas, while the
 * spin buttons go into an atlas the caller already holds.
 */
#include "VZSkinPlayerArt.h"

#include <algorithm>
#include <cmath>

namespace VZR::SkinArt {

namespace {

constexpr float kPi = 3.14159265f;

float Dist(float x, float y, float cx, float cy)
{
    return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
}

// Offsets divided by the radii turn the ellipse into a unit circle, so points on the rim count as
// inside and neither radius may be zero.
bool InEllipse(float x, float y, float cx, float cy, float rx, float ry)
{
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

Colour PlayerMix(const Colour& a, const Colour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

struct Look {
    Colour top, bottom;  // the backdrop
    Colour skin, shirt, cap, hair;
    bool visor;
};

// Head and shoulders: shoulders and collar, neck, head, hair at the sides, cap with its brim.
void DrawFigure(Canvas& c, const Look& look)
{
    // The size read here only bounds the areas painted; the body's shapes stand at fixed places
    // for a 160 x 200 canvas.
    const int w = c.Width(), h = c.Height();
    c.Shade(
        0, 0, w, h, [](float, float) { return 1.0f; },
        [&](float, float y) { return PlayerMix(look.top, look.bottom, y / static_cast<float>(h)); });
    const Colour shirtDark = PlayerMix(look.shirt, {0, 0, 0, 1}, 0.3f);
    c.Shade(
        0, 0, w, h, [&](float x, float y) { return InEllipse(x, y, 80.0f, 212.0f, 78.0f, 62.0f) ? 1.0f : 0.0f; },
        [&](float x, float) { return PlayerMix(look.shirt, shirtDark, std::fabs(x - 80.0f) / 90.0f); });
    // The collar's V.
    c.Fill(
        0, 0, w, h,
        [](float x, float y) {
            return InPolygon({{62, 150}, {98, 150}, {80, 178}}, x, y);
        },
        PlayerMix(look.shirt, {1, 1, 1, 1}, 0.35f));
    // The neck comes after the collar and covers the V's upper part, down to row 160.
    c.Fill(
        0, 0, w, h, [](float x, float y) { return x > 66 && x < 94 && y > 118 && y < 160; },
        PlayerMix(look.skin, {0, 0, 0, 1}, 0.15f));
    c.Fill(
        0, 0, w, h, [](float x, float y) { return InEllipse(x, y, 80.0f, 96.0f, 30.0f, 38.0f); }, look.skin);
    c.Fill(
        0, 0, w, h,
        [](float x, float y) {
            return InEllipse(x, y, 50.0f, 98.0f, 6.0f, 9.0f) || InEllipse(x, y, 110.0f, 98.0f, 6.0f, 9.0f);
        },
        look.skin);
    c.Fill(
        0, 0, w, h,
        [](float x, float y) {
            return (InEllipse(x, y, 54.0f, 86.0f, 6.0f, 14.0f) || InEllipse(x, y, 106.0f, 86.0f, 6.0f, 14.0f));
        },
        look.hair);
    // The cap: a crown over the brow and a brim reaching forward.
    c.Fill(
        0, 0, w, h, [](float x, float y) { return InEllipse(x, y, 80.0f, 76.0f, 33.0f, 22.0f) && y < 80.0f; },
        look.cap);
    c.Fill(
        0, 0, w, h, [](float x, float y) { return InEllipse(x, y, 80.0f, 80.0f, 40.0f, 6.0f) && y > 76.0f; },
        PlayerMix(look.cap, {0, 0, 0, 1}, 0.25f));
    if (look.visor)  // a visor shows the hair on top
        c.Fill(
            0, 0, w, h, [](float x, float y) { return InEllipse(x, y, 80.0f, 66.0f, 24.0f, 10.0f); }, look.hair);
}

// A thick arc round (cx, cy) from angle a0 to a1 with an arrowhead at a1.
void DrawTurnArrow(Canvas& c, int x, int y, int w, int h, float a0, float a1, float squash)
{
    // A squash of 1 or more leaves the full height and a smaller one flattens the arc: on the 35 x
    // 27 button 0.6 gives ry = 27 * 0.36 * 0.6 = 5.8.
    const float cx = w / 2.0f, cy = h / 2.0f, rx = w * 0.36f, ry = h * 0.36f * squash / std::max(squash, 1.0f);
    const Colour white{1, 1, 1, 1};
    c.Fill(
        x, y, w, h,
        [=](float px, float py) {
            const float dx = (px - cx) / rx, dy = (py - cy) / ry;
            const float r = std::sqrt(dx * dx + dy * dy);
            // atan2 answers in -pi..pi, so angles below a0 get a full turn added before they are
            // held against an a1 past pi. With a0 = -0.5 pi and a1 = 1.1 pi, a point at -0.95 pi
            // becomes 1.05 pi and is drawn.
            float a = std::atan2(dy, dx);
            if (a < a0) a += 2.0f * kPi;
            return std::fabs(r - 1.0f) < 0.22f && a >= a0 && a <= a1;
        },
        white);
    // The arc's end and the ellipse's tangent there, scaled to unit length, aim the head the way
    // the angle grows even on a flattened arc.
    const float ex = cx + rx * std::cos(a1), ey = cy + ry * std::sin(a1);
    const float tx = -std::sin(a1) * rx, ty = std::cos(a1) * ry;
    const float len = std::sqrt(tx * tx + ty * ty), ux = tx / len, uy = ty / len;
    const float s = std::min(w, h) * 0.22f;
    c.Fill(
        x, y, w, h,
        [=](float px, float py) {
            return InPolygon({{ex + ux * s, ey + uy * s}, {ex - uy * s, ey + ux * s}, {ex + uy * s, ey - ux * s}}, px,
                             py);
        },
        white);
}

}  // namespace

Canvas DrawDefaultPlayer()
{
    Canvas c(160, 200);
    const Colour grey{0.42f, 0.44f, 0.47f, 1};
    DrawFigure(c, {{0.86f, 0.87f, 0.89f, 1}, {0.70f, 0.72f, 0.75f, 1}, grey, grey, grey, grey, false});
    return c;
}

const char* BallLogoName(int n)
{
    static const char* const names[kExtraLogoCount] = {"Star.PNG", "Birdie.PNG", "Target.PNG"};
    return names[std::clamp(n, 0, kExtraLogoCount - 1)];
}

Canvas DrawBallLogo(int n)
{
    Canvas c(128, 128);
    // Clamped as in BallLogoName, so a number out of range still gets the picture that belongs to
    // its file name.
    switch (std::clamp(n, 0, kExtraLogoCount - 1)) {
    case 0: {  // a five-pointed star
        std::vector<std::pair<float, float>> star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners 36 degrees apart alternate between the outer and the inner radius. The
            // first angle points straight up because rows grow downward, which puts the top corner
            // at (64, 8).
            const float a = -kPi / 2.0f + i * kPi / 5.0f, r = i % 2 == 0 ? 58.0f : 24.0f;
            star.push_back({64.0f + r * std::cos(a), 66.0f + r * std::sin(a)});
        }
        c.Fill(0, 0, 128, 128, [&](float x, float y) { return InPolygon(star, x, y); }, {0.85f, 0.12f, 0.12f, 1});
        break;
    }
    case 1:  // a bird in flight: two swept wings
        c.Fill(0, 0, 128, 128,
               [](float x, float y) {
                   return InPolygon({{8, 58}, {40, 40}, {64, 62}, {88, 40}, {120, 58}, {88, 52}, {64, 80}, {40, 52}}, x,
                                    y);
               },
               {0.10f, 0.30f, 0.70f, 1});
        break;
    default:  // rings of a target
        c.Fill(0, 0, 128, 128,
               [](float x, float y) {
                   const float d = Dist(x, y, 64.0f, 64.0f);
                   return d < 12.0f || (d > 24.0f && d < 36.0f) || (d > 48.0f && d < 60.0f);
               },
               {0.05f, 0.45f, 0.20f, 1});
        break;
    }
    return c;
}

void DrawSpinButtons(Canvas& atlas)
{
    // Rectangles of the atlas the equipment page reads: tumble (74, 216, 27 x 35) and turn
    // (107, 216, 35 x 27).
    DrawTurnArrow(atlas, 74, 216, 27, 35, -kPi * 0.5f, kPi * 1.1f, 1.0f);
    DrawTurnArrow(atlas, 107, 216, 35, 27, kPi * 0.1f, kPi * 1.7f, 0.6f);
}

}  // namespace VZR::SkinArt
