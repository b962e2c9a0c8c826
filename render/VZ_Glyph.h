// VZ_Glyph: one character's cell in a font's glyph texture. The width is also the character's
// advance (the font's gap included); sizes in back-buffer pixels at scale 1. While a font is
// being built the left u and top v fields hold the cell's pixel position in the texture.
// Plain value owned by its VZ_Font2; main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

struct VZ_Glyph {
    WORD wCharacter;  // UTF-16 code; 0 for an unused record
    WORD wPad;        // always 0
    DWORD dwWidth;    // cell width and advance, gap included
    DWORD dwHeight;   // cell height
    float fLeftU, fTopV;
    float fRightU, fBottomV;
};
static_assert(sizeof(VZ_Glyph) == 28, "glyph record layout");

}  // namespace VZR
