/*
 * Keeps one byte a pixel at y * width + x and ignores writes that fall outside, so callers may
 * draw glyphs that overhang the edges.
 */
#include "platform/glyphs/VZGlyphCanvas.h"

#include <algorithm>

namespace VZR::Platform {

// The sizes are initialised before the pixels and already clamped, so -5 by 10 makes an empty
// buffer, not a huge one.
VZGlyphCanvas::VZGlyphCanvas(int width, int height)
    : m_iWidth(std::max(width, 0)), m_iHeight(std::max(height, 0)),
      m_aPixels(static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight), 0)
{
}

void VZGlyphCanvas::Fill(BYTE value)
{
    std::fill(m_aPixels.begin(), m_aPixels.end(), value);
}

void VZGlyphCanvas::SetPixel(int x, int y, BYTE value)
{
    if (Inside(x, y))
        m_aPixels[static_cast<size_t>(y) * static_cast<size_t>(m_iWidth) + static_cast<size_t>(x)] = value;
}

BYTE VZGlyphCanvas::GetPixel(int x, int y) const
{
    return Inside(x, y) ? m_aPixels[static_cast<size_t>(y) * static_cast<size_t>(m_iWidth) + static_cast<size_t>(x)]
                        : 0;
}

void VZGlyphCanvas::LightenPixel(int x, int y, BYTE value)
{
    if (!Inside(x, y)) return;
    BYTE& pixel = m_aPixels[static_cast<size_t>(y) * static_cast<size_t>(m_iWidth) + static_cast<size_t>(x)];
    pixel = std::max(pixel, value);
}

}  // namespace VZR::Platform
