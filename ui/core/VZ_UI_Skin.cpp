/*
 * Turns sprite numbers and colour numbers into quads queued for rendering. The atlas table in
 * pixels is converted once into texture fractions; SetUISprite combines a row of it with the
 * skin's current texture, and the drawing routines add position, colour and layer before handing
 * the quad to VZ_Rendering. Frames of every style go through one eight-piece routine and differ
 * only in their corner colours and layer. Texture, colours and title heights live in the one skin
 * object, which is read at each call, so a change shows from the next draw on.
 */
#include "ui/core/VZ_UI_Skin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "ui/core/VZ_UI_Screen.h"

namespace VZR {

namespace {

using UI::Trunc;

// A row's position is its sprite number, so rows must keep the order of the Sprite enum. Each
// holds x, y, w, h in the atlas and then the nominal size; the two sizes differ only in row 10,
// the panel, which is 241 x 91 in the atlas but reports 256 x 105.
constexpr VZ_UI_Skin::PixelRect kSprites[VZ_UI_Skin::kSpriteCount] = {
    {3, 2, 24, 25, 24, 25},     {33, 3, 24, 25, 24, 25},    {63, 4, 9, 9, 9, 9},        {77, 4, 9, 9, 9, 9},
    {91, 4, 9, 9, 9, 9},        {91, 18, 9, 9, 9, 9},       {91, 32, 9, 9, 9, 9},       {77, 32, 9, 9, 9, 9},
    {63, 32, 9, 9, 9, 9},       {63, 18, 9, 9, 9, 9},       {7, 51, 241, 91, 256, 105}, {108, 5, 5, 5, 5, 5},
    {117, 5, 5, 5, 5, 5},       {126, 5, 5, 5, 5, 5},       {126, 14, 5, 5, 5, 5},      {126, 23, 5, 5, 5, 5},
    {117, 23, 5, 5, 5, 5},      {108, 23, 5, 5, 5, 5},      {108, 14, 5, 5, 5, 5},      {4, 154, 31, 31, 31, 31},
    {77, 160, 14, 12, 14, 12},  {25, 315, 30, 30, 30, 30},  {60, 315, 30, 30, 30, 30},  {25, 350, 30, 30, 30, 30},
    {60, 350, 30, 30, 30, 30},  {166, 158, 32, 32, 32, 32}, {200, 158, 32, 32, 32, 32}, {1, 185, 66, 66, 66, 66},
    {69, 184, 17, 17, 17, 17},  {93, 181, 32, 27, 32, 27},  {131, 184, 11, 16, 11, 16}, {2, 257, 126, 23, 126, 23},
    {153, 199, 27, 42, 27, 42}, {2, 284, 126, 20, 126, 20}, {150, 254, 67, 67, 67, 67}, {150, 254, 34, 67, 34, 67},
    {183, 254, 34, 67, 34, 67}, {227, 254, 20, 67, 20, 67}, {150, 254, 67, 34, 67, 34}, {150, 287, 67, 34, 67, 34},
    {213, 330, 34, 34, 34, 34}, {219, 346, 34, 34, 34, 34}, {213, 363, 34, 34, 34, 34}, {206, 346, 34, 34, 34, 34},
    {150, 254, 34, 34, 34, 34}, {183, 254, 34, 34, 34, 34}, {183, 288, 34, 34, 34, 34}, {150, 288, 34, 34, 34, 34},
    {103, 326, 41, 41, 41, 41}, {153, 326, 41, 41, 41, 41}, {4, 315, 7, 19, 7, 19},     {15, 396, 36, 36, 36, 36},
    {54, 396, 25, 36, 25, 36},  {81, 396, 36, 36, 36, 36},  {81, 438, 36, 25, 36, 25},  {81, 462, 36, 36, 36, 36},
    {54, 462, 25, 36, 25, 36},  {15, 462, 36, 36, 36, 36},  {15, 438, 36, 25, 36, 25},  {176, 408, 55, 64, 55, 64},
    {132, 408, 32, 64, 32, 64},
};

// The casts force float division; integer division would give 0 for nearly every entry. The
// panel's x of 7 becomes 7 / 256 = 0.02734375 and its y of 51 becomes 51 / 512 = 0.099609375.
struct SpriteTable {
    VZ_UI_SkinSprite rows[VZ_UI_Skin::kSpriteCount];
    SpriteTable()
    {
        for (int i = 0; i < VZ_UI_Skin::kSpriteCount; ++i) {
            const VZ_UI_Skin::PixelRect& p = kSprites[i];
            rows[i] = {static_cast<float>(p.x) / VZ_UI_Skin::kAtlasWidth,
                       static_cast<float>(p.y) / VZ_UI_Skin::kAtlasHeight,
                       static_cast<float>(p.w) / VZ_UI_Skin::kAtlasWidth,
                       static_cast<float>(p.h) / VZ_UI_Skin::kAtlasHeight,
                       static_cast<uint32_t>(p.width),
                       static_cast<uint32_t>(p.height)};
        }
    }
};

const SpriteTable& Sprites()
{
    static const SpriteTable table;
    return table;
}

// Stored as bytes over 255, which SkinColourToARGB turns back into the same bytes: entry 0 gives
// 0xFFB0BCD0.
constexpr float kDefaultColours[VZ_UI_Skin::kSkinColourCount][4] = {
    {176.0f / 255.0f, 188.0f / 255.0f, 208.0f / 255.0f, 1.0f},
    {1.0f, 1.0f, 1.0f, 1.0f},
    {80.0f / 255.0f, 92.0f / 255.0f, 96.0f / 255.0f, 1.0f},
    {0.0f, 0.0f, 0.0f, 100.0f / 255.0f},
    {1.0f, 1.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.0f, 25.0f / 255.0f},
};

// Copies the defaults in on every call, so it is for Get alone; calling it again would wipe
// colours changed since.
VZ_UI_Skin& MakeSkin()
{
    static VZ_UI_Skin skin;
    std::memcpy(skin.colours, kDefaultColours, sizeof(kDefaultColours));
    return skin;
}

// Adding 0.5 before the cast rounds to the nearest byte: 0.5 gives 128, where plain truncation
// would give 127.
DWORD Channel(float v)
{
    if (v >= 1.0f) return 255u;
    if (v <= 0.0f) return 0u;
    return static_cast<DWORD>(v * 255.0f + 0.5f);
}

// A number outside the table falls back to its nearest end, so sprite -1 reads row 0 and sprite 61
// reads row 60. count must be at least 1.
int Clamp(int n, int count)
{
    return std::clamp(n, 0, count - 1);
}

// The eight frame pieces in the order of DrawUIFrame, with per-corner colours.
void DrawFramePieces(float x, float y, float w, float h, int layer, const DWORD (*corners)[4])
{
    // The strips fill what the 5-pixel corners leave of a frame one pixel larger than the item on
    // each side: w = 100 gives 5 + 92 + 5 = 102. Sizes under 8 would make the strips negative. For
    // x = 10 the left edge is at 8.5 and the right one at 110.5.
    const float iw = Trunc(w) - 8.0f, ih = Trunc(h) - 8.0f;
    const float px = Trunc(x - 1.0f) - 0.5f, py = Trunc(y - 1.0f) - 0.5f;
    const struct {
        int sprite;
        float x, y, w, h;
    } pieces[8] = {
        {VZ_UI_Skin::kFrameTopLeft, px, py, 5, 5},
        {VZ_UI_Skin::kFrameTop, px + 5, py, iw, 5},
        {VZ_UI_Skin::kFrameTopRight, px + 5 + iw, py, 5, 5},
        {VZ_UI_Skin::kFrameRight, px + 5 + iw, py + 5, 5, ih},
        {VZ_UI_Skin::kFrameBottomRight, px + 5 + iw, py + 5 + ih, 5, 5},
        {VZ_UI_Skin::kFrameBottom, px + 5, py + 5 + ih, iw, 5},
        {VZ_UI_Skin::kFrameBottomLeft, px, py + 5 + ih, 5, 5},
        {VZ_UI_Skin::kFrameLeft, px, py + 5, 5, ih},
    };
    for (int i = 0; i < 8; ++i) {
        VZ_Quad2D quad;
        quad.Initialise();
        SetUISprite(pieces[i].sprite, quad, nullptr);
        quad.SetRect(pieces[i].x, pieces[i].y, pieces[i].w, pieces[i].h);
        quad.SetCornerColours(corners[i][0], corners[i][1], corners[i][2], corners[i][3]);
        quad.iLayer = layer;
        VZ_Rendering::AddQuad(quad, 1);
    }
}

}  // namespace

VZ_UI_Skin& VZ_UI_Skin::Get()
{
    // The static reference makes MakeSkin run only once, on the first call.
    static VZ_UI_Skin& skin = MakeSkin();
    return skin;
}

const VZ_UI_Skin::PixelRect& VZ_UI_Skin::SpritePixels(int n)
{
    return kSprites[Clamp(n, kSpriteCount)];
}
const VZ_UI_SkinSprite& VZ_UI_Skin::Sprite(int n)
{
    return Sprites().rows[Clamp(n, kSpriteCount)];
}

// Only the six skin colours are reset, also for a null texture; UI colours, template colours and
// heights stay. Custom skin colours therefore have to be set after this call. A texture already
// held is not released here, so ReleaseSkinTexture comes first when one is replaced.
int SetSkinTexture(VZ_Texture* texture)
{
    VZ_UI_Skin& skin = VZ_UI_Skin::Get();
    skin.texture = texture;
    std::memcpy(skin.colours, kDefaultColours, sizeof(kDefaultColours));
    return texture != nullptr ? 1 : 0;
}

void ReleaseSkinTexture()
{
    VZ_UI_Skin& skin = VZ_UI_Skin::Get();
    if (skin.texture != nullptr) ReleaseTextureRef(skin.texture);
    // Cleared so that a second call releases nothing.
    skin.texture = nullptr;
}

void SetUISprite(int n, VZ_Quad2D& quad, float* size)
{
    const VZ_UI_SkinSprite& sprite = VZ_UI_Skin::Sprite(n);
    quad.SetTexture(VZ_UI_Skin::Get().texture);
    quad.SetUVRect(sprite.u, sprite.v, sprite.du, sprite.dv);
    if (size != nullptr) {
        size[0] = static_cast<float>(sprite.width);
        size[1] = static_cast<float>(sprite.height);
    }
}

// UIColour(0, 0x80) with the default entry gives 0x80B0BCD0. With an entry whose own alpha is 0xFF
// the argument has no effect.
DWORD UIColour(int n, DWORD alpha)
{
    // The entry is or-ed in whole: the game's entries carry their own opaque alpha.
    return (alpha << 24) | VZ_UI_Skin::Get().uiColours[Clamp(n, VZ_UI_Skin::kUIColourCount)];
}

void SetUIColour(int n, DWORD value)
{
    VZ_UI_Skin::Get().uiColours[Clamp(n, VZ_UI_Skin::kUIColourCount)] = value;
}
DWORD TemplateColour(int n)
{
    return VZ_UI_Skin::Get().templateColours[Clamp(n, VZ_UI_Skin::kTemplateColourCount)];
}
void SetTemplateColour(int n, DWORD value)
{
    VZ_UI_Skin::Get().templateColours[Clamp(n, VZ_UI_Skin::kTemplateColourCount)] = value;
}

void GetTableEntry16(int n, float out[4])
{
    std::memcpy(out, VZ_UI_Skin::Get().colours[Clamp(n, VZ_UI_Skin::kSkinColourCount)], 4 * sizeof(float));
}

// The entry is ordered r, g, b, a, while the result has alpha in the top byte: default entry 2
// becomes 0xFF505C60.
DWORD SkinColourToARGB(const float entry[4])
{
    return Channel(entry[3]) << 24 | Channel(entry[0]) << 16 | Channel(entry[1]) << 8 | Channel(entry[2]);
}

DWORD SkinColour(int n)
{
    return SkinColourToARGB(VZ_UI_Skin::Get().colours[Clamp(n, VZ_UI_Skin::kSkinColourCount)]);
}

// A stored fraction of 0 selects the default, which is 20 pixels on a 768-pixel screen; the small
// title's default is 16 there.
float TitleHeight()
{
    const float fraction = VZ_UI_Skin::Get().titleHeight;
    return fraction != 0.0f ? fraction * UI::ScreenHeight() : UI::ScreenHeight() * 0.026041666f;
}

float SmallTitleHeight()
{
    const float fraction = VZ_UI_Skin::Get().smallTitleHeight;
    return fraction != 0.0f ? fraction * UI::ScreenHeight() : UI::ScreenHeight() * 0.020833334f;
}

// Uses the corners as given, without the truncation and half-pixel shift that the panel and frames
// apply.
void DrawUISolid(float left, float top, float right, float bottom, DWORD colour, int layer)
{
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetCorners(left, top, right, bottom);
    quad.SetColour(colour);
    quad.SetUVRect(0.0f, 0.0f, 1.0f, 1.0f);
    quad.iLayer = layer;
    VZ_Rendering::AddQuad(quad, 1);
}

void DrawUISprite(int sprite, float x, float y, float w, float h, DWORD colour, int layer)
{
    VZ_Quad2D quad;
    quad.Initialise();
    SetUISprite(sprite, quad, nullptr);
    quad.SetRect(x, y, w, h);
    quad.SetColour(colour);
    quad.iLayer = layer;
    VZ_Rendering::AddQuad(quad, 1);
}

// Takes layer + 3, behind the plain frame at layer + 2 and the raised and sunken frames at layer +
// 1, so that a border drawn for the same item stays visible.
void DrawUIPanel(float x, float y, float w, float h, int layer, DWORD alpha)
{
    DrawUISprite(VZ_UI_Skin::kPanel, Trunc(x) - 0.5f, Trunc(y) - 0.5f, Trunc(w), Trunc(h), alpha << 24 | 0xFFFFFFu,
                 layer + 3);
}

void DrawUIFrame(float x, float y, float w, float h, int layer, DWORD colour)
{
    DWORD corners[8][4];
    for (auto& piece : corners) piece[0] = piece[1] = piece[2] = piece[3] = colour;
    DrawFramePieces(x, y, w, h, layer + 2, corners);
}

namespace {
constexpr DWORD L = 0xFFFFFFFFu, D = 0xFF404040u, K = 0xFF000000u;
// Pieces in DrawFramePieces order: top-left, top, top-right, right, bottom-right, bottom,
// bottom-left, left.
constexpr DWORD kRaised[8][4] = {{L, L, L, L}, {L, L, L, L}, {L, D, D, L}, {L, D, D, D},
                                 {D, D, D, D}, {D, D, D, D}, {L, D, D, L}, {L, L, D, L}};
// The raised table with white and dark grey exchanged, except that the bottom-left piece has black
// in place of the dark grey.
constexpr DWORD kSunken[8][4] = {{D, D, D, D}, {D, D, D, D}, {D, L, L, D}, {D, L, L, L},
                                 {L, L, L, L}, {L, L, L, L}, {K, L, L, K}, {D, D, L, D}};
}  // namespace

void DrawUIRaisedFrame(float x, float y, float w, float h, int layer)
{
    DrawFramePieces(x, y, w, h, layer + 1, kRaised);
}
void DrawUISunkenFrame(float x, float y, float w, float h, int layer)
{
    DrawFramePieces(x, y, w, h, layer + 1, kSunken);
}

void DrawUITickBox(float x, float y, float w, float h, int layer, bool ticked)
{
    DrawUIFrame(x, y, w, h, layer, 0xF0FFFFFFu);
    if (!ticked) return;
    // The tick is a square of the longer side, centred one pixel right of and two above the box's
    // centre. A 20 x 16 box at (0, 0) gets a 20 x 20 tick at (1, -4), so it may reach past the
    // box.
    const float s = std::max(w, h);
    const float cx = x + w * 0.5f + 1.0f, cy = y + h * 0.5f - 2.0f;
    DrawUISprite(VZ_UI_Skin::kTick, cx - s * 0.5f, cy - s * 0.5f, s, s, 0xFFFFFFFFu, layer + 1);
}

// The ends may come in either order: x1 = 200, x2 = 100, y = 50 draws 100 pixels from x 99.5 at y
// 48.5, the height at which a frame at y = 50 has its top strip.
void DrawUIHorizontalEdge(float x1, float x2, float y, int layer, DWORD colour)
{
    DrawUISprite(VZ_UI_Skin::kFrameTop, Trunc(std::min(x1, x2)) - 0.5f, Trunc(y) - 1.5f, Trunc(std::fabs(x2 - x1)),
                 5.0f, colour, layer + 2);
}

void DrawUIVerticalEdge(float x, float y1, float y2, int layer, DWORD colour)
{
    DrawUISprite(VZ_UI_Skin::kFrameLeft, x - 1.0f, Trunc(std::min(y1, y2)) - 0.5f, 5.0f, Trunc(std::fabs(y2 - y1)),
                 colour, layer + 2);
}

// Takes a start and a length instead of two ends; the length is used as given, so it should not be
// negative.
void DrawUIGroove(float x, float y, float length, int layer, DWORD colour)
{
    DrawUISprite(VZ_UI_Skin::kFrameTop, Trunc(x - 1.0f) - 0.5f, Trunc(y - 1.0f) - 0.5f, length, 5.0f, colour,
                 layer + 2);
}

}  // namespace VZR
