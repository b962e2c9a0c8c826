/*
 * Draws the skin's widgets by breaking each shape into a short list of Piece rectangles, which
 * DrawPieces and DrawPiece turn into coloured quads and hand to VZ_Rendering. Small builders
 * compute the pieces of capsules and arrow shapes, and the larger widgets (scroll bars, buttons,
 * caption boxes) stack several such shapes. A lower layer number lies nearer, so an outline is a
 * full shape with a smaller one a layer below it in number. Nothing is kept between calls: screen
 * size is read afresh, and the scroll bars also test the mouse as they draw. The background and
 * menu header fill their quads directly because they show whole textures rather than skin sprites.
 */
#include "ui/core/VZ_UI_SkinDrawing.h"

#include <algorithm>
#include <cmath>

#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_Texture.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"

namespace VZR {

namespace {

using namespace SkinColours;
using UI::Round;
using UI::Trunc;

// Stands in for a sprite index in Piece; DrawPiece then sets no texture and the quad is a flat
// colour.
constexpr int kUntextured = -1;
// Shared by capsule and panel glows. The two alpha functions fall by a factor of three per ring,
// so the fifth ring is already down to 3 or 1 out of 255.
constexpr int kRings = 5;

// One quad of a shape: a sprite (or none), its rectangle, and whether the sprite is turned a
// quarter.
struct Piece {
    int sprite;
    float x, y, w, h;
    // Read only in DrawPiece's sprite branch, so it has no effect on an untextured piece.
    bool turned = false;
};

// The last step for every skin shape. The sprite is set before the quarter turn, because the turn
// works on the texture coordinates the quad holds at that moment; the rectangle itself is not
// turned, so w and h are always the on-screen size.
void DrawPiece(const Piece& p, DWORD colour, int layer)
{
    VZ_Quad2D quad;
    quad.Initialise();
    if (p.sprite == kUntextured) {
        quad.SetTexture(nullptr);
        quad.SetUVRect(0.0f, 0.0f, 1.0f, 1.0f);
    } else {
        SetUISprite(p.sprite, quad, nullptr);
        if (p.turned) quad.RotateUVs();
    }
    quad.SetRect(p.x, p.y, p.w, p.h);
    quad.SetColour(colour);
    quad.iLayer = layer;
    VZ_Rendering::AddQuad(quad, 1);
}

// Moves all four sides out by d while the centre stays put: x 5, w 10 with d 2 becomes x 3, w 14.
// A negative d shrinks the piece, which is how glyphs and ticks get their white inner copy.
Piece Grown(Piece p, float d)
{
    p.x -= d;
    p.y -= d;
    p.w += 2.0f * d;
    p.h += 2.0f * d;
    return p;
}

// Drops the colour's own alpha. The new alpha must lie in 0 to 255, since higher bits are lost in
// the shift.
DWORD WithAlpha(DWORD colour, DWORD alpha)
{
    return (colour & 0x00FFFFFFu) | (alpha << 24);
}

// Capsule rings: 255, 85, 28, 9, 3; rounded-panel rings: 85, 28, 9, 3, 1.
DWORD CapsuleRingAlpha(int k)
{
    // Truncates, with k counted from 1: k = 3 gives 255 / 9 = 28.3, so 28. A k of 0 would give
    // 765, which does not fit in the alpha byte.
    return static_cast<DWORD>(255.0 / std::pow(3.0, k - 1));
}
DWORD PanelRingAlpha(int k)
{
    // Starts one power of three lower than the capsule version, because the panel's first ring
    // already lies outside the panel, while the capsule's first ring is the capsule itself. Adding
    // 0.5 rounds to nearest: k = 5 gives 1.05, so 1.
    return static_cast<DWORD>(std::trunc(255.0 / std::pow(3.0, k) + 0.5));
}

// Left cap, body, right cap of a horizontal capsule with body length w.
void HorizontalPieces(float x, float y, float w, float h, Piece out[3])
{
    // The height is cut to an even number so both caps are whole pixels wide: h 25 gives half 12
    // and h2 24.
    const float half = Trunc(h / 2.0f), h2 = 2.0f * half;
    out[0] = {VZ_UI_Skin::kCapsuleLeft, x, y, half, h2};
    // The body reaches one pixel under each cap so no seam shows. With x 0, w 100, h 24 the left
    // cap covers 0 to 12, the body 11 to 113 and the right cap 112 to 124.
    out[1] = {VZ_UI_Skin::kCapsuleBody, x + half - 1.0f, y, w + 2.0f, h2};
    out[2] = {VZ_UI_Skin::kCapsuleRight, x + w + half, y, half, h2};
}

// Top cap, turned body, bottom cap of a vertical capsule with body length h.
void VerticalPieces(float x, float y, float w, float h, Piece out[3])
{
    const float half = Trunc(w / 2.0f), w2 = 2.0f * half;
    out[0] = {VZ_UI_Skin::kCapsuleTop, x, y, w2, half};
    // Uses the horizontal body sprite with its texture turned, and overlaps each cap by one pixel
    // as the horizontal body does.
    out[1] = {VZ_UI_Skin::kCapsuleBody, x, y + half - 1.0f, w2, h + 2.0f, true};
    out[2] = {VZ_UI_Skin::kCapsuleBottom, x, y + h + half, w2, half};
}

void DrawPieces(const Piece* pieces, int count, DWORD colour, int layer)
{
    for (int i = 0; i < count; ++i) DrawPiece(pieces[i], colour, layer);
}

// The five rings of a capsule-like shape: every piece grown by d = 2(k - 1); bodyIndex's piece
// (when not -1) also pulls its end(s) in as the caps grow.
void DrawRings(const Piece* pieces, int count, DWORD colour, int layer, int bodyIndex, bool shortenStart,
               bool shortenEnd)
{
    for (int k = 1; k <= kRings; ++k) {
        const float d = 2.0f * static_cast<float>(k - 1);
        // The extra pixel cancels the overlap built into the body piece. For k = 2 the left cap
        // grows to end at x + half + 2, and the body, first at x + half - 1, is pulled by 3 to
        // start at that same point. Translucent pieces therefore meet without blending twice. Ring
        // 1 has alpha 255 and keeps the overlap.
        const float pull = d + (k >= 2 ? 1.0f : 0.0f);
        const DWORD ring = WithAlpha(colour, CapsuleRingAlpha(k));
        for (int i = 0; i < count; ++i) {
            Piece p = Grown(pieces[i], d);
            // Only the horizontal extent is recomputed; y and h keep the growth from Grown. An end
            // that is not shortened moves outwards by d like an ordinary piece.
            if (i == bodyIndex) {
                const float left = shortenStart ? pieces[i].x + pull : pieces[i].x - d;
                const float right = pieces[i].x + pieces[i].w + (shortenEnd ? -pull : d);
                p.x = left;
                p.w = right - left;
            }
            DrawPiece(p, ring, layer);
        }
    }
}

// Arrow buttons: the outer shape and an inset inner one, then the glow of the outer pieces.
struct ArrowColours {
    DWORD outer, inner;
};

void DrawArrowShape(const Piece outer[2], const Piece inner[2], ArrowColours colours, int layer, bool hot, DWORD glow,
                    int bodyIndex, bool shortenStart)
{
    // The glow goes on the same layer as the outer pieces, so the inner shape, one layer nearer,
    // still covers the middle of the rings.
    DrawPieces(outer, 2, colours.outer, layer + 4);
    DrawPieces(inner, 2, colours.inner, layer + 3);
    // Without shortenStart the index becomes -1 and both pieces simply grow on all sides.
    if (hot) DrawRings(outer, 2, glow, layer + 4, shortenStart ? bodyIndex : -1, shortenStart, false);
}

// Open-bottom (top cap and body) or open-top (body and bottom cap) vertical shape.
void VerticalArrowPieces(float x, float y, float w, float h, bool capAtTop, Piece out[2])
{
    // The pieces use w as given but take the cap height from Trunc(w / 2), so callers pass an even
    // w to keep the cap in proportion. The whole shape is h + half long, plus one pixel of body
    // past the open end.
    const float half = Trunc(w / 2.0f);
    if (capAtTop) {
        out[0] = {VZ_UI_Skin::kCapsuleTop, x, y, w, half};
        out[1] = {VZ_UI_Skin::kCapsuleBody, x, y + half - 1.0f, w, h + 2.0f, true};
    } else {
        out[0] = {VZ_UI_Skin::kCapsuleBody, x, y - 1.0f, w, h + 2.0f, true};
        out[1] = {VZ_UI_Skin::kCapsuleBottom, x, y + h, w, half};
    }
}

// Open-right (left cap and body) or open-left (body and right cap) horizontal shape.
void HorizontalArrowPieces(float x, float y, float w, float h, bool capAtLeft, Piece out[2])
{
    // Same rule as the vertical version with the axes swapped: h must already be even, and w is
    // the body length without the cap.
    const float half = Trunc(h / 2.0f);
    if (capAtLeft) {
        out[0] = {VZ_UI_Skin::kCapsuleLeft, x, y, half, h};
        out[1] = {VZ_UI_Skin::kCapsuleBody, x + half - 1.0f, y, w + 2.0f, h};
    } else {
        out[0] = {VZ_UI_Skin::kCapsuleBody, x - 1.0f, y, w + 2.0f, h};
        out[1] = {VZ_UI_Skin::kCapsuleRight, x + w, y, half, h};
    }
}

void DrawVerticalArrow(float x, float y, float w, float h, int layer, bool hot, DWORD glow, bool up)
{
    const float i = SkinInset(), w2 = 2.0f * Trunc(w / 2.0f);
    Piece outer[2], inner[2];
    VerticalArrowPieces(x, y, w2, h, up, outer);
    // Taking i off the length once is enough, because the narrower inner shape also has a cap i
    // shorter. With w2 24 and i 2 the inner cap is 10 instead of 12, so the inner shape is 4
    // shorter in all and leaves a border of 2 at both ends.
    VerticalArrowPieces(x + i, y + i, w2 - 2.0f * i, h - i, up, inner);
    DrawArrowShape(outer, inner, {hot ? glow : kBlack, hot ? kMid : kDark}, layer, hot, glow, -1, false);
}

void DrawHorizontalArrow(float x, float y, float w, float h, int layer, bool hot, DWORD glow, bool pressed, bool left)
{
    const float i = SkinInset(), h2 = 2.0f * Trunc(h / 2.0f);
    Piece outer[2], inner[2];
    HorizontalArrowPieces(x, y, w, h2, left, outer);
    HorizontalArrowPieces(x + i, y + i, w - i, h2 - 2.0f * i, left, inner);
    // pressed picks the dark pair and its absence the pale one; hot overrides both. The horizontal
    // scroll bar passes its enabled flag here, so a disabled bar gets pale arrows.
    ArrowColours colours = pressed ? ArrowColours{kBlack, kDark} : ArrowColours{kLight, kMid};
    if (hot) colours = {glow, kMid};
    // Index 1 is the body only in the left-hand layout. In the right-hand layout shortenStart is
    // false, so DrawArrowShape ignores the index.
    DrawArrowShape(outer, inner, colours, layer, hot, glow, 1, left);
}

// A glyph sprite as a square of that side centred on (cx, cy), black, then inset in white.
// A scroll arrow's glyph: in its shade, then a white copy inset on every side, by half as
// much on the side facing the middle of the bar (mx, my: -1, 0 or +1 towards it).
void DrawGlyph(int sprite, float cx, float cy, float side, bool turned, float inset, DWORD shade, int layer, float mx,
               float my)
{
    Piece glyph{sprite, cx - side / 2.0f, cy - side / 2.0f, side, side, turned};
    DrawPiece(glyph, shade, layer + 2);
    Piece white = Grown(glyph, -inset);
    // Gives back half the inset on the side towards the middle. With inset 2 and my = 1 the white
    // copy lies 2 pixels inside the shade at the top, left and right but 1 pixel inside at the
    // bottom. For a negative direction the origin moves as well, so the opposite side stays where
    // it was.
    const float back = inset / 2.0f;
    if (mx < 0.0f) white.x -= back;
    if (my < 0.0f) white.y -= back;
    white.w += mx != 0.0f ? back : 0.0f;
    white.h += my != 0.0f ? back : 0.0f;
    DrawPiece(white, kWhite, layer + 1);
}

void DrawRoundedPieces(float x, float y, float w, float h, float c, DWORD colour, int layer)
{
    // Four corners, four edges and a flat centre that meet exactly without overlapping, so a
    // translucent colour, as in the glow rings, stays even. Both w and h must be at least 2c, or
    // the edges and centre get negative sizes.
    const Piece pieces[9] = {
        {VZ_UI_Skin::kRoundTopLeft, x, y, c, c},
        {VZ_UI_Skin::kRoundTopRight, x + w - c, y, c, c},
        {VZ_UI_Skin::kRoundBottomRight, x + w - c, y + h - c, c, c},
        {VZ_UI_Skin::kRoundBottomLeft, x, y + h - c, c, c},
        {VZ_UI_Skin::kRoundTop, x + c, y, w - 2.0f * c, c},
        {VZ_UI_Skin::kRoundRight, x + w - c, y + c, c, h - 2.0f * c},
        {VZ_UI_Skin::kRoundBottom, x + c, y + h - c, w - 2.0f * c, c},
        {VZ_UI_Skin::kRoundLeft, x, y + c, c, h - 2.0f * c},
        {kUntextured, x + c, y + c, w - 2.0f * c, h - 2.0f * c},
    };
    DrawPieces(pieces, 9, colour, layer);
}

// Measures at scale 1 with no extra letter spacing, so callers can divide the room they have by it
// to get a scale.
float TextWidth(const WCHAR* text, int font)
{
    return VZ_Rendering::GetTextWidth(text, font, 1.0f, 0.0f);
}

}  // namespace

float SkinBorderWidth()
{
    return Round(UI::ScreenWidth() * 0.009765625f);
}
float SkinInset()
{
    // The outline thickness used throughout: a screen 1080 high gives 2.7, rounded to 3. Being
    // whole, it keeps the inner shapes on the same pixel grid as the outer ones.
    return Round(UI::ScreenHeight() * 0.0025f);
}

void DrawSolidRect(float x, float y, float w, float h, DWORD colour, int layer)
{
    DrawPiece({kUntextured, x, y, w, h}, colour, layer);
}

void DrawBorderedRect(DWORD outer, int layer, float x, float y, float w, float h, DWORD inner)
{
    const float i = SkinInset();
    DrawSolidRect(x, y, w, h, outer, layer);
    // The border is whatever part of the outer rectangle this nearer one leaves uncovered.
    DrawSolidRect(x + i, y + i, w - 2.0f * i, h - 2.0f * i, inner, layer - 1);
}

void DrawSkinRoundedPanel(float x, float y, float w, float h, float corner, DWORD colour, int layer)
{
    // Snaps position and size to whole pixels, but corner is used as given. The top and bottom
    // variants below snap nothing, so their callers' coordinates go straight to the quads.
    DrawRoundedPieces(Trunc(x), Trunc(y), Round(w), Round(h), corner, colour, layer);
}

void DrawSkinRoundedPanelTop(float x, float y, float w, float h, float c, DWORD colour, int layer)
{
    // The lower edge is square: the sides and centre run from y + c to the full height, with no
    // bottom corners or edge.
    const Piece pieces[6] = {
        {VZ_UI_Skin::kRoundTopLeft, x, y, c, c},
        {VZ_UI_Skin::kRoundTopRight, x + w - c, y, c, c},
        {VZ_UI_Skin::kRoundTop, x + c, y, w - 2.0f * c, c},
        {VZ_UI_Skin::kRoundRight, x + w - c, y + c, c, h - c},
        {VZ_UI_Skin::kRoundLeft, x, y + c, c, h - c},
        {kUntextured, x + c, y + c, w - 2.0f * c, h - c},
    };
    DrawPieces(pieces, 6, colour, layer);
}

void DrawSkinRoundedPanelBottom(float x, float y, float w, float h, float c, DWORD colour, int layer)
{
    // Mirror of the top variant: the sides and centre begin at y, and only the lower corners are
    // rounded.
    const Piece pieces[6] = {
        {VZ_UI_Skin::kRoundBottomRight, x + w - c, y + h - c, c, c},
        {VZ_UI_Skin::kRoundBottomLeft, x, y + h - c, c, c},
        {VZ_UI_Skin::kRoundBottom, x + c, y + h - c, w - 2.0f * c, c},
        {VZ_UI_Skin::kRoundRight, x + w - c, y, c, h - c},
        {VZ_UI_Skin::kRoundLeft, x, y, c, h - c},
        {kUntextured, x + c, y, w - 2.0f * c, h - c},
    };
    DrawPieces(pieces, 6, colour, layer);
}

void DrawSkinRoundedPanelBordered(bool hot, int layer, float x, float y, float w, float h, float corner, DWORD inner,
                                  DWORD border, DWORD glow)
{
    const float i = SkinInset();
    // When hot, the border takes the glow colour with its own alpha; only the rings below replace
    // that alpha.
    DrawSkinRoundedPanel(x, y, w, h, corner, hot ? glow : border, layer);
    DrawSkinRoundedPanel(x + i, y + i, w - 2.0f * i, h - 2.0f * i, corner, inner, layer - 1);
    if (!hot) return;
    for (int k = 1; k <= kRings; ++k) {
        // Rings reach 2, 4, 6, 8 and 10 pixels beyond the panel. Each is a full panel, so they add
        // up towards the border and fade outwards; the inner panel one layer nearer covers them in
        // the middle. The corner size stays the same for every ring.
        const float d = 2.0f * static_cast<float>(k);
        DrawSkinRoundedPanel(x - d, y - d, w + 2.0f * d, h + 2.0f * d, corner, WithAlpha(glow, PanelRingAlpha(k)),
                             layer);
    }
}

void DrawSkinInsetPanel(DWORD colour, int layer, float x, float y, float w, float h, float corner, DWORD inner)
{
    // One pixel at a screen height of 768, scaled with the height and not rounded. It is added to
    // y and taken off the height, so only the top border gets thicker and the bottom one stays at
    // i.
    const float i = SkinInset(), pixel = UI::ScreenHeight() * 0.0013020834f;
    DrawSkinRoundedPanelTop(x, y, w, h, corner, colour, layer);
    DrawSkinRoundedPanelTop(x + i, y + i + pixel, w - 2.0f * i, h - 2.0f * i - pixel, corner, inner, layer - 1);
}

void DrawSkinCapsule(float x, float y, float w, float h, DWORD colour, int layer)
{
    // The drawn length is w plus twice the truncated half height, so a caller wanting a total
    // length must subtract the even height first, as the scroll bars do.
    Piece pieces[3];
    HorizontalPieces(x, y, w, h, pieces);
    DrawPieces(pieces, 3, colour, layer);
}

void DrawSkinVerticalCapsule(float x, float y, float w, float h, DWORD colour, int layer)
{
    Piece pieces[3];
    VerticalPieces(x, y, w, h, pieces);
    DrawPieces(pieces, 3, colour, layer);
}

void DrawSkinCapsuleOpenLeft(float x, float y, float w, float h, DWORD colour, int layer)
{
    Piece pieces[2];
    // The arrow builder does not even out the height itself, so it is done here; the other three
    // open capsules do the same. The drawn length is w plus one cap.
    HorizontalArrowPieces(x, y, w, 2.0f * Trunc(h / 2.0f), false, pieces);
    DrawPieces(pieces, 2, colour, layer);
}

void DrawSkinCapsuleOpenRight(float x, float y, float w, float h, DWORD colour, int layer)
{
    Piece pieces[2];
    HorizontalArrowPieces(x, y, w, 2.0f * Trunc(h / 2.0f), true, pieces);
    DrawPieces(pieces, 2, colour, layer);
}

void DrawSkinCapsuleOpenTop(float x, float y, float w, float h, DWORD colour, int layer)
{
    Piece pieces[2];
    VerticalArrowPieces(x, y, 2.0f * Trunc(w / 2.0f), h, false, pieces);
    DrawPieces(pieces, 2, colour, layer);
}

void DrawSkinCapsuleOpenBottom(float x, float y, float w, float h, DWORD colour, int layer)
{
    Piece pieces[2];
    VerticalArrowPieces(x, y, 2.0f * Trunc(w / 2.0f), h, true, pieces);
    DrawPieces(pieces, 2, colour, layer);
}

void DrawSkinCapPair(float x, float y, float w, float h, DWORD colour, int layer)
{
    const float half = Trunc(h / 2.0f), h2 = 2.0f * half;
    // Unlike the open-left capsule, the body starts exactly at x and stops where the cap begins,
    // with no overlap.
    const Piece pieces[2] = {{VZ_UI_Skin::kCapsuleBody, x, y, w, h2}, {VZ_UI_Skin::kCapsuleRight, x + w, y, half, h2}};
    DrawPieces(pieces, 2, colour, layer);
}

void DrawSkinCapsuleGlow(float x, float y, float w, float h, DWORD colour, int layer)
{
    Piece pieces[3];
    HorizontalPieces(x, y, w, h, pieces);
    // The first ring is the capsule itself at full alpha, so callers use this in place of
    // DrawSkinCapsule, not on top of it. The colour's own alpha is ignored.
    DrawRings(pieces, 3, colour, layer, 1, true, true);
}

void DrawSkinArrowButtonUp(float x, float y, float w, float h, int layer, bool hot, DWORD glow)
{
    DrawVerticalArrow(x, y, w, h, layer, hot, glow, true);
}

void DrawSkinArrowButtonDown(float x, float y, float w, float h, int layer, bool hot, DWORD glow)
{
    DrawVerticalArrow(x, y, w, h, layer, hot, glow, false);
}

void DrawSkinArrowButtonLeft(float x, float y, float w, float h, int layer, bool hot, DWORD glow, bool pressed)
{
    DrawHorizontalArrow(x, y, w, h, layer, hot, glow, pressed, true);
}

void DrawSkinArrowButtonRight(float x, float y, float w, float h, int layer, bool hot, DWORD glow, bool pressed)
{
    DrawHorizontalArrow(x, y, w, h, layer, hot, glow, pressed, false);
}

void DrawSkinVerticalScrollBar(bool hotAllowed, int a, float x, float y, float w, float h, float factor)
{
    y = Trunc(y);
    h = Trunc(h);
    const float i = SkinInset(), half = Trunc(w / 2.0f), w2 = 2.0f * half;
    const float arrow = UI::ScreenWidth() * factor;
    // Layers from back to front: track outline a + 7, track a + 6, arrow outline and glow a + 4,
    // arrow face a + 3, glyph shade a + 2, white glyph a + 1. Subtracting w2 makes the capsule,
    // caps included, exactly h long.
    DrawSkinVerticalCapsule(x, y, w2, h - w2, kBlack, a + 7);
    // The body length stays h - w2 because the narrower caps already shorten the track by i at
    // each end.
    DrawSkinVerticalCapsule(x + i, y + i, w2 - 2.0f * i, h - w2, kDark, a + 6);
    // An arrow button is its body plus one cap, arrow + half, so this puts the lower one flush
    // with the bar's end. With y 0, h 200, half 8 and arrow 10 it starts at 182. The mouse
    // rectangles cover the same length.
    const float downY = y + h - arrow - half;
    const bool upHot = hotAllowed && UI_IsMouseInRect(x, y, w2, arrow + half);
    const bool downHot = hotAllowed && UI_IsMouseInRect(x, downY, w2, arrow + half);
    DrawSkinArrowButtonUp(x, y, w2, arrow, a, upHot, kWhite);
    DrawSkinArrowButtonDown(x, downY, w2, arrow, a, downHot, kWhite);
    // The glyph takes 65% of the button's shorter side, so it fits whichever of width and length
    // is smaller.
    const float side = std::min(0.65f * w2, 0.65f * (arrow + half));
    const float cx = x + w2 / 2.0f, length = arrow + half;
    // The same two sprites serve both bars; here they are turned a quarter. The last argument
    // points to the middle of the bar, down for the upper arrow and up for the lower.
    DrawGlyph(VZ_UI_Skin::kScrollBack, cx, y + length / 2.0f, side, true, i, kBlack, a, 0.0f, 1.0f);
    DrawGlyph(VZ_UI_Skin::kScrollForward, cx, downY + length / 2.0f, side, true, i, kBlack, a, 0.0f, -1.0f);
}

void DrawSkinHorizontalScrollBar(bool enabled, int a, float x, float y, float w, float h, float factor, bool hotAllowed)
{
    x = Trunc(x);
    w = Trunc(w);
    const float i = SkinInset(), half = Trunc(h / 2.0f), h2 = 2.0f * half;
    const float arrow = UI::ScreenWidth() * factor;
    // A disabled bar swaps black and dark for light and mid, and the glyph shade below follows.
    DrawSkinCapsule(x, y, w - h2, h2, enabled ? kBlack : kLight, a + 7);
    DrawSkinCapsule(x + i, y + i, w - h2, h2 - 2.0f * i, enabled ? kDark : kMid, a + 6);
    const float rightX = x + w - arrow - half;
    // Both flags must hold before the mouse counts, so a disabled bar never lights up.
    const bool leftHot = enabled && hotAllowed && UI_IsMouseInRect(x, y, arrow + half, h2);
    const bool rightHot = enabled && hotAllowed && UI_IsMouseInRect(rightX, y, arrow + half, h2);
    DrawSkinArrowButtonLeft(x, y, arrow, h2, a, leftHot, kWhite, enabled);
    DrawSkinArrowButtonRight(rightX, y, arrow, h2, a, rightHot, kWhite, enabled);
    const float side = std::min(0.65f * h2, 0.65f * (arrow + half));
    const float cy = y + h2 / 2.0f, length = arrow + half;
    const DWORD shade = enabled ? kBlack : kLight;
    DrawGlyph(VZ_UI_Skin::kScrollBack, x + length / 2.0f, cy, side, false, i, shade, a, 1.0f, 0.0f);
    DrawGlyph(VZ_UI_Skin::kScrollForward, rightX + length / 2.0f, cy, side, false, i, shade, a, -1.0f, 0.0f);
}

void DrawSkinCapsuleButton(int layer, bool hot, float x, float y, float w, float h, const WCHAR* caption, int textLayer,
                           DWORD glow, DWORD textColour, DWORD inner, DWORD outer, int font)
{
    const float half = Trunc(h / 2.0f), h2 = 2.0f * half, i = SkinInset();
    // A non-zero outer wins even when hot and then also tints the glow; 0 means no choice was
    // given.
    const DWORD outline = outer != 0 ? outer : hot ? glow : kBlack;
    if (hot) DrawSkinCapsuleGlow(x, y, w, h2, outline, layer);
    else DrawSkinCapsule(x, y, w, h2, outline, layer);
    // These pieces abut instead of overlapping: the left cap ends at x + half - i, where the body
    // starts, and the body ends at x + half + w, where the right cap starts. The outline shows i
    // pixels wide all round.
    const Piece pieces[3] = {
        {VZ_UI_Skin::kCapsuleLeft, x + i, y + i, half - 2.0f * i, h2 - 2.0f * i},
        {VZ_UI_Skin::kCapsuleBody, x + half - i, y + i, w + i, h2 - 2.0f * i},
        {VZ_UI_Skin::kCapsuleRight, x + w + half, y + i, half - i, h2 - 2.0f * i},
    };
    DrawPieces(pieces, 3, inner, layer - 1);
    if (caption == nullptr) return;
    const float width = TextWidth(caption, VZ_Rendering::GetDefaultFont());
    // Shrinks a caption that is too wide, never enlarges one: with room for 120 a width of 160
    // gives 0.75, applied to both axes. The test for a positive width keeps the division from
    // seeing zero.
    const float scale = width > w + half && width > 0.0f ? (w + half) / width : 1.0f;
    VZ_Rendering::DrawText(nullptr, x + (w + h2) / 2.0f + i / 2.0f, y + half + i / 2.0f, textColour,
                           VZ_TextRecord::kCentred | VZ_TextRecord::kVCentred, caption, textLayer, textColour, font,
                           scale, scale);
}

void DrawSkinCaptionBox(int a, float x, float y, float w, float h, const WCHAR* label, const WCHAR* value, bool hot,
                        DWORD glow)
{
    const float half = Trunc(h / 2.0f), h2 = 2.0f * half, i = SkinInset();
    const float sw = UI::ScreenWidth();
    const int font = VZ_Rendering::GetDefaultFont();
    if (hot) DrawSkinCapsuleGlow(x, y, w, h2, glow, a + 7);
    else DrawSkinCapsule(x, y, w, h2, kBlack, a + 7);
    // The dark section fits its label but is never narrower than 1/128 of the screen width, which
    // is also its size without a label. w should exceed labelWidth + i, or the light section and
    // the room for the value are no longer positive.
    const float labelWidth =
        label != nullptr ? std::max(sw / 128.0f, TextWidth(label, font) + sw * 0.0015625f) : sw / 128.0f;
    const Piece dark[2] = {
        {VZ_UI_Skin::kCapsuleLeft, x + i, y + i, half - 2.0f * i, h2 - 2.0f * i},
        {VZ_UI_Skin::kCapsuleBody, x + half - i, y + i, labelWidth, h2 - 2.0f * i},
    };
    DrawPieces(dark, 2, kDark, a + 6);
    // The dark body ends i pixels before the light one begins, and the outline capsule behind
    // shows through that gap as a divider.
    const Piece light[2] = {
        {VZ_UI_Skin::kCapsuleBody, x + half + labelWidth, y + i, w - labelWidth, h2 - 2.0f * i},
        {VZ_UI_Skin::kCapsuleRight, x + w + half, y + i, half - i, h2 - 2.0f * i},
    };
    DrawPieces(light, 2, kLight, a + 6);
    if (label != nullptr)
        VZ_Rendering::DrawText(nullptr, x + half + labelWidth / 2.0f - 2.0f * i, y + half + i / 2.0f, kWhite,
                               VZ_TextRecord::kCentred | VZ_TextRecord::kVCentred, label, a + 1, kWhite, 0, 1.0f, 1.0f);
    if (value == nullptr) return;
    // The value is left-aligned in the light section and shrunk only when wider than this room;
    // for example room 90 and width 120 give a scale of 0.75.
    const float room = w - labelWidth - i;
    const float width = TextWidth(value, font);
    const float scale = width > room && width > 0.0f ? room / width : 1.0f;
    VZ_Rendering::DrawText(nullptr, x + half + labelWidth + 3.0f * i, y + half + i / 2.0f, kBlack,
                           VZ_TextRecord::kVCentred, value, a + 1, kBlack, 0, scale, scale);
}

void DrawSkinSplitCapsule(int a, float x, float y, float w, float h, float split)
{
    const float half = Trunc(h / 2.0f), h2 = 2.0f * half, i = SkinInset();
    // split is the length of the dark body, held to the minimum the caption box uses. There is no
    // upper limit here, so a split beyond w would give the light body a negative width.
    const float s = std::max(UI::ScreenWidth() / 128.0f, split);
    DrawSkinCapsule(x, y, w, h2, kBlack, a + 7);
    const Piece dark[2] = {
        {VZ_UI_Skin::kCapsuleLeft, x + i, y + i, half - 2.0f * i, h2 - 2.0f * i},
        {VZ_UI_Skin::kCapsuleBody, x + half - i, y + i, s, h2 - 2.0f * i},
    };
    const Piece light[2] = {
        {VZ_UI_Skin::kCapsuleBody, x + half + s, y + i, w - s, h2 - 2.0f * i},
        {VZ_UI_Skin::kCapsuleRight, x + w + half, y + i, half - i, h2 - 2.0f * i},
    };
    DrawPieces(dark, 2, kDark, a + 6);
    DrawPieces(light, 2, kLight, a + 6);
}

namespace {

// The tick sprite at that height (its own aspect) at (x, y): black, then inset in white.
void DrawTick(float x, float y, float height, int layer)
{
    const VZ_UI_SkinSprite& tick = VZ_UI_Skin::Sprite(VZ_UI_Skin::kTick);
    // Width follows from the sprite's own proportions, so a sprite twice as wide as high drawn 20
    // high is 40 wide. The sprite's height must not be zero.
    const float width = height * static_cast<float>(tick.width) / static_cast<float>(tick.height);
    const Piece piece{VZ_UI_Skin::kTick, x, y, width, height};
    DrawPiece(piece, kBlack, layer + 2);
    DrawPiece(Grown(piece, -SkinInset()), kWhite, layer + 1);
}

}  // namespace

void DrawSkinToggleRow(DWORD glow, bool hot, float x, float y, float w, float h, const WCHAR* caption, int layer,
                       bool ticked)
{
    // The caption goes in as the value with no label, which leaves the short dark section at the
    // left end as the box for the tick.
    DrawSkinCaptionBox(layer, x, y, w, h, nullptr, caption, hot, glow);
    if (ticked) DrawTick(x + UI::ScreenWidth() * 0.0015625f, y - UI::ScreenHeight() / 512.0f, 0.9f * h, layer);
}

void DrawSkinTickRow(int a, bool hot, float x, float y, float h, const WCHAR* caption, DWORD glow, bool ticked)
{
    const float h2 = 2.0f * Trunc(h / 2.0f), i = SkinInset(), g = UI::ScreenWidth() / 128.0f;
    // Passing pressed as true selects the dark colours while not hot; hot still overrides them
    // with the glow.
    DrawSkinArrowButtonLeft(x, y, g, h2, a, hot, glow, true);
    if (ticked) DrawTick(x + UI::ScreenWidth() * 0.0015625f, y - UI::ScreenHeight() / 512.0f, h2, a);
    // h2 / 2 is the button's cap and g its body, so the text starts 3i beyond the button's flat
    // edge.
    VZ_Rendering::DrawText(nullptr, x + h2 / 2.0f + g + 3.0f * i, y + h2 / 2.0f + i / 2.0f, hot ? kDark : kBlack,
                           VZ_TextRecord::kVCentred, caption, a + 1, kBlack, 0, 1.0f, 1.0f);
}

void DrawFullScreenBackground(const VZ_Texture* texture, int layer)
{
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetTexture(texture);
    quad.SetRect(-0.5f, -0.5f, sw, sh);
    float u = 0.0f, du = 1.0f;
    // Without a usable texture or screen height the full texture range is kept, which also avoids
    // dividing by zero.
    if (texture != nullptr && texture->GetWidth() > 0 && sh > 0.0f) {
        const float tw = static_cast<float>(texture->GetWidth()), th = static_cast<float>(texture->GetHeight());
        // The full texture height is always shown, and the sides are cropped equally to the
        // screen's proportions. A 2048 x 1024 texture on a 1280 x 1024 screen shows 1280 columns:
        // u is 0.1875 and du 0.625. A texture too narrow for the screen is capped at its own width
        // and stretched sideways.
        const float shown = std::min(tw, th / sh * sw);
        u = 0.5f - shown / 2.0f / tw;
        du = shown / tw;
    }
    quad.SetUVRect(u, 0.0f, du, 1.0f);
    quad.SetColour(kWhite);
    quad.iLayer = layer;
    VZ_Rendering::AddOpaqueQuad(quad, 0);
}

void DrawMenuHeader(const VZ_Texture* logo, int layer, const VZ_Texture* picture, float alpha, float offset)
{
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    VZ_Quad2D quad;
    if (logo != nullptr) {
        quad.Initialise();
        quad.SetTexture(logo);
        // The height is a fixed fraction of the width, not read from the texture, so a logo of
        // other proportions would be distorted. The logo sits in the lower left corner, and offset
        // moves it right and up by the same amount.
        const float lw = 0.35f * sw, lh = 0.35f * sw * 0.35525024f;
        quad.SetRect(offset - 0.5f, sh - lh - 0.5f - offset, lw, lh);
        quad.SetUVRect(0.0f, 0.0f, 1.0f, 1.0f);
        quad.SetColour(kWhite);
        quad.SetAlpha(alpha);
        quad.iLayer = layer;
        VZ_Rendering::AddQuad(quad, 1);
    }
    if (picture == nullptr) return;
    const float side = 0.65f * sw;
    float cx = sw / 6.0f, cy = sh + side / 8.0f;
    // Four copies form a trail, with alpha 0.25, 0.5, 0.75 and 1. At 1200 x 1000 each lies 14
    // pixels right of and about 41 above the one before, so the strongest is the highest.
    // ScaleColours then applies the caller's fade to each copy.
    for (int n = 1; n <= 4; ++n) {
        quad.Initialise();
        quad.SetTexture(picture);
        quad.SetRect(cx - side / 2.0f, cy - side / 2.0f, side, side);
        quad.SetUVRect(0.0f, 0.0f, 1.0f, 1.0f);
        quad.SetColour(kWhite);
        quad.SetAlpha(0.25f * static_cast<float>(n));
        quad.ScaleColours(alpha);
        quad.iLayer = layer;
        VZ_Rendering::AddQuad(quad, 1);
        cx += 1.4f * sw / 120.0f;
        cy -= 1.4f * 0.029296875f * sh;
    }
}

void DrawSkinTitleTab(const WCHAR* caption, int layer, float x, float y, float w, float h, float c, DWORD colour)
{
    x = Trunc(x);
    y = Trunc(y);
    w = Round(w);
    h = Round(h);
    // Everything but the top edge, which depends on the caption; there is no centre piece, so
    // whatever lies behind shows through.
    const Piece pieces[7] = {
        {VZ_UI_Skin::kTabTopLeft, x, y, c, c},
        {VZ_UI_Skin::kTabTopRight, x + w - c, y, c, c},
        {VZ_UI_Skin::kTabBottomRight, x + w - c, y + h - c, c, c},
        {VZ_UI_Skin::kTabBottomLeft, x, y + h - c, c, c},
        {VZ_UI_Skin::kTabRight, x + w - c, y + c, c, h - 2.0f * c},
        {VZ_UI_Skin::kTabBottom, x + c, y + h - c, w - 2.0f * c, c},
        {VZ_UI_Skin::kTabLeft, x, y + c, c, h - 2.0f * c},
    };
    DrawPieces(pieces, 7, colour, layer);
    if (caption == nullptr) {
        DrawPiece({VZ_UI_Skin::kTabTop, x + c, y, w - 2.0f * c, c}, colour, layer);
        return;
    }
    const float sw = UI::ScreenWidth(), g = sw / 256.0f, spacing = sw * 0.00234375f;
    constexpr int kTabFont = 4;
    // Measured with the same font and spacing the records below use; otherwise the gap in the top
    // edge would not match the text.
    const float tw = VZ_Rendering::GetTextWidth(caption, kTabFont, 1.0f, spacing);
    // The edge resumes where the caption ends, at x + c + g + tw. The caption must be short enough
    // that w - 2c - 2g - tw stays positive.
    DrawPiece({VZ_UI_Skin::kTabTop, x + c + g + tw, y, w - 2.0f * c - 2.0f * g - tw, c}, colour, layer);
    const struct {
        DWORD colour;
        float shift;
    } passes[3] = {{kLight, 0.0f}, {kWhite, -1.0f}, {kBlack, 1.0f}};
    // Draws the caption three times on one layer, with light and dark copies shifted a pixel
    // either way along the diagonal for a raised look. The text is centred vertically on y, the
    // tab's top line.
    for (const auto& pass : passes) {
        VZ_TextRecord record;
        record.fX = x + c + g + pass.shift;
        record.fY = y + pass.shift;
        record.dwColour = pass.colour;
        record.dwFlags = VZ_TextRecord::kVCentred;
        record.pText = caption;
        record.iLayer = layer;
        record.iFont = kTabFont;
        record.fSpacing = spacing;
        VZ_Rendering::DrawTextRecord(nullptr, record);
    }
}

}  // namespace VZR
