/*
 * Composes each badge from back to front: a shaded plate, then an emblem, then lettering built
 * from line segments, so the order of the calls decides what covers what. The badge functions work
 * out their layout as fractions of the height and measure the text first to centre it. Positions
 * are in canvas pixels, but the canvas hands shape callbacks coordinates local to the rectangle,
 * so the rectangle's corner is subtracted before a shape is tested. Nothing outside that rectangle
 * is painted.
 */
#include "VZSkinBadges.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace VZR::SkinArt {

namespace {

struct Stroke {
    float ax, ay, bx, by;  // in a letter box 0..1 wide and tall, y down
};

// Covers just the letters of the two badge texts; a new word needs its letters added here, as
// other characters, lower case included, get the empty list. The tables are static, so the
// returned reference stays valid.
const std::vector<Stroke>& LetterStrokes(char ch)
{
    static const std::vector<Stroke> kNone;
    static const std::vector<Stroke> kA = {{0, 1, 0.5f, 0}, {0.5f, 0, 1, 1}, {0.22f, 0.6f, 0.78f, 0.6f}};
    static const std::vector<Stroke> kC = {{1, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 1, 1}};
    static const std::vector<Stroke> kE = {{1, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 1, 1}, {0, 0.5f, 0.75f, 0.5f}};
    static const std::vector<Stroke> kI = {{0.5f, 0, 0.5f, 1}, {0.2f, 0, 0.8f, 0}, {0.2f, 1, 0.8f, 1}};
    static const std::vector<Stroke> kM = {{0, 1, 0, 0}, {0, 0, 0.5f, 0.55f}, {0.5f, 0.55f, 1, 0}, {1, 0, 1, 1}};
    static const std::vector<Stroke> kN = {{0, 1, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, 0}};
    static const std::vector<Stroke> kR = {
        {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0.5f}, {1, 0.5f, 0, 0.5f}, {0.35f, 0.5f, 1, 1}};
    static const std::vector<Stroke> kU = {{0, 0, 0, 1}, {0, 1, 1, 1}, {1, 1, 1, 0}};
    switch (ch) {
    case 'A':
        return kA;
    case 'C':
        return kC;
    case 'E':
        return kE;
    case 'I':
        return kI;
    case 'M':
        return kM;
    case 'N':
        return kN;
    case 'R':
        return kR;
    case 'U':
        return kU;
    default:
        return kNone;
    }
}

// A letter is 0.62 of its height wide, letters 0.3 apart, a space 0.5.
constexpr float kWidth = 0.62f, kGap = 0.3f, kSpace = 0.5f;

float Advance(char ch, float h)
{
    // At h = 10 a letter moves on by 9.2 and a space by 5; the gap before a space comes from the
    // preceding letter.
    return (ch == ' ' ? kSpace : kWidth + kGap) * h;
}

// A rounded plate over the whole rectangle, its colour darker downwards.
void Plate(Canvas& c, int x, int y, int w, int h, const Colour& top, const Colour& bottom)
{
    // The clamps below need w to be at least 0.7 h, because std::clamp requires its lower bound
    // not to exceed the upper.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), radius = fh * 0.35f;
    c.Shade(
        x, y, w, h,
        [=](float i, float j) {
            // Shade passes coverage the pixel's corner, so half a pixel is added to measure from
            // its centre.
            const float px = i + 0.5f, py = j + 0.5f;
            const float cx = std::clamp(px, radius, fw - radius), cy = std::clamp(py, radius, fh - radius);
            // Distance to the nearest point of the rectangle inset by the radius rounds the
            // corners and keeps the sides straight. Coverage falls from 1 at radius - 0.5 to 0 at
            // radius + 0.5, a one-pixel soft edge.
            return std::clamp(radius + 0.5f - std::hypot(px - cx, py - cy), 0.0f, 1.0f);
        },
        [=](float, float py) {
            const float t = std::clamp(py / fh, 0.0f, 1.0f);
            return Colour{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                          top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
        });
    // A thin light rim, so the plate reads on dark and light backgrounds alike.
    c.Fill(x, y, w, h,
           [=](float px, float py) {
               const float cx = std::clamp(px, radius, fw - radius), cy = std::clamp(py, radius, fh - radius);
               const float d = std::hypot(px - cx, py - cy);
               return d <= radius && d >= radius - 1.0f;
           },
           {1, 1, 1, 0.55f});
}

}  // namespace

float StrokeTextWidth(const std::string& text, float h)
{
    float w = 0.0f;
    for (char ch : text) w += Advance(ch, h);
    // The gap after the last letter is not part of the width: "REC" at h = 10 is 27.6 - 3 = 24.6.
    // A final space added no gap, so none is taken off.
    return text.empty() ? 0.0f : w - (text.back() == ' ' ? 0.0f : kGap * h);
}

float StrokeText(Canvas& c, int rx, int ry, int rw, int rh, const std::string& text, float x, float y, float h,
                 const Colour& colour)
{
    // This is the distance either side of the centre line, so strokes are twice as wide and
    // overrun the letter box by it. The 0.8 floor takes effect below a height of about 8.9.
    const float thick = std::max(0.8f, h * 0.09f);
    for (char ch : text) {
        const std::vector<Stroke>& strokes = LetterStrokes(ch);
        if (!strokes.empty()) {
            const float ox = x - static_cast<float>(rx), oy = y - static_cast<float>(ry), lw = kWidth * h;
            // One fill for the whole letter keeps crossing strokes from blending twice where they
            // overlap.
            c.Fill(
                rx, ry, rw, rh,
                [&](float px, float py) {
                    for (const Stroke& s : strokes)
                        if (SegmentDistance(px, py, ox + s.ax * lw, oy + s.ay * h, ox + s.bx * lw, oy + s.by * h) <=
                            thick)
                            return true;
                    return false;
                },
                colour);
        }
        x += Advance(ch, h);
    }
    // Still includes the last letter's gap, unlike StrokeTextWidth.
    return x;
}

void DrawMenuBadge(Canvas& c, int x, int y, int w, int h)
{
    Plate(c, x, y, w, h, {0.16f, 0.42f, 0.22f, 1}, {0.06f, 0.22f, 0.10f, 1});
    // With h = 50 the capitals are 24 high, the pin stands 27.5 from the left, the flag's tip
    // reaches 50 and the space for the words starts at 57.5.
    const float fh = static_cast<float>(h), cap = std::round(fh * 0.48f);
    // A small flag on its pin at the left, then the words.
    const float pin = static_cast<float>(x) + fh * 0.55f, top = static_cast<float>(y) + fh * 0.2f,
                foot = static_cast<float>(y) + fh * 0.8f;
    c.Fill(x, y, w, h,
           [=](float px, float py) {
               return SegmentDistance(px, py, pin - static_cast<float>(x), top - static_cast<float>(y),
                                      pin - static_cast<float>(x), foot - static_cast<float>(y)) <= 0.8f;
           },
           {1, 1, 1, 1});
    const std::vector<std::pair<float, float>> flag = {
        {pin - static_cast<float>(x), top - static_cast<float>(y)},
        {pin - static_cast<float>(x) + fh * 0.45f, top - static_cast<float>(y) + fh * 0.14f},
        {pin - static_cast<float>(x), top - static_cast<float>(y) + fh * 0.28f}};
    c.Fill(x, y, w, h, [&](float px, float py) { return InPolygon(flag, px, py); }, {0.90f, 0.16f, 0.12f, 1});
    const std::string text = "MAIN MENU";
    const float left = pin + fh * 0.6f, room = static_cast<float>(x + w) - left;
    // The text is 7.56 cap heights wide; if the room is smaller, the difference turns negative and
    // the words start further left, towards the flag.
    const float tx = left + (room - StrokeTextWidth(text, cap)) / 2.0f;
    StrokeText(c, x, y, w, h, text, tx, static_cast<float>(y) + (fh - cap) / 2.0f, cap, {1, 1, 1, 1});
}

void DrawRecordingBadge(Canvas& c, int x, int y, int w, int h)
{
    Plate(c, x, y, w, h, {0.20f, 0.20f, 0.22f, 1}, {0.08f, 0.08f, 0.09f, 1});
    const float fh = static_cast<float>(h), cap = std::round(fh * 0.5f);
    const std::string text = "REC";
    // The dot value is a radius, hence the doubling in the total. With h = 50 and w = 120 the
    // parts are 26 + 20 + 61.5 = 107.5, leaving 6.25 at each side.
    const float dot = fh * 0.26f, gap = fh * 0.4f;
    const float total = 2.0f * dot + gap + StrokeTextWidth(text, cap);
    const float left = static_cast<float>(x) + (static_cast<float>(w) - total) / 2.0f;
    const float cx = left + dot - static_cast<float>(x), cy = fh / 2.0f;
    c.Fill(x, y, w, h, [=](float px, float py) { return std::hypot(px - cx, py - cy) <= dot; },
           {0.92f, 0.12f, 0.10f, 1});
    StrokeText(c, x, y, w, h, text, left + 2.0f * dot + gap, static_cast<float>(y) + (fh - cap) / 2.0f, cap,
               {1, 1, 1, 1});
}

}  // namespace VZR::SkinArt
