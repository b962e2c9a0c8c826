// vzskin: draws the interface art the build packs into UI.QXV:
//   Kitparts.png          the 256 x 512 skin atlas, every sprite in its rectangle of the skin's
//                         sprite table (ui/core/VZ_UI_Skin.h): white shapes with soft edges
//                         that the widgets tint, plus a few coloured icons;
//   Cursor0.png .. 7.png  the eight cursor pictures at their table sizes;
//   FLAGSTUFF.PNG         the numerals the flagsticks paint on their flags;
//   Disc.PNG, Marker.png  the shot meter's click disc and power-guide mark;
//   ChallengeMarker.png   the mark where a golfer's best challenge ball lies;
//   ALPHAPTCL.PNG, RAIN SPLASH.PNG  the particles' dot and the ring a ball leaves on water.
//
//   vzskin OUTPUT_FOLDER [INTERFACE_FOLDER [BACKGROUNDS_FOLDER]]
// The interface folder gets the loose pictures (the start-up splash, the menus' logo and
// circle in MainMenu/, the loading picture, the language flags); the backgrounds folder the
// sources of the two background archives: Bckgs/ (the wizard pages') and MainMenu/ (the main
// menu's course views).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "VZSkinBadges.h"
#include "VZSkinCanvas.h"
#include "VZSkinMenuArt.h"
#include "VZSkinPlayerArt.h"
#include "VZSkinSplash.h"
#include "platform/d3dx/VZImageFile.h"
#include "VZSkinFlagDigits.h"
#include "VZSkinIcon.h"
#include "VZSkinMeterMarks.h"
#include "VZSkinParticles.h"
#include "VZSkinChallengeMarker.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Skin.h"

using namespace VZR;
using namespace VZR::SkinArt;

namespace {

using Points = std::vector<std::pair<float, float>>;

const Colour kWhite{1, 1, 1, 1};
const Colour kBlack{0, 0, 0, 1};

// The widgets' own sprite table places the art, so changing a rectangle there moves most sprites
// with it. The places written as numbers, the solid block in DrawAtlas and the spin buttons, do
// not follow.
const VZ_UI_Skin::PixelRect& R(int n)
{
    return VZ_UI_Skin::SpritePixels(n);
}

float Distance(float ax, float ay, float bx, float by)
{
    return std::hypot(ax - bx, ay - by);
}

// A soft 1..5 pixel border profile, 0 at the outer edge.
float FrameProfile(float t)
{
    // Strength at each whole pixel from the outer edge, blended linearly between: t = 2.5 lies
    // midway between 0.85 and 1 and gives 0.925.
    static const float profile[6] = {0.0f, 0.35f, 0.85f, 1.0f, 0.45f, 0.0f};
    // This also keeps i within 0..4, so profile[i + 1] stays inside the table, and leaves the area
    // beyond a corner's arc clear.
    if (t <= 0.0f || t >= 5.0f) return 0.0f;
    const int i = static_cast<int>(t);
    const float f = t - static_cast<float>(i);
    return profile[i] * (1.0f - f) + profile[i + 1] * f;
}

// The centre counts from the rectangle's corner, not from the atlas's, and a part of the disk
// outside the rectangle is not painted.
void WhiteDisk(Canvas& c, int x, int y, int w, int h, float cx, float cy, float radius)
{
    c.Fill(
        x, y, w, h, [=](float px, float py) { return Distance(px, py, cx, cy) <= radius; }, kWhite);
}

// The frame pieces: edges by a profile across them, corners by the distance from their arc.
void DrawFrame(Canvas& c)
{
    // Relies on the frame pieces having consecutive numbers from kFrameTopLeft to kFrameLeft.
    for (int n = VZ_UI_Skin::kFrameTopLeft; n <= VZ_UI_Skin::kFrameLeft; ++n) {
        const auto& r = R(n);
        c.Shade(
            r.x, r.y, r.w, r.h,
            [n](float i, float j) {
                // The half moves the sample to the pixel's centre, so the outermost row reads t =
                // 0.5, a strength of 0.175.
                const float u = i + 0.5f, v = j + 0.5f;
                switch (n) {
                case VZ_UI_Skin::kFrameTop:
                    return FrameProfile(v);
                case VZ_UI_Skin::kFrameBottom:
                    // The bottom and right pieces have their outer edge at the far side, so they
                    // read the profile backwards. The 5 is the thickness these pieces must have in
                    // the table.
                    return FrameProfile(5.0f - v);
                case VZ_UI_Skin::kFrameLeft:
                    return FrameProfile(u);
                case VZ_UI_Skin::kFrameRight:
                    return FrameProfile(5.0f - u);
                case VZ_UI_Skin::kFrameTopLeft:
                    // The arc's centre is the corner of the piece that touches the panel's inside.
                    // At u = 5 the distance is 5 - v, which gives FrameProfile(v) just as the top
                    // edge does, so corner and edge join without a step.
                    return FrameProfile(5.0f - Distance(u, v, 5.0f, 5.0f));
                case VZ_UI_Skin::kFrameTopRight:
                    return FrameProfile(5.0f - Distance(u, v, 0.0f, 5.0f));
                case VZ_UI_Skin::kFrameBottomRight:
                    return FrameProfile(5.0f - Distance(u, v, 0.0f, 0.0f));
                // The bottom left corner, the one piece of the loop without a case; as the default
                // it also gives the lambda a result on every path.
                default:
                    return FrameProfile(5.0f - Distance(u, v, 5.0f, 0.0f));
                }
            },
            [](float, float) { return kWhite; });
    }
}

void DrawTick(Canvas& c, const VZ_UI_Skin::PixelRect& r)
{
    // Every point and the stroke scale with the width alone, so the mark keeps its shape only in a
    // roughly square rectangle.
    const float s = static_cast<float>(r.w);
    const float ax = 0.18f * s, ay = 0.52f * s, bx = 0.42f * s, by = 0.76f * s, cx = 0.84f * s, cy = 0.22f * s;
    const float thick = 0.09f * s;
    c.Fill(
        r.x, r.y, r.w, r.h,
        [=](float px, float py) {
            return SegmentDistance(px, py, ax, ay, bx, by) <= thick || SegmentDistance(px, py, bx, by, cx, cy) <= thick;
        },
        kWhite);
}

// A chevron arrow pointing in the direction (dx, dy) inside the rectangle.
void DrawChevron(Canvas& c, const VZ_UI_Skin::PixelRect& r, float dx, float dy, const Colour& colour)
{
    // The direction should have unit length, since the tip, the arms and their spread are all
    // multiples of it.
    const float w = static_cast<float>(r.w), h = static_cast<float>(r.h);
    const float cx = w / 2.0f, cy = h / 2.0f, s = std::min(w, h) * 0.34f;
    // Tip, and the two ends of the arms, perpendicular to the direction.
    const float tx = cx + dx * s * 0.7f, ty = cy + dy * s * 0.7f;
    // The arms start half of s behind the centre, each s to one side. (-dy, dx) is the direction
    // turned by a right angle, and testing the distance to both segments rounds their ends.
    const float bx = cx - dx * s * 0.5f, by = cy - dy * s * 0.5f;
    const float px = -dy * s, py = dx * s;
    const float thick = std::min(w, h) * 0.1f;
    c.Fill(
        r.x, r.y, r.w, r.h,
        [=](float x, float y) {
            return SegmentDistance(x, y, bx + px, by + py, tx, ty) <= thick ||
                   SegmentDistance(x, y, bx - px, by - py, tx, ty) <= thick;
        },
        colour);
}

// The tip lies s ahead of the centre and the base 0.6 s behind it, 0.9 s to either side. A
// direction of (0.7, 0.7) is short of unit length by one percent, too little to see.
void DrawTriangle(Canvas& c, const VZ_UI_Skin::PixelRect& r, float dx, float dy, const Colour& colour)
{
    const float w = static_cast<float>(r.w), h = static_cast<float>(r.h);
    const float cx = w / 2.0f, cy = h / 2.0f, s = std::min(w, h) * 0.38f;
    const Points triangle = {{cx + dx * s, cy + dy * s},
                             {cx - dx * s * 0.6f - dy * s * 0.9f, cy - dy * s * 0.6f + dx * s * 0.9f},
                             {cx - dx * s * 0.6f + dy * s * 0.9f, cy - dy * s * 0.6f - dx * s * 0.9f}};
    c.Fill(
        r.x, r.y, r.w, r.h, [&](float x, float y) { return InPolygon(triangle, x, y); }, colour);
}

void DrawFolder(Canvas& c, const VZ_UI_Skin::PixelRect& r)
{
    const float w = static_cast<float>(r.w), h = static_cast<float>(r.h);
    // The back carries the raised tab and is painted first; the front covers it from row 10 down,
    // so only the darker tab and a strip under it stay visible.
    const Points back = {{1, 3}, {w * 0.4f, 3}, {w * 0.5f, 7}, {w - 1, 7}, {w - 1, h - 1}, {1, h - 1}};
    const Points front = {{1, 10}, {w - 1, 10}, {w - 1, h - 1}, {1, h - 1}};
    c.Fill(r.x, r.y, r.w, r.h, [&](float x, float y) { return InPolygon(back, x, y); }, {0.78f, 0.58f, 0.16f, 1});
    c.Fill(r.x, r.y, r.w, r.h, [&](float x, float y) { return InPolygon(front, x, y); }, {0.98f, 0.80f, 0.32f, 1});
}

// Draws the part of a ring that falls inside the rectangle. The centre may lie on the rectangle's
// own corner, which leaves a quarter arc.
void DrawRoundCorner(Canvas& c, const VZ_UI_Skin::PixelRect& r, float cx, float cy, float radius, float thickness)
{
    c.Shade(
        r.x, r.y, r.w, r.h,
        [=](float i, float j) {
            const float d = Distance(i + 0.5f, j + 0.5f, cx, cy);
            // For a thickness of 3 the line is solid up to 1 pixel from its middle and gone at 2,
            // which softens both sides.
            return std::clamp(thickness / 2.0f + 0.5f - std::fabs(d - radius), 0.0f, 1.0f);
        },
        [](float, float) { return kWhite; });
}

// The tab border: a 3-pixel line 5 pixels in from the outer edge, rounded corners.
void DrawTabs(Canvas& c)
{
    constexpr float kLine = 3.0f, kInset = 5.0f;
    // t is the distance from the sprite's outer edge. The line's middle is at 6.5, so it is solid
    // from 5.5 to 7.5 and fades out by 4.5 and 8.5.
    auto band = [](float t) {
        return std::clamp(kLine / 2.0f + 0.5f - std::fabs(t - (kInset + kLine / 2.0f)), 0.0f, 1.0f);
    };
    auto edge = [&](int n, bool vertical, bool flip) {
        const auto& r = R(n);
        // A vertical edge is measured along its width and a horizontal one along its height. With
        // flip the distance runs from the far side, so the right and bottom lines also stay 5
        // pixels in from the outside.
        const float extent = static_cast<float>(vertical ? r.w : r.h);
        c.Shade(
            r.x, r.y, r.w, r.h,
            [=](float i, float j) {
                const float t = (vertical ? i : j) + 0.5f;
                return band(flip ? extent - t : t);
            },
            [](float, float) { return kWhite; });
    };
    edge(VZ_UI_Skin::kTabTop, false, false);
    edge(VZ_UI_Skin::kTabBottom, false, true);
    edge(VZ_UI_Skin::kTabLeft, true, false);
    edge(VZ_UI_Skin::kTabRight, true, true);
    // 36 - 5 - 1.5 = 29.5. Measured from the inner corner of a 36-pixel piece, this puts the arc's
    // middle 6.5 pixels from the outer edge, exactly where the straight edges have theirs. A
    // change to the inset or the line width must reach both.
    const float radius = 36.0f - kInset - kLine / 2.0f;
    DrawRoundCorner(c, R(VZ_UI_Skin::kTabTopLeft), 36.0f, 36.0f, radius, kLine);
    DrawRoundCorner(c, R(VZ_UI_Skin::kTabTopRight), 0.0f, 36.0f, radius, kLine);
    DrawRoundCorner(c, R(VZ_UI_Skin::kTabBottomRight), 0.0f, 0.0f, radius, kLine);
    DrawRoundCorner(c, R(VZ_UI_Skin::kTabBottomLeft), 36.0f, 0.0f, radius, kLine);
}

void DrawMisc(Canvas& c)
{
    // 0, 1: round buttons; 2..9: eight small direction arrows; 20: a small triangle.
    for (int n : {0, 1}) {
        const auto& r = R(n);
        WhiteDisk(c, r.x, r.y, r.w, r.h, r.w / 2.0f, r.h / 2.0f, r.w / 2.0f - 0.5f);
    }
    // Clockwise from straight up, with y growing downward.
    const float directions[8][2] = {{0, -1}, {0.7f, -0.7f}, {1, 0},  {0.7f, 0.7f},
                                    {0, 1},  {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}};
    // The sprite for each direction above: the sprites start with up-left at 2, the directions
    // with up, so the last entry wraps back to 2.
    const int arrows[8] = {3, 4, 5, 6, 7, 8, 9, 2};
    for (int k = 0; k < 8; ++k) DrawTriangle(c, R(arrows[k]), directions[k][0], directions[k][1], kWhite);
    // 20: the height slider's knob: a rounded block with three grip lines.
    {
        const auto& r = R(20);
        const float w = static_cast<float>(r.w), h = static_cast<float>(r.h);
        c.Fill(
            r.x, r.y, r.w, r.h,
            [=](float x, float y) {
                // How far the point lies outside a block 3 pixels smaller on each side. Inside
                // that block both parts are 0; past it, a length of up to 3 is allowed, which
                // rounds the corners with a radius of 3.
                const float dx = std::max(0.0f, std::fabs(x - w / 2.0f) - (w / 2.0f - 3.0f));
                const float dy = std::max(0.0f, std::fabs(y - h / 2.0f) - (h / 2.0f - 3.0f));
                return dx * dx + dy * dy <= 9.0f;
            },
            kWhite);
        c.Fill(r.x, r.y, r.w, r.h,
               [=](float x, float y) {
                   // Folding the height about the middle lets a single test at 3 draw both outer
                   // lines, while the test at 0 draws the centre one.
                   const float gy = std::fabs(y - h / 2.0f);
                   return x >= 3.0f && x <= w - 3.0f && (gy <= 0.5f || std::fabs(gy - 3.0f) <= 0.5f);
               },
               {0.35f, 0.35f, 0.35f, 1});
    }
    // 21..24: the four fall-off curves, the weight (up) from the red spline (left, t = 0) to the
    // yellow one (right, t = 1), the area under each filled: 1 - t, 1 - t^2, (1 - t)^2 and the S.
    for (int n = 21; n <= 24; ++n) {
        const auto& r = R(n);
        const float s = static_cast<float>(r.w), kMargin = 4.0f, span = s - 2.0f * kMargin;
        // The fall-off itself, with t already limited to 0..1 by curveY.
        auto weight = [n](float t) {
            switch (n) {
            case 21:
                return 1.0f - t;
            case 22:
                return 1.0f - t * t;
            case 23:
                return (1.0f - t) * (1.0f - t);
            default:
                // Two parabolas that meet at t = 0.5: the first gives (1 - 1) / 2 + 0.5 = 0.5 and
                // the second 1 * 1 / 2 = 0.5. The ends are 1 at t = 0 and 0 at t = 1.
                return t <= 0.5f ? (1.0f - 4.0f * t * t) / 2.0f + 0.5f : (2.0f - 2.0f * t) * (2.0f - 2.0f * t) / 2.0f;
            }
        };
        // Turns a column into the curve's row. Rows grow downward, so weight 1 lands on the top
        // margin and weight 0 on the bottom one.
        auto curveY = [=](float x) {
            return kMargin + span * (1.0f - weight(std::clamp((x - kMargin) / span, 0.0f, 1.0f)));
        };
        // Three layers of the same white at rising opacity: a faint tile, the area under the
        // curve, then the curve itself. The order keeps the line on top.
        c.Fill(r.x, r.y, r.w, r.h, [=](float x, float y) { return x >= 1 && x <= s - 1 && y >= 1 && y <= s - 1; },
               {1, 1, 1, 0.18f});
        c.Fill(r.x, r.y, r.w, r.h,
               [=](float x, float y) { return x >= kMargin && x <= s - kMargin && y <= s - kMargin && y >= curveY(x); },
               {1, 1, 1, 0.55f});
        c.Fill(
            r.x, r.y, r.w, r.h,
            [=](float x, float y) { return x >= kMargin && x <= s - kMargin && std::fabs(y - curveY(x)) <= 1.2f; },
            kWhite);
    }
    // 25: the other scroll glyph (down); 26: the scroll glyph as stored (up).
    DrawTriangle(c, R(25), 0, 1, kWhite);
    DrawTriangle(c, R(VZ_UI_Skin::kScrollArrow), 0, -1, kWhite);
    // 27: a compass ring; 28: a dot.
    {
        const auto& r = R(27);
        // Half the width serves as both centre coordinates. The ring's middle is 4 pixels inside
        // the edge and it reaches 2.5 pixels outward, so it stays clear of the border by 1.5.
        const float m = r.w / 2.0f;
        c.Fill(
            r.x, r.y, r.w, r.h, [=](float x, float y) { return std::fabs(Distance(x, y, m, m) - (m - 4.0f)) <= 2.5f; },
            kWhite);
        const auto& d = R(28);
        WhiteDisk(c, d.x, d.y, d.w, d.h, d.w / 2.0f, d.h / 2.0f, d.w / 2.0f - 1.0f);
    }
    DrawFolder(c, R(VZ_UI_Skin::kFolder));
    DrawTriangle(c, R(VZ_UI_Skin::kParentFolder), 0, -1, {0.98f, 0.80f, 0.32f, 1});
    // 31, 33: the status badges (the main menu's, the replay recording's).
    {
        const auto& m = R(31);
        DrawMenuBadge(c, m.x, m.y, m.w, m.h);
        const auto& r = R(33);
        DrawRecordingBadge(c, r.x, r.y, r.w, r.h);
    }
    // 32: the wind arrow, pointing up.
    {
        const auto& r = R(VZ_UI_Skin::kWindArrow);
        // The head takes the upper 42 percent at nearly full width, and the shaft is the middle 28
        // percent below it. The one-pixel margin keeps the outline from touching the neighbouring
        // sprites.
        const float w = static_cast<float>(r.w), h = static_cast<float>(r.h);
        const Points arrow = {{w / 2, 1},         {w - 1, h * 0.42f},     {w * 0.64f, h * 0.42f}, {w * 0.64f, h - 1},
                              {w * 0.36f, h - 1}, {w * 0.36f, h * 0.42f}, {1, h * 0.42f}};
        c.Fill(
            r.x, r.y, r.w, r.h, [&](float x, float y) { return InPolygon(arrow, x, y); }, kWhite);
    }
    // 59: a flag on its pin; 60: a ball on a tee.
    {
        const auto& r = R(59);
        const float w = static_cast<float>(r.w), h = static_cast<float>(r.h);
        c.Fill(
            r.x, r.y, r.w, r.h,
            [=](float x, float y) { return x >= w * 0.3f && x <= w * 0.3f + 3 && y >= 3 && y <= h - 2; }, kWhite);
        // The cloth starts where the 3-pixel pole ends and tapers to a point near the right edge.
        const Points flag = {{w * 0.3f + 3, 4}, {w - 2, h * 0.2f}, {w * 0.3f + 3, h * 0.38f}};
        c.Fill(r.x, r.y, r.w, r.h, [&](float x, float y) { return InPolygon(flag, x, y); }, {0.86f, 0.14f, 0.12f, 1});
        const auto& t = R(60);
        const float tw = static_cast<float>(t.w), th = static_cast<float>(t.h);
        // Sized by the width, not the height: the ball ends at row tw + 2 and the tee starts at tw
        // + 3, so the sprite must be clearly taller than it is wide.
        WhiteDisk(c, t.x, t.y, t.w, t.h, tw / 2.0f, tw / 2.0f + 4.0f, tw / 2.0f - 2.0f);
        const Points tee = {{tw * 0.2f, tw + 3},  {tw * 0.8f, tw + 3},  {tw * 0.56f, tw + 9},
                            {tw * 0.54f, th - 2}, {tw * 0.46f, th - 2}, {tw * 0.44f, tw + 9}};
        c.Fill(t.x, t.y, t.w, t.h, [&](float x, float y) { return InPolygon(tee, x, y); }, {0.93f, 0.84f, 0.62f, 1});
    }
    // 50: the information icon.
    {
        const auto& r = R(VZ_UI_Skin::kInfo);
        // Only the horizontal middle follows the table. The dot and the stem use fixed rows down
        // to 18.5, so a shorter sprite would cut the stem.
        const float w = static_cast<float>(r.w);
        c.Fill(
            r.x, r.y, r.w, r.h,
            [=](float x, float y) {
                return Distance(x, y, w / 2.0f, 2.5f) <= 2.2f ||
                       (std::fabs(x - w / 2.0f) <= 1.6f && y >= 7 && y <= 18.5f);
            },
            kWhite);
    }
}

Canvas DrawAtlas()
{
    Canvas c(VZ_UI_Skin::kAtlasWidth, VZ_UI_Skin::kAtlasHeight);
    DrawFrame(c);
    DrawTick(c, R(VZ_UI_Skin::kTick));
    // The capsule and rounded-panel disk: its halves are the caps, its quarters the corners.
    const auto& disk = R(34);
    // The radius is exactly half the width, so the disk touches its rectangle's sides and a half
    // of it meets a straight body at full height.
    WhiteDisk(c, disk.x, disk.y, disk.w, disk.h, disk.w / 2.0f, disk.h / 2.0f, disk.w / 2.0f);
    // The body is stretched: a few texels of padding keep filtering from darkening its ends.
    const auto& body = R(VZ_UI_Skin::kCapsuleBody);
    // The padding paints 3 texels beyond the table's rectangle on each side, so other sprites must
    // keep that distance.
    c.Fill(
        body.x - 3, body.y - 3, body.w + 6, body.h + 6, [](float, float) { return true; }, kWhite);
    // The rounded panel's edges overlap one another: one solid block covers all four.
    c.Fill(
        206, 330, 47, 67, [](float, float) { return true; }, kWhite);
    DrawChevron(c, R(VZ_UI_Skin::kScrollBack), -1, 0, kWhite);
    DrawChevron(c, R(VZ_UI_Skin::kScrollForward), 1, 0, kWhite);
    DrawTabs(c);
    DrawMisc(c);
    SkinArt::DrawSpinButtons(c);
    // The highlight panel last, as a gradient of its own.
    const auto& r = R(VZ_UI_Skin::kPanel);
    // The panel needs to be at least 16 pixels each way: below that the limits of the clamps under
    // this line would cross, which std::clamp does not allow.
    const float w = static_cast<float>(r.w), h = static_cast<float>(r.h), radius = 8.0f;
    c.Shade(
        r.x, r.y, r.w, r.h,
        [=](float i, float j) {
            const float px = i + 0.5f, py = j + 0.5f;
            // The nearest point of the panel shrunk by the radius. Along the straight sides the
            // distance to it is measured squarely, and in the corners it follows a circle, so one
            // formula covers the whole outline.
            const float cx = std::clamp(px, radius, w - radius), cy = std::clamp(py, radius, h - radius);
            return std::clamp(radius + 0.5f - Distance(px, py, cx, cy), 0.0f, 1.0f);
        },
        [=](float, float y) {
            // The top 4 percent is a bright rim at 0.9; below it the opacity falls from about 0.53
            // to 0.15 at the bottom.
            const float t = y / h;
            return Colour{1, 1, 1, t < 0.04f ? 0.9f : 0.55f - 0.4f * t};
        });
    return c;
}

// --- Cursors ---------------------------------------------------------------------------------------

// A white shape with a black outline one pixel wide: the shape grown is drawn black first.
void OutlinedShape(Canvas& c, const std::function<float(float, float)>& distanceInside)
{
    // The function must return zero or less inside the shape and the distance in pixels outside
    // it. Whatever lies above 0 and up to 1.2 stays black, as the white pass does not reach it.
    const int w = c.Width(), h = c.Height();
    c.Fill(
        0, 0, w, h, [&](float x, float y) { return distanceInside(x, y) <= 1.2f; }, kBlack);
    c.Fill(
        0, 0, w, h, [&](float x, float y) { return distanceInside(x, y) <= 0.0f; }, kWhite);
}

// Distance outside a polygon (negative or zero inside).
float PolygonDistance(const Points& points, float x, float y)
{
    if (InPolygon(points, x, y)) return 0.0f;
    float best = 1e9f;
    // j trails i by one and starts at the last point, so the side that closes the polygon is
    // measured as well.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        best =
            std::min(best, SegmentDistance(x, y, points[j].first, points[j].second, points[i].first, points[i].second));
    return best;
}

Canvas DrawCursor(int n)
{
    // Size and hot spot come from the cursor table, so the picture lines up with the point the
    // game clicks at.
    const VZ_UI_CursorImage& image = GetCursorImage(n);
    Canvas c(static_cast<int>(image.width), static_cast<int>(image.height));
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    // The hot spot is given as a whole pixel; the half moves to its centre, so strokes through it
    // come out even on both sides.
    const float hx = static_cast<float>(image.hotX) + 0.5f, hy = static_cast<float>(image.hotY) + 0.5f;
    switch (n) {
    case 0: {  // the pointer, its tip at the hot spot
        // Clockwise on the tail side: down the left edge, round the slanted tail, then out to the
        // right wing. The tail is placed from the bottom edge, so a taller picture lengthens the
        // body and not the tail.
        const Points arrow = {{hx, hy},
                              {hx, h - 4.5f},
                              {hx + 2.8f, h - 7.5f},
                              {hx + 5.0f, h - 2.0f},
                              {hx + 6.8f, h - 2.8f},
                              {hx + 4.8f, h - 8.2f},
                              {w - 1.5f, h - 8.2f}};
        OutlinedShape(c, [&](float x, float y) { return PolygonDistance(arrow, x, y); });
        break;
    }
    case 1:  // cross hair
        OutlinedShape(c, [&](float x, float y) {
            const float bar =
                std::min(SegmentDistance(x, y, hx, 2, hx, h - 2), SegmentDistance(x, y, 2, hy, w - 2, hy));
            // Near the hot spot the result is fixed at 1, which is outside the white shape but
            // within the black outline's 1.2. This leaves a dark dot in the middle that marks the
            // exact point. The 0.8 is half the bars' thickness.
            return Distance(x, y, hx, hy) < 2.5f ? 1.0f : bar - 0.8f;
        });
        break;
    case 2:    // move: four arrows
    case 5:    // vertical resize
    case 6: {  // horizontal resize
        // Number 2 gets both axes, 5 only the vertical and 6 only the horizontal one.
        const bool vertical = n != 6, horizontal = n != 5;
        OutlinedShape(c, [&](float x, float y) {
            float d = 1e9f;
            if (vertical) {
                // Taking the smallest distance joins the parts into one shape, so a single outline
                // runs round shaft and heads with no black line where they meet.
                d = std::min(d, SegmentDistance(x, y, hx, 3, hx, h - 3) - 0.8f);
                d = std::min(d, PolygonDistance({{hx, 1}, {hx + 3.5f, 5}, {hx - 3.5f, 5}}, x, y));
                d = std::min(d, PolygonDistance({{hx, h - 1}, {hx + 3.5f, h - 5}, {hx - 3.5f, h - 5}}, x, y));
            }
            if (horizontal) {
                d = std::min(d, SegmentDistance(x, y, 3, hy, w - 3, hy) - 0.8f);
                d = std::min(d, PolygonDistance({{1, hy}, {5, hy + 3.5f}, {5, hy - 3.5f}}, x, y));
                d = std::min(d, PolygonDistance({{w - 1, hy}, {w - 5, hy + 3.5f}, {w - 5, hy - 3.5f}}, x, y));
            }
            return d;
        });
        break;
    }
    case 3:
    case 4: {  // diagonal resize
        const bool down = n == 3;
        // Number 3 runs from the upper left to the lower right, number 4 from the lower left to
        // the upper right.
        const float ax = 2, ay = down ? 2 : h - 2, bx = w - 2, by = down ? h - 2 : 2;
        OutlinedShape(c, [&](float x, float y) {
            float d = SegmentDistance(x, y, ax, ay, bx, by) - 0.8f;
            // The unit vector from the first end to the second, which also sets the slant when the
            // picture is not square.
            const float dx = (bx - ax) / Distance(ax, ay, bx, by), dy = (by - ay) / Distance(ax, ay, bx, by);
            // Takes a tip and the direction from it back along the shaft: the base lies 5 pixels
            // back and 3 to either side.
            auto head = [&](float tx, float ty, float sx, float sy) {
                return PolygonDistance({{tx, ty},
                                        {tx + sx * 5 - sy * 3, ty + sy * 5 + sx * 3},
                                        {tx + sx * 5 + sy * 3, ty + sy * 5 - sx * 3}},
                                       x, y);
            };
            d = std::min(d, head(ax, ay, dx, dy));
            // At the far end the way back along the shaft is the opposite one, hence the minus
            // signs.
            d = std::min(d, head(bx, by, -dx, -dy));
            return d;
        });
        break;
    }
    default: {  // text beam
        OutlinedShape(c, [&](float x, float y) {
            // The stem with a short bar at each end. The bars reach 4 pixels either side of the
            // hot spot's column, so the picture must be wide enough to hold them and their
            // outline.
            float d = SegmentDistance(x, y, hx, 3, hx, h - 3) - 0.6f;
            d = std::min(d, SegmentDistance(x, y, hx - 4, 2, hx + 4, 2) - 0.6f);
            d = std::min(d, SegmentDistance(x, y, hx - 4, h - 2, hx + 4, h - 2) - 0.6f);
            return d;
        });
        break;
    }
    }
    return c;
}

bool WritePng(const Canvas& canvas, const std::filesystem::path& path)
{
    Platform::VZImage image;
    if (!image.Allocate(static_cast<UINT>(canvas.Width()), static_cast<UINT>(canvas.Height()))) return false;
    // Replaces the buffer made by Allocate, so the canvas must hold exactly width * height pixels
    // for the image's size to stay true.
    image.pixels = canvas.Pixels();
    const std::vector<BYTE> bytes = Platform::WriteImageFile(image, D3DXIFF_PNG);
    // An empty result is taken as a failed encoding, and the file already at the path is left as
    // it was.
    if (bytes.empty()) return false;
    // The bytes go to a neighbouring file first, so a write that breaks off leaves no half-written
    // picture under the real name. Sharing the folder keeps the final step a plain rename.
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The block closes the stream before the rename, which Windows can refuse for a file that
        // is still open.
        std::ofstream out(temporary, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    // Replaces an earlier picture of the same name. The form with an error code reports a failure
    // through the result instead of throwing.
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// An uncompressed 32-bit TGA, top row first.
bool WriteTga(const Canvas& canvas, const std::filesystem::path& path)
{
    // The header's 18 bytes start at zero, which already means no identification text, no colour
    // map and an origin of 0; only the fields that differ are set below.
    std::vector<BYTE> bytes(18, 0);
    bytes[2] = 2;
    // Sizes are stored low byte first: a height of 200 becomes 0xC8, 0x00, and 300 would become
    // 0x2C, 0x01.
    bytes[12] = static_cast<BYTE>(canvas.Width() & 0xFF);
    bytes[13] = static_cast<BYTE>(canvas.Width() >> 8);
    bytes[14] = static_cast<BYTE>(canvas.Height() & 0xFF);
    bytes[15] = static_cast<BYTE>(canvas.Height() >> 8);
    bytes[16] = 32;
    // 8 bits of alpha (0x08) and the top row first (0x20). Without the second bit a reader would
    // show the picture upside down.
    bytes[17] = 0x28;
    // Lowest byte first gives blue, green, red, alpha, the order TGA expects: 0xFF102030 is
    // written as 30 20 10 FF.
    for (uint32_t argb : canvas.Pixels())
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(argb >> shift));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    // One to four folders. They count by position, so a later one can only be given together with
    // all those before it. A wrong count ends with 2, a failed write with 1.
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr, "usage: vzskin OUTPUT_FOLDER [INTERFACE_FOLDER [BACKGROUNDS_FOLDER [PLAYERS_FOLDER]]]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // The error is not looked at here: a folder that already exists is no failure, and one that
    // cannot be made shows up when the first picture fails to write.
    std::filesystem::create_directories(folder, error);
    if (!WritePng(DrawAtlas(), folder / "Kitparts.png")) {
        std::fprintf(stderr, "vzskin: cannot write %s\n", (folder / "Kitparts.png").string().c_str());
        return 1;
    }
    // The count comes from the cursor code, so the files match the numbers it can ask for.
    for (int n = 0; n < VZ_UI_CursorState::kImageCount; ++n) {
        const std::filesystem::path path = folder / ("Cursor" + std::to_string(n) + ".png");
        if (!WritePng(DrawCursor(n), path)) {
            std::fprintf(stderr, "vzskin: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    // All of these are drawn while the array is built, before the first is written. A new picture
    // for this folder needs only another entry.
    const std::pair<const char*, SkinArt::Canvas> splashes[] = {{"Splash.png", SkinArt::DrawTitleSplash()},
                                                                {"Developer.png", SkinArt::DrawDeveloperSplash()},
                                                                {"FLAGSTUFF.PNG", SkinArt::DrawFlagDigits()},
                                                                {"Disc.PNG", SkinArt::DrawClickDisc()},
                                                                {"Marker.png", SkinArt::DrawPowerGuideMarker()},
                                                                {"Icon.png", SkinArt::DrawAppIcon()},
                                                                {"ChallengeMarker.png", SkinArt::DrawChallengeMarker()},
                                                                {"ALPHAPTCL.PNG", SkinArt::DrawParticleDot()},
                                                                {"RAIN SPLASH.PNG", SkinArt::DrawWaterRing()}};
    for (const auto& [name, canvas] : splashes)
        if (!WritePng(canvas, folder / name)) {
            std::fprintf(stderr, "vzskin: cannot write %s\n", (folder / name).string().c_str());
            return 1;
        }
    // The interface's loose pictures, read from a folder rather than the archive.
    if (argc >= 3) {
        const std::filesystem::path pictures = argv[2];
        // Makes the outer folder along with MainMenu, so the pictures beside that subfolder have a
        // place too.
        std::filesystem::create_directories(pictures / "MainMenu", error);
        const std::pair<std::filesystem::path, SkinArt::Canvas> loose[] = {
            {pictures / "Splash1.PNG", SkinArt::DrawStartUpSplash()},
            {pictures / "MainMenu" / "Logo.PNG", SkinArt::DrawMenuLogo()},
            {pictures / "MainMenu" / "Circle.PNG", SkinArt::DrawMenuCircle()},
            {pictures / "Loading.png", SkinArt::DrawLoadingPicture()},
            {pictures / "LangSel.png", SkinArt::DrawLanguageFlags()}};
        for (const auto& [path, canvas] : loose)
            if (!WritePng(canvas, path)) {
                std::fprintf(stderr, "vzskin: cannot write %s\n", path.string().c_str());
                return 1;
            }
    }
    if (argc >= 4) {
        const std::filesystem::path backgrounds = argv[3];
        std::filesystem::create_directories(backgrounds / "Bckgs", error);
        std::filesystem::create_directories(backgrounds / "MainMenu", error);
        if (!WritePng(SkinArt::DrawWizardBackground(), backgrounds / "Bckgs" / "Tarvenn_Bckg.PNG")) {
            std::fprintf(stderr, "vzskin: cannot write the wizard background\n");
            return 1;
        }
        // Views count from 0 in the code and from 1 in the file names. Each is drawn and written
        // in turn, so only one picture of this size is in memory at a time.
        for (int view = 0; view < SkinArt::kCourseViewCount; ++view) {
            const std::filesystem::path path = backgrounds / "MainMenu" / ("View" + std::to_string(view + 1) + ".png");
            if (!WritePng(SkinArt::DrawCourseView(view, 1920, 1080), path)) {
                std::fprintf(stderr, "vzskin: cannot write %s\n", path.string().c_str());
                return 1;
            }
        }
    }
    // The player screens' pictures: "CreatePlayer" (the default picture) and
    // "BallLogos" (logos beyond the default three).
    if (argc == 5) {
        const std::filesystem::path players = argv[4];
        std::filesystem::create_directories(players / "CreatePlayer", error);
        std::filesystem::create_directories(players / "BallLogos", error);
        // Unlike the other pictures this one is written as a TGA, straight to its final name.
        bool written = WriteTga(SkinArt::DrawDefaultPlayer(), players / "CreatePlayer" / "Def.tga");
        // Once a write has failed, the && skips both drawing and writing for the remaining logos,
        // and the single message below stands for them all.
        for (int n = 0; n < SkinArt::kExtraLogoCount; ++n)
            written = written && WritePng(SkinArt::DrawBallLogo(n), players / "BallLogos" / SkinArt::BallLogoName(n));
        if (!written) {
            std::fprintf(stderr, "vzskin: cannot write the player pictures\n");
            return 1;
        }
    }
    return 0;
}
