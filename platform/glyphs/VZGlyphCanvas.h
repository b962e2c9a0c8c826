// VZGlyphCanvas: the grey bitmap that glyphs are rasterised into, standing in for a memory
// device context with a bitmap selected: one byte a pixel, 0 black (background) to 255 white
// (text), rows top first without padding.
//
// Every write is clipped to the canvas; reads outside give 0. Plain value owned by whoever
// rasterises; any thread, one at a time.
#pragma once

#include <vector>

#include "VZTypes.h"

namespace VZR::Platform {

class VZGlyphCanvas {
public:
    VZGlyphCanvas() = default;
    // A canvas of that size, black; a negative size counts as 0.
    VZGlyphCanvas(int width, int height);

    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }
    const BYTE* Row(int y) const { return m_aPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_iWidth); }

    void Fill(BYTE value);
    void SetPixel(int x, int y, BYTE value);
    BYTE GetPixel(int x, int y) const;
    // Keeps the brighter of the pixel and the value (white text drawn over what is there).
    void LightenPixel(int x, int y, BYTE value);

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_iWidth && y < m_iHeight; }

    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<BYTE> m_aPixels;
};

}  // namespace VZR::Platform
