/*
 * Computes the menu pictures pixel by pixel from formulas, noise and rendered text. A course view
 * starts from a ViewLook: SkyAt and GroundAt colour the whole canvas, then the tree line, flag,
 * near trees and vignette are laid over it in that order, each covering what came before. The logo
 * instead turns text into coverage masks, grows their union into an outline and shadow, and paints
 * the letters last. Most positions are fractions of the picture, so one look serves different
 * sizes. The callbacks given to Fill and Shade work in coordinates counted from the corner of
 * their own rectangle.
 */
#include "VZSkinMenuArt.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "VZSkinShading.h"
#include "platform/glyphs/VZGlyphCanvas.h"
#include "platform/glyphs/VZGlyphFont.h"

namespace VZR::SkinArt {

namespace {

// Eases from 0 at e0 to 1 at e1, flat at both ends. The two edges must differ, since their
// difference is the divisor.
float Smooth(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// --- Course views -----------------------------------------------------------------------------

struct ViewLook {
    // The table below fills this struct by position, so a field moved or inserted here has to be
    // moved or inserted in each of its entries.
    Colour skyTop, skyHorizon, sun, light;  // light: a tint over the ground
    float sunX, sunY;                       // fractions of the picture
    float cloudiness;
    float horizon;      // fraction of the height
    // Shifts the far end of the fairway, positive to the right; the pond, if there is one, goes to
    // the opposite side.
    float fairwayBend;  // -1 .. 1
    bool water;
    bool treeLeft, treeRight;
    // Offsets the noise and sine waves, so that views sharing the same formulas get different
    // clouds, hills and fairway curves.
    float seed;
};

// The order matters: callers choose a view by index, and DrawLoadingPicture takes entry 3, the
// warm evening.
const ViewLook kViews[kCourseViewCount] = {
    // Morning: cool light, a tree at the left.
    {{0.26f, 0.46f, 0.78f, 1},
     {0.82f, 0.89f, 0.95f, 1},
     {1.0f, 0.97f, 0.86f, 1},
     {0.98f, 1.0f, 1.02f, 1},
     0.78f,
     0.16f,
     0.45f,
     0.47f,
     0.6f,
     false,
     true,
     false,
     1.0f},
    // Midday over water.
    {{0.18f, 0.40f, 0.80f, 1},
     {0.70f, 0.84f, 0.96f, 1},
     {1.0f, 1.0f, 0.95f, 1},
     {1.02f, 1.02f, 1.0f, 1},
     0.55f,
     0.08f,
     0.30f,
     0.44f,
     -0.5f,
     true,
     false,
     true,
     2.0f},
    // Afternoon, a long dogleg.
    {{0.22f, 0.44f, 0.76f, 1},
     {0.86f, 0.88f, 0.86f, 1},
     {1.0f, 0.94f, 0.78f, 1},
     {1.04f, 1.0f, 0.94f, 1},
     0.20f,
     0.22f,
     0.55f,
     0.50f,
     -0.9f,
     false,
     true,
     true,
     3.0f},
    // Evening over water, warm.
    {{0.30f, 0.30f, 0.52f, 1},
     {0.98f, 0.70f, 0.42f, 1},
     {1.0f, 0.80f, 0.46f, 1},
     {1.10f, 0.92f, 0.76f, 1},
     0.30f,
     0.38f,
     0.40f,
     0.48f,
     0.3f,
     true,
     true,
     false,
     4.0f},
    // Early morning haze.
    {{0.40f, 0.52f, 0.70f, 1},
     {0.92f, 0.88f, 0.82f, 1},
     {1.0f, 0.92f, 0.80f, 1},
     {0.96f, 0.98f, 1.0f, 1},
     0.86f,
     0.34f,
     0.20f,
     0.46f,
     0.1f,
     false,
     false,
     true,
     5.0f},
    // Dusk, the green against the last light.
    {{0.16f, 0.18f, 0.36f, 1},
     {0.92f, 0.56f, 0.36f, 1},
     {1.0f, 0.66f, 0.36f, 1},
     {0.94f, 0.78f, 0.70f, 1},
     0.66f,
     0.42f,
     0.35f,
     0.49f,
     -0.2f,
     true,
     true,
     true,
     6.0f},
};

// Multiplies per channel and keeps the alpha of c. The light colours go above 1, such as 1.10 for
// evening red, hence the cap at 1.
Colour Tint(const Colour& c, const Colour& t)
{
    return {std::min(1.0f, c.r * t.r), std::min(1.0f, c.g * t.g), std::min(1.0f, c.b * t.b), c.a};
}

// Here u and v are fractions of the whole picture. GroundAt also calls this for the pond's
// reflection, so it has to give a sensible colour for any v above the horizon.
Colour SkyAt(const ViewLook& look, float u, float v)
{
    const float t = std::clamp(v / look.horizon, 0.0f, 1.0f);
    Colour sky = Mix(look.skyTop, look.skyHorizon, std::pow(t, 1.6f));
    // Noise counts as cloud only above a threshold that falls as cloudiness rises: 0.45 gives 0.62
    // - 0.1125, about 0.51. The larger factor on v flattens the clouds into streaks, and the
    // second clamp thins them out until they are gone at t of about 0.96, just above the horizon.
    const float cloud =
        std::clamp((Fractal(u * 5.0f + look.seed, v * 14.0f) - (0.62f - 0.25f * look.cloudiness)) * 3.0f, 0.0f, 1.0f) *
        std::clamp(1.15f - t * 1.2f, 0.0f, 1.0f);
    const Colour cloudColour = Mix({0.98f, 0.98f, 0.99f, 1}, look.sun, 0.35f);
    sky = Mix(sky, cloudColour, cloud * 0.8f);
    // The factor 1.7 makes the sun round in a picture 1.7 times as wide as it is high. The wide
    // glow comes first and the small, nearly white core goes over it.
    const float dx = (u - look.sunX) * 1.7f, dy = v - look.sunY;
    const float d2 = dx * dx + dy * dy;
    sky = Mix(sky, look.sun, std::exp(-d2 / 0.02f) * 0.75f);
    return Mix(sky, {1, 1, 0.97f, 1}, std::exp(-d2 / 0.0006f));
}

// Middle of the fairway as a fraction of the width, with t from 0 at the horizon to 1 at the
// bottom edge. The bend fades out towards the viewer: for a bend of -0.9 and seed 3 the centre is
// about 0.35 at the horizon. GroundAt and DrawFlag both use it, which keeps the flag on the green.
float FairwayCentre(const ViewLook& look, float t)
{
    return 0.5f + look.fairwayBend * 0.18f * (1.0f - t) * (1.0f - t) + 0.06f * std::sin(t * 3.0f + look.seed);
}

// Layers the ground from back to front: rough, fairway, green, bunker, pond, then light and haze.
// A later layer hides an earlier one where they overlap.
Colour GroundAt(const ViewLook& look, float u, float v, float aspect)
{
    const float t = std::clamp((v - look.horizon) / (1.0f - look.horizon), 0.0f, 1.0f);
    // Imitates perspective: 25 at the horizon and about 0.96 at the bottom. Multiplying the noise
    // and stripe coordinates by it packs the pattern tighter with distance; the 0.04 keeps the
    // division finite at the horizon.
    const float depth = 1.0f / (t + 0.04f);
    const float grain = 0.86f + 0.26f * Fractal(u * 60.0f * depth / aspect, v * 300.0f * depth);
    Colour rough = Scale(Mix({0.22f, 0.38f, 0.16f, 1}, {0.19f, 0.37f, 0.13f, 1}, t), grain);
    const float centre = FairwayCentre(look, t);
    // Half the fairway's width, from 0.03 at the horizon to 0.53 at the bottom edge. The distance
    // d is measured in this unit, so 1 is the fairway's edge.
    const float half = 0.03f + 0.42f * t * t + 0.08f * t;
    const float d = std::fabs(u - centre) / half;
    // Mowing bands across the fairway: depth * 3 is cut into steps of 1, and every second step is
    // a tenth darker.
    const float stripe = std::fmod(depth * 3.0f, 2.0f) < 1.0f ? 1.0f : 0.9f;
    const Colour fairway =
        Scale(Mix({0.44f, 0.67f, 0.27f, 1}, {0.36f, 0.62f, 0.22f, 1}, t), stripe * (0.9f + 0.1f * grain));
    // Blends over the outer eighth of the half width: no fairway at d = 1, full fairway from d =
    // 0.875 inwards.
    Colour ground = Mix(rough, fairway, std::clamp((1.0f - d) * 8.0f, 0.0f, 1.0f));
    // The green where the fairway meets the far trees, and a bunker short of it.
    const float gx = FairwayCentre(look, 0.02f), gy = look.horizon + 0.025f;
    // An ellipse much wider than high, as a flat green looks from afar. Its top edge lies 0.011 of
    // the height below the horizon, just under the strip DrawTreeLine paints, which ends at 0.01.
    const float gdx = (u - gx) / 0.075f, gdy = (v - gy) / 0.014f;
    const float green = std::clamp((1.0f - std::sqrt(gdx * gdx + gdy * gdy)) * 10.0f, 0.0f, 1.0f);
    ground = Mix(ground, Scale({0.42f, 0.76f, 0.31f, 1}, 0.95f + 0.1f * Noise(u * 300.0f, v * 300.0f)), green);
    // The bunker sits 0.08 of the width to the left of the green's centre and a little nearer to
    // the viewer.
    const float bdx = (u - gx + 0.08f) / 0.04f, bdy = (v - gy - 0.02f) / 0.01f;
    ground =
        Mix(ground, {0.90f, 0.84f, 0.64f, 1}, std::clamp((1.0f - std::sqrt(bdx * bdx + bdy * bdy)) * 8.0f, 0.0f, 1.0f));
    if (look.water) {
        // A pond at the side of the fairway, mirroring the sky.
        const float wx = centre + (look.fairwayBend > 0 ? -1.0f : 1.0f) * (half + 0.1f * (0.3f + t));
        // Both the centre and the width depend on t, so the pond follows the fairway's edge and
        // widens towards the viewer.
        const float wdx = (u - wx) / (0.05f + 0.3f * t), wdy = (v - (look.horizon + 0.18f)) / 0.06f;
        const float w = std::sqrt(wdx * wdx + wdy * wdy);
        // Up to 0.93 is water and from there to 1.05 is bank; the bank's outer rim fades into the
        // grass between 1.0 and 1.05.
        if (w < 1.05f) {
            const float ripple = 0.92f + 0.08f * Noise(u * 400.0f, v * 90.0f);
            // Looks up the sky as far above the horizon as 0.6 of the distance below it, then
            // darkens it towards deep blue.
            const Colour water = Scale(
                Mix(SkyAt(look, u, look.horizon - (v - look.horizon) * 0.6f), {0.06f, 0.20f, 0.32f, 1}, 0.62f), ripple);
            const Colour bank = Scale({0.30f, 0.34f, 0.18f, 1}, grain);
            ground = Mix(ground, w < 0.93f ? water : bank, std::clamp((1.05f - w) * 20.0f, 0.0f, 1.0f));
        }
    }
    // The tint comes after all the layers so that grass, sand and water share one light. The haze
    // follows untinted, half strength at the horizon and gone at t = 0.125.
    ground = Tint(ground, look.light);
    // Haze toward the horizon.
    return Mix(ground, Mix(look.skyHorizon, {0.55f, 0.66f, 0.62f, 1}, 0.5f),
               std::clamp(1.0f - t * 8.0f, 0.0f, 1.0f) * 0.5f);
}

// Paints two silhouettes in a strip from 0.14 of the height above the horizon to 0.01 below it.
// That overlap hides the seam between sky and ground.
void DrawTreeLine(Canvas& c, const ViewLook& look)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float base = look.horizon * h;
    const int top = static_cast<int>(base - 0.14f * h);
    // Far hills, then the tree line on them.
    c.Shade(
        0, top, c.Width(), static_cast<int>(0.15f * h),
        [&](float x, float y) {
            const float u = x / w;
            const float ridge =
                base - h * (0.05f + 0.03f * std::sin(u * 5.0f + look.seed) + 0.03f * Fractal(u * 4.0f, look.seed));
            // Adding top turns the strip's y back into a picture row before comparing it with the
            // ridge. The clamp gives the skyline a soft edge one pixel deep.
            return std::clamp(y + static_cast<float>(top) - ridge, 0.0f, 1.0f);
        },
        [&](float, float y) {
            return Mix(Mix(look.skyHorizon, {0.42f, 0.54f, 0.60f, 1}, 0.6f), {0.36f, 0.48f, 0.44f, 1}, y / (0.15f * h));
        });
    c.Shade(
        0, top, c.Width(), static_cast<int>(0.15f * h),
        [&](float x, float y) {
            const float u = x / w;
            // Slow noise varies the height of the wood, and the absolute sine adds a row of
            // rounded tops.
            const float crowns =
                0.025f * Fractal(u * 40.0f, look.seed * 3.0f) + 0.012f * std::fabs(std::sin(u * 140.0f));
            const float line = base - h * (0.012f + crowns);
            return std::clamp(y + static_cast<float>(top) - line, 0.0f, 1.0f);
        },
        [&](float x, float y) {
            const float shade = 0.7f + 0.4f * Fractal(x * 0.05f, y * 0.05f);
            return Tint(Scale({0.12f, 0.26f, 0.14f, 1}, shade), look.light);
        });
}

// A tree in the foreground at one side: a trunk and a crown of leafy clumps.
void DrawNearTree(Canvas& c, const ViewLook& look, bool left)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    // The tree stands so close to the side that its rectangles reach past the picture: at a width
    // of 1024 the left shadow starts at x = -20. Fill and Shade therefore have to cut at the
    // canvas edge and still count x from the rectangle's own corner.
    const float cx = left ? 0.07f * w : 0.93f * w, crownY = 0.2f * h, radius = 0.2f * h, foot = 0.74f * h;
    // Its shadow on the grass, then the trunk down to it.
    c.Fill(static_cast<int>(cx - 0.09f * w), static_cast<int>(foot - 0.02f * h), static_cast<int>(0.18f * w),
           static_cast<int>(0.04f * h),
           [&](float x, float y) {
               const float dx = (x - 0.09f * w) / (0.09f * w), dy = (y - 0.02f * h) / (0.02f * h);
               return dx * dx + dy * dy < 1.0f;
           },
           {0.02f, 0.08f, 0.02f, 0.45f});
    c.Fill(
        static_cast<int>(cx - 0.02f * w), static_cast<int>(crownY), static_cast<int>(0.04f * w),
        static_cast<int>(foot - crownY),
        [&](float x, float y) {
            // Half the trunk's width grows from 0.007 of the picture's width to 0.013 at the foot,
            // and the last 15 percent adds a root flare of up to 0.006. The total of 0.019 stays
            // inside the rectangle's half width of 0.02.
            const float halfW = 0.007f * w + 0.006f * w * (y / (foot - crownY)) +
                                0.006f * w * std::pow(std::max(0.0f, y / (foot - crownY) - 0.85f) / 0.15f, 2.0f);
            return std::fabs(x - 0.02f * w) < halfW;
        },
        Tint({0.20f, 0.14f, 0.09f, 1}, look.light));
    const int size = static_cast<int>(2.6f * radius);
    c.Shade(
        static_cast<int>(cx - 1.3f * radius), static_cast<int>(crownY - 1.3f * radius), size, size,
        [&](float x, float y) {
            const float dx = (x - 1.3f * radius) / radius, dy = (y - 1.3f * radius) / (0.85f * radius);
            // Taking noise off the distance pushes the edge outwards unevenly, which turns the
            // plain ellipse into leafy clumps. The crown is painted after the trunk and hides its
            // upper end.
            const float r = std::sqrt(dx * dx + dy * dy) - 0.35f * Fractal(x * 0.02f + look.seed, y * 0.02f);
            return std::clamp((1.0f - r) * 12.0f, 0.0f, 1.0f);
        },
        [&](float x, float y) {
            const float lit = Fractal(x * 0.03f, y * 0.03f) + 0.25f * (1.0f - y / (2.6f * radius));
            return Tint(Mix({0.06f, 0.16f, 0.07f, 1}, {0.26f, 0.44f, 0.18f, 1}, lit), look.light);
        });
}

// Repeats the green's position from GroundAt, so a change there belongs here too. The pole rises
// above the horizon and has to be drawn after the tree line.
void DrawFlag(Canvas& c, const ViewLook& look)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float gx = FairwayCentre(look, 0.02f) * w + 0.01f * w, gy = (look.horizon + 0.025f) * h;
    const float pole = 0.05f * h;
    c.Fill(static_cast<int>(gx - 2), static_cast<int>(gy - pole), 4, static_cast<int>(pole),
           [](float x, float) { return x >= 1.0f && x <= 2.6f; }, {0.95f, 0.95f, 0.92f, 1});
    c.Fill(
        static_cast<int>(gx + 1), static_cast<int>(gy - pole), static_cast<int>(0.02f * w), static_cast<int>(0.02f * h),
        [&](float x, float y) { return y <= 0.018f * h - x * 0.3f; }, Tint({0.88f, 0.10f, 0.12f, 1}, look.light));
}

// Blackens by squared distance from the middle, starting at 0.5 and limited to half opacity. A
// corner has distance 2, so a strength of 0.35 gives 0.525, cut to 0.5, and 0.25 gives 0.375.
void MenuVignette(Canvas& c, float strength)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    c.Shade(
        0, 0, c.Width(), c.Height(),
        [&](float x, float y) {
            const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
            return std::clamp((dx * dx + dy * dy - 0.5f) * strength, 0.0f, 0.5f);
        },
        [](float, float) {
            return Colour{0, 0, 0, 1};
        });
}

// --- Text for the logo ------------------------------------------------------------------------

struct Mask {
    // Coverage from 0 to 1, row by row; a must hold width * height values.
    int width = 0, height = 0;
    std::vector<float> a;
    float At(int x, int y) const
    {
        // Outside counts as empty, so Grow and Paint can read past the border without checks of
        // their own.
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : a[static_cast<size_t>(y * width + x)];
    }
};

// The text in white on black at the given place of a mask of the canvas's size.
void AddText(Mask& mask, const WCHAR* text, int height, int weight, int left, int top)
{
    // Without a font the mask stays as it was, and the logo simply lacks this text.
    auto font = Platform::VZGlyphFont::Create(u"Arial", height, weight, false);
    if (!font) return;
    int count = 0;
    while (text[count] != 0) ++count;
    Platform::VZGlyphCanvas glyphs(mask.width, mask.height);
    RECT rect{left, top, mask.width, mask.height};
    font->DrawText(text, count, glyphs, rect);
    // Keeps the larger of old and new coverage, so text added to a mask does not erase what is
    // already there.
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            mask.a[static_cast<size_t>(y * mask.width + x)] =
                std::max(mask.a[static_cast<size_t>(y * mask.width + x)], glyphs.GetPixel(x, y) / 255.0f);
}

// Height and weight must match those later given to AddText, or the layout in DrawMenuLogo no
// longer fits the letters. Returns 0 if there is no font.
int TextWidth(const WCHAR* text, int height, int weight)
{
    auto font = Platform::VZGlyphFont::Create(u"Arial", height, weight, false);
    if (!font) return 0;
    int count = 0;
    while (text[count] != 0) ++count;
    LONG w = 0, h = 0;
    font->MeasureText(text, count, w, h);
    return static_cast<int>(w);
}

// Thickens shapes by giving each pixel the highest coverage within a disc of the radius. It reads
// from in and writes to a copy; working in place would let the growth feed on itself.
Mask Grow(const Mask& in, int radius)
{
    Mask out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            float best = 0.0f;
            // Full coverage cannot be beaten, so the search stops after the row that finds it.
            for (int j = -radius; j <= radius && best < 1.0f; ++j)
                for (int i = -radius; i <= radius; ++i) {
                    if (i * i + j * j > radius * radius) continue;
                    best = std::max(best, in.At(x + i, y + j));
                }
            out.a[static_cast<size_t>(y * in.width + x)] = best;
        }
    return out;
}

// Paints the colour through the mask, moved right by dx and down by dy; the logo's shadow uses
// this shift.
void Paint(Canvas& c, const Mask& mask, int dx, int dy, const std::function<Colour(float, float)>& colour)
{
    c.Shade(
        0, 0, c.Width(), c.Height(),
        [&](float x, float y) { return mask.At(static_cast<int>(x) - dx, static_cast<int>(y) - dy); }, colour);
}

}  // namespace

Canvas DrawCourseView(int view, int width, int height)
{
    // An index out of range takes the nearest view, so 9 gives view 5.
    const ViewLook& look = kViews[std::clamp(view, 0, kCourseViewCount - 1)];
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    c.Shade(
        0, 0, width, height, [](float, float) { return 1.0f; },
        [&](float x, float y) {
            const float u = x / w, v = y / h;
            return v < look.horizon ? SkyAt(look, u, v) : GroundAt(look, u, v, w / h);
        });
    DrawTreeLine(c, look);
    DrawFlag(c, look);
    if (look.treeLeft) DrawNearTree(c, look, true);
    if (look.treeRight) DrawNearTree(c, look, false);
    MenuVignette(c, 0.35f);
    return c;
}

Canvas DrawLoadingPicture()
{
    return DrawCourseView(3, 1024, 768);
}

Canvas DrawWizardBackground()
{
    Canvas c(1024, 768);
    c.Shade(
        0, 0, 1024, 768, [](float, float) { return 1.0f; },
        [](float x, float y) {
            const float u = x / 1024.0f, v = y / 768.0f;
            Colour base = Mix({0.62f, 0.72f, 0.78f, 1}, {0.36f, 0.52f, 0.34f, 1}, Smooth(0.15f, 0.85f, v));
            // Broad, soft fairway curves.
            const float curve = std::sin(u * 4.0f + v * 2.5f) * 0.5f + 0.5f;
            // The curves appear only below 0.3 of the height and reach at most 45 percent, which
            // keeps the upper part plain.
            base = Mix(base, {0.52f, 0.66f, 0.42f, 1}, curve * Smooth(0.3f, 1.0f, v) * 0.45f);
            const float cloud = Fractal(u * 3.0f, v * 2.0f);
            return Scale(base, 0.92f + 0.14f * cloud);
        });
    MenuVignette(c, 0.25f);
    return c;
}

Canvas DrawMenuLogo()
{
    constexpr int kW = 1024, kH = 364;
    Canvas c(kW, kH);
    Mask name{kW, kH, std::vector<float>(kW * kH, 0.0f)};
    const WCHAR* title = u"ZORVIK";
    const int titleHeight = 190, weight = 800;
    const int titleWidth = TextWidth(title, titleHeight, weight);
    const int twoWidth = TextWidth(u"2", titleHeight, weight);
    // Centres the title, a gap of 30 and the numeral as one block. The minimum of 8 leaves room
    // for the outline, which reaches 7 pixels to the left of the letters.
    const int left = std::max(8, (kW - titleWidth - twoWidth - 30) / 2);
    AddText(name, title, titleHeight, weight, left, 30);
    Mask two{kW, kH, std::vector<float>(kW * kH, 0.0f)};
    AddText(two, u"2", titleHeight, weight, left + titleWidth + 30, 30);
    // The three texts keep separate masks because each gets its own colour, while the outline is
    // grown from their union and encloses them as one shape.
    Mask golf{kW, kH, std::vector<float>(kW * kH, 0.0f)};
    const WCHAR* tag = u"G  O  L  F";
    const int tagWidth = TextWidth(tag, 60, 700);
    // Sets the tag's right end flush with the end of the title.
    AddText(golf, tag, 60, 700, left + titleWidth - tagWidth, 236);
    Mask all = name;
    for (size_t i = 0; i < all.a.size(); ++i) all.a[i] = std::max({all.a[i], two.a[i], golf.a[i]});
    const Mask outline = Grow(all, 7);
    // The shadow is the outline grown by another 4 pixels and shifted, and must be painted first
    // so that the outline and letters cover it.
    Paint(c, Grow(outline, 4), 8, 10, [](float, float) { return Colour{0, 0, 0, 0.35f}; });
    Paint(c, outline, 0, 0, [](float, float) { return Colour{0.05f, 0.12f, 0.06f, 0.95f}; });
    Paint(c, name, 0, 0, [](float, float y) {
        return Mix({1, 1, 1, 1}, {0.80f, 0.84f, 0.86f, 1}, (y - 40.0f) / 200.0f);
    });
    Paint(c, two, 0, 0, [](float, float y) {
        return Mix({0.60f, 0.90f, 0.36f, 1}, {0.26f, 0.62f, 0.20f, 1}, (y - 40.0f) / 200.0f);
    });
    Paint(c, golf, 0, 0, [](float, float) { return Colour{0.62f, 0.88f, 0.40f, 1}; });
    return c;
}

Canvas DrawMenuCircle()
{
    constexpr int kSize = 512;
    Canvas c(kSize, kSize);
    const float centre = kSize / 2.0f;
    c.Shade(
        0, 0, kSize, kSize,
        [&](float x, float y) {
            // Distance from the centre, 1 at the middle of an edge. The rings peak at 0.9 and 0.74
            // and fade linearly to both sides.
            const float r = std::hypot(x + 0.5f - centre, y + 0.5f - centre) / centre;
            const float outer = std::clamp(1.0f - std::fabs(r - 0.9f) / 0.05f, 0.0f, 1.0f);
            const float inner = std::clamp(1.0f - std::fabs(r - 0.74f) / 0.012f, 0.0f, 1.0f);
            // Dimples round the band between the rings.
            const float angle = std::atan2(y - centre, x - centre);
            // Counts the angle in dimples, 48 to the full turn. The count must be whole, or the
            // pattern breaks where atan2 jumps from pi to -pi.
            const float a = angle / (2.0f * 3.14159265f) * 48.0f;
            // Turns the offset from the nearest dimple into pixels along the band. Dimples lie
            // about 27.5 pixels apart with a radius of 9, so they do not touch.
            const float da = (a - std::round(a)) * 2.0f * 3.14159265f * 0.82f * centre / 48.0f;
            const float dr = (r - 0.82f) * centre;
            const float dimple = std::clamp(1.0f - std::hypot(da, dr) / 9.0f, 0.0f, 1.0f);
            return std::max({outer * 0.22f, inner * 0.18f, dimple * 0.16f});
        },
        [](float, float) {
            return Colour{1, 1, 1, 1};
        });
    return c;
}

Canvas DrawLanguageFlags()
{
    constexpr int kTile = 128, kH = 80;
    Canvas c(8 * kTile, kH);
    const float fw = kTile - 8.0f, fh = kH - 8.0f;
    // Splits a tile's 120 x 72 flag area into equal stripes, left to right if vertical, otherwise
    // top to bottom. A stripe's size is the difference of two rounded edges, so neighbours meet
    // without gap or overlap.
    auto band = [&](int tile, bool vertical, std::initializer_list<Colour> colours) {
        const int n = static_cast<int>(colours.size());
        int k = 0;
        for (const Colour& colour : colours) {
            const int x0 = tile * kTile + 4, y0 = 4;
            if (vertical) {
                const int bx = x0 + static_cast<int>(fw * k / n),
                          bw = static_cast<int>(fw * (k + 1) / n) - static_cast<int>(fw * k / n);
                c.Fill(
                    bx, y0, bw, static_cast<int>(fh), [](float, float) { return true; }, colour);
            } else {
                const int by = y0 + static_cast<int>(fh * k / n),
                          bh = static_cast<int>(fh * (k + 1) / n) - static_cast<int>(fh * k / n);
                c.Fill(
                    x0, by, static_cast<int>(fw), bh, [](float, float) { return true; }, colour);
            }
            ++k;
        }
    };
    const Colour red{0.80f, 0.09f, 0.15f, 1}, white{0.98f, 0.98f, 0.98f, 1}, blue{0.0f, 0.20f, 0.55f, 1};
    // 0 English: the crosses over blue.
    {
        const int x0 = 4;
        c.Fill(x0, 4, static_cast<int>(fw), static_cast<int>(fh), [](float, float) { return true; },
               {0.0f, 0.14f, 0.42f, 1});
        // From here the order makes the flag: white diagonals, narrower red ones on them, then the
        // white upright cross over both and the red cross on top.
        c.Fill(
            x0, 4, static_cast<int>(fw), static_cast<int>(fh),
            [&](float x, float y) {
                return SegmentDistance(x, y, 0, 0, fw, fh) < 8.0f || SegmentDistance(x, y, 0, fh, fw, 0) < 8.0f;
            },
            white);
        c.Fill(
            x0, 4, static_cast<int>(fw), static_cast<int>(fh),
            [&](float x, float y) {
                return SegmentDistance(x, y, 0, 0, fw, fh) < 3.0f || SegmentDistance(x, y, 0, fh, fw, 0) < 3.0f;
            },
            red);
        c.Fill(
            x0, 4, static_cast<int>(fw), static_cast<int>(fh),
            [&](float x, float y) { return std::fabs(x - fw / 2) < 12.0f || std::fabs(y - fh / 2) < 12.0f; }, white);
        c.Fill(
            x0, 4, static_cast<int>(fw), static_cast<int>(fh),
            [&](float x, float y) { return std::fabs(x - fw / 2) < 7.0f || std::fabs(y - fh / 2) < 7.0f; }, red);
    }
    band(1, true, {{0.0f, 0.14f, 0.58f, 1}, white, {0.93f, 0.16f, 0.22f, 1}});
    band(2, false, {{0.05f, 0.05f, 0.05f, 1}, {0.87f, 0.0f, 0.0f, 1}, {1.0f, 0.81f, 0.0f, 1}});
    band(3, true, {{0.0f, 0.57f, 0.27f, 1}, white, {0.81f, 0.17f, 0.22f, 1}});
    // Yellow is listed twice to make the middle stripe double height: 18, 36 and 18 texels.
    band(4, false,
         {{0.78f, 0.06f, 0.10f, 1}, {1.0f, 0.77f, 0.0f, 1}, {1.0f, 0.77f, 0.0f, 1}, {0.78f, 0.06f, 0.10f, 1}});
    band(5, false, {white, {0.0f, 0.22f, 0.65f, 1}, {0.84f, 0.17f, 0.12f, 1}});
    band(6, false, {{0.81f, 0.16f, 0.22f, 1}, white, {0.28f, 0.44f, 0.29f, 1}});
    band(7, false, {white, {0.84f, 0.08f, 0.12f, 1}});
    // A wedge from the left over the two stripes, so it has to follow them. It is 60 texels wide
    // at mid height, 30 at a quarter of the height and nothing at the top and bottom.
    c.Fill(
        7 * kTile + 4, 4, static_cast<int>(fw), static_cast<int>(fh),
        [&](float x, float y) { return x < fw / 2.0f * (1.0f - std::fabs(y - fh / 2) / (fh / 2)); }, blue);
    // A thin dark edge round every flag.
    for (int tile = 0; tile < 8; ++tile)
        c.Fill(tile * kTile + 3, 3, static_cast<int>(fw) + 2, static_cast<int>(fh) + 2,
               [&](float x, float y) { return x < 1.0f || y < 1.0f || x > fw + 1.0f || y > fh + 1.0f; },
               {0.1f, 0.1f, 0.1f, 0.8f});
    return c;
}

}  // namespace VZR::SkinArt
