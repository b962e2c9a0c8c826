// The skin: the shared look of every widget. One atlas texture of 256 x 512 pixels
// ("Kitparts.png" from UI.QXV) with a table of 61 sprite rectangles, the skin colours (six RGBA
// entries), the two UI colours of the front end, the twelve template colours that dialog
// templates index, the title-bar heights, the inset fraction, the menu font, and the small
// drawing routines every widget's own look is made of (panel, eight-piece frame, raised and
// sunken frames, tick box, edge strips).
//
// Program-wide state, set once at start-up (the UI manager's Initialise hands over the
// texture; the application then adjusts colours and heights) before any item exists.
// Coordinates are float pixels of the back buffer; "layer" is an item's base layer and every
// routine draws on the layers its description names above it. Every quad is queued
// alpha-blended. Without a texture the sprites are drawn as plain colour.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "VZTypes.h"

namespace VZR {

class VZ_Texture;
struct VZ_Quad2D;

// One sprite of the atlas: its rectangle as fractions of the atlas, and its nominal size.
struct VZ_UI_SkinSprite {
    float u, v, du, dv;
    uint32_t width, height;
};

struct VZ_UI_Skin {
    static constexpr int kSpriteCount = 61;
    static constexpr int kSkinColourCount = 6;
    static constexpr int kUIColourCount = 2;
    static constexpr int kTemplateColourCount = 12;
    static constexpr int kAtlasWidth = 256;
    static constexpr int kAtlasHeight = 512;

    // Sprites by use (the other rows serve the HUD, the front end and the editor by number).
    enum Sprite : int {
        kPanel = 10,
        kFrameTopLeft = 11,
        kFrameTop,
        kFrameTopRight,
        kFrameRight,
        kFrameBottomRight,
        kFrameBottom,
        kFrameBottomLeft,
        kFrameLeft,
        kTick = 19,
        kScrollArrow = 26,
        kFolder = 29,
        kParentFolder = 30,
        kWindArrow = 32,
        kCapsuleLeft = 35,
        kCapsuleRight,
        kCapsuleBody,
        kCapsuleTop,
        kCapsuleBottom,
        kRoundTop = 40,
        kRoundRight,
        kRoundBottom,
        kRoundLeft,
        kRoundTopLeft = 44,
        kRoundTopRight,
        kRoundBottomRight,
        kRoundBottomLeft,
        kScrollBack = 48,
        kScrollForward = 49,
        kInfo = 50,
        kTabTopLeft = 51,
        kTabTop,
        kTabTopRight,
        kTabRight,
        kTabBottomRight,
        kTabBottom,
        kTabBottomLeft,
        kTabLeft,
    };

    // The one skin of the program.
    static VZ_UI_Skin& Get();
    // The atlas rectangle of a sprite in pixels (x, y, w, h) and its nominal size: the table
    // the atlas generator draws to.
    struct PixelRect {
        int x, y, w, h, width, height;
    };
    static const PixelRect& SpritePixels(int n);
    static const VZ_UI_SkinSprite& Sprite(int n);

    VZ_Texture* texture = nullptr;
    float titleHeight = 0.0f;       // fraction of the screen height; 0: the framework's default
    float smallTitleHeight = 0.0f;  // likewise
    float inset = 0.0f;             // fraction of the screen height
    int menuFont = 0;
    float colours[kSkinColourCount][4] = {};  // r, g, b, a in 0..1
    DWORD uiColours[kUIColourCount] = {0xB0BCD0u, 0x4B6797u};
    DWORD templateColours[kTemplateColourCount] = {0x50000000u, 0xFFA5ADB5u, 0xFF000000u, 0xE04F545Au,
                                                   0xFFFFFFFFu, 0xFF8299C3u, 0xFF7D8388u, 0xFF2B2C2Eu,
                                                   0xFFD5D6D7u, 0xFF818385u, 0xFFFF0000u, 0xFF5564FFu};
};

// The texture becomes the skin's (the caller's reference passes to the skin) and the skin
// colours are reset; 1 when the texture is not null.
int SetSkinTexture(VZ_Texture* texture);
// Gives the skin's reference back and forgets the texture.
void ReleaseSkinTexture();
// The quad takes the skin texture and the sprite's uvs; size (may be null) its nominal size.
void SetUISprite(int n, VZ_Quad2D& quad, float* size);
// alpha << 24 | UI colour n.
DWORD UIColour(int n, DWORD alpha);
void SetUIColour(int n, DWORD value);
DWORD TemplateColour(int n);
void SetTemplateColour(int n, DWORD value);
// Skin colour entry n as four floats.
void GetTableEntry16(int n, float out[4]);
// Each channel v: 255 when v >= 1, 0 when v <= 0, else trunc(v x 255 + 0.5).
DWORD SkinColourToARGB(const float entry[4]);
DWORD SkinColour(int n);

// Title-bar heights in pixels.
float TitleHeight();
float SmallTitleHeight();

// One untextured quad from (left, top) to (right, bottom).
void DrawUISolid(float left, float top, float right, float bottom, DWORD colour, int layer);
// One sprite stretched over (x, y, w, h).
void DrawUISprite(int sprite, float x, float y, float w, float h, DWORD colour, int layer);

void DrawUIPanel(float x, float y, float w, float h, int layer, DWORD alpha);
void DrawUIFrame(float x, float y, float w, float h, int layer, DWORD colour);
void DrawUIRaisedFrame(float x, float y, float w, float h, int layer);
void DrawUISunkenFrame(float x, float y, float w, float h, int layer);
void DrawUITickBox(float x, float y, float w, float h, int layer, bool ticked);
void DrawUIHorizontalEdge(float x1, float x2, float y, int layer, DWORD colour);
void DrawUIVerticalEdge(float x, float y1, float y2, int layer, DWORD colour);
void DrawUIGroove(float x, float y, float length, int layer, DWORD colour);

}  // namespace VZR
