// VZ_TextRecord: what every text on screen is drawn from (VZ_Rendering::DrawTextRecord and the
// functions of VZ_RenderingText.h). Positions are back-buffer pixels; drawing consumes the
// position: x and y are left at the end position.
//
// The four corner colours are read only with kCornerColours; they are part of every record, so
// any record may carry that flag. Plain value filled on the stack; main thread.
#pragma once

#include <cstdint>

#include "VZTypes.h"

namespace VZR {

struct VZ_Quad2D;

// Receives every glyph quad of a text instead of the quad queue.
typedef void (*VZ_GlyphCallback)(VZ_Quad2D& quad, std::uintptr_t userValue);

struct VZ_TextRecord {
    enum Flags : DWORD {
        kCentred = 0x01,         // horizontally centred on x
        kRightAligned = 0x02,    // x is the right edge
        kShadow = 0x04,          // one-pixel drop shadow
        kVCentred = 0x08,        // vertically centred on y
        kMultiLine = 0x10,       // a newline starts a new line
        kAlternateLines = 0x20,  // with kMultiLine, each new line swaps colour and alternate colour
        kSubPixel = 0x40,        // positions are not truncated to whole pixels
        kNewlineAsSpace = 0x80,  // a newline is drawn as a space
        kCornerColours = 0x100,  // the glyph quads take the four corner colours
    };
    // Added to the text flags by VZ_Rendering::DrawTextInRect: horizontally left or right
    // (neither: centred), vertically top or bottom (neither: centred).
    enum RectFlags : DWORD {
        kRectLeft = 0x4000000,
        kRectRight = 0x10000000,
        kRectTop = 0x20000000,
        kRectBottom = 0x80000000,
    };

    // The defaults: origin, white text, black shadow, no flags, the empty text, layer 0, white
    // alternate colour, the default font, scale 1, no callback, no spacing, white corners.
    VZ_TextRecord();

    float fX, fY;
    DWORD dwColour;        // ARGB
    DWORD dwShadowColour;  // ARGB; its alpha is not used
    DWORD dwFlags;
    const WCHAR* pText;       // zero-terminated
    INT iLayer;               // of the glyph quads
    DWORD dwAlternateColour;  // every second line with kMultiLine | kAlternateLines
    INT iFont;                // index into the font table
    float fScaleX, fScaleY;
    VZ_GlyphCallback pfnGlyphCallback;
    std::uintptr_t uUserValue;  // passed to the callback
    float fSpacing;             // extra advance after every character, pixels
    DWORD adwCornerColours[4];  // top-left, top-right, bottom-right, bottom-left
};

}  // namespace VZR
