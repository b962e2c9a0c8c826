// VZ_FontDescriptor: how one font of the font table is made: its face, its character height as
// a fraction of the back-buffer height, italic, weight and the extra horizontal space per glyph
// as a fraction of the back-buffer width. Plain value; main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

struct VZ_FontDescriptor {
    static constexpr int kFaceLength = 128;

    WCHAR szFace[kFaceLength] = {};  // GDI face name
    float fSize = 0.0f;              // character height / back-buffer height
    INT iItalic = 0;                 // bit 0: italic
    INT iWeight = 400;               // GDI weight (400 normal)
    float fGap = 0.0f;               // extra advance per glyph / back-buffer width
};

}  // namespace VZR
