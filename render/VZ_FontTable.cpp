/*
 * Build frees the old fonts and makes one per descriptor, still without glyphs; CreateFonts must
 * follow to rasterise them, and a font that fails does not stop the rest.
 */
#include "render/VZ_FontTable.h"

namespace VZR {

void VZ_FontTable::Build(const VZ_FontDescriptor* descriptors, int count)
{
    Free();
    if (descriptors == nullptr || count <= 0) return;
    m_pxFonts = std::make_unique<VZ_Font2[]>(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) m_pxFonts[i].m_xDescriptor = descriptors[i];
    m_iCount = count;
    m_bBuilt = true;
}

void VZ_FontTable::Free()
{
    m_pxFonts.reset();
    m_iCount = 0;
    m_bBuilt = false;
}

void VZ_FontTable::CreateFonts(const WCHAR* characters)
{
    for (int i = 0; i < m_iCount; ++i) m_pxFonts[i].CreateFontData(characters);
}

}  // namespace VZR
