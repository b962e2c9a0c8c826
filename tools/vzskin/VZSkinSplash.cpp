/*
 * Paints the start-up pictures pixel by pixel from formulas, with noise for clouds, grass and tree
 * tops. The title picture is layered from back to front on one canvas, and each layer relies on
 * the next to cover its lower edge. The start-up picture is that same title with a dark band laid
 * over it, so a change to the title shows in both. The developer picture shares only the size and
 * the mixing helpers.
 */
#include "VZSkinSplash.h"
#include "VZSkinShading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace VZR::SkinArt {

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The row where sky meets ground: DrawSky scales its gradient by it, and DrawGround and FairwayAt
// measure depth from it.
constexpr float kHorizon = 392.0f;

// Gives the screen row of a hill's crest. Rows grow downward, so the waves and the noise are
// subtracted to raise it; with the values DrawHills passes it stays between about 335 and 403,
// inside the strip painted there.
float Ridge(float x, float base, float a1, float f1, float a2, float f2)
{
    return base - a1 * std::sin(x * f1 + 1.3f) - a2 * std::sin(x * f2 + 0.4f) - 6.0f * Fractal(x * 0.02f, base);
}

void DrawSky(Canvas& c)
{
    // The sky runs two rows past the start of the ground, which is painted later over them, so no
    // gap can show at the horizon.
    c.Shade(
        0, 0, kWidth, static_cast<int>(kHorizon) + 2, [](float, float) { return 1.0f; },
        [](float x, float y) {
            // t is 0 at the top and 1 at the horizon; squaring it below holds the deep blue longer
            // before the pale haze takes over.
            const float t = y / kHorizon;
            Colour sky = Mix({0.20f, 0.42f, 0.78f, 1}, {0.78f, 0.88f, 0.96f, 1}, t * t);
            // Soft clouds drifting across the upper sky.
            const float cloud = std::clamp((Fractal(x * 0.006f, y * 0.016f) - 0.52f) * 3.2f, 0.0f, 1.0f) *
                                std::clamp(1.2f - t * 1.4f, 0.0f, 1.0f);
            // Noise under 0.52 leaves clear sky and full cloud needs about 0.83. The second factor
            // thins the clouds downward until none remain at t = 0.86, about row 336.
            sky = Mix(sky, {0.97f, 0.97f, 0.98f, 1}, cloud * 0.85f);
            // The sun's glow to the upper right.
            const float dx = x - 820.0f, dy = y - 90.0f;
            const float glow = std::exp(-(dx * dx + dy * dy) / (2.0f * 110.0f * 110.0f));
            return Mix(sky, {1.0f, 0.98f, 0.88f, 1}, glow * 0.7f);
        });
}

void DrawHills(Canvas& c)
{
    // Far hills in haze, then a nearer line of trees.
    c.Shade(
        0, 280, kWidth, 140,
        [](float x, float y) {
            // y counts from the strip's top, so 280 brings it back to a screen row. The clamp
            // gives nothing above the crest, full cover one pixel below it and a soft edge
            // between.
            return std::clamp(y + 280.0f - Ridge(x, 372.0f, 22.0f, 0.006f, 9.0f, 0.017f), 0.0f, 1.0f);
        },
        [](float x, float y) {
            return Mix({0.47f, 0.60f, 0.66f, 1}, {0.42f, 0.56f, 0.48f, 1}, y / 140.0f);
        });
    c.Shade(
        0, 320, kWidth, 100,
        [](float x, float y) {
            // The coarse noise shapes whole clumps of trees and the finer one single crowns.
            // Together they lift the top at most 27 rows above the horizon, well inside the strip.
            const float top = 392.0f - 18.0f * Fractal(x * 0.045f, 3.0f) - 10.0f * Noise(x * 0.16f, 7.0f);
            return std::clamp(y + 320.0f - top, 0.0f, 1.0f);
        },
        [](float x, float y) {
            const float shade = 0.75f + 0.35f * Fractal(x * 0.08f, y * 0.08f);
            return Scale({0.13f, 0.30f, 0.16f, 1}, shade);
        });
}

// Fairway centre and half width at screen row y (perspective narrows it toward the horizon).
void FairwayAt(float y, float& centre, float& half)
{
    // t runs from 0 at the horizon to 1 at the bottom, where the half width has grown from 60 to
    // 60 + 420 + 80 = 560 pixels.
    const float t = std::clamp((y - kHorizon) / (kHeight - kHorizon), 0.0f, 1.0f);
    centre = 540.0f - 160.0f * t + 40.0f * std::sin(t * 3.0f);
    half = 60.0f + 420.0f * t * t + 80.0f * t;
}

void DrawGround(Canvas& c)
{
    c.Shade(
        0, static_cast<int>(kHorizon), kWidth, kHeight - static_cast<int>(kHorizon), [](float, float) { return 1.0f; },
        [](float x, float ly) {
            const float y = ly + kHorizon;
            const float t = std::clamp((y - kHorizon) / (kHeight - kHorizon), 0.0f, 1.0f);
            // Dividing by 0.2 + t stretches the grain toward the viewer: the pattern is scaled by
            // 5 at the horizon and by 0.83 at the bottom.
            const float grain = 0.88f + 0.24f * Fractal(x * 0.05f / (0.2f + t), y * 0.3f / (0.2f + t));
            Colour rough = Scale(Mix({0.24f, 0.42f, 0.18f, 1}, {0.20f, 0.40f, 0.14f, 1}, t), grain);
            float centre, half;
            FairwayAt(y, centre, half);
            // d is 0 on the fairway's centre line and 1 at its border; half never falls below 60,
            // so the division holds.
            const float d = std::fabs(x - centre) / half;
            // Mowing stripes: bands across the fairway that widen toward the viewer.
            const float depth = 1.0f / (y - kHorizon + 6.0f);
            // The 6 keeps the divisor above zero at the horizon. As 1 / distance falls ever more
            // slowly, the stripes widen: the one from 24 to 23 covers rows 94 to 98 below the
            // horizon, the one from 8 to 7 rows 294 to 337.
            const float stripe = std::fmod(depth * 2400.0f, 2.0f) < 1.0f ? 1.0f : 0.9f;
            Colour fairway = Scale(Mix({0.42f, 0.66f, 0.26f, 1}, {0.36f, 0.62f, 0.22f, 1}, t),
                                   stripe * (0.94f + 0.1f * grain - 0.05f));
            // (1 - d) * half is the distance in pixels from the border, so the rough blends into
            // the fairway over four pixels.
            const float edge = std::clamp((1.0f - d) * half * 0.25f, 0.0f, 1.0f);
            Colour ground = Mix(rough, fairway, edge);
            // Haze near the horizon.
            return Mix(ground, {0.60f, 0.72f, 0.70f, 1}, std::clamp(1.0f - t * 9.0f, 0.0f, 1.0f) * 0.5f);
        });
}

void DrawGreenAndFlag(Canvas& c)
{
    const float gx = 566.0f, gy = 420.0f, rx = 92.0f, ry = 16.0f;
    c.Shade(
        static_cast<int>(gx - rx - 2), static_cast<int>(gy - ry - 2), static_cast<int>(2 * rx + 4),
        static_cast<int>(2 * ry + 4),
        [&](float lx, float ly) {
            // The rectangle starts at (gx - rx - 2, gy - ry - 2); adding that back and taking off
            // the centre gives an offset in radii.
            const float dx = (lx + gx - rx - 2 - gx) / rx, dy = (ly + gy - ry - 2 - gy) / ry;
            return std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 12.0f, 0.0f, 1.0f);
        },
        [&](float lx, float ly) {
            const float shade = 0.92f + 0.12f * Noise(lx * 0.2f, ly * 0.5f);
            return Scale({0.40f, 0.74f, 0.30f, 1}, shade);
        });
    // A bunker guarding the front left of the green.
    const float bx = 492.0f, by = 436.0f;
    c.Fill(static_cast<int>(bx - 40), static_cast<int>(by - 10), 80, 20,
           [&](float x, float y) {
               const float dx = (x - 40.0f) / 36.0f, dy = (y - 10.0f) / 7.0f;
               return dx * dx + dy * dy < 1.0f;
           },
           {0.90f, 0.84f, 0.64f, 1});
    // The cup, the stick and the flag.
    c.Fill(static_cast<int>(gx + 10), static_cast<int>(gy - 2), 10, 5,
           [](float x, float y) {
               const float dx = (x - 5.0f) / 4.0f, dy = (y - 2.5f) / 1.6f;
               return dx * dx + dy * dy < 1.0f;
           },
           {0.05f, 0.08f, 0.04f, 1});
    // The stick stands at the middle of the cup, which spans columns 576 to 586, and is painted
    // after it so that its foot shows in the hole.
    const float sx = gx + 15.0f;
    c.Fill(static_cast<int>(sx - 2), static_cast<int>(gy - 62), 4, 63,
           [](float x, float) { return x >= 1.2f && x <= 2.6f; }, {0.95f, 0.95f, 0.92f, 1});
    c.Fill(static_cast<int>(sx), static_cast<int>(gy - 62), 30, 20,
           [](float x, float y) {
               // The same wave moves the upper and lower edge, so the cloth ripples while it
               // narrows evenly from 18 rows at the stick to 8.4 at its free end.
               const float wave = 2.0f * std::sin(x * 0.25f);
               return x >= 0.0f && y >= wave && y <= 18.0f - x * 0.32f + wave;
           },
           {0.86f, 0.10f, 0.12f, 1});
}

void DrawBallOnTee(Canvas& c)
{
    const float cx = 830.0f, cy = 640.0f, r = 34.0f;
    // The tee's shadow and peg.
    c.Fill(static_cast<int>(cx - 60), static_cast<int>(cy + 48), 120, 24,
           [](float x, float y) {
               const float dx = (x - 60.0f) / 56.0f, dy = (y - 12.0f) / 9.0f;
               return dx * dx + dy * dy < 1.0f;
           },
           {0.05f, 0.14f, 0.04f, 0.45f});
    c.Fill(static_cast<int>(cx - 18), static_cast<int>(cy + 22), 36, 40,
           [](float x, float y) {
               // The first 8 rows are the tee's flared head, the rest its tapering peg. The ball,
               // painted afterwards, hides the part under its lower edge.
               const float half = y < 8.0f ? 18.0f - y * 1.2f : 7.0f - (y - 8.0f) * 0.18f;
               return std::fabs(x - 18.0f) < half;
           },
           {0.93f, 0.93f, 0.90f, 1});
    // The ball: lit from the upper right, with rows of dimples.
    c.Shade(
        static_cast<int>(cx - r - 1), static_cast<int>(cy - r - 1), static_cast<int>(2 * r + 2),
        static_cast<int>(2 * r + 2),
        [&](float lx, float ly) {
            const float dx = lx - r - 1 + 0.5f, dy = ly - r - 1 + 0.5f;
            // The half pixel centres a one-pixel fade on the rim, so the outline is smooth.
            return std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
        },
        [&](float lx, float ly) {
            const float nx = (lx - r - 1) / r, ny = (ly - r - 1) / r;
            // Treats the pixel as a point on a unit sphere facing the viewer. Corner pixels lie
            // outside the circle, and max keeps the root from a negative number.
            const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
            // Dot product with a light direction of nearly unit length; ny is negative toward the
            // top, hence the minus sign for light from above.
            float light = std::max(0.0f, 0.5f * nx - 0.55f * ny + 0.67f * nz);
            // Angles across and down the sphere, scaled so that dimples sit 1/7 radian apart. The
            // clamp is needed because edge rows give ny = -35 / 34, where asin has no value.
            const float u = std::atan2(nx, nz) * 7.0f, v = std::asin(std::clamp(ny, -1.0f, 1.0f)) * 7.0f;
            const float du = u - std::round(u), dv = v - std::round(v);
            // A dark spot round each whole pair of u and v; nz fades it toward the rim, where the
            // dimples crowd together.
            const float dimple = std::exp(-(du * du + dv * dv) * 14.0f) * nz;
            light = 0.35f + 0.65f * light - 0.12f * dimple;
            const float highlight = std::pow(std::max(0.0f, 0.4f * nx - 0.5f * ny + 0.77f * nz), 24.0f) * 0.35f;
            return Colour{std::min(1.0f, 0.97f * light + highlight), std::min(1.0f, 0.97f * light + highlight),
                          std::min(1.0f, 0.95f * light + highlight), 1};
        });
}

void Vignette(Canvas& c)
{
    c.Shade(
        0, 0, kWidth, kHeight,
        [](float x, float y) {
            const float dx = (x - kWidth / 2.0f) / (kWidth / 2.0f), dy = (y - kHeight / 2.0f) / (kHeight / 2.0f);
            // Darkening starts at a squared distance of 0.55: the middle of an edge gets (1 -
            // 0.55) * 0.45 = 0.2, and the corners, at 2, stop at the limit of 0.5.
            return std::clamp((dx * dx + dy * dy - 0.55f) * 0.45f, 0.0f, 0.5f);
        },
        [](float, float) {
            return Colour{0, 0, 0, 1};
        });
}

}  // namespace

Canvas DrawTitleSplash()
{
    Canvas canvas(kWidth, kHeight);
    // Back to front: the ground must follow the hills, whose strips reach below the horizon, and
    // the vignette comes last so that it darkens every layer alike.
    DrawSky(canvas);
    DrawHills(canvas);
    DrawGround(canvas);
    DrawGreenAndFlag(canvas);
    DrawBallOnTee(canvas);
    Vignette(canvas);
    return canvas;
}

Canvas DrawStartUpSplash()
{
    Canvas canvas = DrawTitleSplash();
    // A soft dark band across the fairway where the game writes "Loading" (0.75 of the height),
    // so the white caption reads on the bright grass.
    const float bandCentre = 0.75f * kHeight, bandHalf = 46.0f;
    canvas.Shade(
        0, static_cast<int>(bandCentre - bandHalf), kWidth, static_cast<int>(2.0f * bandHalf),
        [=](float x, float y) {
            // Full at the band's middle row and zero at its edges. The fourth power along the
            // width keeps 94 percent halfway to either side, then drops quickly.
            const float across = 1.0f - std::pow(std::abs(y - bandHalf) / bandHalf, 2.0f);
            const float along = 1.0f - std::pow(std::abs(x - kWidth / 2.0f) / (kWidth / 2.0f), 4.0f);
            return std::clamp(across * along, 0.0f, 1.0f) * 0.55f;
        },
        [](float, float) {
            return Colour{0.02f, 0.06f, 0.03f, 1};
        });
    return canvas;
}

Canvas DrawDeveloperSplash()
{
    Canvas canvas(kWidth, kHeight);
    canvas.Shade(
        0, 0, kWidth, kHeight, [](float, float) { return 1.0f; },
        [](float x, float y) {
            const float dx = (x - 512.0f) / 512.0f, dy = (y - 384.0f) / 384.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // d reaches 1.41 in the corners; Mix clamps it, so they hold the darkest colour.
            return Mix({0.10f, 0.16f, 0.22f, 1}, {0.02f, 0.03f, 0.05f, 1}, d);
        });
    const float cx = 512.0f, cy = 384.0f;
    // The emblem: a ring, a green disk with a fairway sweep, a flag and a ball.
    canvas.Fill(static_cast<int>(cx - 160), static_cast<int>(cy - 160), 320, 320,
                [](float x, float y) {
                    const float d = std::hypot(x - 160.0f, y - 160.0f);
                    return d < 156.0f && d > 138.0f;
                },
                {0.82f, 0.74f, 0.46f, 1});
    // The disk's radius of 132 leaves a gap of backdrop inside the ring, which starts at 138.
    canvas.Shade(
        static_cast<int>(cx - 136), static_cast<int>(cy - 136), 272, 272,
        [](float x, float y) { return std::clamp(132.0f - std::hypot(x - 136.0f, y - 136.0f) + 0.5f, 0.0f, 1.0f); },
        [](float x, float y) {
            // The border of the lighter grass swings between rows 140 and 200, always below the
            // sky, which ends at 130.
            const float sweep = std::sin((x - 136.0f) * 0.02f) * 30.0f + 170.0f;
            const Colour sky = Mix({0.30f, 0.52f, 0.80f, 1}, {0.80f, 0.88f, 0.95f, 1}, y / 150.0f);
            const Colour grass = Mix({0.34f, 0.62f, 0.24f, 1}, {0.18f, 0.40f, 0.14f, 1}, (y - 130.0f) / 140.0f);
            const Colour ground = y > sweep ? Mix(grass, {0.46f, 0.74f, 0.32f, 1}, 0.5f) : grass;
            return y < 130.0f ? sky : ground;
        });
    canvas.Fill(static_cast<int>(cx + 10), static_cast<int>(cy - 90), 6, 104,
                [](float x, float) { return x >= 1.5f && x <= 4.5f; }, {0.96f, 0.96f, 0.94f, 1});
    canvas.Fill(static_cast<int>(cx + 15), static_cast<int>(cy - 90), 60, 40,
                [](float x, float y) { return y >= 2.0f * std::sin(x * 0.15f) && y <= 34.0f - x * 0.55f; },
                {0.86f, 0.12f, 0.14f, 1});
    canvas.Fill(static_cast<int>(cx - 70), static_cast<int>(cy + 40), 40, 40,
                [](float x, float y) { return std::hypot(x - 20.0f, y - 20.0f) < 17.0f; }, {0.97f, 0.97f, 0.95f, 1});
    return canvas;
}

}  // namespace VZR::SkinArt
