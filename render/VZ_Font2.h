// VZ_Font2: one bitmap font of the font table. Every character the program can show is
// rasterised once into one glyph texture 1024 pixels wide (A8R8G8B8, MANAGED: white, the
// glyph's coverage in alpha), so all text of a font is drawn in one batch of the quad queue.
// A table of glyph records gives each character's cell size and texture coordinates.
//
// The character list decides what is rasterised: position 0 holds code 1 and positions 1 to
// 255 the codes 1 to 255, so the glyph of a code below 256 is the record of that number; the
// characters from 256 up follow in any order. Sizes follow the back buffer (the character
// height is the descriptor's size times the back-buffer height, truncated), so the fonts are
// rebuilt after a device reset and after a change of language.
//
// Owner: the font table (VZ_FontTable). Main thread. Sizes in back-buffer pixels.
#pragma once

#include <memory>

#include "VZTypes.h"
#include "platform/VZDirectX.h"
#include "render/VZ_FontDescriptor.h"
#include "render/VZ_Glyph.h"
#include "render/VZ_DeviceRef.h"

namespace VZR {

class VZ_Font2 {
public:
    static constexpr UINT kTextureWidth = 1024;

    VZ_Font2();
    ~VZ_Font2();
    VZ_Font2(const VZ_Font2&) = delete;
    VZ_Font2& operator=(const VZ_Font2&) = delete;

    // Rasterises the font for a character list (null: the default list of codes 1 to 255) at the
    // current back-buffer size. 1 on success; 0 when the face cannot be created (logged; the
    // font keeps its previous glyphs and texture) or the records cannot be allocated. When only
    // the texture cannot be made the records are still built and the texture is null.
    int CreateFontData(const WCHAR* characters);

    // Record c for a code below 256; otherwise the first record from 256 on of that character;
    // null when there is none.
    const VZ_Glyph* FindGlyph(WCHAR c) const;

    // The character height in pixels for a size (fraction of the back-buffer height).
    static int PixelHeight(float size, UINT backBufferHeight);
    // Code 1, then the codes 1 to 255, zero-terminated.
    static const WCHAR* DefaultCharacterList();

    float m_fTexelWidth = 0.0f;   // 1 / 1024
    float m_fTexelHeight = 0.0f;  // 1 / the texture's height
    std::unique_ptr<VZ_Glyph[]> m_pxGlyphs;
    UINT m_uGlyphCount = 0;
    TextureRef m_pxGlyphTexture;  // owned; null draws untextured quads
    VZ_FontDescriptor m_xDescriptor;
    float m_fLineHeight = 0.0f;  // the face's text height (tmHeight) in pixels
};

}  // namespace VZR
