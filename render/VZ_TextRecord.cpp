/*
 * Fills a text record with its defaults, so that callers set just what differs.
 */
#include "render/VZ_TextRecord.h"

#include "render/VZ_RenderingText.h"

namespace VZR {

// The default font is read at construction; changing it later leaves this record alone.
VZ_TextRecord::VZ_TextRecord()
    : fX(0.0f), fY(0.0f), dwColour(0xFFFFFFFF), dwShadowColour(0xFF000000), dwFlags(0), pText(u""), iLayer(0),
      dwAlternateColour(0xFFFFFFFF), iFont(VZ_Rendering::GetDefaultFont()), fScaleX(1.0f), fScaleY(1.0f),
      pfnGlyphCallback(nullptr), uUserValue(0),
      fSpacing(0.0f), adwCornerColours{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}
{
}

}  // namespace VZR
