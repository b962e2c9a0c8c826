// The drawing primitives of the game's look, from which the game skin's hooks
// (VZ_UI_GameSkin) are built and which the front end, the HUD and the editor call directly:
// rounded black-outlined panels, capsules and capsule buttons with inner capsules, soft
// five-ring glows, scroll bars of capsules and arrow buttons, caption boxes, tick rows, title
// tabs, the full-screen background and the menu header.
//
// Positions and sizes are float pixels of the back buffer; "layer" is the layer of the
// outermost piece (inner pieces lie one layer nearer). Sprites are the skin atlas's
// (VZ_UI_Skin.h). Colours are ARGB; a glow replaces its colour's alpha. Every quad is queued
// alpha-blended. Main thread only.
#pragma once

#include "VZTypes.h"

namespace VZR {

class VZ_Texture;

namespace SkinColours {
constexpr DWORD kBlack = 0xFF000000u;
constexpr DWORD kDark = 0xFF404040u;
constexpr DWORD kMid = 0xFFA0A0A0u;
constexpr DWORD kLight = 0xFFC0C0C0u;
constexpr DWORD kWhite = 0xFFFFFFFFu;
}  // namespace SkinColours

// round(W x 10/1024) and round(H x 0.0025): whole pixels.
float SkinBorderWidth();
float SkinInset();

void DrawSolidRect(float x, float y, float w, float h, DWORD colour, int layer);
void DrawBorderedRect(DWORD outer, int layer, float x, float y, float w, float h, DWORD inner);

void DrawSkinRoundedPanel(float x, float y, float w, float h, float corner, DWORD colour, int layer);
void DrawSkinRoundedPanelTop(float x, float y, float w, float h, float corner, DWORD colour, int layer);
void DrawSkinRoundedPanelBottom(float x, float y, float w, float h, float corner, DWORD colour, int layer);
void DrawSkinRoundedPanelBordered(bool hot, int layer, float x, float y, float w, float h, float corner, DWORD inner,
                                  DWORD border, DWORD glow);
void DrawSkinInsetPanel(DWORD colour, int layer, float x, float y, float w, float h, float corner, DWORD inner);

// Capsules: w is the body's length, the caps add h/2 at each end.
void DrawSkinCapsule(float x, float y, float w, float h, DWORD colour, int layer);
void DrawSkinVerticalCapsule(float x, float y, float w, float h, DWORD colour, int layer);
void DrawSkinCapsuleOpenLeft(float x, float y, float w, float h, DWORD colour, int layer);
void DrawSkinCapsuleOpenRight(float x, float y, float w, float h, DWORD colour, int layer);
void DrawSkinCapsuleOpenTop(float x, float y, float w, float h, DWORD colour, int layer);
void DrawSkinCapsuleOpenBottom(float x, float y, float w, float h, DWORD colour, int layer);
void DrawSkinCapPair(float x, float y, float w, float h, DWORD colour, int layer);
void DrawSkinCapsuleGlow(float x, float y, float w, float h, DWORD colour, int layer);

void DrawSkinArrowButtonUp(float x, float y, float w, float h, int layer, bool hot, DWORD glow);
void DrawSkinArrowButtonDown(float x, float y, float w, float h, int layer, bool hot, DWORD glow);
void DrawSkinArrowButtonLeft(float x, float y, float w, float h, int layer, bool hot, DWORD glow, bool pressed);
void DrawSkinArrowButtonRight(float x, float y, float w, float h, int layer, bool hot, DWORD glow, bool pressed);

void DrawSkinVerticalScrollBar(bool hotAllowed, int layer, float x, float y, float w, float h, float arrowFactor);
void DrawSkinHorizontalScrollBar(bool enabled, int layer, float x, float y, float w, float h, float arrowFactor,
                                 bool hotAllowed);

void DrawSkinTickRow(int layer, bool hot, float x, float y, float h, const WCHAR* caption, DWORD glow, bool ticked);
// outer 0: black, or the glow when hot.
void DrawSkinCapsuleButton(int layer, bool hot, float x, float y, float w, float h, const WCHAR* caption, int textLayer,
                           DWORD glow, DWORD textColour, DWORD inner, DWORD outer, int font);
void DrawSkinSplitCapsule(int layer, float x, float y, float w, float h, float split);
void DrawSkinCaptionBox(int layer, float x, float y, float w, float h, const WCHAR* label, const WCHAR* value, bool hot,
                        DWORD glow);
void DrawSkinToggleRow(DWORD glow, bool hot, float x, float y, float w, float h, const WCHAR* caption, int layer,
                       bool ticked);

void DrawFullScreenBackground(const VZ_Texture* texture, int layer);
void DrawMenuHeader(const VZ_Texture* logo, int layer, const VZ_Texture* picture, float alpha, float offset);
void DrawSkinTitleTab(const WCHAR* caption, int layer, float x, float y, float w, float h, float corner, DWORD colour);

}  // namespace VZR
